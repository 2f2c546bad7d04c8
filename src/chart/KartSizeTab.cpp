/*
 * Builds the size tab from a table of fifteen track bars, each given with its member slot, object
 * name, caption and range half-width. The bars go in two columns of eight rows spaced 40 pixels
 * apart. Each bar runs symmetrically about zero and starts there, asks the owning form to redraw
 * on every change, and is stored back into its member through the table's pointer-to-pointer. A
 * hidden double-size check box and the edit for the history list's maximum, which starts at "100",
 * follow the bars.
 */
#include "chart/KartSizeTab.h"

#include "chart/HistoryFile.h"
#include "chart/KartForm.h"
#include "core/Text.h"

namespace qor::chart {

using namespace ui;

// The tab "Размеры": the wheel's sizes as track bars.
void KartSizeTab::BuildSizeTab(TPanel* panel) {
    // One table row: the slot that receives the created bar, the object name (its label is named
    // this plus "Label"), the caption and the half-width of the range.
    struct Bar {
        TTrackBar** bar;
        const char* name;
        const char* caption;
        int range;
    };
    const Bar bars[] = {{&TrackBarR1, "TrackBarR1", "Радиус 1", 100},
                        {&TrackBarR2, "TrackBarR2", "Радиус 2", 100},
                        {&TrackBarR3, "TrackBarR3", "Радиус 3", 100},
                        {&TrackBarR4, "TrackBarR4", "Радиус 4", 100},
                        {&XoTrackBar, "XoTrackBar", "Xo", 100},
                        {&YoTrackBar, "YoTrackBar", "Yo", 100},
                        {&Pln1TrackBar, "Pln1TrackBar", "П1", 20},
                        {&Pln2TrackBar, "Pln2TrackBar", "П2", 70},
                        {&MrkTrackBar, "MrkTrackBar", "Маркер", 20},
                        {&SizeTrackBar, "SizeTrackBar", "Размер", 100},
                        {&BegTrackBar, "BegTrackBar", "Начало поля координат", 150},
                        {&CLTrackBar, "CLTrackBar", "Поле точной долготы", 30},
                        {&SLTrackBar, "SLTrackBar", "Поле короткой долготы", 30},
                        {&CRATrackBar, "CRATrackBar", "Поле точной широты", 30},
                        {&SRATrackBar, "SRATrackBar", "Поле короткой широты", 30}};
    int row = 0;
    for (const Bar& b : bars) {
        // Rows 0–7 fill the left column at x 4 and rows 8–14 the right one at x 236. For example,
        // row 10 (BegTrackBar) lands at x 236, y 4 + 2·40 = 84.
        const int x = row < 8 ? 4 : 236, y = 4 + (row % 8) * 40;
        form_.AddLabel((std::string(b.name) + "Label").c_str(), Cp(b.caption), {x, y, 220, 14},
                       panel);
        TTrackBar* t = form_.Add<TTrackBar>(b.name, {x, y + 14, 220, 22}, panel);
        // Pln2TrackBar, for example, runs from −70 to 70, so its zero position sits in the middle
        // of the track.
        t->SetRange(-b.range, b.range);
        t->SetPosition(0);
        t->OnChange = [this] { form_.Redraw(); };
        *b.bar = t;
        ++row;
    }
    SymbolDoubleSizeBox = form_.AddCheck("SymbolDoubleSizeBox", "х 2 размер символов"_cp,
                                         {236, 330, 200, 18}, panel, false);
    // The check box is created hidden, but it keeps its redraw handler for whenever it is shown.
    SymbolDoubleSizeBox->hide();
    SymbolDoubleSizeBox->OnClick = [this] { form_.Redraw(); };
    form_.AddLabel("HistListLabel", "Максимальное число записей в списке \"История\""_cp,
                   {4, 350, 300, 16}, panel);
    HistListMax = form_.AddEdit("HistListMax", "100", {310, 348, 60, 20}, panel);
}

} // namespace qor::chart
