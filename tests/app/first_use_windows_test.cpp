// The long-lived windows that nothing reads at the start are made on first use: a started
// program has not made them, yet every way in (the name, the command link, the menu) finds
// one window with the state it would have had from the start, and a run that never opens
// them keeps their saved state in the main file.
#include "MainWindowFixture.h"

#include "shell/CommLink.h"

#include <algorithm>
#include <functional>

namespace qor::shell {
namespace {

// The windows made on first use, with their menu item where the main window has one.
struct FirstUse {
    const char* name;
    const char* menuItem; // nullptr: no menu of the main window opens it
};
const FirstUse kFirstUse[] = {{"Interp", "TextButton"}, {"ImgDes", "N13"},    {"OrbitSet", "N87"}, {"SetBase", nullptr},
                              {"Intxt", nullptr},   {"ExctAsp", nullptr}, {"IntSet", nullptr}};

int LiveCount(const std::string& name) {
    const auto& forms = Screen().Forms();
    return static_cast<int>(std::count_if(forms.begin(), forms.end(),
                                          [&](const TForm* f) { return f->Name() == name; }));
}

class FirstUseWindowsTest : public MainWindowTest {
protected:
    // Puts each window at its own place and ends the run: the places go to the main file.
    void PlaceEachAndRestart() {
        int i = 0;
        for (const FirstUse& w : kFirstUse) {
            TForm* f = Screen().FindForm(w.name);
            ASSERT_NE(f, nullptr) << w.name;
            f->SetBounds(Left(i), Top(i), f->Width(), f->Height());
            ++i;
        }
        Start();
    }
    static int Left(int i) { return 100 + 23 * i; }
    static int Top(int i) { return 90 + 17 * i; }

    // After `open` made window i: one window of its name, at its saved place.
    void ExpectMadeOnceInPlace(const FirstUse& w, int i, const std::string& way) {
        EXPECT_EQ(LiveCount(w.name), 1) << w.name << " by " << way;
        const TForm* f = Screen().LiveForm(w.name);
        ASSERT_NE(f, nullptr) << w.name << " by " << way;
        EXPECT_EQ(f->Left(), Left(i)) << w.name << " by " << way;
        EXPECT_EQ(f->Top(), Top(i)) << w.name << " by " << way;
        EXPECT_EQ(Screen().FindForm(w.name), f) << w.name << " made again by " << way;
    }
};

TEST_F(FirstUseWindowsTest, AStartedProgramHasMadeNoneOfThemYetEachCountsAsThere) {
    for (const FirstUse& w : kFirstUse) {
        EXPECT_EQ(Screen().LiveForm(w.name), nullptr) << w.name;
        EXPECT_TRUE(Screen().IsDeferred(w.name)) << w.name;
    }
    // A recompute and a redraw of every screen make none of them.
    program->Tech->RefreshAll();
    for (const FirstUse& w : kFirstUse) EXPECT_EQ(Screen().LiveForm(w.name), nullptr) << w.name;
    // Asked for, each is there, once.
    for (const FirstUse& w : kFirstUse) {
        EXPECT_TRUE(program->Tech->FormExists(w.name)) << w.name;
        EXPECT_FALSE(Screen().IsDeferred(w.name)) << w.name;
        EXPECT_EQ(Screen().Ensure(w.name), Screen().LiveForm(w.name)) << w.name;
        EXPECT_EQ(LiveCount(w.name), 1) << w.name;
    }
}

TEST_F(FirstUseWindowsTest, EveryWayInMakesOneWindowWithItsSavedPlace) {
    PlaceEachAndRestart();
    // A run that never opens them writes their saved lines back as they were.
    Start();
    for (const FirstUse& w : kFirstUse) ASSERT_EQ(Screen().LiveForm(w.name), nullptr) << w.name;

    const std::pair<std::string, std::function<bool(const FirstUse&)>> ways[] = {
        {"name", [](const FirstUse& w) { return Screen().FindForm(w.name) != nullptr; }},
        {"command path",
         [this](const FirstUse& w) {
             program->Commands.RunUICommand(std::string(w.name) + ",", "Show");
             return true;
         }},
        {"command link",
         [this](const FirstUse& w) {
             form1->Link->ExecMsgCommand(std::string("Message;") + w.name + ",;Show");
             return true;
         }},
        {"link query",
         [this](const FirstUse& w) {
             form1->Link->ExecMsgCommand(std::string("GetFrom;") + w.name + ",Nothing");
             return true;
         }},
        {"menu",
         [this](const FirstUse& w) {
             if (!w.menuItem) return false;
             form1->RunItem(w.menuItem);
             return true;
         }},
    };
    for (const auto& [way, open] : ways) {
        Start();
        int i = 0;
        for (const FirstUse& w : kFirstUse) {
            const int at = i++;
            ASSERT_EQ(Screen().LiveForm(w.name), nullptr) << w.name << " before " << way;
            if (!open(w)) continue;
            ExpectMadeOnceInPlace(w, at, way);
        }
        CloseTools();
    }
}

TEST_F(FirstUseWindowsTest, OneMadeLateInEnglishModeShowsItsEnglishTexts) {
    StartInEnglish();
    for (const FirstUse& w : kFirstUse) {
        ASSERT_EQ(Screen().LiveForm(w.name), nullptr) << w.name;
        const TForm* f = Screen().FindForm(w.name);
        ASSERT_NE(f, nullptr) << w.name;
        const std::string caption = f->Caption();
        EXPECT_FALSE(caption.empty()) << w.name;
        // No letter of the Russian alphabet (code page 1251: 0xA8, 0xB8, 0xC0..0xFF).
        EXPECT_TRUE(std::none_of(caption.begin(), caption.end(),
                                 [](char c) {
                                     const auto b = static_cast<unsigned char>(c);
                                     return b >= 0xC0 || b == 0xA8 || b == 0xB8;
                                 }))
            << w.name << ": " << caption;
    }
}

} // namespace
} // namespace qor::shell
