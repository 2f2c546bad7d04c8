// The owner-drawn grid.

#include "ui/Components.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace qor::ui {

// --- TDrawGrid ----------------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TDrawGrid* g) : QStyledItemDelegate(g), grid_(g) {}
    // Works out the cell's state from the grid, not from the view's selection. In row-select mode
    // a cell is selected when its row lies within Selection(), so whole rows light up; otherwise
    // only the current cell is selected. A cell in a fixed row or column also gets gdFixed.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override {
        const int col = ix.column(), row = ix.row();
        int state = 0;
        if (grid_->RowSelect()) {
            const auto [top, bottom] = grid_->Selection();
            if (row >= top && row <= bottom) state |= TDrawGrid::gdSelected;
        } else if (row == grid_->Row() && col == grid_->Col()) {
            state |= TDrawGrid::gdSelected;
        }
        // Focus is added only to a cell already marked selected, since state holds nothing but
        // gdSelected at this point; a selected cell in a focused grid gets gdSelected|gdFocused.
        if (grid_->hasFocus() && state) state |= TDrawGrid::gdFocused;
        const bool fixed = row < grid_->FixedRows() || col < grid_->FixedCols();
        if (fixed) state |= TDrawGrid::gdFixed;
        if (grid_->OnDrawCell) {
            // The painter is saved, clipped to the cell and restored around the handler. Pen,
            // brush or clip changes made by the handler therefore stay inside this cell.
            p->save();
            p->setClipRect(opt.rect);
            grid_->OnDrawCell(*p, col, row, opt.rect, state);
            p->restore();
            return;
        }
        const QPalette& pal = grid_->palette();
        if (fixed)
            p->fillRect(opt.rect, pal.button());
        else if (state & TDrawGrid::gdSelected)
            p->fillRect(opt.rect, pal.highlight());
        else
            p->fillRect(opt.rect, pal.base());
        // A fixed cell keeps the normal text colour even when selected, because it is painted on
        // the button colour rather than the highlight.
        p->setPen(state & TDrawGrid::gdSelected && !fixed ? pal.highlightedText().color()
                                                          : pal.text().color());
        p->drawText(opt.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    ix.data().toString());
    }

private:
    TDrawGrid* grid_;
};

// The grid's rows and columns and the texts set into its cells; nothing per empty cell.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}
    // The table is flat: an index with a valid parent has no rows or columns below it.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    // Only display text is served, and a cell with no stored text gives an empty QVariant.
    QVariant data(const QModelIndex& ix, int role) const override {
        if (role != Qt::DisplayRole || !ix.isValid()) return {};
        const auto it = texts_.find(Key(ix.row(), ix.column()));
        return it == texts_.end() ? QVariant() : QVariant(it->second);
    }
    // Growing from 5 to 8 announces rows 5..7 as inserted. Shrinking announces rows n..rows_-1 as
    // removed and prunes their texts before the removal ends. A later enlargement then shows those
    // cells empty rather than bringing back old texts.
    void SetRows(int n) {
        if (n == rows_) return;
        if (n > rows_) {
            beginInsertRows({}, rows_, n - 1);
            rows_ = n;
            endInsertRows();
        } else {
            beginRemoveRows({}, n, rows_ - 1);
            rows_ = n;
            Prune();
            endRemoveRows();
        }
    }
    // Mirrors SetRows for columns, pruning texts of removed columns in the same way.
    void SetCols(int n) {
        if (n == cols_) return;
        if (n > cols_) {
            beginInsertColumns({}, cols_, n - 1);
            cols_ = n;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, n, cols_ - 1);
            cols_ = n;
            Prune();
            endRemoveColumns();
        }
    }
    QString Text(int r, int c) const {
        const auto it = texts_.find(Key(r, c));
        return it == texts_.end() ? QString() : it->second;
    }
    // Empty text erases the entry, so the map holds only non-empty cells. dataChanged makes the
    // view repaint the one cell. There is no bounds check here; TDrawGrid::SetCell does that.
    void SetText(int r, int c, const QString& t) {
        if (t.isEmpty())
            texts_.erase(Key(r, c));
        else
            texts_[Key(r, c)] = t;
        const QModelIndex ix = index(r, c);
        emit dataChanged(ix, ix, {Qt::DisplayRole});
    }

