// The natal-chart settings' tab "S/R": saving and restoring the window's settings as a file
// "wrk\*.nch" of the user's choice. The file itself is the window's (SaveKartSettings,
// LoadKartSettings); the tab asks for its name. A part of TKartForm: the window builds the tab
// on its panel.
#pragma once

#include "ui/Forms.h"

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartFileTab {
public:
    ui::TButton *SaveButton = nullptr, *LoadButton = nullptr;
    ui::TEdit* NchEdit = nullptr;

    void SaveButtonClick();
    void LoadButtonClick();

protected:
    KartFileTab(TKartForm& form, shell::Program& p) : form_(form), p_(p) {}
    void BuildFileTab(ui::TPanel* panel);

private:
    TKartForm& form_;
    shell::Program& p_;
};

} // namespace qor::chart
