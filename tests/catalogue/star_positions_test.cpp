#include "sky/SkyTestSupport.h"
#include "support/Fingerprints.h"
#include "support/SourceDirs.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstroMath.h"
#include "core/Ephemeris.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qor::test {
namespace star_positions_test {
namespace {

double Hms(double h, double m, double s) {
    return (h + m / 60 + s / 3600) * 15 * kDegToRad;
}
double Dms(double d, double m, double s) {
    return (d + m / 60 + s / 3600) * kDegToRad;
}

// The time block of a moment given as a Julian day of dynamical time.
void SetTimeBlock(ProgramState& s, double jde) {
    s.ChartT = (jde - 2451545.0) / 36525.0;
    const NutationAngles n = Nutation(s.ChartT);
    s.NutPsi = n.psi;
    s.NutEps = n.eps;
    s.EpsMean = MeanObliquity(s.ChartT);
}

// One star, θ Persei of Meeus' example 23.a: J2000 place and proper motion (0.03425 s of RA and
// -0.0895" of Dec a year), with a distance that must not matter.
StarCatalogue ThetaPersei(int32_t distance) {
    StarCatalogue c;
    c.StarCount = 1;
    c.YaleStars.resize(2);
    c.YaleStars[1].PmRA = 0.03425 * 15 * kStarPmToRadPerCentury;
    c.YaleStars[1].PmDec = -0.0895 * kStarPmToRadPerCentury;
    c.YaleStars[1].Distance = distance;
    c.StarRA2000 = {0, Hms(2, 44, 11.986)};
    c.StarDec2000 = {0, Dms(49, 13, 42.48)};
    return c;
}

// Meeus, Astronomical Algorithms, example 23.a: θ Persei on 2028 Nov 13.19 TD (JDE 2462088.69)
// is at α 2h46m14.390s, δ +49°21'07.45". Tolerance 0.01 s and 0.1": the example uses the full
// IAU 1980 nutation, ours leaves out terms below 0.0003".
TEST(StarPositions, MeeusExample23a) {
    ProgramState s;
    SetTimeBlock(s, 2462088.69);
    s.UseLightTime = true;
    StarCatalogue c = ThetaPersei(0);
    ComputeStarPositions(s, c, nullptr);
    EXPECT_NEAR(c.StarRADate[1] / (15 * kDegToRad) * 3600, (2 * 60 + 46) * 60 + 14.390, 0.01);
    EXPECT_NEAR(c.StarDecDate[1] / kDegToRad * 3600, (49 * 60 + 21) * 60 + 7.45, 0.1);
    EXPECT_DOUBLE_EQ(c.StarsCalcT, s.ChartT);
    // The ecliptic place follows from the place of date with the true obliquity.
    const EclPos e = EquToEclTrue(s, c.StarDecDate[1], c.StarRADate[1]);
    EXPECT_DOUBLE_EQ(c.StarLon[1], e.lon);
    EXPECT_DOUBLE_EQ(c.StarLat[1], e.lat);
    // The J2000 place stays as read.
    EXPECT_DOUBLE_EQ(c.StarRA2000[1], Hms(2, 44, 11.986));
    EXPECT_DOUBLE_EQ(c.StarDec2000[1], Dms(49, 13, 42.48));
}

// A star's distance never shifts its place: catalogue places need no light-time term (a light
// time in days times a yearly proper motion put θ Persei about 1.9° off).
TEST(StarPositions, DistanceDoesNotMoveAStar) {
    for (bool lightTime : {false, true}) {
        ProgramState s;
        SetTimeBlock(s, 2462088.69);
        s.UseLightTime = lightTime;
        StarCatalogue near = ThetaPersei(0);
        StarCatalogue far = ThetaPersei(11200000); // 11200 pc
        ComputeStarPositions(s, near, nullptr);
        ComputeStarPositions(s, far, nullptr);
        EXPECT_DOUBLE_EQ(near.StarRADate[1], far.StarRADate[1]);
        EXPECT_DOUBLE_EQ(near.StarDecDate[1], far.StarDecDate[1]);
    }
}

// Without light time no aberration: the place then differs from Meeus' by the aberration of
// the example (Δα 30.045", Δδ 6.697"), within 0.05" (rounding of the example's terms).
TEST(StarPositions, NoAberrationWithoutLightTime) {
    ProgramState s;
    SetTimeBlock(s, 2462088.69);
    s.UseLightTime = false;
    StarCatalogue c = ThetaPersei(0);
    ComputeStarPositions(s, c, nullptr);
    const double raArcsec = c.StarRADate[1] / kDegToRad * 3600;
    const double decArcsec = c.StarDecDate[1] / kDegToRad * 3600;
    EXPECT_NEAR(((2 * 60 + 46) * 60 + 14.390) * 15 - raArcsec, 30.045, 0.05);
    EXPECT_NEAR((49 * 60 + 21) * 60 + 7.45 - decArcsec, 6.697, 0.05);
}

// Repeated computations for other dates start again from J2000 each time.
TEST(StarPositions, RepeatedComputationsDoNotDrift) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    SetTimeBlock(t.s, 2462088.69);
    ComputeStarPositions(t.s, c, &d);
    const auto ra1 = c.StarRADate;
    const double m31 = d.DeepObjs[31].RA;
    SetTimeBlock(t.s, 2415020.0);
    ComputeStarPositions(t.s, c, &d);
    SetTimeBlock(t.s, 2462088.69);
    ComputeStarPositions(t.s, c, &d);
    for (int i = 1; i <= c.StarCount; ++i) ASSERT_DOUBLE_EQ(c.StarRADate[i], ra1[i]);
    EXPECT_DOUBLE_EQ(d.DeepObjs[31].RA, m31);
}

// A full catalogue is computed in two parts on two threads: every star's place is, bit for
// bit, the place of that star computed alone (a catalogue of one, on this thread).
TEST(StarPositions, TheSharedComputationGivesEachStarItsOwnPlace) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    ASSERT_GT(c.StarCount, 2000); // enough to be shared
    for (const double jde : {2462088.69, 2415020.0}) {
        t.s.UseLightTime = jde > 2451545.0; // with and without the aberration
        SetTimeBlock(t.s, jde);
        ComputeStarPositions(t.s, c, nullptr);
        for (int i = 1; i <= c.StarCount; ++i) {
            StarCatalogue one;
            one.StarCount = 1;
            one.YaleStars = {YaleRec{}, c.YaleStars[i]};
            one.StarRA2000 = {0, c.StarRA2000[i]};
            one.StarDec2000 = {0, c.StarDec2000[i]};
            ComputeStarPositions(t.s, one, nullptr);
            ASSERT_EQ(std::memcmp(&c.StarRADate[i], &one.StarRADate[1], sizeof(double)), 0) << i;
            ASSERT_EQ(std::memcmp(&c.StarDecDate[i], &one.StarDecDate[1], sizeof(double)), 0) << i;
            ASSERT_EQ(std::memcmp(&c.StarLon[i], &one.StarLon[1], sizeof(double)), 0) << i;
            ASSERT_EQ(std::memcmp(&c.StarLat[i], &one.StarLat[1], sizeof(double)), 0) << i;
        }
        EXPECT_EQ(c.StarsCalcT, t.s.ChartT);
    }
}

