// The calendar window in the whole program: the question and its three answers, a creation
// from the year's file or after its build, the year graph and the caption over it, the grid,
// the text file, the keys and the English texts.

#include "ForecastTestSupport.h"
#include "app/MainWindowFixture.h"
#include "core/ChartRecords.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "forecast/CalendForm.h"
#include "forecast/TabForm.h"
#include "support/Controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace qor::forecast {
namespace {

using shell::MainWindowTest;
using namespace ui;

// Main-window fixture for the calendar. Each test starts with a second data set dated in 2024, so
// the calendar's year is 2024. The real ephemeris window is registered so that a missing year file
// is actually built.
class CalendWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        dialogs.asked.clear(); // the start-up's note on the window layout
        AstroDat& s = program->s;
        // The second data set is a copy of the first with only the date moved. The question's year
        // follows this date, as the 2026 case below shows.
        s.DatRec2 = s.DatRec1;
        s.DatRec2[kRecDate] = "10.06.2024";
        RegisterEphemeris(*program); // the real ephemeris window, not the fixture's stand-in
    }
    // Yields nullptr if the opened tool window is not a TCalend, which is why tests assert on it.
    TCalend* Calend() { return dynamic_cast<TCalend*>(form1->OpenToolWindow("Calend")); }
    // A failed ASSERT here ends only this helper, not the calling test.
    void BuildYear(int year) { ASSERT_TRUE(BuildAnnualEphemeris(program->s, year).ok()); }
    void Pump() { test_support::PumpEvents(); }
    // Drives the ephemeris window's timer until the build ends, failing after 60 seconds.
    void RunBuild() { test_support::RunEphemerisBuild(); }
};

// A chart without a name is asked about as the program calls it elsewhere, in the language
// in force.
TEST_F(CalendWindowTest, TheQuestionNamesAnUnnamedChartInItsLanguage) {
    // The Russian pass runs first; the second pass restarts the program in English before asking.
    for (bool english : {false, true}) {
        if (english) StartInEnglish();
        AstroDat& s = program->s;
        // An empty name must come out as the program's word for an unnamed chart.
        s.DatRec1[kRecName] = "";
        s.DatRec2 = s.DatRec1;
        // A year other than the fixture's 2024 shows that the question takes its year from this
        // date.
        s.DatRec2[kRecDate] = "10.06.2026";
        TCalend* c = Calend();
        ASSERT_NE(c, nullptr);
        dialogs.asked.clear();
        // Cancel keeps the window from building anything after the question.
        dialogs.messageAnswers = {MsgResult::Cancel};
        c->Button1->Click();
        ASSERT_EQ(dialogs.asked.size(), 1u);
        const std::string expected = english ? "Calendar of 2026 for:\r\nunnamed\r\n"
                                             : Cp("Календарь на 2026 год для:\r\nбез имени\r\n");
        EXPECT_TRUE(dialogs.asked[0].text.starts_with(expected)) << dialogs.asked[0].text;
    }
}

