// The shipped atlas as the program exports it to Wrk\Atlas.txt, for the seeds of the targets
// that read that file.
#pragma once

#include "FuzzTarget.h"
#include "support/SourceDirs.h"

#include "geo/Atlas.h"
#include "geo/AtlasText.h"

namespace qor::fuzz {

inline std::vector<std::string> ShippedAtlasTextLines() {
    ProgramState s;
    s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
    const AtlasFileSet files = AtlasFileNames(false);
    const auto coords = DecodeCityCoords(SourceFile("data/" + files.coords));
    const auto names = DecodeCityNames(SourceFile("data/" + files.names));
    const auto zones = Lines(SourceFile("data/" + files.zones));
    const auto lines = AtlasTextLines(s, coords, names, zones);
    return lines ? *lines : std::vector<std::string>{};
}

// `count` lines picked across the atlas (every `step`th, wrapping), as one file.
inline std::string AtlasTextSample(const std::vector<std::string>& lines, std::size_t count,
                                   std::size_t step) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < count; ++i)
        out += lines[i * step % lines.size()] + "\r\n";
    return out;
}

} // namespace qor::fuzz
