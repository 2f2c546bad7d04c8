/*
 * Builds and drives the dignity grid, a 5×17 draw grid. Its header row holds four dignity titles
 * (messages 15–18) and its first column holds body names, with "." and "/" in rows 15 and 16. Each
 * body cell paints twelve sign glyphs 14 pixels apart: black where the natal settings hold that
 * dignity, grey otherwise. BuildStatusTab must run before WireStatusGrid, which hooks painting and
 * left-button release onto the grid. A release becomes a cell plus an x offset that picks the
 * sign. The dignity is then toggled in a copy, written back through the settings, and the grid
 * repaints.
 */
#include "chart/KartStatusTab.h"

#include "chart/KartFlagTabs.h"
#include "chart/KartForm.h"
#include "core/Text.h"
#include "shell/Settings.h"
#include "shell/Tech.h"
#include "ui/SymbolPainter.h"

#include <QPainter>

namespace qor::chart {

using namespace ui;

// The tab "Статус": the dignity grid over its hidden memo.
void KartStatusTab::BuildStatusTab(TPanel* panel) {
    StatusGrid = form_.Add<TDrawGrid>("StatusGrid", {4, 4, 460, 386}, panel);
    StatusGrid->SetColCount(5);
    StatusGrid->SetRowCount(17);
    StatusGrid->SetFixed(1, 1);
    StatusGrid->SetDefaultRowHeight(19);
    StatusGrid->SetColWidth(0, 28);
    StatusMemo = form_.Add<TMemo>("StatusMemo", {0, 0, 10, 10}, panel);
    StatusMemo->SetLines(DefaultStatusMemo());
    StatusMemo->hide();
}

void KartStatusTab::WireStatusGrid() {
    StatusGrid->OnDrawCell = [this](QPainter& g, int c, int r, const QRect& rc, int) {
        StatusGridDrawCell(g, c, r, rc);
    };
    StatusGrid->OnMouseUp = [this](MouseButton b, Shift, int x, int y) {
        StatusGridMouseUp(b, x, y);
    };
}

void KartStatusTab::StatusGridDrawCell(QPainter& g, int col, int row, const QRect& r) {
    if (row == 0) {
        if (col >= 1 && col <= 4) DrawGridCellText(g, r, GetMsgText(p_.s, 14 + col));
        return;
    }
    // Rows past kDignityBodies stay blank.
    if (row > kDignityBodies) return;
    // Centres the 16-pixel glyph line vertically in the cell.
    const int y = r.y() + (r.height() - 16) / 2;
    if (col == 0) {
        const std::string glyph = row == 15 ? "." : row == 16 ? "/" : BodyName(p_.s, row);
        PaintFont16Text(g, p_.Font, r.x() + 2, y, glyph, kBlack);
        return;
    }
    const Dignities& status = p_.Own<shell::NatalSettings>()->Status;
    for (int sign = 1; sign <= 12; ++sign)
        PaintFont16Text(g, p_.Font, r.x() + (sign - 1) * 14, y,
                        std::string(1, static_cast<char>(63 + sign)),
                        status.Has(col, sign, row) ? kBlack : 0xC0C0C0);
}

void KartStatusTab::StatusGridClick(int col, int row, int dx) {
    // A negative offset or a header cell is ignored. The dignity column doubles as the dignity
    // number 1–4.
    if (col < 1 || col > 4 || row < 1 || row > kDignityBodies || dx < 0) return;
    // For example, an offset of 30 gives sign 30/14 + 1 = 3. Offsets of 168 and more fall past
    // sign 12 and are dropped.
    const int sign = dx / 14 + 1;
    if (sign > 12) return;
    shell::NatalSettings& natal = p_.Own<shell::NatalSettings>();
    // The dignities are toggled in a copy and stored with Set, so the settings see one whole
    // change.
    Dignities status = natal->Status;
    status.Toggle(col, sign, row);
    natal.Set(&KartOptions::Status, status);
    StatusGrid->Invalidate();
    StatusChanged = true;
    // The chart is redrawn only when the program's Tech is present.
    if (p_.Tech) p_.Tech->RedrawIfNatal();
}

void KartStatusTab::StatusGridMouseUp(MouseButton b, int x, int y) {
    if (b != MouseButton::Left) return;
    const QModelIndex i = StatusGrid->indexAt(QPoint(x, y));
    if (!i.isValid()) return;
    const QRect r = StatusGrid->visualRect(i);
    StatusGridClick(i.column(), i.row(), x - r.x());
}

void KartStatusTab::SaveStatusMemo() {
    p_.Own<shell::NatalSettings>().EncodeStatus();
}

} // namespace qor::chart
