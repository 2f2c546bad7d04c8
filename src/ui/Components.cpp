/*
 * Wraps Qt widgets, actions and timers in component classes whose texts are code page 1251 bytes
 * and whose colours are $00BBGGRR values, and adds free functions that read and set tags, hints,
 * visibility and enabled state on any of them. Most components keep a quiet_ flag: a change made
 * in code raises it while Qt emits its signals, so the handler runs once afterwards, or not at
 * all, instead of running as if the user had acted. OnBound, where a component has it, runs on
 * every change of its value, quiet or not; OnChange or OnClick runs for the user's changes and for
 * some changes made in code. TDrawGrid keeps its cell texts in a sparse model and paints its fixed
 * rows and columns over the scrolled picture itself. ComponentText and ComponentItems dispatch on
 * a Component's kind to reach the typed object.
 */
#include "ui/Components.h"

#include "ui/Canvas.h"
#include "ui/Forms.h"

#include "core/Text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QGridLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace qor::ui {

namespace {
// The tag lives in a dynamic Qt property under this name, so any QObject can carry one without a
// field of its own.
const char* const kTagProperty = "qorTag";
}

// Each listed kind maps to its class name; Kind::Other, and any value the switch does not list,
// falls through to "TComponent".
const char* KindClassName(Kind k) {
    switch (k) {
    case Kind::Label:
        return "TLabel";
    case Kind::Edit:
        return "TEdit";
    case Kind::Memo:
        return "TMemo";
    case Kind::DrawGrid:
        return "TDrawGrid";
    case Kind::ComboBox:
        return "TComboBox";
    case Kind::SpeedButton:
        return "TSpeedButton";
    case Kind::Button:
        return "TButton";
    case Kind::RadioButton:
        return "TRadioButton";
    case Kind::RadioGroup:
        return "TRadioGroup";
    case Kind::TrackBar:
        return "TTrackBar";
    case Kind::SpinEdit:
        return "TSpinEdit";
    case Kind::CheckBox:
        return "TCheckBox";
    case Kind::TabControl:
        return "TTabControl";
    case Kind::PaintBox:
        return "TPaintBox";
    case Kind::MenuItem:
        return "TMenuItem";
    case Kind::GroupBox:
        return "TGroupBox";
    case Kind::Panel:
        return "TPanel";
    case Kind::Timer:
        return "TTimer";
    case Kind::MediaPlayer:
        return "TMediaPlayer";
    case Kind::PopupMenu:
        return "TPopupMenu";
    case Kind::ScrollBar:
        return "TScrollBar";
    case Kind::FileDialog:
        return "TFileDialog";
    case Kind::Other:
        break;
    }
    return "TComponent";
}

// A null object, or one whose property was never set, reads as 0, since an invalid QVariant
// converts to 0.
int TagOf(const QObject* c) {
    return c ? c->property(kTagProperty).toInt() : 0;
}
void SetTag(QObject* c, int tag) {
    c->setProperty(kTagProperty, tag);
}

std::string HintOf(const QObject* c) {
    // Only widgets and actions carry a hint; any other object reads as an empty string and SetHint
    // leaves it unchanged.
    if (auto* w = qobject_cast<const QWidget*>(c)) return FromQLossy(w->toolTip());
    if (auto* a = qobject_cast<const QAction*>(c)) return FromQLossy(a->toolTip());
    return {};
}

void SetHint(QObject* c, const std::string& hint) {
    if (auto* w = qobject_cast<QWidget*>(c))
        w->setToolTip(ToQ(hint));
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setToolTip(ToQ(hint));
}

bool IsVisible(const QObject* c) {
    // A widget counts as visible unless it was hidden itself, so a shown child of a hidden parent
    // still reads true here.
    if (auto* w = qobject_cast<const QWidget*>(c)) return !w->isHidden();
    if (auto* a = qobject_cast<const QAction*>(c)) return a->isVisible();
    return true;
}

void SetVisible(QObject* c, bool on) {
    if (auto* w = qobject_cast<QWidget*>(c))
        w->setVisible(on);
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setVisible(on);
}

bool IsEnabled(const QObject* c) {
    if (auto* w = qobject_cast<const QWidget*>(c)) return w->isEnabled();
    if (auto* a = qobject_cast<const QAction*>(c)) return a->isEnabled();
    // Timers have no enabled flag of their own in Qt, so their Enabled() (whether they run) stands
    // for it.
    if (auto* t = dynamic_cast<const TTimer*>(c)) return t->Enabled();
    return true;
}

void SetEnabled(QObject* c, bool on) {
    if (auto* w = qobject_cast<QWidget*>(c))
        w->setEnabled(on);
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setEnabled(on);
    else if (auto* t = dynamic_cast<TTimer*>(c))
        t->SetEnabled(on);
}

void SetBounds(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
}

