// The command link inside the started program: the command file taken by renaming (lines
// appended meanwhile are not lost), answers never cleared by the poll, a bounded write that
// says when it fails, the private message folder, refused data and a refused Execute, the two
// data sets of "SetData", the clip player, the clip window and the pointer glide.
#include "MainWindowFixture.h"

#include "core/ChartMoment.h"

#include "core/ChartRecords.h"
#include "core/BirthFields.h"
#include "core/Text.h"
#include "chart/Kart.h"
#include "chart/KartScreen.h"
#include "shell/ChartKind.h"
#include "shell/ClipForm.h"
#include "shell/CommLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

namespace qor::shell {
namespace {

class CommandLinkTest : public MainWindowTest {
protected:
    CommLink& Link() { return *form1->Link; }
    fs::path Receive() { return dir / "msg" / "receive.tmp"; }
    void Append(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::app) << text;
    }
    std::vector<std::string> Lines(const fs::path& file) {
        std::vector<std::string> lines;
        ReadTextLines(file, lines);
        return lines;
    }
    // Pumps events until `done` or the time runs out.
    bool PumpUntil(const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done();
    }
};

TEST_F(CommandLinkTest, FolderIsPrivateAndBothFilesStartEmpty) {
    struct stat st {};
    ASSERT_EQ(stat((dir / "msg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(dir / "msg" / "send.tmp"));
    EXPECT_EQ(fs::file_size(dir / "msg" / "send.tmp"), 0u);
}

// A folder or a file of the link that someone else could have planted (a symbolic or a hard
// link to a file elsewhere among them): refused at the start, at the poll or at the next
// answer, said once on the status line and in the start log, and the link stays off (no
// command runs, nothing is written, the file elsewhere keeps its bytes).
TEST_F(CommandLinkTest, APlantedFolderOrLinkFileTurnsTheLinkOff) {
    const fs::path msg = dir / "msg", elsewhere = dir / "elsewhere";
    const std::string planted = "Message;Form1,SkyEdit;planted\r\n";
    const std::string outside = "a file outside the program folder\r\n";
    const fs::path target = elsewhere / "target";
    // `name` in "msg" made a symbolic or a hard link to the file elsewhere
    auto linkTo = [&](const char* name, bool hard) {
        return [&, name, hard] {
            fs::create_directory(elsewhere);
            std::ofstream(target, std::ios::binary) << outside;
            fs::remove(msg / name);
            if (hard)
                fs::create_hard_link(target, msg / name);
            else
                fs::create_symlink(target, msg / name);
        };
    };
    struct Case {
        const char* name;
        bool atStart; // refused by InitMsgFiles, else by the next poll
        bool needsRoot;
        std::function<void()> plant;
        const char* said; // what the message says (Russian mode)
    };
    auto otherOwner = [](const fs::path& p) { ASSERT_EQ(::lchown(p.c_str(), 65534, 65534), 0); };
    const Case cases[] = {
        {"folder a link", true, false,
         [&] {
             fs::remove_all(msg);
             fs::create_directory(elsewhere);
             std::ofstream(elsewhere / "receive.tmp", std::ios::binary) << planted;
             fs::create_directory_symlink(elsewhere, msg);
         },
         "символической ссылкой"},
        {"folder a file", true, false,
         [&] {
             fs::remove_all(msg);
             std::ofstream(msg, std::ios::binary) << planted;
         },
         "не является папкой"},
        {"folder of another user", true, true,
         [&] {
             std::ofstream(msg / "receive.tmp", std::ios::binary) << planted;
             otherOwner(msg);
         },
         "другому пользователю"},
        {"command file a link", false, false,
         [&] {
             fs::create_directory(elsewhere);
             std::ofstream(elsewhere / "commands", std::ios::binary) << planted;
             fs::create_symlink(elsewhere / "commands", msg / "receive.tmp");
         },
         "символической ссылкой"},
        {"command file a folder", false, false, [&] { fs::create_directory(msg / "receive.tmp"); },
         "не является обычным файлом"},
        {"command file of another user", false, true,
         [&] {
             std::ofstream(msg / "receive.tmp", std::ios::binary) << planted;
             otherOwner(msg / "receive.tmp");
         },
         "другому пользователю"},
        {"answer file a link", false, false, linkTo("send.tmp", false), "символической ссылкой"},
        {"answer file a hard link", false, false, linkTo("send.tmp", true), "жёсткая ссылка"},
        {"command file a hard link", false, false, linkTo("receive.tmp", true), "жёсткая ссылка"},
        {"answer file a link at the start", true, false, linkTo("send.tmp", false),
         "символической ссылкой"},
        {"answer file a hard link at the start", true, false, linkTo("send.tmp", true),
         "жёсткая ссылка"},
        {"kept commands a link", true, false, linkTo("receive.notrun", false),
         "символической ссылкой"},
        {"kept answers a hard link", true, false, linkTo("send.unread", true), "жёсткая ссылка"},
        {"taken commands a link", false, false, linkTo("receive.run", false),
         "символической ссылкой"},
        {"own answer file a hard link", false, false, linkTo("send.own", true), "жёсткая ссылка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.name
                      << ": giving a file to another user needs root\n";
            continue;
        }
        Start();
        ASSERT_FALSE(Link().Off);
        const std::string before = form1->SkyEdit->Text();
        const std::string logBefore = test::TempDir::Read(dir / "qorstart.log");
        dialogs.asked.clear();
        c.plant();
        if (c.atStart) EXPECT_FALSE(Link().InitMsgFiles());
        // a command to answer, where the plant left the command file free
        if (!fs::exists(fs::symlink_status(Receive())))
            Append(Receive(), "GetFrom;Form1,SkyEdit\r\n");
        EXPECT_FALSE(Link().MsgWriteLine(MsgFile::Send, "answer"));
        Link().PollMsgReceive();
        EXPECT_TRUE(Link().Off);
        EXPECT_EQ(form1->SkyEdit->Text(), before); // the planted command did not run
        EXPECT_FALSE(Link().MsgWriteLine(MsgFile::Send, "answer"));
        EXPECT_FALSE(Link().MsgClearFile(MsgFile::Send));
        Link().PlayClip();
        EXPECT_EQ(Link().ClipResult, "off");
        if (fs::exists(target)) EXPECT_EQ(test::TempDir::Read(target), outside);
        EXPECT_TRUE(dialogs.asked.empty()); // nobody is asked
        const std::string status = program->s.StatusText;
        EXPECT_NE(status.find(Cp(c.said)), std::string::npos) << Cp1251ToUtf8(status);
        EXPECT_NE(status.find("msg"), std::string::npos) << status;
        // in the start log once, as on the status line
        const std::string log = test::TempDir::Read(dir / "qorstart.log").substr(logBefore.size());
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = log.find(Cp(c.said), at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 1u) << Cp1251ToUtf8(log);
        Stop();
        std::error_code ec;
        fs::remove_all(msg, ec);
        fs::remove(msg, ec);
        fs::remove_all(elsewhere, ec);
    }
}

TEST_F(CommandLinkTest, LinesAppendedWhileAFileRunsAreNotLostAndAnswersStay) {
    // A command that, while it runs, has the peer append a further line.
    program->Svc.LinkVerbs["Append"] = [this](const std::string&) {
        Append(Receive(), "GetFrom;Form1,SkyEdit\r\n");
        return std::string("appended");
    };
    Append(Receive(), "Message;Form1,SkyEdit;one\r\nAppend\r\n");
    Link().PollMsgReceive();
    EXPECT_EQ(form1->SkyEdit->Text(), "one");
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp"), std::vector<std::string>{"appended"});
    ASSERT_TRUE(fs::exists(Receive())); // the late line waits for the next poll
    Link().PollMsgReceive();
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp"), (std::vector<std::string>{"appended", "one"}));
    EXPECT_FALSE(fs::exists(Receive()));
    Link().PollMsgReceive(); // nothing to do: nothing changes
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp").size(), 2u);
}

// A command line longer than a line may be (100 MB once cost 430 MB) is refused in its turn
// without being held; the lines around it run. The bound's edge: a line of exactly the bound
// is taken, one byte more is not, also as the file's last line without its end.
TEST_F(CommandLinkTest, AnOverlongCommandLineIsRefusedInItsTurnUnheld) {
    const std::string atBound = "Comment;" + std::string(kLinkLineMaxBytes - 8, 'x');
    ASSERT_EQ(atBound.size(), kLinkLineMaxBytes);
    const std::string over = "Message;Form1,SkyEdit;" + std::string(kLinkLineMaxBytes, 'y');
    Append(Receive(), "Message;Form1,SkyEdit;one\r\nGetFrom;Form1,SkyEdit\r\n" + over + "\r\n" +
                          atBound + "\nGetFrom;Form1,SkyEdit\r\n" + over);
    Link().PollMsgReceive();
    Link().PollMsgReceive(); // the last line, without its end, once the file is left alone
    const std::string refusal = "Error;a command line of " + std::to_string(over.size() + 1) +
                                " bytes is longer than the " + std::to_string(kLinkLineMaxBytes) +
                                " a line may have";
    const std::string lastRefusal = "Error;a command line of " + std::to_string(over.size()) +
                                    " bytes is longer than the " +
                                    std::to_string(kLinkLineMaxBytes) + " a line may have";
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp"),
              (std::vector<std::string>{"one", refusal, "one", lastRefusal}));
    EXPECT_EQ(form1->SkyEdit->Text(), "one");
}

TEST_F(CommandLinkTest, AnUnwritableAnswerFileIsReportedNotRetriedForEver) {
    fs::remove(dir / "msg" / "send.tmp");
    fs::create_directory(dir / "msg" / "send.tmp"); // no file can be appended there
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Link().MsgWriteLine(MsgFile::Send, "lost"));
    EXPECT_LT(t.elapsed(), 5000);
    // not a file to write: the link is off, and the status line says why
    EXPECT_TRUE(Link().Off);
    EXPECT_NE(program->s.StatusText.find((fs::path("msg") / "send.tmp").string()),
              std::string::npos);
    EXPECT_NE(program->s.StatusText.find(Cp("не является обычным файлом")), std::string::npos);
}

TEST_F(CommandLinkTest, SetDataIsValidatedAndRefusedDataChangesNothing) {
    ProgramState& s = program->s;
    const std::string place = ";+03:00;55\xB0"
                              "45'N; 37\xB0"
                              "37'E;City;Country";
    Link().ExecMsgCommand("SetData;First;M;15.06.1990;14:30:00" + place);
    const DatRec good = s.DatRec1;
    const int year = s.ChartYear;
    ASSERT_EQ(year, 1990);
    const char* const bad[] = {"SetData;X;M;31.02.1990;14:30:00;+03:00;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.13.1990;14:30:00;+03:00;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.06.1990;25:30:00;+03:00;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.06.1990;14:30:00;zone;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.06.1990;14:30:00;+03:00;north; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.06.1990;14:30:00;+03:00;55\xB0"
                               "45'N;east;C;C",
                               "SetData;X;M;abc",
                               // years the window refuses, one beyond what an int holds
                               "SetData;X;M;15.06.10000;14:30:00;+03:00;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.06.19900;14:30:00;+03:00;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData;X;M;15.06.2147483648;14:30:00;+03:00;55\xB0"
                               "45'N; 37\xB0"
                               "37'E;C;C",
                               "SetData", "SetData;"};
    for (const char* line : bad) {
        fs::remove(dir / "msg" / "send.tmp");
        Link().ExecMsgCommand(line);
        const auto answer = Lines(dir / "msg" / "send.tmp");
        ASSERT_EQ(answer.size(), 1u) << line;
        EXPECT_EQ(answer[0].rfind("Error;SetData", 0), 0u) << answer[0];
        EXPECT_EQ(s.DatRec1, good) << line;
        EXPECT_EQ(s.ChartYear, year) << line;
    }
    // The link says what the window and the record path say of the same field.
    fs::remove(dir / "msg" / "send.tmp");
    Link().ExecMsgCommand(bad[0]);
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp")[0],
              "Error;SetData: " + MomentProblem(s, MomentField::Date, "31.02.1990"));
    // Sex letters, Latin and Cyrillic.
    const std::pair<std::string, std::string> sexes[] = {{"M", "0"},     {"W", "1"}, {Cp("М"), "0"},
                                                         {Cp("Ж"), "1"}, {"x", "2"}, {"", "2"}};
    for (const auto& [letter, code] : sexes) EXPECT_EQ(SexLetterToCode(letter), code) << letter;
    // A second data set only when more than 10 characters follow the ninth field.
    const DatRec second = s.DatRec2;
    Link().ExecMsgCommand("SetData;First;M;15.06.1990;14:30:00" + place + ";short");
    EXPECT_EQ(s.DatRec2, second);
    Link().ExecMsgCommand("SetData;First;M;15.06.1990;14:30:00" + place + ";Second;W;1.01.2000;" +
                          "12:00:00" + place);
    EXPECT_EQ(s.DatRec2[kRecName], "Second");
    EXPECT_EQ(s.DatRec2[kRecSex], "1");
    EXPECT_EQ(s.DatRec2[kRecDate], " 1.01.2000"); // the record in the window's own form
    EXPECT_EQ(s.DatRec2Applied, s.DatRec2);
}

// The link's chart data is a value applied by the program, not typed into a window: without a
// birth-data window it becomes the chart all the same, and a window that is there shows it.
TEST_F(CommandLinkTest, SetDataNeedsNoBirthDataWindowAndTheWindowShowsIt) {
    ProgramState& s = program->s;
    const std::string place = ";+03:00;55\xB0"
                              "45'N; 37\xB0"
                              "37'E;City;Country";
    TForm* data = Screen().FindForm("DataForm");
    ASSERT_NE(data, nullptr);
    Link().ExecMsgCommand("SetData;Shown;W;07.08.1975;06:05:04" + place);
    EXPECT_EQ(data->Find<TEdit>("NameEdit")->Text(), "Shown");
    EXPECT_EQ(data->Find<TEdit>("DateEdit")->Text(), " 7.08.1975");
    EXPECT_EQ(data->Find<TEdit>("TimeEdit")->Text(), " 6:05:04");
    EXPECT_EQ(data->Find<TRadioGroup>("SexGroup")->ItemIndex(), 1);

    delete data;
    ASSERT_EQ(Screen().FindForm("DataForm"), nullptr);
    fs::remove(dir / "msg" / "send.tmp");
    Link().ExecMsgCommand("SetData;Headless;M;15.06.1990;14:30:00" + place);
    EXPECT_TRUE(Lines(dir / "msg" / "send.tmp").empty()); // no "Error;"
    EXPECT_EQ(s.ChartYear, 1990);
    EXPECT_EQ(s.ChartHour, 14);
    EXPECT_EQ(s.ChartZone, 180);
    EXPECT_EQ(s.ChartName, "Headless");
    EXPECT_EQ(s.DatRec1[kRecName], "Headless");
    EXPECT_EQ(s.DatRec1[kRecSex], "0");
    EXPECT_EQ(s.DatRec1[kRecCity], "City");
    EXPECT_EQ(s.DatRec1Applied, s.DatRec1);
}

// The chart kind through the link: the birth-data window's kind and method chosen by their
// paths are the model's choice, OK applies it, and every chart "SetData" sets is computed by
// the method chosen last, whether the window is shown or hidden; a kind given to the model
// (the history, "InitScr") shows in the window.
TEST_F(CommandLinkTest, TheChartKindThroughTheLinkIsTheModelsAndTheWindowShowsIt) {
    ProgramState& s = program->s;
    const std::string place = ";+03:00;55\xB0"
                              "45'N; 37\xB0"
                              "37'E;City;Country";
    ChartKind& kind = program->Own<ChartKind>();
    TForm* data = Screen().FindForm("DataForm");
    ASSERT_NE(data, nullptr);
    auto* combo = data->Find<TComboBox>("ComboBox");
    Link().ExecMsgCommand("Message;DataForm,;Show");
    Link().ExecMsgCommand("Message;DataForm,TwoButton;");
    EXPECT_TRUE(kind.Chosen().Double());
    EXPECT_FALSE(kind.Applied().Double());
    Link().ExecMsgCommand("Message;DataForm,OKBtn;");
    EXPECT_TRUE(kind.Applied().Double());
    EXPECT_TRUE(program->Flags.DoubleChart);
    for (const bool shown : {true, false}) {
        if (!shown) Link().ExecMsgCommand("Message;DataForm,;Close");
        for (const int method : {9, 2, 13, 7, 1, 0}) {
            const std::string name = MethodItems()[static_cast<std::size_t>(method)];
            Link().ExecMsgCommand("Message;DataForm,ComboBox;" + name);
            EXPECT_EQ(kind.Chosen().Method, method) << name;
            Link().ExecMsgCommand("SetData;Radix;W;15.06.1990;14:30:00" + place +
                                  ";Second;M;20.03.2027;12:00:00" + place);
            EXPECT_EQ(s.DynMethod, MethodLetter(method)) << name << " shown " << shown;
            EXPECT_EQ(kind.Applied().Type, ChartType::Double) << name;
            EXPECT_TRUE(data->Find<TRadioButton>("TwoButton")->Checked());
            EXPECT_EQ(combo->ItemIndex(), method);
            EXPECT_EQ(combo->Text(), name);
        }
    }
    kind.Set({ChartType::Horary, 4});
    EXPECT_TRUE(data->Find<TRadioButton>("HorarButton")->Checked());
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_TRUE(program->Flags.HoraryChart);
    EXPECT_FALSE(program->Flags.DoubleChart);
    Link().ExecMsgCommand("InitScr");
    EXPECT_EQ(kind.Chosen().Type, ChartType::Natal);
    EXPECT_TRUE(data->Find<TRadioButton>("OneButton")->Checked());
    EXPECT_TRUE(Lines(dir / "msg" / "send.tmp").empty()); // no "Error;"
}

// The second chart of a double chart is computed by the recompute pass on every screen: off the
// wheel "GetLongBck" answers the transit of the data just set, not whatever the wheel drew last.
TEST_F(CommandLinkTest, GetLongBckAnswersTheSecondChartOfThisPassOnEveryScreen) {
    ProgramState& s = program->s;
    const std::string place = ";+03:00;55\xB0"
                              "45'N; 37\xB0"
                              "37'E;City;Country";
    program->Flags.DoubleChart = true;
    s.DynMethod = ' ';
    const auto answer = [&](char screen, const std::string& transitDate) {
        form1->SwitchScreen(screen);
        Link().ExecMsgCommand("SetData;Radix;M;15.06.1990;14:30:00" + place + ";Transit;M;" +
                              transitDate + ";12:00:00" + place);
        fs::remove(dir / "msg" / "send.tmp");
        Link().ExecMsgCommand("GetLongBck");
        return Lines(dir / "msg" / "send.tmp");
    };
    const auto wheel2000 = answer('W', "01.01.2000");
    const auto wheel2010 = answer('W', "01.01.2010");
    ASSERT_GT(wheel2000.size(), 12u);
    EXPECT_EQ(wheel2000[0], "PLongBck:");
    EXPECT_NE(wheel2000, wheel2010);
    for (const char screen : {'S', 'V'}) {
        EXPECT_EQ(answer(screen, "01.01.2000"), wheel2000) << screen;
        EXPECT_EQ(answer(screen, "01.01.2010"), wheel2010) << screen;
    }
}

// Near the pole the cusps crowd the ends of the turn: at 89°59'N on 21 June 2000, 12:00 UT,
// the seventh cusp lies a hair below 360°. Every longitude "GetLong" writes lies in [0, 360).
TEST_F(CommandLinkTest, GetLongWritesEveryLongitudeBelow360NearThePole) {
    for (const char* lat : {"89\xB0" "59'N", "89\xB0" "59'S", "89\xB0" "30'N", "88\xB0" "00'S"}) {
        Link().ExecMsgCommand(std::string("SetData;Pole;M;21.06.2000;12:00:00;+00:00;") + lat +
                              ";  0\xB0" "00'E;City;Country");
        fs::remove(dir / "msg" / "send.tmp");
        Link().ExecMsgCommand("GetLong");
        const auto lines = Lines(dir / "msg" / "send.tmp");
        ASSERT_GT(lines.size(), 13u) << lat;
        int values = 0;
        for (const std::string& l : lines) {
            if (l.empty() || l.back() == ':') continue;
            const double deg = std::stod(l.substr(2));
            EXPECT_GE(deg, 0) << lat << ": " << l;
            EXPECT_LT(deg, 360) << lat << ": " << l;
            ++values;
        }
        EXPECT_GE(values, 22) << lat;
    }
}

TEST_F(CommandLinkTest, ExecuteRefusedByTheBirthDataWindowSaysSo) {
    // The birth-data window says whether it takes its fields (its OK button enabled).
    bool okEnabled = false;
    program->Svc.CanApplyData = [&] { return okEnabled; };
    int applied = 0;
    program->Svc.ApplyData = [&] {
        ++applied;
        return true;
    };
    Link().ExecMsgCommand("Execute");
    EXPECT_EQ(applied, 0);
    auto answer = Lines(dir / "msg" / "send.tmp");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].rfind("Error;Execute", 0), 0u);
    okEnabled = true;
    Link().ExecMsgCommand("Execute");
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp").size(), 1u); // no answer when it worked
    program->Svc.ApplyData = [] { return false; };
    Link().ExecMsgCommand("Execute");
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp").size(), 2u);
}

