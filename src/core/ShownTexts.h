// Texts as the windows, reports and pictures show them, in the language in force. The files the
// program stores keep their own forms (FloatToStrWD, FloatToStrComma, the 10-character names).
#pragma once

#include "core/Wording.h"

#include <string>

namespace qor {

// A number: width w, d decimals, the decimal comma in Russian and the point in English.
std::string ShownNumber(bool english, int w, int d, double x);
std::string ShownNumber(const Wording& s, int w, int d, double x);

// Chart point n's whole name for a heading, whatever the naming switches, trimmed: the nodes,
// which the 10-character tables call "Раху" and "Кету", by the names the texts use.
std::string BodyNameWord(const Wording& s, int n);

// The synetic vernal point (ChartPoints::SVP, radians) as the astronomical data show it: the
// angle text of the wording without its leading blank.
std::string SVPText(const Wording& s, double svp);

} // namespace qor
