// The whole program started offscreen: the language switches, the check of the required files
// in an empty program folder, the ordered start-up in a complete one, the state files written
// at close and read at the next start, a failed step, and the session's save request.
#include "app/Subsystems.h"
#include "chart/HistoryFile.h"
#include "core/Aspects.h"
#include "shell/AspectPageModel.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Kepler.h"
#include "core/ProgramFolder.h"
#include "core/Text.h"
#include "geo/Atlas.h"
#include "geo/Coast.h"
#include "geo/GeoMap.h"
#include "shell/ChartKind.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/StartForms.h"
#include "shell/Tech.h"
#include "sky/SkyData.h"
#include "sky/StarTable.h"
#include "support/ComputerZone.h"
#include "support/Controls.h"
#include "support/QtApp.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <tuple>

#include <unistd.h>

namespace qor::shell {
namespace startup_test {
namespace {

using namespace ui;
namespace fs = std::filesystem;

const fs::path kData = fs::path(qor::test::SourceDir()) / "data";

TEST(Language, OnlyTheExactSwitchesCount) {
    struct Case {
        std::vector<std::string> args;
        bool russianLocale;
        bool english;
    };
    const Case cases[] = {
        {{}, true, false},
        {{}, false, true},
        {{"/e"}, true, true},
        {{"/r"}, false, false},
        {{"/e", "/r"}, true, true},       // English wins
        {{"/etc/qor.cfg"}, true, false},  // a path is no switch
        {{"/rdata"}, false, true},        //
        {{"/E"}, true, false},            // case counts
        {{"chart.qor", "/e"}, true, true} //
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseEnglishMode(c.args, c.russianLocale), c.english)
            << (c.args.empty() ? "" : c.args[0]) << " locale ru " << c.russianLocale;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        Screen().SetDialogs(&dialogs);
        Screen().SetSize(1280, 1024);
    }
    void TearDown() override {
        Stop();
        Screen().SetDialogs(nullptr);
        Screen().SetSize(0, 0);
    }
    void Seed() { ASSERT_TRUE(SeedProgramFolder(kData, dir.path()).ok()); }
    // Starts the program in the folder; the exit status of the start.
    int Start(std::vector<std::string> args = {}, std::function<void(Program&)> before = {}) {
        Stop();
        program = std::make_unique<Program>(dir.path());
        app::RegisterSubsystems(*program);
        if (before) before(*program);
        EntryOptions o;
        o.args = std::move(args);
        o.runLoop = false;
        o.russianLocale = 1;
        return ProgramEntry(*program, o);
    }
    void Stop() { program.reset(); }
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        ReadTextLines(dir / "qorstart.log", lines);
        return lines;
    }

    test::TempDir dir;
    AnsweringDialogs dialogs;
    std::unique_ptr<Program> program;
};

// One program per folder: a second start in a folder another program holds names that program
// and ends with status 1 before it touches the folder (the start log stays the first's);
// without a display it opens no window that nobody could close.
TEST_F(StartupTest, ASecondProgramInTheFolderSaysWhoHoldsItAndEnds) {
    Seed();
    ASSERT_EQ(Start({"/e"}), 0);
    const std::string log = test::TempDir::Read(dir / "qorstart.log");
    auto second = std::make_unique<Program>(dir.path());
    app::RegisterSubsystems(*second);
    EntryOptions o;
    o.args = {"/e"};
    o.runLoop = false;
    dialogs.asked.clear();
    testing::internal::CaptureStderr();
    const int status = ProgramEntry(*second, o);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("The program folder " + dir.path().string() + " is in use"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << said;
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(test::TempDir::Read(dir / "qorstart.log"), log);
    EXPECT_TRUE(program->Form1->Started);
    second.reset();
    // the first program's end lets the folder go
    Stop();
    EXPECT_EQ(Start({"/e"}), 0);
}

// The toolkit's file window keeps its last folder between runs: in the program folder, never
// in the user's own folders (a HOME of nothing stays empty).
TEST_F(StartupTest, AFileWindowWritesNothingOutsideTheProgramFolder) {
    Seed();
    test::TempDir userHome;
    const std::string configHome = (userHome / ".config").string();
    const char* const oldHome = std::getenv("HOME");
    const char* const oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keepHome = oldHome ? oldHome : "", keepConfig = oldConfig ? oldConfig : "";
    ::setenv("HOME", userHome.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(Start({"/e"}), 0);
    QtDialogs real;
    Screen().SetDialogs(&real);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    closer.start(50);
    fs::path file = dir / "Wrk" / "chart.txt";
    EXPECT_FALSE(Screen().Dlg().OpenFile("Open", "Text files (*.txt)|*.txt", file));
    closer.stop();
    Screen().SetDialogs(&dialogs);
    Stop();
    if (oldHome)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    std::vector<std::string> outside;
    for (const auto& e : fs::recursive_directory_iterator(userHome.path()))
        outside.push_back(e.path().string());
    EXPECT_TRUE(outside.empty()) << outside.front();
    // the window's state went into the program folder
    EXPECT_NE(test::TempDir::Read(dir / "QtProject.conf").find("lastVisited"), std::string::npos);
}

TEST_F(StartupTest, EmptyFolderListsEveryRequiredFileOfTheLanguageAndFails) {
    const std::string images =
        "img\\p2.img, img\\p3.img, img\\p4.img, img\\p5.img, img\\p6.img, img\\p7.img, "
        "img\\p8.img, img\\p9.img, img\\p10.img, bor6.qor, ";
    const std::string russian = "planets.ndx, planets.dat, planets.mdb, yale.mdb, yale.nme, "
                                "coast.dat, coast.ptr, chiron.dat, font16.fnt, ijtitul1.qor, "
                                "ijtitul2.qor, codreg.ctm, correc.ctm, variat.ctm, geocr.atl, "
                                "geonr.atl, yale.cmm, rtext.txt, " +
                                images;
    const std::string english = "planets.ndx, planets.dat, planets.mdb, yale.mdb, yale.nme, "
                                "coast.dat, coast.ptr, chiron.dat, font16.fnt, ijtitul1.qor, "
                                "ijtitul2.qor, geoc.atl, geon.atl, yale.cmm, etext.txt, "
                                "country.atl, " +
                                images;
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, MsgKind::Error);
    EXPECT_EQ(dialogs.asked[0].text, Cp("Отсутствуют следующие файлы: ") + "\r\n" + russian +
                                         "\r\n" + Cp("Запуск QOR невозможен"));
    const auto log = Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "QOR 5.12.0.12");
    EXPECT_EQ(log[1].substr(0, 6), "Start ");
    EXPECT_EQ(log[2], "Screen Resolution 1280x1024");
    EXPECT_EQ(log[3], "DefFontCharSet 204");
    EXPECT_EQ(log[4], russian);
    EXPECT_FALSE(fs::exists(dir / "main.ini"));

    dialogs.asked.clear();
    EXPECT_EQ(Start({"/e"}), 1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "There are no following files: \r\n" + english + "\r\nImpossible to run QOR");
}

TEST_F(StartupTest, AStartLogThatCannotBeWrittenIsToldAndEndsTheStart) {
    Seed();
    fs::create_directory(dir / "qorstart.log"); // a folder where the log should go
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("qorstart.log"), std::string::npos);
    EXPECT_FALSE(program->Form1->Started);
}

TEST_F(StartupTest, OneMissingFileIsNamedAlone) {
    Seed();
    fs::remove(dir / "bor6.qor");
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("\r\nbor6.qor, \r\n"), std::string::npos);
}

