// The natal-chart options under the chart subsystem's names: the values of the program's
// natal-chart settings (shell/NatalOptions.h), which the wheel, printing and the tables read.
#pragma once

#include "shell/NatalOptions.h"

namespace qor::chart {

using shell::ChartColors;
using shell::DecodeColorMemo;
using shell::DecodeStatusMemo;
using shell::DefaultColorMemo;
using shell::DefaultHouseFlags;
using shell::DefaultPointFlags;
using shell::DefaultStatusMemo;
using shell::Dignities;
using shell::DignityStatus;
using shell::EncodeColorMemo;
using shell::EncodeStatusMemo;
using shell::FlagAt;
using shell::FlagsOfLength;
using shell::KartOptions;
using shell::kDetriment;
using shell::kDignityBodies;
using shell::kExaltation;
using shell::kFall;
using shell::kFlagHouses;
using shell::kFlagOff;
using shell::kFlagOn;
using shell::kFlagPoints;
using shell::kRulership;
using shell::WheelBackground;
using shell::WheelStart;

} // namespace qor::chart
