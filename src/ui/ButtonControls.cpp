// Buttons: tool buttons with a symbol, push buttons, radio buttons and groups, check boxes.

#include "ui/Components.h"

#include "ui/Forms.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>

namespace qor::ui {

// --- buttons ------------------------------------------------------------------------------------

QIcon SymbolIcon(char32_t code, int pixelSize, const QColor& colour) {
    // Draws a single UCS-4 character, centred at the given pixel size of the application font, on
    // a transparent 24 by 24 pixmap, so symbols outside the 16-bit range work too.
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
    // A grouped button is pressed, and its siblings in the group are released, before OnClick
    // runs, so the handler sees the new state.
    QObject::connect(this, &QToolButton::clicked, [this] {
        if (group_ > 0) SetDown(true);
        if (OnClick) OnClick();
    });
}
void TSpeedButton::SetSymbol(char32_t code) {
    // The cached icons are told apart by colour only, so they are dropped when the symbol changes.
    if (code != symbol_) icons_.clear();
    symbol_ = code;
    PaintSymbol();
}
QColor TSpeedButton::SymbolColour() const {
    // an auto-raised button shows the window's colour it stands on
    const QColor back = palette().color(QPalette::Window);
    // a margin above the 4.5 the text needs: the symbol's smoothed edges are lighter
    const uint32_t readable = ReadableOn(0x5A2828, FromQColor(back), 7.0);
    // The colour depends only on the palette's window colour, which is why PaintSymbol runs again
    // on a palette change.
    return ToQColor(readable);
}
// Returns at once when the colour already shown is still right. Otherwise it looks for a cached
// icon of that colour, or paints one. The cache keeps at most 8 icons and drops the oldest entry
// first, so a ninth background evicts the first one.
void TSpeedButton::PaintSymbol() {
    if (symbol_ == 0) return;
    const QRgb colour = SymbolColour().rgba();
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
    if (e->type() == QEvent::PaletteChange) PaintSymbol();
}
std::string TSpeedButton::Caption() const {
    return FromQLossy(text());
}
void TSpeedButton::SetCaption(const std::string& t) {
    setText(ToQ(t));
}
void TSpeedButton::SetGroupIndex(int g) {
    // Group 0 leaves a plain button. Any positive group makes it checkable, so it can stay down.
    group_ = g;
    setCheckable(g > 0);
}
// Makes even an ungrouped button checkable so that it can show down. Exclusivity covers only the
// TSpeedButtons that are direct children of the same parent with the same group.
void TSpeedButton::SetDown(bool on) {
    if (!isCheckable()) setCheckable(true);
    setChecked(on);
    if (on && group_ > 0 && parentWidget())
        for (auto* b : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
            if (b != this && b->group_ == group_) b->setChecked(false);
}
// A click made in code takes the same path as a click from the mouse.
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
// OnClick runs before the modal result is set, so a handler can still act while the form is open.
// With mrNone the form stays open.
void TButton::Click() {
    if (OnClick) OnClick();
    if (ModalResult != mrNone)
        if (auto* f = dynamic_cast<TForm*>(window())) f->SetModalResult(ModalResult);
}

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    // toggled fires for both the button switched on and the one switched off. OnBound runs for
    // each, and OnClick only for the one switched on, unless the change comes from SetChecked.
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
// quiet_ keeps the toggled handler from calling OnClick, so OnClick runs once, after the change,
// and only when the button is switched on. An auto-exclusive button cannot be unchecked by
// setChecked(false) alone, so exclusivity is lifted around that call.
void TRadioButton::SetChecked(bool on) {
    if (on == isChecked()) return;
    quiet_ = true;
    if (on) {
        setChecked(true);
    } else {
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
    quiet_ = false;
    if (on && OnClick) OnClick();
}
void TRadioButton::Click() {
    // Clicking the button that is already checked still calls OnClick.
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
    // The id is the item's index as given by SetItems. Clicking the item already selected does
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
// The old buttons are removed from the group and deleted, and the new ones get ids 0..n-1. The
// previous selection survives when its index still exists, and becomes -1 otherwise. OnBound runs,
// but OnClick does not.
void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    for (auto* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(ToQ(items[i]), this);
        group_->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
    }
    Relayout();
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
// An index out of range becomes -1 (none). All buttons can only be unchecked while the group is
// not exclusive. Unlike SetItems, this calls OnClick too.
void TRadioGroup::SetItemIndex(int i) {
    if (i < -1 || i >= ItemCount()) i = -1;
    if (i == index_) return;
    group_->setExclusive(false);
    for (auto* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
    if (i >= 0) buttons_[static_cast<std::size_t>(i)]->setChecked(true);
    index_ = i;
    if (OnBound) OnBound();
    if (OnClick) OnClick();
}
void TRadioGroup::SetColumns(int n) {
    // At least one column, so that Relayout never divides by zero.
    columns_ = std::max(n, 1);
    Relayout();
}
// Fills the grid column by column: 5 items in 2 columns make 3 rows, and item 3 goes to row 0,
// column 1. addWidget moves a button that is already in the grid. With no items, rows is 0 and
// nothing is placed.
void TRadioGroup::Relayout() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int n = ItemCount();
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i)
        grid->addWidget(buttons_[static_cast<std::size_t>(i)], rows ? i % rows : 0,
                        rows ? i / rows : 0);
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    // Unlike a radio button, both checking and unchecking call OnClick, unless the change comes
    // from SetChecked.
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
// OnClick runs once after the change in either direction, and not at all when the state is already
// the requested one.
void TCheckBox::SetChecked(bool on) {
    if (on == isChecked()) return;
    quiet_ = true;
    setChecked(on);
    quiet_ = false;
    if (OnClick) OnClick();
}

} // namespace qor::ui
