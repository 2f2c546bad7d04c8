/*
 * Builds the controls of the supplementary settings tab with their defaults and then wires them.
 * WireMoreTab must follow BuildMoreTab, since it reads the control pointers that BuildMoreTab
 * sets. Display switches redraw through form_, while the Moon choices, the Selena edits and the
 * coefficient controls recompute. The White Moon group places two pairs of edits at the same
 * spots, and the Arta and Selena buttons show one pair and hide the other.
 */
#include "chart/KartMoreTab.h"

#include "chart/KartForm.h"
#include "core/Formats.h"
#include "core/Text.h"

namespace qor::chart {

using namespace ui;

// The tab "Дополн.": degree texts, the Black and White Moon, the coefficient, the double
// and horary chart's aspects, the aspect pages by chart kind.
void KartMoreTab::BuildMoreTab(TPanel* panel) {
    DegreeGroup = form_.AddGroup("DegreeGroup", "Символы градуса"_cp, {4, 2, 220, 80}, panel);
    OstrelBox = form_.AddCheck("OstrelBox", "Первый текст"_cp, {6, 16, 200, 18}, DegreeGroup, true);
    FirnelBox =
        form_.AddCheck("FirnelBox", "Второй текст"_cp, {6, 36, 200, 18}, DegreeGroup, false);
    ObjectsBox =
        form_.AddCheck("ObjectsBox", "Рисовать объекты"_cp, {6, 56, 200, 18}, DegreeGroup, true);
    BlackMoonGroup = form_.AddGroup("BlackMoonGroup", "Черная Луна"_cp, {4, 84, 220, 56}, panel);
    SfocusButton =
        form_.AddRadio("SfocusButton", "Второй фокус орбиты"_cp, {6, 16, 200, 18}, BlackMoonGroup);
    ApogeaButton =
        form_.AddRadio("ApogeaButton", "Апогей орбиты Луны"_cp, {6, 34, 200, 18}, BlackMoonGroup);
    SfocusButton->SetChecked(true);
    WhiteMoonGroup = form_.AddGroup("WhiteMoonGroup", "Белая Луна"_cp, {4, 142, 220, 100}, panel);
    ArtaButton = form_.AddRadio("ArtaButton", "Арта"_cp, {6, 16, 90, 18}, WhiteMoonGroup);
    SelenaButton = form_.AddRadio("SelenaButton", "Селена"_cp, {100, 16, 90, 18}, WhiteMoonGroup);
    ArtaButton->SetChecked(true);
    form_.AddLabel("SLngLabel", "Долгота 2000.0"_cp, {6, 40, 110, 16}, WhiteMoonGroup);
    form_.AddLabel("SPeriodLabel", "Период (лет)"_cp, {6, 66, 110, 16}, WhiteMoonGroup);
    SLng = form_.AddEdit("SLng", "242.5", {120, 38, 80, 20}, WhiteMoonGroup);
    SPeriod = form_.AddEdit("SPeriod", "7.0", {120, 64, 80, 20}, WhiteMoonGroup);
    // ALng and APeriod take the same places as SLng and SPeriod. They start empty, read-only,
    // disabled and grey, and with Arta checked they are the pair left showing.
    ALng = form_.AddEdit("ALng", "", {120, 38, 80, 20}, WhiteMoonGroup);
    APeriod = form_.AddEdit("APeriod", "", {120, 64, 80, 20}, WhiteMoonGroup);
    for (TEdit* e : {ALng, APeriod}) {
        e->setReadOnly(true);
        e->setEnabled(false);
        ui::SetColor(e, 0xC0C0C0);
    }
    // Hiding the Selena pair at build time matches the Arta default. The Selena button's handler
    // swaps the pairs.
    SLng->hide();
    SPeriod->hide();
    KoeffGroup =
        form_.AddGroup("KoeffGroup", "Коэффициент прогрессии"_cp, {4, 244, 220, 48}, panel);
    KoeffCheckBox =
        form_.AddCheck("KoeffCheckBox", "Учитывать"_cp, {6, 18, 100, 18}, KoeffGroup, false);
    KoeffEdit = form_.AddEdit("KoeffEdit", "1.0", {120, 18, 80, 20}, KoeffGroup);
    CoinsideBox = form_.Add<TRadioGroup>("CoinsideBox", {228, 2, 236, 70}, panel);
    CoinsideBox->SetCaption("Сходимость аспектов дв. карты"_cp);
    CoinsideBox->SetItems({"Внеш. карта фиксирована"_cp, "Внутр. карта фиксирована"_cp});
    // Index 1, the inner chart fixed, is the default.
    CoinsideBox->SetItemIndex(1);
    HorarGroup = form_.AddGroup("HorarGroup", "Хорар"_cp, {228, 74, 236, 56}, panel);
    SeptenerBox =
        form_.AddCheck("SeptenerBox", "только септенер"_cp, {6, 16, 220, 18}, HorarGroup, true);
    CoinsBox = form_.AddCheck("CoinsBox", "только сходящиеся аспекты"_cp, {6, 34, 220, 18},
                              HorarGroup, true);
    AspPageGroup =
        form_.AddGroup("AspPageGroup", "Аспектная страница "_cp, {228, 132, 236, 76}, panel);
    // The check box has no caption of its own. The labels beside it name the rows, and its hint is
    // set in WireMoreTab.
    DfOrbBox = form_.AddCheck("DfOrbBox", "", {6, 18, 18, 18}, AspPageGroup, true);
    form_.AddLabel("NatalTabLabel", "Одиночной карты"_cp, {28, 20, 110, 16}, AspPageGroup);
    form_.AddLabel("TransTabLabel", "Двойной карты"_cp, {28, 46, 110, 16}, AspPageGroup);
    NatalTabEdit = form_.AddEdit("NatalTabEdit", "Натал"_cp, {140, 18, 88, 20}, AspPageGroup);
    TransTabEdit = form_.AddEdit("TransTabEdit", "Транзит"_cp, {140, 44, 88, 20}, AspPageGroup);
    WheelBox = form_.AddCheck("WheelBox", "Показывать карту"_cp, {234, 214, 220, 18}, panel, true);
    AVCheckBox =
        form_.AddCheck("AVCheckBox", "Имена астероидов "_cp, {234, 234, 220, 18}, panel, true);
}

// What each control of the tab does when the user changes it.
void KartMoreTab::WireMoreTab() {
    auto redraw = [this] { form_.Redraw(); };
    auto recompute = [this] { form_.Recompute(); };
    for (TCheckBox* c : {ObjectsBox, CoinsBox, SeptenerBox, WheelBox, AVCheckBox})
        c->OnClick = redraw;
    CoinsideBox->OnClick = redraw;
    // Both Black Moon choices recompute rather than only redraw.
    SfocusButton->OnClick = recompute;
    ApogeaButton->OnClick = recompute;
    ArtaButton->OnClick = [this] {
        // The comma operators run the four calls left to right, showing the Arta pair and hiding
        // the Selena pair before the recomputation.
        ALng->show(), APeriod->show(), SLng->hide(), SPeriod->hide();
        form_.Recompute();
    };
    SelenaButton->OnClick = [this] {
        SLng->show(), SPeriod->show(), ALng->hide(), APeriod->hide();
        form_.Recompute();
    };
    // The Selena edits recompute when they lose focus, not on each keystroke.
    SLng->OnExit = recompute;
    SPeriod->OnExit = recompute;
    // The coefficient box's click and the coefficient edit's exit both go through Realiz.
    KoeffCheckBox->OnClick = [this] { Realiz(); };
    KoeffEdit->OnExit = [this] { Realiz(); };
    SetHint(DfOrbBox, GetMsgText(p_.s, 145));
    SetHint(WheelBox, GetMsgText(p_.s, 150));
}

void KartMoreTab::Realiz() {
    form_.Recompute();
}

} // namespace qor::chart
