#include "ui/Components.h"

#include "ui/Canvas.h"

#include "core/Text.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace qor::ui {

namespace {
const char* const kTagProperty = "qorTag";
}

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

int TagOf(const QObject* c) {
    return c ? c->property(kTagProperty).toInt() : 0;
}
void SetTag(QObject* c, int tag) {
    c->setProperty(kTagProperty, tag);
}

std::string HintOf(const QObject* c) {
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
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

uint32_t FromQColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

void SetColor(QWidget* w, uint32_t bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(bgr));
    p.setColor(QPalette::Base, ToQColor(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

namespace {

double RelativeLuminance(uint32_t c) {
    auto channel = [](uint32_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) +
           0.0722 * channel((c >> 16) & 0xFF);
}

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
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableOn(uint32_t colour, uint32_t background, double ratio) {
    if (ContrastRatio(colour, background) >= ratio) return colour;
    const uint32_t toward = RelativeLuminance(background) > 0.18 ? 0x000000u : 0xFFFFFFu;
    for (int step = 1; step <= 20; ++step) {
        const uint32_t mixed = Mix(colour, toward, step / 20.0);
        if (ContrastRatio(mixed, background) >= ratio) return mixed;
    }
    return toward;
}

void SetFontColor(QWidget* w, uint32_t bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(bgr));
    p.setColor(QPalette::Text, ToQColor(bgr));
    p.setColor(QPalette::ButtonText, ToQColor(bgr));
    w->setPalette(p);
}

void SetFontSpec(QWidget* w, const FontSpec& f) {
    w->setFont(ToQFont(f));
    SetFontColor(w, f.color);
}

std::string FromQLossy(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (const QChar ch : s) {
        const int b = UnicodeToCp1251(ch.unicode());
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

MouseButton ButtonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return MouseButton::Right;
    if (b == Qt::MiddleButton) return MouseButton::Middle;
    return MouseButton::Left;
}

bool RunKeyDown(const KeyHandlers& h, QKeyEvent* e) {
    if (!h.OnKeyDown) return false;
    int key = VirtualKeyOf(*e);
    if (key == 0) return false;
    h.OnKeyDown(key, ShiftOf(e->modifiers()));
    return key == 0;
}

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
    return {m.horizontalAdvance(ToQ(std::string(text))), m.height()};
}

// --- generic access -----------------------------------------------------------------------------

std::string Component::Name() const {
    return object ? object->objectName().toStdString() : "";
}

MemoAccess* MemoOf(const Component& c) {
    return c.kind == Kind::Memo ? dynamic_cast<MemoAccess*>(c.object) : nullptr;
}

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
