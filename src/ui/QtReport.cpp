/*
 * Routes the core's user reports to Qt. Messages go to the screen's dialogs with a single OK
 * button, sounds go to the screen's player, and caption and notice texts go to hooks. Any unset
 * hook or player makes its report do nothing.
 */
#include "ui/QtReport.h"

#include "ui/Forms.h"

#include <QCoreApplication>

namespace qor::ui {

void QtReport::CaptionChanged(const std::string& caption) {
    if (OnCaption) OnCaption(caption);
}

void QtReport::ShowMessage(MsgKind kind, const std::string& text) {
    Screen().Dlg().Message(kind, text, MsgButtons::Ok);
}

void QtReport::PlaySound(const std::filesystem::path& wavFile) {
    if (Screen().PlaySound) Screen().PlaySound(wavFile);
}

void QtReport::Notice(const std::string& text) {
    if (OnNotice) OnNotice(text);
}

void QtReport::ProcessEvents() {
    QCoreApplication::processEvents();
}

} // namespace qor::ui
