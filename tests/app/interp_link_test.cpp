// The text window driven through the command link in the started program: its memo read and
// set, its menu items run by name, a report's busy mark taken back without the answers before
// it, and what needs a person refused with "Error;..." instead of a dialog.
#include "MainWindowFixture.h"

#include "core/BirthFields.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "interp/ChartTexts.h"
#include "interp/Interp.h"
#include "interp/PairTexts.h"
#include "shell/CommLink.h"
#include "shell/Settings.h"
#include "shell/ChartKind.h"
#include "support/Controls.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <fstream>
#include <functional>

namespace qor::shell {
namespace {

class InterpLinkTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        interp = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        ASSERT_TRUE(interp) << "the text window is made at start-up";
        interp->show();
        dialogs.asked.clear(); // the start-up's own notes
    }
    // Runs lines as the peer sends them.
    void Send(const std::string& lines) {
        std::ofstream(dir / "msg" / "receive.tmp", std::ios::binary | std::ios::app) << lines;
        form1->Link->PollMsgReceive();
    }
    std::vector<std::string> Answers() {
        std::vector<std::string> lines;
        ReadTextLines(dir / "msg" / "send.tmp", lines);
        return lines;
    }
    // Starts again in English mode with the text window shown.
    void RestartInEnglish() {
        StartInEnglish();
        interp = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        ASSERT_TRUE(interp);
        interp->show();
        dialogs.asked.clear(); // the start-up's own notes
    }
    interp::TInterp* interp = nullptr;
};

TEST_F(InterpLinkTest, MemoSetAndReadByTheLink) {
    Send("Message;Interp,Memo;" + Cp("первая строка") + "\r\nGetFrom;Interp,Memo\r\n");
    EXPECT_EQ(Answers(), std::vector<std::string>{Cp("первая строка")});
}

TEST_F(InterpLinkTest, AReportKeepsTheAnswersBeforeItAndTakesItsWaitBack) {
    std::vector<std::string> seen;
    bool idleInside = true;
    interp->Reports().ByItem["Nnatal"] = [&](interp::TInterp& w) {
        w.Writer().Run([&] {
            seen = Answers();
            idleInside = program->Flags.ProgramIdle;
            w.Writer().AddLine("report line");
        });
    };
    Send("GetFrom;Interp,Memo\r\nMessage;Interp,Nnatal;\r\nGetFrom;Interp,Memo\r\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Wait"})); // busy while it runs
    EXPECT_FALSE(idleInside);
    EXPECT_TRUE(program->Flags.ProgramIdle);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"", "report line"}));
    EXPECT_TRUE(dialogs.asked.empty());
}

// A report of a double chart asked for without its chart answers "Error;..." and opens no box.
TEST_F(InterpLinkTest, AReportWithoutItsChartIsRefused) {
    for (const char* item : {"N5", "NSolar", "N6"}) {
        std::ofstream(dir / "msg" / "send.tmp", std::ios::trunc);
        Send(std::string("Message;Interp,") + item + ";\r\n");
        const auto answers = Answers();
        ASSERT_EQ(answers.size(), 1u) << item;
        EXPECT_EQ(answers[0].rfind("Error;", 0), 0u) << answers[0];
    }
    EXPECT_TRUE(dialogs.asked.empty());
}

// The natal report's heading and the pair reports' line of the first chart are the applied
// chart's: neither a name and city typed in the birth-data window without OK nor the
// background set the window shows.
TEST_F(InterpLinkTest, TheReportsNameTheAppliedChartNotTheBirthDataWindowsFields) {
    const std::string deg(1, kDegreeSign);
    UICommands& c = program->Commands;
    struct Case {
        const char* what;
        std::function<void()> disturb;
    };
    const Case cases[] = {
        {"typed without OK",
         [&] {
             c.RunUICommand("DataForm,NameEdit", "Typed");
             c.RunUICommand("DataForm,CityEdit", "Elsewhere");
         }},
        {"the background set shown", [&] { c.RunUICommand("DataForm,BackBtn", ""); }}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.RunUICommand("DataForm,", "Show");
        c.RunUICommand("DataForm,CityEdit", "Tver");
        ConfirmChart("Applied", "04.03.1990", "14:30:00", "+04:00", "56" + deg + "52'N",
                     " 35" + deg + "55'E");
        ASSERT_EQ(program->s.DatRec1[kRecCity], "Tver");
        k.disturb();
        ASSERT_NE(test::ControlText("DataForm", "CityEdit"), "Tver");
        const interp::ReportChart r = interp::CurrentReportChart(*program);
        EXPECT_EQ(r.name, "Applied");
        EXPECT_EQ(r.city, "Tver");
        const std::string line = interp::CurrentPairChart(*program).mainLine;
        EXPECT_NE(line.find("(+04:00)"), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 4), "Tver") << line;
    }
}

