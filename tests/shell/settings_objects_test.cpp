// The settings objects bound to their windows' controls: a change on either side reaches the
// other before any handler reads it, the object outlives its window, and its state lines
// rewrite a file without touching what it does not own.
#include "shell/Settings.h"

#include "shell/SettingsDialogs.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace qor::shell {
namespace {

using namespace ui;

class SettingsObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        s.ProgramFolder = dir.path();
    }
    void TearDown() override {
        for (const char* n : {"GenSet", "DataForm"})
            while (TForm* f = Screen().FindForm(n)) delete f;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A stand-in of the birth-data window's chart-kind controls.
    TForm* KindWindow() {
        auto* f = new TForm("DataForm");
        one = f->Add<TRadioButton>("OneButton");
        two = f->Add<TRadioButton>("TwoButton");
        combo = f->Add<TComboBox>("ComboBox");
        combo->SetItems({"Transit", "Progression", "Direction"});
        one->SetChecked(true);
        return f;
    }

    test::TempDir dir;
    AstroDat s;
    ShellHooks hooks;
    TRadioButton *one = nullptr, *two = nullptr;
    TComboBox* combo = nullptr;
};

TEST_F(SettingsObjectTest, BindingTakesTheWindowsValuesAndFollowsEveryChange) {
    GeneralSettings general;
    EXPECT_EQ(general->Precession, -1); // no window: the defaults of a missing window
    auto* g = new TGenSet(s, hooks);
    general.Bind(*g);
    EXPECT_TRUE(general.Bound());
    EXPECT_EQ(general->Precession, 0);
    EXPECT_TRUE(general->Sound);
    EXPECT_TRUE(general->MoonParallax);

    // The handler of a control already reads the new value from the object.
    bool seenInHandler = true;
    g->SoundCheckBox->OnClick = [&] { seenInHandler = general->Sound; };
    g->SoundCheckBox->click(); // the user
    EXPECT_FALSE(general->Sound);
    EXPECT_FALSE(seenInHandler);
    int seenIndex = -2;
    g->PrecessGroup->OnClick = [&] { seenIndex = general->Precession; };
    g->PrecessGroup->SetItemIndex(2); // the command link
    EXPECT_EQ(general->Precession, 2);
    EXPECT_EQ(seenIndex, 2);
}

TEST_F(SettingsObjectTest, SettingTheObjectSetsTheControlAndRunsItsHandlerOnce) {
    GeneralSettings general;
    auto* g = new TGenSet(s, hooks);
    general.Bind(*g);
    int clicks = 0;
    g->LastChartRunBox->OnClick = [&] { ++clicks; };
    general.Set(&GeneralValues::LastChartRun, true);
    EXPECT_TRUE(g->LastChartRunBox->Checked());
    EXPECT_EQ(clicks, 1);
    general.Set(&GeneralValues::LastChartRun, true); // no change: no handler
    EXPECT_EQ(clicks, 1);
    // A value the control refuses is not kept: the object holds what the control holds.
    general.Set(&GeneralValues::Precession, 7);
    EXPECT_EQ(g->PrecessGroup->ItemIndex(), -1);
    EXPECT_EQ(general->Precession, -1);
}

TEST_F(SettingsObjectTest, TheObjectOutlivesItsWindow) {
    GeneralSettings general;
    auto* g = new TGenSet(s, hooks);
    general.Bind(*g);
    g->PrecessGroup->SetItemIndex(1);
    delete g;
    EXPECT_FALSE(general.Bound());
    EXPECT_EQ(general->Precession, 1);
    general.Set(&GeneralValues::Precession, 2); // no window to follow
    EXPECT_EQ(general->Precession, 2);
}

TEST_F(SettingsObjectTest, ChartKindFollowsTheRadioPairAndTheMethodBox) {
    ChartKindSettings kind;
    TForm* f = KindWindow();
    kind.Bind(*f);
    EXPECT_TRUE(kind->Natal);
    EXPECT_FALSE(kind->Double);
    two->SetChecked(true);
    EXPECT_TRUE(kind->Double);
    EXPECT_FALSE(kind->Natal);
    kind.SetNatal();
    EXPECT_TRUE(one->Checked());
    EXPECT_FALSE(two->Checked());
    EXPECT_FALSE(kind->Double);
    // One box carries two values: its item and its text.
    combo->SetItemIndex(1);
    EXPECT_EQ(kind->Method, 1);
    EXPECT_EQ(kind->MethodText, "Progression");
    combo->SetText("Typed");
    EXPECT_EQ(kind->MethodText, "Typed");

    // Without a window the natal choice still takes the double chart back.
    ChartKindSettings alone;
    alone.Set(&ChartKindValues::Double, true);
    alone.SetNatal();
    EXPECT_TRUE(alone->Natal);
    EXPECT_FALSE(alone->Double);
}

