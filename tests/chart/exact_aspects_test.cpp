// The exact moment of an aspect: the scale of the steps and its words, the deviation and the
// test of a crossing, and the search on the real chart computation against python3-ephem and
// Meeus, with the current chart left exactly as it was.
#include "chart/ExactAspects.h"
#include "support/SourceDirs.h"

#include "core/Aspects.h"
#include "core/AstroMath.h"
#include "core/Chart.h"
#include "core/ChartEngine.h"
#include "core/ChartRecords.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "support/JulianDays.h"
#include "support/RecordingReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace qor::chart {
namespace exact_aspects_test {
namespace {

constexpr double kDay = 86400;

// --- The scale ----------------------------------------------------------------------------------

TEST(StepScaleTest, SecondsPerDegreeChooseTheStep) {
    struct Case {
        double seconds;
        StepScale want;
    };
    const Case cases[] = {{1, {kStepMinutes, 4}},     {600, {kStepMinutes, 4}},
                          {600.5, {kStepHours, 1}},   {10800, {kStepHours, 1}},
                          {10801, {kStepDays, 1}},    {259200, {kStepDays, 1}},
                          {259201, {kStepDays, 3}},   {864000, {kStepDays, 3}},
                          {864001, {kStepDays, 10}},  {2592000, {kStepDays, 10}},
                          {2592001, {kStepMonths, 1}}, {1e29, {kStepMonths, 1}}};
    for (const Case& c : cases) EXPECT_EQ(SetStepScale(c.seconds), c.want) << c.seconds;
    EXPECT_EQ(StepSeconds({kStepMinutes, 4}), 240);
    EXPECT_EQ(StepSeconds({kStepDays, 3}), 3 * kDay);
    EXPECT_EQ(StepSeconds({kStepMonths, 1}), 30 * kDay);
}

TEST(StepScaleTest, StepTextTakesThePluralFormOfItsNumber) {
    struct Case {
        int unit, size;
        const char* russian;
        const char* english;
    };
    const Case cases[] = {
        {kStepMinutes, 1, "1 минута", "1 minute"},  {kStepMinutes, 2, "2 минуты", "2 minutes"},
        {kStepMinutes, 4, "4 минуты", "4 minutes"}, {kStepMinutes, 5, "5 минут", "5 minutes"},
        {kStepHours, 1, "1 час", "1 hour"},         {kStepHours, 3, "3 часа", "3 hours"},
        {kStepHours, 12, "12 часов", "12 hours"},   {kStepDays, 1, "1 день", "1 day"},
        {kStepDays, 3, "3 дня", "3 days"},          {kStepDays, 10, "10 дней", "10 days"},
        {kStepMonths, 1, "1 месяц", "1 month"},     {kStepMonths, 2, "2 месяца", "2 months"},
        {kStepMonths, 6, "6 месяцев", "6 months"}};
    ProgramState s;
    for (const Case& c : cases) {
        s.EnglishMode = false;
        EXPECT_EQ(StepText(s, {c.unit, c.size}), Cp(c.russian));
        s.EnglishMode = true;
        EXPECT_EQ(StepText(s, {c.unit, c.size}), c.english);
    }
}

// Coarser and finer from one hour a step (an aspect that moves a degree an hour): each command
// multiplies the zoom by its factor until the scale changes.
TEST(StepScaleTest, CoarserAndFinerWalkTheScalesAndStopAtTheEnds) {
    struct Step {
        double factor;
        StepScale want;
        double zoom;
    };
    const Step steps[] = {{3, {kStepDays, 1}, 9},        {3, {kStepDays, 3}, 81},
                          {1 / 3.0, {kStepDays, 1}, 27}, {1 / 3.0, {kStepHours, 1}, 3},
                          {1 / 3.0, {kStepMinutes, 4}, 1 / 9.0}};
    const double seconds = 3600;
    ZoomedScale z{SetStepScale(seconds), 1.0};
    EXPECT_EQ(z.Scale, (StepScale{kStepHours, 1}));
    for (const Step& st : steps) {
        z = ZoomStepScale(seconds, z.Zoom * st.factor, st.factor, z.Scale.Code());
        EXPECT_EQ(z.Scale, st.want) << st.factor;
        EXPECT_NEAR(z.Zoom, st.zoom, 1e-9 * st.zoom);
    }
    // Finer than four minutes there is nothing: six tries, then the zoom of the command stays.
    z = ZoomStepScale(seconds, z.Zoom / 3, 1 / 3.0, z.Scale.Code());
    EXPECT_EQ(z.Scale, (StepScale{kStepMinutes, 4}));
    EXPECT_NEAR(z.Zoom, 1 / 27.0, 1e-12);
    // Coarser than a month likewise.
    z = ZoomStepScale(1e7, 3, 3, StepScale{kStepMonths, 1}.Code());
    EXPECT_EQ(z.Scale, (StepScale{kStepMonths, 1}));
    EXPECT_EQ(z.Zoom, 3);
}

// --- Deviation and crossings ------------------------------------------------------------------

TEST(DeviationTest, ZeroWhenExactAndSignedAcrossIt) {
    struct Case {
        int aspect;
        double angle, lon1, lon2, want; // degrees
    };
    const Case cases[] = {
        {kConjunction, 0, 10, 350, 20},   {kConjunction, 0, 350, 10, -20},
        {kConjunction, 0, 100, 100, 0},   {kOpposition, 180, 0, 180, 0},
        {kOpposition, 180, 0, 179, -1},   {kOpposition, 180, 0, 181, 1},
        {10, 120, 0, 240, 0},             {10, 120, 0, 119, 1},
        {10, 120, 0, 121, -1},            {8, 90, 350, 80, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AspectDeviation(c.aspect, c.angle * kDegToRad, c.lon1 * kDegToRad,
                                    c.lon2 * kDegToRad) /
                        kDegToRad,
                    c.want, 1e-9)
            << c.aspect << " " << c.lon1 << " " << c.lon2;
}

TEST(DeviationTest, OnlyAChangeOfSignNearExactnessIsACrossing) {
    const double d = kDegToRad;
    EXPECT_TRUE(CrossesExactness(1 * d, -1 * d));
    EXPECT_TRUE(CrossesExactness(-30 * d, 40 * d));
    EXPECT_TRUE(CrossesExactness(0, -1 * d)); // exact on a sample
    EXPECT_FALSE(CrossesExactness(1 * d, 0));
    // the conjunction's jump at the opposition, and the opposition's at the conjunction
    EXPECT_FALSE(CrossesExactness(179 * d, -179 * d));
    EXPECT_FALSE(CrossesExactness(-170 * d, 175 * d));
    EXPECT_FALSE(CrossesExactness(100 * d, -80 * d));
    EXPECT_FALSE(CrossesExactness(2 * d, 3 * d));
}

TEST(DeviationTest, AspectCodesOfTheWheel) {
    int a = 0, b = 0, c = 0;
    ASSERT_TRUE(ParseAspectCode("011402", a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 14, 2}));
    ASSERT_TRUE(ParseAspectCode(" 3 827", a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({3, 8, 27}));
    for (const char* bad : {"", "01140", "0114022", "010002", "014702", "41 102", "01 1x2"})
        EXPECT_FALSE(ParseAspectCode(bad, a, b, c)) << bad;
}

// --- The search on the chart ---------------------------------------------------------------------

// The whole state the search must leave as it found it.
struct StateCopy {
    explicit StateCopy(const ProgramState& s)
        : context(s), points(s), jd(s.ChartJD), t(s.ChartT), st(s.SiderealTimeSec),
          nutPsi(s.NutPsi), eps(s.EpsMean), calendar(s.StepCalendar), rec1(s.DatRec1),
          rec2(s.DatRec2), bck(s.PlanetLonBck), speedBck(s.PlanetSpeedBck), method(s.DynMethod),
          gregorian(s.GregorianCal), monthDays(s.MonthDays), depth(s.ContextDepth) {}
    void ExpectSame(const ProgramState& s) const {
        const ChartMoment& c = s;
        EXPECT_EQ(std::memcmp(&context, &c, sizeof c), 0);
        const ChartPoints& p = s;
        EXPECT_TRUE(p.PlanetLon == points.PlanetLon);
        EXPECT_TRUE(p.PlanetLat == points.PlanetLat);
        EXPECT_TRUE(p.PlanetSpeed == points.PlanetSpeed);
        EXPECT_TRUE(p.PlanetLonSaved == points.PlanetLonSaved);
        EXPECT_TRUE(p.Bodies == points.Bodies);
        EXPECT_TRUE(p.GeoSph == points.GeoSph);
        EXPECT_EQ(p.SVP, points.SVP);
        EXPECT_EQ(s.ChartJD, jd);
        EXPECT_EQ(s.ChartT, t);
        EXPECT_EQ(s.SiderealTimeSec, st);
        EXPECT_EQ(s.NutPsi, nutPsi);
        EXPECT_EQ(s.EpsMean, eps);
        EXPECT_EQ(s.StepCalendar.LeapYear, calendar.LeapYear);
        EXPECT_EQ(s.StepCalendar.Gregorian, calendar.Gregorian);
        EXPECT_EQ(s.DatRec1, rec1);
        EXPECT_EQ(s.DatRec2, rec2);
        EXPECT_TRUE(s.PlanetLonBck == bck);
        EXPECT_TRUE(s.PlanetSpeedBck == speedBck);
        EXPECT_EQ(s.DynMethod, method);
        EXPECT_EQ(s.GregorianCal, gregorian);
        EXPECT_EQ(s.MonthDays, monthDays);
        EXPECT_EQ(s.ContextDepth, depth);
    }
    ChartMoment context;
    ChartPoints points;
    double jd, t, st, nutPsi, eps;
    TimeStepCalendar calendar;
    DatRec rec1, rec2;
    PointArray bck, speedBck;
    char method;
    bool gregorian;
    std::array<int, 13> monthDays;
    int depth;
};

class ExactSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        s.Report = &report;
        for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(s, i).ok) << i;
        auto lines = BuiltInAspectLines();
        ReadAspectTable(table, lines);
    }
    // The chart at a moment of universal time (zone 0, to the second).
    void ChartAt(double jdUT, double latDeg = 55.75, double lonDeg = 37.62) {
        s.Moment() = qor::test::MomentOfJD(jdUT);
        s.ChartZone = 0;
        s.ChartLat = latDeg * kDegToRad;
        s.ChartLong = lonDeg * kDegToRad;
        CurrentChart e(s, opt, gen);
        e.CalcAstroTime();
        e.CalcChart(0);
    }
    ExactAspectResult Find(int p1, int aspect, int p2, double zoom = 1) {
        ExactAspectQuery q;
        q.Point1 = p1;
        q.Aspect = aspect;
        q.Point2 = p2;
        q.Angle = table.Asp[aspect].AspAngle;
        q.Zoom = zoom;
        q.ZoomFactor = 3;
        q.ScaleCodeBefore = -1;
        CurrentChart e(s, opt, gen);
        return FindExactAspect(s, e, q);
    }
    static double JdOf(const ChartMoment& m) { return JulianDayUT(m); }

