// Chiron where a user meets it: the chart's predefined "Chiron" line and the catalogue's
// "2060 Chiron", loaded as the start-up loads them, against libswe's numerically integrated
// Chiron (tests/fixtures/swe_chiron.txt, written by tools/make_swe_chiron.py).
#include "SkyTestSupport.h"
#include "support/SourceDirs.h"

#include "catalogue/Asteroids.h"
#include "core/AstroMath.h"
#include "core/Chart.h"
#include "core/ChironTable.h"
#include "core/Formats.h"
#include "core/PerturbedOrbit.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "sky/AsteridWindow.h"
#include "sky/AsteroidSlots.h"
#include "sky/CosmosBodies.h"
#include "sky/StarStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace qor::test {
namespace {

constexpr double kArcsec = kDegToRad / 3600;

struct SweRow {
    double jdUT = 0, lon = 0, lat = 0; // degrees
};

std::vector<SweRow> SweChiron() {
    std::ifstream in(std::string(qor::test::FixturesDir()) + "/swe_chiron.txt");
    std::vector<SweRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        SweRow r;
        f >> r.jdUT >> r.lon >> r.lat;
        rows.push_back(r);
    }
    return rows;
}

class ChironPlace : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(t.s, i).ok) << i;
        lines = DefaultUserBodies();
        ApplyUserBodies(t.s, LoadChironTable(t.s, lines, 0, cosmos, table));
        ASSERT_TRUE(table.Loaded);
        ASSERT_TRUE(LoadAsteroidCatalogue(t.s, catalogue));
        KeepLaterChironElements(catalogue, table);
        t.s.Chiron = &table;
        for (int i = 1; i <= catalogue.AstCount; ++i)
            if (catalogue.AstCatalogue[i].Name == "2060 Chiron") chironRecord = i;
        ASSERT_GT(chironRecord, 0);
    }
    // The geocentric chart (no parallax) at a Julian day of universal time.
    void ChartAtUT(double jdUT) {
        t.s.ChartLat = t.s.ChartLong = t.s.GeocLat = 0;
        t.s.GeocRadius = 1;
        t.s.ChartJD = jdUT;
        CalcTimeScales(t.s);
        CalcChart(t.s, opt, gen, 0);
    }
    int ChironPoint() const { return 14 + t.s.ChironSlot; }

    SkyState t;
    CosmosBodies cosmos;
    ChironTable table;
    AsteroidCatalogue catalogue;
    std::vector<std::string> lines;
    int chironRecord = 0;
    ChartOptions opt;
    GeneralOptions gen{.HorParallax = false};
};