// "Now" is one instant: the computer's UTC clock told in the own place's zone (Moscow's +03:00
// until the user sets another), whatever zone the computer keeps. The first chart, the
// background chart, the start record the day summary reads, the asteroid window's time label
// and the birth-data window's Now button all hold it.
TEST_F(StartupTest, EveryNowIsTheOwnPlacesWhateverTheComputersZone) {
    Seed();
    auto utcOf = [](const ChartMoment& c) {
        const QDateTime local(QDate(c.ChartYear, c.ChartMonth, c.ChartDay),
                              QTime(c.ChartHour, c.ChartMinute, c.ChartSecond), Qt::UTC);
        return local.toSecsSinceEpoch() - c.ChartZone * 60LL;
    };
    auto utcOfRecord = [&](const DatRec& r) {
        ProgramState unpacked;
        EXPECT_TRUE(UnpackDatRecToChart(unpacked, r)) << r[kRecDate] << " " << r[kRecTime];
        EXPECT_EQ(unpacked.ChartZone, 180) << r[kRecZone];
        return utcOf(unpacked);
    };
    for (const char* tz : {"UTC0", "<-05>5", "<+0930>-9:30"}) {
        test::ComputerZoneAs computer(tz);
        const long long before = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(Start(), 0) << tz;
        const long long after = QDateTime::currentSecsSinceEpoch();
        const ProgramState& s = program->s;
        EXPECT_EQ(s.ChartZone, 180) << tz;
        for (const long long utc : {utcOf(s), utcOfRecord(s.DatRec1), utcOfRecord(s.DatRec2),
                                    utcOfRecord(s.DatRecStart)}) {
            EXPECT_GE(utc, before) << tz;
            EXPECT_LE(utc, after) << tz;
        }
        EXPECT_EQ(s.AsteroidTimeText, AsteroidTimeText(s)) << tz;
        EXPECT_NE(s.AsteroidTimeText.find("+03:00"), std::string::npos) << s.AsteroidTimeText;

        TForm* data = Screen().FindForm("DataForm");
        ASSERT_NE(data, nullptr);
        data->Find<TEdit>("TimeEdit")->SetText("00:00:00");
        data->Find<TEdit>("dTEdit")->SetText("+10:00");
        const long long pressed = QDateTime::currentSecsSinceEpoch();
        data->Find<TButton>("RealBtn")->Click();
        DatRec fields;
        fields[kRecDate] = test::ControlText("DataForm", "DateEdit");
        fields[kRecTime] = test::ControlText("DataForm", "TimeEdit");
        fields[kRecZone] = test::ControlText("DataForm", "dTEdit");
        fields[kRecLat] = test::ControlText("DataForm", "LatEdit");
        fields[kRecLong] = test::ControlText("DataForm", "LongEdit");
        EXPECT_EQ(fields[kRecZone], "+03:00") << tz;
        const long long now = utcOfRecord(fields);
        EXPECT_GE(now, pressed) << tz;
        EXPECT_LE(now, QDateTime::currentSecsSinceEpoch()) << tz;
    }
}

// The start's birth data is a value of its own: the chart, both data sets, their applied copies
// and the start record hold the own place at the computer's moment, whole to the second, with
// the birth-data window or without one to show them.
TEST_F(StartupTest, TheStartsBirthDataNeedsNoBirthDataWindow) {
    Seed();
    auto withoutWindow = [](Program& p) {
        p.FormClasses.Register("DataForm", [] { return new PlaceholderForm("DataForm", "Data"); });
    };
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "the birth-data window" : "no birth-data window");
        const long long before = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(Start({}, window ? std::function<void(Program&)>{} : withoutWindow), 0);
        const long long after = QDateTime::currentSecsSinceEpoch();
        const ProgramState& s = program->s;
        const OwnPlace own = program->Own<OwnPlaceSettings>().Get();
        EXPECT_EQ(s.DatRec1[kRecCity], own.city);
        EXPECT_EQ(s.DatRec1[kRecCountry], own.country);
        EXPECT_EQ(s.DatRec2, s.DatRec1);
        EXPECT_EQ(s.DatRec1Applied, s.DatRec1);
        EXPECT_EQ(s.DatRecStart, s.DatRec1);
        ProgramState unpacked;
        ASSERT_TRUE(UnpackDatRecToChart(unpacked, s.DatRec1)) << s.DatRec1[kRecDate];
        const ChartMoment& c = unpacked;
        EXPECT_EQ(c, s.Moment());
        const QDateTime local(QDate(c.ChartYear, c.ChartMonth, c.ChartDay),
                              QTime(c.ChartHour, c.ChartMinute, c.ChartSecond), Qt::UTC);
        const long long utc = local.toSecsSinceEpoch() - c.ChartZone * 60LL;
        EXPECT_GE(utc, before);
        EXPECT_LE(utc, after);
    }
}

// The start reads the settings models, not the windows: with the birth-data, own-place,
// general and map settings windows all empty stand-ins, the saved state still makes the first
// chart: the own place's moment and place in a natal chart when the last chart is not asked
// for, else the history's last chart again with its kind and method.
TEST_F(StartupTest, TheFirstChartComesFromTheModelsWithNoSettingsWindow) {
    Seed();
    auto withoutWindows = [](Program& p) {
        for (const char* name : {"DataForm", "QorLoc", "GenSet", "GeoSet"})
            p.FormClasses.Register(name, [name] { return new PlaceholderForm(name, name); });
    };
    const std::string deg(1, '\xB0');
    const std::string place = ";+04:00;53" + deg + "12'N; 50" + deg + "06'E;Samara;Russia;M;;";
    ASSERT_TRUE(WriteTextFileAtomic(dir / "CHist.ini",
                                    {"Соляр"_cp + ";Radix;15.06.1990;14:30:00" + place +
                                     "Return;15.06.2026;09:00:00" + place})
                    .ok());
    for (const bool lastChart : {false, true}) {
        SCOPED_TRACE(lastChart ? "the last chart again" : "a natal chart now");
        const std::vector<std::string> state = {
            "ScreenSize,1280,1024",
            "QorLoc,astdT,+07:00",
            "QorLoc,astLat,55" + deg + "02'N",
            "QorLoc,astLong,082" + deg + "55'E",
            "QorLoc,astCity,Novosibirsk",
            "QorLoc,astCountry,Russia",
            std::string("GenSet,LastChartRunBox,") + (lastChart ? "True" : "False"),
            "GenSet,BckRealStartBox,False",
            "DataForm,OneButton,False",
            "DataForm,TwoButton,True",
            "DataForm,ComboBox," + "Соляр"_cp};
        ASSERT_TRUE(WriteTextFileAtomic(dir / "main.ini", state).ok());
        ASSERT_EQ(Start({}, withoutWindows), 0);
        const ProgramState& s = program->s;
        const ChartKind& kind = program->Own<ChartKind>();
        EXPECT_EQ(program->Own<OwnPlaceSettings>()->city, "Novosibirsk");
        EXPECT_NE(s.PlanetLon[1], 0);
        if (lastChart) {
            EXPECT_EQ(s.DatRec1Applied[kRecName], "Radix");
            EXPECT_EQ(s.DatRec2Applied[kRecName], "Return");
            EXPECT_EQ(kind.Applied(), (ChartKindValue{ChartType::Double, 9}));
            EXPECT_TRUE(program->Flags.DoubleChart);
            EXPECT_EQ(s.DynMethod, 'S');
            EXPECT_EQ(s.ChartYear, 1990);
            EXPECT_EQ(s.ChartZone, 240);
        } else {
            EXPECT_EQ(s.DatRec1[kRecCity], "Novosibirsk");
            EXPECT_EQ(s.DatRec1Applied, s.DatRec1);
            EXPECT_EQ(s.ChartZone, 420);
            EXPECT_NEAR(s.ChartLat / kDegToRad, 55 + 2 / 60.0, 1e-9);
            EXPECT_NEAR(s.ChartLong / kDegToRad, 82 + 55 / 60.0, 1e-9);
            EXPECT_EQ(kind.Chosen().Type, ChartType::Natal);
            EXPECT_FALSE(program->Flags.DoubleChart);
        }
        Stop();
    }
}