QColor ToQColor(uint32_t c) {
    // The low byte is red: 0x00332211 gives red 0x11, green 0x22, blue 0x33. Any high byte is
    // ignored.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

uint32_t FromQColor(const QColor& c) {
    // The inverse of ToQColor: alpha is dropped, so ToQColor(FromQColor(c)) keeps only the colour
    // channels.
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

void SetColor(QWidget* w, uint32_t bgr) {
    QPalette p = w->palette();
    // Both roles are set, because plain widgets fill with Window while edits and lists fill with
    // Base.
    p.setColor(QPalette::Window, ToQColor(bgr));
    p.setColor(QPalette::Base, ToQColor(bgr));
    w->setPalette(p);
    // Without auto-fill a plain widget would not paint the Window colour at all.
    w->setAutoFillBackground(true);
}

namespace {

// The sRGB relative luminance: each channel is linearised, then weighted, with red taken from the
// low byte as in ToQColor. Black gives 0, white 1.
double RelativeLuminance(uint32_t c) {
    auto channel = [](uint32_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) +
           0.0722 * channel((c >> 16) & 0xFF);
}

// Moves each channel a fraction t of the way toward the other colour and rounds: a channel of 200
// moved toward 0 with t = 0.25 becomes 150.
uint32_t Mix(uint32_t c, uint32_t toward, double t) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const double a = (c >> shift) & 0xFF, b = (toward >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Ranges from 1 for equal luminance to 21 for black on white: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns the colour untouched when it already meets the ratio; otherwise mixes it toward black or
// white in twenty steps of 5% and takes the first mix that meets the ratio, or the pure extreme
// when none does.
uint32_t ReadableOn(uint32_t colour, uint32_t background, double ratio) {
    if (ContrastRatio(colour, background) >= ratio) return colour;
    // A background brighter than 0.18 takes a darker foreground, a darker one a lighter
    // foreground.
    const uint32_t toward = RelativeLuminance(background) > 0.18 ? 0x000000u : 0xFFFFFFu;
    for (int step = 1; step <= 20; ++step) {
        const uint32_t mixed = Mix(colour, toward, step / 20.0);
        if (ContrastRatio(mixed, background) >= ratio) return mixed;
    }
    return toward;
}

void SetFontColor(QWidget* w, uint32_t bgr) {
    QPalette p = w->palette();
    // Three roles are set so that labels (WindowText), edits (Text) and buttons (ButtonText) all
    // show the colour.
    p.setColor(QPalette::WindowText, ToQColor(bgr));
    p.setColor(QPalette::Text, ToQColor(bgr));
    p.setColor(QPalette::ButtonText, ToQColor(bgr));
    w->setPalette(p);
}

void SetFontSpec(QWidget* w, const FontSpec& f) {
    w->setFont(ToQFont(f));
    SetFontColor(w, f.color);
}

// Each UTF-16 unit becomes one byte; a character code page 1251 lacks becomes '?', so the length
// matches s.size().
std::string FromQLossy(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (const QChar ch : s) {
        const int b = UnicodeToCp1251(ch.unicode());
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

// Any button other than right or middle, NoButton included, is reported as Left.
MouseButton ButtonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return MouseButton::Right;
    if (b == Qt::MiddleButton) return MouseButton::Middle;
    return MouseButton::Left;
}

// Returns false when there is no handler or the key has no virtual key code; otherwise runs the
// handler and reports true only when key reads zero once the handler returns.
bool RunKeyDown(const KeyHandlers& h, QKeyEvent* e) {
    if (!h.OnKeyDown) return false;
    int key = VirtualKeyOf(*e);
    if (key == 0) return false;
    h.OnKeyDown(key, ShiftOf(e->modifiers()));
    return key == 0;
}

// The handler sees the typed character as a code page 1251 byte and may change it. Zero swallows
// the key (true); another byte yields a new event in replaced, which the caller then owns; an
// unchanged byte leaves replaced null. Keys with no single character or no code page byte are left
// to Qt.
bool RunKeyPress(const KeyHandlers& h, QKeyEvent* e, QKeyEvent*& replaced) {
    replaced = nullptr;
    if (!h.OnKeyPress || e->text().size() != 1) return false;
    const int b = UnicodeToCp1251(e->text().at(0).unicode());
    if (b < 0) return false;
    char ch = static_cast<char>(b);
    h.OnKeyPress(ch);
    if (ch == 0) return true;
    if (ch != static_cast<char>(b))
        replaced = new QKeyEvent(e->type(), e->key(), e->modifiers(), ToQ(std::string(1, ch)));
    return false;
}

QSize TextExtent(const QWidget* w, std::string_view text) {
    const QFontMetrics m(w->font());
    // Width is the text's advance in the widget's font; height is the font's line height, not the
    // text's ink.
    return {m.horizontalAdvance(ToQ(std::string(text))), m.height()};
}

// --- TLabel -------------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent) : WithMouse<QLabel>(parent) {}
std::string TLabel::Caption() const {
    return FromQLossy(text());
}
void TLabel::SetCaption(const std::string& t) {
    setText(ToQ(t));
    // With AutoSize the label grows or shrinks to the new text at once.
    if (AutoSize) adjustSize();
}

// --- TEdit --------------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : WithKeys<QLineEdit>(parent) {
    // Every change of the text reaches OnBound (SetText and the user's edits call it themselves
    // first, before OnChange).
    QObject::connect(this, &QLineEdit::textChanged, [this] {
        if (OnBound) OnBound();
    });
    QObject::connect(this, &QLineEdit::textEdited, [this] {
        if (OnBound) OnBound();
        if (OnChange) OnChange();
    });
}
std::string TEdit::Text() const {
    return FromQLossy(text());
}
// An unchanged text returns at once, so neither OnBound nor OnChange runs.
void TEdit::SetText(const std::string& t) {
    const QString q = ToQ(t);
    if (q == text()) return;
    // setText emits textChanged, which runs OnBound through the constructor's connection before
    // the explicit calls below.
    setText(q);
    if (OnBound) OnBound();
    if (OnChange) OnChange();
}
void TEdit::focusInEvent(QFocusEvent* e) {
    // The base handler runs first so the widget has focus before OnEnter sees it.
    QLineEdit::focusInEvent(e);
    if (OnEnter) OnEnter();
}
void TEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (OnExit) OnExit();
}
void TEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (OnClick && e->button() == Qt::LeftButton) OnClick();
}
void TEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick();
}

// --- TMemo --------------------------------------------------------------------------------------

TMemo::TMemo(QWidget* parent) : WithKeys<QPlainTextEdit>(parent) {
    // setPlainText and clear in SetLines and SetFace raise quiet_, so only the user's typing
    // reaches the handlers from here.
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
        if (quiet_) return;
        if (OnBound) OnBound();
        if (OnChange) OnChange();
    });
}
std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> out;
    const QTextDocument* d = document();
    // An empty document has no lines at all, not one empty line.
    if (d->isEmpty()) return out;
    // While the text shown is still what SetLines put there, the stored bytes come back as given,
    // rather than being mapped back character by character through the face.
    if (!face_.empty() && toPlainText() == shownText_) return shownLines_;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        out.push_back(face_.empty() ? FromQLossy(b.text()) : FontTextBytes(face_, b.text()));
    return out;
}
// Every line, the last included, is followed by "\r\n".
std::string TMemo::Text() const {
    std::string out;
    for (const auto& l : Lines()) out += l + "\r\n";
    return out;
}
void TMemo::SetLines(const std::vector<std::string>& lines) {
    // The same lines as now change nothing and run no handler.
    if (lines == Lines()) return;
    QStringList q;
    for (const auto& l : lines) q << (face_.empty() ? ToQ(l) : FontTextFor(face_, l));
    quiet_ = true;
    setPlainText(q.join('\n'));
    quiet_ = false;
    // The shown text is kept only for a face whose characters are mapped, for Lines to compare
    // against.
    if (!face_.empty()) {
        shownLines_ = lines;
        shownText_ = toPlainText();
    }
    if (OnBound) OnBound();
    if (OnChange) OnChange();
}
// Reads the lines under the old face first, since the shown characters depend on it.
void TMemo::SetFace(const std::string& face) {
    if (face == face_) return;
    const std::vector<std::string> lines = Lines();
    // A face that draws its bytes as code page 1251 is stored as empty, so such memos take the
    // plain path everywhere.
    face_ = FaceMapsText(face) ? face : std::string();
    shownLines_.clear();
    shownText_.clear();
    quiet_ = true;
    // Clearing makes Lines return nothing, so the SetLines below never finds the lines equal and
    // always redraws them in the new face, unless there are no lines.
    clear();
    quiet_ = false;
    SetLines(lines);
}
// "\r\n" counts as one break and a lone '\r' or '\n' as one each; a final line without a break is
// kept, a final break adds no empty line. "a\r\nb" gives {"a", "b"}, "a\n\nb" gives {"a", "",
// "b"}, and "" gives no lines.
std::vector<std::string> MemoTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += text[i];
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}
void TMemo::SetText(const std::string& text) {
    SetLines(MemoTextLines(text));
}
void TMemo::AddLine(const std::string& line) {
    auto lines = Lines();
    lines.push_back(line);
    SetLines(lines);
}

