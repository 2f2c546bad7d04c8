/*
 * Builds the controls of the natal-chart main settings tab, wires them, and keeps the heliocentric
 * and horizontal modes in step with the options they force. BuildMainTab creates every control
 * with its default state, and WireMainTab then attaches the handlers to those pointers, so
 * building must come first. Most controls only ask form_ for a redraw or a recomputation. The two
 * mode boxes instead force axis options, keep the earlier states in axisSaves_, lock controls
 * through ApplyModeLocks and recompute once the program is ready. AxisControls fixes the order in
 * which those states are saved and restored.
 */
#include "chart/KartMainTab.h"

#include "chart/ChartWindows.h"
#include "chart/KartForm.h"
#include "core/Formats.h"
#include "core/Houses.h"
#include "core/Text.h"
#include "shell/FlagScope.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"

#include <algorithm>

namespace qor::chart {

using namespace ui;

namespace {

// The systems as the house box lists them in Russian (the English texts rename them).
std::vector<std::string> HouseSystemItems() {
    // Item k of the list is house system k + 1. HouseComboBoxChange relies on this when it puts
    // back p_.s.HouseSystem - 1.
    std::vector<std::string> items;
    for (int h = 1; h <= kHouseSystemCount; ++h)
        items.push_back(HouseSystemText(static_cast<HouseSystem>(h), false));
    return items;
}

} // namespace

// The tab "Главные": houses, aspects, the wheel's start, direction and background, the
// coordinate columns; the two mode switches first (a settings file switches the mode before
// it sets the controls the mode forces, so the file's own states win).
void KartMainTab::BuildMainTab(TPanel* panel) {
    HelioBox = form_.AddCheck("HelioBox", "Гелиоцентрическая"_cp, {8, 300, 150, 18}, panel, false);
    HorizontalBox =
        form_.AddCheck("HorizontalBox", "Горизонтальная"_cp, {8, 320, 150, 18}, panel, false);
    HouseGroup = form_.AddGroup("HouseGroup", "Дома"_cp, {4, 2, 150, 88}, panel);
    InHsCheck =
        form_.AddCheck("InHsCheck", "Внутренний круг"_cp, {6, 16, 140, 18}, HouseGroup, true);
    OutHsCheck =
        form_.AddCheck("OutHsCheck", "Внешний круг"_cp, {6, 36, 140, 18}, HouseGroup, false);
    HouseComboBox = form_.Add<TComboBox>("HouseComboBox", {6, 58, 138, 22}, HouseGroup);
    HouseComboBox->SetItems(HouseSystemItems());
    HouseComboBox->SetItemIndex(0);
    HouseComboBox->SetTypingAllowed(false);
    AspGroup = form_.AddGroup("AspGroup", "Аспекты"_cp, {158, 2, 150, 184}, panel);
    MajorCheck = form_.AddCheck("MajorCheck", "Мажорные"_cp, {6, 16, 140, 18}, AspGroup, true);
    MinorCheck = form_.AddCheck("MinorCheck", "Минорные"_cp, {6, 34, 140, 18}, AspGroup, false);
    FromPlnCheck = form_.AddCheck("FromPlnCheck", "От планет"_cp, {6, 52, 140, 18}, AspGroup, true);
    FromHsCheck = form_.AddCheck("FromHsCheck", "От домов"_cp, {6, 70, 140, 18}, AspGroup, false);
    ToPlnCheck = form_.AddCheck("ToPlnCheck", "К планетам"_cp, {6, 88, 140, 18}, AspGroup, true);
    ToHsCheck = form_.AddCheck("ToHsCheck", "К домам"_cp, {6, 106, 140, 18}, AspGroup, false);
    AspSimCheck = form_.AddCheck("AspSimCheck", "Символ"_cp, {6, 124, 140, 18}, AspGroup, true);
    AspectAccur = form_.AddCheck("AspectAccur", "Точные"_cp, {6, 142, 140, 18}, AspGroup, false);
    AccurAspCheck =
        form_.AddCheck("AccurAspCheck", "Выделение точных"_cp, {6, 160, 140, 18}, AspGroup, true);
    StartGroup = form_.AddGroup("StartGroup", "Начало"_cp, {4, 92, 150, 108}, panel);
    AscendButton = form_.AddRadio("AscendButton", "Асцендент"_cp, {6, 16, 140, 18}, StartGroup);
    BckAscButton = form_.AddRadio("BckAscButton", "Фон.асцендент"_cp, {6, 36, 140, 18}, StartGroup);
    DegreeButton = form_.AddRadio("DegreeButton", "Градус"_cp, {6, 56, 80, 18}, StartGroup);
    AscendButton->SetChecked(true);
    AscDegreeEdit = form_.AddEdit("AscDegreeEdit", "000", {90, 56, 50, 20}, StartGroup);
    DirGroup = form_.AddGroup("DirGroup", "Направление"_cp, {4, 202, 150, 56}, panel);
    LeftDir = form_.AddRadio("LeftDir", "против ч.с."_cp, {6, 16, 140, 18}, DirGroup);
    RightDir = form_.AddRadio("RightDir", "по ч.с."_cp, {6, 34, 140, 18}, DirGroup);
    LeftDir->SetChecked(true);
    BckGroup = form_.AddGroup("BckGroup", "Фон"_cp, {158, 194, 150, 74}, panel);
    BlackButton = form_.AddRadio("BlackButton", "Черный"_cp, {6, 16, 140, 18}, BckGroup);
    WhiteButton = form_.AddRadio("WhiteButton", "Белый"_cp, {6, 34, 140, 18}, BckGroup);
    ColorButton = form_.AddRadio("ColorButton", "Цветной"_cp, {6, 52, 140, 18}, BckGroup);
    WhiteButton->SetChecked(true);
    DataCheckBox = form_.AddCheck("DataCheckBox", "Данные"_cp, {8, 340, 150, 18}, panel, false);
    // The three aspecting choices start at index 0, the inner circle, and a click on them
    // recomputes through XGroupClick.
    XGroup = form_.Add<TRadioGroup>("XGroup", {158, 272, 300, 90}, panel);
    XGroup->SetCaption("Аспектирование"_cp);
    XGroup->SetItems({"Внутренний круг"_cp, "Внешний круг"_cp, "Внутренний - Внешний"_cp});
    XGroup->SetItemIndex(0);
    HintBox = form_.AddCheck("HintBox", "Подсказка"_cp, {8, 260, 150, 18}, panel, true);
    SystemsBox = form_.AddCheck("SystemsBox", "Системы"_cp, {8, 280, 150, 18}, panel, true);
    CoordGroup = form_.AddGroup("CoordGroup", "Координаты"_cp, {312, 2, 150, 150}, panel);
    StarsCheck = form_.AddCheck("StarsCheck", "Звезды"_cp, {6, 16, 140, 18}, CoordGroup, false);
    AfetBox = form_.AddCheck("AfetBox", "Афетика"_cp, {6, 36, 140, 18}, CoordGroup, false);
    AccurBox = form_.AddCheck("AccurBox", "Точные"_cp, {6, 56, 140, 18}, CoordGroup, true);
    RABox = form_.AddCheck("RABox", "2-я колонка"_cp, {6, 76, 140, 18}, CoordGroup, false);
    ComboBox1 = form_.Add<TComboBox>("ComboBox1", {6, 98, 138, 22}, CoordGroup);
    ComboBox1->SetItems(shell::CoordColumnNames(false));
    // The coordinate column starts at index 1, the second name that shell::CoordColumnNames(false)
    // gives.
    ComboBox1->SetItemIndex(1);
    ComboBox1->SetTypingAllowed(false);
    OrbBox = form_.AddCheck("OrbBox", "Орбис"_cp, {318, 160, 140, 18}, panel, false);
}

// What each control of the tab does when the user changes it.
void KartMainTab::WireMainTab() {
    // The plain switches only redraw. The mode boxes, the background buttons, the data box, the
    // aspecting group and both combo boxes get their own handlers below.
    auto redraw = [this] { form_.Redraw(); };
    for (TCheckBox* c : {InHsCheck, OutHsCheck, MajorCheck, MinorCheck, FromPlnCheck, FromHsCheck,
                         ToPlnCheck, ToHsCheck, AspSimCheck, AspectAccur, AccurAspCheck, HintBox,
                         SystemsBox, StarsCheck, AfetBox, AccurBox, RABox, OrbBox})
        c->OnClick = redraw;
    for (TRadioButton* b : {AscendButton, BckAscButton, DegreeButton, LeftDir, RightDir})
        b->OnClick = redraw;
    HelioBox->OnClick = [this] { HelioBoxClick(); };
    HorizontalBox->OnClick = [this] { HorizontalBoxClick(); };
    for (TRadioButton* b : {BlackButton, WhiteButton, ColorButton})
        b->OnClick = [this] { BackgroundClick(); };
    DataCheckBox->OnClick = [this] { DataCheckBoxClick(); };
    XGroup->OnClick = [this] { XGroupClick(); };
    HouseComboBox->OnChange = [this] { HouseComboBoxChange(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    // Every key code that reaches either combo box is set to 0 here, alongside
    // SetTypingAllowed(false) in BuildMainTab.
    for (TComboBox* c : {HouseComboBox, ComboBox1}) c->OnKeyDown = [](int& key, Shift) { key = 0; };
}

// Only HelioBox's enabled state changes, never its checked state. A double chart disables it. A
// natal chart that is neither horary nor horizontal enables it. A horary chart leaves it as it
// was.
void KartMainTab::ChartKindChanged() {
    if (p_.Flags.DoubleChart)
        HelioBox->setEnabled(false);
    else if (!p_.Flags.HoraryChart && !HorizontalBox->Checked())
        HelioBox->setEnabled(true);
}

// The order of these eleven controls is the index into AxisSave::states, used by both
// SaveAxisOptions and RestoreAxisOptions. Adding a control means growing both arrays to match.
std::array<QObject*, 11> KartMainTab::AxisControls() const {
    return {AscendButton, BckAscButton, DegreeButton, InHsCheck, OutHsCheck, FromHsCheck,
            ToHsCheck,    RABox,        AfetBox,      LeftDir,   RightDir};
}

namespace {
bool CheckedOf(QObject* c) {
    // Anything that is not a button counts as unchecked.
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->isChecked();
    return false;
}
void SetCheckedOf(QObject* c, bool on) {
    // Check boxes take either saved state. A radio button saved as off is left alone, and only the
    // one saved as on is set.
    if (auto* b = dynamic_cast<TCheckBox*>(c))
        b->SetChecked(on);
    else if (auto* r = dynamic_cast<TRadioButton*>(c)) {
        if (on) r->SetChecked(true);
    }
}
} // namespace

void KartMainTab::SaveAxisOptions(TCheckBox* mode) {
    // The entry goes to the end, so axisSaves_ stays in the order the modes were switched on.
    AxisSave save{mode, {}};
    const auto controls = AxisControls();
    for (std::size_t i = 0; i < controls.size(); ++i) save.states[i] = CheckedOf(controls[i]);
    axisSaves_.push_back(save);
}

// The states saved when `mode` was switched on come back. When a mode switched on later is
// still on, its entry takes over these states instead, so they come back when it goes off.
void KartMainTab::RestoreAxisOptions(TCheckBox* mode) {
    auto it = std::find_if(axisSaves_.begin(), axisSaves_.end(),
                           [mode](const AxisSave& a) { return a.mode == mode; });
    // A mode with no saved entry changes nothing.
    if (it == axisSaves_.end()) return;
    // Example: switching helio on saves S0, and switching horizontal on saves S1, the helio-forced
    // states. Switching helio off then finds its entry first, hands S0 to the horizontal entry and
    // erases itself, so the controls stay as the modes forced them. Switching horizontal off
    // afterwards restores S0.
    if (std::next(it) != axisSaves_.end()) {
        std::next(it)->states = it->states;
        axisSaves_.erase(it);
        return;
    }
    const auto controls = AxisControls();
    for (std::size_t i = 0; i < controls.size(); ++i) SetCheckedOf(controls[i], it->states[i]);
    axisSaves_.erase(it);
}

void KartMainTab::ApplyModeLocks() {
    const bool helio = HelioBox->Checked(), horiz = HorizontalBox->Checked();
    // Every axis control, plus the house box, is locked while either mode is on.
    for (QWidget* w : std::initializer_list<QWidget*>{AscendButton, BckAscButton, DegreeButton,
                                                      InHsCheck, OutHsCheck, FromHsCheck, ToHsCheck,
                                                      AfetBox, HouseComboBox})
        w->setEnabled(!helio && !horiz);
    // RABox is locked only by heliocentric mode, and the direction only by horizontal mode.
    // HorizontalBox itself is never disabled here.
    RABox->setEnabled(!helio);
    LeftDir->setEnabled(!horiz);
    RightDir->setEnabled(!horiz);
    // a double chart is never heliocentric
    HelioBox->setEnabled(!horiz && !p_.Flags.DoubleChart);
}

void KartMainTab::ModeSwitched() {
    // The locks follow the boxes at once. The recomputation is skipped while p_.Flags.Ready is off
    // or everything is closing.
    ApplyModeLocks();
    if (!p_.Flags.ClosingAll && p_.Flags.Ready) {
        ReportOf(p_.s).ProcessEvents();
        form_.Recompute();
    }
}

void KartMainTab::HelioBoxClick() {
    {
        // p_.Flags.Ready is held false while the forced states are set. The inner braces end that
        // scope before ModeSwitched, which recomputes only when Ready is set. Moving the call
        // inside the braces would stop the recomputation.
        const shell::FlagScope notReady(p_.Flags.Ready, false);
        if (HelioBox->Checked()) {
            // The user's states are saved before anything is forced. Heliocentric mode then forces
            // the degree start and clears six options.
            SaveAxisOptions(HelioBox);
            DegreeButton->SetChecked(true);
            for (TCheckBox* c : {InHsCheck, OutHsCheck, FromHsCheck, ToHsCheck, RABox, AfetBox})
                c->SetChecked(false);
        } else {
            RestoreAxisOptions(HelioBox);
        }
    }
    ModeSwitched();
}

void KartMainTab::HorizontalBoxClick() {
    {
        const shell::FlagScope notReady(p_.Flags.Ready, false);
        if (HorizontalBox->Checked()) {
            SaveAxisOptions(HorizontalBox);
            // Horizontal mode forces the degree start and the counter-clockwise direction and
            // clears four options, leaving InHsCheck and RABox as they were.
            DegreeButton->SetChecked(true);
            LeftDir->SetChecked(true);
            for (TCheckBox* c : {OutHsCheck, FromHsCheck, ToHsCheck, AfetBox}) c->SetChecked(false);
        } else {
            RestoreAxisOptions(HorizontalBox);
        }
    }
    ModeSwitched();
}

// A separator ("*") or empty entry is put back to the system in use (choosing an item runs
// no handler of the box, so it is not entered again).
void KartMainTab::HouseComboBoxChange() {
    const std::string t = HouseComboBox->Text();
    if (!t.empty() && t[0] != '*') {
        form_.Recompute();
        return;
    }
    const int n = HouseComboBox->count();
    // Example: HouseSystem 3 selects index 2. A number past the list is clamped to the last item,
    // and an empty list leaves the box as it is.
    if (n > 0) HouseComboBox->SetItemIndex(std::clamp(p_.s.HouseSystem - 1, 0, n - 1));
}

void KartMainTab::ComboBox1Change() {
    const std::string t = ComboBox1->Text();
    // A text found in the list selects its own item and redraws. Anything else keeps the current
    // item, or the first one when none is selected (index -1 becomes 0), without a redraw.
    if (!t.empty() && t[0] != '*' && ComboBox1->IndexOf(t) >= 0) {
        ComboBox1->SetItemIndex(ComboBox1->IndexOf(t));
        form_.Redraw();
        return;
    }
    ComboBox1->SetItemIndex(std::max(ComboBox1->ItemIndex(), 0));
}

void KartMainTab::SyncCoordColumnCombo() {
    shell::TTech::SyncComboIndex(*ComboBox1);
}

void KartMainTab::XGroupClick() {
    // The aspecting choice recomputes, whereas the plain check boxes only redraw.
    form_.Recompute();
}

void KartMainTab::BackgroundClick() {
    // When the main form exists, its colour is set from the settings' paper colour before the
    // redraw.
    if (p_.Form1) p_.Form1->SetColor(p_.Own<shell::NatalSettings>()->PaperColor());
    form_.Redraw();
}

void KartMainTab::DataCheckBoxClick() {
    // Without p_.Tech the click changes nothing on screen. With it, the main title is set first
    // and then RedrawIfNatal runs.
    if (p_.Tech) {
        p_.Tech->SetMainTitle();
        p_.Tech->RedrawIfNatal();
    }
}

} // namespace qor::chart