TEST_F(StartupTest, CompleteFolderRunsEveryStepInOrderAndKeepsTheStateBetweenRuns) {
    Seed();
    ASSERT_EQ(Start(), 0);
    TForm1* form1 = program->Form1;
    ASSERT_TRUE(form1->Started);
    EXPECT_TRUE(program->Flags.Ready);
    EXPECT_TRUE(program->Tech->Clocks.MainClock->Enabled());
    EXPECT_EQ(program->Tech->Clocks.MainClock->Interval(), 500);
    EXPECT_TRUE(form1->FirstTick);
    EXPECT_GE(program->Tech->RefreshCount, 1);
    EXPECT_NE(program->s.PlanetLon[1], 0); // the first chart was computed
    EXPECT_EQ(program->Flags.ScreenMode, 'W');
    EXPECT_EQ(program->Flags.AspTablAccur, 'Y');
    EXPECT_GT(program->Find<SkyData>()->Stars.StarCount, 9000);
    EXPECT_TRUE(program->Find<Atlas>()->ready);
    // the chart starts at the computer's moment
    const QDate today = QDate::currentDate();
    const ProgramState& s = program->s;
    EXPECT_EQ(QDate(s.ChartYear, s.ChartMonth, s.ChartDay).daysTo(today) <= 1, true);
    // in the own place's zone (Moscow's until the user sets another)
    EXPECT_EQ(test::ControlText("QorLoc", "astdT"), "+03:00");
    EXPECT_EQ(s.ChartZone, 180);
    // its record gives the same moment back, and is the start record
    ProgramState unpacked;
    unpacked.Report = s.Report;
    ASSERT_TRUE(UnpackDatRecToChart(unpacked, s.DatRec1));
    EXPECT_EQ(unpacked.ChartDay, s.ChartDay);
    EXPECT_EQ(unpacked.ChartYear, s.ChartYear);
    EXPECT_EQ(unpacked.ChartHour * 3600 + unpacked.ChartMinute * 60 + unpacked.ChartSecond,
              s.ChartHour * 3600 + s.ChartMinute * 60 + s.ChartSecond);
    EXPECT_EQ(unpacked.ChartZone, s.ChartZone);
    EXPECT_EQ(s.DatRecStart, s.DatRec1);

    const std::vector<std::string> steps = {"QOR 5.12.0.12",
                                            "Loading ...",
                                            "Creating \"DataForm\" OK",
                                            "Creating \"Tech\" OK",
                                            "Creating \"KartForm\" OK",
                                            "Creating \"sky\" OK",
                                            "Creating \"GeoSet\" OK",
                                            "Creating \"GenSet\" OK",
                                            "Creating \"mStar\" OK",
                                            "Creating \"Pars\" OK",
                                            "Creating \"Paragr\" OK",
                                            "Creating \"QorLoc\" OK",
                                            "Loading Fonts ...",
                                            "Loading WinstarTT result = 0",
                                            "Loading Winstar result = 0",
                                            "Loading QOR.TTF result = 1",
                                            "Loading Forms ...",
                                            "Aspect data ... ",
                                            "Init GeoMap ...",
                                            "Cities database ...",
                                            "Planet database ...",
                                            "Init orbites ...",
                                            "Asteroids ...",
                                            "Set real time ...",
                                            "Calculation ...",
                                            "Player OK",
                                            "QOR start OK",
                                            "Ready"};
    const auto log = Log();
    std::vector<std::string> seen;
    for (const std::string& line : log)
        if (std::find(steps.begin(), steps.end(), line) != steps.end()) seen.push_back(line);
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(log.back(), "Ready");

    // every long-lived window exists under its name, the hidden ones too (made when asked for)
    for (const char* name :
         {"DataForm", "Tech", "KartForm", "sky", "GeoSet", "Interp", "GenSet", "ImgDes", "OrbitSet",
          "mStar", "SetBase", "Pars", "Intxt", "ExctAsp", "IntSet", "Paragr", "QorLoc"})
        EXPECT_TRUE(program->Tech->FormExists(name)) << name;
    // no state file yet: the default layout for this screen, and its note
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], GetMsgText(program->s, 154));
    EXPECT_EQ(form1->Width(), 1280 * 2 / 3); // two thirds of the 1280 x 1024 screen

    // the user's choices of this run
    program->Flags.ScreenMode = 'S';
    program->Tech->Fonts.WindowFont = FontSpec{204, 0, "Arial", 12, fsBold};
    program->Tech->Fonts.SaveFontSetting();
    form1->SetBounds(40, 50, 900, 600);
    form1->Close();
    EXPECT_FALSE(program->Flags.Ready);
    EXPECT_FALSE(program->Tech->Clocks.MainClock->Enabled());
    ASSERT_TRUE(fs::exists(dir / "main.ini"));
    ASSERT_TRUE(fs::exists(dir / "Form.ini"));

    dialogs.asked.clear();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(program->Flags.ScreenMode, 'S');
    EXPECT_EQ(program->Form1->Prefer->Text(), "SNOY");
    EXPECT_EQ(program->Tech->Fonts.WindowFont, (FontSpec{204, 0, "Arial", 12, fsBold}));
    EXPECT_EQ(program->Form1->Width(), 900);
    EXPECT_TRUE(dialogs.Messages().empty()); // no layout note once the state is kept
}

TEST_F(StartupTest, TheSavedPreferencesChooseTheScreenAndTheAccuracy) {
    Seed();
    ASSERT_EQ(Start(), 0);
    program->Form1->Close();
    auto startWith = [&](const std::string& prefer) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadTextLines(dir / "main.ini", lines).ok());
        for (std::string& l : lines)
            if (l.rfind("Form1,Prefer,", 0) == 0) l = "Form1,Prefer," + prefer;
        EXPECT_TRUE(WriteTextFileAtomic(dir / "main.ini", lines).ok());
        EXPECT_EQ(Start(), 0);
        const std::pair<char, char> got{program->Flags.ScreenMode, program->Flags.AspTablAccur};
        program->Form1->Close();
        return got;
    };
    struct Case {
        const char* prefer;
        char screen, accuracy;
    };
    for (const Case c : {Case{"CNOX", 'C', 'X'}, Case{"MNON", 'W', 'N'}, Case{"GNO", 'G', 'Y'},
                         Case{"", 'W', 'Y'}, Case{"xNOY", 'W', 'Y'}, Case{"VMOY", 'V', 'Y'}})
        EXPECT_EQ(startWith(c.prefer), std::make_pair(c.screen, c.accuracy)) << c.prefer;
}

