/*
 * Builds and runs the planet and house flag grids. Each grid column shows the string of one hidden
 * edit, one character per point or house, and a left click flips that character between kFlagOn
 * and kFlagOff. Planet rows map to points through RowPoint, which follows the wheel's last drawing
 * once one exists, and FollowWheelRows makes the row count follow it too. After each change the
 * grid is invalidated and FlagsChanged redraws either the aspect table, for table columns, or the
 * natal wheel.
 */
#include "chart/KartFlagTabs.h"

#include "chart/KartForm.h"
#include "chart/WheelMouse.h"
#include "core/ChartState.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "shell/Tech.h"
#include "ui/Canvas.h"
#include "ui/SymbolPainter.h"

#include <QPainter>

namespace qor::chart {

using namespace ui;

TEdit* AddHiddenEdit(TForm& f, const char* name, const std::string& text, QWidget* parent) {
    // The bounds are placeholders, because the edit is hidden straight away.
    auto* e = f.AddEdit(name, text, {0, 0, 10, 10}, parent);
    e->hide();
    return e;
}

// The tabs "Планеты" and "Дома": the flag grids and the hidden flag edits they show.
void KartFlagTabs::BuildFlagTabs(TPanel* PlnPanel, TPanel* DomPanel) {
    // 8 columns are the label column plus the seven edits in PlnColumnEdit's order; 27 rows are
    // the header plus 26 points.
    PlnGrid = form_.Add<TDrawGrid>("PlnGrid", {4, 4, 460, 386}, PlnPanel);
    PlnGrid->SetColCount(8);
    PlnGrid->SetRowCount(27);
    PlnGrid->SetFixed(1, 1);
    PlnGrid->SetDefaultRowHeight(19);
    for (int c = 0; c < 8; ++c) PlnGrid->SetColWidth(c, c == 0 ? 80 : 38);
    Existing = AddHiddenEdit(form_, "Existing", DefaultPointFlags(true), PlnPanel);
    Aspecting = AddHiddenEdit(form_, "Aspecting", DefaultPointFlags(true), PlnPanel);
    TablAsp = AddHiddenEdit(form_, "TablAsp", DefaultPointFlags(true), PlnPanel);
    Elements = AddHiddenEdit(form_, "Elements", DefaultPointFlags(false), PlnPanel);
    Existing2 = AddHiddenEdit(form_, "Existing2", DefaultPointFlags(true), PlnPanel);
    Aspecting2 = AddHiddenEdit(form_, "Aspecting2", DefaultPointFlags(true), PlnPanel);
    TablAsp2 = AddHiddenEdit(form_, "TablAsp2", DefaultPointFlags(true), PlnPanel);
    // 4 columns are the label column plus the three house edits; 13 rows are the header plus
    // twelve houses.
    DomGrid = form_.Add<TDrawGrid>("DomGrid", {4, 4, 260, 270}, DomPanel);
    DomGrid->SetColCount(4);
    DomGrid->SetRowCount(13);
    DomGrid->SetFixed(1, 1);
    DomGrid->SetDefaultRowHeight(19);
    DomShow = AddHiddenEdit(form_, "DomShow", DefaultHouseFlags(), DomPanel);
    DomAspecting = AddHiddenEdit(form_, "DomAspecting", DefaultHouseFlags(), DomPanel);
    DomTablAsp = AddHiddenEdit(form_, "DomTablAsp", DefaultHouseFlags(), DomPanel);
}

void KartFlagTabs::WireFlagGrids() {
    PlnGrid->OnDrawCell = [this](QPainter& g, int c, int r, const QRect& rc, int) {
        PlnGridDrawCell(g, c, r, rc);
    };
    PlnGrid->OnMouseUp = [this](MouseButton b, Shift, int x, int y) { PlnGridMouseUp(b, x, y); };
    DomGrid->OnDrawCell = [this](QPainter& g, int c, int r, const QRect& rc, int) {
        DomGridDrawCell(g, c, r, rc);
    };
    DomGrid->OnMouseUp = [this](MouseButton b, Shift, int x, int y) { DomGridMouseUp(b, x, y); };
}

int KartFlagTabs::RowPoint(int row) const {
    const WheelMouse* mouse = p_.Find<WheelMouse>();
    // Without a WheelMouse, before the first drawing, or outside 1..26, the row is its own point,
    // so the header row 0 stays 0.
    if (!mouse || mouse->Wheel().DrawCount == 0 || row < 1 || row > 26) return row;
    return mouse->Wheel().RowPoint[static_cast<std::size_t>(row)];
}

void KartFlagTabs::FollowWheelRows() {
    const WheelMouse* mouse = p_.Find<WheelMouse>();
    const bool drawn = mouse && mouse->Wheel().DrawCount > 0;
    // Before any drawing the grid shows the header plus kFlagPoints rows.
    const int rows = drawn ? mouse->Wheel().RowCount : kFlagPoints + 1;
    if (PlnGrid->RowCount() != rows) PlnGrid->SetRowCount(rows);
    PlnGrid->Invalidate();
}

void KartFlagTabs::FlagsChanged(bool tableColumn) {
    if (tableColumn) {
        // The table is redrawn only when an AspTabl window exists; otherwise the change goes
        // nowhere yet.
        if (Screen().FormExists("AspTabl")) p_.Commands.RunUICommand("AspTabl,DrawGrid", "");
    } else if (p_.Tech) {
        p_.Tech->RedrawIfNatal();
    }
}

TEdit* KartFlagTabs::PlnColumnEdit(int col) const {
    // Slot 0 is null so that a column number indexes the array directly; column 0 holds labels,
    // not flags.
    TEdit* e[] = {nullptr, Existing, Aspecting, TablAsp, Elements, Existing2, Aspecting2, TablAsp2};
    return col >= 1 && col <= 7 ? e[col] : nullptr;
}

TEdit* KartFlagTabs::DomColumnEdit(int col) const {
    TEdit* e[] = {nullptr, DomShow, DomAspecting, DomTablAsp};
    return col >= 1 && col <= 3 ? e[col] : nullptr;
}

namespace {
char PadOfColumn(int col) {
    // Columns 1, 2, 5 and 6 (Existing, Aspecting and their second-ring copies) pad with kFlagOn,
    // the rest with kFlagOff.
    return col == 1 || col == 2 || col == 5 || col == 6 ? kFlagOn : kFlagOff;
}
} // namespace

void DrawGridCellText(QPainter& g, const QRect& r, const std::string& text) {
    g.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(text));
}

