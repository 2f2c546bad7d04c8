/*
 * Builds the colour tab of the natal-chart settings window, which holds one button per chart
 * colour and a hidden memo filled with the default colour text. Each button is tied to a
 * ChartColors member through a member pointer. A click asks for a colour through AskColour and
 * stores the changed colour set in the natal settings. SaveColorMemo then encodes that set into
 * the ColorMemo option and asks for a natal redraw.
 */
#include "chart/KartColourTab.h"

#include "chart/KartForm.h"
#include "core/Text.h"
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
#include "shell/Tech.h"

namespace qor::chart {

using namespace ui;

KartColourTab::KartColourTab(TKartForm& form, shell::Program& p) : form_(form), p_(p) {
    // AskColour can be replaced; when it is empty or gives no value, the click changes nothing.
    AskColour = [](uint32_t colour) { return shell::ChooseColorValue(colour); };
}

// The tab "Цвет": the colour buttons over their hidden memo.
void KartColourTab::BuildColourTab(TPanel* panel) {
    ColorMemo = form_.Add<TMemo>("ColorMemo", {0, 0, 10, 10}, panel);
    ColorMemo->SetLines(DefaultColorMemo());
    ColorMemo->hide();
    auto* houseBelt = form_.AddGroup("HouseBeltGroup", "Пояс домов"_cp, {4, 2, 200, 84}, panel);
    auto* zodiacBelt =
        form_.AddGroup("ZodiacBeltGroup", "Пояс Зодиака"_cp, {210, 2, 200, 184}, panel);
    struct ColourButton {
        TButton** button;
        const char* name;
        const char* caption;
        QWidget* parent;
        QRect r;
        uint32_t ChartColors::*colour;
    };
    // Each entry ties a button to its name, caption, parent group, rectangle and the ChartColors
    // member it edits. The background button sits on the panel itself, outside both groups.
    const ColourButton colourButtons[] = {
        {&HouseColorButton,
         "HouseColorButton",
         "Дома",
         houseBelt,
         {8, 20, 180, 26},
         &ChartColors::HouseBelt},
        {&HContourColor,
         "HContourColor",
         "Контур",
         houseBelt,
         {8, 50, 180, 26},
         &ChartColors::HouseContour},
        {&ZContourButton,
         "ZContourButton",
         "Контур",
         zodiacBelt,
         {8, 20, 180, 26},
         &ChartColors::ZodiacContour},
        {&ZFireColor, "ZFireColor", "Огонь", zodiacBelt, {8, 50, 180, 26}, &ChartColors::Fire},
        {&ZGroundColor, "ZGroundColor", "Земля", zodiacBelt, {8, 80, 180, 26}, &ChartColors::Earth},
        {&ZAirColor, "ZAirColor", "Воздух", zodiacBelt, {8, 110, 180, 26}, &ChartColors::Air},
        {&ZWaterColor, "ZWaterColor", "Вода", zodiacBelt, {8, 140, 180, 26}, &ChartColors::Water},
        {&BckColorButton,
         "BckColorButton",
         "Фон карты",
         panel,
         {12, 96, 180, 26},
         &ChartColors::KartBck}};
    for (const ColourButton& cb : colourButtons) {
        TButton* b = form_.AddButton(cb.name, Cp(cb.caption), cb.r, cb.parent);
        // The member pointer is copied so the handler holds its own value. The array entry `cb`
        // refers to is local and ends with this function.
        const auto colour = cb.colour;
        b->OnClick = [this, colour] { ColorButtonClick(colour); };
        *cb.button = b;
    }
}

void KartColourTab::SaveColorMemo() {
    shell::NatalSettings& natal = p_.Own<shell::NatalSettings>();
    // This reads natal->Colors, so it must run after the colour set has been stored.
    natal.Set(&KartOptions::ColorMemo, EncodeColorMemo(natal->Colors));
    if (p_.Tech) p_.Tech->RedrawIfNatal();
}

void KartColourTab::ColorButtonClick(uint32_t ChartColors::*colour) {
    shell::NatalSettings& natal = p_.Own<shell::NatalSettings>();
    // The change is made on a copy, which is written back whole through Set.
    ChartColors colours = natal->Colors;
    const std::optional<uint32_t> chosen = AskColour ? AskColour(colours.*colour) : std::nullopt;
    if (!chosen) return;
    colours.*colour = *chosen;
    natal.Set(&KartOptions::Colors, colours);
    SaveColorMemo();
    // the coloured background in use takes the new colour at once
    if (colour == &ChartColors::KartBck && form_.ColorButton->Checked()) form_.BackgroundClick();
}

} // namespace qor::chart
