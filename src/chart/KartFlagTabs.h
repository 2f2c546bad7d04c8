// The natal-chart settings' tabs "Планеты" and "Дома": which points and houses the wheel shows,
// aspects and puts in the tables, as two flag grids over hidden flag edits (one character per
// point or house, KartOptions.h). A part of TKartForm: the window builds the tabs on its panels.
#pragma once

#include "ui/Forms.h"

#include <array>
#include <string>

class QPainter;

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartFlagTabs {
public:
    ui::TDrawGrid* PlnGrid = nullptr;
    ui::TEdit *Existing = nullptr, *Aspecting = nullptr, *TablAsp = nullptr, *Elements = nullptr,
              *Existing2 = nullptr, *Aspecting2 = nullptr, *TablAsp2 = nullptr;
    ui::TDrawGrid* DomGrid = nullptr;
    ui::TEdit *DomShow = nullptr, *DomAspecting = nullptr, *DomTablAsp = nullptr;
    // The point of the planet grid's row r (1..26): the row of the wheel's last drawing, point r
    // before the wheel is drawn.
    int RowPoint(int row) const;
    // The planet grid takes as many rows as the wheel's last drawing lists points.
    void FollowWheelRows();

    void PlnGridDrawCell(QPainter& g, int col, int row, const QRect& r);
    void PlnGridMouseUp(ui::MouseButton b, int x, int y);
    void DomGridDrawCell(QPainter& g, int col, int row, const QRect& r);
    void DomGridMouseUp(ui::MouseButton b, int x, int y);
    // The actions of a click, by cell (the mouse handlers find the cell and call these): a
    // point's or house's flag turns over; the header row turns the whole column.
    void PlnGridClick(int col, int row);
    void DomGridClick(int col, int row);
    ui::TEdit* PlnColumnEdit(int col) const; // columns 1..7
    ui::TEdit* DomColumnEdit(int col) const; // columns 1..3

protected:
    KartFlagTabs(TKartForm& form, shell::Program& p) : form_(form), p_(p) {}
    void BuildFlagTabs(ui::TPanel* plnPanel, ui::TPanel* domPanel);
    void WireFlagGrids();

private:
    // What a changed column redraws: the aspect table for the table columns, else the wheel.
    void FlagsChanged(bool tableColumn);
    TKartForm& form_;
    shell::Program& p_;
};

// A grid cell's text, left-aligned as the settings window's grids show it.
void DrawGridCellText(QPainter& g, const QRect& r, const std::string& text);
// A hidden edit of the window that keeps a flag string or a memo's value for the window state.
ui::TEdit* AddHiddenEdit(ui::TForm& f, const char* name, const std::string& text,
                         QWidget* parent);

} // namespace qor::chart
