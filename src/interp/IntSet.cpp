/*
 * Builds the setup window of the text bases from the Bases() table and binds its controls to the
 * program's TextBaseModel. Groups are stacked in two columns, each as tall as its number of bases.
 * Each base gets a check box, or a label when it has no switch, and an edit holding its file name.
 * A double click on an edit opens that file in the section editor. BaseSettingsOf gives readers
 * the model's settings, or the language's defaults when no model exists.
 */
#include "interp/IntSet.h"
#include "interp/Interp.h"

#include "core/Text.h"
#include "interp/Intxt.h"
#include "interp/TextBaseModel.h"

namespace qor::interp {

using namespace ui;

namespace {

// The captions of the bases without a switch (UTF-8).
const char* UnswitchedCaption(BaseId id) {
    // Bases that are not listed here get an empty caption.
    switch (id) {
    case BaseId::MoonMed:
        return "Луна в знаках";
    case BaseId::Moon:
        return "Дни Луны";
    case BaseId::Totem:
        return "Тотем года";
    case BaseId::TotemMes:
        return "Тотем месяца";
    case BaseId::TotemDay:
        return "Тотем дня";
    default:
        return "";
    }
}

// For a group of 3 bases, the group's height is 24 + 3 * 26 + 8 = 110.
constexpr int kRow = 26, kGroupTop = 24, kGroupBottom = 8, kGap = 6, kColumnWidth = 430;
constexpr int kBoxWidth = 206, kEditWidth = 204;

} // namespace

TIntSet::TIntSet(shell::Program& p) : TForm("IntSet"), p_(p) {
    SetCaption("Интерпретационные файлы"_cp);
    SetToolWindow(true);
    SetHelpTopic("text-files.html");
    SetStoresSettings(true);

    // The controls show the model, then follow it and it them.
    TextBaseModel& model = TextBases(p_);
    // Groups 0..3 in the left column, 4..8 in the right one.
    std::array<int, kBaseGroups> rows{};
    // Rows are counted first so every group's height is known before any box is placed.
    for (const BaseInfo& b : Bases()) ++rows[static_cast<std::size_t>(b.group)];
    int top[2] = {8, 8};
    std::array<int, kBaseGroups> rowOfGroup{};
    for (std::size_t g = 0; g < kBaseGroups; ++g) {
        const int col = g < 4 ? 0 : 1;
        const int height = kGroupTop + rows[g] * kRow + kGroupBottom;
        Groups[g] = Add<TGroupBox>("GroupBox" + std::to_string(g + 1),
                                   {8 + col * (kColumnWidth + 8), top[col], kColumnWidth, height});
        Groups[g]->SetCaption(Cp(BaseGroupCaptions()[g]));
        top[col] += height + kGap;
    }
    int labels = 0;
    for (const BaseInfo& b : Bases()) {
        const std::size_t i = static_cast<std::size_t>(b.id);
        const std::size_t g = static_cast<std::size_t>(b.group);
        // rowOfGroup counts the rows already placed in the group; y is measured inside the group
        // box.
        const int y = kGroupTop + rowOfGroup[g]++ * kRow;
        if (b.box) {
            Switches[i] = Add<TCheckBox>(b.box, {10, y, kBoxWidth, 22}, Groups[g]);
            Switches[i]->SetCaption(Cp(b.caption));
            Switches[i]->SetChecked(model->bases[i].on);
        } else {
            // Labels are named in the order they appear: Label1, Label2, and so on.
            Labels[i] = Add<TLabel>("Label" + std::to_string(++labels), {12, y + 3, kBoxWidth, 20},
                                    Groups[g]);
            Labels[i]->SetCaption(Cp(UnswitchedCaption(b.id)));
        }
        Edits[i] = Add<TEdit>(b.edit, {12 + kBoxWidth, y, kEditWidth, 22}, Groups[g]);
        Edits[i]->SetText(model->bases[i].file);
        const BaseId id = b.id;
        Edits[i]->OnDblClick = [this, id] { EditDblClick(id); };
    }
    const int bottom = std::max(top[0], top[1]);
    // The button's left edge is 2 * 430 + 24 - 100 = 784, which puts it near the right edge of a
    // window 884 wide.
    OKButton = Add<TButton>("OKButton", {2 * kColumnWidth + 24 - 100, bottom + 2, 92, 28});
    OKButton->SetCaption("ОК"_cp);
    OKButton->OnClick = [this] { Close(); };
    SetBounds(120, 80, 2 * kColumnWidth + 24, bottom + 40);
    SetBorderStyle(BorderStyle::Single);

    OnClose = [this](CloseAction&) {
        auto* interp = dynamic_cast<TInterp*>(Screen().FindForm("Interp"));
        // Closing hands focus back to the text window's memo, but only when that window is shown.
        if (interp && interp->isVisible()) interp->Memo->setFocus();
    };
    // Binding comes after the controls hold the model's values, so they start out equal.
    model.Bind(*this);
}

void TIntSet::EditDblClick(BaseId id) {
    // the synastry bases and the house rulers' base are not for the section editor
    if (id == BaseId::SynPH || id == BaseId::SynPAP || id == BaseId::UD) return;
    if (auto* editor = Screen().Ensure<TIntxt>("Intxt"))
        editor->ShowIntText(Edits[static_cast<std::size_t>(id)]->Text());
}

TextBaseSettings BaseSettingsOf(const shell::Program& p) {
    // Find is null when no model was made; the defaults then depend only on the language mode.
    if (const TextBaseModel* model = p.Find<TextBaseModel>()) return model->Get();
    return TextBaseSettings::Defaults(p.s.EnglishMode);
}

} // namespace qor::interp