// --- TDrawGrid ----------------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TDrawGrid* g) : QStyledItemDelegate(g), grid_(g) {}
    // Works out the cell's state as the window's draw handler expects it, then either hands the
    // cell to that handler or draws the text itself.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override {
        const int col = ix.column(), row = ix.row();
        int state = 0;
        // In row select every row between the anchor and the current row is selected; otherwise
        // only the current cell.
        if (grid_->RowSelect()) {
            const auto [top, bottom] = grid_->Selection();
            if (row >= top && row <= bottom) state |= TDrawGrid::gdSelected;
        } else if (row == grid_->Row() && col == grid_->Col()) {
            state |= TDrawGrid::gdSelected;
        }
        // Focused is set only on a selected cell of a grid that has focus.
        if (grid_->hasFocus() && state) state |= TDrawGrid::gdFocused;
        const bool fixed = row < grid_->FixedRows() || col < grid_->FixedCols();
        if (fixed) state |= TDrawGrid::gdFixed;
        if (grid_->OnDrawCell) {
            // The painter is clipped to the cell and restored afterwards, so the handler cannot
            // paint into neighbouring cells and its pen, brush and font changes do not carry over.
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
        p->setPen(state & TDrawGrid::gdSelected && !fixed ? pal.highlightedText().color()
                                                          : pal.text().color());
        // The text is inset 2 pixels on each side and centred vertically.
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
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& ix, int role) const override {
        if (role != Qt::DisplayRole || !ix.isValid()) return {};
        // A cell with no stored text yields an empty QVariant, which the delegate draws as no
        // text.
        const auto it = texts_.find(Key(ix.row(), ix.column()));
        return it == texts_.end() ? QVariant() : QVariant(it->second);
    }
    void SetRows(int n) {
        if (n == rows_) return;
        if (n > rows_) {
            // Rows and columns have no data of their own; only the count changes between the begin
            // and end notifications.
            beginInsertRows({}, rows_, n - 1);
            rows_ = n;
            endInsertRows();
        } else {
            beginRemoveRows({}, n, rows_ - 1);
            rows_ = n;
            // Texts of removed rows are dropped before the view is told, so a later growth shows
            // those cells empty.
            Prune();
            endRemoveRows();
        }
    }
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
    void SetText(int r, int c, const QString& t) {
        // An empty text erases the entry, keeping the map to cells that have text.
        if (t.isEmpty())
            texts_.erase(Key(r, c));
        else
            texts_[Key(r, c)] = t;
        const QModelIndex ix = index(r, c);
        emit dataChanged(ix, ix, {Qt::DisplayRole});
    }

private:
    static quint64 Key(int r, int c) {
        // Row in the high 32 bits, column in the low: row 2, column 5 gives 0x0000000200000005.
        return (static_cast<quint64>(static_cast<quint32>(r)) << 32) | static_cast<quint32>(c);
    }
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

TDrawGrid::TDrawGrid(QWidget* parent) : WithKeys<QTableView>(parent), model_(new GridModel(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 1 lets columns and rows be set narrower than the style's default minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Every row has the default height: the header keeps no size per row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's own selection is off: the delegate draws the selection from the current cell and the
    // anchor row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridDelegate(this));
    // A new grid has five columns and five rows.
    model_->SetCols(5);
    model_->SetRows(5);
    SetDefaultRowHeight(rowHeight_);
    // The selection handler may refuse a move by clearing can; the grid then goes back to the last
    // cell with the selection model's signals blocked, so this handler does not run again for that
    // step back.
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged,
                     [this](const QModelIndex& now, const QModelIndex&) {
                         const int r = now.row(), c = now.column();
                         if (r < 0 || c < 0) return;
                         bool can = true;
                         // The handler runs only when the cell really changes, not when the same
                         // cell is made current again.
                         if (OnSelectCell && (r != lastRow_ || c != lastCol_))
                             OnSelectCell(c, r, can);
                         // With no earlier cell (lastRow_ below zero) a refusal cannot be undone
                         // and the move stands.
                         if (!can && lastRow_ >= 0) {
                             const QSignalBlocker block(selectionModel());
                             setCurrentIndex(model_->index(lastRow_, lastCol_));
                         } else {
                             lastRow_ = r, lastCol_ = c;
                             // While a Shift move or a drag extends the selection the anchor
                             // stays, so the rows between it and the new row are selected.
                             if (!extending_) anchorRow_ = r;
                         }
                         viewport()->update();
                     });
    // The grid starts on the cell just past the fixed rows and columns.
    setCurrentIndex(model_->index(fixedRows_, fixedCols_));
}

