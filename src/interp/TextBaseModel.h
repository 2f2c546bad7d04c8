// The text bases as the program holds them: the file of each base and its switch, one model the
// reports, the Moon-in-sign window and the degree window read whether or not the setup window
// "IntSet" was ever made. The window binds its edits and check boxes to it both ways. Its values
// are that window's state lines ("IntSet,SignEdit,Txt\Verlin\sign.txt", "IntSet,PlnSignBox,True")
// in the main state file of the language; a base without a switch is always on.
#pragma once

#include "interp/TextBases.h"
#include "shell/Settings.h"

namespace qor::shell {
class Program;
}

namespace qor::interp {

class TextBaseModel : public shell::Settings<TextBaseSettings> {
public:
    // With the defaults of the language.
    explicit TextBaseModel(bool english);
    // One base's file and switch (the switch of a base without one stays on); the bound
    // controls follow.
    void SetBase(BaseId id, const BaseSetting& base);
    // Every base back to the defaults of the language.
    void TakeDefaults(bool english);
};

// The program's model, made at the first call with the defaults of the language in use.
TextBaseModel& TextBases(shell::Program& p);
// The saved state of the language into the model (the start-up, before any report).
void LoadTextBases(shell::Program& p);

} // namespace qor::interp
