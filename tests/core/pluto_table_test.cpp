// Pluto in every year of 1600..2400: the table of its integrated orbit ("pluto.dat") against the
// integrated places it was made from, against libswe, against the compiled theory in its good
// years and against python3-ephem; where Pluto has no place; damaged tables.
#include "core/Chart.h"
#include "core/Ephemeris.h"
#include "core/Planets.h"
#include "core/PlutoTable.h"
#include "core/ProgramState.h"
#include "core/TimeStep.h"
#include "support/JulianDays.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace qor {
namespace {

using test::JdOf;
using test::RecordingReport;
using test::TempDir;

const fs::path kData = fs::path(qor::test::SourceDir()) / "data";

double AngleArcsec(const Vec3& a, const Vec3& b) {
    const Vec3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return std::atan2(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z),
                      a.x * b.x + a.y * b.y + a.z * b.z) *
           kRadToArcSec;
}
Vec3 Rect(const Spherical& p) {
    return SphToRect(p.lon, p.lat, p.r);
}

class PlutoTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = kData;
        s.Report = &report;
        ASSERT_TRUE(LoadPlanetSeries(s).ok);
        ASSERT_TRUE(s.Planets.Pluto.Loaded);
        ASSERT_TRUE(report.messages.empty());
    }
    std::optional<Spherical> At(double jd) {
        Spherical rate;
        return PlutoHelioRate(s.Planets, CenturiesJ2000(jd), rate);
    }
    RecordingReport report;
    ProgramState s;
};

// The places halfway between the table's, where interpolation errs most, as the generator
// integrated them.
TEST_F(PlutoTableTest, ReproducesTheIntegratedOrbitBetweenItsPlaces) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "pluto_reference.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        double jd, lon, lat, r;
        f >> jd >> lon >> lat >> r;
        const std::optional<PlutoTablePlace> p = PlutoTableAt(s.Planets.Pluto, jd);
        ASSERT_TRUE(p) << jd;
        const Vec3 want = SphToRect(lon * kDegToRad, lat * kDegToRad, r);
        EXPECT_LT(AngleArcsec(p->r, want), 0.001) << jd;
        EXPECT_NEAR(std::sqrt(p->r.x * p->r.x + p->r.y * p->r.y + p->r.z * p->r.z), r, 1e-7);
        ++rows;
    }
    EXPECT_EQ(rows, 20);
}

// With the table loaded Pluto comes from it in every year; without it, from the compiled theory
// in the theory's years. The two agree within 1" over 1885..1959, where the theory is good and
// the orbit was fitted to it.
TEST_F(PlutoTableTest, TheTableServesAndMeetsTheTheoryInItsGoodYears) {
    double worst = 0;
    for (double jd = kPlutoTheoryFirstJd; jd < JdOf(1960, 1, 1); jd += 7) {
        const Vec3 table = PlutoTableAt(s.Planets.Pluto, jd)->r;
        worst = std::max(worst, AngleArcsec(table, Rect(PlutoPosition(CenturiesJ2000(jd)))));
    }
    EXPECT_LT(worst, 1.0);
    for (double jd : {JdOf(1990, 1, 1), JdOf(2099, 6, 1)}) {
        Spherical rate;
        const auto served = PlutoHelioRate(s.Planets, CenturiesJ2000(jd), rate);
        ASSERT_TRUE(served);
        EXPECT_LT(AngleArcsec(Rect(*served), PlutoTableAt(s.Planets.Pluto, jd)->r), 1e-6) << jd;
        s.Planets.Pluto.Loaded = false;
        const auto theory = PlutoHelioRate(s.Planets, CenturiesJ2000(jd), rate);
        ASSERT_TRUE(theory);
        EXPECT_LT(AngleArcsec(Rect(*theory), Rect(PlutoPosition(CenturiesJ2000(jd)))), 1e-6);
        s.Planets.Pluto.Loaded = true;
    }
}

// The table's rates are the derivative of its places.
TEST_F(PlutoTableTest, RatesFollowThePlaces) {
    for (double jd : {JdOf(1650, 3, 1), JdOf(1799, 11, 30), JdOf(2250, 7, 15)}) {
        Spherical rate, r0, r1;
        const double h = 0.5; // days
        const auto p = PlutoHelioRate(s.Planets, CenturiesJ2000(jd), rate);
        const auto a = PlutoHelioRate(s.Planets, CenturiesJ2000(jd - h), r0);
        const auto b = PlutoHelioRate(s.Planets, CenturiesJ2000(jd + h), r1);
        ASSERT_TRUE(p && a && b);
        const double perCentury = 36525 / (2 * h);
        EXPECT_NEAR(rate.lon, AngleFromMinusPi(b->lon - a->lon) * perCentury, 1e-6) << jd;
        EXPECT_NEAR(rate.lat, (b->lat - a->lat) * perCentury, 1e-6) << jd;
        EXPECT_NEAR(rate.r, (b->r - a->r) * perCentury, 1e-6) << jd;
    }
}