int TDrawGrid::ColCount() const {
    return model_->columnCount();
}
int TDrawGrid::RowCount() const {
    return model_->rowCount();
}
void TDrawGrid::SetColCount(int n) {
    // Negative counts are treated as zero.
    model_->SetCols(std::max(n, 0));
}
void TDrawGrid::SetRowCount(int n) {
    model_->SetRows(std::max(n, 0));
}
void TDrawGrid::SetFixed(int cols, int rows) {
    fixedCols_ = std::max(cols, 0);
    fixedRows_ = std::max(rows, 0);
    // by pixels, so no column is left half under the fixed ones
    if (fixedCols_ > 0) setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->update();
}
int TDrawGrid::FixedHeight() const {
    int h = 0;
    // Only rows that are both fixed and present count: with three fixed rows but two rows in all,
    // two heights are summed. Hidden rows add nothing.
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
// Fixed cells stand at the sum of the earlier visible widths or heights from the viewport's edge,
// where paintEvent draws them whatever the scroll; other cells stand where the table has scrolled
// them.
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
// In the fixed band the fixed rows are walked with their running bottom edge: with fixed rows 20
// pixels high, y = 25 passes row 0 (bottom 20) and lands in row 1 (bottom 40). Outside the band
// the table's own lookup applies, so cells scrolled under the fixed ones cannot be hit.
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
    // A point outside every row or column gives an invalid index.
    return row < 0 || col < 0 ? QModelIndex() : model_->index(row, col);
}
QRect TDrawGrid::visualRect(const QModelIndex& ix) const {
    if (!ix.isValid() || (ix.row() >= fixedRows_ && ix.column() >= fixedCols_))
        return QTableView::visualRect(ix);
    // The rectangle excludes the one-pixel grid line on its right and bottom, as the table's own
    // rectangles do.
    const int grid = showGrid() ? 1 : 0;
    return CellRect(ix.column(), ix.row()).adjusted(0, 0, -grid, -grid);
}
void TDrawGrid::scrollTo(const QModelIndex& ix, ScrollHint hint) {
    // The scroll positions are saved so that the direction of a fixed row or column can be put
    // back after the table scrolls.
    if (!ix.isValid()) return;
    // a fixed row or column is always in view: only the other direction scrolls
    const int v = verticalScrollBar()->value(), h = horizontalScrollBar()->value();
    QTableView::scrollTo(ix, hint);
    if (ix.row() < fixedRows_) verticalScrollBar()->setValue(v);
    if (ix.column() < fixedCols_) horizontalScrollBar()->setValue(h);
    // a cell that came to rest under the fixed ones is brought out beside them
    const auto bringOut = [](QScrollBar* bar, bool perPixel, int band, const auto& at) {
        // Per pixel the bar moves by the exact overlap; per item it steps back one item at a time
        // until the cell clears the band or the bar reaches its minimum.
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
// The viewport scroll copies the old pixels, fixed cells included, to the new place; repainting
// everything puts them back where they belong.
void TDrawGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // the moved picture carries the fixed cells along: paint all of it again
    viewport()->update();
}
void TDrawGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    // Without fixed cells, or unscrolled, the table has already drawn them in place.
    if (fixedRows_ == 0 && fixedCols_ == 0) return;
    if (verticalOffset() == 0 && horizontalOffset() == 0) return; // already in place
    QPainter p(viewport());
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    // The grid line colour comes from the style, as the table uses it.
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this);
    const QPen gridPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), 1, gridStyle());
    const int grid = showGrid() ? 1 : 0;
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
    // rowAt gives -1 below the last row, in which case painting runs to the last row; likewise for
    // columns.
    const int firstRow = std::max(rowAt(0), 0), lastRow = rowAt(viewport()->height() - 1);
    const int firstCol = std::max(columnAt(0), 0), lastCol = columnAt(viewport()->width() - 1);
    const int rowEnd = lastRow < 0 ? rows - 1 : lastRow, colEnd = lastCol < 0 ? cols - 1 : lastCol;
    // the fixed columns beside the rows in view, the fixed rows above the columns in view,
    // then the corner where they cross
    for (int r = std::max(firstRow, fixedRows_); r <= rowEnd; ++r)
        for (int c = 0; c < std::min(fixedCols_, cols); ++c) paintCell(c, r);
    // The corner is painted last, so it lies over both bands where they meet.
    for (int r = 0; r < std::min(fixedRows_, rows); ++r)
        for (int c = std::max(firstCol, fixedCols_); c <= colEnd; ++c) paintCell(c, r);
    for (int r = 0; r < std::min(fixedRows_, rows); ++r)
        for (int c = 0; c < std::min(fixedCols_, cols); ++c) paintCell(c, r);
}
void TDrawGrid::SetDefaultRowHeight(int h) {
    // Heights below 1 become 1.
    rowHeight_ = std::max(h, 1);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
}
int TDrawGrid::Row() const {
    // Without a current index the last cell the grid held is reported.
    return currentIndex().isValid() ? currentIndex().row() : lastRow_;
}
int TDrawGrid::Col() const {
    return currentIndex().isValid() ? currentIndex().column() : lastCol_;
}
void TDrawGrid::SetCurrent(int r, int c) {
    // The selection handler is bypassed with signals blocked, so a move made in code is never
    // refused and runs no OnSelectCell.
    const QSignalBlocker block(selectionModel());
    setCurrentIndex(model_->index(r, c));
    lastRow_ = r;
    lastCol_ = c;
    if (!extending_) anchorRow_ = r;
    viewport()->update();
}
void TDrawGrid::SetRowSelect(bool on) {
    rowSelect_ = on;
    // Switching the mode starts the selection afresh at the current row.
    anchorRow_ = Row();
    viewport()->update();
}
std::pair<int, int> TDrawGrid::Selection() const {
    const int r = Row();
    // The anchor counts only in row select and only while it names an existing non-fixed row;
    // otherwise the selection is the current row alone. Anchor 7 with current row 3 gives {3, 7}.
    const int a = rowSelect_ && anchorRow_ >= fixedRows_ && anchorRow_ < RowCount() ? anchorRow_ : r;
    return {std::min(a, r), std::max(a, r)};
}
void TDrawGrid::SetSelection(int top, int bottom) {
    // Any row out of range leaves the selection as it is.
    if (top < 0 || bottom < 0 || top >= RowCount() || bottom >= RowCount()) return;
    // The bottom row becomes current and the top the anchor, so Selection returns {top, bottom}
    // when top is not below bottom.
    SetCurrent(bottom, std::max(Col(), 0));
    anchorRow_ = top;
    viewport()->update();
}
void TDrawGrid::keyPressEvent(QKeyEvent* e) {
    // Shift is read here because the table moves the current cell inside the base handler, before
    // the selection handler could see the key.
    extending_ = rowSelect_ && (e->modifiers() & Qt::ShiftModifier);
    WithKeys<QTableView>::keyPressEvent(e);
    extending_ = false;
    viewport()->update();
}
void TDrawGrid::SetRow(int r) {
    if (r < 0 || r >= RowCount()) return;
    SetCurrent(r, std::max(Col(), 0));
}
void TDrawGrid::SetCol(int c) {
    if (c < 0 || c >= ColCount()) return;
    SetCurrent(std::max(Row(), 0), c);
}
// The first row below the fixed band; 0 when no row is there.
int TDrawGrid::TopRow() const {
    return std::max(rowAt(FixedHeight()), 0);
}
void TDrawGrid::SetTopRow(int r) {
    if (r < 0 || r >= RowCount()) return;
    scrollTo(model_->index(r, std::max(Col(), 0)), QAbstractItemView::PositionAtTop);
}
std::pair<int, int> TDrawGrid::CellAt(int x, int y) const {
    const QModelIndex i = indexAt(QPoint(x, y));
    return {i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1};
}
// A cell with no text set reads as an empty string.
std::string TDrawGrid::Cell(int col, int row) const {
    return FromQLossy(model_->Text(row, col));
}
void TDrawGrid::SetCell(int col, int row, const std::string& text) {
    // Cells outside the grid are ignored.
    if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount()) return;
    model_->SetText(row, col, ToQ(text));
}
int TDrawGrid::SizingColumnAt(int x, int y) const {
    // Only the fixed rows offer column borders to drag, and only while column sizing is on.
    if (!colSizing_) return -1;
    const int row = indexAt(QPoint(x, y)).row();
    if (row < 0 || row >= fixedRows_) return -1;
    for (int c = 0; c < ColCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int right = CellRect(c, row).right() + 1;
        if (c >= fixedCols_ && right <= FixedWidth()) continue; // scrolled under the fixed ones
        // A border within 3 pixels counts: a right edge at x = 100 is caught from 97 to 103.
        if (std::abs(x - right) <= 3) return c;
    }
    return -1;
}
void TDrawGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // A press on a column border starts sizing and goes no further: no OnMouseDown and no change
    // of cell.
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
    // A left press on a fixed column beside a non-fixed row, with row moving on, picks that row
    // up; the table never sees the press, so the current cell stays.
    if (rowMoving_ && e->button() == Qt::LeftButton && under.isValid() &&
        under.column() < fixedCols_ && under.row() >= fixedRows_) {
        // dragged by the fixed column: the row moves on release
        movingFrom_ = under.row();
        return;
    }
    dragSelect_ = rowSelect_ && e->button() == Qt::LeftButton && under.isValid();
    extending_ = rowSelect_ && (e->modifiers() & Qt::ShiftModifier);
    QTableView::mousePressEvent(e);
    extending_ = false;
}
void TDrawGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (sizingCol_ >= 0) {
        // The width follows the mouse from where the press began, at least 8 pixels: width 50
        // pressed at x = 100 and moved to x = 80 gives 30, moved to x = 50 gives 8.
        setColumnWidth(sizingCol_, std::max(8, sizingStartWidth_ + at.x() - sizingStartX_));
        return;
    }
    // The cursor shows the sizing shape only over a border, and not while a row is being dragged.
    if (colSizing_ && movingFrom_ < 0)
        viewport()->setCursor(SizingColumnAt(at.x(), at.y()) >= 0 ? Qt::SplitHCursor
                                                                  : Qt::ArrowCursor);
    if (dragSelect_ && (e->buttons() & Qt::LeftButton)) {
        const QModelIndex under = indexAt(at);
        // Dragging over fixed rows does not move the selection.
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
    // The release that ends sizing is swallowed like its press.
    if (sizingCol_ >= 0) {
        sizingCol_ = -1;
        return;
    }
    const QPoint p = e->position().toPoint();
    dragSelect_ = false;
    if (movingFrom_ >= 0 && e->button() == Qt::LeftButton) {
        const int from = movingFrom_;
        movingFrom_ = -1;
        const int to = indexAt(p).row();
        // The row moves only onto another existing non-fixed row; a release outside every row
        // gives -1 and is dropped.
        if (to >= fixedRows_ && to != from && to < RowCount() && OnRowMoved) OnRowMoved(from, to);
    }
    if (OnMouseUp)
        OnMouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
    QTableView::mouseReleaseEvent(e);
    // OnClick runs after the table has handled the release, so the current cell is already the one
    // clicked.
    if (OnClick && e->button() == Qt::LeftButton) OnClick();
}
void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick();
}

