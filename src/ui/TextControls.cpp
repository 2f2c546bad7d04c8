// Text controls: labels, one-line edits, memos and combo boxes.

#include "ui/Components.h"

#include "ui/Canvas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextBlock>

namespace qor::ui {

// --- TLabel -------------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent) : WithMouse<QLabel>(parent) {}
std::string TLabel::Caption() const {
    return FromQLossy(text());
}
void TLabel::SetCaption(const std::string& t) {
    setText(ToQ(t));
    // With AutoSize on, the label resizes to its new text at once.
    if (AutoSize) adjustSize();
}

// --- TEdit --------------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : WithKeys<QLineEdit>(parent) {
    // Every change of the text reaches OnBound (SetText and the user's edits call it themselves
    // first, before OnChange).
    QObject::connect(this, &QLineEdit::textChanged, [this] {
        // textChanged fires both for setText from code and for typing, so each change reaches
        // OnBound twice: once here and once from SetText or the textEdited handler.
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
void TEdit::SetText(const std::string& t) {
    const QString q = ToQ(t);
    // Setting the same text does nothing at all. Unlike on some other controls, text set from code
    // also fires OnChange.
    if (q == text()) return;
    setText(q);
    if (OnBound) OnBound();
    if (OnChange) OnChange();
}
void TEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (OnEnter) OnEnter();
}
void TEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (OnExit) OnExit();
}
void TEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // Only a left-button release counts as a click.
    if (OnClick && e->button() == Qt::LeftButton) OnClick();
}
void TEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick();
}

// --- TMemo --------------------------------------------------------------------------------------

TMemo::TMemo(QWidget* parent) : WithKeys<QPlainTextEdit>(parent) {
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
        // SetLines and SetFace raise quiet_ so their own setPlainText and clear do not call back;
        // SetLines then calls both hooks once itself.
        if (quiet_) return;
        if (OnBound) OnBound();
        if (OnChange) OnChange();
    });
}
std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> out;
    const QTextDocument* d = document();
    // An empty document gives no lines, not one empty line.
    if (d->isEmpty()) return out;
    // While a face is set and the shown text is still what SetLines put there, the lines given to
    // SetLines are returned unchanged instead of being mapped back through FontTextBytes.
    if (!face_.empty() && toPlainText() == shownText_) return shownLines_;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        out.push_back(face_.empty() ? FromQLossy(b.text()) : FontTextBytes(face_, b.text()));
    return out;
}
std::string TMemo::Text() const {
    std::string out;
    // Every line, the last included, ends in CR LF; no lines give an empty string.
    for (const auto& l : Lines()) out += l + "\r\n";
    return out;
}
void TMemo::SetLines(const std::vector<std::string>& lines) {
    // Unchanged lines cause no rewrite and no hooks.
    if (lines == Lines()) return;
    QStringList q;
    for (const auto& l : lines) q << (face_.empty() ? ToQ(l) : FontTextFor(face_, l));
    quiet_ = true;
    setPlainText(q.join('\n'));
    quiet_ = false;
    if (!face_.empty()) {
        shownLines_ = lines;
        shownText_ = toPlainText();
    }
    if (OnBound) OnBound();
    if (OnChange) OnChange();
}
void TMemo::SetFace(const std::string& face) {
    if (face == face_) return;
    // The lines are read under the old face before it changes, then re-encoded under the new one
    // by SetLines. A face FaceMapsText rejects is stored as empty, which shows plain text.
    const std::vector<std::string> lines = Lines();
    face_ = FaceMapsText(face) ? face : std::string();
    shownLines_.clear();
    shownText_.clear();
    quiet_ = true;
    clear();
    quiet_ = false;
    SetLines(lines);
}
// Splits on CR LF, a lone CR or a lone LF. A trailing break adds no empty line, and empty text
// gives none. Example: "a\r\n\r\nb" gives {"a", "", "b"}, and "a\n" gives {"a"}.
std::vector<std::string> MemoTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is skipped so the pair ends only one line.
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
    // The whole text is rewritten for each added line, so each call fires OnBound and OnChange.
    auto lines = Lines();
    lines.push_back(line);
    SetLines(lines);
}

// --- TComboBox ----------------------------------------------------------------------------------

namespace {

// Swallows the release that ends the press which opened a list, when it comes back over the
// box: the open list would take it as a click outside itself and close. A release over an
// item still picks it (press, drag, release).
class KeepListOpen : public QObject {
public:
    explicit KeepListOpen(QComboBox* box) : QObject(box), box_(box) {
        // Filters every object in the application for the next mouse release; on that first
        // release it removes and deletes itself, wherever the release lands.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        qApp->removeEventFilter(this);
        deleteLater();
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // The release is swallowed only when it lands inside the box's own rectangle; elsewhere,
        // such as over an item, it passes on.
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
        // Only left presses on read-only text are taken; editable text keeps normal clicking.
        if (e->type() != QEvent::MouseButtonPress || !box_->lineEdit()->isReadOnly()) return false;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        box_->showPopup();
        // The guard is made only when the list actually opened.
        if (box_->view()->isVisible()) new KeepListOpen(box_);
        return true;
    }

private:
    QComboBox* box_;
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : WithKeys<QComboBox>(parent) {
    // Always editable so text outside the items can be shown; NoInsert keeps typed text from
    // becoming an item, and SetTypingAllowed(false) makes the text read-only instead.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(new PressOpensList(this));
    QObject::connect(this, &QComboBox::currentTextChanged, [this] {
        if (OnBound) OnBound();
    });
    QObject::connect(this, &QComboBox::activated, [this](int) {
        if (OnBound) OnBound();
        // activated comes from a pick in the list; OnChange is held back while a setter has quiet_
        // raised.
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
    const QString text = currentText();
    // Signals are blocked while the items are rebuilt. The index is then set to -1 so no item is
    // selected, and the earlier text is put back as edit text; OnBound runs once at the end.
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
    setItemText(i, ToQ(t));
    // Changing the current item's text would change the shown text, so the earlier text is put
    // back.
    setEditText(text);
    quiet_ = false;
}
void TComboBox::SetItemIndex(int i) {
    const QSignalBlocker block(this);
    quiet_ = true;
    // An index out of range selects nothing; only a negative index also empties the edit text
    // explicitly.
    setCurrentIndex(i >= 0 && i < count() ? i : -1);
    if (i < 0) setEditText(QString());
    quiet_ = false;
    if (OnBound) OnBound();
}
void TComboBox::SelectText(const std::string& t) {
    const int i = IndexOf(t);
    // With no exact match, the selection and text are cleared and the text is then set as free
    // text, so OnBound runs twice.
    SetItemIndex(i);
    if (i < 0) SetText(t);
}
int TComboBox::IndexOf(const std::string& t) const {
    return findText(ToQ(t), Qt::MatchExactly);
}
void TComboBox::SetTypingAllowed(bool on) {
    // Read-only text still opens the list on a left press through PressOpensList.
    lineEdit()->setReadOnly(!on);
}

} // namespace qor::ui
