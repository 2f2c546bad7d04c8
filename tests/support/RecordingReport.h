// A UserReport for tests: keeps everything the core says to the user.
#pragma once

#include "core/UserReport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qor::test {

// Each override only appends to a vector or counts a call. Nothing is cleared, so a test can read
// afterwards, in order, everything the core reported.
class RecordingReport : public UserReport {
public:
    struct Message {
        MsgKind kind;
        std::string text;
    };
    std::vector<std::string> captions;
    // Kind and text are kept for each ShowMessage call, in call order.
    std::vector<Message> messages;
    std::vector<std::string> notices;
    std::vector<std::filesystem::path> sounds;
    int eventPumps = 0;

    void CaptionChanged(const std::string& caption) override { captions.push_back(caption); }
    void ShowMessage(MsgKind kind, const std::string& text) override {
        messages.push_back({kind, text});
    }
    void PlaySound(const std::filesystem::path& wav) override { sounds.push_back(wav); }
    // Events are not run; only the number of calls is kept.
    void ProcessEvents() override { ++eventPumps; }
    void Notice(const std::string& text) override { notices.push_back(text); }
};

} // namespace qor::test