TEST_F(StartupTest, ShowingTheMainWindowAgainRepeatsNothing) {
    Seed();
    ASSERT_EQ(Start(), 0);
    const auto log = Log();
    const int refreshes = program->Tech->RefreshCount;
    program->Form1->hide();
    program->Form1->show();
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(program->Tech->RefreshCount, refreshes);
    int dataForms = 0;
    for (TForm* f : Screen().Forms()) dataForms += f->Name() == "DataForm";
    EXPECT_EQ(dataForms, 1);
}

TEST_F(StartupTest, TheStartSoundDecidesWhetherSoundsStayOn) {
    Seed();
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* logged;
    };
    const Case cases[] = {
        {"a wave file", [] {}, "Player OK"},
        {"no wave file", [&] { dir.Write("Oracl.wav", "not a sound"); }, "Player Error"},
        {"no file", [&] { fs::remove(dir / "Oracl.wav"); }, "No file Oracl.wav"},
    };
    for (const Case& c : cases) {
        c.prepare();
        ASSERT_EQ(Start(), 0) << c.what;
        const auto log = Log();
        EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end()) << c.what;
        program->Form1->Close();
    }
}

TEST_F(StartupTest, AFailedStepIsToldLoggedAndEndsWithAFailureStatus) {
    Seed();
    ASSERT_EQ(Start(), 0);
    program->Form1->Close();
    const std::string savedState = [&] {
        std::string bytes;
        ReadFileBytes(dir / "main.ini", bytes);
        return bytes;
    }();
    ASSERT_FALSE(savedState.empty());

    // a damaged symbol font: the file is there but cannot be read; the start names it and
    // offers the shipped copy, which this time is declined: nothing changes
    std::string font;
    ASSERT_TRUE(ReadFileBytes(dir / "font16.fnt", font).ok());
    const std::string damaged = font.substr(0, 100);
    ASSERT_TRUE(SaveFileAtomic(dir / "font16.fnt", damaged).ok());
    dialogs.asked.clear();
    dialogs.messageAnswers = {MsgResult::No, MsgResult::No, MsgResult::No};
    EXPECT_EQ(Start(), 2);
    EXPECT_FALSE(program->Form1->Started);
    EXPECT_FALSE(program->Tech->Clocks.MainClock->Enabled());
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back(), BuiltInMsgText(program->s, 3, "font16.fnt"));
    EXPECT_EQ(test::TempDir::Read(dir / "font16.fnt"), damaged);
    EXPECT_FALSE(fs::exists(dir / "font16.fnt.damaged"));
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().substr(0, 13), "Start failed:");
    EXPECT_NE(log.back().find("font16.fnt"), std::string::npos);

    // closing after a failed start saves nothing: the last good state stays
    program->Form1->Close();
    std::string after;
    ReadFileBytes(dir / "main.ini", after);
    EXPECT_EQ(after, savedState);

    // Taken, the offer puts the shipped copy back and keeps the damaged file beside it; the
    // next start runs.
    dialogs.asked.clear();
    dialogs.messageAnswers.clear();
    EXPECT_EQ(Start(), 2);
    ASSERT_GE(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages().back(), BuiltInMsgText(program->s, 4));
    EXPECT_EQ(test::TempDir::Read(dir / "font16.fnt"), font);
    EXPECT_EQ(test::TempDir::Read(dir / "font16.fnt.damaged"), damaged);
    EXPECT_EQ(Log().back(), "Put back font16.fnt, the damaged file kept as font16.fnt.damaged");
    EXPECT_EQ(Start(), 0);
    program->Form1->Close();
}

// A folder where a required file belongs is named as it is spelled there and as a folder, not
// as a missing file, with the offer of the shipped copy; taken, the folder is kept beside.
TEST_F(StartupTest, AFolderWhereARequiredFileBelongsIsNamedAndTheCopyOffered) {
    Seed();
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        const fs::path file = ResolvePath(dir.path(), "planets.dat");
        const std::string shipped = test::TempDir::Read(file);
        ASSERT_FALSE(shipped.empty());
        fs::remove(file);
        fs::create_directories(dir / "planets.DAT" / "inside");
        dialogs.asked.clear();
        dialogs.messageAnswers = {english ? MsgResult::Yes : MsgResult::No};
        EXPECT_EQ(Start({english ? "/e" : "/r"}), 1);
        const auto messages = dialogs.Messages();
        ASSERT_FALSE(messages.empty());
        const std::string named =
            "planets.DAT: " +
            (english ? std::string("a folder stands in its place") : Cp("на его месте папка"));
        EXPECT_EQ(messages[0], BuiltInMsgText(program->s, 3, named));
        for (const auto& m : messages)
            EXPECT_EQ(m.find(BuiltInMsgText(program->s, 2, "").substr(0, 10)), std::string::npos);
        if (english) {
            EXPECT_EQ(messages.back(), BuiltInMsgText(program->s, 4));
            EXPECT_TRUE(test::TempDir::Read(ResolvePath(dir.path(), "planets.dat")) == shipped);
            EXPECT_TRUE(fs::is_directory(dir / "planets.DAT.damaged" / "inside"));
            Stop();
            EXPECT_EQ(Start({"/e"}), 0);
            program->Form1->Close();
            Stop();
            fs::remove_all(dir / "planets.DAT.damaged");
        } else {
            EXPECT_TRUE(fs::is_directory(dir / "planets.DAT" / "inside")); // declined: as it was
            Stop();
            fs::remove_all(dir / "planets.DAT");
            std::ofstream(dir / "PLANETS.DAT", std::ios::binary) << shipped;
        }
    }
}

