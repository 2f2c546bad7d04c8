// The sound switch and the playing of the program's wave files.
#pragma once

#include <string>

namespace qor {

struct ProgramState;

struct SoundSwitch {
    bool SoundOn = true;
};

// Plays a wave file of the program folder when sound is on and the file exists.
void PlayWav(ProgramState& p, const std::string& fileName);
void PlayDing(ProgramState& p);

} // namespace qor
