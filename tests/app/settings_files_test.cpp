// The settings objects of the running program against the files it really writes: the state
// file of the windows and a natal-chart settings file read into fresh objects and written back
// give the same bytes; the command link's paths and the objects are one.
#include "MainWindowFixture.h"

#include "chart/KartForm.h"
#include "shell/Settings.h"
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
    EXPECT_FALSE(program->Own<NatalSettings>()->Minor);
    EXPECT_EQ(program->Own<NatalSettings>()->HistoryMax, "77");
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