    qor::test::RecordingReport report;
    ProgramState s;
    ChartOptions opt;
    GeneralOptions gen{.HorParallax = false}; // geocentric, as the oracles
    AspDefTable table;
};

// New and full moons of python3-ephem's next_new_moon and next_full_moon: from a few hours
// before (the aspect applies, the scan runs forward) and after (it separates, backward).
// Tolerance one minute: the two lunar theories differ by some arc-seconds, and the Moon
// gains half an arc-second on the Sun a second.
TEST_F(ExactSearchTest, NewAndFullMoonsAgreeWithPythonEphem) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "ephem_lunations.txt");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        int y, m, d, zone;
        double jdNew, jdFull;
        f >> y >> m >> d >> zone >> jdNew >> jdFull;
        for (const auto& [jd, aspect] : {std::pair{jdNew, kConjunction}, {jdFull, kOpposition}})
            for (const double offset : {-0.31, 0.27}) {
                ChartAt(jd + offset);
                const StateCopy before(s);
                const ExactAspectResult r = Find(1, aspect, 2);
                before.ExpectSame(s);
                ASSERT_TRUE(r.Done);
                EXPECT_EQ(r.Applying, offset < 0) << jd;
                EXPECT_EQ(r.Scale, (StepScale{kStepHours, 1})) << jd;
                ASSERT_TRUE(r.Found) << jd << " " << offset;
                EXPECT_NEAR((JdOf(r.Exact) - jd) * kDay, 0, 60) << jd << " " << offset;
                // the samples start at the chart's moment and cross exactness once
                EXPECT_NEAR(r.ExactStep, std::fabs(offset) * 24, 0.2);
                ++checked;
            }
    }
    EXPECT_EQ(checked, 28);
}