void KartFlagTabs::PlnGridDrawCell(QPainter& g, int col, int row, const QRect& r) {
    const bool en = p_.s.EnglishMode;
    if (row == 0) {
        static const char* ru[] = {"", "Вид", "Асп", "Таб", "Эл.", "Вид*", "Асп*", "Таб*"};
        static const char* eng[] = {"", "Visi", "Asp", "Grid", "Orb", "Visi*", "Asp*", "Grid*"};
        if (col >= 1 && col <= 7) DrawGridCellText(g, r, en ? eng[col] : Cp(ru[col]));
        return;
    }
    // Rows past kFlagPoints, which a wheel listing more rows can add, stay blank.
    if (row > kFlagPoints) return;
    const int point = RowPoint(row);
    if (col == 0) {
        std::string label = p_.Tech ? p_.Tech->PointLabel(point) : BodyName(p_.s, point);
        // With the helio box checked, point 1's label is replaced by a single fixed character.
        if (point == 1 && form_.HelioBox->Checked()) label = std::string(1, '\x10');
        // For extra points whose label came out as "5" or "?", the name from the body table is
        // drawn as plain text instead of the glyph font.
        if (point >= kFirstExtraPoint && (label == "5" || label == "?") && p_.Svc.BodyTableName) {
            DrawGridCellText(g, r, Trim(p_.Svc.BodyTableName(point + 57)));
            return;
        }
        PaintFont16Text(g, p_.Font, r.x() + 2, r.y() + (r.height() - 16) / 2, label, kBlack);
        return;
    }
    TEdit* e = PlnColumnEdit(col);
    if (!e) return;
    std::string flags = e->Text();
    // Painting repairs a short string and writes it back: a 20-character Existing string gains
    // kFlagPoints−20 kFlagOn characters.
    if (flags.size() < static_cast<std::size_t>(kFlagPoints)) {
        flags.resize(kFlagPoints, PadOfColumn(col));
        e->SetText(flags);
    }
    if (point >= 1 && point <= static_cast<int>(flags.size()))
        DrawGridCellText(g, r, std::string(1, flags[point - 1]));
}

