// The deep-sky catalogue Deepobj.txt and its angle fields.
#include "FuzzTarget.h"

#include "catalogue/DeepSky.h"

namespace qor::fuzz {
namespace deep_objects_target {
namespace {

// Writes the input as Deepobj.txt, loads it into a fresh catalogue and computes the horizon only
// if that load succeeds, then parses the first 4096 bytes' lines directly as angles.
void Run(std::string_view bytes) {
    Put("Deepobj.txt", bytes);
    ProgramState s;
    Reset(s);
    auto d = std::make_unique<DeepCatalogue>();
    if (LoadDeepObj(s, *d)) ComputeDeepHorizon(s, *d);
    for (const auto& line : Lines(bytes.substr(0, 4096))) ParseDeepAngle(line);
}

std::vector<std::string> Seeds() {
    const std::string all = SourceFile("data/Deepobj.txt");
    // The short seed ends after the first line break at or beyond byte 3000.
    return {all, all.substr(0, all.find('\n', 3000) + 1)};
}

} // namespace
QOR_FUZZ_TARGET(deep_objects, Run, Seeds, "text.dict")
} // namespace deep_objects_target
} // namespace qor::fuzz