// The calendar's "second data set" and the start's last double chart reach the method box
// through the object: the radio button's handler runs once, as a click in code runs it, and
// the item follows a text that the state file alone restored.
TEST_F(SettingsObjectTest, ChartKindDoubleByFirstMethodRunsTheButtonsHandlerOnce) {
    ChartKindSettings kind;
    TForm* f = KindWindow();
    kind.Bind(*f);
    int clicks = 0;
    two->OnClick = [&] { ++clicks; };
    combo->SetItemIndex(2);
    kind.SetDoubleByFirstMethod();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(two->Checked());
    EXPECT_FALSE(one->Checked());
    EXPECT_TRUE(kind->Double);
    EXPECT_FALSE(kind->Natal);
    EXPECT_EQ(combo->Text(), "Transit");
    EXPECT_EQ(kind->MethodText, "Transit");
    kind.SetDoubleByFirstMethod(); // already double: no second click
    EXPECT_EQ(clicks, 1);

    struct Case {
        const char* text;
        int item;
    };
    for (const Case c : {Case{"Direction", 2}, Case{"Progression", 1}, Case{"Unknown", 0}}) {
        combo->SetItemIndex(0);
        combo->SetText(c.text); // as a state file restores it: the text, not the item
        kind.SyncMethod();
        EXPECT_EQ(kind->Method, c.item) << c.text;
        EXPECT_EQ(combo->ItemIndex(), c.item) << c.text;
    }

    // Without a window neither touches anything.
    ChartKindSettings alone;
    alone.SetDoubleByFirstMethod();
    alone.SyncMethod();
    EXPECT_FALSE(alone->Double);
}

TEST_F(SettingsObjectTest, StateLinesChangeOnlyTheObjectsOwn) {
    OwnPlaceSettings place;
    const std::vector<std::string> file = {
        "ScreenSize,1280,1024",     "QorLoc,Size,1;2;3;4;", "QorLoc,astCity,Moscow",
        "QorLoc,Label1,kept",       "QorLoc,astdT,",        "//",
        "QorLoc,astCountry,Russia", "GenSet,astCity,other", "QorLoc,astLat,55°45'N"};
    place.Load(ParseStateLines(file));
    EXPECT_EQ(place->city, "Moscow");
    EXPECT_EQ(place->zone, ""); // an empty edit is an empty block
    EXPECT_EQ(place->country, "Russia");
    EXPECT_EQ(place->lon, ""); // not named: as it was

    std::vector<std::string> lines = file;
    EXPECT_EQ(place.SaveInto(lines), 4u);
    EXPECT_EQ(lines, file);

    place.Set(&OwnPlace::zone, std::string("+03:00"));
    place.Set(&OwnPlace::city, std::string());
    place.SaveInto(lines);
    const std::vector<std::string> changed = {"ScreenSize,1280,1024",     "QorLoc,Size,1;2;3;4;",
                                              "QorLoc,astCity,",          "//",
                                              "QorLoc,Label1,kept",       "QorLoc,astdT,+03:00",
                                              "QorLoc,astCountry,Russia", "GenSet,astCity,other",
                                              "QorLoc,astLat,55°45'N"};
    EXPECT_EQ(lines, changed);
}

TEST_F(SettingsObjectTest, LoadingAFileSetsTheBoundControls) {
    GeneralSettings general;
    auto* g = new TGenSet(s, hooks);
    general.Bind(*g);
    const fs::path file = dir / "main.ini";
    ASSERT_TRUE(WriteTextFileAtomic(file, {"GenSet,SoundCheckBox,False", "GenSet,PrecessGroup,2",
                                           "Other,SoundCheckBox,True"})
                    .ok());
    ASSERT_TRUE(general.LoadFile(file).ok());
    EXPECT_FALSE(g->SoundCheckBox->Checked());
    EXPECT_EQ(g->PrecessGroup->ItemIndex(), 2);
    // A file without the object's values gets them; one that cannot be read is said so.
    const fs::path fresh = dir / "fresh.ini";
    ASSERT_TRUE(WriteTextFileAtomic(fresh, {"Other,Box,True"}).ok());
    ASSERT_TRUE(general.SaveFile(fresh).ok());
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(fresh, lines).ok());
    ASSERT_EQ(lines.size(), 1 + general.Lines().size());
    EXPECT_EQ(lines[0], "Other,Box,True");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GenSet,PrecessGroup,2"), lines.end());
    EXPECT_FALSE(general.LoadFile(dir / "missing.ini").ok());
}

} // namespace
} // namespace qor::shell
