// The natal-chart settings window "KartForm": its controls (check boxes, radio buttons, combo
// boxes, track bars, hidden flag edits and memos) are bound both ways to the program's
// natal-chart settings (shell::NatalSettings), which hold every option; nothing outside the
// window reads its controls.
//
// Each tab is a class of its own that builds its controls on the tab's panel and wires them;
// the window holds the tab control, the off-Earth observer, the settings files and what the
// wheel calls:
// "Главные" KartMainTab, "Планеты" and "Дома" KartFlagTabs, "Аспекты" KartAspectPages,
// "Дополн." KartMoreTab, "Размеры" KartSizeTab, "Статус" KartStatusTab, "Цвет" KartColourTab,
// "S/R" KartFileTab (the settings files wrk\*.nch).
#pragma once

#include "chart/AspectPages.h"
#include "chart/KartColourTab.h"
#include "chart/KartFileTab.h"
#include "chart/KartFlagTabs.h"
#include "chart/KartMainTab.h"
#include "chart/KartMoreTab.h"
#include "chart/KartOptions.h"
#include "chart/KartSizeTab.h"
#include "chart/KartStatusTab.h"
#include "shell/Program.h"
#include "ui/Forms.h"

#include <functional>
#include <string>
#include <vector>

namespace qor::chart {

class TKartForm : public ui::TForm,
                  public KartMainTab,
                  public KartFlagTabs,
                  public KartAspectPages,
                  public KartMoreTab,
                  public KartSizeTab,
                  public KartStatusTab,
                  public KartColourTab,
                  public KartFileTab {
public:
    explicit TKartForm(shell::Program& p);
    ~TKartForm() override;

    ui::TTabControl* TabControl;
    ui::TPanel *MainPanel, *PlnPanel, *DomPanel, *AspectPanel, *AdditPanel, *SizePanel,
        *StatusPanel, *ColorPanel, *SRPanel, *ExterrPanel;

    // Off-Earth observer (no tab)
    ui::TCheckBox* ExterrBox;
    ui::TRadioButton *ExMerButton, *ExVenButton, *ExMarButton;

    // --- Handlers ---
    void Redraw();
    void Recompute();
    void ExterrBoxClick();
    void TabControlChange();
    void FormKeyPress(char& ch);
    void FormClose();
    void ClearLabelOffsets();

    // --- Dignities, colours, settings files ---
    // The dignities and colours from their memos.
    void LoadStatusAndColors();
    bool SaveKartSettings(const fs::path& file);
    bool LoadKartSettings(const fs::path& file);

private:
    void BuildExterrPanel();
    void WireHandlers();
    shell::Program& p_;
};

} // namespace qor::chart
