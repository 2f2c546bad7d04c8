/*
 * Shows a square grid of the aspects between the chosen chart points. Row 0 and column 0 hold the
 * point headers, and every other cell holds the aspect between its row's point and its column's
 * point. AspTableRebuild fills points_ from the natal settings, sizes the grid to one more than
 * the point count and, when docked, calls DockOn. Drawing, the text export and column sizing all
 * index the same points_ list, and each cell builds its chart inputs fresh through Inputs.
 * ShowAspTable docks the window on one point at the screen's bottom or right edge, and closing the
 * window restores the geometry it had before.
 */
#include "chart/AspTablForm.h"

#include "chart/ChartWindows.h"
#include "chart/Kart.h"
#include "chart/KartForm.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/PointNames.h"
#include "core/ProgramState.h"
#include "core/Text.h"
#include "shell/Settings.h"
#include "shell/Tech.h"
#include "ui/SymbolPainter.h"

#include <QGuiApplication>
#include <QHeaderView>

#include <algorithm>

namespace qor::chart {

using namespace ui;

namespace {

// Relative to the data folder; the same string goes to DataPath, IOCheck, ShownFilePath and the
// show-file hook.
const char* const kExportFile = "Wrk\\TablAsp.txt";

} // namespace

// Builds the widgets; the starting widths 80 and 50 in the hidden edits belong to the exact and
// the short format, and the exact-format check is taken from Flags.AspTablAccur being 'Y'.
TAspTabl::TAspTabl(shell::Program& p) : TForm("AspTabl"), p_(p) {
    SetCaption("Таблица аспектов"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("table_of_aspects.html");
    SetStoresSettings(true);
    SetBounds(120, 100, 720, 520);

    // One fixed row and one fixed column: both carry the point headers.
    DrawGrid = Add<TDrawGrid>("DrawGrid", {0, 0, 720, 520});
    DrawGrid->SetFixed(1, 1);
    DrawGrid->SetDefaultRowHeight(18);
    DrawGrid->SetColSizing(true);
    // Edit1 and Edit2 are never shown; they only hold the wanted data-column width for the exact
    // and the short format, read by AspTableSizeColumns and written by ColumnResized.
    Edit1 = AddEdit("Edit1", "80", {0, 0, 10, 10}, Client());
    Edit1->hide();
    Edit2 = AddEdit("Edit2", "50", {0, 0, 10, 10}, Client());
    Edit2->hide();

    PopupMenu = Add<TPopupMenu>("PopupMenu");
    Naccur = AddMenuItem("Naccur", "Точный формат"_cp, PopupMenu);
    Naccur->setCheckable(true);
    Naccur->SetChecked(p_.Flags.AspTablAccur == 'Y');
    Aspectscsv = AddMenuItem("Aspectscsv", "Создать TablAsp.txt"_cp, PopupMenu);
    Naccur->OnClick = [this] { NaccurClick(); };
    Aspectscsv->OnClick = [this] { AspectscsvClick(); };

    DrawGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& r, int) {
        DrawGridDrawCell(g, col, row, r);
    };
    // Only the right button opens the menu, at the release point mapped from viewport to screen
    // coordinates.
    DrawGrid->OnMouseUp = [this](MouseButton b, ui::Shift, int x, int y) {
        if (b != MouseButton::Right) return;
        const QPoint at = DrawGrid->viewport()->mapToGlobal(QPoint(x, y));
        PopupMenu->Popup(at.x(), at.y());
    };
    // Widening one data column widens them all.
    QObject::connect(DrawGrid->horizontalHeader(), &QHeaderView::sectionResized,
                     [this](int col, int, int width) { ColumnResized(col, width); });

    // Showing rebuilds the table, so it follows any change to the chart or the point options made
    // while the window was hidden.
    OnShow = [this] { FormShow(); };
    OnResize = [this] { ui::SetBounds(DrawGrid, 0, 0, Client()->width(), Client()->height()); };
    OnKeyDown = [this](int& key, ui::Shift sh) { FormKeyDown(key, sh); };
    OnClose = [this](CloseAction&) { FormClose(); };
}

// An empty TablAsp option falls back to the default point flags; the chart's listed point rows are
// passed in with them.
std::string TAspTabl::Flags() const {
    const KartOptions& o = p_.Own<shell::NatalSettings>().Get();
    const ListedPoints listed = ListChartPoints(p_.Snapshot, p_.Flags.HelioMode, o.HorizontalBox,
                                                p_.Flags.HoraryChart, o.SeptenerBox);
    return AspectTableFlags(o.TablAsp.empty() ? DefaultPointFlags(true) : o.TablAsp,
                            listed.PointRow);
}

// The pointers aim into p_.Snapshot, so the result is only good while that snapshot lives; it is
// rebuilt per cell so the exact-format check and the aspecting mode are read as they are now.
AspectTableInputs TAspTabl::Inputs() const {
    const ChartSnapshot& snap = p_.Snapshot;
    AspectTableInputs in;
    in.Lon = &snap.First.Lon;
    in.LonBck = &snap.Second.Lon;
    in.Speed = &snap.First.Speed;
    in.SpeedBck = &snap.Second.Speed;
    in.Table = snap.Page.get();
    in.Matrix = &snap.Aspects;
    in.DoubleChart = p_.Flags.DoubleChart;
    in.AspectingMode = p_.AspectOpt.AspectingMode;
    in.DynMethod = snap.SecondChart.Method;
    in.OrbBox = p_.Own<shell::NatalSettings>()->OrbBox;
    in.Exact = Naccur->Checked();
    in.EnglishMode = p_.s.EnglishMode;
    in.HelioMode = p_.Flags.HelioMode;
    return in;
}

// AspTableSizeColumns must come after the counts are set, since it measures every row's header;
// e.g. 12 points give a 13 by 13 grid.
void TAspTabl::AspTableRebuild() {
    const KartOptions& o = p_.Own<shell::NatalSettings>().Get();
    points_ = AspectTablePoints(Flags(), o.DomTablAsp.empty() ? DefaultHouseFlags() : o.DomTablAsp,
                                p_.Flags.HelioMode);
    const int n = static_cast<int>(points_.size()) + 1;
    DrawGrid->SetRowCount(n);
    DrawGrid->SetColCount(n);
    AspTableSizeColumns();
    if (docked_ && dockPoint_ > 0) DockOn();
    DrawGrid->Invalidate();
}

// Only points 1 to 26 are looked up in the speed arrays; any other point counts as direct. A
// negative speed marks retrograde motion.
bool TAspTabl::Retrograde(int point, bool outer) const {
    if (point < 1 || point > 26) return false;
    const PointArray& speed = outer ? p_.Snapshot.Second.Speed : p_.Snapshot.First.Speed;
    return speed[point] < 0;
}

// Gives the plain text of a cell, used for measuring and for the export; the corner and anything
// past the point count give an empty string.
std::string TAspTabl::CellText(int col, int row) {
    ProgramState& s = p_.s;
    if (col < 0 || row < 0 || col > static_cast<int>(points_.size()) ||
        row > static_cast<int>(points_.size()) || (col == 0 && row == 0))
        return {};
    const AspectTableInputs in = Inputs();
    // In a double chart the row points come from the outer chart only in mode 'O', while the
    // column points do in every mode but 'I'.
    const bool outerRows = in.DoubleChart && in.AspectingMode == 'O';
    const bool outerCols = in.DoubleChart && in.AspectingMode != 'I';
    if (row == 0) {
        const int p = points_[col - 1];
        return AspHeaderText(s, p, false, p_.Svc.BodyTableName);
    }
    const int rp = points_[row - 1];
    // Only the row headers carry the retrograde mark.
    if (col == 0) return AspHeaderText(s, rp, Retrograde(rp, outerRows), p_.Svc.BodyTableName);
    (void)outerCols;
    return AspCellText(in, rp, points_[col - 1], false);
}

// Fixed cells get the button colour, data cells the base colour; cells past the point count keep
// only that fill.
void TAspTabl::DrawGridDrawCell(QPainter& g, int col, int row, const QRect& r) {
    ProgramState& s = p_.s;
    const QPalette& pal = DrawGrid->palette();
    const bool fixed = row == 0 || col == 0;
    g.fillRect(r, fixed ? pal.button() : pal.base());
    g.setPen(pal.text().color());
    if ((row == 0 && col == 0) || col > static_cast<int>(points_.size()) ||
        row > static_cast<int>(points_.size()))
        return;
    const QFontMetrics fm(g.font());
    // The baseline centres one text line in the cell; glyphY centres a 16-pixel-high glyph.
    const int baseline = r.y() + (r.height() - fm.height()) / 2 + fm.ascent();
    const int glyphY = r.y() + (r.height() - 16) / 2;
    const AspectTableInputs in = Inputs();
    if (fixed) {
        const int p = row == 0 ? points_[col - 1] : points_[row - 1];
        // Chooses the outer chart with the same rule as CellText: the column headers in any mode
        // but 'I', the row headers only in mode 'O'.
        const bool outer =
            in.DoubleChart && (row == 0 ? in.AspectingMode != 'I' : in.AspectingMode == 'O');
        const std::string mark = row > 0 && Retrograde(p, outer) ? "(R)" : "";
        std::string glyph;
        // Glyphs exist only for points 1 to 26; point 1 in helio mode uses a fixed one-character
        // glyph instead of the label or body name.
        if (p >= 1 && p <= 26) {
            const Wording glyphs = WithNames(s, true, s.ShortNames);
            glyph = p == 1 && p_.Flags.HelioMode ? std::string(1, '\x10')
                    : p_.Tech                    ? p_.Tech->PointLabel(p, glyphs)
                                                 : BodyName(glyphs, p);
        }
        // With no glyph, or one of these values, the header falls back to the written name.
        const bool byName = glyph.empty() || glyph[0] == '\x12' || glyph == "5" || glyph == "?";
        int x = r.x() + 3;
        if (byName) {
            const std::string text = AspHeaderText(s, p, false, p_.Svc.BodyTableName);
            g.drawText(QPoint(x, baseline), ToQ(text));
            x += fm.horizontalAdvance(ToQ(text));
        } else {
            PaintFont16Text(g, p_.Font, x, glyphY, glyph, kBlack);
            x += kFont16Advance + 2;
        }
        if (!mark.empty()) g.drawText(QPoint(x, baseline), ToQ(mark));
        return;
    }
    // A data cell with an aspect shows the page's glyph for it and then the text in bold; without
    // an aspect the text is still indented past the glyph slot, so the texts line up.
    const int rp = points_[row - 1], cp = points_[col - 1];
    const int a = AspCellAspect(in, rp, cp);
    const std::string text = AspCellText(in, rp, cp, true);
    int x = r.x() + 3;
    if (a != 0) {
        const char glyph = p_.Snapshot.Page->AspGlyph[a];
        if (glyph != 0) PaintFont16Text(g, p_.Font, x, glyphY, std::string(1, glyph), kBlack);
        x += kFont16Advance + 4;
        QFont bold = g.font();
        bold.setBold(true);
        g.setFont(bold);
    } else {
        x += kFont16Advance + 4;
    }
    g.drawText(QPoint(x, baseline), ToQ(text));
}

// The grid's font is the window's; rows as high as the font and a glyph; the header column as
// wide as its longest name, the data columns as the format's width (widened to fit the text).
void TAspTabl::AspTableSizeColumns() {
    // Stops ColumnResized from taking the widths set here for a user's drag.
    sizing_ = true;
    DrawGrid->setFont(font());
    const QFontMetrics fm(font());
    // Falls back to 96 dpi and 8 points when the system reports none.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const int points = font().pointSize() > 0 ? font().pointSize() : 8;
    // E.g. 12 points at 96 dpi give 16 pixels plus 6 = 22; 8 points give about 11 + 6 = 17, raised
    // to the 18 minimum.
    DrawGrid->SetDefaultRowHeight(
        std::max(18, static_cast<int>(RoundEven(points * dpi / 72.0)) + 6));
    // The header column is at least 32 pixels, or the widest row header plus 10.
    int header = 32;
    for (int r = 1; r < DrawGrid->RowCount(); ++r)
        header = std::max(header, fm.horizontalAdvance(ToQ(CellText(0, r))) + 10);
    DrawGrid->SetColWidth(0, header);
    const bool exact = p_.Flags.AspTablAccur == 'Y';
    // Text that reads as 0 still gives a width of at least 1, and the fit below raises it further.
    const int wanted = std::max(1, StrToIntDef0((exact ? Edit1 : Edit2)->Text()));
    QFont bold = font();
    bold.setBold(true);
    // The widest value of the format in bold, plus 12, plus the glyph slot is the least width a
    // data column gets, whatever width was stored.
    const int text =
        QFontMetrics(bold).horizontalAdvance(ToQ(exact ? "<180°00'00\">" : "<180,0>")) + 12;
    const int w = std::max({wanted, text + kFont16Advance + 4});
    for (int c = 1; c < DrawGrid->ColCount(); ++c) DrawGrid->SetColWidth(c, w);
    sizing_ = false;
}

// A drag on one data column is copied to all the others; each SetColWidth fires sectionResized
// again, which the sizing_ guard ignores. The header column is left alone. The new width is stored
// for the format now in use.
void TAspTabl::ColumnResized(int col, int width) {
    if (sizing_ || col < 1) return;
    sizing_ = true;
    for (int c = 1; c < DrawGrid->ColCount(); ++c)
        if (c != col) DrawGrid->SetColWidth(c, width);
    (p_.Flags.AspTablAccur == 'Y' ? Edit1 : Edit2)->SetText(std::to_string(width));
    sizing_ = false;
}

void TAspTabl::FormShow() {
    AspTableRebuild();
}

// The stored flag and the check are kept equal; the columns are resized because the two formats
// need different widths.
void TAspTabl::NaccurClick() {
    const bool exact = !Naccur->Checked();
    Naccur->SetChecked(exact);
    p_.Flags.AspTablAccur = exact ? 'Y' : 'N';
    AspTableSizeColumns();
    DrawGrid->Invalidate();
}

// Exports every cell through CellText, headers included, so the file follows the grid's text
// without the glyphs. A failed directory creation is not reported here; the write's result is what
// IOCheck reports. The wait cursor is restored before any message.
void TAspTabl::AspectscsvClick() {
    ProgramState& s = p_.s;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::vector<std::string>> cells;
    for (int r = 0; r < DrawGrid->RowCount(); ++r) {
        std::vector<std::string> line;
        for (int c = 0; c < DrawGrid->ColCount(); ++c) line.push_back(CellText(c, r));
        cells.push_back(std::move(line));
    }
    const std::vector<std::string> lines = AspectTableText(Caption(), cells, Naccur->Checked());
    const fs::path file = s.DataPath(kExportFile);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const IoResult r = WriteTextFileAtomic(file, lines);
    QGuiApplication::restoreOverrideCursor();
    if (IOCheck(s, r, kExportFile)) return;
    SetStatus(s, GetMsgText(s, 57, ShownFilePath(s, kExportFile)));
    if (p_.Hooks.InterpShowFile) p_.Hooks.InterpShowFile(kExportFile);
}

// Point 0 is taken as point 1. In a double chart, a ring that the aspecting mode leaves out ('O'
// leaves out the inner ring, 'I' the outer ring) shows nothing. The undocked geometry is saved
// only on the first docking, so repeated docking still restores the original bounds.
void TAspTabl::ShowAspTable(int point, bool pickInner) {
    if (point == 0) point = 1;
    const char mode = p_.AspectOpt.AspectingMode;
    if (p_.Flags.DoubleChart && ((pickInner && mode == 'O') || (!pickInner && mode == 'I'))) return;
    if (!docked_) {
        undocked_ = geometry();
        docked_ = true;
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    dockPoint_ = point;
    // Bottom docking applies only to the inner ring of a double chart; every other case docks at
    // the right edge.
    dockBottom_ = p_.Flags.DoubleChart && pickInner;
    AspTableRebuild(); // docks on the point
    SetWindowState(WindowState::Normal);
    show();
    raise();
}

// The docked geometry: the header row and the point's row along the bottom, or the header
// column and the point's column at the right edge; the rows (columns) before the point's are
// left out of view so that it follows the header.
void TAspTabl::DockOn() {
    // k counts the points numbered up to dockPoint_, which gives the grid index of the docked
    // point; e.g. points 1, 2, 3, 5, 10 with dockPoint_ 5 give k = 4. It is clamped to 1 to the
    // point count.
    int k = 0;
    for (int p : points_)
        if (p <= dockPoint_) ++k;
    k = std::clamp(k, 1, std::max(1, static_cast<int>(points_.size())));
    // Hides rows (or columns) 1 to k-1, so the point's row (or column) sits next to the header.
    for (int r = 1; r < DrawGrid->RowCount(); ++r) DrawGrid->setRowHidden(r, dockBottom_ && r < k);
    for (int c = 1; c < DrawGrid->ColCount(); ++c)
        DrawGrid->setColumnHidden(c, !dockBottom_ && c < k);
    const QRect area = Screen().WorkArea();
    // The frame sizes are subtracted so that the outer frame, not the client area, meets the work
    // area's edge.
    const int frameW = frameGeometry().width() - geometry().width();
    const int frameH = frameGeometry().height() - geometry().height();
    if (dockBottom_) {
        // The 50 pixels leave room below the two visible rows.
        const int h = DrawGrid->rowHeight(0) + DrawGrid->rowHeight(k) + 50;
        SetBounds(area.left(), area.bottom() + 1 - h - frameH, area.width() - frameW, h);
    } else {
        // The width is the header column, the point's column, 8 pixels and a vertical scroll bar.
        const int w = DrawGrid->ColWidth(0) + DrawGrid->ColWidth(k) + 8 +
                      DrawGrid->verticalScrollBar()->sizeHint().width();
        SetBounds(area.right() + 1 - w - frameW, area.top(), w, area.height() - frameH);
    }
}

void TAspTabl::FormKeyDown(int& key, ui::Shift) {
    // F12 opens the menu at the window's centre, and setting key to 0 keeps the key from going
    // further.
    if (key == vk::F12) {
        const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
        PopupMenu->Popup(centre.x(), centre.y());
        key = 0;
    }
}

// Does nothing unless docked. Otherwise it unhides every row and column, gives back the window
// buttons and the saved geometry, and resets dockPoint_ so the next rebuild does not dock again.
void TAspTabl::FormClose() {
    if (!docked_) return;
    docked_ = false;
    dockPoint_ = 0;
    for (int r = 1; r < DrawGrid->RowCount(); ++r) DrawGrid->setRowHidden(r, false);
    for (int c = 1; c < DrawGrid->ColCount(); ++c) DrawGrid->setColumnHidden(c, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setGeometry(undocked_);
}

// Checks the aspecting mode before Ensure, so a ring that is left out does not create the window;
// a null result from Ensure shows nothing.
void ShowAspTable(shell::Program& p, int point, bool pickInner) {
    const char mode = p.AspectOpt.AspectingMode;
    if (p.Flags.DoubleChart && ((pickInner && mode == 'O') || (!pickInner && mode == 'I'))) return;
    if (auto* t = Screen().Ensure<TAspTabl>("AspTabl")) t->ShowAspTable(point, pickInner);
}

} // namespace qor::chart
