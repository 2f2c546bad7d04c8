// What the start-up and the session's end share about the start log: the two ways a start
// stops early, the report that keeps messages for after the start, and a message's log line.
#pragma once

#include "core/UserReport.h"

#include <filesystem>
#include <functional>
#include <string>

namespace qor::shell {

// The user closed the main window while the start-up ran: it stops at the next step.
struct StartCancelled {};

// The start log took no more lines: the start ends.
struct StartLogFailed {};

// The state's report while the start-up runs: each message goes to the start log at once and
// waits to be shown until the start has ended; a notice goes to the log and on as it is; the
// rest passes through.
class StartReport : public UserReport {
public:
    StartReport(UserReport& shown, std::function<void(MsgKind, const std::string&)> keep,
                std::function<void(const std::string&)> log)
        : shown_(shown), keep_(std::move(keep)), log_(std::move(log)) {}
    void CaptionChanged(const std::string& caption) override { shown_.CaptionChanged(caption); }
    void ShowMessage(MsgKind kind, const std::string& text) override { keep_(kind, text); }
    void PlaySound(const std::filesystem::path& wav) override { shown_.PlaySound(wav); }
    void ProcessEvents() override { shown_.ProcessEvents(); }
    void Notice(const std::string& text) override {
        log_(text);
        shown_.Notice(text);
    }

private:
    UserReport& shown_;
    std::function<void(MsgKind, const std::string&)> keep_;
    std::function<void(const std::string&)> log_;
};

// A message as one line of the start log.
inline std::string LogLineOf(MsgKind kind, std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    const char* word = kind == MsgKind::Error     ? "Error: "
                       : kind == MsgKind::Warning ? "Warning: "
                                                  : "Message: ";
    return word + text;
}

} // namespace qor::shell
