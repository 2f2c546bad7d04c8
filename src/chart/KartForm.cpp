#include "chart/KartForm.h"

#include "core/Files.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"
#include "ui/WindowState.h"

namespace qor::chart {

using namespace ui;

TKartForm::TKartForm(shell::Program& p)
    : TForm("KartForm"), KartMainTab(*this, p), KartFlagTabs(*this, p), KartAspectPages(*this, p),
      KartMoreTab(*this, p), KartSizeTab(*this), KartStatusTab(*this, p), KartColourTab(*this, p),
      KartFileTab(*this, p), p_(p) {
    SetCaption("Установки натальной карты"_cp);
    SetToolWindow(true);
    SetHelpTopic("natal_chart_setup.html");
    SetBorderStyle(BorderStyle::Single);
    // wide enough for the nine tab captions whole in either language
    SetBounds(140, 80, 590, 420);
    SetKeyPreview(true);

    TabControl = Add<TTabControl>("TabControl", {0, 0, 590, 24});
    TabControl->SetTabs({"Главные"_cp, "Планеты"_cp, "Дома"_cp, "Аспекты"_cp, "Дополн."_cp,
                         "Размеры"_cp, "Статус"_cp, "Цвет"_cp, "S/R"});
    auto panel = [this](const char* name) {
        auto* pnl = Add<TPanel>(name, {0, 24, 590, 396});
        pnl->hide();
        return pnl;
    };
    MainPanel = panel("MainPanel");
    PlnPanel = panel("PlnPanel");
    DomPanel = panel("DomPanel");
    AspectPanel = panel("AspectPanel");
    AdditPanel = panel("AdditPanel");
    SizePanel = panel("SizePanel");
    StatusPanel = panel("StatusPanel");
    ColorPanel = panel("ColorPanel");
    SRPanel = panel("SRPanel");
    ExterrPanel = panel("ExterrPanel");

    BuildMainTab(MainPanel);
    BuildFlagTabs(PlnPanel, DomPanel);
    BuildAspectTab(AspectPanel);
    BuildMoreTab(AdditPanel);
    BuildSizeTab(SizePanel);
    BuildStatusTab(StatusPanel);
    BuildColourTab(ColorPanel);
    BuildFileTab(SRPanel);
    BuildExterrPanel();
    WireHandlers();

    TabControl->SetTabIndex(0);
    TabControlChange();
    LoadStatusAndColors();
    // From here on every change of a control is the settings' and every change of the
    // settings the control's.
    p_.Own<shell::NatalSettings>().Bind(*this);
    // Shown, the window lists the points of the wheel's last drawing and, when the page follows
    // the chart kind, shows the page the chart takes.
    OnShow = [this] {
        FollowWheelRows();
        SelectAspectPageByKind(p_.Flags.DoubleChart);
    };
    p_.Svc.RefreshWindow["KartForm"] = [this](TForm&) { FollowWheelRows(); };
}

// The off-Earth observer (no tab: settings lines and command paths only).
void TKartForm::BuildExterrPanel() {
    ExterrBox =
        AddCheck("ExterrBox", "Внеземная астрология"_cp, {8, 8, 200, 18}, ExterrPanel, false);
    auto* planetGroup = AddGroup("ExterrGroup", "На планете:"_cp, {8, 30, 200, 80}, ExterrPanel);
    ExMerButton = AddRadio("ExMerButton", "Меркурий"_cp, {6, 16, 180, 18}, planetGroup);
    ExVenButton = AddRadio("ExVenButton", "Венера"_cp, {6, 34, 180, 18}, planetGroup);
    ExMarButton = AddRadio("ExMarButton", "Марс"_cp, {6, 52, 180, 18}, planetGroup);
    ExMarButton->SetChecked(true);
}

// What the window's own controls do; each tab wires its own.
void TKartForm::WireHandlers() {
    WireMainTab();
    WireMoreTab();
    for (QObject* c : {static_cast<QObject*>(ExterrBox), static_cast<QObject*>(ExMerButton),
                       static_cast<QObject*>(ExVenButton), static_cast<QObject*>(ExMarButton)}) {
        if (auto* cb = qobject_cast<QCheckBox*>(c))
            static_cast<TCheckBox*>(cb)->OnClick = [this] { ExterrBoxClick(); };
        else
            static_cast<TRadioButton*>(c)->OnClick = [this] { ExterrBoxClick(); };
    }
    TabControl->OnChange = [this] { TabControlChange(); };
    WireAspectPages();
    WireFlagGrids();
    WireStatusGrid();
    OnKeyPress = [this](char& ch) { FormKeyPress(ch); };
    // Esc in the orb editor ends the edit only; the window stays
    OnKeyDown = [this](int& key, Shift sh) {
        if (key != vk::Escape || sh != Shift{} || !OrbEditing()) return;
        CancelOrbEdit();
        key = 0;
    };
    OnClose = [this](CloseAction&) { FormClose(); };
}

TKartForm::~TKartForm() {
    p_.Svc.RefreshWindow.erase("KartForm");
}

// --- Change handlers ----------------------------------------------------------------------------

void TKartForm::Redraw() {
    if (p_.Tech) p_.Tech->RedrawIfNatal();
    FollowWheelRows();
    TForm* table = Screen().FindForm("AspTabl");
    if (table && table->isVisible()) p_.Commands.RunUICommand("AspTabl,DrawGrid", "");
}

void TKartForm::Recompute() {
    if (p_.Tech) p_.Tech->RefreshAll();
}

void TKartForm::ExterrBoxClick() {
    Recompute();
}

void TKartForm::TabControlChange() {
    TPanel* panels[] = {MainPanel, PlnPanel,    DomPanel,   AspectPanel, AdditPanel,
                        SizePanel, StatusPanel, ColorPanel, SRPanel};
    const int i = TabControl->TabIndex();
    for (int k = 0; k < 9; ++k) panels[k]->setVisible(k == i);
    ExterrPanel->hide();
    if (i >= 0 && i < 9) panels[i]->raise();
    QWidget* grid = i == 1   ? PlnGrid
                    : i == 2 ? DomGrid
                    : i == 3 ? AspectGrid
                    : i == 6 ? StatusGrid
                             : nullptr;
    if (grid && isVisible()) grid->setFocus();
}

void TKartForm::FormKeyPress(char& ch) {
    if (ch != '\r') return;
    ch = 0;
    if (CommitOrbEdit()) return;
    Recompute();
}

void TKartForm::FormClose() {
    CommitOrbEdit(true);
    // the new-aspect dialog works on this window's page: it goes with it
    if (TForm* dialog = Screen().FindForm("NewAsp"); dialog && dialog->isVisible()) dialog->Close();
    if (StatusChanged) {
        SaveStatusMemo();
        StatusChanged = false;
    }
}

void TKartForm::ClearLabelOffsets() {
    if (p_.Svc.ClearLabelOffsets) p_.Svc.ClearLabelOffsets();
}

// --- Dignities, colours, settings files ---------------------------------------------------------

void TKartForm::LoadStatusAndColors() {
    for (int c = 1; c <= 4; ++c) StatusGrid->SetColWidth(c, 171);
    p_.Own<shell::NatalSettings>().DecodeMemos();
}

// The settings' lines, with the lines of the window's own components the settings do not hold
// (the grids' columns, the aspect page).
bool TKartForm::SaveKartSettings(const fs::path& file) {
    if (StatusChanged) SaveStatusMemo();
    const shell::NatalSettings& natal = p_.Own<shell::NatalSettings>();
    std::vector<std::string> windowLines, scratch;
    for (const Component& c : Components()) {
        if (natal.Declares(c.Name())) continue;
        WindowStateFiles::EncodeComponentState("KartForm", c, scratch);
        windowLines.insert(windowLines.end(), scratch.begin(), scratch.end());
    }
    const IoResult r = natal.SaveSettingsFile(file, windowLines);
    return !IOCheck(p_.s, r, file.filename().string());
}

// In the file's order, as the window-state files are applied: the settings' lines through the
// settings (the controls follow), the window's own components directly.
bool TKartForm::LoadKartSettings(const fs::path& file) {
    shell::NatalSettings& natal = p_.Own<shell::NatalSettings>();
    std::vector<std::string> lines;
    const IoResult r = ReadTextLines(file, lines);
    if (IOCheck(p_.s, r, file.filename().string())) return false;
    for (const StateEntry& e : ParseStateLines(lines)) {
        if (e.form != "KartForm" || e.component.empty()) continue;
        if (natal.Declares(e.component)) {
            natal.Load({e});
        } else if (TMemo* memo = p_.StateFiles.ApplyComponentState(*this, e.component, e.value)) {
            memo->SetLines(e.lines);
        }
    }
    LoadStatusAndColors();
    StatusChanged = false;
    return true;
}

} // namespace qor::chart
