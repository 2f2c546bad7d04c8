// The planet-star conjunctions: the orb's edge, the turn of the circle, unnamed stars, the
// lines' columns, and Regulus under the Sun in late August over the shipped catalogue.
#include "CosmosTestSupport.h"
#include "support/SourceDirs.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "sky/StarConj.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qor::test {
namespace {

// Stars at given longitudes (degrees), every one named "S<n>" unless its name is empty.
struct FewStars {
    StarCatalogue c;
    DeepCatalogue d;
    explicit FewStars(const std::vector<std::pair<double, std::string>>& stars) {
        const int n = static_cast<int>(stars.size());
        c.StarCount = n;
        c.YaleStars.resize(n + 1);
        c.StarLon.assign(n + 1, 0.0);
        c.StarLat.assign(n + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            c.StarLon[i] = stars[i - 1].first * kDegToRad;
            c.YaleStars[i].Mag = 1.5f;
            const std::string& name = stars[i - 1].second;
            if (name.empty()) continue;
            c.YaleStars[i].NameOffset = static_cast<uint16_t>(c.StarNames.size() + 1);
            c.StarNames += std::string(1, char(name.size())) + name;
        }
    }
};

bool Lists(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& l : lines)
        if (l.rfind("   " + name + " ", 0) == 0) return true;
    return false;
}

TEST(StarConjunctions, TheOrbsEdgeTheCircleAndUnnamedStars) {
    SkyState t;
    ProgramState& s = t.s;
    for (double& lon : s.PlanetLon) lon = 200 * kDegToRad; // far from every star below
    s.PlanetLon[1] = 40 * kDegToRad;                        // the Sun
    s.PlanetLon[2] = 0.3 * kDegToRad;                       // the Moon
    const FewStars f({{41, "Edge"},
                      {41.0001, "Beyond"},
                      {39, "Before"},
                      {359.8, "Across"},
                      {40.2, ""},
                      {40.5, "Near"}});
    const std::vector<std::string> lines = ListStarConjunctions(s, f.c, f.d);
    EXPECT_TRUE(Lists(lines, "Edge"));
    EXPECT_TRUE(Lists(lines, "Before"));
    EXPECT_FALSE(Lists(lines, "Beyond"));
    EXPECT_TRUE(Lists(lines, "Across")); // 0.5° from the Moon over 0°
    ASSERT_EQ(lines.size(), 2u + 3u + 1u);
    // the Sun's header and its stars in catalogue order, then the Moon's
    const Wording words = WithNames(s, false, false);
    EXPECT_EQ(lines[0], BodyName(words, 1) + FormatDMS(words, 40 * 3600));
    EXPECT_EQ(lines[1].substr(0, 20), "   Edge             ");
    EXPECT_EQ(lines[2].substr(3, 6), "Before");
    EXPECT_EQ(lines[3].substr(3, 4), "Near");
    EXPECT_EQ(lines[4], BodyName(words, 2) + FormatDMS(words, 0.3 * 3600));
    // the columns: name in 16, designation in 23, magnitude in 10, longitude, distance
    const std::string& across = lines[5];
    EXPECT_EQ(across.substr(0, 20), "   Across           ");
    EXPECT_EQ(across.substr(20, 23), std::string(23, ' '));
    EXPECT_EQ(across.substr(43, 10), "  1,50    ");
    EXPECT_NE(across.find("  (" + FormatDMS(s, -0.5 * 3600) + ")"), std::string::npos) << across;
    // a point with nothing near has no lines at all
    for (const std::string& l : lines) EXPECT_EQ(l.find(BodyName(words, 3)), std::string::npos);
}

