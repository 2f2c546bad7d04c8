// The name list of Wrk\Atlas.txt (the service form's list of the atlas's place names): each
// line's first field split at its comma, the names kept once and sorted.
#include "AtlasSeeds.h"
#include "FuzzProgram.h"

#include "app/Subsystems.h"
#include "geo/Atlas.h"
#include "shell/Program.h"
#include "shell/Tech.h"

namespace qor::fuzz {
namespace atlas_names_target {
namespace {

void Run(std::string_view bytes) {
    shell::Program& p = StartedProgram();
    std::error_code ec;
    fs::create_directories(p.s.DataPath("Wrk"), ec);
    PutProgramFile(p, "Wrk\\Atlas.txt", bytes);
    p.Tech->ListAtlasNames();
    p.Tech->Memo->Clear();
    SettleProgram(p);
}

// The atlas as the program exports it, a few hundred lines of it and one line.
std::vector<std::string> Seeds() {
    const std::vector<std::string> lines = ShippedAtlasTextLines();
    if (lines.empty()) return {};
    return {AtlasTextSample(lines, 300, 89), lines.front() + "\r\n", "a,b;c\r\n,;\r\nx,  y  ;\r\n"};
}

} // namespace
QOR_FUZZ_TARGET(atlas_names, Run, Seeds, "text.dict")
} // namespace atlas_names_target
} // namespace qor::fuzz