// Meeus, Astronomical Algorithms, example 49.a: the new moon of 1977 February 18 at 3h37m42s
// of dynamical time (JDE 2443192.65118).
TEST_F(ExactSearchTest, MeeusNewMoonOfFebruary1977) {
    ChartAt(2443192.2);
    const ExactAspectResult r = Find(1, kConjunction, 2);
    ASSERT_TRUE(r.Found);
    CurrentChart e(s, opt, gen);
    ChartMoment keep = s;
    s.Moment() = r.Exact;
    e.CalcAstroTime();
    const double jdTD = JdOf(r.Exact) + s.DeltaTSec / kDay;
    s.Moment() = keep;
    EXPECT_NEAR((jdTD - 2443192.65118) * kDay, 0, 60);
}

// Aspects of two planets at the roots python3-ephem's separations give (bisected to a tenth
// of a second). Tolerance one minute: the planets' places agree to about an arc-second, and
// the slowest pair here closes a second of arc in minutes.
TEST_F(ExactSearchTest, PlanetAspectsAgreeWithPythonEphemBothWays) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "ephem_exact_aspects.txt");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        int p1, p2, angle;
        double start, exact;
        f >> p1 >> p2 >> angle >> start >> exact;
        const int aspect = angle == 0 ? kConjunction : 8; // the square is line 8 of the page
        ASSERT_NEAR(table.Asp[aspect].AspAngle / kDegToRad, angle, 1e-9);
        // a quarter of the twenty steps away
        ChartAt(exact);
        const ExactAspectResult at = Find(p1, aspect, p2);
        const double away = StepSeconds(at.Scale) * 5 / kDay;
        for (const double offset : {-away, away}) {
            ChartAt(exact + offset);
            const StateCopy before(s);
            const ExactAspectResult r = Find(p1, aspect, p2);
            before.ExpectSame(s);
            EXPECT_EQ(r.Applying, offset < 0) << line;
            ASSERT_TRUE(r.Found) << line << " " << offset;
            EXPECT_NEAR((JdOf(r.Exact) - exact) * kDay, 0, 60) << line << " " << offset;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 10);
}

