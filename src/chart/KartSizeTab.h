// The natal-chart settings' tab "Размеры": the wheel's radii, centre, symbol and field sizes as
// track bars (each redraws the wheel as it moves), and the history list's length. A part of
// TKartForm: the window builds the tab on its panel.
#pragma once

#include "ui/Forms.h"

namespace qor::chart {

class TKartForm;

class KartSizeTab {
public:
    ui::TTrackBar *TrackBarR1 = nullptr, *TrackBarR2 = nullptr, *TrackBarR3 = nullptr,
                  *TrackBarR4 = nullptr, *XoTrackBar = nullptr, *YoTrackBar = nullptr,
                  *Pln1TrackBar = nullptr, *Pln2TrackBar = nullptr, *MrkTrackBar = nullptr,
                  *SizeTrackBar = nullptr, *BegTrackBar = nullptr, *CLTrackBar = nullptr,
                  *SLTrackBar = nullptr, *CRATrackBar = nullptr, *SRATrackBar = nullptr;
    ui::TCheckBox* SymbolDoubleSizeBox = nullptr;
    ui::TEdit* HistListMax = nullptr;

protected:
    explicit KartSizeTab(TKartForm& form) : form_(form) {}
    void BuildSizeTab(ui::TPanel* panel);

private:
    TKartForm& form_;
};

} // namespace qor::chart