// The damaged file is named in both languages, with what the program does about it.
TEST(DamagedFilesText, NamesTheFilesAndOffersTheShippedCopies) {
    ProgramState s;
    for (const bool english : {true, false}) {
        s.EnglishMode = english;
        const std::string text = BuiltInMsgText(s, 3, "bor6.qor\r\nyale.mdb");
        EXPECT_NE(text.find("\r\nbor6.qor\r\nyale.mdb\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find(".damaged"), std::string::npos);
        EXPECT_EQ(text.find('%'), std::string::npos);
        for (int n : {3, 4, 5}) EXPECT_NE(BuiltInMsgText(s, n), BuiltInMsgText(s, 1));
    }
}

// The subsystems' start-up steps run stage by stage at their places in the start-up, in the
// order they were registered within a stage; what they load is there for the later stages.
TEST_F(StartupTest, StartStepsRunByStageInRegistrationOrder) {
    Seed();
    program = std::make_unique<Program>(dir.path());
    app::RegisterSubsystems(*program);
    std::vector<std::string> ran;
    const std::pair<StartStage, const char*> steps[] = {
        {StartStage::FirstChart, "FirstChart"}, {StartStage::Captions, "Captions"},
        {StartStage::Orbits, "Orbits"},         {StartStage::Map, "Map"},
        {StartStage::Asteroids, "Asteroids"},   {StartStage::Fonts, "Fonts"},
        {StartStage::Atlas, "Atlas"},           {StartStage::Views, "Views"},
        {StartStage::Bodies, "Bodies"},         {StartStage::Orbits, "Orbits2"}};
    for (const auto& [stage, name] : steps)
        program->Svc.AddStartStep(stage, name, [&ran, name = std::string(name)] {
            // the splash window shows the start-up's step text of the moment
            const TForm* splash = Screen().FindForm("Form2");
            ran.push_back(name + " @" + (splash ? Trim(splash->Caption()) : std::string()));
        });
    // the sky's catalogues are loaded before a step registered after them at the same stage
    int starsAtOrbits2 = -1;
    program->Svc.AddStartStep(StartStage::Orbits, "stars", [this, &starsAtOrbits2] {
        starsAtOrbits2 = program->Find<SkyData>()->Stars.StarCount;
    });
    EntryOptions o;
    o.runLoop = false;
    o.russianLocale = 1;
    ASSERT_EQ(ProgramEntry(*program, o), 0);
    EXPECT_EQ(
        ran, (std::vector<std::string>{"Captions @Loading Forms ...", "Fonts @Loading Forms ...",
                                       "Views @Aspect data ...", "Map @Init GeoMap ...",
                                       "Atlas @Cities database ...", "Bodies @Planet database ...",
                                       "Orbits @Init orbites ...", "Orbits2 @Init orbites ...",
                                       "Asteroids @Asteroids ...", "FirstChart @Calculation ..."}));
    EXPECT_GT(starsAtOrbits2, 9000);
}

// The atlas and the sky's catalogues are read on a worker while the splash pauses: what the
// start-up holds is what each load reads on its own, taken at its step.
TEST_F(StartupTest, TheCataloguesReadWhileTheSplashPausesAreThoseOfTheirLoads) {
    Seed();
    for (const bool english : {false, true}) {
        program = std::make_unique<Program>(dir.path());
        app::RegisterSubsystems(*program);
        StarCatalogue starsAtOrbits; // before the first chart sorts them
        program->Svc.AddStartStep(StartStage::Orbits, "stars", [this, &starsAtOrbits] {
            starsAtOrbits = program->Find<SkyData>()->Stars;
        });
        EntryOptions o;
        o.runLoop = false;
        o.russianLocale = english ? 0 : 1;
        ASSERT_EQ(ProgramEntry(*program, o), 0);
        ASSERT_EQ(program->s.EnglishMode, english);

        ProgramState own;
        own.ProgramFolder = dir.path();
        own.EnglishMode = english;
        StarCatalogue stars;
        DeepCatalogue deep;
        AsteroidCatalogue asteroids;
        Atlas atlas;
        ASSERT_TRUE(LoadYaleCatalogue(own, stars));
        ASSERT_TRUE(LoadDeepObj(own, deep));
        ASSERT_TRUE(LoadAsteroidCatalogue(own, asteroids));
        ASSERT_TRUE(LoadAtlas(own, atlas));

        ASSERT_EQ(starsAtOrbits.StarCount, stars.StarCount) << english;
        EXPECT_EQ(starsAtOrbits.StarNames, stars.StarNames);
        EXPECT_EQ(starsAtOrbits.StarComments, stars.StarComments);
        EXPECT_EQ(starsAtOrbits.StarRA2000, stars.StarRA2000);
        EXPECT_EQ(starsAtOrbits.StarDec2000, stars.StarDec2000);
        for (int i = 1; i <= stars.StarCount; ++i) {
            const YaleRec &a = starsAtOrbits.YaleStars[i], &b = stars.YaleStars[i];
            ASSERT_EQ(std::tie(a.HD, a.BS, a.NameOffset, a.Designation, a.PmRA, a.Mag),
                      std::tie(b.HD, b.BS, b.NameOffset, b.Designation, b.PmRA, b.Mag))
                << "star " << i;
        }
        const SkyData& sky = *program->Find<SkyData>();
        // the first chart sorted them by name, as the star table sorts
        SortStarsAll(own, stars, 0);
        ASSERT_EQ(sky.Stars.StarCount, stars.StarCount);
        for (int i = 1; i <= stars.StarCount; ++i)
            ASSERT_EQ(sky.Stars.YaleStars[i].HD, stars.YaleStars[i].HD) << "sorted star " << i;
        ASSERT_EQ(sky.Deep.DeepCount, deep.DeepCount);
        for (int i = 1; i <= deep.DeepCount; ++i) {
            const DeepRec &a = sky.Deep.DeepObjs[i], &b = deep.DeepObjs[i];
            ASSERT_EQ(std::tie(a.NameRus, a.NameEng, a.RA2000, a.Dec2000, a.Mag, a.Comment),
                      std::tie(b.NameRus, b.NameEng, b.RA2000, b.Dec2000, b.Mag, b.Comment))
                << "object " << i;
        }
        ASSERT_EQ(sky.Asteroids.AstCount, asteroids.AstCount);
        for (int i = 1; i <= asteroids.AstCount; ++i) {
            const AstRec &a = sky.Asteroids.AstCatalogue[i], &b = asteroids.AstCatalogue[i];
            ASSERT_EQ(std::tie(a.Name, a.M, a.Peri, a.Node, a.Incl, a.Ecc, a.Axis, a.Epoch, a.N),
                      std::tie(b.Name, b.M, b.Peri, b.Node, b.Incl, b.Ecc, b.Axis, b.Epoch, b.N))
                << "asteroid " << i;
        }
        const Atlas& held = *program->Find<Atlas>();
        EXPECT_TRUE(held.ready);
        EXPECT_EQ(held.generation, 1u);
        EXPECT_EQ(held.files.coords, atlas.files.coords);
        EXPECT_EQ(held.files.names, atlas.files.names);
        EXPECT_EQ(held.coords, atlas.coords);
        EXPECT_EQ(held.coordBytes, atlas.coordBytes);
        EXPECT_EQ(held.zones, atlas.zones);
        EXPECT_EQ(held.regions.lines, atlas.regions.lines);
        EXPECT_EQ(held.countries.byCode, atlas.countries.byCode);
        // the coastlines as read and their land as decoded at the map's step
        CoastFiles coast;
        ASSERT_TRUE(OpenCoastFiles(own, coast));
        const std::vector<GeoLandPolygon> land = DecodeLandPolygons(own, coast);
        const GeoMapState& map = *program->Find<GeoMapState>();
        ASSERT_TRUE(map.coast.open);
        EXPECT_EQ(map.coast.deltas, coast.deltas);
        ASSERT_EQ(map.coast.index.size(), coast.index.size());
        for (std::size_t i = 0; i < coast.index.size(); ++i) {
            const CoastPtrRec &a = map.coast.index[i], &b = coast.index[i];
            ASSERT_EQ(std::tie(a.end, a.x0, a.y0, a.flags, a.next),
                      std::tie(b.end, b.x0, b.y0, b.flags, b.next))
                << "chain " << i + 1;
        }
        ASSERT_GT(land.size(), 100u);
        ASSERT_EQ(map.land.size(), land.size());
        for (std::size_t i = 0; i < land.size(); ++i) {
            const GeoLandPolygon &a = map.land[i], &b = land[i];
            ASSERT_EQ(std::tie(a.minX, a.maxX, a.minY, a.maxY),
                      std::tie(b.minX, b.maxX, b.minY, b.maxY))
                << "polygon " << i;
            ASSERT_EQ(a.points.size(), b.points.size()) << "polygon " << i;
            for (std::size_t k = 0; k < b.points.size(); ++k)
                ASSERT_EQ(std::tie(a.points[k].x, a.points[k].y),
                          std::tie(b.points[k].x, b.points[k].y))
                    << "polygon " << i << " point " << k;
        }
        program.reset();
    }
}

// A file with something to report is read again at its step: the message goes to the start
// log there, as without the worker, and the catalogue still loads.
TEST_F(StartupTest, AFaultOfACatalogueIsLoggedAtItsOwnStep) {
    Seed();
    std::string csv;
    ASSERT_TRUE(ReadFileBytes(dir / "asteroid.csv", csv).ok());
    ASSERT_TRUE(
        SaveFileAtomic(dir / "asteroid.csv", csv + "Nowhere,1,1,1,1,1,1,0.1,-2,59800\r\n").ok());
    ASSERT_EQ(Start(), 0);
    const auto log = Log();
    const auto at = [&log](const std::function<bool(const std::string&)>& is) {
        return std::find_if(log.begin(), log.end(), is) - log.begin();
    };
    const auto step = [&](const std::string& text) {
        return at([&text](const std::string& l) { return l == text; });
    };
    const auto fault = at([](const std::string& l) {
        return l.find("asteroid.csv") != std::string::npos &&
               l.find(Cp("пропущено строк без орбиты")) != std::string::npos;
    });
    ASSERT_LT(fault, static_cast<long>(log.size()));
    EXPECT_LT(step("Asteroids ..."), fault);
    EXPECT_LT(fault, step("Set real time ..."));
    EXPECT_GT(program->Find<SkyData>()->Asteroids.AstCount, 1000);
}

// A damaged coastline index is read again at the map's step: its message goes to the start log
// there, and the map has no coastline, as without the worker.
TEST_F(StartupTest, ADamagedCoastlineIsLoggedAtTheMapsStep) {
    Seed();
    std::string ptr;
    ASSERT_TRUE(ReadFileBytes(dir / "coast.ptr", ptr).ok());
    ASSERT_TRUE(SaveFileAtomic(dir / "coast.ptr", ptr + "x").ok());
    ASSERT_EQ(Start(), 0);
    const auto log = Log();
    const auto at = [&log](const std::function<bool(const std::string&)>& is) {
        return std::find_if(log.begin(), log.end(), is) - log.begin();
    };
    const auto fault = at([](const std::string& l) {
        return l.find("coast.ptr") != std::string::npos &&
               l.find(Cp("файл повреждён")) != std::string::npos;
    });
    ASSERT_LT(fault, static_cast<long>(log.size()));
    EXPECT_LT(at([](const std::string& l) { return l == "Init GeoMap ..."; }), fault);
    EXPECT_LT(fault, at([](const std::string& l) { return l == "Cities database ..."; }));
    const GeoMapState& map = *program->Find<GeoMapState>();
    EXPECT_FALSE(map.coast.open);
    EXPECT_TRUE(map.land.empty());
}

TEST_F(StartupTest, ClosingDuringTheStartUpStopsItAndSavesNothing) {
    Seed();
    program = std::make_unique<Program>(dir.path());
    app::RegisterSubsystems(*program);
    program->Svc.AddStartStep(StartStage::Map, "close", [this] { program->Form1->Close(); });
    EntryOptions o;
    o.russianLocale = 1; // with the message loop: it must not be entered
    EXPECT_EQ(ProgramEntry(*program, o), 0);
    EXPECT_FALSE(program->Form1->Started);
    EXPECT_FALSE(program->Flags.Ready);
    EXPECT_FALSE(program->Tech->Clocks.MainClock->Enabled());
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Start cancelled");
    EXPECT_FALSE(fs::exists(dir / "main.ini"));
    EXPECT_TRUE(dialogs.asked.empty() ||
                dialogs.asked.back().text == GetMsgText(program->s, 154)); // no failure told
}

TEST_F(StartupTest, TheSessionsQuestionSavesWithoutTearingDown) {
    Seed();
    ASSERT_EQ(Start(), 0);
    TForm* kart = Screen().FindForm("KartForm");
    auto* helio = kart->Add<TCheckBox>("HelioBox");
    helio->SetChecked(true);
    TForm* genset = Screen().FindForm("GenSet");
    genset->show();
    program->Form1->SaveState();
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(dir / "main.ini", lines).ok());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "KartForm,HelioBox,False"), lines.end());
    // the program goes on as it was: the log-out may still be cancelled
    EXPECT_TRUE(helio->Checked());
    EXPECT_TRUE(genset->isVisible());
    EXPECT_TRUE(program->Flags.Ready);
    EXPECT_FALSE(program->Flags.ClosingAll);
    EXPECT_FALSE(program->Form1->SavedAndClosed);

    // The session may allow no questions: a save that fails is not asked about meanwhile, and
    // the program asks again as before once the save is done.
    fs::create_directory(dir / "Form.ini.tmp");
    fs::create_directory(dir / "Form.ini.tmp" / "x");
    dialogs.asked.clear();
    program->Form1->SaveState();
    EXPECT_TRUE(dialogs.asked.empty());
    Screen().Dlg().Message(MsgKind::Information, "after", MsgButtons::Ok);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"after"});
}