// Deep-sky objects: M31 at J2000.0 itself moves only by nutation and aberration (under 40").
TEST(StarPositions, DeepSkyObjectsComeToTheDate) {
    SkyState t;
    StarCatalogue c;
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    SetTimeBlock(t.s, 2451545.0);
    ComputeStarPositions(t.s, c, &d);
    const DeepRec& m31 = d.DeepObjs[31];
    EXPECT_NEAR(m31.RA, m31.RA2000, 60 * kArcsecToRad);
    EXPECT_NEAR(m31.Dec, m31.Dec2000, 40 * kArcsecToRad);
    const EclPos e = EquToEclTrue(t.s, m31.Dec, m31.RA);
    EXPECT_DOUBLE_EQ(m31.Lon, e.lon);
    // Fifty years later precession has moved it by about 50" a year in longitude.
    SetTimeBlock(t.s, 2451545.0 + 50 * 365.25);
    ComputeStarPositions(t.s, c, &d);
    EXPECT_NEAR(AngleFromMinusPi(d.DeepObjs[31].Lon - e.lon) / kArcsecToRad, 50 * 50.29, 60);
}

// Horizontal coordinates: a star at the celestial pole stands at the latitude's altitude; an
// object on the meridian at the zenith's declination stands at the zenith.
TEST(StarPositions, HorizonOfStarsAndDeepObjects) {
    ProgramState s;
    s.ChartLat = 55.75 * kDegToRad;
    s.SiderealTimeSec = 3600 * 5; // 5h
    StarCatalogue c;
    c.StarCount = 1;
    c.YaleStars.resize(2);
    c.StarRADate = {0, 1.0};
    c.StarDecDate = {0, kPi / 2};
    ComputeStarHorizon(s, c);
    EXPECT_NEAR(c.StarAltitude[1], s.ChartLat, 1e-12);
    DeepCatalogue d;
    d.DeepCount = 1;
    d.DeepObjs.resize(2);
    d.DeepObjs[1].RA = 5 * 15 * kDegToRad;
    d.DeepObjs[1].Dec = s.ChartLat;
    ComputeDeepHorizon(s, d);
    EXPECT_NEAR(d.DeepObjs[1].Altitude, kPi / 2, 1e-7);
}