// On a scale of months the Moon's conjunction with the Sun is sampled at random places of the
// lunation: where two samples lie on either side of the opposition, the deviation jumps by
// 360°. Such a jump is no exact moment: whatever the search reports is a real new moon.
TEST_F(ExactSearchTest, AMonthlyScanReportsNoMomentAtTheOpposition) {
    int jumps = 0, found = 0;
    for (int day = 0; day < 30; ++day) {
        ChartAt(2460310.5 + day);
        const ExactAspectResult r = Find(1, kConjunction, 2, 3.0e4);
        ASSERT_EQ(r.Scale, (StepScale{kStepMonths, 1}));
        for (int i = 1; i < kExactSamples; ++i)
            if ((r.Samples[i - 1] < 0) != (r.Samples[i] < 0) && std::fabs(r.Samples[i]) > 90)
                ++jumps;
        if (!r.Found) continue;
        ++found;
        ChartMoment keep = s;
        s.Moment() = r.Exact;
        CurrentChart e(s, opt, gen);
        e.CalcAstroTime();
        e.CalcChart(1);
        e.CalcChart(2);
        EXPECT_LT(std::fabs(AngleFromMinusPi(s.PlanetLon[1] - s.PlanetLon[2])) / kDegToRad, 0.01)
            << day;
        s.Moment() = keep;
    }
    EXPECT_GT(jumps, 0); // the case arose
}