// --- TComboBox ----------------------------------------------------------------------------------

namespace {

// Swallows the release that ends the press which opened a list, when it comes back over the
// box: the open list would take it as a click outside itself and close. A release over an
// item still picks it (press, drag, release).
class KeepListOpen : public QObject {
public:
    // The filter is set on the whole application, because the release may reach the list or the
    // box rather than the line edit.
    explicit KeepListOpen(QComboBox* box) : QObject(box), box_(box) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // The first release ends the filter's life whatever it decides; deleteLater keeps the
        // object alive until the event has been handled.
        if (e->type() != QEvent::MouseButtonRelease) return false;
        qApp->removeEventFilter(this);
        deleteLater();
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // True swallows a release inside the box; a release elsewhere, over an item for instance,
        // passes on.
        return box_->rect().contains(box_->mapFromGlobal(at));
    }

private:
    QComboBox* box_;
};

// A press on the text of a box whose text cannot be typed opens its list, as the arrow does.
class PressOpensList : public QObject {
public:
    explicit PressOpensList(QComboBox* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Boxes whose text can be typed keep their presses for placing the cursor.
        if (e->type() != QEvent::MouseButtonPress || !box_->lineEdit()->isReadOnly()) return false;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        box_->showPopup();
        // The swallowing filter is needed only when the list actually opened.
        if (box_->view()->isVisible()) new KeepListOpen(box_);
        return true;
    }

private:
    QComboBox* box_;
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : WithKeys<QComboBox>(parent) {
    // The box is always editable; SetTypingAllowed makes its line edit read-only instead, so a
    // fixed box still shows text that is not among its items.
    setEditable(true);
    // Typed text is never added to the items.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(new PressOpensList(this));
    QObject::connect(this, &QComboBox::currentTextChanged, [this] {
        if (OnBound) OnBound();
    });
    // activated comes only from the user's picks.
    QObject::connect(this, &QComboBox::activated, [this](int) {
        if (OnBound) OnBound();
        if (!quiet_ && OnChange) OnChange();
    });
    QObject::connect(lineEdit(), &QLineEdit::textEdited, [this] {
        if (OnBound) OnBound();
        if (!quiet_ && OnChange) OnChange();
    });
}
std::string TComboBox::Text() const {
    return FromQLossy(currentText());
}
// OnChange does not run for a text set in code; OnBound does.
void TComboBox::SetText(const std::string& t) {
    quiet_ = true;
    setEditText(ToQ(t));
    quiet_ = false;
    if (OnBound) OnBound();
}
std::vector<std::string> TComboBox::Items() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i) out.push_back(FromQLossy(itemText(i)));
    return out;
}
void TComboBox::SetItems(const std::vector<std::string>& items) {
    // The shown text survives the new items: it is put back after clearing, with no item selected.
    const QString text = currentText();
    const QSignalBlocker block(this);
    quiet_ = true;
    clear();
    for (const auto& s : items) addItem(ToQ(s));
    setCurrentIndex(-1);
    setEditText(text);
    quiet_ = false;
    if (OnBound) OnBound();
}
void TComboBox::SetItem(int i, const std::string& t) {
    if (i < 0 || i >= count()) return;
    const QString text = currentText();
    quiet_ = true;
    // Changing the current item's text would change the shown text; it is put back.
    setItemText(i, ToQ(t));
    setEditText(text);
    quiet_ = false;
}
void TComboBox::SetItemIndex(int i) {
    const QSignalBlocker block(this);
    quiet_ = true;
    // An index out of range selects nothing, and a negative index empties the text too.
    setCurrentIndex(i >= 0 && i < count() ? i : -1);
    if (i < 0) setEditText(QString());
    quiet_ = false;
    if (OnBound) OnBound();
}
void TComboBox::SelectText(const std::string& t) {
    const int i = IndexOf(t);
    SetItemIndex(i);
    // A text that names no item is still shown as typed.
    if (i < 0) SetText(t);
}
int TComboBox::IndexOf(const std::string& t) const {
    return findText(ToQ(t), Qt::MatchExactly);
}
void TComboBox::SetTypingAllowed(bool on) {
    lineEdit()->setReadOnly(!on);
}