private:
    // The row goes in the high 32 bits and the column in the low 32; row 2, column 3 gives
    // 0x0000000200000003. The cast through quint32 keeps a negative column from filling the row's
    // bits.
    static quint64 Key(int r, int c) {
        return (static_cast<quint64>(static_cast<quint32>(r)) << 32) | static_cast<quint32>(c);
    }
    // Splits each key back into row and column and drops those outside the new bounds. erase
    // returns the following iterator, so the loop stays valid while erasing.
    void Prune() {
        for (auto it = texts_.begin(); it != texts_.end();) {
            const int r = static_cast<int>(it->first >> 32);
            const int c = static_cast<int>(it->first & 0xFFFFFFFFu);
            it = r >= rows_ || c >= cols_ ? texts_.erase(it) : std::next(it);
        }
    }
    int rows_ = 0, cols_ = 0;
    std::unordered_map<quint64, QString> texts_;
};

// Both headers are hidden so only the cells are drawn. A minimum section size of 1 allows very
// narrow rows and columns. The view's own selection is off because the delegate draws selection
// from the grid's state. The grid starts with 5 columns and 5 rows.
TDrawGrid::TDrawGrid(QWidget* parent) : WithKeys<QTableView>(parent), model_(new GridModel(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Every row has the default height: the header keeps no size per row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridDelegate(this));
    model_->SetCols(5);
    model_->SetRows(5);
    SetDefaultRowHeight(rowHeight_);
    // Runs whenever the current cell moves through the view (keys or clicks). OnSelectCell is
    // asked only when the cell differs from the last recorded one. If it refuses and a previous
    // cell exists, that cell is restored with signals blocked so this handler is not re-entered.
    // Otherwise the new cell is recorded, and the anchor follows it unless a Shift extension is
    // under way.
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged,
                     [this](const QModelIndex& now, const QModelIndex&) {
                         const int r = now.row(), c = now.column();
                         if (r < 0 || c < 0) return;
                         bool can = true;
                         if (OnSelectCell && (r != lastRow_ || c != lastCol_))
                             OnSelectCell(c, r, can);
                         if (!can && lastRow_ >= 0) {
                             const QSignalBlocker block(selectionModel());
                             setCurrentIndex(model_->index(lastRow_, lastCol_));
                         } else {
                             lastRow_ = r, lastCol_ = c;
                             if (!extending_) anchorRow_ = r;
                         }
                         // The view's selection is not used, so selection changes show only after
                         // an explicit repaint.
                         viewport()->update();
                     });
    // The grid starts on the first cell past the fixed rows and columns.
    setCurrentIndex(model_->index(fixedRows_, fixedCols_));
}

