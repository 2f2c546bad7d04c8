// The chart history with the birth-data window: charts recorded on OK, the window "CHist" and
// its grid driven through command paths, entries run again (the newest then), the second data
// set kept or loaded, entries written in the other language, the maximum, lines edited by hand.
#include "ChartWindowsFixture.h"
#include "support/SourceDirs.h"

#include "chart/CHistory.h"
#include "chart/HistoryFile.h"
#include "core/ChartRecords.h"
#include "core/Text.h"
#include "shell/ChartKind.h"
#include "ui/EnglishTexts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace qor::chart {
namespace history_window_test {
namespace {

using namespace ui;
namespace fs = std::filesystem;
// One-character string placed between the degrees and the minutes in every latitude and longitude
// field of the charts below.
const std::string kDeg(1, '\xB0');

// The six fields of one data set, in the order the history line stores them; a DatRec's other
// fields are filled by Line with constant city, country and flag text.
struct Chart {
    std::string name, date, time, zone, lat, lon;
};

// One history line as the file holds it.
std::string Line(const std::string& kind, const Chart& a, const Chart* b = nullptr) {
    // Each set becomes ten fields, each ending in ';': the six chart fields, then "City",
    // "Country", "M" and one empty field.
    auto set = [](const Chart& c) {
        return c.name + ";" + c.date + ";" + c.time + ";" + c.zone + ";" + c.lat + ";" + c.lon +
               ";City;Country;M;;";
    };
    // The kind, then ten fields for the first set, then ten for the second, or ten empty ones when
    // there is none: 21 fields in all, so the second set's name lands at index 11 of
    // SplitHistoryLine.
    return kind + ";" + set(a) + (b ? set(*b) : std::string(10, ';'));
}

const Chart kAnna{"Anna",   "04.03.1975",         "21:40:07",
                  "+03:00", "55" + kDeg + "45'N", " 37" + kDeg + "37'E"};
const Chart kBoris{"Boris",  "12.07.1983",         "06:15:00",
                   "+02:00", "50" + kDeg + "27'N", " 30" + kDeg + "31'E"};
// A leap day, so this chart's date is valid and can be run.
const Chart kVera{"Vera",   "29.02.2000",         "12:00:00",
                  "+00:00", "51" + kDeg + "30'N", "000" + kDeg + "07'W"};
const Chart kGleb{"Gleb",   "01.01.2010",         "00:00:00",
                  "-05:00", "40" + kDeg + "43'N", " 74" + kDeg + "00'W"};

class HistoryWindowTest : public ChartWindowsTest {
protected:
    void SetUp() override {
        ChartWindowsTest::SetUp();
        fs::copy_file(fs::path(qor::test::SourceDir()) / "data" / "English.txt",
                      dir / "English.txt");
        // Hooks confirming the birth-data window to recording in the history, which most tests
        // here depend on.
        data->AddChartHistory = [this] { AddChartHistory(*p); };
        // Gives each test an existing history file before anything reads it or writes it.
        ASSERT_TRUE(EnsureHistoryFile(p->s).ok());
        data->show();
    }
    void TearDown() override {
        // A window made by Open is deleted here, before the base fixture tears down the program
        // state it was built on.
        if (TForm* w = Screen().FindForm("CHist")) delete w;
        ChartWindowsTest::TearDown();
    }
    void Run(const std::string& target, const std::string& command = {}) {
        p->Commands.RunUICommand(target, command);
    }
    std::string Query(const std::string& target, const std::string& request = {}) {
        return p->Commands.QueryUIValue(target, request);
    }
    // A chart typed into the birth-data window and confirmed.
    void Type(const Chart& c) {
        // Each field is set through the same command path that a script would use: target
        // "Form,Component" and the text as the command.
        Run("DataForm,NameEdit", c.name);
        Run("DataForm,DateEdit", c.date);
        Run("DataForm,TimeEdit", c.time);
        Run("DataForm,dTEdit", c.zone);
        Run("DataForm,LatEdit", c.lat);
        Run("DataForm,LongEdit", c.lon);
    }
    void Confirm(const Chart& c, const char* kindButton = "OneButton", int method = 0) {
        Type(c);
        Run(std::string("DataForm,") + kindButton, "");
        // The method index is chosen only for double charts, after the kind button, since its
        // index decides which double chart is computed.
        if (std::string(kindButton) == "TwoButton") data->ComboBox->SetItemIndex(method);
        Run("DataForm,OKBtn", "");
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function and this
        // one returns the lines.
        EXPECT_TRUE(ReadHistory(p->s, lines).ok());
        return lines;
    }
    void PutLines(const std::vector<std::string>& lines) {
        ASSERT_TRUE(WriteHistory(p->s, lines).ok());
    }
    TCHist* Open() {
        // An open history window is reused, so a test that calls Open twice works on one window
        // rather than two.
        auto* w = dynamic_cast<TCHist*>(Screen().FindForm("CHist"));
        if (!w) w = new TCHist(*p);
        w->show();
        return w;
    }
    // The raw bytes of the history file, for checks that a failed or refused action left it
    // exactly as it was.
    std::string HistoryBytes() { return qor::test::TempDir::Read(dir / "CHist.ini"); }
};

TEST_F(HistoryWindowTest, EveryConfirmedChartIsRecordedAndListedNewestFirst) {
    Confirm(kAnna);
    Confirm(kBoris, "HorarButton");
    // Vera goes into the second data set, and TempBtnClick then returns to the first, so Gleb's
    // solar return is recorded with Vera as its background.
    data->BackBtnClick(); // the background set: Vera
    Type(kVera);
    data->TempBtnClick();
    Confirm(kGleb, "TwoButton", 9);
    Run("DataForm,NameEdit", "");
    // The empty name makes this OK record nothing, which is why three lines are expected, not
    // four.
    Run("DataForm,OKBtn", ""); // a chart without a name is not recorded

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The file holds entries oldest first: Anna's natal chart, then Boris's horary chart, then the
    // solar return.
    EXPECT_EQ(SplitHistoryLine(lines[0])[0], "Натал"_cp);
    EXPECT_EQ(SplitHistoryLine(lines[1])[0], "Хорар"_cp);
    EXPECT_EQ(SplitHistoryLine(lines[2])[0], "Соляр"_cp);
    EXPECT_EQ(SplitHistoryLine(lines[2])[11], "Vera");
    EXPECT_EQ(SplitHistoryLine(lines[0])[11], ""); // a single chart has no second set

    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    // One header row plus three entries.
    EXPECT_EQ(Query("CHist,StringGrid", "RowCount"), "4");
    const std::vector<std::vector<std::string>> rows = {
        {"Тип карты"_cp, "Имя"_cp, "Дата"_cp, "Время"_cp, "Имя(Фон)"_cp, "Дата(Фон)"_cp,
         "Время(Фон)"_cp},
        // the applied records in the window's own forms
        {"Соляр"_cp, "Gleb", " 1.01.2010", " 0:00:00", "Vera", "29.02.2000", "12:00:00"},
        {"Хорар"_cp, "Boris", "12.07.1983", " 6:15:00", "", "", ""},
        {"Натал"_cp, "Anna", " 4.03.1975", "21:40:07", "", "", ""}};
    // Column 0 is skipped and row 0 is the header; data rows are newest first, so row 1 is the
    // solar return recorded last.
    for (int r = 0; r < 4; ++r)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(w->StringGrid->Cell(c, r), rows[r][c - 1]) << r << "," << c;

    // A chart confirmed while the window is open shows at once.
    Confirm(kAnna);
    // The new entry is at once on top, at row 1, and the grid grows to five rows.
    EXPECT_EQ(Query("CHist,StringGrid", "RowCount"), "5");
    EXPECT_EQ(w->StringGrid->Cell(2, 1), "Anna");
}

TEST_F(HistoryWindowTest, AnEntryRunBecomesTheNewestAndTheOthersKeepTheirOrder) {
    PutLines({Line("Натал"_cp, kAnna), Line("Натал"_cp, kBoris), Line("Хорар"_cp, kVera),
              Line("Натал"_cp, kGleb)});
    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    // Row 3 (Boris) through the grid's command path and Enter.
    Run("CHist,StringGrid", "Row 3");
    // The grid lists entries newest first, so row 3 is Boris: Gleb, Vera, Boris, Anna.
    Run("CHist,StringGrid", "KeyDown,13");
    EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Boris");
    EXPECT_EQ(p->s.DatRec1Applied[kRecDate], "12.07.1983");
    EXPECT_EQ(data->NameEdit->Text(), "Boris");
    EXPECT_EQ(p->s.ChartYear, 1983);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Boris moves to the end of the file, and the other three keep their order relative to each
    // other.
    const char* order[] = {"Anna", "Vera", "Gleb", "Boris"}; // oldest first
    for (int k = 0; k < 4; ++k) EXPECT_EQ(SplitHistoryLine(lines[k])[1], order[k]) << k;
    EXPECT_EQ(w->StringGrid->Cell(2, 1), "Boris");
    EXPECT_EQ(w->StringGrid->Cell(2, 2), "Gleb");

    // A horary entry comes back horary; the menu item runs the row the mouse chose.
    w->HistRow = 3;
    // After the move the rows read Boris, Gleb, Vera, Anna, so HistRow 3 runs Vera's horary entry.
    Run("CHist,NCalc", "");
    EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Vera");
    EXPECT_TRUE(p->Flags.HoraryChart);
    EXPECT_TRUE(data->HorarButton->Checked());
    EXPECT_EQ(SplitHistoryLine(Lines().back())[1], "Vera");

    // Rows outside the list run nothing.
    const std::string before = HistoryBytes();
    // Row 0 is the header, -1 is above the list, and 5 and 99 are past its four entries.
    for (int row : {0, -1, 5, 99}) {
        w->HistRow = row;
        Run("CHist,NCalc", "");
        EXPECT_FALSE(RunChartHistory(*p, row, false)) << row;
    }
    // Nothing was run, so the file is not rewritten and the applied chart is still Vera.
    EXPECT_EQ(HistoryBytes(), before);
    EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Vera");
}

TEST_F(HistoryWindowTest, TheSecondDataSetIsKeptOrLoadedByTheKindOfEntry) {
    const DatRec current = [&] {
        DatRec r{};
        r[kRecName] = "Current";
        r[kRecDate] = "05.05.2005";
        r[kRecTime] = "05:05:05";
        r[kRecZone] = "+05:00";
        r[kRecLat] = "10" + kDeg + "00'N";
        r[kRecLong] = " 10" + kDeg + "00'E";
        return r;
    }();
    struct Case {
        std::string line;
        bool keep;
        const char* backName; // the second set's name after the run
        bool doubleChart;
    };
    // keep is the third argument of RunChartHistory: natal entries never touch the second set;
    // transit and solar entries load theirs only when keep is false; synastry entries, in either
    // language, always load the partner.
    const Case cases[] = {
        {Line("Натал"_cp, kAnna), false, "Current", false}, // nothing recorded, nothing loaded
        {Line("Натал"_cp, kAnna), true, "Current", false},
        {Line("Транзит"_cp, kAnna, &kBoris), false, "Boris", true},
        {Line("Транзит"_cp, kAnna, &kBoris), true, "Current", true}, // the background stays
        {Line("Соляр"_cp, kAnna, &kBoris), true, "Current", true},
        {Line("Синастрия"_cp, kAnna, &kBoris), true, "Boris", true}, // a synastry's partner
        {Line("Synastry", kAnna, &kBoris), true, "Boris", true},
        {Line("Синастрия"_cp, kAnna, &kBoris), false, "Boris", true},
    };
    for (const Case& c : cases) {
        PutLines({c.line});
        // The second set is reset for each case, so one case's loaded partner cannot decide the
        // next case's outcome.
        p->s.DatRec2 = current;
        ASSERT_TRUE(RunChartHistory(*p, 1, c.keep)) << c.line;
        EXPECT_EQ(p->s.DatRec2[kRecName], c.backName) << c.line << " keep " << c.keep;
        EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Anna") << c.line;
        EXPECT_EQ(p->Flags.DoubleChart, c.doubleChart) << c.line;
    }
}

// The entries set the chart kind with no birth-data window: the model holds each entry's kind
// and method, the chart is computed with it, and a window made afterwards shows it.
TEST_F(HistoryWindowTest, EntriesSetTheChartKindWithoutTheBirthDataWindow) {
    // With no birth-data window left, the chart kind can only come from the model; the pointer is
    // nulled so it does not dangle.
    delete data;
    data = nullptr;
    // Written oldest first; since each run moves its entry to the end, running row 5 (the oldest)
    // over and over goes through the entries in this order and then starts again.
    PutLines({Line("Натал"_cp, kAnna), Line("Соляр"_cp, kBoris, &kVera), Line("Хорар"_cp, kGleb),
              Line("Прогрессия MC: 1день=1году"_cp, kVera, &kAnna),
              Line("Синастрия"_cp, kGleb, &kBoris)});
    struct Case {
        const char* name;
        shell::ChartType type;
        int method; // for a double chart
        char letter;
    };
    // Each double chart's method index and letter; for single charts, method and letter are not
    // checked against this table.
    const Case cases[] = {{"Anna", shell::ChartType::Natal, 0, 0},
                          {"Boris", shell::ChartType::Double, 9, 'S'},
                          {"Gleb", shell::ChartType::Horary, 0, 0},
                          {"Vera", shell::ChartType::Double, 8, 'p'},
                          {"Gleb", shell::ChartType::Double, 1, ' '},
                          {"Anna", shell::ChartType::Natal, 0, 0}};
    shell::ChartKind& kind = p->Own<shell::ChartKind>();
    for (const Case& c : cases) {
        // Kept to show that running a single chart leaves the method letter as the previous run
        // set it.
        const char before = p->s.DynMethod;
        ASSERT_TRUE(RunChartHistory(*p, 5, false)) << c.name; // the oldest, which then is newest
        EXPECT_EQ(p->s.DatRec1Applied[kRecName], c.name);
        EXPECT_EQ(kind.Applied().Type, c.type) << c.name;
        EXPECT_EQ(kind.Chosen(), kind.Applied()) << c.name;
        EXPECT_EQ(p->Flags.DoubleChart, c.type == shell::ChartType::Double) << c.name;
        EXPECT_EQ(p->Flags.HoraryChart, c.type == shell::ChartType::Horary) << c.name;
        if (c.type == shell::ChartType::Double) {
            EXPECT_EQ(kind.Applied().Method, c.method) << c.name;
            EXPECT_EQ(p->s.DynMethod, c.letter) << c.name;
        } else {
            EXPECT_EQ(p->s.DynMethod, before) << c.name; // a single chart keeps the letter
        }
    }
    // The last one ran again is recorded with its kind.
    EXPECT_EQ(SplitHistoryLine(Lines().back())[0], "Натал"_cp);
    // The last run was Anna's natal chart, so a window made now takes the single-chart kind from
    // the model.
    data = new TDataForm(*p);
    EXPECT_TRUE(data->OneButton->Checked());
    // After six runs the file reads Boris, Gleb, Vera, Gleb, Anna, so row 5 is Boris's solar
    // return.
    ASSERT_TRUE(RunChartHistory(*p, 5, false)); // Boris's solar return, now the oldest
    EXPECT_TRUE(data->TwoButton->Checked());
    EXPECT_EQ(data->ComboBox->ItemIndex(), 9);
}

TEST_F(HistoryWindowTest, ANameWithALineBreakComesBackWithIt) {
    Chart twoLines = kAnna;
    // In the file a '|' stands for a line break in a name.
    twoLines.name = "Анна|Мария"_cp;
    PutLines({Line("Натал"_cp, twoLines)});
    ASSERT_TRUE(RunChartHistory(*p, 1, false));
    // Running the entry turns '|' into "\r\n" in the applied name, while the recorded line keeps
    // '|'.
    EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Анна\r\nМария"_cp);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(SplitHistoryLine(lines[0])[1], "Анна|Мария"_cp);
}

TEST_F(HistoryWindowTest, EntriesWrittenInEnglishRunInRussianAsTheyWere) {
    PutLines({Line("Natal", kAnna), Line("Solar return", kBoris, &kVera), Line("Horar", kGleb)});
    // Row 3 is the oldest of the three entries, so successive runs go through Natal, Solar return
    // and Horar, each re-recorded with its Russian kind.
    ASSERT_TRUE(RunChartHistory(*p, 3, false)); // "Natal": a single chart
    EXPECT_TRUE(data->OneButton->Checked());
    EXPECT_FALSE(p->Flags.DoubleChart);
    EXPECT_EQ(SplitHistoryLine(Lines().back())[0], "Натал"_cp);

    ASSERT_TRUE(RunChartHistory(*p, 3, false)); // "Solar return": the solar return
    EXPECT_TRUE(data->TwoButton->Checked());
    EXPECT_TRUE(p->Flags.DoubleChart);
    EXPECT_EQ(data->ComboBox->ItemIndex(), 9);
    EXPECT_EQ(p->s.DynMethod, 'S');
    // keep is false, so the solar return's second set (Vera) is loaded.
    EXPECT_EQ(p->s.DatRec2[kRecName], "Vera");
    EXPECT_EQ(SplitHistoryLine(Lines().back())[0], "Соляр"_cp);

    ASSERT_TRUE(RunChartHistory(*p, 3, false)); // "Horar"
    EXPECT_TRUE(p->Flags.HoraryChart);

    // The grid shows the Russian words in Russian mode.
    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    // After three runs the file reads Natal, Solar, Horar, so the grid shows them in reverse.
    EXPECT_EQ(w->StringGrid->Cell(1, 1), "Хорар"_cp);
    EXPECT_EQ(w->StringGrid->Cell(1, 2), "Соляр"_cp);
    EXPECT_EQ(w->StringGrid->Cell(1, 3), "Натал"_cp);
}

TEST_F(HistoryWindowTest, TheMaximumTrimsTheOldestAndABadOneBecomesAHundred) {
    struct Case {
        const char* text;
        int before;
        int after;
        const char* shown; // the settings' text afterwards
    };
    // Text that is not a positive number, and empty text, falls back to a maximum of 100. With "3"
    // and five old lines, Boris makes six, trimmed to Old3, Old4, Boris.
    const Case cases[] = {
        {"100", 100, 100, "100"}, {"0", 100, 100, "100"}, {"-5", 100, 100, "100"},
        {"abc", 100, 100, "100"}, {"", 3, 4, "100"},      {"3", 5, 3, "3"},
        {"1", 0, 1, "1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (int k = 0; k < c.before; ++k)
            lines.push_back(Line("Натал"_cp, {"Old" + std::to_string(k), kAnna.date, kAnna.time,
                                              kAnna.zone, kAnna.lat, kAnna.lon}));
        PutLines(lines);
        // The maximum is read from the settings window when the next chart is recorded, so it is
        // set before Confirm.
        kart->HistListMax->SetText(c.text);
        Confirm(kBoris);
        const auto now = Lines();
        ASSERT_EQ(static_cast<int>(now.size()), c.after) << c.text;
        EXPECT_EQ(SplitHistoryLine(now.back())[1], "Boris") << c.text;
        // Only when lines were trimmed or the list is exactly full is the oldest kept line
        // checked: Old(before − after + 1), which is Old1 for the "100" cases.
        if (c.before >= c.after && c.after > 1)
            EXPECT_EQ(SplitHistoryLine(now.front())[1],
                      "Old" + std::to_string(c.before - c.after + 1))
                << c.text;
        EXPECT_EQ(kart->HistListMax->Text(), c.shown) << c.text;
    }
}

TEST_F(HistoryWindowTest, ALineEditedByHandChangesNothingAndSaysWhichField) {
    Confirm(kGleb);
    const DatRec applied = p->s.DatRec1Applied;
    const auto longitudes = p->s.PlanetLon;
    struct Case {
        std::string line;
        const char* says; // a word of the message
    };
    Chart badDate = kAnna;
    badDate.date = "31.02.1990";
    Chart badZone = kAnna;
    badZone.zone = "+25:00";
    Chart badLat = kAnna;
    badLat.lat = "95" + kDeg + "00'N";
    // Each case is one field out of range, a bad second set, a line too short, or an unknown kind;
    // the message must name the field, the background data or the kind.
    const Case cases[] = {
        {Line("Натал"_cp, badDate), "дата"},
        {Line("Натал"_cp, badZone), "пояс"},
        {Line("Натал"_cp, badLat), "широта"},
        {Line("Транзит"_cp, kAnna, &badDate), "фоновые"},
        {"Натал;Short;"_cp, "дата"}, // fewer than 21 fields
        {Line("Прогноз"_cp, kAnna), "Прогноз"},
    };
    for (const Case& c : cases) {
        // Between two valid entries, so that with the grid listing entries newest first, row 2 is
        // the line under test.
        PutLines({Line("Натал"_cp, kVera), c.line, Line("Натал"_cp, kBoris)});
        const std::string before = HistoryBytes();
        // Cleared so that Messages holds only what this case produced.
        dialogs.asked.clear();
        EXPECT_FALSE(RunChartHistory(*p, 2, false)) << c.line;
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.line;
        EXPECT_NE(dialogs.Messages()[0].find(Cp(c.says)), std::string::npos)
            << dialogs.Messages()[0];
        // A failed run moves nothing and writes nothing, and leaves the applied chart, the planet
        // longitudes and the birth-data window as Gleb left them.
        EXPECT_EQ(HistoryBytes(), before) << c.line; // the entry keeps its place
        EXPECT_EQ(p->s.DatRec1Applied, applied) << c.line;
        EXPECT_EQ(p->s.PlanetLon, longitudes) << c.line;
        EXPECT_EQ(data->NameEdit->Text(), "Gleb") << c.line;
    }

    // A short line shows its fields and empty cells.
    PutLines({"Натал;Short"_cp});
    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->StringGrid->Cell(2, 1), "Short");
    // A line with only a kind and a name fills columns 1 and 2; the date, time and background
    // columns stay empty.
    for (int c = 3; c <= 7; ++c) EXPECT_EQ(w->StringGrid->Cell(c, 1), "") << c;
}

TEST_F(HistoryWindowTest, DeletingTheSelectedRowsRemovesTheirEntries) {
    PutLines({Line("Натал"_cp, kAnna), Line("Натал"_cp, kBoris), Line("Натал"_cp, kVera),
              Line("Натал"_cp, kGleb)});
    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    // Rows are newest first (Gleb, Vera, Boris, Anna), so rows 2 and 3 are Vera and Boris.
    w->StringGrid->SetSelection(2, 3); // Vera and Boris
    Run("CHist,NDel", "");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(SplitHistoryLine(lines[0])[1], "Anna");
    EXPECT_EQ(SplitHistoryLine(lines[1])[1], "Gleb");
    // Two entries remain, so the grid has the header and two rows.
    EXPECT_EQ(Query("CHist,StringGrid", "RowCount"), "3");

    // A block reaching past the list deletes what is there.
    w->StringGrid->SetSelection(1, 2);
    Run("CHist,NDel", "");
    EXPECT_TRUE(Lines().empty());
    // With the list empty, only the header row is left.
    EXPECT_EQ(Query("CHist,StringGrid", "RowCount"), "1");
    Run("CHist,NDel", ""); // nothing left: nothing happens
    EXPECT_TRUE(Lines().empty());
}

TEST_F(HistoryWindowTest, TheMouseChoosesTheRowAndADoubleClickRunsIt) {
    PutLines({Line("Натал"_cp, kAnna), Line("Натал"_cp, kBoris), Line("Натал"_cp, kVera)});
    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    QWidget* vp = w->StringGrid->viewport();
    // The model index takes the row first, while Cell takes the column first; this is row 3,
    // column 2, which is Anna's name.
    const QRect cell = w->StringGrid->visualRect(w->StringGrid->model()->index(3, 2));
    QMouseEvent press(QEvent::MouseButtonPress, cell.center(), vp->mapToGlobal(cell.center()),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    // A right-button press chooses the row for the popup menu's commands and opens the menu.
    EXPECT_EQ(w->HistRow, 3);
    EXPECT_TRUE(w->PopupMenu->isVisible());
    w->PopupMenu->hide();

    QMouseEvent dbl(QEvent::MouseButtonDblClick, cell.center(), vp->mapToGlobal(cell.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &dbl);
    // A double click runs row 3 (Anna), which then becomes the newest entry, so both the chosen
    // row and the grid's current row follow it to row 1.
    EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Anna");
    EXPECT_EQ(w->HistRow, 1);
    EXPECT_EQ(w->StringGrid->Row(), 1);
    EXPECT_EQ(w->StringGrid->Cell(2, 1), "Anna");

    // Esc closes the window.
    Run("CHist,StringGrid", "KeyDown,27");
    // Delivers pending deferred deletions, so a window released with deleteLater is gone before
    // the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Screen().FindForm("CHist"), nullptr);
}

TEST_F(HistoryWindowTest, AHistoryThatCannotBeSavedStaysAsItWasAndTheUserIsTold) {
    PutLines({Line("Натал"_cp, kAnna)});
    // A read-only file makes recording fail, while the chart itself is still computed.
    fs::permissions(dir / "CHist.ini", fs::perms::owner_read);
    const std::string before = HistoryBytes();
    Confirm(kBoris);
    EXPECT_EQ(p->s.DatRec1Applied[kRecName], "Boris"); // the chart is computed all the same
    EXPECT_EQ(HistoryBytes(), before);
    ASSERT_FALSE(dialogs.Messages().empty());
    // The failure message names the history file.
    EXPECT_NE(dialogs.Messages().back().find("CHist.ini"), std::string::npos);
}

TEST_F(HistoryWindowTest, TheWindowSpeaksEnglishInEnglishMode) {
    std::vector<std::string> lines;
    // The English texts copied in SetUp are checked against the window's captions, first in
    // Russian mode.
    ASSERT_TRUE(ReadTextLines(dir / "English.txt", lines).ok());
    TCHist* w = Open();
    ASSERT_NE(w, nullptr);
    for (const std::string& problem : EnglishCoverageProblems({w}, lines, true))
        ADD_FAILURE() << Cp1251ToUtf8(problem);
    delete w;

    // Kinds are stored in Russian; the grid translates them only when it shows them, as row 1 (the
    // progression) shows.
    PutLines({Line("Натал"_cp, kAnna), Line("Прогрессия: 1день=1году"_cp, kBoris, &kVera)});
    p->s.EnglishMode = true;
    w = Open();
    // Applied by form name, after the window exists, so its captions and grid headers are
    // replaced.
    p->English.ApplyEnglishToForm("CHist");
    EXPECT_EQ(w->Caption(), "Chart history");
    EXPECT_EQ(w->NCalc->Caption(), "Run");
    const char* titles[] = {"Chart Type", "Name",       "Date",      "Time",
                            "Name(Back)", "Date(Back)", "Time(Back)"};
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(w->StringGrid->Cell(c, 0), titles[c - 1]);
    EXPECT_EQ(w->StringGrid->Cell(1, 1), "Progression: 1 day = 1 year");
    EXPECT_EQ(w->StringGrid->Cell(1, 2), "Natal");
}

} // namespace
} // namespace history_window_test
} // namespace qor::chart