// --- buttons ------------------------------------------------------------------------------------

QIcon SymbolIcon(char32_t code, int pixelSize, const QColor& colour) {
    // The glyph is drawn centred on a transparent 24 by 24 pixmap in the application font at
    // pixelSize pixels.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::fromUcs4(&code, 1));
    return QIcon(pm);
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    QObject::connect(this, &QToolButton::clicked, [this] {
        // A grouped button stays pressed when clicked and releases the others of its group.
        if (group_ > 0) SetDown(true);
        if (OnClick) OnClick();
    });
}
void TSpeedButton::SetSymbol(char32_t code) {
    // Icons drawn for another symbol are of no more use.
    if (code != symbol_) icons_.clear();
    symbol_ = code;
    PaintSymbol();
}
QColor TSpeedButton::SymbolColour() const {
    // an auto-raised button shows the window's colour it stands on
    const QColor back = palette().color(QPalette::Window);
    // a margin above the 4.5 the text needs: the symbol's smoothed edges are lighter
    const uint32_t readable = ReadableOn(0x5A2828, FromQColor(back), 7.0);
    return ToQColor(readable);
}
void TSpeedButton::PaintSymbol() {
    if (symbol_ == 0) return;
    const QRgb colour = SymbolColour().rgba();
    // No new icon is set when the colour shown has not changed.
    if (!icons_.empty() && colour == shown_) return;
    auto it = std::find_if(icons_.begin(), icons_.end(),
                           [colour](const auto& e) { return e.first == colour; });
    if (it == icons_.end()) {
        // a button meets a handful of backgrounds; more than that is no pattern worth keeping
        if (icons_.size() >= 8) icons_.erase(icons_.begin());
        icons_.emplace_back(colour, SymbolIcon(symbol_, 18, QColor::fromRgba(colour)));
        it = icons_.end() - 1;
    }
    shown_ = colour;
    setIcon(it->second);
}
void TSpeedButton::changeEvent(QEvent* e) {
    QToolButton::changeEvent(e);
    // A new palette may mean a new background, and with it another symbol colour.
    if (e->type() == QEvent::PaletteChange) PaintSymbol();
}
std::string TSpeedButton::Caption() const {
    return FromQLossy(text());
}
void TSpeedButton::SetCaption(const std::string& t) {
    setText(ToQ(t));
}
void TSpeedButton::SetGroupIndex(int g) {
    group_ = g;
    // Group 0 or below makes a plain button that does not stay down.
    setCheckable(g > 0);
}
void TSpeedButton::SetDown(bool on) {
    if (!isCheckable()) setCheckable(true);
    setChecked(on);
    // Only direct children of the same parent with the same group count as one group.
    if (on && group_ > 0 && parentWidget())
        for (auto* b : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
            if (b != this && b->group_ == group_) b->setChecked(false);
}
void TSpeedButton::Click() {
    if (group_ > 0) SetDown(true);
    if (OnClick) OnClick();
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    QObject::connect(this, &QPushButton::clicked, [this] { Click(); });
}
std::string TButton::Caption() const {
    return FromQLossy(text());
}
void TButton::SetCaption(const std::string& t) {
    setText(ToQ(t));
}
void TButton::Click() {
    // OnClick runs before the form gets its modal result, so the handler may still act while the
    // form is open.
    if (OnClick) OnClick();
    if (ModalResult != mrNone)
        if (auto* f = dynamic_cast<TForm*>(window())) f->SetModalResult(ModalResult);
}

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    // toggled fires for the button turning off as well as on; OnClick runs only for turning on,
    // and not while SetChecked is acting.
    QObject::connect(this, &QRadioButton::toggled, [this](bool on) {
        if (OnBound) OnBound();
        if (on && !quiet_ && OnClick) OnClick();
    });
}
std::string TRadioButton::Caption() const {
    return FromQLossy(text());
}
void TRadioButton::SetCaption(const std::string& t) {
    setText(ToQ(t));
}
void TRadioButton::SetChecked(bool on) {
    if (on == isChecked()) return;
    quiet_ = true;
    if (on) {
        setChecked(true);
    } else {
        // Qt refuses to uncheck an auto-exclusive radio button directly, so exclusiveness is
        // lifted for the moment.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
    quiet_ = false;
    // Turning off runs no OnClick; turning on runs it once, after the change.
    if (on && OnClick) OnClick();
}
void TRadioButton::Click() {
    // A click on a checked button still runs the handler.
    if (!isChecked())
        SetChecked(true);
    else if (OnClick)
        OnClick();
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    // narrow margins: groups are sized for their items' captions, several to a row
    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    setLayout(grid);
    // idClicked comes only from the user's clicks, and a click on the item already chosen runs
    // nothing.
    QObject::connect(group_, &QButtonGroup::idClicked, [this](int id) {
        if (id == index_) return;
        index_ = id;
        if (OnBound) OnBound();
        if (OnClick) OnClick();
    });
}
std::string TRadioGroup::Caption() const {
    return FromQLossy(title());
}
void TRadioGroup::SetCaption(const std::string& t) {
    setTitle(ToQ(t));
}
std::vector<std::string> TRadioGroup::Items() const {
    std::vector<std::string> out;
    for (auto* b : buttons_) out.push_back(FromQLossy(b->text()));
    return out;
}
void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    for (auto* b : buttons_) {
        group_->removeButton(b);
        // Deleting a button also takes it out of the layout.
        delete b;
    }
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(ToQ(items[i]), this);
        group_->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
    }
    Relayout();
    // The chosen item stays chosen when it still exists; otherwise nothing is chosen. Setting its
    // check does not run OnClick, as setChecked raises no idClicked.
    const int keep = index_ < ItemCount() ? index_ : -1;
    index_ = -1;
    if (keep >= 0) {
        buttons_[static_cast<std::size_t>(keep)]->setChecked(true);
        index_ = keep;
    }
    if (OnBound) OnBound();
}
void TRadioGroup::SetItem(int i, const std::string& t) {
    if (i >= 0 && i < ItemCount()) buttons_[static_cast<std::size_t>(i)]->setText(ToQ(t));
}
void TRadioGroup::SetItemIndex(int i) {
    // Any index below -1 or past the end becomes -1, nothing chosen.
    if (i < -1 || i >= ItemCount()) i = -1;
    if (i == index_) return;
    // An exclusive group cannot have its checked button turned off, so exclusiveness is lifted to
    // clear them all.
    group_->setExclusive(false);
    for (auto* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
    if (i >= 0) buttons_[static_cast<std::size_t>(i)]->setChecked(true);
    index_ = i;
    if (OnBound) OnBound();
    if (OnClick) OnClick();
}
void TRadioGroup::SetColumns(int n) {
    columns_ = std::max(n, 1);
    Relayout();
}
// Items run down each column before the next: with 5 items in 2 columns there are 3 rows, and item
// 3 goes to row 0 of column 1. Without items nothing is placed.
void TRadioGroup::Relayout() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int n = ItemCount();
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i)
        grid->addWidget(buttons_[static_cast<std::size_t>(i)], rows ? i % rows : 0,
                        rows ? i / rows : 0);
}