int TDrawGrid::ColCount() const {
    return model_->columnCount();
}
int TDrawGrid::RowCount() const {
    return model_->rowCount();
}
// Negative counts become zero.
void TDrawGrid::SetColCount(int n) {
    model_->SetCols(std::max(n, 0));
}
void TDrawGrid::SetRowCount(int n) {
    model_->SetRows(std::max(n, 0));
}
// Only the counts are stored here. indexAt, visualRect, scrollTo and paintEvent are what keep the
// fixed cells pinned at the top and left.
void TDrawGrid::SetFixed(int cols, int rows) {
    fixedCols_ = std::max(cols, 0);
    fixedRows_ = std::max(rows, 0);
    // by pixels, so no column is left half under the fixed ones
    if (fixedCols_ > 0) setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->update();
}
// Gives the height of the band the fixed rows occupy at the top of the viewport: the heights of
// the visible fixed rows, capped at the row count.
int TDrawGrid::FixedHeight() const {
    int h = 0;
    for (int r = 0; r < std::min(fixedRows_, RowCount()); ++r)
        if (!isRowHidden(r)) h += rowHeight(r);
    return h;
}
int TDrawGrid::FixedWidth() const {
    int w = 0;
    for (int c = 0; c < std::min(fixedCols_, ColCount()); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}
// Returns a rectangle in viewport coordinates. Scrolling cells take the view's position. A fixed
// column is pinned: its x is the sum of the widths of the visible columns to its left, whatever
// the scroll. With widths 30 and 40, fixed column 2 starts at x 70. Rows work the same way.
QRect TDrawGrid::CellRect(int col, int row) const {
    int x = columnViewportPosition(col), y = rowViewportPosition(row);
    if (col < fixedCols_) {
        x = 0;
        for (int c = 0; c < col; ++c)
            if (!isColumnHidden(c)) x += columnWidth(c);
    }
    if (row < fixedRows_) {
        y = 0;
        for (int r = 0; r < row; ++r)
            if (!isRowHidden(r)) y += rowHeight(r);
    }
    return {x, y, columnWidth(col), rowHeight(row)};
}
// A point inside the fixed band is matched by walking the fixed rows. With row heights 20 and 20,
// y 25 passes row 0 (bottom 20) and lands in row 1 (bottom 40). Elsewhere rowAt handles the scroll
// offset. Columns are resolved the same way.
QModelIndex TDrawGrid::indexAt(const QPoint& p) const {
    int row = -1, col = -1;
    if (p.y() >= 0 && p.y() < FixedHeight()) {
        for (int r = 0, y = 0; r < fixedRows_ && row < 0; ++r)
            if (!isRowHidden(r) && p.y() < (y += rowHeight(r))) row = r;
    } else {
        row = rowAt(p.y());
    }
    if (p.x() >= 0 && p.x() < FixedWidth()) {
        for (int c = 0, x = 0; c < fixedCols_ && col < 0; ++c)
            if (!isColumnHidden(c) && p.x() < (x += columnWidth(c))) col = c;
    } else {
        col = columnAt(p.x());
    }
    return row < 0 || col < 0 ? QModelIndex() : model_->index(row, col);
}
// Only cells in a fixed row or column get the pinned rectangle. It is shortened by one pixel for
// the grid line, matching what the table view reserves.
QRect TDrawGrid::visualRect(const QModelIndex& ix) const {
    if (!ix.isValid() || (ix.row() >= fixedRows_ && ix.column() >= fixedCols_))
        return QTableView::visualRect(ix);
    const int grid = showGrid() ? 1 : 0;
    return CellRect(ix.column(), ix.row()).adjusted(0, 0, -grid, -grid);
}
// Lets the table view scroll. It then puts back the scroll bar of the direction in which the
// target is fixed, so a fixed cell never moves the view along that axis.
void TDrawGrid::scrollTo(const QModelIndex& ix, ScrollHint hint) {
    if (!ix.isValid()) return;
    // a fixed row or column is always in view: only the other direction scrolls
    const int v = verticalScrollBar()->value(), h = horizontalScrollBar()->value();
    QTableView::scrollTo(ix, hint);
    if (ix.row() < fixedRows_) verticalScrollBar()->setValue(v);
    if (ix.column() < fixedCols_) horizontalScrollBar()->setValue(h);
    // a cell that came to rest under the fixed ones is brought out beside them
    const auto bringOut = [](QScrollBar* bar, bool perPixel, int band, const auto& at) {
        if (perPixel) {
            if (at() < band) bar->setValue(bar->value() - (band - at()));
            return;
        }
        while (at() < band && bar->value() > bar->minimum()) bar->setValue(bar->value() - 1);
    };
    if (ix.row() >= fixedRows_)
        bringOut(verticalScrollBar(), verticalScrollMode() == ScrollPerPixel, FixedHeight(),
                 [&] { return rowViewportPosition(ix.row()); });
    if (ix.column() >= fixedCols_)
        bringOut(horizontalScrollBar(), horizontalScrollMode() == ScrollPerPixel, FixedWidth(),
                 [&] { return columnViewportPosition(ix.column()); });
}
// Scrolling moves the painted picture, and the pinned cells would move with it.
void TDrawGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // the moved picture carries the fixed cells along: paint all of it again
    viewport()->update();
}
// The table view paints every cell at its scrolled place. The fixed cells are then painted again
// at their pinned places on top. With nothing fixed, or with no scroll, the base painting already
// has them in place.
void TDrawGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    if (fixedRows_ == 0 && fixedCols_ == 0) return;
    if (verticalOffset() == 0 && horizontalOffset() == 0) return; // already in place
    QPainter p(viewport());
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    // Uses the grid-line colour the style gives tables, so the redrawn lines match the view's own.
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this);
    const QPen gridPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), 1, gridStyle());
    const int grid = showGrid() ? 1 : 0;
    // Draws each cell's right and bottom lines itself, since the table view's grid lines lie
    // elsewhere once scrolled.
    const auto paintCell = [&](int col, int row) {
        if (isRowHidden(row) || isColumnHidden(col)) return;
        const QRect whole = CellRect(col, row);
        opt.rect = whole.adjusted(0, 0, -grid, -grid);
        // the ground first: a window's own cell drawing may leave it, and the scrolled cells
        // beneath must not show through
        p.fillRect(whole, viewport()->palette().base());
        itemDelegate()->paint(&p, opt, model_->index(row, col));
        if (!grid) return;
        p.save();
        p.setPen(gridPen);
        p.drawLine(whole.right(), whole.top(), whole.right(), whole.bottom());
        p.drawLine(whole.left(), whole.bottom(), whole.right(), whole.bottom());
        p.restore();
    };
    const int rows = RowCount(), cols = ColCount();
    // rowAt gives -1 past the last row. A negative last row means the viewport reaches beyond the
    // table, so painting runs to the final row or column.
    const int firstRow = std::max(rowAt(0), 0), lastRow = rowAt(viewport()->height() - 1);
    const int firstCol = std::max(columnAt(0), 0), lastCol = columnAt(viewport()->width() - 1);
    const int rowEnd = lastRow < 0 ? rows - 1 : lastRow, colEnd = lastCol < 0 ? cols - 1 : lastCol;
    // the fixed columns beside the rows in view, the fixed rows above the columns in view,
    // then the corner where they cross
    for (int r = std::max(firstRow, fixedRows_); r <= rowEnd; ++r)
        for (int c = 0; c < std::min(fixedCols_, cols); ++c) paintCell(c, r);
    // The corner is painted last so it covers both the fixed rows and the fixed columns where they
    // overlap.
    for (int r = 0; r < std::min(fixedRows_, rows); ++r)
        for (int c = std::max(firstCol, fixedCols_); c <= colEnd; ++c) paintCell(c, r);
    for (int r = 0; r < std::min(fixedRows_, rows); ++r)
        for (int c = 0; c < std::min(fixedCols_, cols); ++c) paintCell(c, r);
}
// Because rows use a fixed resize mode, this single default size sets the height of every row; it
// is at least 1.
void TDrawGrid::SetDefaultRowHeight(int h) {
    rowHeight_ = std::max(h, 1);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
}
// Falls back to the last recorded cell when the view has no current index.
int TDrawGrid::Row() const {
    return currentIndex().isValid() ? currentIndex().row() : lastRow_;
}
int TDrawGrid::Col() const {
    return currentIndex().isValid() ? currentIndex().column() : lastCol_;
}
// Signals are blocked, so moves made from code skip OnSelectCell and cannot be refused. The last
// cell and the anchor are therefore recorded here directly.
void TDrawGrid::SetCurrent(int r, int c) {
    const QSignalBlocker block(selectionModel());
    setCurrentIndex(model_->index(r, c));
    lastRow_ = r;
    lastCol_ = c;
    if (!extending_) anchorRow_ = r;
    viewport()->update();
}
// The anchor is reset to the current row, so a fresh row selection covers just that row.
void TDrawGrid::SetRowSelect(bool on) {
    rowSelect_ = on;
    anchorRow_ = Row();
    viewport()->update();
}
// The anchor counts only in row-select mode and only when it is a non-fixed row within the row
// count; otherwise the range is the current row alone. Anchor 3 with current 7 gives (3, 7);
// anchor 9 with current 7 gives (7, 9).
std::pair<int, int> TDrawGrid::Selection() const {
    const int r = Row();
    const int a = rowSelect_ && anchorRow_ >= fixedRows_ && anchorRow_ < RowCount() ? anchorRow_ : r;
    return {std::min(a, r), std::max(a, r)};
}
// SetCurrent moves the anchor to bottom, so top must be assigned after it.
void TDrawGrid::SetSelection(int top, int bottom) {
    if (top < 0 || bottom < 0 || top >= RowCount() || bottom >= RowCount()) return;
    SetCurrent(bottom, std::max(Col(), 0));
    anchorRow_ = top;
    viewport()->update();
}
// Marks Shift in row-select mode for the duration of the base key handling. The currentChanged
// handler then keeps the anchor, and the range grows.
void TDrawGrid::keyPressEvent(QKeyEvent* e) {
    extending_ = rowSelect_ && (e->modifiers() & Qt::ShiftModifier);
    WithKeys<QTableView>::keyPressEvent(e);
    extending_ = false;
    viewport()->update();
}
// Keeps the current column, or column 0 when there is none.
void TDrawGrid::SetRow(int r) {
    if (r < 0 || r >= RowCount()) return;
    SetCurrent(r, std::max(Col(), 0));
}
void TDrawGrid::SetCol(int c) {
    if (c < 0 || c >= ColCount()) return;
    SetCurrent(std::max(Row(), 0), c);
}
// Gives the first row visible below the fixed band, or 0 when there is none.
int TDrawGrid::TopRow() const {
    return std::max(rowAt(FixedHeight()), 0);
}
// Goes through scrollTo so the target comes to rest below the fixed rows instead of under them.
void TDrawGrid::SetTopRow(int r) {
    if (r < 0 || r >= RowCount()) return;
    scrollTo(model_->index(r, std::max(Col(), 0)), QAbstractItemView::PositionAtTop);
}
// Returns row first, then column, despite taking x before y. Both are -1 off the cells.
std::pair<int, int> TDrawGrid::CellAt(int x, int y) const {
    const QModelIndex i = indexAt(QPoint(x, y));
    return {i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1};
}
std::string TDrawGrid::Cell(int col, int row) const {
    return FromQLossy(model_->Text(row, col));
}
void TDrawGrid::SetCell(int col, int row, const std::string& text) {
    if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount()) return;
    model_->SetText(row, col, ToQ(text));
}
// Column edges can be dragged only within a fixed row. A column whose right edge lies within 3
// pixels of x matches, scanning from the left. A scrolling column whose edge is hidden under the
// fixed columns is skipped.
int TDrawGrid::SizingColumnAt(int x, int y) const {
    if (!colSizing_) return -1;
    const int row = indexAt(QPoint(x, y)).row();
    if (row < 0 || row >= fixedRows_) return -1;
    for (int c = 0; c < ColCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int right = CellRect(c, row).right() + 1;
        if (c >= fixedCols_ && right <= FixedWidth()) continue; // scrolled under the fixed ones
        if (std::abs(x - right) <= 3) return c;
    }
    return -1;
}
// A left press on a column edge starts a resize and swallows the press: neither OnMouseDown nor
// the table view sees it.
void TDrawGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        sizingCol_ = SizingColumnAt(at.x(), at.y());
        if (sizingCol_ >= 0) {
            sizingStartX_ = at.x();
            sizingStartWidth_ = columnWidth(sizingCol_);
            return;
        }
    }
    if (OnMouseDown) {
        const QPoint p = e->position().toPoint();
        OnMouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    const QModelIndex under = indexAt(at);
    // A left press on a non-fixed row's fixed-column cell starts a row move. The press stops here,
    // so the current cell stays put.
    if (rowMoving_ && e->button() == Qt::LeftButton && under.isValid() &&
        under.column() < fixedCols_ && under.row() >= fixedRows_) {
        // dragged by the fixed column: the row moves on release
        movingFrom_ = under.row();
        return;
    }
    // Remembers a left press on a cell in row-select mode, so mouse moves can stretch the
    // selection. The press marks Shift the same way keys do.
    dragSelect_ = rowSelect_ && e->button() == Qt::LeftButton && under.isValid();
    extending_ = rowSelect_ && (e->modifiers() & Qt::ShiftModifier);
    QTableView::mousePressEvent(e);
    extending_ = false;
}
void TDrawGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (sizingCol_ >= 0) {
        // The width follows the mouse from where the drag began, never below 8. Start width 100 at
        // x 50 with the mouse at x 30 gives 80.
        setColumnWidth(sizingCol_, std::max(8, sizingStartWidth_ + at.x() - sizingStartX_));
        return;
    }
    // The sizing cursor is shown only while no row is being moved.
    if (colSizing_ && movingFrom_ < 0)
        viewport()->setCursor(SizingColumnAt(at.x(), at.y()) >= 0 ? Qt::SplitHCursor
                                                                  : Qt::ArrowCursor);
    if (dragSelect_ && (e->buttons() & Qt::LeftButton)) {
        const QModelIndex under = indexAt(at);
        // Dragging into another non-fixed row moves the current row with the anchor held, so the
        // selected range stretches.
        if (under.isValid() && under.row() >= fixedRows_ && under.row() != Row()) {
            extending_ = true;
            SetCurrent(under.row(), std::max(Col(), 0));
            extending_ = false;
        }
    }
    if (OnMouseMove) {
        const QPoint p = e->position().toPoint();
        OnMouseMove(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    QTableView::mouseMoveEvent(e);
}
void TDrawGrid::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing a resize only ends it; no handler runs.
    if (sizingCol_ >= 0) {
        sizingCol_ = -1;
        return;
    }
    const QPoint p = e->position().toPoint();
    dragSelect_ = false;
    if (movingFrom_ >= 0 && e->button() == Qt::LeftButton) {
        const int from = movingFrom_;
        movingFrom_ = -1;
        // A release off the cells gives row -1, which fails the fixed-row test, so no move is
        // reported. Releasing on the starting row reports nothing either.
        const int to = indexAt(p).row();
        if (to >= fixedRows_ && to != from && to < RowCount() && OnRowMoved) OnRowMoved(from, to);
    }
    if (OnMouseUp)
        OnMouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
    QTableView::mouseReleaseEvent(e);
    // OnClick fires after the table view has handled the release, so Row() and Col() already give
    // the clicked cell.
    if (OnClick && e->button() == Qt::LeftButton) OnClick();
}
void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    // OnDblClick runs after the table view has handled the double click.
    if (OnDblClick) OnDblClick();
}

} // namespace qor::ui
