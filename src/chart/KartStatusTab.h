// The natal-chart settings' tab "Статус": the dignities of the bodies by sign (rulership,
// exaltation, detriment, fall) as a grid of sign glyphs, kept in a hidden memo for the window
// state and the settings files. A part of TKartForm: the window builds the tab on its panel.
#pragma once

#include "chart/KartOptions.h"
#include "ui/Forms.h"

class QPainter;

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartStatusTab {
public:
    ui::TDrawGrid* StatusGrid = nullptr;
    ui::TMemo* StatusMemo = nullptr;
    // A click changed the dignities of the settings; they go into the memo when the window
    // closes or its settings are saved.
    bool StatusChanged = false;

    void StatusGridDrawCell(QPainter& g, int col, int row, const QRect& r);
    void StatusGridMouseUp(ui::MouseButton b, int x, int y);
    // The action of a click on a cell (the mouse handler finds the cell and calls it).
    void StatusGridClick(int col, int row, int dx);
    void SaveStatusMemo();

protected:
    KartStatusTab(TKartForm& form, shell::Program& p) : form_(form), p_(p) {}
    void BuildStatusTab(ui::TPanel* panel);
    void WireStatusGrid();

private:
    TKartForm& form_;
    shell::Program& p_;
};

} // namespace qor::chart
