// The program's state outside its windows and settings models, made of its parts: the chart's
// computation state (AstroDat), the words things are shown in (Wording), the status line
// (StatusLine), the message texts (MessageTexts) and the sound switch (SoundSwitch).
//
// One exists per program (shell/Program.h); tests make their own. A routine takes the narrowest
// part it uses (a ProgramState passes as any of them); only one that needs several parts (a
// text from the message file, a status text in the program's language) takes it whole.
#pragma once

#include "core/AstroDat.h"
#include "core/MessageTexts.h"
#include "core/Sound.h"
#include "core/StatusLine.h"
#include "core/Wording.h"

#include <string>

namespace qor {

struct ProgramState : AstroDat, Wording, StatusLine, MessageTexts, SoundSwitch {
    // The computation's notices, worded in the program's language, go to the status line.
    void TellChartNotice(const ChartNotice& notice) override;
};

// The status line's routines, telling the state's report.
void SetStatus(ProgramState& p, const std::string& text);
void UpdateMainCaption(ProgramState& p);
void SetChartName(ProgramState& p, const std::string& text);

// The text of a computation's notice, as the status line shows it.
std::string ChartNoticeText(ProgramState& p, const ChartNotice& notice);

// Reports a failed file operation as IOCheck(AstroDat) does; a save refused because the user
// made the file read-only says so ("<file> is read-only").
bool IOCheck(ProgramState& p, const IoResult& r, const std::string& fileName);

} // namespace qor