// The chart's Chiron, loaded from the default list as the start-up loads it, against libswe
// at every fixture moment (1900..2100, the 1945 and 1996 perihelia every 10 days, and the
// chart of 12.04.1961 09:07 +03:00 whose Chiron the wheel put 124' away). Within the years of
// the table: 60" in longitude (measured 31", near the 1945 perihelion) and 3' in latitude
// (measured 2.3': the correction is in longitude only, the latitude follows the 1992 orbit's
// plane). Outside them the orbit integrated under the planets: 60" in either (measured 1").
// No place of 1900..2100 is marked approximate.
TEST_F(ChironPlace, OverTheCenturyTheChartMeetsLibswe) {
    ASSERT_EQ(t.s.ChironSlot, 2);
    double largestLon = 0, largestLat = 0, largestOutside = 0;
    int inside = 0, outside = 0;
    for (const SweRow& r : SweChiron()) {
        ChartAtUT(r.jdUT);
        const double dLon = AngleFromMinusPi(t.s.PlanetLon[ChironPoint()] - r.lon * kDegToRad);
        const double dLat = t.s.PlanetLat[ChironPoint()] - r.lat * kDegToRad;
        if (ChironTableServes(&table, JDFromCenturies(t.s.ChartT))) {
            ++inside;
            EXPECT_FALSE(ChironApproximate(t.s, ChironPoint()));
            EXPECT_LT(std::fabs(dLon), 60 * kArcsec) << r.jdUT << " " << dLon / kArcsec << "\"";
            EXPECT_LT(std::fabs(dLat), 180 * kArcsec) << r.jdUT << " " << dLat / kArcsec << "\"";
            largestLon = std::max(largestLon, std::fabs(dLon));
            largestLat = std::max(largestLat, std::fabs(dLat));
        } else {
            ++outside;
            EXPECT_FALSE(ChironApproximate(t.s, ChironPoint())) << r.jdUT;
            EXPECT_LT(std::fabs(dLon), 60 * kArcsec) << r.jdUT << " " << dLon / kArcsec << "\"";
            EXPECT_LT(std::fabs(dLat), 60 * kArcsec) << r.jdUT << " " << dLat / kArcsec << "\"";
            largestOutside = std::max({largestOutside, std::fabs(dLon), std::fabs(dLat)});
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_GT(outside, 150);
    RecordProperty("LargestLonArcsec", std::to_string(largestLon / kArcsec));
    RecordProperty("LargestLatArcsec", std::to_string(largestLat / kArcsec));
    RecordProperty("LargestOutsideArcsec", std::to_string(largestOutside / kArcsec));
}

// One body, one place: the catalogue's "2060 Chiron" stands where the chart's Chiron stands,
// within 2", at every fixture moment inside and outside the table's years, seen from the
// Earth's centre and from Moscow.
TEST_F(ChironPlace, TheCatalogueAndTheUserListPutChironInOnePlace) {
    for (const bool topocentric : {false, true}) {
        gen.HorParallax = topocentric;
        for (const SweRow& r : SweChiron()) {
            if (topocentric) {
                t.s.ChartLat = t.s.GeocLat = 55.75 * kDegToRad;
                t.s.ChartLong = 37.62 * kDegToRad;
                t.s.GeocRadius = 0.9983;
                t.s.ChartJD = r.jdUT;
                CalcTimeScales(t.s);
                CalcChart(t.s, opt, gen, 0);
            } else {
                ChartAtUT(r.jdUT);
            }
            CalcCatalogueAsteroids(t.s, gen, catalogue);
            const AstRec& c = catalogue.AstCatalogue[chironRecord];
            EXPECT_LT(std::fabs(AngleFromMinusPi(c.Lon - t.s.PlanetLon[ChironPoint()])), 2 * kArcsec)
                << r.jdUT;
            EXPECT_LT(std::fabs(c.Lat - t.s.PlanetLat[ChironPoint()]), 2 * kArcsec) << r.jdUT;
        }
    }
}

// A line named Chiron is Chiron whatever elements it holds (the list of an older session, an
// edit); without "chiron.dat" Chiron is its 1992 orbit integrated under the planets, within 5"
// of the table's place in 1961, and approximate only beyond the integrated years.
TEST_F(ChironPlace, ChironComesFromItsOwnOrbitAndSaysSoWithoutTheTable) {
    const double jd1961 = 2437401.5 + 6 / 24.0 + 7 / 1440.0;
    ChartAtUT(jd1961);
    const double good = t.s.PlanetLon[ChironPoint()];
    SetAstField(lines, 7, 2, "100.0");
    ApplyUserBodies(t.s, LoadAsteroidSlots(t.s, lines, 0, cosmos));
    ChartAtUT(jd1961);
    EXPECT_EQ(t.s.PlanetLon[ChironPoint()], good);

    const OrbitElements ref = ChironReferenceElements();
    const auto field = [](int n) { return StrToFloatHM(GetAstField(DefaultUserBodies(), n, 2)); };
    EXPECT_EQ(ref.epoch, field(13));
    EXPECT_EQ(ref.a, field(12));
    EXPECT_EQ(ref.e, field(11));
    EXPECT_NEAR(ref.inclination, field(10) * kDegToRad, 1e-15);
    EXPECT_NEAR(ref.node, field(9) * kDegToRad, 1e-15);

    ChironTable none;
    t.s.Chiron = &none;
    ChartAtUT(jd1961);
    EXPECT_FALSE(ChironApproximate(t.s, ChironPoint()));
    EXPECT_LT(std::fabs(AngleFromMinusPi(t.s.PlanetLon[ChironPoint()] - good)), 5 * kArcsec);
    ChartAtUT(2341972.5); // 1700
    EXPECT_TRUE(ChironApproximate(t.s, ChironPoint()));
    EXPECT_FALSE(ChironApproximate(t.s, ChironPoint() - 1)); // Proserpina is what its line says
}

// The names that are Chiron, in either language and case, with or without its number.
TEST(ChironNames, OnlyChironIsChiron) {
    const struct {
        const char* name;
        bool chiron;
    } cases[] = {{"Chiron", true},   {"2060 Chiron", true},  {" chiron ", true}, {"CHIRON", true},
                 {"Хирон", true},    {"2060 Хирон", true},   {"хирон", true},    {"Chiron2", false},
                 {"1 Ceres", false}, {"2061 Chiron", false}, {"Chi", false},     {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsChironName(Cp(c.name)), c.chiron) << c.name;
}

// The hypothetical bodies of the predefined list keep the ellipse their line defines, in
// either language; every other body of the list is moved by the planets.
TEST_F(ChironPlace, HypotheticalBodiesKeepTheirEllipses) {
    const struct {
        const char* name;
        bool hypothetical;
    } cases[] = {{"Прозерпина", true}, {"Proserpine", true}, {"Корабль", true}, {"SkyShip", true},
                 {"Купидон", true},    {"Cupido", true},     {" посейдон ", true},
                 {"Poseidon", true},   {"Vulkanus", true},   {"Chiron", false},
                 {"Хирон", false},     {"1 Ceres", false},   {"Ceres", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsHypotheticalBodyName(Cp(c.name)), c.hypothetical) << c.name;
    ASSERT_GE(t.s.NExtra, 2);
    EXPECT_FALSE(t.s.FictPerturbed[1]); // Proserpine
    EXPECT_TRUE(t.s.FictPerturbed[2]);  // Chiron
    // Proserpine stands where its ellipse puts it in 1900
    ChartAtUT(2415020.5);
    const double withEllipse = t.s.PlanetLon[15];
    t.s.FictPerturbed[1] = true;
    ChartAtUT(2415020.5);
    EXPECT_NE(t.s.PlanetLon[15], withEllipse);
}

// The user list and the notes say in words why Chiron is approximate: the mark after its place
// beyond the integrated years only (1700 and 2450, not 1961 or 2025), and one sentence in each
// language.
TEST_F(ChironPlace, TheUserListMarksAnApproximateChiron) {
    for (const double jd : {2341972.5, 2437401.75, 2460676.5, 2616266.5}) {
        ChartAtUT(jd);
        std::vector<double> lon(13), lat(13);
        for (int k = 1; k <= t.s.NExtra; ++k) {
            lon[k] = t.s.PlanetLon[14 + k];
            lat[k] = t.s.PlanetLat[14 + k];
        }
        UpdateAsteroidPositions(t.s, lines, lon, lat, t.s.NExtra);
        const std::string chiron = GetAstField(lines, 5, 2), proserpina = GetAstField(lines, 5, 1);
        const bool approximate = jd < kIntegratedFirstJD || jd > kIntegratedLastJD;
        EXPECT_EQ(!chiron.empty() && chiron.back() == kApproximateMark, approximate) << chiron;
        EXPECT_NE(proserpina.back(), kApproximateMark) << proserpina;
    }
    t.s.EnglishMode = false;
    const std::string ru = ChironApproximateNote(t.s);
    t.s.EnglishMode = true;
    const std::string en = ChironApproximateNote(t.s);
    EXPECT_NE(ru.find(Cp("Хирон")), std::string::npos);
    EXPECT_NE(ru.find("1800-2399"), std::string::npos);
    for (char ch : en) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << en;
    EXPECT_NE(en.find("Chiron"), std::string::npos);
    EXPECT_NE(en.find("1800-2399"), std::string::npos);
}

// The four first asteroids of the catalogue added to the user list carry the catalogue's own
// J2000 angles, and the chart's extra bodies then stand where the catalogue's list puts them,
// within 2" in longitude and latitude at 41 moments of 1900..2100 (Moscow, with light time,
// aberration and the observer's parallax, the start-up's settings).
TEST_F(ChironPlace, CatalogueAsteroidsAddedToTheUserListStayWhereTheCatalogueHasThem) {
    std::vector<std::string> user;
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(AddAsteroidFromCatalogue(user, catalogue, i));
    t.s.ChironSlot = 0;
    for (int k = 1; k <= 4; ++k) {
        const auto field = [&user, k](int n) { return GetAstField(user, n, k); };
        const AstRec& a = catalogue.AstCatalogue[k];
        EXPECT_NEAR(std::stod(field(9)) * kDegToRad, a.Node, 1e-9) << a.Name;
        EXPECT_NEAR(std::stod(field(10)) * kDegToRad, a.Incl, 1e-9) << a.Name;
    }
    // loaded as the start-up loads the list: real bodies, moved by the planets
    for (std::string& line : user) SetAstField(user, 0, static_cast<int>(&line - &user[0]) + 1,
                                               std::string(1, kAstEnabledMark));
    ApplyUserBodies(t.s, EnabledUserBodies(t.s, user, 0));
    ASSERT_EQ(t.s.NExtra, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(t.s.FictPerturbed[k]) << k;
    GeneralOptions topo; // parallax on
    double largest = 0;
    for (int m = 0; m <= 40; ++m) {
        t.s.ChartLat = t.s.GeocLat = 55.75 * kDegToRad;
        t.s.ChartLong = 37.62 * kDegToRad;
        t.s.GeocRadius = 0.9983;
        t.s.ChartJD = 2415020.5 + m * 1826.2 + m * 0.137;
        CalcTimeScales(t.s);
        CalcChart(t.s, opt, topo, 0);
        CalcCatalogueAsteroids(t.s, topo, catalogue);
        for (int k = 1; k <= 4; ++k) {
            const AstRec& a = catalogue.AstCatalogue[k];
            const double dLon = AngleFromMinusPi(t.s.PlanetLon[14 + k] - a.Lon);
            const double dLat = t.s.PlanetLat[14 + k] - a.Lat;
            largest = std::max({largest, std::fabs(dLon), std::fabs(dLat)});
            EXPECT_LT(std::fabs(dLon), 2 * kArcsec) << a.Name << " " << t.s.ChartJD;
            EXPECT_LT(std::fabs(dLat), 2 * kArcsec) << a.Name << " " << t.s.ChartJD;
        }
    }
    RecordProperty("LargestMissArcsec", std::to_string(largest / kArcsec));
}

struct SweYearRow {
    std::string name;
    double jdUT = 0, lon = 0, lat = 0; // degrees
};

std::vector<SweYearRow> SweAsteroidYears() {
    std::ifstream in(std::string(qor::test::FixturesDir()) + "/swe_asteroid_years.txt");
    std::vector<SweYearRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        if (f.size() != 4) continue;
        rows.push_back({f[0], std::stod(f[1]), std::stod(f[2]), std::stod(f[3])});
    }
    return rows;
}

// Far from the elements' epoch (2022) the catalogue's Ceres, Pallas, Juno and Vesta and the
// chart's Chiron stand where libswe's integrated ephemeris has them: within 30" (the four) and
// 60" (Chiron) over 1900..2100, within 2' (the four) and 3' (Chiron) at the ends of the
// integrated years, 1800 and 2399, where libswe's file still reaches. The Kepler ellipse of
// the elements was 8° off in 1900.
TEST_F(ChironPlace, FarFromTheEpochTheMinorBodiesMeetLibswe) {
    const double jd1900 = 2415020.5, jd2100 = 2488069.5;
    // the four alone: the whole catalogue's first use so far from its epoch is the benchmark's
    AsteroidCatalogue four = catalogue;
    four.AstCount = 4;
    std::map<std::string, double> largest;
    int rows = 0;
    for (const SweYearRow& r : SweAsteroidYears()) {
        ChartAtUT(r.jdUT);
        double lon = 0, lat = 0;
        if (IsChironName(r.name)) {
            // the table's years are the test above's
            if (ChironTableServes(&table, JDFromCenturies(t.s.ChartT))) continue;
            lon = t.s.PlanetLon[ChironPoint()];
            lat = t.s.PlanetLat[ChironPoint()];
            EXPECT_FALSE(ChironApproximate(t.s, ChironPoint())) << r.jdUT;
        } else {
            CalcCatalogueAsteroids(t.s, gen, four);
            int i = 1;
            while (i <= 4 && four.AstCatalogue[i].Name != r.name) ++i;
            ASSERT_LE(i, 4) << r.name;
            lon = four.AstCatalogue[i].Lon;
            lat = four.AstCatalogue[i].Lat;
        }
        const double dLon = AngleFromMinusPi(lon - r.lon * kDegToRad) / kArcsec;
        const double dLat = (lat - r.lat * kDegToRad) / kArcsec;
        const bool century = r.jdUT >= jd1900 && r.jdUT <= jd2100;
        const double limit = IsChironName(r.name) ? (century ? 60 : 180) : (century ? 30 : 120);
        EXPECT_LT(std::fabs(dLon), limit) << r.name << " " << r.jdUT;
        EXPECT_LT(std::fabs(dLat), limit) << r.name << " " << r.jdUT;
        double& worst = largest[r.name + (century ? "" : " (1800, 2399)")];
        worst = std::max({worst, std::fabs(dLon), std::fabs(dLat)});
        ++rows;
    }
    EXPECT_GT(rows, 4 * 69);
    for (const auto& [name, arcsec] : largest) {
        RecordProperty(name, std::to_string(arcsec));
        std::printf("%s: %.1f\"\n", name.c_str(), arcsec);
    }
}

// Any catalogue asteroid over 1950..2050: a sample of the catalogue (every 40th record and the
// near-Earth ones) against an integration made independently of the program
// (tests/fixtures/asteroid_orbit_reference.txt: scipy's adaptive DOP853 in the heliocentric
// frame under libswe's JPL-based planets). The program's integrated place, seen from its Earth,
// is within 1' of the reference's (measured: a few hundredths of a second of arc).
TEST_F(ChironPlace, AnyCatalogueAsteroidFollowsAnIndependentIntegration) {
    std::ifstream in(std::string(qor::test::FixturesDir()) + "/asteroid_orbit_reference.txt");
    std::map<std::string, int> record;
    for (int i = 1; i <= catalogue.AstCount; ++i) record[catalogue.AstCatalogue[i].Name] = i;
    OrbitCache& cache = OrbitsOf(t.s);
    double largest = 0;
    std::string worst;
    int rows = 0;
    std::set<std::string> bodies;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        ASSERT_EQ(f.size(), 5u) << line;
        ASSERT_TRUE(record.count(f[0])) << f[0];
        const AstRec& a = catalogue.AstCatalogue[record[f[0]]];
        const double jd = std::stod(f[1]);
        const Triple ref{std::stod(f[2]), std::stod(f[3]), std::stod(f[4])};
        Triple pos, vel;
        EXPECT_TRUE(cache.State(t.s.Planets,
                                EllipseElements(a.Epoch, a.Axis, a.Ecc, a.M, a.Peri, a.Node, a.Incl),
                                jd, pos, vel));
        // the Earth of the program's series, in the frame of J2000
        const double T = CenturiesJ2000(jd);
        const Spherical e = PlanetHelio(t.s.Planets, 3, T);
        const Vec3 d = SphToRect(e.lon, e.lat, e.r);
        const Turn3 m = EclipticJ2000ToDateTurn(T, MeanObliquity(T));
        Triple earth{};
        for (int c = 0; c < 3; ++c) earth[c] = m[0][c] * d.x + m[1][c] * d.y + m[2][c] * d.z;
        const Triple g1{pos[0] - earth[0], pos[1] - earth[1], pos[2] - earth[2]};
        const Triple g2{ref[0] - earth[0], ref[1] - earth[1], ref[2] - earth[2]};
        const Triple cross{g1[1] * g2[2] - g1[2] * g2[1], g1[2] * g2[0] - g1[0] * g2[2],
                           g1[0] * g2[1] - g1[1] * g2[0]};
        const double angle =
            std::atan2(Length(cross), g1[0] * g2[0] + g1[1] * g2[1] + g1[2] * g2[2]) / kArcsec;
        EXPECT_LT(angle, 60) << f[0] << " " << jd;
        if (angle > largest) {
            largest = angle;
            worst = f[0] + " " + f[1];
        }
        bodies.insert(f[0]);
        ++rows;
    }
    EXPECT_GT(bodies.size(), 60u);
    EXPECT_GE(rows, 7 * 60);
    RecordProperty("LargestArcsec", std::to_string(largest));
    std::printf("largest %.3f\" (%s) over %d places of %zu asteroids\n", largest, worst.c_str(),
                rows, bodies.size());
}

} // namespace
} // namespace qor::test
