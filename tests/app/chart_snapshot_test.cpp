// The chart snapshot of the started program: one per recompute pass, and the only thing the
// wheel, the printed page, the aspect table and the command link read of the chart. Painting
// changes no state: the chart, the program's formats and naming, the settings windows' values
// and the star places are as they were after any number of drawings.
#include "MainWindowFixture.h"

#include "catalogue/Catalogues.h"
#include "chart/AspTablForm.h"
#include "chart/AstroForm.h"
#include "chart/KartForm.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "interp/Interp.h"
#include "shell/CommLink.h"
#include "ui/WindowState.h"

#include <QImage>

#include <cstring>

namespace qor::shell {
namespace chart_snapshot_test {
namespace {

template <class T> void AppendBytes(std::string& out, const T& value) {
    const auto* p = reinterpret_cast<const char*>(&value);
    out.append(p, p + sizeof(T));
}

// Every field of the chart state a painter could touch, as bytes.
std::string ChartStateDigest(const ProgramState& s) {
    std::string d;
    for (const PointArray* a :
         {&s.PlanetLon, &s.PlanetLat, &s.PlanetSpeed, &s.PlanetLonSaved, &s.PlanetLonBck,
          &s.PlanetLatBck, &s.PlanetSpeedBck, &s.PlanetLonSavedBck})
        AppendBytes(d, *a);
    AppendBytes(d, s.Bodies);
    for (double v : {s.SiderealTimeSec, s.SiderealTimeSecBck, s.ChartJD, s.ChartT, s.DirCoef,
                     s.ReturnJDBck, s.ChartLat, s.ChartLong, s.SinEps, s.CosEps})
        AppendBytes(d, v);
    for (int v : {s.DMSFormat, s.NExtra, s.ParsCount, s.ContextDepth, s.ChartYear, s.ChartMonth,
                  s.ChartDay, s.ChartHour, s.ChartMinute, s.ChartSecond, s.ChartZone})
        AppendBytes(d, v);
    for (bool v : {s.GlyphNames, s.ShortNames, s.EnglishMode, s.PlutoMissing, s.GregorianCal})
        AppendBytes(d, v);
    d += s.DynMethod;
    AppendBytes(d, s.ParsGlyphs);
    for (const DatRec* r : {&s.DatRec1, &s.DatRec2})
        for (const std::string& f : *r) d += f + '\x1F';
    return d;
}

// The values of every window but the main one (whose hint follows the pointer), as the
// window-state files would store them.
std::vector<std::string> SettingsValues() {
    std::vector<std::string> lines, scratch;
    for (TForm* f : Screen().Forms()) {
        if (f->Name() == "Form1") continue;
        for (const Component& c : f->Components()) {
            WindowStateFiles::EncodeComponentState(f->Name(), c, scratch);
            lines.insert(lines.end(), scratch.begin(), scratch.end());
        }
    }
    return lines;
}

class ChartSnapshotTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        kart = Screen().Ensure<chart::TKartForm>("KartForm");
        table = Screen().Ensure<chart::TAspTabl>("AspTabl");
        ASSERT_TRUE(kart && table);
        kart->show();
        table->show();
        form1->SwitchScreen('W');
    }
    QImage Wheel() {
        program->DrawScreen('W');
        return program->BufBitmap->image().copy();
    }
    QImage Page() {
        QImage page(1100, 850, QImage::Format_RGB32);
        EXPECT_TRUE(program->Svc.PrintPage(page));
        return page;
    }
    std::vector<std::string> TableTexts() {
        table->AspTableRebuild();
        std::vector<std::string> cells;
        for (int r = 0; r < table->DrawGrid->RowCount(); ++r)
            for (int c = 0; c < table->DrawGrid->ColCount(); ++c)
                cells.push_back(table->CellText(c, r));
        return cells;
    }
    std::vector<std::string> LinkAnswer(const std::string& command) {
        fs::remove(dir / "msg" / "send.tmp");
        form1->Link->ExecMsgCommand(command);
        return SendLines();
    }
    // A single chart of 1990 and a double chart with its transit of 2010.
    void SetChart(bool doubleChart) {
        const std::string place = ";+03:00;55\xB0"
                                  "45'N; 37\xB0"
                                  "37'E;City;Country";
        program->Flags.DoubleChart = doubleChart;
        program->s.DynMethod = ' ';
        form1->Link->ExecMsgCommand("SetData;Radix;M;15.06.1990;14:30:00" + place +
                                    ";Transit;M;01.01.2010;12:00:00" + place);
        program->Tech->RefreshAll();
        ASSERT_EQ(program->Snapshot.SecondComputed, doubleChart);
    }
    chart::TKartForm* kart = nullptr;
    chart::TAspTabl* table = nullptr;
};

// One pass, one snapshot, whatever the screen and the windows open; drawing, printing and the
// tables take none.
TEST_F(ChartSnapshotTest, OnePassTakesExactlyOneSnapshot) {
    for (const char screen : {'W', 'V', 'S', 'C'}) {
        form1->SwitchScreen(screen);
        const uint64_t before = program->Snapshot.Pass;
        program->Tech->RefreshAll();
        EXPECT_EQ(program->Snapshot.Pass, before + 1) << screen;
    }
    form1->SwitchScreen('W');
    const uint64_t before = program->Snapshot.Pass;
    (void)Wheel();
    (void)Page();
    (void)TableTexts();
    (void)LinkAnswer("GetLong");
    EXPECT_EQ(program->Snapshot.Pass, before);
}

// Drawing the wheel and the page and building the aspect table, twice over, under options that
// reach every formatting path: each time the same picture and texts, and the chart state, the
// program's angle format and the settings windows' values as they were.
TEST_F(ChartSnapshotTest, PaintingTwiceGivesTheSameAndChangesNoState) {
    struct Case {
        const char* name;
        bool doubleChart, accurate, horizontal, stars, coordinates, orb;
    } cases[] = {
        {"single", false, true, false, true, true, false},
        {"degrees and minutes", false, false, false, true, true, true},
        {"horizontal", false, false, true, false, true, false},
        {"double", true, true, false, false, true, true},
        {"double in minutes", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        kart->AccurBox->SetChecked(c.accurate);
        kart->HorizontalBox->SetChecked(c.horizontal);
        kart->StarsCheck->SetChecked(c.stars);
        kart->RABox->SetChecked(c.coordinates);
        kart->OrbBox->SetChecked(c.orb);
        SetChart(c.doubleChart);
        // a format no painter uses: a drawing that set its own would leave it behind
        program->s.DMSFormat = 2;
        const std::string state = ChartStateDigest(program->s);
        const std::vector<std::string> settings = SettingsValues();
        const Catalogues* sky = program->Find<Catalogues>();
        const double starsT = sky ? sky->Stars.StarsCalcT : 0;
        const std::string aspectPage = kart->AspectLetterEdit->Text();

        const QImage wheel = Wheel();
        const std::vector<std::string> spots = program->Svc.Screens['W'].Spots();
        const QImage page = Page();
        const std::vector<std::string> cells = TableTexts();
        EXPECT_EQ(Wheel(), wheel) << c.name;
        EXPECT_EQ(program->Svc.Screens['W'].Spots(), spots) << c.name;
        EXPECT_EQ(Page(), page) << c.name;
        EXPECT_EQ(TableTexts(), cells) << c.name;

        EXPECT_TRUE(ChartStateDigest(program->s) == state) << c.name;
        EXPECT_EQ(program->s.DMSFormat, 2) << c.name;
        EXPECT_EQ(SettingsValues(), settings) << c.name;
        EXPECT_EQ(kart->AspectLetterEdit->Text(), aspectPage) << c.name;
        if (sky) EXPECT_EQ(sky->Stars.StarsCalcT, starsT) << c.name;
    }
}

// The live chart changed after the snapshot (both charts' places, speeds and body records)
// shows on no screen, page, table or link answer until the next snapshot.
TEST_F(ChartSnapshotTest, AChartChangedAfterTheSnapshotShowsAtTheNextPassOnly) {
    kart->RABox->SetChecked(true);
    SetChart(true);
    const QImage wheel = Wheel();
    const QImage page = Page();
    const std::vector<std::string> cells = TableTexts();
    const std::vector<std::string> first = LinkAnswer("GetLong");
    const std::vector<std::string> second = LinkAnswer("GetLongBck");
    ASSERT_GT(first.size(), 12u);

    ProgramState& s = program->s;
    for (int i = 1; i <= 38; ++i) {
        s.PlanetLon[i] = Angle0To2Pi(s.PlanetLon[i] + 0.7);
        s.PlanetLonSaved[i] = s.PlanetLon[i];
        s.PlanetLonBck[i] = Angle0To2Pi(s.PlanetLonBck[i] + 1.3);
        s.PlanetSpeed[i] = -s.PlanetSpeed[i];
        s.PlanetSpeedBck[i] = -s.PlanetSpeedBck[i];
    }
    for (BodyRec& b : s.Bodies) b[kBodyLon] = Angle0To2Pi(b[kBodyLon] + 0.7);
    s.DatRec2[0] = "Someone else";

    EXPECT_EQ(Wheel(), wheel);
    EXPECT_EQ(Page(), page);
    EXPECT_EQ(TableTexts(), cells);
    EXPECT_EQ(LinkAnswer("GetLong"), first);
    EXPECT_EQ(LinkAnswer("GetLongBck"), second);

    // The next snapshot shows them (taken as a single chart: a double chart's pass would
    // compute both charts again over the edits).
    program->Flags.DoubleChart = false;
    program->TakeSnapshot();
    EXPECT_EQ(program->Snapshot.First.Lon, s.PlanetLon);
    EXPECT_NE(Wheel(), wheel);
    EXPECT_NE(Page(), page);
    EXPECT_NE(LinkAnswer("GetLong"), first);
}

// The astronomical data table and the reports read the snapshot too: a live state changed after
// the pass (places, bodies, the time step's values, the moment, both data sets) shows in none of
// them, by window or by the command link, until the next pass.
TEST_F(ChartSnapshotTest, TablesAndReportsShowTheSnapshotNotTheLiveState) {
    SetChart(true);
    auto* astro = Screen().Ensure<chart::TAstroForm>("AstroForm");
    ASSERT_NE(astro, nullptr);
    astro->show();
    form1->RunItem("TextButton");
    const auto report = [&](const std::string& item) {
        program->Commands.RunUICommand("Interp," + item, "");
        auto* w = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        EXPECT_NE(w, nullptr);
        return w ? w->Memo->Lines() : std::vector<std::string>{};
    };
    const auto astroTexts = [&] {
        astro->RefreshTable();
        std::vector<std::string> out = astro->BuildTextTable();
        for (TLabel* l : {astro->JdLabel, astro->StLabel, astro->EoLabel, astro->SVPLabel,
                          astro->dELabel, astro->dFLabel, astro->UTDLabel, astro->UTCLabel,
                          astro->TeLabel, astro->LeapLabel, astro->GregLabel})
            out.push_back(l->Caption());
        out.push_back(std::to_string(astro->DrawGrid->RowCount()));
        return out;
    };
    const std::vector<std::string> table = astroTexts();
    const std::vector<std::string> natal = report("Nnatal");
    const std::vector<std::string> transits = report("Ntrans");
    LinkAnswer("Message;Interp,Nnatal;");
    const std::vector<std::string> linked = LinkAnswer("GetFrom;Interp,Memo");
    ASSERT_GT(table.size(), 20u);
    ASSERT_GT(natal.size(), 20u);
    ASSERT_GT(transits.size(), 10u);
    ASSERT_FALSE(linked.empty());
    const uint64_t pass = program->Snapshot.Pass;

    ProgramState& s = program->s;
    for (int i = 1; i <= 38; ++i) {
        s.PlanetLon[i] = Angle0To2Pi(s.PlanetLon[i] + 0.7);
        s.PlanetLonBck[i] = Angle0To2Pi(s.PlanetLonBck[i] + 1.3);
        s.PlanetSpeed[i] = -s.PlanetSpeed[i];
    }
    for (BodyRec& b : s.Bodies)
        for (double& v : b) v = v * 1.5 + 0.1;
    s.SiderealTimeSec += 3600;
    s.ChartJD += 1000;
    s.DeltaTSec += 10;
    s.EpsMean += 0.01;
    s.NutEps += 0.001;
    s.NutPsi += 0.001;
    s.SVP += 0.01;
    s.UTDateText = "01.01.1900";
    s.UTTimeText = "12:34:56";
    s.StepCalendar.LeapYear = !s.StepCalendar.LeapYear;
    s.ChartYear += 5;
    s.ChartHour = (s.ChartHour + 7) % 24;
    s.NExtra += 1;
    s.DatRec1[kRecName] = "Someone else";
    s.DatRec1[kRecCity] = "Elsewhere";
    s.DatRec2[kRecCity] = "Nowhere";

    EXPECT_EQ(astroTexts(), table);
    EXPECT_EQ(report("Nnatal"), natal);
    EXPECT_EQ(report("Ntrans"), transits);
    LinkAnswer("Message;Interp,Nnatal;");
    EXPECT_EQ(LinkAnswer("GetFrom;Interp,Memo"), linked);
    EXPECT_EQ(program->Snapshot.Pass, pass); // no pass meanwhile

    // The next snapshot shows them.
    program->Flags.DoubleChart = false;
    program->TakeSnapshot();
    EXPECT_NE(astroTexts(), table);
    EXPECT_NE(report("Nnatal"), natal);
}

} // namespace
} // namespace chart_snapshot_test
} // namespace qor::shell
