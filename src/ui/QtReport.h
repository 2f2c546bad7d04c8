// The core's way out to the user over Qt: message boxes through the screen's dialogs, sounds
// through its sound output, the caption and the notices through hooks of the shell.
#pragma once

#include "core/UserReport.h"

#include <functional>

namespace qor::ui {

class QtReport : public UserReport {
public:
    void CaptionChanged(const std::string& caption) override;
    void ShowMessage(MsgKind kind, const std::string& text) override;
    void PlaySound(const std::filesystem::path& wavFile) override;
    void ProcessEvents() override;
    void Notice(const std::string& text) override;

    std::function<void(const std::string&)> OnCaption; // the main window sets its title
    std::function<void(const std::string&)> OnNotice;  // the command link answers it
};

} // namespace qor::ui