// Every method of the double chart chosen through the link by the text of its item selects
// that item (text and item agree, as the settings read the item) with the birth-data window
// shown and hidden, and "Execute" then computes the second chart by that method; the
// synastry chosen so and confirmed with OK gives the synastry report. In both languages.
TEST_F(InterpLinkTest, DoubleChartMethodsChosenThroughTheLink) {
    const std::string place = ";+03:00;55\xB0" "45'N; 37\xB0" "37'E;City;Country";
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        if (english) ASSERT_NO_FATAL_FAILURE(RestartInEnglish());
        ASSERT_EQ(program->s.EnglishMode, english);
        Send("Message;DataForm,;Show\r\nMessage;DataForm,TwoButton;\r\nMessage;DataForm,OKBtn;\r\n");
        const ui::Component* c = test::ControlOf("DataForm", "ComboBox");
        ASSERT_TRUE(c);
        auto* box = c->as<ui::TComboBox>();
        const std::vector<std::string> items = box->Items();
        ASSERT_EQ(items.size(), 14u);
        EXPECT_EQ(items[1], english ? "Synastry" : Cp("Синастрия"));
        for (const bool shown : {true, false}) {
            if (!shown) Send("Message;DataForm,;Close\r\n");
            ASSERT_EQ(Visible("DataForm"), shown);
            for (int i = 13; i >= 0; --i) {
                Send("SetData;Radix;W;15.06.1990;14:30:00" + place + ";Second;M;20.03.2027;" +
                     "12:00:00" + place + "\r\nMessage;DataForm,ComboBox;" + items[i] + "\r\n");
                EXPECT_EQ(box->ItemIndex(), i) << items[i];
                EXPECT_EQ(box->Text(), items[i]);
                EXPECT_EQ(program->Own<ChartKind>().Chosen().Method, i) << items[i];
                Send("Execute\r\n");
                EXPECT_TRUE(program->Flags.DoubleChart);
                EXPECT_EQ(program->s.DynMethod, MethodLetter(i)) << items[i] << " shown " << shown;
            }
        }
        // A text that is no item's leaves no item selected.
        Send("Message;DataForm,ComboBox;no such method\r\n");
        EXPECT_EQ(box->ItemIndex(), -1);
        EXPECT_EQ(box->Text(), "no such method");
        // The synastry confirmed with OK, then its report.
        std::ofstream(dir / "msg" / "send.tmp", std::ios::trunc);
        Send("Message;DataForm,;Show\r\nMessage;DataForm,ComboBox;" + items[1] +
             "\r\nMessage;DataForm,OKBtn;\r\nMessage;Interp,N6;\r\n");
        for (const std::string& a : Answers()) EXPECT_NE(a.rfind("Error;", 0), 0u) << a;
        const std::vector<std::string> memo = interp->Memo->Lines();
        const std::string title = english ? "Computer's Interpretation of Synastry"
                                          : Cp("Компьютерное описание Синастрии");
        EXPECT_NE(std::find(memo.begin(), memo.end(), title), memo.end());
        for (const auto& a : dialogs.asked) ADD_FAILURE() << "asked: " << a.text;
    }
}

// The lunar and solar return reports say the moment typed ("Date of Lunar:") and, below it,
// the moment of the return the program found from it: the return nearest the moment typed,
// in the same zone. In both languages.
TEST_F(InterpLinkTest, ReturnReportsNameTheReturnFound) {
    const std::string place = ";+03:00;55\xB0" "45'N; 37\xB0" "37'E;City;Country";
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        if (english) ASSERT_NO_FATAL_FAILURE(RestartInEnglish());
        Send("Message;DataForm,;Show\r\nMessage;DataForm,TwoButton;\r\nMessage;DataForm,OKBtn;\r\n");
        auto* box = test::ControlOf("DataForm", "ComboBox")->as<ui::TComboBox>();
        for (const bool solar : {false, true}) {
            Send("SetData;Radix;W;15.06.1990;14:30:00" + place +
                 ";Second;M;20.03.2027;12:00:00" + place + "\r\nMessage;DataForm,ComboBox;" +
                 box->Items()[solar ? 9 : 10] + "\r\nExecute\r\nMessage;Interp," +
                 (solar ? "NSolar" : "N5") + ";\r\n");
            const std::vector<std::string> memo = interp->Memo->Lines();
            const std::string typed = english ? (solar ? "Date of Solar:" : "Date of Lunar:")
                                              : Cp(solar ? "Дата Соляра:" : "Дата Лунара:");
            const std::string found =
                english ? (solar ? "Moment of the Sun's return:" : "Moment of the Moon's return:")
                        : Cp(solar ? "Момент возвращения Солнца:" : "Момент возвращения Луны:");
            const auto at = std::find(memo.begin(), memo.end(), typed);
            ASSERT_TRUE(at != memo.end() && memo.end() - at > 3) << solar;
            EXPECT_EQ(at[1], " 20-03-2027    12:00:00 (+03:00)   City");
            ASSERT_EQ(at[2], found);
            // " dd-mm-yyyy    hh:mm:ss (+03:00)   City", the return after the moment typed.
            const std::string& l = at[3];
            ASSERT_EQ(l.size(), at[1].size()) << l;
            EXPECT_EQ(l.substr(l.find(" (")), " (+03:00)   City");
            const int day = std::stoi(l.substr(0, 3)), month = std::stoi(l.substr(4, 2));
            const int year = std::stoi(l.substr(7, 4));
            const double days = JulianDay(program->s, DateTimeRec{year, month, static_cast<double>(day)}) -
                                JulianDay(program->s, DateTimeRec{2027, 3, 20});
            // The return nearest the moment typed, before or after it.
            EXPECT_LE(std::fabs(days), solar ? 183 : 14) << l;
            EXPECT_NE(l, at[1]);
        }
    }
}

