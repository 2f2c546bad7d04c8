// The one way birth data becomes the chart: the birth-data window's OK, the command link's
// "SetData", the chart history, the chart base's quick view and real time all call
// ApplyBirthData (real time in a double chart its twin ApplyBackBirthData) with a checked value
// (core/BirthData.h). Nothing here reads a window: the birth-data window, where there is one, shows
// what was applied through Services::BirthDataApplied.
#pragma once

#include "core/BirthData.h"

#include <optional>

namespace qor::shell {

class Program;

struct BirthApply {
    BirthData Main;
    std::optional<BirthData> Back; // the background (second) data set too
    char Method = 0;               // the double chart's method letter; 0 keeps the one set
    bool ShowInWindow = true;      // false when the birth-data window applies its own fields
};

// Makes the data the chart's: the method, the moment and place, the records and their applied
// copies; the natal-chart settings follow the chart kind and the birth-data window shows the
// data (Services::BirthDataApplied); then one recompute.
void ApplyBirthData(Program& p, const BirthApply& a);

// The second chart's twin: the data becomes the background record alone (DatRec2; its applied
// copy stays what the user last applied); the first chart stays; the birth-data window shows
// it when it shows the background set (Services::BackBirthDataApplied); then one recompute.
void ApplyBackBirthData(Program& p, const BirthData& back);

// The main window's undo key: both data sets as they were last applied, the first one the
// chart's moment again (a record that does not read leaves the moment and says why on the
// status line); the birth-data window shows them; then one recompute.
void RestoreAppliedBirthData(Program& p);

// The start-up's data: both data sets and their applied copies, shown in the birth-data window.
// The chart kind and the natal-chart settings stay as the saved state left them, and the first
// recompute is the start's own.
void ApplyStartBirthData(Program& p, const BirthData& d);

} // namespace qor::shell