// A heliocentric place of an oracle, ecliptic and equinox J2000.
struct OraclePlace {
    double jd, lon, lat, r; // Julian day (TT), degrees, degrees, AU
    double Year() const { return 2000 + (jd - kJ2000) / 365.25; }
    Vec3 Rect() const { return SphToRect(lon * kDegToRad, lat * kDegToRad, r); }
};
// The lines of a fixture that begin with `tag` and a blank.
std::vector<OraclePlace> OraclePlaces(const char* file, const std::string& tag) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / file);
    EXPECT_TRUE(in) << file;
    std::vector<OraclePlace> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(tag + " ", 0) != 0) continue;
        std::istringstream f(line.substr(tag.size() + 1));
        OraclePlace p{};
        f >> p.jd >> p.lon >> p.lat >> p.r;
        out.push_back(p);
    }
    return out;
}

// python3-ephem (libastro's Pluto series of 1689..2247, fitted to JPL's DE200) every seven years
// outside 1885..2099, within its own distance from JPL's DE431 (libswe) and 6" more: 62" at
// most in 1701..1799 (1736), 19" in 1800..1884, 67" in 2101..2245 (2241). The close check is
// the one against libswe below.
TEST_F(PlutoTableTest, AgreesWithPythonEphemOutsideTheTheory) {
    const std::vector<OraclePlace> places = OraclePlaces("ephem_pluto.txt", "H");
    EXPECT_EQ(places.size(), 48u);
    for (const OraclePlace& o : places) {
        const std::optional<Spherical> p = At(o.jd);
        ASSERT_TRUE(p) << o.jd;
        const double year = o.Year();
        const double tol = year < 1800 ? 68 : year < 1885 ? 25 : 73;
        EXPECT_LT(AngleArcsec(Rect(*p), o.Rect()), tol) << "year " << year;
        // libastro's radius (single precision, DE200) is up to 2.4e-3 AU from DE431's.
        EXPECT_NEAR(p->r, o.r, 3e-3) << "year " << year;
    }
}

// libswe (JPL's DE431, tests/fixtures/swe_pluto.txt) every 1000 days over 1600..2400: within
// 4.5" everywhere (3.9" seen, in 2237) and 1.5" in 1885..2099 (1.06"). Fitted to the compiled
// theory alone, the orbit was 44" off at the perihelion of 2237 and 40" at that of 1741, and
// the theory itself is 12" off by 2099.
TEST_F(PlutoTableTest, AgreesWithLibsweOverAllItsYears) {
    const std::vector<OraclePlace> places = OraclePlaces("swe_pluto.txt", "P");
    EXPECT_EQ(places.size(), 294u);
    double worst = 0;
    for (const OraclePlace& o : places) {
        const std::optional<Spherical> p = At(o.jd);
        ASSERT_TRUE(p) << o.jd;
        const double year = o.Year();
        const double d = AngleArcsec(Rect(*p), o.Rect());
        EXPECT_LT(d, year >= 1885 && year < 2100 ? 1.5 : 4.5) << "year " << year;
        // 2.5e-4 AU at most (2390), which turns Pluto seen from the Earth by 2" at most.
        EXPECT_NEAR(p->r, o.r, 3e-4) << "year " << year;
        worst = std::max(worst, d);
    }
    RecordProperty("worst_arcsec", std::to_string(worst));
}

// Pluto has a place from 1 January 1600 to 31 December 2400; in the theory's years it needs
// no table.
TEST_F(PlutoTableTest, AvailableFrom1600To2400Only) {
    const struct {
        double jd;
        bool table, available;
    } cases[] = {
        {JdOf(1599, 12, 31) + 0.99, true, false},
        {JdOf(1600, 1, 1), true, true},
        {JdOf(1850, 3, 10), true, true},
        {JdOf(2400, 12, 31) + 0.99, true, true},
        {JdOf(2401, 1, 1), true, false},
        {JdOf(-500, 1, 1), true, false},
        {JdOf(1850, 3, 10), false, false},
        {JdOf(1885, 1, 1), false, true},
        {JdOf(2099, 12, 31), false, true},
        {JdOf(2100, 1, 1), false, false},
        {std::numeric_limits<double>::quiet_NaN(), true, false},
    };
    for (const auto& c : cases) {
        s.Planets.Pluto.Loaded = c.table;
        EXPECT_EQ(PlutoAvailable(s.Planets, CenturiesJ2000(c.jd)), c.available) << c.jd << " " << c.table;
    }
}