TEST_F(CommandLinkTest, ClipScriptPlaysThroughTheLinkAndWaitsForTheUser) {
    const std::vector<std::string> script = {"Delay;0", "Comment;step one", "Wait;x,Nvoid",
                                             "Comment;step two", "End"};
    ASSERT_TRUE(WriteTextFileAtomic(dir / "scn.txt", script).ok());
    Link().PlayClip();
    ASSERT_TRUE(Link().ClipPlaying());
    // The program polls its link; the user picks the awaited item once it is asked for.
    bool clicked = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        form1->MainClockTickRun();
        if (!clicked && form1->ExpectedItem == "Nvoid") {
            clicked = true;
            form1->Find<TMenuItem>("Nvoid")->Click();
        }
    });
    tick.start(20);
    EXPECT_TRUE(PumpUntil([&] { return !Link().ClipPlaying(); }, 10000));
    tick.stop();
    form1->MainClockTickRun(); // the last prompt
    EXPECT_EQ(Link().ClipResult, "end");
    EXPECT_EQ(program->s.StatusText.substr(0, 8), "step two");
    TForm* clip = Screen().FindForm("ClipForm");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isVisible());
    EXPECT_EQ(static_cast<TClipForm*>(clip)->Label1->Caption(), Cp("Клип закончен"));

    // No script: said so, nothing plays.
    fs::remove(dir / "scn.txt");
    Link().PlayClip();
    EXPECT_FALSE(Link().ClipPlaying());
    EXPECT_EQ(Link().ClipResult, "missing");
}