// --- value controls -----------------------------------------------------------------------------

namespace {
// The handler of a slider runs for the user's moves; a move made in code runs it once, after
// the move, and only when the position changed.
void ConnectSlider(QAbstractSlider* s, const bool& quiet, const std::function<void()>& onChange) {
    // Both are captured by reference to the component's members, so a handler assigned after
    // construction is still the one called.
    QObject::connect(s, &QAbstractSlider::valueChanged, [&quiet, &onChange] {
        if (!quiet && onChange) onChange();
    });
}
void MoveSlider(QAbstractSlider* s, int p, bool& quiet, const std::function<void()>& onChange) {
    // The position is clamped first: in a range 0 to 10, 15 becomes 10.
    p = std::clamp(p, s->minimum(), s->maximum());
    if (p == s->value()) return;
    quiet = true;
    s->setValue(p);
    quiet = false;
    if (onChange) onChange();
}
void SetSliderRange(QAbstractSlider* s, int lo, int hi, bool& quiet) {
    // A new range that clamps the value moves the slider quietly; no OnChange runs for it.
    quiet = true;
    s->setRange(lo, hi);
    quiet = false;
}
} // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    // Every move, quiet or not, reaches OnBound first (a range that moves the slider too).
    QObject::connect(this, &QAbstractSlider::valueChanged, [this] {
        if (OnBound) OnBound();
    });
    ConnectSlider(this, quiet_, OnChange);
}
void TTrackBar::SetPosition(int p) {
    MoveSlider(this, p, quiet_, OnChange);
}
void TTrackBar::SetRange(int lo, int hi) {
    SetSliderRange(this, lo, hi, quiet_);
}

TScrollBar::TScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    // A new bar has nothing to scroll until its range is set.
    setRange(0, 0);
    ConnectSlider(this, quiet_, OnChange);
}
void TScrollBar::SetPosition(int p) {
    MoveSlider(this, p, quiet_, OnChange);
}
// Unlike SetPosition, the position is neither clamped here nor followed by OnChange.
void TScrollBar::PlacePosition(int p) {
    quiet_ = true;
    setValue(p);
    quiet_ = false;
}
void TScrollBar::SetRange(int lo, int hi) {
    SetSliderRange(this, lo, hi, quiet_);
}
// Ends a held press or auto-repeat by sending a left release at (-1, -1), outside the bar, so the
// release triggers no action of its own; without a press it does nothing.
void TScrollBar::EndPress() {
    if (repeatAction() == SliderNoAction && !isSliderDown()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), mapToGlobal(QPointF(-1, -1)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

TSpinEdit::TSpinEdit(QWidget* parent) : WithKeys<QSpinBox>(parent) {
    // With no range set the spin edit takes any int.
    setRange(INT_MIN, INT_MAX);
    QObject::connect(this, &QSpinBox::valueChanged, [this] {
        if (!quiet_ && OnChange) OnChange();
    });
}
void TSpinEdit::SetValue(int v) {
    v = std::clamp(v, minimum(), maximum());
    if (v == value()) return;
    quiet_ = true;
    setValue(v);
    quiet_ = false;
    if (OnChange) OnChange();
}
void TSpinEdit::SetRange(int lo, int hi) {
    quiet_ = true;
    // A range of 0 to 0 means no limits.
    if (lo == 0 && hi == 0)
        setRange(INT_MIN, INT_MAX); // no limits
    else
        setRange(lo, hi);
    quiet_ = false;
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    // toggled fires for both the user's clicks and SetChecked; quiet_ keeps the latter from
    // running OnClick twice.
    QObject::connect(this, &QCheckBox::toggled, [this] {
        if (OnBound) OnBound();
        if (!quiet_ && OnClick) OnClick();
    });
}
std::string TCheckBox::Caption() const {
    return FromQLossy(text());
}
void TCheckBox::SetCaption(const std::string& t) {
    setText(ToQ(t));
}
void TCheckBox::SetChecked(bool on) {
    if (on == isChecked()) return;
    quiet_ = true;
    setChecked(on);
    quiet_ = false;
    if (OnClick) OnClick();
}

TTabControl::TTabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    QObject::connect(bar_, &QTabBar::currentChanged, [this] {
        if (!quiet_ && OnChange) OnChange();
    });
}
std::vector<std::string> TTabControl::Tabs() const {
    std::vector<std::string> out;
    for (int i = 0; i < bar_->count(); ++i) out.push_back(FromQLossy(bar_->tabText(i)));
    return out;
}
void TTabControl::SetTabs(const std::vector<std::string>& tabs) {
    // Rebuilding the tabs changes the current tab several times; none of that runs OnChange.
    quiet_ = true;
    const int keep = bar_->currentIndex();
    while (bar_->count()) bar_->removeTab(0);
    for (const auto& t : tabs) bar_->addTab(ToQ(t));
    // The tab that was current stays current when it still exists.
    if (keep >= 0 && keep < bar_->count()) bar_->setCurrentIndex(keep);
    quiet_ = false;
}
void TTabControl::SetTab(int i, const std::string& t) {
    if (i >= 0 && i < bar_->count()) bar_->setTabText(i, ToQ(t));
}
void TTabControl::AddTab(const std::string& t) {
    quiet_ = true;
    bar_->addTab(ToQ(t));
    quiet_ = false;
}
void TTabControl::SetTabIndex(int i) {
    if (i < 0 || i >= bar_->count()) return;
    quiet_ = true;
    bar_->setCurrentIndex(i);
    quiet_ = false;
}
void TTabControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The bar spans the top edge at its preferred height; the rest of the control is left for its
    // children.
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

TPaintBox::TPaintBox(QWidget* parent) : WithMouse<QWidget>(parent) {
    // Tracking delivers moves without a button pressed to the mouse handlers.
    setMouseTracking(true);
}
void TPaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    QPainter p(this);
    // The painter lives only for this call, so the handler must not keep it.
    OnPaint(p);
}
void TPaintBox::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (OnMouseLeave) OnMouseLeave();
}

