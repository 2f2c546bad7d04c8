// The body table planets.mdb.
#include "FuzzTarget.h"

#include "sky/CosmosBodies.h"

namespace qor::fuzz {
namespace planets_mdb_target {
namespace {

// Writes the input as planets.mdb, resets a fresh program state and loads the file into a
// heap-made body table, ignoring the result.
void Run(std::string_view bytes) {
    Put("planets.mdb", bytes);
    ProgramState s;
    Reset(s);
    auto b = std::make_unique<CosmosBodies>();
    LoadPlanetsMdb(s, *b);
}

std::vector<std::string> Seeds() {
    return {SourceFile("data/planets.mdb")};
}

} // namespace
QOR_FUZZ_TARGET(planets_mdb, Run, Seeds, "")
} // namespace planets_mdb_target
} // namespace qor::fuzz