// Lines that take no time, however many, and a Repeat that would come round with nothing to
// play: the clip goes on to its first timed line or ends; it never loops in place (a script of
// only "Repeat" once took the program down).
TEST_F(CommandLinkTest, ClipLinesThatTakeNoTimeNeitherLoopNorNest) {
    std::vector<std::string> manyDelays(200000, "Delay;0");
    manyDelays.push_back("Comment;after the delays");
    struct Case {
        const char* name;
        std::vector<std::string> script;
        bool playing;       // a timed step waits
        const char* result; // when not playing
        std::size_t steps;  // timed steps run after the start
        const char* status; // the status line after them ("" leaves it)
    };
    const Case cases[] = {
        {"only Repeat", {"Repeat"}, false, "end", 0, ""},
        {"delays and Repeat", {"Delay;0", "Delay;5", "Repeat"}, false, "end", 0, ""},
        {"many delays", manyDelays, true, "", 1, "after the delays"},
        {"Repeat after a timed line", {"Delay;0", "Comment;again", "Repeat"}, true, "", 3, "again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTextFileAtomic(dir / "scn.txt", c.script).ok());
        Link().PlayClip();
        EXPECT_EQ(Link().ClipPlaying(), c.playing);
        if (!c.playing) {
            EXPECT_EQ(Link().ClipResult, c.result);
        }
        for (std::size_t i = 0; i < c.steps; ++i) ASSERT_TRUE(Link().ClipStepNow());
        Link().StopClip();
        form1->MainClockTickRun(); // the lines the clip sent run
        if (*c.status) {
            EXPECT_EQ(program->s.StatusText.substr(0, std::strlen(c.status)), c.status);
        }
    }
}

// With an empty message file every text the program reads is missing. None of them, and no
// box anything inside the main tick raises, may wait on a person: the tick polls the link,
// and a box there held every command (not even "InitScr" was answered) until it was clicked.
TEST_F(CommandLinkTest, NothingTheMainTickRunsWaitsOnAPerson) {
    Stop();
    ASSERT_TRUE(WriteTextFileAtomic(dir / "rtext.txt", {}).ok());
    dialogs.asked.clear();
    Start();
    // Told on the status line, never in a box, at the start as later.
    EXPECT_TRUE(dialogs.Messages().empty()) << Cp1251ToUtf8(dialogs.Messages()[0]);
    // The first tick: the day summary or the own place's zone check, and their texts.
    Append(Receive(), "InitScr\r\nGetFrom;Form1,SkyEdit\r\n");
    ASSERT_TRUE(form1->FirstTick);
    form1->MainClockTickRun();
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0].what;
    ASSERT_FALSE(Lines(dir / "msg" / "send.tmp").empty());
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp").back(), form1->SkyEdit->Text());
    // A box that anything in the tick raises.
    int boxes = 0;
    program->Svc.TickDuties["Box"] = [&] {
        Screen().Dlg().Message(MsgKind::Warning, "Tick box", MsgButtons::Ok);
        ++boxes;
    };
    form1->MainClockTickRun();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0].what;
    EXPECT_EQ(program->s.StatusText.substr(0, 8), "Tick box");
    program->Svc.TickDuties.erase("Box");
    // A command that meets a missing text is told so in its answer.
    program->Svc.LinkVerbs["Text"] = [this](const std::string&) {
        return GetMsgText(program->s, 999);
    };
    Append(Receive(), "Text\r\n");
    form1->MainClockTickRun();
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp").back(),
              "Error;" + Cp("В файле rtext.txt нет сообщения номер 999"));
    EXPECT_TRUE(dialogs.asked.empty());
}