// Twenty bright stars by BS number, from the pole star to the far south.
constexpr int kBrightStars[] = {2491, 2326, 5340, 7001, 1708, 1713, 2943, 2061, 472, 5267,
                                7557, 1457, 6134, 5056, 2990, 8728, 7924, 3982, 424, 4730};

int IndexOfBS(const StarCatalogue& c, int bs) {
    for (int i = 1; i <= c.StarCount; ++i)
        if (c.YaleStars[i].BS == bs) return i;
    return 0;
}

// Apparent places of date against ERFA's (eraAtci13: space motion, annual parallax, light
// deflection, aberration, IAU 2006/2000A precession-nutation; less the equation of the
// origins for a right ascension from the equinox) from the same catalogue data. Within 1":
// the program leaves out the annual parallax (under 0.8" for the nearest star), the
// deflection by the Sun and the frame bias, and uses the older precession and a shortened
// nutation series (together under 0.2" within a century of J2000).
TEST(StarPositions, ApparentPlacesAgreeWithErfa) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    double worst = 0;
    for (double jde : {2461041.5, 2433282.5, 2469807.5}) { // 2026, 1950, 2050
        SetTimeBlock(t.s, jde);
        t.s.UseLightTime = true;
        ComputeStarPositions(t.s, c, nullptr);
        for (int bs : kBrightStars) {
            const int i = IndexOfBS(c, bs);
            ASSERT_GT(i, 0) << bs;
            const YaleRec& r = c.YaleStars[i];
            const double px = r.Distance > 0 ? 1000.0 / r.Distance : 0.0; // arc-seconds
            double ri = 0, di = 0, eo = 0;
            eraAtci13(c.StarRA2000[i], c.StarDec2000[i], r.PmRA / 100, r.PmDec / 100, px, 0,
                      2400000.5, jde - 2400000.5, &ri, &di, &eo);
            const double ra = eraAnp(ri - eo);
            const double dRA = AngleFromMinusPi(c.StarRADate[i] - ra) * std::cos(di) * kRadToArcSec;
            const double dDec = (c.StarDecDate[i] - di) * kRadToArcSec;
            EXPECT_LT(std::fabs(dRA), 1.0) << "BS " << bs << " at " << jde;
            EXPECT_LT(std::fabs(dDec), 1.0) << "BS " << bs << " at " << jde;
            worst = std::max({worst, std::fabs(dRA), std::fabs(dDec)});
        }
    }
    std::printf("largest difference to ERFA over 20 stars: %.3f\"\n", worst);
}

// The same places against python3-ephem's (tests/fixtures/ephem_star_places.txt, made by
// tools/make_star_places_reference.py from the shipped catalogue), within 1": ephem uses the
// older precession and nutation as we do, and no parallax for a body without a distance.
TEST(StarPositions, ApparentPlacesAgreeWithPythonEphem) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    std::ifstream in(std::filesystem::path(qor::test::FixturesDir()) / "ephem_star_places.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int rows = 0;
    double worst = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        int bs = 0;
        double jdUT = 0, deltaT = 0, ra = 0, dec = 0;
        ASSERT_TRUE(row >> bs >> jdUT >> deltaT >> ra >> dec) << line;
        SetTimeBlock(t.s, jdUT + deltaT / 86400);
        t.s.UseLightTime = true;
        ComputeStarPositions(t.s, c, nullptr);
        const int i = IndexOfBS(c, bs);
        ASSERT_GT(i, 0) << bs;
        const double dRA = AngleFromMinusPi(c.StarRADate[i] - ra) * std::cos(dec) * kRadToArcSec;
        const double dDec = (c.StarDecDate[i] - dec) * kRadToArcSec;
        EXPECT_LT(std::fabs(dRA), 1.0) << line;
        EXPECT_LT(std::fabs(dDec), 1.0) << line;
        worst = std::max({worst, std::fabs(dRA), std::fabs(dDec)});
        ++rows;
    }
    EXPECT_EQ(rows, 60);
    std::printf("largest difference to python3-ephem over 20 stars: %.3f\"\n", worst);
}