// A log-out, a shutdown or a `kill` sends SIGTERM: the program saves and closes as the user's
// close does, and nothing waits for a person meanwhile, even a save that fails.
TEST_F(StartupTest, ATermSignalClosesAsACloseDoesAndAsksNothing) {
    Seed();
    ASSERT_EQ(Start({"/e"}), 0);
    program->Form1->SwitchScreen('S');
    // the per-window file cannot be written (a folder in its place): said, not asked; the
    // file a closed window has already written makes way for the folder
    fs::remove(dir / "Form-e.ini");
    fs::create_directory(dir / "Form-e.ini");
    dialogs.asked.clear();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    for (int i = 0; i < 100 && !program->Form1->SavedAndClosed; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(program->Form1->SavedAndClosed);
    EXPECT_FALSE(program->Form1->isVisible());
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(dir / "main-e.ini", lines).ok());
    const auto prefer = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("Form1,Prefer,", 0) == 0;
    });
    ASSERT_NE(prefer, lines.end());
    EXPECT_EQ(prefer->substr(13, 1), "S"); // the cosmos screen is the next start's
    // the save that failed ends the process with a failure and is in the start log, once
    EXPECT_EQ(program->Form1->EndStatus, 3);
    const auto log = Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.rfind("Warning: at the end of the session: ", 0) == 0 &&
                                       l.find("Form-e.ini") != std::string::npos;
                            }),
              1);
    // with the program gone the signal has its default meaning again: a second program of
    // this process takes it anew; SIGHUP (the terminal gone) ends it the same way, and a
    // close whose saves all succeed ends with status 0
    Stop();
    fs::remove(dir / "Form-e.ini");
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_EQ(Start({"/e"}), 0);
        ASSERT_EQ(std::raise(signal), 0);
        for (int i = 0; i < 100 && !program->Form1->SavedAndClosed; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(program->Form1->SavedAndClosed);
        EXPECT_EQ(program->Form1->EndStatus, 0);
        const auto clean = Log();
        EXPECT_EQ(std::count_if(clean.begin(), clean.end(),
                                [](const std::string& l) {
                                    return l.find("end of the session") != std::string::npos;
                                }),
                  0);
        Stop();
    }
}