// A "Close" through the link answers each command it leaves unrun, after its own answer; a
// state file it cannot save is that answer ("Error;..."), as the user would have been told.
TEST_F(CommandLinkTest, ACloseAnswersWhatItLeavesUnrunAndItsOwnFailedSave) {
    fs::create_directory(dir / "main.ini.tmp"); // no state can be written
    dialogs.asked.clear();
    program->Svc.LinkVerbs["Append"] = [this](const std::string&) {
        Append(Receive(), "Sound;later.wav\r\nComment;no line end");
        return std::string("appended");
    };
    Append(Receive(), "GetFrom;Form1,SkyEdit\r\nAppend\r\nMessage;Form1;Close\r\n"
                      "GetFrom;Form1,Prefer\r\n\r\nComment;last\r\n");
    Link().PollMsgReceive();
    EXPECT_TRUE(form1->SavedAndClosed);
    const std::string notRun = "Error;not run, the program closes: ";
    EXPECT_EQ(
        Lines(dir / "msg" / "send.tmp"),
        (std::vector<std::string>{form1->SkyEdit->Text(), "appended",
                                  "Error;" + std::string(std::strerror(EISDIR)) + ": main.ini",
                                  notRun + "GetFrom;Form1,Prefer", notRun + "Comment;last",
                                  notRun + "Sound;later.wav", notRun + "Comment;no line end"}));
    EXPECT_FALSE(fs::exists(Receive()));
    EXPECT_FALSE(fs::exists(dir / "msg" / "receive.run"));
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0].text; // the failed save asked nobody
    fs::remove(dir / "main.ini.tmp");
}

