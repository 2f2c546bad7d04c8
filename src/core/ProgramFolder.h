// The program folder: the one writable folder that holds the program's data files.
#pragma once

#include "core/Files.h"

#include <memory>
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

// One program per program folder: an exclusive lock on the folder itself, which the system lets
// go when the process ends, however it ends (a killed program leaves no lock behind), and
// "qor.lock" in it naming the holder's process. Not handed to programs this one starts.
class FolderLock {
public:
    // Takes the lock of `home`; nullptr when another process holds it (`holder` gets its
    // process id from "qor.lock", 0 when that is not known) or the folder cannot be opened
    // (`holder` -1).
    static std::unique_ptr<FolderLock> Take(const fs::path& home, long* holder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(int fd, fs::path pidFile) : fd_(fd), pidFile_(std::move(pidFile)) {}
    int fd_;
    fs::path pidFile_; // empty when the process id could not be written
};

// The temporary files of atomic saves that never finished (the program was killed in one):
// under `home`, each plain file "<name>.tmp" of one name beside a plain file "<name>" is
// removed, and nothing else (the command link's folder "msg" is left alone: its ".tmp" files
// are the link's own). The program names of the files removed, or that could not be.
struct LeftoverTemporaries {
    std::vector<std::string> removed, kept;
};
LeftoverTemporaries RemoveLeftoverTemporaries(const fs::path& home);

} // namespace qor
