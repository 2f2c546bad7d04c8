// The natal-chart settings' tab "Дополн.": the degree texts, the Black and White Moon, the
// progression coefficient, the double and horary chart's aspects, the aspect pages by chart kind,
// the wheel's mouse actions and the asteroids' names. A part of TKartForm: the window builds the
// tab on its panel.
#pragma once

#include "ui/Forms.h"

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartMoreTab {
public:
    ui::TGroupBox *DegreeGroup = nullptr, *BlackMoonGroup = nullptr, *WhiteMoonGroup = nullptr,
                  *KoeffGroup = nullptr, *HorarGroup = nullptr, *AspPageGroup = nullptr;
    ui::TCheckBox *OstrelBox = nullptr, *FirnelBox = nullptr, *ObjectsBox = nullptr;
    ui::TRadioButton *SfocusButton = nullptr, *ApogeaButton = nullptr, *ArtaButton = nullptr,
                     *SelenaButton = nullptr;
    ui::TEdit *SLng = nullptr, *SPeriod = nullptr, *ALng = nullptr, *APeriod = nullptr;
    ui::TCheckBox* KoeffCheckBox = nullptr;
    ui::TEdit* KoeffEdit = nullptr;
    ui::TRadioGroup* CoinsideBox = nullptr;
    ui::TCheckBox *SeptenerBox = nullptr, *CoinsBox = nullptr, *DfOrbBox = nullptr;
    ui::TEdit *NatalTabEdit = nullptr, *TransTabEdit = nullptr;
    ui::TCheckBox *WheelBox = nullptr, *AVCheckBox = nullptr;

    // The coefficient box: recompute (the settings give the core its coefficient).
    void Realiz();

protected:
    KartMoreTab(TKartForm& form, shell::Program& p) : form_(form), p_(p) {}
    void BuildMoreTab(ui::TPanel* panel);
    void WireMoreTab();

private:
    TKartForm& form_;
    shell::Program& p_;
};

} // namespace qor::chart