// A run that was killed left commands it had taken and not run, and answers no peer took:
// the next start runs none of them again and erases none; the names say what they are.
TEST_F(CommandLinkTest, WhatAKilledRunLeftIsKeptUnderNamesThatSaySo) {
    Stop();
    const fs::path msg = dir / "msg";
    Append(msg / "receive.run", "Comment;taken before the kill\r\n");
    Append(msg / "receive.notrun", "Comment;an older run\r\n");
    Append(msg / "send.tmp", "answer one\r\n");
    Append(msg / "send.own", "answer two\r\n");
    Append(Receive(), "Message;Form1,SkyEdit;for this run\r\n");
    Start();
    EXPECT_EQ(Lines(msg / "receive.notrun"),
              (std::vector<std::string>{"Comment;an older run", "Comment;taken before the kill"}));
    EXPECT_EQ(Lines(msg / "send.unread"), (std::vector<std::string>{"answer one", "answer two"}));
    EXPECT_FALSE(fs::exists(msg / "receive.run"));
    EXPECT_FALSE(fs::exists(msg / "send.own"));
    EXPECT_EQ(fs::file_size(msg / "send.tmp"), 0u);
    form1->MainClockTickRun();
    EXPECT_EQ(form1->SkyEdit->Text(), "for this run");
    EXPECT_NE(program->s.StatusText.substr(0, 22), "taken before the kill");
}