// A name longer than the 16-character column is listed whole, and every row's later columns
// move with it so they stay under one another.
TEST(StarConjunctions, ALongNameIsWholeAndTheColumnsStayAligned) {
    SkyState t;
    ProgramState& s = t.s;
    for (double& lon : s.PlanetLon) lon = 200 * kDegToRad;
    s.PlanetLon[1] = 40 * kDegToRad;
    const std::string longName = "Lucida Anseris Ultima"; // 21 characters
    const FewStars f({{40.2, "Vega"}, {40.4, longName}});
    const std::vector<std::string> lines = ListStarConjunctions(s, f.c, f.d);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Lists(lines, longName));
    EXPECT_EQ(lines[1].substr(0, 3 + 21 + 1), "   Vega" + std::string(17 + 1, ' '));
    // the magnitude column starts at the same place in both rows
    EXPECT_EQ(lines[1].find("1,50"), lines[2].find("1,50"));
    EXPECT_EQ(lines[2].find("1,50"), 3u + 21 + 1 + 23 + 2);
}

TEST(StarConjunctions, FittedTexts) {
    EXPECT_EQ(FitText("Regulus", 10), "Regulus   ");
    EXPECT_EQ(FitText("Alpha Centauri B", 5), "Alpha");
    EXPECT_EQ(FitText("a\r\nb", 4), "ab  ");
    EXPECT_EQ(FitText("", 3), "   ");
}

TEST(StarConjunctions, RegulusUnderTheSunInLateAugust) {
    CosmosFixture f;
    f.SetMoment(2024, 8, 22, 12, 0);
    int regulus = 0;
    for (int i = 1; i <= f.stars.StarCount; ++i)
        if (f.stars.YaleStars[i].BS == 3982) regulus = i;
    ASSERT_GT(regulus, 0);
    const std::vector<std::string> lines = ListStarConjunctions(f.s, f.stars, f.deep);
    ASSERT_FALSE(lines.empty());
    const Wording words = WithNames(f.s, false, false);
    EXPECT_EQ(lines[0].rfind(BodyName(words, 1), 0), 0u) << lines[0];
    EXPECT_TRUE(Lists(lines, FitText(StarName(f.stars, regulus), 16).substr(0, 5))) << lines[1];
}

// Eight bright stars a few hours after the Sun passed them (tools/make_star_conj_reference.py):
// each is listed under the Sun, and its distance from the Sun agrees with libastro's within 2"
// (the two catalogues' places differ by a fraction of that). Fomalhaut is allowed 3": its
// large proper motion in right ascension is taken by the catalogue reading as a change of
// right ascension, while the catalogue gives it along the great circle (1" in 24 years at
// its declination of -30°).
TEST(StarConjunctions, DistancesFromTheSunAgainstPythonEphem) {
    std::ifstream in(std::filesystem::path(qor::test::FixturesDir()) / "ephem_star_conj.txt");
    ASSERT_TRUE(in);
    CosmosFixture f;
    std::string line;
    int rows = 0;
    double largest = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        int bs, y, mo, d, h, mi;
        double delta;
        cols >> bs >> y >> mo >> d >> h >> mi >> delta;
        f.SetMoment(y, mo, d, h, mi);
        int star = 0;
        for (int i = 1; i <= f.stars.StarCount; ++i)
            if (f.stars.YaleStars[i].BS == bs) star = i;
        ASSERT_GT(star, 0) << bs;
        const std::vector<std::string> lines = ListStarConjunctions(f.s, f.stars, f.deep);
        // under the Sun: after its header, before the next one
        const Wording words = WithNames(f.s, false, false);
        bool underSun = false, inSun = false;
        const std::string name = FitText(StarName(f.stars, star), 16);
        for (const std::string& l : lines) {
            if (l.rfind("   ", 0) != 0) inSun = l.rfind(BodyName(words, 1), 0) == 0;
            underSun = underSun || (inSun && l.rfind("   " + name, 0) == 0);
        }
        EXPECT_TRUE(underSun) << bs;
        const double ours = AngleToPlusPi(f.stars.StarLon[star] - f.s.PlanetLon[1]);
        const double miss = std::fabs(ours - delta * kDegToRad);
        largest = std::max(largest, miss);
        EXPECT_LT(miss, (bs == 8728 ? 3 : 2) * kArcsecToRad) << bs << ": " << miss / kArcsecToRad << "\"";
        ++rows;
    }
    EXPECT_EQ(rows, 8);
    RecordProperty("LargestMissArcsec", std::to_string(largest / kArcsecToRad));
}

} // namespace
} // namespace qor::test
