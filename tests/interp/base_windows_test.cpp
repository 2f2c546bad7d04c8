// The setup of the bases and the section editor: the controls and their defaults per
// language, the double click into the editor, paging, saving a section (checked with diff and
// cmp), the refusals and the star-name check.
#include "InterpWindowFixture.h"

#include "core/Files.h"
#include "core/Text.h"
#include "ui/EnglishTexts.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextCursor>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

namespace qor::interp {
namespace {

using test::TempDir;


// Counts the setup window's controls by kind and checks its Russian caption, help topic and a
// sample of the default file names. It then checks each base that has a switch: every switch
// starts as "True" except H_Box and L_Box, which start as "False".
TEST_F(InterpWindowTest, SetupHoldsEveryBaseWithItsDefaults) {
    int edits = 0, boxes = 0, groups = 0;
    for (const auto& c : intSet->Components()) {
        edits += c.kind == ui::Kind::Edit;
        boxes += c.kind == ui::Kind::CheckBox;
        groups += c.kind == ui::Kind::GroupBox;
    }
    EXPECT_EQ(edits, 28);
    EXPECT_EQ(boxes, 23);
    EXPECT_EQ(groups, 9);
    EXPECT_EQ(intSet->Caption(), Cp("Интерпретационные файлы"));
    EXPECT_EQ(intSet->HelpTopic(), "text-files.html");
    EXPECT_EQ(Value("IntSet,SignEdit"), "Txt\\Verlin\\sign.txt");
    EXPECT_EQ(Value("IntSet,HsignEdit"), "Txt\\Verlin\\sign.txt");
    EXPECT_EQ(Value("IntSet,RgradusEdit"), "Txt\\Gradus\\GOstrel.txt");
    EXPECT_EQ(Value("IntSet,MoonEdit"), "Txt\\Avesta\\Moon.txt");
    for (const auto& b : Bases())
        if (b.box) {
            // H_Box and L_Box are the only switches whose default is off; every other base with a
            // box is expected to start on.
            const bool off = std::string(b.box) == "H_Box" || std::string(b.box) == "L_Box";
            EXPECT_EQ(Value(std::string("IntSet,") + b.box), off ? "False" : "True") << b.box;
        }
    // What the readers get follows the controls.
    intSet->show();
    // Both changes go through Cmd, as the user would make them. BaseSettingsOf must then return
    // the switch as off and the typed file name, while MoonMed, left untouched, stays on.
    Cmd("IntSet,B_Box", "False");
    Cmd("IntSet,SignEdit", "nofile");
    const TextBaseSettings t = BaseSettingsOf(P());
    EXPECT_FALSE(t[BaseId::B].on);
    EXPECT_EQ(t[BaseId::Sign].file, "nofile");
    EXPECT_TRUE(t[BaseId::MoonMed].on);
}

// Make(true) rebuilds the windows in English mode, where each default base name takes the "-e"
// form of its Russian file.
TEST_F(InterpWindowTest, EnglishDefaultsAreTheDashEBases) {
    Make(true);
    EXPECT_EQ(intSet->Caption(), "Interpretation files");
    EXPECT_EQ(Value("IntSet,SignEdit"), "Txt\\Verlin\\sign-e.txt");
    EXPECT_EQ(Value("IntSet,RgradusEdit"), "Txt\\Gradus\\GOstrel-e.txt");
    EXPECT_EQ(Value("IntSet,SunAscEdit"), "Txt\\Kvel\\SunAsc-e.txt");
    // Switches is indexed by the numeric value of BaseId, the same way Edits is indexed below.
    EXPECT_EQ(intSet->Switches[static_cast<std::size_t>(BaseId::H)]->Caption(), "Health");
}

TEST_F(InterpWindowTest, EnglishTextsCoverTheThreeWindows) {
    std::vector<std::string> lines;
    // English.txt is read from the test folder, and EnglishCoverageProblems lists its problems for
    // the three windows; an empty list is the only passing result.
    ASSERT_TRUE(ReadTextLines(dir / "English.txt", lines).ok());
    EXPECT_EQ(ui::EnglishCoverageProblems({interp, intSet, intxt}, lines, true),
              std::vector<std::string>{});
}

TEST_F(InterpWindowTest, DoubleClickOpensTheBaseInTheEditorExceptThreeBases) {
    // A base with one header: the editor's caption is that header line, then " - ", then the file
    // name exactly as the edit holds it.
    dir.Write("Txt/Tormac/aspect.txt", "[1.1.2] a\r\ntext\r\n");
    intSet->show();
    intSet->Edits[static_cast<std::size_t>(BaseId::Aspect)]->OnDblClick();
    EXPECT_TRUE(intxt->isVisible());
    EXPECT_EQ(intxt->FileName, "Txt\\Tormac\\aspect.txt");
    EXPECT_EQ(intxt->Caption(), "[1.1.2] a - Txt\\Tormac\\aspect.txt");
    intxt->hide();
    // For these three bases a double click must leave the editor hidden.
    for (BaseId id : {BaseId::SynPH, BaseId::SynPAP, BaseId::UD}) {
        intSet->Edits[static_cast<std::size_t>(id)]->OnDblClick();
        EXPECT_FALSE(intxt->isVisible());
    }
}

class SectionEditorTest : public InterpWindowTest {
protected:
    void SetUp() override {
        InterpWindowTest::SetUp();
        // Five sections follow one line that comes before any header. That line and "third body"
        // both end in blanks, so the save's trimming can be seen. Section 2 keeps a comment and an
        // empty line, which shows that a section runs up to the next header.
        base = test::CrLf("/ lines before the first header   \n"
                          "[1.1] One\nfirst body\n"
                          "[1.2] Two\nsecond body\n/ a comment kept\n\n"
                          "[1.3] Three\nthird body   \nthird again\n"
                          "[1.4] Four\nfourth body\n"
                          "[1.5] Five\nfifth body\n");
        file = dir.Write("Txt/base.txt", base);
        // Opens the editor on the first section, so every test in this fixture starts at scroll
        // position 0.
        intxt->ShowIntText("Txt\\base.txt");
    }
    // Types into the memo as the user would (the memo then counts as modified).
    void Type(const QString& text) {
        QTextCursor c(intxt->Memo->document());
        // Text goes in at the end of the document, so typed text joins the section's last line:
        // "first body" plus "edit" becomes "first bodyedit".
        c.movePosition(QTextCursor::End);
        c.insertText(text);
    }
    std::string base;
    fs::path file;
};

TEST_F(SectionEditorTest, PagesTheSections) {
    // Positions 0..4 show sections 1..5, so the position is the section number minus one. The
    // maximum is one past the last section; that position shows an empty memo.
    EXPECT_EQ(intxt->Sections, 5);
    EXPECT_EQ(intxt->ScrollBar->maximum(), 5);
    EXPECT_EQ(intxt->Memo->Lines(), (std::vector<std::string>{"[1.1] One", "first body"}));
    EXPECT_EQ(intxt->Caption(), "[1.1] One - Txt\\base.txt");
    // Position 2 is section 3, as CurrentSection confirms.
    Cmd("Intxt,ScrollBar", "2");
    EXPECT_EQ(intxt->CurrentSection, 3);
    EXPECT_EQ(intxt->Memo->Lines(),
              (std::vector<std::string>{"[1.3] Three", "third body", "third again"}));
    Cmd("Intxt,ScrollBar", "1");
    EXPECT_EQ(intxt->Memo->Lines(), (std::vector<std::string>{"[1.2] Two", "second body",
                                                             "/ a comment kept", ""}));
    // The last position (the count) shows nothing: no section there.
    Cmd("Intxt,ScrollBar", "5");
    EXPECT_TRUE(intxt->Memo->Lines().empty());
    EXPECT_EQ(intxt->Caption(), "Txt\\base.txt");
}

TEST_F(SectionEditorTest, SavingSectionThreeChangesOnlyItsLines) {
    Cmd("Intxt,ScrollBar", "2");
    Type(QString::fromUtf8("\nновая строка"));
    // F2 saves the shown section; once it is written, the memo's modified flag is cleared.
    int key = ui::vk::F1 + 1; // F2
    intxt->OnKeyDown(key, 0);
    EXPECT_FALSE(intxt->Memo->document()->isModified());
    const fs::path before = dir.Write("before.txt", base);
    int status = 0;
    const std::string diff = test::Shell("diff '" + before.string() + "' '" + file.string() + "'", &status);
    // Lines 9..11 of the old base are section 3; only they may change, and the only other
    // change is the trailing blanks the save cuts (line 1).
    std::smatch m;
    std::string rest = diff;
    int inSection = 0;
    // Matches a hunk header of diff's normal output, such as "9,10c9,11" or "1c1". Groups 1 and 2
    // hold the old range, group 3 the action, and groups 4 and 5 the new range. A header must
    // start the text or follow a newline. The "<" and ">" lines start with no digit, so they never
    // match.
    const std::regex hunk(R"((?:^|\n)(\d+)(?:,(\d+))?([acd])(\d+)(?:,(\d+))?\n)");
    while (std::regex_search(rest, m, hunk)) {
        // A header with one old number, as in "1c1", is a range of one line: from = to = 1.
        const int from = std::stoi(m[1]), to = m[2].matched ? std::stoi(m[2]) : from;
        EXPECT_TRUE((from >= 9 && to <= 11) || (from == 1 && to == 1)) << diff;
        inSection += from >= 9;
        // The search continues after the matched header, so each hunk is checked once.
        rest = m.suffix();
    }
    EXPECT_GT(inSection, 0) << diff;
    const std::string after = TempDir::Read(file);
    // The new line is saved in the code page (Cp) and with CRLF, between section 3's old lines and
    // the next header.
    EXPECT_NE(after.find("[1.3] Three\r\nthird body\r\nthird again\r\n" + Cp("новая строка") +
                         "\r\n[1.4] Four\r\n"),
              std::string::npos)
        << after;
    // The line before the first header is still first in the file, now without its trailing
    // blanks.
    EXPECT_EQ(after.rfind("/ lines before the first header\r\n", 0), 0u);
}

TEST_F(SectionEditorTest, LfBaseIsWrittenWithCrLf) {
    fs::remove(file);
    dir.Write("Txt/base.txt", "top\n[a]\nx\n[b]\ny\n");
    intxt->ShowIntText("Txt\\base.txt");
    // The typed "z" joins "x", the last line of section [a]. The expected file shows that every
    // line, including the untouched "top" and "[b]" section, is rewritten with CRLF.
    Type("z");
    int key = ui::vk::F1 + 1;
    intxt->OnKeyDown(key, 0);
    EXPECT_EQ(TempDir::Read(file), "top\r\n[a]\r\nxz\r\n[b]\r\ny\r\n");
}

TEST_F(SectionEditorTest, MovingWithChangesAsksOnce) {
    Type("edit");
    // No is answered to the save question, so the move happens without writing. Position 3 then
    // shows section 4 and the file stays byte for byte the old base.
    dialogs.messageAnswers.push_back(ui::MsgResult::No);
    Cmd("Intxt,ScrollBar", "3");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, Cp("В текст были внесены изменения. Сохранить?"));
    EXPECT_EQ(intxt->CurrentSection, 4);
    EXPECT_EQ(TempDir::Read(file), base);
    Cmd("Intxt,ScrollBar", "0");
    EXPECT_EQ(dialogs.asked.size(), 1u); // nothing changed since: no question
    // Yes saves before the move.
    Type("more");
    dialogs.messageAnswers.push_back(ui::MsgResult::Yes);
    // Position 0 showed section 1, so "more" joined "first body". Yes writes that section before
    // position 1 is shown.
    Cmd("Intxt,ScrollBar", "1");
    EXPECT_NE(TempDir::Read(file).find("first bodymore\r\n"), std::string::npos);
}

// Answers as the test dialogs do, running `whileOpen` once while the first question is open.
class HookedDialogs : public ui::AnsweringDialogs {
public:
    std::function<void()> whileOpen;
    ui::MsgResult Message(MsgKind kind, const std::string& text, ui::MsgButtons b) override {
        // std::exchange empties whileOpen before running it, so the hook fires on the first
        // question only. A question raised from inside the hook would not run it again.
        if (auto run = std::exchange(whileOpen, nullptr)) run();
        return AnsweringDialogs::Message(kind, text, b);
    }
};

// A click on the bar's lower arrow with the section changed: the arrow goes on repeating while
// the question holds the mouse (its release never reaches the bar). The question comes once,
// before the next section is shown, and the bar and the section agree; the arrow repeats no
// more afterwards. In both languages, with either answer.
TEST_F(SectionEditorTest, AnArrowClickWithChangesAsksOnceAndShowsTheNextSection) {
    struct Case {
        bool english;
        ui::MsgResult answer;
    };
    // Russian is paired with No and English with Yes, so each language and each answer is covered
    // once.
    for (const Case& c : {Case{false, ui::MsgResult::No}, Case{true, ui::MsgResult::Yes}}) {
        SCOPED_TRACE(c.english ? "English" : "Russian");
        // Each case rebuilds the windows in its language and rewrites the base, so a Yes in one
        // case cannot leave its edit for the next.
        Make(c.english);
        dir.Write("Txt/base.txt", base);
        HookedDialogs hooked;
        ui::Screen().SetDialogs(&hooked);
        intxt->ShowIntText("Txt\\base.txt");
        Type("edit");
        ui::TScrollBar* bar = intxt->ScrollBar;
        std::vector<std::string> shownWhileAsked;
        // While the question is open, this records the memo (still section 1 with the typed edit)
        // and takes two single steps, as the held arrow's auto-repeat would.
        hooked.whileOpen = [&] {
            shownWhileAsked = intxt->Memo->Lines();
            // What the held arrow's repeat does meanwhile.
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        };
        hooked.messageAnswers.push_back(c.answer);
        // The press lands in the middle of the bar, 4 pixels above its bottom edge, where the
        // lower arrow is.
        const QPoint arrow(bar->width() / 2, bar->height() - 4);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow), QPointF(bar->mapToGlobal(arrow)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press at once, so the question, the hook and the move have all
        // happened when it returns.
        QApplication::sendEvent(bar, &press);
        ASSERT_EQ(hooked.asked.size(), 1u);
        EXPECT_EQ(hooked.asked[0].text, c.english ? "The text has been changed. Save it?"
                                                  : Cp("В текст были внесены изменения. Сохранить?"));
        EXPECT_EQ(shownWhileAsked, (std::vector<std::string>{"[1.1] One", "first bodyedit"}));
        EXPECT_EQ(intxt->CurrentSection, 2);
        // Despite the two extra steps taken during the question, the bar and the shown section
        // agree on one step: position 1, section 2.
        EXPECT_EQ(bar->Position(), 1);
        EXPECT_EQ(intxt->Memo->Lines(), (std::vector<std::string>{"[1.2] Two", "second body",
                                                                 "/ a comment kept", ""}));
        // The edit is in the file exactly when the answer was Yes.
        EXPECT_EQ(TempDir::Read(file).find("first bodyedit") != std::string::npos,
                  c.answer == ui::MsgResult::Yes);
        // The arrow's repeat (after half a second) is over: the bar stays.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 650) QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(bar->Position(), 1);
        EXPECT_EQ(intxt->CurrentSection, 2);
        EXPECT_EQ(hooked.asked.size(), 1u);
        // Puts the fixture's own dialogs back before the next case or the teardown.
        ui::Screen().SetDialogs(&dialogs);
    }
}

TEST_F(SectionEditorTest, CharactersOutsideTheCodePageAreRefused) {
    // The check mark cannot be written in the code page, so F2 refuses. The file stays unchanged,
    // one message starting with the quoted text is shown, and the memo stays modified.
    Type(QString::fromUtf8(" \u2713"));
    int key = ui::vk::F1 + 1;
    intxt->OnKeyDown(key, 0);
    EXPECT_EQ(TempDir::Read(file), base);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind(Cp("В строке есть знаки"), 0), 0u);
    EXPECT_TRUE(intxt->Memo->document()->isModified());
}