TMenuItem::TMenuItem(QObject* parent) : QAction(parent) {
    QObject::connect(this, &QAction::triggered, [this] {
        if (OnClick) OnClick();
    });
}
std::string TMenuItem::Caption() const {
    // A separator reads as "-", the caption that made it.
    return isSeparator() ? std::string("-") : FromQLossy(text());
}
void TMenuItem::SetCaption(const std::string& t) {
    // a separator keeps no text: some styles draw a separator's text beside its line
    setSeparator(t == "-");
    setText(t == "-" ? QString() : ToQ(t));
}
void TMenuItem::SetChecked(bool on) {
    setCheckable(true);
    setChecked(on);
}
QMenu* TMenuItem::SubMenu() {
    if (!menu()) {
        // The menu has no parent widget; it is deleted once this item is destroyed.
        auto* m = new QMenu();
        QObject::connect(this, &QObject::destroyed, m, &QObject::deleteLater);
        setMenu(m);
    }
    return menu();
}
void TMenuItem::Click() {
    if (OnClick) OnClick();
}

std::string TGroupBox::Caption() const {
    return FromQLossy(title());
}
void TGroupBox::SetCaption(const std::string& t) {
    setTitle(ToQ(t));
}

TPanel::TPanel(QWidget* parent) : WithMouse<QFrame>(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}
void TPanel::SetCaption(const std::string& t) {
    caption_ = t;
    update();
}
// The frame is drawn first and the caption centred over it.
void TPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (caption_.empty()) return;
    QPainter p(this);
    // the caption stays readable when the panel takes a dark window colour
    p.setPen(ToQColor(ReadableOn(FromQColor(palette().color(QPalette::WindowText)),
                                 FromQColor(palette().color(QPalette::Window)))));
    p.drawText(rect(), Qt::AlignCenter, ToQ(caption_));
}

TTimer::TTimer(QObject* parent) : QTimer(parent) {
    // A new timer fires every second once enabled.
    setInterval(1000);
    QObject::connect(this, &QTimer::timeout, [this] {
        if (OnTimer) OnTimer();
    });
}
void TTimer::SetEnabled(bool on) {
    // Enabling a running timer leaves its countdown alone.
    if (on && !isActive()) start();
    if (!on) stop();
}
void TTimer::SetInterval(int ms) {
    const bool on = isActive();
    setInterval(ms);
    // A running timer is restarted, so the new interval counts from now.
    if (on) start();
}

bool TMediaPlayer::Play() {
    std::error_code ec;
    const std::filesystem::path p(FileName);
    // A missing or unreadable path gives false; the error code keeps the check from throwing.
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    // Returns true for an existing file even when no sound handler is set.
    if (Screen().PlaySound) Screen().PlaySound(p);
    return true;
}

bool TFileDialog::Execute() {
    // The current file name is the dialog's starting point and changes only when the user
    // confirms.
    std::filesystem::path chosen = FileName;
    const bool ok = Save ? Screen().Dlg().SaveFile(Title, Filter, chosen)
                         : Screen().Dlg().OpenFile(Title, Filter, chosen);
    if (ok) FileName = chosen;
    return ok;
}

// --- generic access -----------------------------------------------------------------------------

std::string Component::Name() const {
    // A component without an object has an empty name.
    return object ? object->objectName().toStdString() : "";
}

MemoAccess* MemoOf(const Component& c) {
    // Null unless the component is a memo whose object gives memo access.
    return c.kind == Kind::Memo ? dynamic_cast<MemoAccess*>(c.object) : nullptr;
}

// Kinds with no text of their own, such as grids, timers and paint boxes, read as an empty string.
std::string ComponentText(const Component& c) {
    switch (c.kind) {
    case Kind::Label:
        return c.as<TLabel>()->Caption();
    case Kind::Edit:
        return c.as<TEdit>()->Text();
    case Kind::Memo:
        return MemoOf(c) ? MemoOf(c)->Text() : std::string();
    case Kind::ComboBox:
        return c.as<TComboBox>()->Text();
    case Kind::SpeedButton:
        return c.as<TSpeedButton>()->Caption();
    case Kind::Button:
        return c.as<TButton>()->Caption();
    case Kind::RadioButton:
        return c.as<TRadioButton>()->Caption();
    case Kind::RadioGroup:
        return c.as<TRadioGroup>()->Caption();
    case Kind::CheckBox:
        return c.as<TCheckBox>()->Caption();
    case Kind::MenuItem:
        return c.as<TMenuItem>()->Caption();
    case Kind::GroupBox:
        return c.as<TGroupBox>()->Caption();
    case Kind::Panel:
        return c.as<TPanel>()->Caption();
    default:
        return {};
    }
}

// Only combo boxes, radio groups and tab controls have items; any other kind gives none.
std::vector<std::string> ComponentItems(const Component& c) {
    switch (c.kind) {
    case Kind::ComboBox:
        return c.as<TComboBox>()->Items();
    case Kind::RadioGroup:
        return c.as<TRadioGroup>()->Items();
    case Kind::TabControl:
        return c.as<TTabControl>()->Tabs();
    default:
        return {};
    }
}

} // namespace qor::ui
