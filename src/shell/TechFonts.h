// The three fonts the user chooses: the window font every window takes, the table font of the
// controls tagged for it (tag bit 8) and the font of the off-screen drawings. Their saved forms
// are three hidden edits of the service form, which the window state keeps ("Tech,FontEdit" ...).
#pragma once

#include "ui/Forms.h"

namespace qor::shell {

class ProgramFonts {
public:
    ui::FontSpec WindowFont{204, 0, "MS Sans Serif", 8, 0};
    ui::FontSpec TableFont{204, 0, "Courier New", 10, 0};
    ui::FontSpec GraphFont{204, 0, "Arial", 9, 0};

    ui::TEdit* FontEdit = nullptr;        // the window font: its font, and its saved form as text
    ui::TEdit* CourierFontEdit = nullptr; // the table font
    ui::TEdit* GraphEdit = nullptr;       // the saved form of the off-screen bitmap's font

    // Makes the three hidden edits on the service form.
    void Build(ui::TForm& tech);
    // The fonts into their edits, then onto every window.
    void SaveFontSetting();
    // The fonts from their edits (an empty edit keeps its font).
    void LoadFontSetting();
    // A window takes the window font, its tagged controls the table font (the service form
    // keeps its own).
    void ApplyFormFonts(ui::TForm& form);
    void ApplyFontToAllForms();
};

} // namespace qor::shell
