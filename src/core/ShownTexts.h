// Texts as the windows and reports show them, in the language in force. The files the program
// stores keep their own forms (the 10-character names).
#pragma once

#include "core/AstroDat.h"

#include <string>

namespace qor {

// Chart point n's whole name for a heading, whatever the naming switches, trimmed: the nodes,
// which the 10-character tables call "Раху" and "Кету", by the names the texts use.
std::string BodyNameWord(const AstroDat& s, int n);

} // namespace qor
