// Controls that hold a number: track bars, scroll bars and spin edits.

#include "ui/Components.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace qor::ui {

// --- value controls -----------------------------------------------------------------------------

namespace {
// The handler of a slider runs for the user's moves; a move made in code runs it once, after
// the move, and only when the position changed.
void ConnectSlider(QAbstractSlider* s, const bool& quiet, const std::function<void()>& onChange) {
    QObject::connect(s, &QAbstractSlider::valueChanged, [&quiet, &onChange] {
        if (!quiet && onChange) onChange();
    });
}
void MoveSlider(QAbstractSlider* s, int p, bool& quiet, const std::function<void()>& onChange) {
    p = std::clamp(p, s->minimum(), s->maximum());
    if (p == s->value()) return;
    quiet = true;
    s->setValue(p);
    quiet = false;
    if (onChange) onChange();
}
void SetSliderRange(QAbstractSlider* s, int lo, int hi, bool& quiet) {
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
    setRange(0, 0);
    ConnectSlider(this, quiet_, OnChange);
}
void TScrollBar::SetPosition(int p) {
    MoveSlider(this, p, quiet_, OnChange);
}
void TScrollBar::PlacePosition(int p) {
    quiet_ = true;
    setValue(p);
    quiet_ = false;
}
void TScrollBar::SetRange(int lo, int hi) {
    SetSliderRange(this, lo, hi, quiet_);
}
void TScrollBar::EndPress() {
    if (repeatAction() == SliderNoAction && !isSliderDown()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), mapToGlobal(QPointF(-1, -1)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

TSpinEdit::TSpinEdit(QWidget* parent) : WithKeys<QSpinBox>(parent) {
    setRange(INT_MIN, INT_MAX);
    QObject::connect(this, &QSpinBox::valueChanged, [this] {
        if (OnBound) OnBound();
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
    if (lo == 0 && hi == 0)
        setRange(INT_MIN, INT_MAX); // no limits
    else
        setRange(lo, hi);
    quiet_ = false;
}

} // namespace qor::ui
