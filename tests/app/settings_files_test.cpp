// The settings objects of the running program against the files it really writes: the state
// file of the windows and a natal-chart settings file read into fresh objects and written back
// give the same bytes; the command link's paths and the objects are one.
#include "MainWindowFixture.h"

#include "chart/KartForm.h"
#include "shell/Settings.h"
#include "sky/CosmosScreen.h"
#include "sky/SkySettings.h"
#include "shell/ChartKind.h"

#include <gtest/gtest.h>

namespace qor::shell {
namespace {

class SettingsFilesTest : public MainWindowTest {
protected:
    // Reads `file` into a fresh object of type T, writes it into a copy and compares the bytes.
    template <class T> void ExpectRoundTrip(const fs::path& file, const T& live) {
        T fresh;
        ASSERT_TRUE(fresh.LoadFile(file).ok()) << file;
        EXPECT_EQ(fresh.Lines(), live.Lines()) << fresh.Form();
        const fs::path copy = dir / "copy.ini";
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(fresh.SaveFile(copy).ok());
        std::string original, written;
        ASSERT_TRUE(ReadFileBytes(file, original).ok());
        ASSERT_TRUE(ReadFileBytes(copy, written).ok());
        EXPECT_EQ(written, original) << fresh.Form();
    }
};

TEST_F(SettingsFilesTest, TheStateFileRoundTripsThroughEveryObject) {
    // Values away from the defaults, set as the command link sets them.
    UICommands& c = program->Commands;
    for (const char* form : {"GenSet,", "GeoSet,", "KartForm,", "QorLoc,"})
        c.RunUICommand(form, "Show");
    c.RunUICommand("GenSet,PrecessGroup", "2");
    c.RunUICommand("GenSet,ToolCheckBox", "True");
    c.RunUICommand("GeoSet,ConturBox", "True");
    c.RunUICommand("KartForm,MinorCheck", "False");
    c.RunUICommand("KartForm,HistListMax", "77");
    c.RunUICommand("QorLoc,astCity", "Tula");
    EXPECT_EQ(program->Own<GeneralSettings>()->Precession, 2);
    EXPECT_TRUE(program->Own<GeneralSettings>()->ToolPanelFloating);
    EXPECT_TRUE(program->Own<MapSettings>()->Contour);
    EXPECT_FALSE(program->Own<NatalSettings>()->MinorCheck);
    EXPECT_EQ(program->Own<NatalSettings>()->HistListMax, 77);
    EXPECT_EQ(program->Own<OwnPlaceSettings>()->city, "Tula");

    ASSERT_TRUE(program->StateFiles.SaveMainIni());
    const fs::path mainIni = program->s.DataPath(program->StateFiles.MainIniName());
    ExpectRoundTrip(mainIni, program->Own<GeneralSettings>());
    ExpectRoundTrip(mainIni, program->Own<MapSettings>());
    ExpectRoundTrip(mainIni, program->Own<OwnPlaceSettings>());
    ExpectRoundTrip(mainIni, program->Own<NatalSettings>());
    ExpectRoundTrip(mainIni, program->Own<ChartKind>());

    // The per-window file of the windows that keep their state there when they close.
    for (const char* form : {"GenSet", "GeoSet", "QorLoc"})
        program->StateFiles.StoreFormSettings(*Screen().FindForm(form));
    ASSERT_TRUE(program->StateFiles.SaveFormIni());
    const fs::path formIni = program->s.DataPath(program->StateFiles.FormIniName());
    ExpectRoundTrip(formIni, program->Own<GeneralSettings>());
    ExpectRoundTrip(formIni, program->Own<MapSettings>());
    ExpectRoundTrip(formIni, program->Own<OwnPlaceSettings>());
}

TEST_F(SettingsFilesTest, ANatalSettingsFileRoundTrips) {
    auto* kart = dynamic_cast<chart::TKartForm*>(Screen().FindForm("KartForm"));
    ASSERT_TRUE(kart);
    kart->MajorCheck->SetChecked(false);
    fs::create_directories(program->s.DataPath("wrk"));
    const fs::path nch = program->s.DataPath("wrk\\mine.nch");
    ASSERT_TRUE(kart->SaveKartSettings(nch));
    ExpectRoundTrip(nch, program->Own<NatalSettings>());

    // Loading the file through the object sets the window.
    kart->MajorCheck->SetChecked(true);
    ASSERT_TRUE(program->Own<NatalSettings>().LoadFile(nch).ok());
    EXPECT_FALSE(kart->MajorCheck->Checked());
}

// Each settings window and its model are one, both ways: a control set as the state files set
// it is the model's value at once, and a value the model takes is in the control; each change
// is said by the model's change signal. The cosmos window is made on first use.
TEST_F(SettingsFilesTest, EveryWindowsControlsAndItsModelFollowEachOther) {
    struct Case {
        SettingsObject* model;
        const char* component;
        std::string a, b; // two values as the state files write them
    };
    GeneralSettings& general = program->Own<GeneralSettings>();
    MapSettings& map = program->Own<MapSettings>();
    OwnPlaceSettings& place = program->Own<OwnPlaceSettings>();
    SkySettings& sky = program->Own<SkySettings>();
    CosmosSettings& cosmos = program->Own<CosmosSettings>();
    const Case cases[] = {
        {&general, "SoundCheckBox", "False", "True"},
        {&general, "PrecessGroup", "2", "0"},
        {&general, "MoonParall", "False", "True"},
        {&general, "ToolCheckBox", "True", "False"},
        {&map, "ConturBox", "True", "False"},
        {&map, "PromptCheckBox", "False", "True"},
        {&map, "dTBox", "True", "False"},
        {&place, "astCity", "Tula", "Omsk"},
        {&place, "astdT", "+07:00", "+03:00"},
        {&sky, "SystemRadioGroup", "2", "1"},
        {&sky, "ViewGroup", "0", "1"},
        {&sky, "StarBox", "True", "False"},
        {&sky, "EcliptCheckBox", "False", "True"},
        {&sky, "Magn", "4", "6"},
        {&sky, "AxesGroup", "3", "0"},
        {&cosmos, "EqatorBox", "True", "False"},
        {&cosmos, "ImageBox", "False", "True"},
    };
    auto valueIn = [](const std::vector<std::string>& lines, const std::string& prefix) {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
        return std::string("(none)");
    };
    for (const Case& c : cases) {
        const std::string form = c.model->Form();
        const std::string prefix = form + "," + c.component + ",";
        TForm* window = Screen().Ensure(form);
        ASSERT_NE(window, nullptr) << form;
        auto control = [&] {
            std::vector<std::string> lines;
            WindowStateFiles::EncodeComponentState(form, *window->FindComponent(c.component), lines);
            return valueIn(lines, prefix);
        };
        program->StateFiles.ApplyComponentState(*window, c.component, c.b);
        int said = 0;
        const int id = c.model->Changed.Listen([&said] { ++said; });
        program->StateFiles.ApplyComponentState(*window, c.component, c.a);
        EXPECT_EQ(control(), c.a) << prefix;
        EXPECT_EQ(valueIn(c.model->Lines(), prefix), c.a) << prefix << " from the control";
        EXPECT_EQ(said, 1) << prefix;
        c.model->Load(ParseStateLines({prefix + c.b}));
        EXPECT_EQ(valueIn(c.model->Lines(), prefix), c.b) << prefix;
        EXPECT_EQ(control(), c.b) << prefix << " from the model";
        EXPECT_EQ(said, 2) << prefix;
        c.model->Load(ParseStateLines({prefix + c.b})); // no change, nothing said
        EXPECT_EQ(said, 2) << prefix;
        c.model->Changed.Unlisten(id);
    }
    // The screens read the models: the sphere's options and the cosmos view's.
    EXPECT_EQ(sky.Options().Magn, 6);
    EXPECT_EQ(sky.Options().AxisBody, 0);
    EXPECT_TRUE(sky.Options().Outside);
    EXPECT_FALSE(GatherCosmosOptions(*program).EqatorBox);
    cosmos.Set(&CosmosValues::Grid, true);
    EXPECT_TRUE(GatherCosmosOptions(*program).EqatorBox);
}

TEST_F(SettingsFilesTest, AChangeOfTheObjectIsWhatTheWindowsSave) {
    program->Own<MapSettings>().Set(&MapValues::Prompt, false);
    program->Own<OwnPlaceSettings>().Set(&OwnPlace::country, std::string("Chile"));
    ASSERT_TRUE(program->StateFiles.SaveMainIni());
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(program->s.DataPath(program->StateFiles.MainIniName()), lines).ok());
    auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(has("GeoSet,PromptCheckBox,False"));
    EXPECT_TRUE(has("QorLoc,astCountry,Chile"));
}

} // namespace
} // namespace qor::shell
