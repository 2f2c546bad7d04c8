/*
 * Plays the program folder's wave files through the report, silently skipping when sound is off or
 * no regular file is there.
 */
#include "core/Sound.h"

#include "core/ProgramState.h"

#include <system_error>

namespace qor {

void PlayWav(ProgramState& p, const std::string& fileName) {
    if (!p.SoundOn) return;
    const fs::path path = p.DataPath(fileName);
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) ReportOf(p).PlaySound(path);
}

void PlayDing(ProgramState& p) {
    PlayWav(p, "Ding.wav");
}

} // namespace qor