TEST_F(InterpLinkTest, WhatNeedsAPersonIsRefusedWithoutADialog) {
    for (const char* item : {"SaveFileAs", "ReadFile", "PrintOut", "N4", "NFont", "NIndent"}) {
        std::ofstream(dir / "msg" / "send.tmp", std::ios::trunc);
        Send(std::string("Message;Interp,") + item + ";\r\n");
        const auto answers = Answers();
        ASSERT_EQ(answers.size(), 1u) << item;
        EXPECT_EQ(answers[0].rfind(std::string("Error;Interp: ") + item, 0), 0u) << answers[0];
    }
    // "Save" of a text without a name would ask for one: refused as well.
    std::ofstream(dir / "msg" / "send.tmp", std::ios::trunc);
    Send("Message;Interp,SaveFile;\r\n");
    ASSERT_EQ(Answers().size(), 1u);
    // The date list without a list in the comment says so on the link, not in a box.
    std::ofstream(dir / "msg" / "send.tmp", std::ios::trunc);
    Send("Message;Interp;KeyDown,90,ssAlt\r\n");
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].rfind("Error;Interp: \"", 0), 0u) << Answers()[0];
    EXPECT_TRUE(dialogs.asked.empty());
    // The same items asked by a person open their dialogs.
    interp->ReadFileClick();
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(InterpLinkTest, TextButtonShowsTheWindowAndForgetsThePoint) {
    interp->hide();
    program->Flags.InterpPoint = 7;
    form1->RunItem("TextButton");
    EXPECT_TRUE(interp->isVisible());
    EXPECT_EQ(program->Flags.InterpPoint, 0);
}

TEST_F(InterpLinkTest, F1OpensTheWindowsPagesShippedInBothLanguages) {
    for (const auto& [window, page] : {std::pair<const char*, const char*>{"Interp",
                                                                           "horoscopes_reading.html"},
                                       {"IntSet", "text-files.html"}}) {
        TForm* f = Screen().Ensure(window);
        ASSERT_TRUE(f);
        f->show();
        opened.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(f, &press);
        EXPECT_EQ(opened, std::vector<std::string>{page}) << window;
        EXPECT_TRUE(fs::exists(kShippedData / "Manual" / page)) << page;
        EXPECT_TRUE(fs::exists(kShippedData / "EManual" / page)) << page;
    }
}

TEST_F(InterpLinkTest, TakingBackABusyMarkCutsOnlyAWholeLastLine) {
    const fs::path send = dir / "msg" / "send.tmp";
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"answer\r\nWait\r\n", "answer\r\n"},
        {"Wait\r\n", ""},
        {"NoWait\r\n", "NoWait\r\n"},      // not a whole line
        {"Wait\r\nlater\r\n", "Wait\r\nlater\r\n"}, // an answer came after it
        {"", ""},
    };
    for (const auto& c : cases) {
        std::ofstream(send, std::ios::binary | std::ios::trunc) << c.before;
        EXPECT_TRUE(form1->Link->MsgTakeBackLine(MsgFile::Send, "Wait"));
        EXPECT_EQ(test::TempDir::Read(send), c.after) << c.before;
    }
    // The peer took the file away: nothing to take back.
    fs::remove(send);
    EXPECT_TRUE(form1->Link->MsgTakeBackLine(MsgFile::Send, "Wait"));
    EXPECT_FALSE(fs::exists(send));
}

} // namespace
} // namespace qor::shell