// Standing points: a rate of zero gives a month a step, nothing found, the graph flat.
TEST_F(ExactSearchTest, PointsAtRestGiveTheLargestScale) {
    ChartAt(2451545.0);
    const ExactAspectResult r = Find(27, 10, 27); // the ascendant with itself
    ASSERT_TRUE(r.Done);
    EXPECT_EQ(r.Scale, (StepScale{kStepMonths, 1}));
    EXPECT_FALSE(r.Found);
}

// A double chart compared across: the fixed chart's point stays, the other chart's point moves
// from its own moment; either way the chart, the second chart and both records are exactly as
// they were.
TEST_F(ExactSearchTest, DoubleChartAcrossLeavesBothChartsUntouched) {
    // The second record: 2024-03-20 16:30 UT at Moscow; the first: 1990-05-15 08:00 UT.
    s.DatRec2 = {"T", "1", "20.03.2024", "16:30:00", "+00:00", "55°45'N", " 37°37'E", "", "", ""};
    s.DatRec1 = {"N", "1", "15.05.1990", " 8:00:00", "+00:00", "55°45'N", " 37°37'E", "", "", ""};
    for (auto& f : s.DatRec1) f = Cp(f);
    for (auto& f : s.DatRec2) f = Cp(f);
    ASSERT_TRUE(UnpackDatRecToChart(s, s.DatRec2));
    CurrentChart e(s, opt, gen);
    e.CalcAstroTime();
    e.CalcChart(0);
    s.PlanetLonBck = s.PlanetLon;
    s.PlanetSpeedBck = s.PlanetSpeed;
    ASSERT_TRUE(UnpackDatRecToChart(s, s.DatRec1));
    e.CalcAstroTime();
    e.CalcChart(0);

    for (const int coinside : {0, 1}) {
        // the transit Sun to the natal Sun's square, or the natal Mars to the transit Sun
        ExactAspectQuery q;
        q.Point1 = 5;
        q.Aspect = 10;
        q.Point2 = 1;
        q.Angle = table.Asp[10].AspAngle;
        q.DoubleChart = true;
        q.AspectingMode = 'X';
        q.Point1Moves = coinside == 0;
        q.Point2Moves = coinside == 1;
        q.Zoom = 3.0e3;
        q.ZoomFactor = 3;
        const StateCopy before(s);
        const ExactAspectResult r = FindExactAspect(s, e, q);
        before.ExpectSame(s);
        ASSERT_TRUE(r.Done);
        if (!r.Found) continue;
        // the moving point at the exact moment stands a trine from the fixed one
        const double fixed = coinside == 0 ? s.PlanetLonBck[1] : s.PlanetLon[5];
        ChartMoment keep = s;
        s.Moment() = r.Exact;
        e.CalcAstroTime();
        e.CalcChart(coinside == 0 ? 5 : 1);
        const double moving = s.PlanetLon[coinside == 0 ? 5 : 1];
        EXPECT_NEAR(std::fabs(AngleFromMinusPi(moving - fixed)) / kDegToRad, 120, 2.0 / 3600)
            << coinside;
        s.Moment() = keep;
        e.CalcAstroTime();
        e.CalcChart(0);
    }
}

// A second record that does not unpack stops the search before anything moves.
TEST_F(ExactSearchTest, AnUnreadableSecondRecordStopsTheSearch) {
    ChartAt(2451545.0);
    s.DatRec2 = {"T", "1", "31.02.2024", "16:30:00", "+00:00", "55", "37", "", "", ""};
    ExactAspectQuery q;
    q.Point1 = 1;
    q.Aspect = kConjunction;
    q.Point2 = 2;
    q.DoubleChart = true;
    q.AspectingMode = 'O';
    const StateCopy before(s);
    CurrentChart e(s, opt, gen);
    const ExactAspectResult r = FindExactAspect(s, e, q);
    before.ExpectSame(s);
    EXPECT_FALSE(r.Done);
    EXPECT_FALSE(report.messages.empty());
}

} // namespace
} // namespace exact_aspects_test
} // namespace qor::chart