TEST_F(CalendWindowTest, YesCreatesTheYearOfTheSecondDataSet) {
    BuildYear(2024);
    TCalend* c = Calend();
    ASSERT_NE(c, nullptr);
    // Nothing is computed before the question is answered.
    EXPECT_EQ(c->CalendarCount(), 0);
    dialogs.messageAnswers = {MsgResult::Yes};
    c->Button1->Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const std::string& q = dialogs.asked[0].text;
    EXPECT_TRUE(q.starts_with(Cp("Календарь на 2024 год для:\r\n"))) << q;
    EXPECT_TRUE(q.ends_with(Cp("\r\nСоздать?"))) << q;
    // The question quotes the first data set's date, trimmed.
    EXPECT_NE(q.find(Trim(program->s.DatRec1[kRecDate])), std::string::npos);
    // 2024 is a leap year, so there are 366 days.
    ASSERT_EQ(c->CalendarCount(), 366);
    EXPECT_EQ(c->Forecast().Year, 2024);

    // The graph: a line a day from row 11, a silver line at each first of a month.
    const QImage& g = c->Graph();
    // Rows run one day each from row 11. In 2024, 1 March is day 60 (31 + 29 before it), so its
    // row is 11 + 60 = 71, and 31 December falls on row 376.
    const QRgb silver = qRgb(192, 192, 192);
    EXPECT_EQ(g.pixel(5, 11), silver);
    EXPECT_EQ(g.pixel(10, 11), silver);   // 1 January
    EXPECT_EQ(g.pixel(10, 71), silver);   // 1 March
    EXPECT_NE(g.pixel(10, 72), silver);   // 2 March: no line
    EXPECT_EQ(g.pixel(330, 72), silver);  // the right edge
    EXPECT_EQ(g.pixel(330, 376), silver); // 31 December, the last day
    EXPECT_NE(g.pixel(330, 377), silver);

    // The caption follows the pointer's row.
    c->PaintBoxMouseMove(40, 71);
    // Row 71 is 1 March, so the caption adds that date; x does not matter.
    EXPECT_EQ(c->Caption(), Cp("Календарь - прогноз:     1.03.2024"));
    // Row 8 lies above the first day's row, so the caption carries no date.
    c->PaintBoxMouseMove(40, 8);
    EXPECT_EQ(c->Caption(), Cp("Календарь - прогноз"));

    // The grid shows the aspects; "Графика" uncovers the graph again.
    c->Button2->Click();
    EXPECT_TRUE(c->DrawGrid->isVisible());
    // One row more than the 366 days.
    EXPECT_EQ(c->DrawGrid->RowCount(), 367);
    EXPECT_EQ(c->DrawGrid->ColCount(), 13);
    // A real size, so that grabbing the window paints the grid's cells.
    c->resize(900, 500);
    EXPECT_FALSE(c->grab().isNull()); // every cell drawn
    c->Button3->Click();
    EXPECT_FALSE(c->DrawGrid->isVisible());
}

// No leaves the calendar empty and opens the birth-data window set for a transit. Yes then builds
// on the same window, and Cancel closes it.
TEST_F(CalendWindowTest, NoOpensTheBirthDataForATransitAndCancelCloses) {
    BuildYear(2024);
    TCalend* c = Calend();
    dialogs.messageAnswers = {MsgResult::No};
    c->Button1->Click();
    EXPECT_EQ(c->CalendarCount(), 0);
    EXPECT_TRUE(Visible("DataForm"));
    EXPECT_TRUE(test::ControlChecked("DataForm", "TwoButton"));
    EXPECT_EQ(test::ControlText("DataForm", "ComboBox"), Cp("Транзит"));

    dialogs.messageAnswers = {MsgResult::Yes};
    c->Button1->Click();
    EXPECT_EQ(c->CalendarCount(), 366);
    dialogs.messageAnswers = {MsgResult::Cancel};
    c->Button1->Click();
    // The closed window goes away only once deferred deletes are processed.
    Pump();
    EXPECT_FALSE(Visible("Calend"));
}

