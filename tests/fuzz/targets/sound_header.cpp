// The sound files' header: whether a wave file is one the player can open, told by its first
// bytes (the RIFF and WAVE tags and the format chunk).
#include "FuzzTarget.h"

#include "shell/Sound.h"

namespace qor::fuzz {
namespace sound_header_target {
namespace {

void Run(std::string_view bytes) {
    Put("Error.wav", bytes);
    const shell::SoundOutput sound;
    sound.CanOpen(Folder() / "Error.wav");
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    // the headers of the shipped sounds, and one whole short sound
    for (std::string& wav : SourceFiles("data", ".wav", 6)) seeds.push_back(wav.substr(0, 64));
    seeds.push_back(SourceFile("data/Short.wav"));
    seeds.push_back("RIFF\x24\x00\x00\x00WAVEfmt ");
    return seeds;
}

} // namespace
QOR_FUZZ_TARGET(sound_header, Run, Seeds, "")
} // namespace sound_header_target
} // namespace qor::fuzz