void KartFlagTabs::PlnGridClick(int col, int row) {
    TEdit* e = PlnColumnEdit(col);
    if (!e) return;
    std::string flags = e->Text();
    if (row == 0) {
        // A header click sets every listed point to the opposite of row 1's point: if that point
        // is on, all turn off; otherwise all turn on.
        flags = FlagsOfLength(flags, kFlagPoints, ' ');
        const int first = RowPoint(1);
        // The first >= 1 test keeps a mapped point of 0 from indexing flags[-1].
        const bool on = first >= 1 && flags[first - 1] == kFlagOn;
        for (int r = 1; r <= kFlagPoints; ++r)
            if (const int point = RowPoint(r); point >= 1 && point <= kFlagPoints)
                flags[point - 1] = on ? kFlagOff : kFlagOn;
    } else {
        // Rows past kFlagPoints map to point 0 and are ignored.
        const int point = row <= kFlagPoints ? RowPoint(row) : 0;
        if (point < 1) return;
        // The string grows only as far as this point, padded with the column's default.
        if (static_cast<int>(flags.size()) < point) flags.resize(point, PadOfColumn(col));
        flags[point - 1] = flags[point - 1] == kFlagOn ? kFlagOff : kFlagOn;
    }
    e->SetText(flags);
    PlnGrid->Invalidate();
    // Columns 3 and 7 (TablAsp, TablAsp2) feed the aspect table; the others feed the wheel.
    FlagsChanged(col == 3 || col == 7);
}

void KartFlagTabs::PlnGridMouseUp(MouseButton b, int x, int y) {
    if (b != MouseButton::Left) return;
    const QModelIndex i = PlnGrid->indexAt(QPoint(x, y));
    // A release outside any cell gives an invalid index and does nothing.
    if (i.isValid()) PlnGridClick(i.column(), i.row());
}

void KartFlagTabs::DomGridDrawCell(QPainter& g, int col, int row, const QRect& r) {
    if (row == 0) {
        static const char* ru[] = {"", "Вид", "Асп", "Таб"};
        static const char* eng[] = {"", "Visi", "Asp", "Grid"};
        if (col >= 1 && col <= 3) DrawGridCellText(g, r, p_.s.EnglishMode ? eng[col] : Cp(ru[col]));
        return;
    }
    if (col == 0) {
        // Rows 1, 4, 7 and 10 carry angle names; every other row shows its number.
        const char* names[] = {"", "Asc", "", "", " IC", "", "", "Dsc", "", "", " MC", "", ""};
        DrawGridCellText(g, r, row <= 12 && *names[row] ? names[row] : IntToStrW(row, 4));
        return;
    }
    if (TEdit* e = DomColumnEdit(col))
        DrawGridCellText(g, r, std::string(1, FlagAt(e->Text(), row, true) ? kFlagOn : e->Text()[row - 1]));
}

void KartFlagTabs::DomGridClick(int col, int row) {
    TEdit* e = DomColumnEdit(col);
    if (!e) return;
    std::string flags = e->Text();
    if (row == 0) {
        flags = FlagsOfLength(flags, kFlagHouses, ' ');
        // The header click turns all twelve houses to the opposite of house 1's flag.
        const char to = flags[0] == kFlagOn ? kFlagOff : kFlagOn;
        flags.assign(kFlagHouses, to);
    } else if (row <= kFlagHouses) {
        // A short string grows with houses on.
        if (static_cast<int>(flags.size()) < row) flags.resize(row, kFlagOn);
        flags[row - 1] = flags[row - 1] == kFlagOn ? kFlagOff : kFlagOn;
    } else {
        return;
    }
    e->SetText(flags);
    DomGrid->Invalidate();
    FlagsChanged(col == 3);
}

void KartFlagTabs::DomGridMouseUp(MouseButton b, int x, int y) {
    if (b != MouseButton::Left) return;
    const QModelIndex i = DomGrid->indexAt(QPoint(x, y));
    if (i.isValid()) DomGridClick(i.column(), i.row());
}

} // namespace qor::chart