// A chart outside the theory's years against python3-ephem (apparent, geocentric), within its
// own distance from DE431 and a few arc-seconds more (1850: 6"; 2199: 44"): the chart of
// 10.03.1850 06:00 +01:00 at 10 N 20 E put Pluto 19' off with the theory alone.
TEST_F(PlutoTableTest, ChartsOutsideTheTheoryAgreeWithEphem) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "ephem_pluto.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    ChartOptions opt;
    GeneralOptions gen{.HorParallax = false};
    while (std::getline(in, line)) {
        if (line.rfind("C ", 0) != 0) continue;
        std::istringstream f(line.substr(2));
        double jd, lat, lon, ra, dec;
        f >> jd >> lat >> lon >> ra >> dec;
        s.ChartLat = s.GeocLat = lat * kDegToRad;
        s.ChartLong = lon * kDegToRad;
        s.GeocRadius = 1;
        s.ChartJD = jd;
        CalcTimeScales(s);
        CalcChart(s, opt, gen, 0);
        EXPECT_FALSE(s.PlutoMissing);
        const double dRa =
            AngleFromMinusPi(s.Bodies[10][kBodyRA] - ra * kDegToRad) * std::cos(dec * kDegToRad);
        const double dDec = s.Bodies[10][kBodyDec] - dec * kDegToRad;
        EXPECT_LT(std::hypot(dRa, dDec) * kRadToArcSec, jd < kJ2000 ? 12 : 50) << jd;
        ++rows;
    }
    EXPECT_EQ(rows, 2);
}

// Outside 1600..2400 the chart leaves Pluto empty, marks it and says so on the status line.
TEST_F(PlutoTableTest, ChartSaysPlutoIsNotAvailable) {
    s.EnglishMode = true;
    ChartOptions opt;
    GeneralOptions gen;
    s.ChartJD = JdOf(1550, 6, 1);
    CalcTimeScales(s);
    CalcChart(s, opt, gen, 0);
    EXPECT_TRUE(s.PlutoMissing);
    EXPECT_EQ(s.PlanetLon[10], 0);
    EXPECT_EQ(s.PlanetSpeed[10], 0);
    EXPECT_EQ(s.StatusText, "Pluto is available for the years 1600-2400 only");
    EXPECT_NE(s.PlanetLon[9], 0); // Neptune is there
    s.ChartJD = JdOf(1650, 6, 1);
    CalcTimeScales(s);
    CalcChart(s, opt, gen, 0);
    EXPECT_FALSE(s.PlutoMissing);
    EXPECT_NE(s.PlanetLon[10], 0);
}

// A damaged or missing table is reported once, the start goes on, and Pluto keeps the theory's
// years.
TEST(PlutoTableFile, DamagedTablesAreReportedAndLeaveTheTheoryYears) {
    std::string good;
    {
        std::ifstream in(kData / "pluto.dat", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(good.size(), static_cast<std::size_t>(kPlutoTableEntries) * 24);
    // The table with place k set to (x, y, z).
    auto withPlace = [&](std::size_t k, double x, double y, double z) {
        std::string b = good;
        const double v[3] = {x, y, z};
        std::memcpy(&b[24 * k], v, sizeof v);
        return b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::size_t last = kPlutoTableEntries - 1;
    const struct {
        const char* what;
        std::optional<std::string> bytes; // nullopt: no file
        bool loads;
    } cases[] = {
        {"the shipped table", good, true},
        {"no file", std::nullopt, false},
        {"empty", std::string(), false},
        {"one place short", good.substr(0, good.size() - 24), false},
        {"a byte too many", good + "x", false},
        {"NaN in a place", withPlace(5000, 30, nan, 1), false},
        {"infinity in the last place", withPlace(last, 30, 1, HUGE_VAL), false},
        {"a place 400 AU from the Sun", withPlace(100, 400, 0, 0), false},
        {"a place at the Sun", withPlace(7, 0, 0, 0), false},
        {"a place 20 AU from the Sun", withPlace(0, 0, 20, 0), false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.bytes) {
            std::ofstream out(dir.path() / "pluto.dat", std::ios::binary);
            out << *c.bytes;
        }
        RecordingReport report;
        ProgramState s;
        s.ProgramFolder = dir.path();
        s.Report = &report;
        s.EnglishMode = true;
        EXPECT_TRUE(LoadPlutoTable(s).ok) << c.what;
        EXPECT_EQ(s.Planets.Pluto.Loaded, c.loads) << c.what;
        if (c.loads) {
            EXPECT_TRUE(report.messages.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(report.messages.size(), 1u) << c.what;
        EXPECT_NE(report.messages[0].text.find("pluto.dat"), std::string::npos) << c.what;
        EXPECT_NE(report.messages[0].text.find("1885-2099"), std::string::npos) << c.what;
        EXPECT_TRUE(PlutoAvailable(s.Planets, CenturiesJ2000(JdOf(1990, 1, 1)))) << c.what;
        EXPECT_FALSE(PlutoAvailable(s.Planets, CenturiesJ2000(JdOf(1850, 1, 1)))) << c.what;
        EXPECT_EQ(PlutoUnavailableText(s),
                  "Pluto is available for the years 1885-2099 only (no pluto.dat)");
    }
}

} // namespace
} // namespace qor
