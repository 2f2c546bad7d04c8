// The natal-chart settings' tab "Цвет": the colours of the house and zodiac belts and of the
// coloured background, one button each, kept in a hidden memo for the window state and the
// settings files. A part of TKartForm: the window builds the tab on its panel.
#pragma once

#include "chart/KartOptions.h"
#include "ui/Forms.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartColourTab {
public:
    ui::TMemo* ColorMemo = nullptr;
    ui::TButton *HouseColorButton = nullptr, *HContourColor = nullptr, *ZContourButton = nullptr,
                *ZFireColor = nullptr, *ZGroundColor = nullptr, *ZAirColor = nullptr,
                *ZWaterColor = nullptr, *BckColorButton = nullptr;
    // The colours (of the settings) into the memo, and the wheel redrawn.
    void SaveColorMemo();
    void ColorButtonClick(uint32_t ChartColors::*colour);

    // The colour dialog (tests answer it); by default the program's "Colorf".
    std::function<std::optional<uint32_t>(uint32_t)> AskColour;

protected:
    KartColourTab(TKartForm& form, shell::Program& p);
    void BuildColourTab(ui::TPanel* panel);

private:
    TKartForm& form_;
    shell::Program& p_;
};

} // namespace qor::chart