// 31 February cannot be read, so the program tells rather than asks, and builds nothing.
TEST_F(CalendWindowTest, ASecondDataSetThatDoesNotReadComputesNothing) {
    program->s.DatRec2[kRecDate] = "31.02.2024";
    TCalend* c = Calend();
    c->Button1->Click();
    ASSERT_EQ(dialogs.asked.size(), 1u); // told, not asked
    EXPECT_NE(dialogs.asked[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(c->CalendarCount(), 0);
}

// Without a year file, the first Yes starts the ephemeris build and nothing is shown. When the
// build ends, the question is asked again, which is why two Yes answers are queued.
TEST_F(CalendWindowTest, AMissingFileIsBuiltThenTheQuestionComesAgain) {
    TCalend* c = Calend();
    dialogs.messageAnswers = {MsgResult::Yes, MsgResult::Yes};
    c->Button1->Click();
    EXPECT_EQ(c->CalendarCount(), 0);
    RunBuild();
    EXPECT_TRUE(fs::exists(program->s.DataPath("Wrk\\Tab2024.wrk")));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(c->CalendarCount(), 366);
}

// Before any calendar exists, the file button only shows message 74 and writes nothing.
TEST_F(CalendWindowTest, TheTextFile) {
    TCalend* c = Calend();
    c->FileButton->Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, GetMsgText(program->s, 74));
    const fs::path file = program->s.DataPath("Wrk\\Calendar.txt");
    EXPECT_FALSE(fs::exists(file));

    BuildYear(2024);
    dialogs.messageAnswers = {MsgResult::Yes};
    c->Button1->Click();
    dialogs.asked.clear();
    c->FileButton->Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // Message 57 names the written file by its shown path.
    EXPECT_EQ(dialogs.asked[0].text,
              GetMsgText(program->s, 57, ShownFilePath(program->s, "Wrk\\Calendar.txt")));
    const std::string bytes = test::TempDir::Read(file);
    // The file is read as raw bytes, so a NUL or a wrong line break would show here.
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    const std::vector<std::string> lines = SplitTextLines(bytes);
    EXPECT_EQ(lines[0], GetMsgText(program->s, 81));
    EXPECT_EQ(lines[1], GetMsgText(program->s, 82, "2024"));
    // Days are written as day.month, a one-digit day padded with a space, and each line starts
    // after CRLF.
    EXPECT_NE(bytes.find(" 1.03  "), std::string::npos);
    EXPECT_NE(bytes.find("\r\n31.12  "), std::string::npos);
    // Message 105 appears twelve times in the file.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), GetMsgText(program->s, 105)), 12);
}

// The calendar is the applied chart's: its question and its file name the chart's name and
// city, not what is being typed in the birth-data window.
TEST_F(CalendWindowTest, TheQuestionAndTheFileNameTheAppliedChart) {
    const std::string deg(1, kDegreeSign);
    program->Commands.RunUICommand("DataForm,", "Show");
    program->Commands.RunUICommand("DataForm,CityEdit", "Tver");
    ConfirmChart("Applied", "04.03.1990", "14:30:00", "+03:00", "56" + deg + "52'N",
                 " 35" + deg + "55'E");
    ASSERT_EQ(program->s.DatRec1[kRecName], "Applied");
    // Typed after the chart was applied; these values must not reach the calendar.
    program->Commands.RunUICommand("DataForm,NameEdit", "Typed");
    program->Commands.RunUICommand("DataForm,CityEdit", "Elsewhere");
    program->s.DatRec2[kRecDate] = "10.06.2024";
    BuildYear(2024);
    dialogs.asked.clear();
    dialogs.messageAnswers = {MsgResult::Yes};
    TCalend* c = Calend();
    c->Button1->Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("\r\nApplied\r\n"), std::string::npos)
        << dialogs.asked[0].text;
    dialogs.asked.clear();
    c->FileButton->Click();
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(program->s.DataPath("Wrk\\Calendar.txt"), lines).ok());
    auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    // Messages 83 and 87 carry the applied chart's name and city.
    EXPECT_TRUE(has(GetMsgText(program->s, 83, "Applied")));
    EXPECT_TRUE(has(GetMsgText(program->s, 87, "Tver")));
}

TEST_F(CalendWindowTest, EscF1AndEnglish) {
    TCalend* c = Calend();
    opened.clear();
    // F1 asks for the calendar's help page, which both manual folders must hold.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &f1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "calendar_forecast.html");
    EXPECT_TRUE(fs::exists(shell::kShippedData / "Manual" / "calendar_forecast.html"));
    EXPECT_TRUE(fs::exists(shell::kShippedData / "EManual" / "calendar_forecast.html"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape closes the window, and the pump below removes it.
    QCoreApplication::sendEvent(c, &esc);
    Pump();
    EXPECT_FALSE(Visible("Calend"));

    StartInEnglish();
    // The restart resets the data, so the second set is dated 2024 again as in SetUp.
    program->s.DatRec2 = program->s.DatRec1;
    program->s.DatRec2[kRecDate] = "10.06.2024";
    c = Calend();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Button1->Caption(), "Create");
    dialogs.asked.clear();
    dialogs.messageAnswers = {MsgResult::Cancel};
    c->Button1->Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].text.starts_with("Calendar of 2024 for:"));
    EXPECT_TRUE(dialogs.asked[0].text.ends_with("Create with these data?"));
    // Cancel closed the window, so a fresh one is opened for the coverage check.
    c = Calend();
    const std::vector<std::string>* lines = nullptr;
    ASSERT_TRUE(program->English.Lines(lines));
    // With the English lines, the window's texts leave no coverage problem.
    EXPECT_EQ(EnglishCoverageProblems({c}, *lines, true), std::vector<std::string>{});
}

} // namespace
} // namespace qor::forecast
