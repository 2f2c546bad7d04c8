// The setup window of the text bases "IntSet": one edit with the file of each base and, for
// most, a check box that switches it on, in nine groups, bound to the program's model of the
// bases (TextBaseModel.h). A double click on a file name opens that base in the section editor
// "Intxt". Each language keeps its own file names (the window's state is kept per language);
// the English defaults are the Russian names with "-e" before ".txt".
#pragma once

#include "interp/TextBases.h"
#include "shell/Program.h"
#include "ui/Forms.h"

#include <array>

namespace qor::interp {

class TIntSet : public ui::TForm {
public:
    explicit TIntSet(shell::Program& p);

    std::array<ui::TGroupBox*, kBaseGroups> Groups{};
    std::array<ui::TEdit*, kBaseCount> Edits{};        // by BaseId
    std::array<ui::TCheckBox*, kBaseCount> Switches{}; // by BaseId; nullptr without a switch
    std::array<ui::TLabel*, kBaseCount> Labels{};      // the captions of the bases without one
    ui::TButton* OKButton;

    // A double click on a base's file name: the base in the section editor.
    void EditDblClick(BaseId id);

private:
    shell::Program& p_;
};

// The bases the readers take: the program's model, its window made or not (the defaults of the
// language in a program that has none).
TextBaseSettings BaseSettingsOf(const shell::Program& p);

} // namespace qor::interp