// The proper motion alone against ERFA's space motion (eraStarpm with the star's parallax and
// no radial velocity: the star moves along its great circle), within 0.005" over a century
// either way. The catalogue's motion in right ascension is the change of the coordinate;
// added to the coordinate as it stands, α Centauri (3.7" a year at δ -61°) would be 0.6" off
// after a century, Fomalhaut 0.002".
TEST(StarPositions, ProperMotionAgreesWithErfa) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    for (int bs : {8728, 424, 5459, 2491, 5340}) {
        const int i = IndexOfBS(c, bs);
        ASSERT_GT(i, 0) << bs;
        const YaleRec& r = c.YaleStars[i];
        ASSERT_GT(r.Distance, 0) << bs;
        for (double years : {26.0, -76.0, 100.0}) {
            double ra = 0, dec = 0, pmr = 0, pmd = 0, px = 0, rv = 0;
            const double parallax = 1000.0 / r.Distance; // arc-seconds
            ASSERT_EQ(eraStarpm(c.StarRA2000[i], c.StarDec2000[i], r.PmRA / 100, r.PmDec / 100,
                                parallax, 0, 2451545.0, 0, 2451545.0 + years * 365.25, 0, &ra, &dec,
                                &pmr, &pmd, &px, &rv),
                      0);
            double ourRA = c.StarRA2000[i], ourDec = c.StarDec2000[i];
            StarProperMotion(ourRA, ourDec, r.PmRA, r.PmDec, years / 100);
            EXPECT_NEAR(AngleFromMinusPi(ourRA - ra) * std::cos(dec) * kRadToArcSec, 0, 0.005)
                << bs << " " << years;
            EXPECT_NEAR((ourDec - dec) * kRadToArcSec, 0, 0.005) << bs << " " << years;
        }
    }
}

// The places of the whole star and deep-sky catalogues at sixteen moments from 1600 to 2400,
// with and without aberration, reduced to fingerprints of their exact bits. A faster way of
// bringing the catalogues to the date must leave every fingerprint as it is; the stored ones
// are rewritten with QOR_WRITE_FINGERPRINTS=1, only after a change meant to alter results.
TEST(StarPositions, CataloguePlacesAreComputedBitForBitAsStored) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    std::vector<std::string> now;
    for (int k = 0; k < 16; ++k) {
        SetTimeBlock(t.s, 2305447.5 + k * 19480.37);
        t.s.UseLightTime = k % 2 == 0;
        ComputeStarPositions(t.s, c, &d);
        BitHash h;
        for (int i = 1; i <= c.StarCount; ++i)
            for (double v : {c.StarRADate[i], c.StarDecDate[i], c.StarLon[i], c.StarLat[i]})
                h.Add(v);
        for (int j = 1; j <= d.DeepCount; ++j)
            for (const DeepRec& o = d.DeepObjs[j]; double v : {o.RA, o.Dec, o.Lon, o.Lat}) h.Add(v);
        now.push_back(h.Hex());
    }
    const auto stored = StoredFingerprints(
        std::filesystem::path(qor::test::FixturesDir()) / "star_place_fingerprints.txt", now);
    if (!stored) GTEST_SKIP() << "fingerprints written";
    EXPECT_EQ(*stored, now);
}

// The catalogue brought to the date at once gives each star the place it has on its own.
TEST(StarPositions, CatalogueAtOnceAsStarByStar) {
    SkyState t;
    StarCatalogue c;
    ASSERT_TRUE(LoadYaleCatalogue(t.s, c));
    for (const bool aberration : {true, false}) {
        SetTimeBlock(t.s, 2469807.5);
        t.s.UseLightTime = aberration;
        ComputeStarPositions(t.s, c, nullptr);
        for (int i = 1; i <= c.StarCount; ++i) {
            double ra = c.StarRA2000[i], dec = c.StarDec2000[i];
            StarPlaceOfDate(t.s, ra, dec, c.YaleStars[i].PmRA, c.YaleStars[i].PmDec);
            const EclPos e = EquToEclTrue(t.s, dec, ra);
            ASSERT_EQ(c.StarRADate[i], ra) << i;
            ASSERT_EQ(c.StarDecDate[i], dec) << i;
            ASSERT_EQ(c.StarLon[i], e.lon) << i;
            ASSERT_EQ(c.StarLat[i], e.lat) << i;
        }
    }
}

} // namespace
} // namespace star_positions_test
} // namespace qor::test
