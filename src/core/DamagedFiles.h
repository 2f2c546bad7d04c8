// What the program says of a data file it cannot take whole: which file, why, and what it
// does without it.
#pragma once

#include "core/Files.h"
#include "core/ProgramState.h"

#include <string>
#include <string_view>

namespace qor {

// Why a file could not be read, in the state's language, in a few words: that it is not
// there, that a folder stands in its place, that it is larger than its reader takes, or the
// system's words.
std::string ReadProblemText(const Wording& s, const IoResult& r);

// Tells, as a warning, of a data file the program cannot take whole: "<file>: <why>.
// <without>", where `without` says what the program does without it.
void ReportDamagedFile(ProgramState& s, const std::string& fileName, const std::string& why,
                       const std::string& without);

// Why `bytes`, the whole of a text file whose every line the program ends, are not such a
// file, in the state's language: a byte no text holds (NUL), or a last line without its end
// (the file is cut short). Empty when neither.
std::string TextFileDamage(const Wording& s, std::string_view bytes);

// A file the program would write over holds damaged content: it is kept beside as
// "<name>.damaged" (KeepAsDamaged) and told once: "<file>: <why>. <without>; the file is kept
// beside as <name>.damaged", or without the last part when it cannot be moved (then false: the
// caller must not write over it).
bool SetAsideDamagedFile(ProgramState& s, const fs::path& path, const std::string& fileName,
                         const std::string& why, const std::string& without);

} // namespace qor