// A data file that is there but cannot be read whole (empty, cut short, a folder in its
// place, far too large) is named once in a message at the start, which says what the program
// does without it; the program goes on.
TEST_F(StartupTest, ADataFileThatCannotBeReadWholeIsNamedAndTheStartGoesOn) {
    Seed();
    const auto sparse = [](const fs::path& f) {
        std::ofstream(f, std::ios::binary | std::ios::trunc) << 'x';
        fs::resize_file(f, (std::uintmax_t{3} << 29)); // 1.5 GB that take no room
    };
    const auto empty = [](const fs::path& f) { std::ofstream(f, std::ios::trunc).close(); };
    const auto folder = [](const fs::path& f) {
        fs::remove(f);
        fs::create_directory(f);
    };
    const auto half = [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); };
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> damage;
        bool english;
        const char* said; // what the message says the program does without it
    };
    const std::vector<Case> cases = {
        {"coast.dat", empty, true, "The map is drawn without coastlines"},
        {"coast.dat", half, true, "The coastlines past its end are not drawn"},
        {"coast.ptr", empty, true, "The map is drawn without coastlines"},
        {"coast.ptr", half, false, "Карта рисуется без береговых линий"},
        {"English.txt", empty, true, "The windows keep their Russian texts"},
        {"English.txt", sparse, true, "The windows keep their Russian texts"},
        {"Country.atl", empty, true, "Its names are shown as \"unknown\""},
        {"Country.atl", empty, false, "Названия из неё показываются как «неизвестно»"},
        {"codreg.ctm", folder, true, "Its names are shown as \"unknown\""},
        {"Aspects/Натал.asp", empty, false, "действуют аспекты, показанные до него"},
        {"asteroid.csv", sparse, true, "No asteroids are shown"},
        {"asteroid.csv", empty, false, "Астероиды не показываются"},
        {"geoz.atl", sparse, true, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.english ? " /e" : " /r"));
        const fs::path file = dir / c.file;
        const std::string kept = test::TempDir::Read(file);
        c.damage(file);
        dialogs.asked.clear();
        ASSERT_EQ(Start({c.english ? "/e" : "/r"}), 0);
        const std::string name = file.filename().string();
        const auto messages = dialogs.Messages();
        const auto named =
            std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
                return m.find(Cp(name)) != std::string::npos;
            });
        EXPECT_EQ(named, 1);
        const auto told = std::find_if(messages.begin(), messages.end(), [&](const std::string& m) {
            return m.find(Cp(c.said)) != std::string::npos;
        });
        EXPECT_NE(told, messages.end());
        program->Form1->Close();
        Stop();
        fs::remove_all(file);
        std::ofstream(file, std::ios::binary) << kept;
    }
}

// Files whose bytes are damaged (cut in the middle of a line, random bytes) are each named
// once with what the program does without them, and none of their garbage is taken as data:
// the aspect page keeps the aspects in force, the history shows whole entries only, a table of
// names or the English texts are not used, a state file of random bytes is not applied. A file
// the program writes over later is kept beside as "<name>.damaged".
TEST_F(StartupTest, DamagedFilesAreNamedOnceAndNoneOfTheirGarbageIsTaken) {
    Seed();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("random bytes of seed " + std::to_string(seed));
    const auto randomBytes = [&](const fs::path& f) {
        std::string bytes(4000, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    };
    // cut in the middle of a line
    const auto half = [](const fs::path& f) {
        std::string bytes = test::TempDir::Read(f);
        std::size_t at = bytes.size() / 2;
        if (bytes[at] == '\n' || bytes[at] == '\r') ++at;
        fs::resize_file(f, at + (bytes[at] == '\r' ? 1 : 0));
    };
    // the history: three entries, each of 21 fields
    const auto history = [](const fs::path& f) {
        std::string bytes;
        for (const char* name : {"One", "Two", "Three"})
            bytes += Cp("Натал;") + name + ";M;05.03.1990;09:05:07;+3:00;55" + "\xB0" +
                     "45'N;37\xB0" + "37'E;City;Country;M;;;;;;;;;;;\r\n";
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> damage;
        bool english;
        const char* said;            // what the message says the program does without it
        bool keptBeside;             // the file is kept beside as "<name>.damaged"
        std::function<void()> check; // that nothing of the garbage was taken
    };
    const auto aspectsInForce = [&] { EXPECT_EQ(program->Own<AspectPages>().PageLines(), BuiltInAspectLines(false)); };
    const auto historyRead = [&](std::size_t entries) {
        return [&, entries] {
            std::vector<std::string> lines;
            ASSERT_TRUE(qor::chart::ReadHistory(program->s, lines).ok());
            EXPECT_EQ(lines.size(), entries);
            for (const auto& l : lines) EXPECT_TRUE(qor::chart::IsHistoryLine(l)) << l;
        };
    };
    const auto table = [&](bool countries, qor::AtlasNameTable::State state) {
        return [&, countries, state] {
            const qor::Atlas* atlas = program->Find<qor::Atlas>();
            ASSERT_TRUE(atlas);
            const auto& t = countries ? atlas->countries : atlas->regions;
            EXPECT_EQ(t.state, state);
            for (const auto& [code, line] : t.byCode)
                EXPECT_TRUE(std::none_of(t.lines[line].begin(), t.lines[line].end(),
                                         [](char c) { return c == '\0'; }));
        };
    };
    const auto noEnglish = [&] {
        const std::vector<std::string>* lines = nullptr;
        EXPECT_FALSE(program->English.Lines(lines));
        EXPECT_TRUE(lines->empty());
    };
    const auto noFormState = [&] { EXPECT_TRUE(program->StateFiles.FormIniList.empty()); };
    using State = qor::AtlasNameTable::State;
    const std::vector<Case> cases = {
        {"Aspects/Натал.asp", half, false, "Действуют аспекты, показанные до него", true,
         aspectsInForce},
        {"Aspects/Натал.asp", randomBytes, false, "Действуют аспекты, показанные до него", true,
         aspectsInForce},
        {"CHist.ini",
         [&](const fs::path& f) {
             history(f);
             half(f);
         },
         true, "The history shows its whole entries (1)", true, historyRead(1)},
        {"CHist.ini", randomBytes, false, "История начинается пустой", true, historyRead(0)},
        {"Country.atl", half, true, "Its last entry is left out and the others are used", false,
         table(true, State::Reads)},
        {"Country.atl", randomBytes, true, "Its names are shown as \"unknown\"", false,
         table(true, State::Damaged)},
        {"codreg.ctm", randomBytes, false, "Названия из неё показываются как «неизвестно»", false,
         table(false, State::Damaged)},
        {"English.txt", randomBytes, true, "The windows keep their Russian texts", false,
         noEnglish},
        {"English.txt", half, true, "Its last line is left out and the other texts are applied",
         false, [] {}},
        {"Form-e.ini", randomBytes, true, "The windows open with their default settings", true,
         noFormState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.english ? " /e" : " /r"));
        const fs::path file = dir / c.file;
        const bool existed = fs::exists(file);
        const std::string kept = existed ? test::TempDir::Read(file) : std::string();
        c.damage(file);
        const std::string damaged = test::TempDir::Read(file);
        dialogs.asked.clear();
        ASSERT_EQ(Start({c.english ? "/e" : "/r"}), 0);
        // the history is read when its window opens
        if (std::string(c.file) == "CHist.ini") program->Form1->RunItem("HistButton");
        const std::string name = file.filename().string();
        const auto messages = dialogs.Messages();
        const auto named = std::count_if(messages.begin(), messages.end(), [&](const auto& m) {
            return m.find(Cp(name)) != std::string::npos;
        });
        EXPECT_EQ(named, 1);
        const auto told = std::find_if(messages.begin(), messages.end(), [&](const auto& m) {
            return m.find(Cp(c.said)) != std::string::npos;
        });
        EXPECT_NE(told, messages.end());
        c.check();
        const fs::path aside = file.string() + ".damaged";
        EXPECT_EQ(fs::exists(aside), c.keptBeside);
        if (c.keptBeside) EXPECT_TRUE(test::TempDir::Read(aside) == damaged);
        program->Form1->Close();
        Stop();
        std::error_code ec;
        fs::remove(aside, ec);
        fs::remove(file, ec);
        if (existed) std::ofstream(file, std::ios::binary) << kept;
    }
}