// Commands a killed run never took (a batch of saves once added its records at the next start):
// a command file last written before this process started is set aside with the other kept
// commands and the peer is told how many in one line; one written after the start runs.
TEST_F(CommandLinkTest, CommandsWrittenBeforeTheStartAreSetAsideNotRun) {
    const fs::path msg = dir / "msg";
    const auto started = ProcessStartTime();
    ASSERT_LE(started, std::chrono::system_clock::now());
    ASSERT_GT(started, std::chrono::system_clock::now() - std::chrono::hours(24 * 365));
    const std::string batch = "Message;Form1,SkyEdit;left over\r\n\r\n"
                              "Comment;second\r\nComment;third";
    struct Case {
        const char* name;
        std::chrono::system_clock::duration written; // the file's time after the start
        bool run;
    };
    using namespace std::chrono_literals;
    const Case cases[] = {{"a day before", -24h, false},
                          {"a second before", -1s, false},
                          {"after the start", 0s, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        std::error_code ec;
        fs::remove(msg / "receive.notrun", ec);
        Append(msg / "receive.notrun", "Comment;an older run\r\n");
        Append(Receive(), batch);
        if (!c.run) {
            const auto when = started + c.written;
            const timespec times[2] = {{std::chrono::system_clock::to_time_t(when), 0},
                                       {std::chrono::system_clock::to_time_t(when), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, Receive().c_str(), times, 0), 0);
        }
        Start();
        form1->MainClockTickRun();
        form1->MainClockTickRun(); // the last line, without its end
        if (c.run) {
            EXPECT_EQ(form1->SkyEdit->Text(), "left over");
            EXPECT_EQ(Lines(msg / "receive.notrun"),
                      std::vector<std::string>{"Comment;an older run"});
            EXPECT_TRUE(SendLines().empty());
        } else {
            EXPECT_NE(form1->SkyEdit->Text(), "left over");
            EXPECT_FALSE(fs::exists(Receive()));
            EXPECT_EQ(
                Lines(msg / "receive.notrun"),
                (std::vector<std::string>{"Comment;an older run", "Message;Form1,SkyEdit;left over",
                                          "", "Comment;second", "Comment;third"}));
            EXPECT_EQ(SendLines(), std::vector<std::string>{
                                       "Error;3 commands written before this start not run: "
                                       "kept in msg\\receive.notrun"});
        }
    }
}

// Real message boxes, each in its own event loop, as a person would meet them.
class CommandLinkBoxTest : public CommandLinkTest {
protected:
    // Runs `body` with the real dialogs; a box still up after `ms` is closed (and counted).
    void WithRealBoxes(const std::function<void()>& body, int ms = 10000) {
        QtDialogs real;
        Screen().SetDialogs(&real);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            while (CloseModalWindow("MessageBox")) ++leftUp;
        });
        guard.start(ms);
        body();
        guard.stop();
        Screen().SetDialogs(&dialogs);
    }
    int leftUp = 0; // boxes nobody but the guard closed
};

