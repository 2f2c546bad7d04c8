// Controls that hold or draw others: tab rows, paint boxes, group boxes and panels.

#include "ui/Components.h"

#include "ui/Canvas.h"

#include <QPainter>

namespace qor::ui {

TTabControl::TTabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    // OnChange fires only for index changes the setters did not make, because they raise quiet_
    // around their own.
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
    // Removing and re-adding the tabs moves the current index, and quiet_ keeps those moves from
    // reaching OnChange. Example: with tab 2 current and a new list of three tabs, tab 2 is chosen
    // again; with a list of two, it stays wherever the bar put it.
    quiet_ = true;
    const int keep = bar_->currentIndex();
    while (bar_->count()) bar_->removeTab(0);
    for (const auto& t : tabs) bar_->addTab(ToQ(t));
    if (keep >= 0 && keep < bar_->count()) bar_->setCurrentIndex(keep);
    quiet_ = false;
    // OnBound runs once, after the whole list is rebuilt.
    if (OnBound) OnBound();
}
void TTabControl::SetTab(int i, const std::string& t) {
    if (i < 0 || i >= bar_->count()) return;
    bar_->setTabText(i, ToQ(t));
    if (OnBound) OnBound();
}
void TTabControl::AddTab(const std::string& t) {
    quiet_ = true;
    bar_->addTab(ToQ(t));
    quiet_ = false;
    if (OnBound) OnBound();
}
void TTabControl::SetTabIndex(int i) {
    if (i < 0 || i >= bar_->count()) return;
    quiet_ = true;
    bar_->setCurrentIndex(i);
    quiet_ = false;
}
void TTabControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The bar spans the full width at its preferred height and sits at the top.
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

TPaintBox::TPaintBox(QWidget* parent) : WithMouse<QWidget>(parent) {
    setMouseTracking(true);
}
void TPaintBox::paintEvent(QPaintEvent*) {
    // Without an OnPaint handler no painter is opened at all.
    if (!OnPaint) return;
    QPainter p(this);
    OnPaint(p);
}
void TPaintBox::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (OnMouseLeave) OnMouseLeave();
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
void TPanel::paintEvent(QPaintEvent* e) {
    // The frame is drawn first so the caption lies on top, centred in the whole rectangle; an
    // empty caption adds nothing.
    QFrame::paintEvent(e);
    if (caption_.empty()) return;
    QPainter p(this);
    // the caption stays readable when the panel takes a dark window colour
    p.setPen(ToQColor(ReadableOn(FromQColor(palette().color(QPalette::WindowText)),
                                 FromQColor(palette().color(QPalette::Window)))));
    p.drawText(rect(), Qt::AlignCenter, ToQ(caption_));
}

} // namespace qor::ui
