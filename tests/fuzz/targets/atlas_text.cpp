// The atlas import: Wrk\Atlas.txt made into the atlas files and loaded.
#include "AtlasSeeds.h"

#include "geo/Atlas.h"
#include "geo/AtlasText.h"

namespace qor::fuzz {
namespace atlas_text_target {
namespace {

void Run(std::string_view bytes) {
    const AtlasFileSet files = AtlasFileNames(false);
    Put(files.text, bytes);
    ProgramState s;
    Reset(s);
    Atlas a;
    ImportAtlasTxt(s, a);
}

std::vector<std::string> Seeds() {
    const std::vector<std::string> lines = ShippedAtlasTextLines();
    if (lines.empty()) return {};
    return {AtlasTextSample(lines, 200, 97), lines.front() + "\r\n"};
}

} // namespace
QOR_FUZZ_TARGET(atlas_text, Run, Seeds, "text.dict")
} // namespace atlas_text_target
} // namespace qor::fuzz