// The warnings of the start-up wait for the user: those the start-up steps gave (shown when
// they have ended) and one of the first tick (the own place's check of the computer's zone).
// The link answers meanwhile, from the start log's "Ready" on.
TEST_F(CommandLinkBoxTest, StartUpWarningsDoNotHoldTheLink) {
    Stop();
    fs::remove(dir / "Form.ini");
    fs::create_directory(dir / "Form.ini"); // a warning of the steps: it cannot be read
    std::vector<std::string> answered;
    QTimer peer;
    bool sent = false;
    QObject::connect(&peer, &QTimer::timeout, [&] {
        if (ModalWindowName() != "MessageBox") return;
        if (!sent) {
            program->Svc.CheckComputerZone = [] {
                Screen().Dlg().Message(MsgKind::Warning, "The zones differ", MsgButtons::Ok);
                return false;
            };
            Append(Receive(), "GetFrom;Form1,SkyEdit\r\n");
            sent = true;
        }
        answered = Lines(dir / "msg" / "send.tmp");
        if (!answered.empty()) CloseModalWindow("MessageBox");
    });
    peer.start(20);
    WithRealBoxes([&] { Start(); });
    peer.stop();
    EXPECT_TRUE(sent);
    EXPECT_EQ(leftUp, 0);
    EXPECT_EQ(answered, std::vector<std::string>{form1->SkyEdit->Text()});
    EXPECT_EQ(program->s.StatusText.substr(0, 16), "The zones differ");
    fs::remove(dir / "Form.ini");
}

// A "Close" through the link while a box waits for the user closes the box too: the process
// must not stay with no window until someone clicks it (a question's box refuses the
// desktop's close).
TEST_F(CommandLinkBoxTest, ALinkCloseClosesTheBoxThatWaits) {
    QTimer::singleShot(50, [this] {
        Append(Receive(), "Message;Form1;Close\r\nGetFrom;Form1,SkyEdit\r\n");
        Link().PollMsgReceive();
    });
    WithRealBoxes(
        [] { Screen().Dlg().Message(MsgKind::Confirmation, "Go on?", MsgButtons::YesNo); });
    EXPECT_EQ(leftUp, 0);
    EXPECT_TRUE(form1->SavedAndClosed);
    EXPECT_EQ(Lines(dir / "msg" / "send.tmp"),
              std::vector<std::string>{"Error;not run, the program closes: GetFrom;Form1,SkyEdit"});
}

TEST(Glide, PointsOfTheLine) {
    struct Case {
        QPoint from, to;
        std::size_t count;
    };
    const Case cases[] = {{{5, 5}, {5, 5}, 1},
                          {{0, 0}, {10, 0}, 11},
                          {{10, 3}, {0, 3}, 11},
                          {{0, 0}, {7, 7}, 8},
                          {{0, 0}, {3, -9}, 10}};
    for (const Case& c : cases) {
        const auto pts = GlidePoints(c.from, c.to);
        ASSERT_EQ(pts.size(), c.count);
        EXPECT_EQ(pts.front(), c.from);
        EXPECT_EQ(pts.back(), c.to);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const QPoint d = pts[i] - pts[i - 1];
            EXPECT_LE(std::abs(d.x()), 1);
            EXPECT_LE(std::abs(d.y()), 1);
            if (c.from.y() == c.to.y()) EXPECT_EQ(d.y(), 0);               // horizontal
            if (c.to - c.from == QPoint(7, 7)) EXPECT_EQ(d, QPoint(1, 1)); // 45 degrees
        }
    }
}

