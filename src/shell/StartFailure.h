// A start-up step that fails on files it cannot read whole names them: the start then names
// them in its message and offers to put their shipped copies back.
#pragma once

#include "shell/Program.h"

#include <string>
#include <vector>

namespace qor::shell {

struct DamagedFilesError : StartError {
    DamagedFilesError(const std::string& what, std::vector<std::string> damaged)
        : StartError(what), files(std::move(damaged)) {}
    std::vector<std::string> files; // program names ("bor6.qor", "PLANETS.DAT")
};

} // namespace qor::shell
