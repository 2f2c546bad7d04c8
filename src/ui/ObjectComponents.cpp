// Components that are no widgets of their own: menu items, timers, the media player and the
// file dialog.

#include "ui/Components.h"

#include "ui/Forms.h"

#include <filesystem>

namespace qor::ui {

TMenuItem::TMenuItem(QObject* parent) : QAction(parent) {
    QObject::connect(this, &QAction::triggered, [this] {
        if (OnClick) OnClick();
    });
}
std::string TMenuItem::Caption() const {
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
        auto* m = new QMenu();
        QObject::connect(this, &QObject::destroyed, m, &QObject::deleteLater);
        setMenu(m);
    }
    return menu();
}
void TMenuItem::Click() {
    if (OnClick) OnClick();
}

TTimer::TTimer(QObject* parent) : QTimer(parent) {
    setInterval(1000);
    QObject::connect(this, &QTimer::timeout, [this] {
        if (OnTimer) OnTimer();
    });
}
void TTimer::SetEnabled(bool on) {
    if (on && !isActive()) start();
    if (!on) stop();
}
void TTimer::SetInterval(int ms) {
    const bool on = isActive();
    setInterval(ms);
    if (on) start();
}

bool TMediaPlayer::Play() {
    std::error_code ec;
    const std::filesystem::path p(FileName);
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    if (Screen().PlaySound) Screen().PlaySound(p);
    return true;
}

bool TFileDialog::Execute() {
    std::filesystem::path chosen = FileName;
    const bool ok = Save ? Screen().Dlg().SaveFile(Title, Filter, chosen)
                         : Screen().Dlg().OpenFile(Title, Filter, chosen);
    if (ok) FileName = chosen;
    return ok;
}
} // namespace qor::ui
