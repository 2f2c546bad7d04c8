// The natal-chart settings' tab "Главные": the houses, the aspect switches, the wheel's start,
// direction and background, the aspecting across a double chart, the coordinate columns and the
// two mode switches, heliocentric and horizontal, with the axis options each mode forces. A part
// of TKartForm: the window builds the tab on its panel.
#pragma once

#include "ui/Forms.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartMainTab {
public:
    ui::TCheckBox *HelioBox = nullptr, *HorizontalBox = nullptr;
    ui::TGroupBox *HouseGroup = nullptr, *AspGroup = nullptr, *StartGroup = nullptr,
                  *DirGroup = nullptr, *BckGroup = nullptr, *CoordGroup = nullptr;
    ui::TCheckBox *InHsCheck = nullptr, *OutHsCheck = nullptr;
    ui::TComboBox* HouseComboBox = nullptr;
    ui::TCheckBox *MajorCheck = nullptr, *MinorCheck = nullptr, *FromPlnCheck = nullptr,
                  *FromHsCheck = nullptr, *ToPlnCheck = nullptr, *ToHsCheck = nullptr,
                  *AspSimCheck = nullptr, *AspectAccur = nullptr, *AccurAspCheck = nullptr;
    ui::TRadioButton *AscendButton = nullptr, *BckAscButton = nullptr, *DegreeButton = nullptr;
    ui::TEdit* AscDegreeEdit = nullptr;
    ui::TRadioButton *LeftDir = nullptr, *RightDir = nullptr;
    ui::TRadioButton *BlackButton = nullptr, *WhiteButton = nullptr, *ColorButton = nullptr;
    ui::TCheckBox* DataCheckBox = nullptr;
    ui::TRadioGroup* XGroup = nullptr;
    ui::TCheckBox *HintBox = nullptr, *SystemsBox = nullptr, *StarsCheck = nullptr,
                  *AfetBox = nullptr, *AccurBox = nullptr, *RABox = nullptr;
    ui::TComboBox* ComboBox1 = nullptr;
    ui::TCheckBox* OrbBox = nullptr;

    // The chart kind the birth-data window set (ShellFlags): a double chart is never
    // heliocentric; a natal chart may be again unless the chart is horizontal.
    void ChartKindChanged();

    void HelioBoxClick();
    void HorizontalBoxClick();
    void HouseComboBoxChange();
    void ComboBox1Change();
    void SyncCoordColumnCombo();
    void XGroupClick();
    void BackgroundClick(); // Black, White, Colour buttons
    void DataCheckBoxClick();

protected:
    KartMainTab(TKartForm& form, shell::Program& p) : form_(form), p_(p) {}
    void BuildMainTab(ui::TPanel* panel);
    void WireMainTab();
    // Which controls the modes that are on lock.
    void ApplyModeLocks();

private:
    // Axis options kept while heliocentric or horizontal mode is on: one entry per mode that
    // is on, in the order they were switched on.
    struct AxisSave {
        ui::TCheckBox* mode;
        std::array<bool, 11> states;
    };
    std::vector<AxisSave> axisSaves_;
    std::array<QObject*, 11> AxisControls() const;
    void SaveAxisOptions(ui::TCheckBox* mode);
    void RestoreAxisOptions(ui::TCheckBox* mode);
    void ModeSwitched();
    TKartForm& form_;
    shell::Program& p_;
};

} // namespace qor::chart
