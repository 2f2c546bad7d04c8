// The program's own help window (HelpWindow): the HTML pages of the manual ("Manual\" or, in
// English mode, "EManual\") shown as they are, with their links, style sheet and pictures, in a
// text browser; back and forward through the pages read, and the page in the desktop's browser
// on request. It needs no browser, so help opens on every machine.
#pragma once

#include "core/ProgramState.h"
#include "ui/Forms.h"

#include <filesystem>
#include <functional>

class QTextBrowser;

namespace qor::shell {

class THelpWindow : public ui::TForm {
public:
    explicit THelpWindow(ProgramState& s);

    // Shows the page file and brings the window to the front; the caption is the page's title.
    void ShowPage(const std::filesystem::path& file);
    // The file of the page shown (empty before the first).
    std::filesystem::path Page() const;
    // The page's title as the window shows it.
    std::string PageTitle() const;

    QTextBrowser* Browser;
    ui::TButton* BackBtn;
    ui::TButton* ForwardBtn;
    ui::TButton* BrowserBtn; // the page in the desktop's browser

    // Opens a page in the desktop's browser; false when none took it (tests replace it).
    static std::function<bool(const std::filesystem::path&)> OpenInBrowser;

private:
    void PageChanged();
    void SetCaptions();
    void OpenInBrowserClick();
    ProgramState& s_;
};

// Shows the page file in the help window, made on first use; false (and nothing shown) when
// the file does not exist.
bool ShowInHelpWindow(ProgramState& s, const std::filesystem::path& file);

// The manual's pages by topic, for the windows' help keys and the help menu.
class HelpTopics {
public:
    explicit HelpTopics(ProgramState& s);
    // Opens a help page: "Manual\" (English mode "EManual\") + topic in the help window.
    // False (and a status text) when the page does not exist.
    bool ShowHelpTopic(const std::string& topic);
    // Shows a help page file: in the program's help window (tests replace it).
    std::function<bool(const std::filesystem::path&)> ShowHelpPage;

private:
    ProgramState& s_;
};

} // namespace qor::shell
