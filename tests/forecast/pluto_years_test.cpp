// Pluto outside the years it has a place (1600..2400): the ephemeris files mark it, and the
// motion graph, the transit table and the ingress log leave it out and say why, in both
// languages. Before, the files held 0 for it and every reader took that for 0° Aries.

#include "ForecastTestSupport.h"
#include "core/AstroMath.h"
#include "core/ChartEngine.h"
#include "core/Planets.h"
#include "core/PlutoTable.h"
#include "core/Text.h"
#include "forecast/MotionGraph.h"
#include "forecast/TransitTable.h"
#include "forecast/YearTables.h"
#include "support/QtApp.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace qor::forecast {
namespace pluto_years_test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(qor::test::SourceDir()) / "data";
const std::string kEnglishNote = "Pluto is available for the years 1600-2400 only";

class PlutoYearsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        test_support::PrepareTableState(s, dir.path(), report);
        const fs::path home = s.ProgramFolder;
        s.ProgramFolder = kData;
        ASSERT_TRUE(LoadPlanetSeries(s).ok);
        ASSERT_TRUE(s.Planets.Pluto.Loaded);
        s.ProgramFolder = home;
    }
    std::vector<EphemerisRecord> Records(EphemerisKind kind, int year) {
        const IoResult built = kind == EphemerisKind::Annual ? BuildAnnualEphemeris(s, year)
                                                             : BuildCenturyEphemeris(s, year);
        EXPECT_TRUE(built.ok()) << built.message;
        std::vector<EphemerisRecord> r;
        EXPECT_TRUE(ReadEphemerisFile(s.DataPath(EphemerisFileName(kind, year)), r).ok());
        return r;
    }
    // The chart of `s` at noon UT of a date, Greenwich.
    void ChartAt(int year, int month, int day) {
        s.ChartYear = year;
        s.ChartMonth = month;
        s.ChartDay = day;
        s.ChartHour = 12;
        s.ChartMinute = s.ChartSecond = s.ChartZone = 0;
        s.ChartLat = s.ChartLong = 0;
        chart.CalcAstroTime();
        chart.CalcChart(0);
    }
    test::TempDir dir;
    test::RecordingReport report;
    ProgramState s;
    ChartOptions opt;
    GeneralOptions gen;
    CurrentChart chart{s, opt, gen};
};

// Year 0 and the century 1500..1600: Pluto's slot holds the mark exactly where the chart has
// no place for it, every other slot a longitude; the text dump writes dashes in its column.
TEST_F(PlutoYearsTest, FilesMarkPlutoWhereItHasNoPlace) {
    for (const EphemerisRecord& r : Records(EphemerisKind::Annual, 0)) {
        EXPECT_FALSE(HasPlace(r.Lon[9])) << r.Day << "." << r.Month;
        for (int i = 1; i <= 14; ++i)
            if (i != 10) EXPECT_TRUE(std::isfinite(r.Lon[static_cast<std::size_t>(i - 1)])) << i;
    }
    const std::vector<EphemerisRecord> century = Records(EphemerisKind::Century, 1550);
    ASSERT_EQ(century.size(), 1212u);
    for (const EphemerisRecord& r : century)
        EXPECT_EQ(HasPlace(r.Lon[9]), r.Third >= 1600) << r.Month << "." << r.Third;

    const std::vector<std::string> text = EphemerisTextLines(s, EphemerisKind::Century, century);
    ASSERT_EQ(text.size(), 1213u);
    const std::string& before = text[1200 - 12 + 1]; // 1.01.1599
    const std::string& after = text[1200 + 1];       // 1.01.1600
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(before.substr(0, 10), " 1.01.1599");
    // The tenth column: the date, then nine columns of the same width before it.
    const std::size_t width = (after.size() - 10) / 16;
    const std::string pluto = before.substr(10 + 9 * width, width);
    EXPECT_EQ(pluto, " " + std::string(width - 1, '-'));
    EXPECT_EQ(after.substr(10 + 9 * width, width).find('-'), std::string::npos);
}

