/*
 * Holds the text-base model that the program owns. The constructor fills it with the language's
 * default files and switches and binds each base's file edit, and its switch box where it has one,
 * to those values. SetBase and TakeDefaults change values, and each one reports only the fields
 * that actually changed. LoadTextBases first resets to the defaults of the language now in use,
 * then reads the main state file over them.
 */
#include "interp/TextBaseModel.h"

#include "shell/Program.h"

namespace qor::interp {

TextBaseModel::TextBaseModel(bool english) : Settings("IntSet") {
    v_ = TextBaseSettings::Defaults(english);
    for (const BaseInfo& b : Bases()) {
        BaseSetting& base = v_[b.id];
        Declare(b.edit, base.file);
        if (b.box) Declare(b.box, base.on);
    }
}

void TextBaseModel::SetBase(BaseId id, const BaseSetting& base) {
    BaseSetting& now = v_[id];
    if (now.file != base.file) {
        now.file = base.file;
        Pushed(&now.file);
    }
    // For a base with no switch box, the incoming `on` is ignored, so such a base keeps its switch
    // on.
    if (BaseOf(id).box && now.on != base.on) {
        now.on = base.on;
        Pushed(&now.on);
    }
}

void TextBaseModel::TakeDefaults(bool english) {
    const TextBaseSettings defaults = TextBaseSettings::Defaults(english);
    for (const BaseInfo& b : Bases()) SetBase(b.id, defaults[b.id]);
}

TextBaseModel& TextBases(shell::Program& p) {
    return p.Own<TextBaseModel>(p.s.EnglishMode);
}

void LoadTextBases(shell::Program& p) {
    TextBaseModel& model = TextBases(p);
    // Made before the language was chosen, it would hold the other language's files.
    model.TakeDefaults(p.s.EnglishMode);
    const fs::path mainIni = p.s.DataPath(p.StateFiles.MainIniName());
    std::error_code ec;
    // If the main state file is missing, or checking for it fails, the defaults stay in force.
    if (fs::exists(mainIni, ec)) model.LoadFile(mainIni);
}

} // namespace qor::interp