TEST_F(SectionEditorTest, BaseWithoutHeadersShowsNothingAndRefusesTyping) {
    dir.Write("Txt/plain.txt", "no header\r\nat all\r\n");
    intxt->ShowIntText("Txt\\plain.txt");
    // A file with no header has no sections, so the bar has only position 0 and the memo is empty.
    EXPECT_EQ(intxt->Sections, 0);
    EXPECT_EQ(intxt->ScrollBar->maximum(), 0);
    EXPECT_TRUE(intxt->Memo->Lines().empty());
    EXPECT_EQ(intxt->Caption(), "Txt\\plain.txt");
    char ch = 'a';
    // Key presses are swallowed by setting the character to 0, and the refusal is shown once. F2
    // then leaves the file unchanged.
    intxt->Memo->OnKeyPress(ch);
    EXPECT_EQ(ch, 0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    int key = ui::vk::F1 + 1;
    intxt->OnKeyDown(key, 0);
    EXPECT_EQ(TempDir::Read(dir / "Txt/plain.txt"), "no header\r\nat all\r\n");
}

TEST_F(SectionEditorTest, MissingBaseIsReported) {
    intxt->ShowIntText("Txt\\none.txt");
    ASSERT_EQ(report.messages.size(), 1u);
    // The one report is the system's text for ENOENT, then ": ", then the full path under the test
    // folder.
    EXPECT_EQ(report.messages[0].text,
              std::string(std::strerror(ENOENT)) + ": " + (dir / "Txt/none.txt").string());
    EXPECT_EQ(intxt->Caption(), "Txt\\none.txt");
}

// A folder of its own filesystem for a save that must fail: mounted tmpfs (as root), else
// nothing.
class MountedFolder {
public:
    MountedFolder(const fs::path& where, const char* options) : where_(where) {
        fs::create_directories(where);
        // Mounts only when running as root and the mount succeeds; otherwise mounted_ stays false
        // and the folder is a plain directory.
        mounted_ = ::getuid() == 0 && ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~MountedFolder() {
        // Unmounts with MNT_DETACH only if this object mounted the folder.
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() {
        // Remounts the same tmpfs read-only, keeping the files already written.
        return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path where_;
    bool mounted_ = false;
};

TEST_F(SectionEditorTest, FailedSavesLeaveTheBaseByteIdentical) {
    struct Case {
        const char* name;
        bool readOnly;
    };
    for (const Case c : {Case{"read-only folder", true}, Case{"full filesystem", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / (c.readOnly ? "ro" : "full");
        MountedFolder mount(folder, "size=64k");
        // Without root, the read-only case falls back on folder permissions. The full-filesystem
        // case cannot be built that way, and GTEST_SKIP ends the whole test there.
        if (!mount.Mounted() && c.readOnly && ::getuid() != 0) {
            // a user cannot write a folder without write permission
            fs::create_directories(folder);
        } else if (!mount.Mounted()) {
            GTEST_SKIP() << "no tmpfs could be mounted";
        }
        // a base of 40 KB: on the 64 KB filesystem there is no room for its second copy
        std::string big = base;
        while (big.size() < 40'000) big += "[9.9] Filler\r\n" + std::string(200, 'x') + "\r\n";
        const fs::path baseFile = folder / "base.txt";
        // The base is written while the folder is still writable; it becomes read-only only
        // afterwards.
        ASSERT_TRUE(SaveFileAtomic(baseFile, big).ok());
        if (c.readOnly) {
            if (mount.Mounted())
                ASSERT_TRUE(mount.MakeReadOnly());
            else
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        intxt->ShowIntText(baseFile.string());
        Cmd("Intxt,ScrollBar", "2");
        Type("a change that cannot be saved");
        report.messages.clear();
        int key = ui::vk::F1 + 1;
        intxt->OnKeyDown(key, 0);
        // The expected bytes are written outside the mounted folder, and cmp must exit with status
        // 0, meaning the base is identical to them.
        const fs::path copy = dir.Write(std::string("copy-") + c.name, big);
        int status = -1;
        test::Shell("cmp '" + copy.string() + "' '" + baseFile.string() + "'", &status);
        EXPECT_EQ(status, 0) << "the base changed";
        EXPECT_EQ(report.messages.size(), 1u) << "the failure must be told";
        EXPECT_TRUE(intxt->Memo->document()->isModified());
        // Clears the modified flag left by the refused save before the next case opens its base.
        intxt->Memo->document()->setModified(false);
        if (!mount.Mounted()) fs::permissions(folder, fs::perms::owner_all);
    }
}

// The header "[]" and the known stars Sirius and Regulus raise no sound. "Nowhere" and " Elsewhere
// " (with blanks) are missing, which gives exactly two sounds.
TEST_F(SectionEditorTest, StarBaseTitlesCheckedAgainstTheCatalogue) {
    knownStars = {"Sirius", "Regulus"};
    dir.Write("Txt/stars.txt", "[]\r\n[1] Sirius\r\na\r\n[2] Nowhere\r\nb\r\n[3] Regulus\r\n"
                               "[4]  Elsewhere \r\nc\r\n");
    report.sounds.clear();
    intxt->ShowIntText("Txt\\stars.txt");
    EXPECT_TRUE(intxt->StarBase);
    EXPECT_EQ(report.sounds.size(), 2u); // Ding.wav for each missing star
    // The caption names the last missing star until the section is shown.
    intxt->CheckStarNames();
    // The caption names the missing star without its surrounding blanks.
    EXPECT_EQ(intxt->Caption(), Cp("В базе данных нет звезды \"Elsewhere\""));
    knownStars.insert({"Nowhere", "Elsewhere"});
    report.sounds.clear();
    // F5 runs the check again; with all four names now known, no sound is made.
    int key = ui::vk::F1 + 4; // F5
    intxt->OnKeyDown(key, 0);
    EXPECT_TRUE(report.sounds.empty());
}

} // namespace
} // namespace qor::interp