// A window-state file that cannot be read whole (a planted 1.5 GB one, a folder) is refused by
// its size before anything is read, named in a message, and kept beside as it is while the run
// starts from the default layout; the end of the run writes a new one.
TEST_F(StartupTest, AStateFileThatCannotBeReadWholeIsKeptBesideAndNamed) {
    Seed();
    ASSERT_EQ(Start({"/e"}), 0);
    program->Form1->Close();
    Stop();
    for (const char* name : {"main-e.ini", "Form-e.ini"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "ScreenSize,1,1\r\n";
        fs::resize_file(file, std::uintmax_t{3} << 29);
        dialogs.asked.clear();
        ASSERT_EQ(Start({"/e"}), 0);
        const auto messages = dialogs.Messages();
        const auto told = std::find_if(messages.begin(), messages.end(), [&](const std::string& m) {
            return m.rfind(std::string(name) + ": the file is too large. ", 0) == 0 &&
                   m.find(std::string(name) + ".damaged") != std::string::npos;
        });
        EXPECT_NE(told, messages.end());
        EXPECT_EQ(fs::file_size(dir / (std::string(name) + ".damaged")), std::uintmax_t{3} << 29);
        program->Form1->Close();
        Stop();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_LT(fs::file_size(file), std::uintmax_t{1} << 20);
        fs::remove(dir / (std::string(name) + ".damaged"));
    }
    // Russian: a folder where the state file should be
    fs::create_directory(dir / "main.ini");
    dialogs.asked.clear();
    ASSERT_EQ(Start({"/r"}), 0);
    const auto messages = dialogs.Messages();
    EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                           [](const std::string& m) {
                               return m.rfind("main.ini: " + Cp("на его месте папка"), 0) == 0 &&
                                      m.find("main.ini.damaged") != std::string::npos;
                           }),
              messages.end());
    EXPECT_TRUE(fs::is_directory(dir / "main.ini.damaged"));
    program->Form1->Close();
    EXPECT_TRUE(fs::is_regular_file(dir / "main.ini"));
    Stop();

    // Cut short (every line the program writes ends): the whole lines are applied, the cut
    // one is left out and said; empty or without its first line it holds no state at all.
    std::string whole = test::TempDir::Read(dir / "main.ini");
    ASSERT_EQ(whole.rfind("ScreenSize,", 0), 0u);
    const std::string prefer = Cp("Form1,Prefer,SNOY\r\n");
    std::ofstream(dir / "main.ini", std::ios::binary | std::ios::trunc)
        << whole << prefer << "Form1,Prefer,WNO";
    dialogs.asked.clear();
    ASSERT_EQ(Start({"/r"}), 0);
    EXPECT_EQ(program->Flags.ScreenMode, 'S');
    const auto cut = dialogs.Messages();
    EXPECT_NE(std::find(cut.begin(), cut.end(),
                        "main.ini: " + Cp("файл обрезан. Его последняя строка пропущена, "
                                          "остальное применено")),
              cut.end());
    EXPECT_FALSE(fs::exists(dir / "main.ini.damaged2"));
    program->Form1->Close();
    Stop();
    for (const std::string& bytes : {std::string(), std::string("Form1,Prefer,SNOY\r\n")}) {
        std::ofstream(dir / "main-e.ini", std::ios::binary | std::ios::trunc) << bytes;
        dialogs.asked.clear();
        ASSERT_EQ(Start({"/e"}), 0);
        const auto none = dialogs.Messages();
        EXPECT_NE(std::find(none.begin(), none.end(),
                            "main-e.ini: the file holds no window state. The windows open with "
                            "their default settings; the file is kept beside as "
                            "main-e.ini.damaged"),
                  none.end());
        EXPECT_EQ(test::TempDir::Read(dir / "main-e.ini.damaged"), bytes);
        program->Form1->Close();
        Stop();
        fs::remove(dir / "main-e.ini.damaged");
    }
}

// A window that closes has its settings confirmed: they are in the files at once, so that a
// crash later loses none of them. The files keep the session's options off, as at shutdown,
// and no control changes.
TEST_F(StartupTest, AClosedWindowsSettingsAreInTheFilesAtOnce) {
    Seed();
    ASSERT_EQ(Start(), 0);
    fs::remove(dir / "main.ini");
    fs::remove(dir / "Form.ini");
    auto* helio = Screen().FindForm("KartForm")->Add<TCheckBox>("HelioBox");
    helio->SetChecked(true);
    TForm* genset = Screen().FindForm("GenSet");
    genset->show();
    auto* ee = genset->Find<TCheckBox>("EEBox");
    ASSERT_TRUE(ee);
    const std::string confirmed = ee->Checked() ? "GenSet,EEBox,False" : "GenSet,EEBox,True";
    ee->SetChecked(!ee->Checked());
    EXPECT_FALSE(fs::exists(dir / "main.ini")); // nothing before the window closes
    genset->Close();
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(dir / "main.ini", lines).ok());
    EXPECT_NE(std::find(lines.begin(), lines.end(), confirmed), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "KartForm,HelioBox,False"), lines.end());
    EXPECT_TRUE(helio->Checked());
    ASSERT_TRUE(ReadTextLines(dir / "Form.ini", lines).ok());
    EXPECT_NE(std::find(lines.begin(), lines.end(), confirmed), lines.end());
    // A window made on demand: its place is in the per-window file once it closes.
    TForm* oracle = Screen().Ensure("IZIN");
    ASSERT_TRUE(oracle);
    oracle->show();
    oracle->move(37, 41);
    const std::string place =
        "IZIN,Size," + std::to_string(oracle->Left()) + ";" + std::to_string(oracle->Top()) + ";";
    oracle->Close();
    ASSERT_TRUE(ReadTextLines(dir / "Form.ini", lines).ok());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind(place, 0) == 0;
    })) << place;
    EXPECT_TRUE(program->Flags.Ready);
    EXPECT_FALSE(program->Form1->SavedAndClosed);
}

// The start reads the state files and writes none of them back: the splash closing at its
// end confirms no settings. A window closed afterwards still writes them at once.
TEST_F(StartupTest, TheStartWritesNoStateFileItHasRead) {
    Seed();
    ASSERT_EQ(Start(), 0);
    program->Form1->Close();
    Stop();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* name : {"main.ini", "Form.ini"}) {
        ASSERT_TRUE(fs::exists(dir / name)) << name;
        fs::last_write_time(dir / name, old);
    }
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(program->Flags.Ready);
    for (const char* name : {"main.ini", "Form.ini"})
        EXPECT_EQ(fs::last_write_time(dir / name), old) << name << " written by the start";
    TForm* genset = Screen().FindForm("GenSet");
    genset->show();
    genset->Close();
    EXPECT_GT(fs::last_write_time(dir / "main.ini"), old);
}

TEST_F(StartupTest, EnglishStartTakesTheEnglishStateFile) {
    Seed();
    ASSERT_EQ(Start({"/e"}), 0);
    EXPECT_TRUE(program->s.EnglishMode);
    EXPECT_FALSE(program->Form1->N94->isVisible());
    program->Form1->Close();
    EXPECT_TRUE(fs::exists(dir / "main-e.ini"));
    EXPECT_FALSE(fs::exists(dir / "main.ini"));
}

} // namespace
} // namespace startup_test
} // namespace qor::shell