TEST(Glide, RunsFromATimerAndLeavesOtherWorkRunning) {
    test::QtApp();
    Pointer& ptr = Screen().Cursor();
    ptr.SetPos({100, 100});
    bool otherRan = false, done = false;
    QTimer::singleShot(5, [&] { otherRan = true; });
    Glide().GlideTo({100, 400}, [&] { done = true; });
    QElapsedTimer t;
    t.start();
    bool ranDuring = false;
    while (!done && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (otherRan && Glide().Running()) ranDuring = true;
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(ranDuring); // queued work ran while the pointer moved
    EXPECT_EQ(ptr.Pos(), QPoint(100, 400));

    // Rolling: at least one diamond, the time measured on a monotonic clock.
    done = false;
    const int before = ptr.Steps;
    Glide().Roll(0, [&] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ptr.Steps - before, 21); // 5 to the left corner, then 4 sides of 4 steps
    EXPECT_EQ(ptr.Pos(), QPoint(96, 400));
    ptr.SetPos({100, 400});
    done = false;
    t.restart();
    Glide().Roll(120, [&] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(t.elapsed(), 120);
}

TEST(ClipWindow, PlacesDragsAndCloses) {
    test::QtApp();
    struct Case {
        const char* word;
        int x, y;
    };
    // a 1000 x 800 screen, the bubble 300 x 90, margin 80
    const Case cases[] = {{"Mid", 350, 355},     {"TopLeft", 80, 80},   {"Left", 80, 355},
                          {"Top", 350, 80},      {"TopRight", 620, 80}, {"Right", 620, 355},
                          {"LeftDown", 80, 630}, {"Down", 350, 630},    {"RightDown", 620, 630}};
    for (const Case& c : cases) {
        QPoint at;
        ASSERT_TRUE(PromptPlace(c.word, 1000, 800, 300, 90, at)) << c.word;
        EXPECT_EQ(at, QPoint(c.x, c.y)) << c.word;
    }
    QPoint at(1, 2);
    EXPECT_FALSE(PromptPlace("Elsewhere", 1000, 800, 300, 90, at));

    ShowPrompt(Cp("Привет"), "TopLeft");
    auto* clip = dynamic_cast<TClipForm*>(Screen().FindForm("ClipForm"));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isVisible());
    EXPECT_EQ(clip->Label1->Caption(), Cp("Привет"));
    const QPoint start = clip->pos();
    clip->DragPress({10, 10});
    clip->DragMove({15, 30});
    clip->DragMove({25, 30});
    clip->DragRelease(MouseButton::Left);
    EXPECT_EQ(clip->pos(), start + QPoint(15, 20));
    EXPECT_TRUE(clip->isVisible()); // a left click only drags
    clip->DragMove({100, 100});     // no button held: no drag
    EXPECT_EQ(clip->pos(), start + QPoint(15, 20));
    QPointer<TClipForm> gone(clip);
    clip->DragPress({0, 0});
    clip->DragRelease(MouseButton::Right);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull() || !gone->isVisible());
    // An empty prompt closes the window.
    ShowPrompt("x", "Mid");
    ShowPrompt("", "Mid");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TForm* f = Screen().FindForm("ClipForm");
    EXPECT_TRUE(!f || !f->isVisible());
}


// The wheel's title names the chart as applied: a name typed in the birth-data window and not
// applied is not the chart's, whether the wheel is drawn after the start, an OK, the link's
// SetData, the undo key or the chart history, and whatever another screen named meanwhile.
TEST_F(CommandLinkTest, TheWheelsTitleNamesTheChartAsApplied) {
    ProgramState& s = program->s;
    UICommands& c = program->Commands;
    const std::string place = ";+03:00;55\xB0"
                              "45'N; 37\xB0"
                              "37'E;City;Country";
    const std::string started = Trim(s.DatRec1[kRecName]);
    c.RunUICommand("DataForm,", "Show");
    struct Step {
        const char* what;
        std::function<void()> run;
        std::string title;
    };
    const Step steps[] = {
        {"the start", [] {}, started},
        {"typed, not applied", [&] { c.RunUICommand("DataForm,NameEdit", "Typed first"); },
         started},
        {"OK", [&] { c.RunUICommand("DataForm,OKBtn", ""); }, "Typed first"},
        {"SetData",
         [&] { Link().ExecMsgCommand("SetData;Linked;W;07.08.1975;06:05:04" + place); },
         "Linked"},
        {"typed after SetData", [&] { c.RunUICommand("DataForm,NameEdit", "Typed second"); },
         "Linked"},
        {"the undo key",
         [&] {
             int key = 'Z';
             form1->FormKeyDown(key, ssCtrl);
         },
         "Linked"},
        {"the history",
         [&] {
             c.RunUICommand("DataForm,NameEdit", "Typed third");
             ASSERT_TRUE(program->Svc.RunChartHistory);
             ASSERT_TRUE(program->Svc.RunChartHistory(1, false));
         },
         "Typed first"},
    };
    for (const Step& step : steps) {
        step.run();
        // another screen names its own object in the title meanwhile
        form1->SwitchScreen('S');
        form1->SwitchScreen('W');
        EXPECT_EQ(s.ChartName, step.title) << step.what;
        const chart::KartInputs in = chart::GatherKartInputs(*program);
        EXPECT_EQ(chart::KartDataLine(s, in.Options, in.Chart).substr(0, step.title.size()),
                  step.title)
            << step.what;
    }
    EXPECT_EQ(Screen().FindForm("DataForm")->Find<TEdit>("NameEdit")->Text(), "Typed first");
}

} // namespace
} // namespace qor::shell
