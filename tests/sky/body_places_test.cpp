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
#include <fstream>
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
// plane). Outside them every place is marked approximate.
TEST_F(ChironPlace, WithinTheTableYearsTheChartMeetsLibswe) {
    ASSERT_EQ(t.s.ChironSlot, 2);
    double largestLon = 0, largestLat = 0, largestOutside = 0;
    int inside = 0, outside = 0;
    for (const SweRow& r : SweChiron()) {
        ChartAtUT(r.jdUT);
        const double dLon = NormAngleSigned(t.s.PlanetLon[ChironPoint()] - r.lon * kDegToRad);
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
            EXPECT_TRUE(ChironApproximate(t.s, ChironPoint())) << r.jdUT;
            largestOutside = std::max(largestOutside, std::fabs(dLon));
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_GT(outside, 150);
    RecordProperty("LargestLonArcsec", std::to_string(largestLon / kArcsec));
    RecordProperty("LargestLatArcsec", std::to_string(largestLat / kArcsec));
    RecordProperty("LargestOutsideDeg", std::to_string(largestOutside / kDegToRad));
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
            EXPECT_LT(std::fabs(NormAngleSigned(c.Lon - t.s.PlanetLon[ChironPoint()])), 2 * kArcsec)
                << r.jdUT;
            EXPECT_LT(std::fabs(c.Lat - t.s.PlanetLat[ChironPoint()]), 2 * kArcsec) << r.jdUT;
        }
    }
}

// A line named Chiron is Chiron whatever elements it holds (the list of an older session, an
// edit); without "chiron.dat" Chiron is its 1992 orbit, said to be approximate everywhere.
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
    EXPECT_TRUE(ChironApproximate(t.s, ChironPoint()));
    EXPECT_GT(std::fabs(NormAngleSigned(t.s.PlanetLon[ChironPoint()] - good)), 0.5 * kDegToRad);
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

// The user list and the notes say in words why Chiron is approximate: the mark after its place
// outside the table's years only, and one sentence in each language.
TEST_F(ChironPlace, TheUserListMarksAnApproximateChiron) {
    for (const double jd : {2437401.75, 2460676.5}) { // 1961 and 2025
        ChartAtUT(jd);
        std::vector<double> lon(13), lat(13);
        for (int k = 1; k <= t.s.NExtra; ++k) {
            lon[k] = t.s.PlanetLon[14 + k];
            lat[k] = t.s.PlanetLat[14 + k];
        }
        UpdateAsteroidPositions(t.s, lines, lon, lat, t.s.NExtra);
        const std::string chiron = GetAstField(lines, 5, 2), proserpina = GetAstField(lines, 5, 1);
        const bool approximate = jd > 2451910;
        EXPECT_EQ(!chiron.empty() && chiron.back() == kApproximateMark, approximate) << chiron;
        EXPECT_NE(proserpina.back(), kApproximateMark) << proserpina;
    }
    t.s.EnglishMode = false;
    const std::string ru = ChironApproximateNote(t.s);
    t.s.EnglishMode = true;
    const std::string en = ChironApproximateNote(t.s);
    EXPECT_NE(ru.find(Cp("Хирон")), std::string::npos);
    EXPECT_NE(ru.find("1930-2000"), std::string::npos);
    for (char ch : en) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << en;
    EXPECT_NE(en.find("Chiron"), std::string::npos);
    EXPECT_NE(en.find("1930-2000"), std::string::npos);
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
        ASSERT_TRUE(ParseOrbitElementsLine(t.s, k, field(7), field(8), field(9), field(10),
                                           field(11), field(12), field(13)));
    }
    t.s.NExtra = 4;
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
            const double dLon = NormAngleSigned(t.s.PlanetLon[14 + k] - a.Lon);
            const double dLat = t.s.PlanetLat[14 + k] - a.Lat;
            largest = std::max({largest, std::fabs(dLon), std::fabs(dLat)});
            EXPECT_LT(std::fabs(dLon), 2 * kArcsec) << a.Name << " " << t.s.ChartJD;
            EXPECT_LT(std::fabs(dLat), 2 * kArcsec) << a.Name << " " << t.s.ChartJD;
        }
    }
    RecordProperty("LargestMissArcsec", std::to_string(largest / kArcsec));
}

} // namespace
} // namespace qor::test