// The transit graph of 1599 leaves Pluto's curve and its natal mark out and writes why at the
// right of its title; 1600 draws it. Directions from a chart of 1550 leave it out as well.
TEST_F(PlutoYearsTest, MotionGraphLeavesPlutoOutAndSaysWhy) {
    ui::Font16State font;
    MotionChoices c;
    c.natal = std::string(16, '.');
    ChartAt(1550, 6, 1);
    ASSERT_TRUE(s.PlutoMissing);
    const PointArray natal = PlacedPoints(s, s.PlanetLon);
    EXPECT_FALSE(HasPlace(natal[10]));
    EXPECT_TRUE(HasPlace(natal[9]));
    for (bool english : {true, false}) {
        s.EnglishMode = english;
        for (int year : {1599, 1600}) {
            c.year = year;
            const std::vector<EphemerisRecord> records = Records(EphemerisKind::Annual, year);
            QImage image(800, 600, QImage::Format_RGB32);
            ui::Canvas canvas(image);
            const MotionResult r = DrawTransitGraph(s, canvas, font, c, records, natal, 600);
            ASSERT_TRUE(r.drawn);
            EXPECT_EQ(r.points[9].empty(), year == 1599) << year;
            EXPECT_FALSE(r.points[8].empty()) << year;
            // The natal mark of Pluto is left out in both years, and said so.
            EXPECT_EQ(r.leftOutNote, PlutoUnavailableText(s)) << year;
        }
        c.natal = std::string(16, '*');
        c.year = 1599;
        const std::vector<EphemerisRecord> records = Records(EphemerisKind::Annual, 1599);
        QImage image(800, 600, QImage::Format_RGB32);
        ui::Canvas canvas(image);
        EXPECT_EQ(DrawTransitGraph(s, canvas, font, c, records, natal, 600).leftOutNote,
                  PlutoUnavailableText(s));
        c.year = 1600;
        EXPECT_EQ(DrawTransitGraph(s, canvas, font, c, Records(EphemerisKind::Annual, 1600),
                                   natal, 600)
                      .leftOutNote,
                  "");

        // Building the files computed other charts: the birth chart of 1550 again.
        ChartAt(1550, 6, 1);
        MotionChoices d = c;
        d.kind = 2;
        d.year = 1580;
        const MotionResult dir = DrawChartMotionGraph(s, chart, canvas, font, d, 600);
        ASSERT_TRUE(dir.drawn);
        EXPECT_TRUE(dir.points[9].empty());
        EXPECT_EQ(dir.points[8].size(), 25u);
        EXPECT_EQ(dir.leftOutNote, PlutoUnavailableText(s));
        c.natal = std::string(16, '.');
    }
    s.EnglishMode = true;
    EXPECT_EQ(PlutoUnavailableText(s), kEnglishNote);
    s.EnglishMode = false;
    EXPECT_EQ(PlutoUnavailableText(s), "Плутон рассчитывается только для 1600–2400 гг."_cp);
}

// The transit table of Pluto for 1599 lists no aspects and opens with the reason; so does the
// Sun's table when the natal Pluto is chosen and has no place. Taken as 0° Aries, Pluto made
// aspects every day.
TEST_F(PlutoYearsTest, TransitTableLeavesPlutoOutAndSaysWhy) {
    const AspDefTable table = test_support::DefaultAspects();
    TransitTableInput in;
    in.table = &table;
    in.glyphs = TransitGlyphTable(false, table);
    in.natal = std::string(16, '*');
    in.houses = std::string(12, '*');
    in.natal[0] = '.';
    in.natalLon[1] = 10 * kDegToRad;
    in.leftOutNote = kEnglishNote;
    const std::vector<EphemerisRecord> records = Records(EphemerisKind::Annual, 1599);
    std::vector<std::string> lines = TransitTableLines(in, 10, records);
    ASSERT_EQ(lines.size(), records.size() + 1);
    EXPECT_EQ(lines[0], kEnglishNote);
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 8u) << lines[k];

    // The Sun transiting a natal chart without Pluto: no entry begins with Pluto's glyph.
    in.natal[9] = '.';
    in.natalLon[10] = kNoPlace;
    lines = TransitTableLines(in, 1, Records(EphemerisKind::Annual, 2024));
    ASSERT_EQ(lines.size(), 367u);
    EXPECT_EQ(lines[0], kEnglishNote);
    int entries = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].find("   " + in.glyphs.point[10]), std::string::npos) << lines[k];
        if (lines[k].size() > 8) ++entries;
    }
    EXPECT_GT(entries, 0); // the Sun's aspects to the natal Sun are there
    // Every body with a place: no note.
    in.natalLon[10] = 200 * kDegToRad;
    EXPECT_NE(TransitTableLines(in, 1, Records(EphemerisKind::Annual, 2024))[0], kEnglishNote);
}

// The ingress log of Pluto over 2400..2401 lists the year 2400 only and says why; taken as
// 0° Aries in 2401, Pluto went back through Taurus, Aries and Pisces on 1 January.
TEST_F(PlutoYearsTest, IngressLogKeepsToPlutosYearsAndSaysWhy) {
    for (bool english : {true, false}) {
        s.EnglishMode = english;
        YearTableInput in;
        in.year = 2400;
        const std::unique_ptr<YearTable> log = MakePlanetIngressLog(s, chart, in, 10, 2, false);
        log->Run();
        const std::vector<std::string>& lines = log->Lines();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[3], PlutoUnavailableText(s));
        int events = 0;
        for (std::size_t k = 4; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].substr(6, 4), "2400") << lines[k];
            ++events;
        }
        // Pluto turns twice a year and enters no sign in 2400 (22° of Gemini).
        EXPECT_EQ(events, 2);
    }
    // Inside its years the log has no such line.
    s.EnglishMode = true;
    YearTableInput in;
    in.year = 2399;
    const std::unique_ptr<YearTable> log = MakePlanetIngressLog(s, chart, in, 10, 1, false);
    log->Run();
    for (const std::string& line : log->Lines()) EXPECT_NE(line, kEnglishNote);
}

} // namespace
} // namespace pluto_years_test
} // namespace qor::forecast
