// The program folder: the one writable folder that holds the program's data files.
#pragma once

#include "core/Files.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

// Chooses the program folder: "--home DIR" (or "--home=DIR") among the arguments, else
// $QOR_HOME, else $HOME/.local/share/qor. The chosen argument pair is removed from `args`.
fs::path ChooseProgramFolder(std::vector<std::string>& args, const char* envQorHome,
                             const char* envHome);

// The folder of the shipped data files for an executable in `exeDir`: "data" beside it, or
// "../share/qor" of an installed program. Empty when neither exists.
fs::path ShippedDataDir(const fs::path& exeDir);

// Creates `home` and copies into it every shipped file it does not have yet, folders included;
// files the user already has are never overwritten. `copied` counts the files copied.
IoResult SeedProgramFolder(const fs::path& shipped, const fs::path& home, int* copied = nullptr);

// Moves a file that could not be read whole out of the way, keeping it beside under its name
// with ".damaged" added (".damaged2", ".damaged3" ... when that is taken), so that a new file
// may take its place and nothing of the old one is lost. `keptAs` gets the new path.
IoResult KeepAsDamaged(const fs::path& path, fs::path* keptAs = nullptr);

// Puts the shipped copy of the program file `name` ("bor6.qor", "Img\\P5.img") back into
// `home`; the file there now is kept beside it (KeepAsDamaged), `keptAs` its new path (empty
// when there was none). Fails with ENOENT when no file of that name is shipped; on any failure
// the file in `home` stays where it was.
IoResult PutBackShippedCopy(const fs::path& shipped, const fs::path& home, std::string_view name,
                            fs::path* keptAs = nullptr);

} // namespace qor
