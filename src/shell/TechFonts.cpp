/*
 * Keeps the three user fonts in step with their hidden edits on the service form and spreads them
 * over the windows. SaveFontSetting encodes the fonts into the edits and then reapplies them to
 * every window. LoadFontSetting decodes them back. ApplyFormFonts sets a single window. Build must
 * run before the others, since they use the edits.
 */
#include "shell/TechFonts.h"

#include "ui/FontText.h"

namespace qor::shell {

using namespace ui;

void ProgramFonts::Build(TForm& tech) {
    FontEdit = tech.Add<TEdit>("FontEdit", {4, 4, 200, 22});
    CourierFontEdit = tech.Add<TEdit>("CourierFontEdit", {4, 30, 200, 22});
    GraphEdit = tech.Add<TEdit>("GraphEdit", {4, 56, 200, 22});
    SetTag(GraphEdit, 16);
    for (TEdit* e : {FontEdit, CourierFontEdit, GraphEdit}) SetVisible(e, false);
}

void ProgramFonts::SaveFontSetting() {
    FontEdit->SetText(EncodeFontText(WindowFont));
    CourierFontEdit->SetText(EncodeFontText(TableFont));
    GraphEdit->SetText(EncodeFontText(GraphFont));
    ApplyFontToAllForms();
}

void ProgramFonts::LoadFontSetting() {
    if (!FontEdit->Text().empty()) DecodeFontText(FontEdit->Text(), WindowFont);
    if (!CourierFontEdit->Text().empty()) DecodeFontText(CourierFontEdit->Text(), TableFont);
    if (!GraphEdit->Text().empty()) DecodeFontText(GraphEdit->Text(), GraphFont);
    // The two edits then display in the fonts they hold; GraphEdit is not given a font here.
    SetFontSpec(FontEdit, WindowFont);
    SetFontSpec(CourierFontEdit, TableFont);
}

void ProgramFonts::ApplyFormFonts(TForm& form) {
    if (form.Name() == "Tech") return;
    form.SetFormFont(WindowFont);
    for (const Component& c : form.Components()) {
        const bool textKind = c.kind == Kind::Label || c.kind == Kind::Edit ||
                              c.kind == Kind::DrawGrid || c.kind == Kind::Memo;
        // Only labels, edits, draw grids and memos with tag bit 8 get the table font: tag 9
        // qualifies, tag 16 does not.
        if (textKind && (TagOf(c.object) & 8)) SetFontSpec(c.widget(), TableFont);
    }
}

void ProgramFonts::ApplyFontToAllForms() {
    const std::vector<TForm*> forms = Screen().Forms();
    for (TForm* f : forms) ApplyFormFonts(*f);
}

} // namespace qor::shell
