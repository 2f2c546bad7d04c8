// The settings objects bound to their windows' controls: a change on either side reaches the
// other before any handler reads it, the object outlives its window, and its state lines
// rewrite a file without touching what it does not own.
#include "shell/Settings.h"

#include "core/BirthFields.h"
#include "core/Text.h"
#include "shell/ChartKind.h"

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
    test::TempDir dir;
    ProgramState s;
    ShellHooks hooks;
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

// The chart kind: a choice is not the chart's kind until it is applied, and leaving it takes it
// back; every change is said once, an application even when nothing changed (who follows the
// kind looks again).
TEST_F(SettingsObjectTest, TheChartKindIsChosenAppliedAndTakenBack) {
    ChartKind kind;
    std::vector<ChartKind::Change> heard;
    const int id = kind.Changed.Listen([&](ChartKind::Change c) { heard.push_back(c); });
    EXPECT_EQ(kind.Chosen(), (ChartKindValue{ChartType::Natal, 0}));

    kind.Choose({ChartType::Double, 9});
    EXPECT_EQ(kind.Applied().Type, ChartType::Natal);
    EXPECT_EQ(kind.MethodLetterToApply(), 0); // a single chart keeps the letter in force
    kind.Apply();
    EXPECT_EQ(kind.Applied(), (ChartKindValue{ChartType::Double, 9}));
    EXPECT_EQ(kind.MethodLetterToApply(), 'S');
    kind.ChooseMethod(10); // the method chosen in a double chart is the next applying's
    EXPECT_EQ(kind.MethodLetterToApply(), 'L');
    kind.ChooseType(ChartType::Horary);
    kind.Revert();
    EXPECT_EQ(kind.Chosen(), (ChartKindValue{ChartType::Double, 9}));
    kind.Apply();
    const std::vector<ChartKind::Change> expected = {
        ChartKind::Change::Chosen, ChartKind::Change::Applied, ChartKind::Change::Chosen,
        ChartKind::Change::Chosen, ChartKind::Change::Chosen,  ChartKind::Change::Applied};
    EXPECT_EQ(heard, expected);

    // A method outside the list is refused; the same choice again is no change.
    heard.clear();
    for (int bad : {-1, 14, 1000}) kind.ChooseMethod(bad);
    kind.Choose(kind.Chosen());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(kind.Chosen().Method, 9);
    kind.Changed.Unlisten(id);
    kind.Set({ChartType::Natal, 2});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(kind.Applied(), (ChartKindValue{ChartType::Natal, 2}));
}

// The kind's state lines: each kind and method read from the lines the window's state keeps,
// written back in place of its own lines with every other line byte for byte.
TEST_F(SettingsObjectTest, TheChartKindsStateLinesRoundTrip) {
    struct Case {
        const char *one, *horary, *two;
        std::string method;
        ChartKindValue expected;
    };
    const Case cases[] = {
        {"True", "False", "False", "Транзит"_cp, {ChartType::Natal, 0}},
        {"False", "True", "False", "Соляр"_cp, {ChartType::Horary, 9}},
        {"False", "False", "True", "Прогрессия лунара: 1сидерический месяц=1году"_cp,
         {ChartType::Double, 13}},
        {"False", "False", "True", "Синастрия"_cp, {ChartType::Double, 1}},
        {"False", "False", "True", "no such method", {ChartType::Double, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> file = {
            "ScreenSize,1280,1024",
            std::string("DataForm,OneButton,") + c.one,
            "DataForm,NameEdit,kept",
            std::string("DataForm,TwoButton,") + c.two,
            "//",
            "DataForm,ComboBox," + c.method,
            "GenSet,ComboBox,other",
            std::string("DataForm,HorarButton,") + c.horary,
            "DataForm,Size,1;2;3;4;"};
        ChartKind kind;
        kind.Load(ui::ParseStateLines(file));
        EXPECT_EQ(kind.Chosen(), c.expected) << c.method;
        EXPECT_EQ(kind.Applied(), ChartKindValue{}) << "loading applies nothing";
        std::vector<std::string> lines = file;
        EXPECT_EQ(kind.SaveInto(lines), 4u);
        std::vector<std::string> written = file;
        written[5] = "DataForm,ComboBox," + MethodItems()[static_cast<std::size_t>(c.expected.Method)];
        EXPECT_EQ(lines, written) << c.method;

        // Through a file: a fresh model reads what this one wrote.
        const fs::path path = dir.path() / "main.ini";
        ASSERT_TRUE(WriteTextFileAtomic(path, file).ok());
        ASSERT_TRUE(kind.SaveFile(path).ok());
        ChartKind fresh;
        ASSERT_TRUE(fresh.LoadFile(path).ok());
        EXPECT_EQ(fresh.Chosen(), c.expected);
        EXPECT_EQ(fresh.Lines(), kind.Lines());
    }
    // A file without the kind's lines gets them at its end; a missing one gets them alone.
    ChartKind kind;
    kind.Choose({ChartType::Double, 3});
    const fs::path other = dir.path() / "other.ini";
    ASSERT_TRUE(WriteTextFileAtomic(other, {"GenSet,SoundCheckBox,True"}).ok());
    ASSERT_TRUE(kind.SaveFile(other).ok());
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(other, lines).ok());
    std::vector<std::string> expected = {"GenSet,SoundCheckBox,True"};
    for (const std::string& l : kind.Lines()) expected.push_back(l);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(kind.Lines().back(), "DataForm,ComboBox," + MethodItems()[3]);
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
