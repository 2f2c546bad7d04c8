// What the program says of a data file it cannot take whole: which file, why, and what it
// does without it.
#pragma once

#include "core/AstroDat.h"
#include "core/Files.h"

#include <string>

namespace qor {

// Why a file could not be read, in the state's language, in a few words: that it is not
// there, that a folder stands in its place, that it is larger than its reader takes, or the
// system's words.
std::string ReadProblemText(const AstroDat& s, const IoResult& r);

// Tells, as a warning, of a data file the program cannot take whole: "<file>: <why>.
// <without>", where `without` says what the program does without it.
void ReportDamagedFile(AstroDat& s, const std::string& fileName, const std::string& why,
                       const std::string& without);

} // namespace qor
