#include "SkyTestSupport.h"
#include "support/SourceDirs.h"

#include "catalogue/Asteroids.h"
#include "core/AstroMath.h"
#include "core/ChironTable.h"
#include "core/Formats.h"
#include "core/Planets.h"
#include "sky/ChironOrbit.h"
#include "support/JulianDays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace qor::test {
namespace {

double Dist(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

using test::JdOf;

// Chiron's 2022 elements (JPL SBDB, as in asteroid.csv).
OsculatingElements Chiron2022() {
    return {13.7113226152,
            0.3762722030,
            6.92080957 * kDegToRad,
            209.29925788 * kDegToRad,
            339.53218875 * kDegToRad,
            188.84204809 * kDegToRad,
            2459800.5};
}

// The default Chiron line of the user-body list.
OsculatingElements DefaultChironLine() {
    const auto lines = DefaultUserBodies();
    auto f = [&](int n) { return StrToFloatHM(GetAstField(lines, n, 2)); };
    return {f(12), f(11), f(10) * kDegToRad, f(9) * kDegToRad, f(8) * kDegToRad, f(7) * kDegToRad,
            f(13)};
}

// Without perturbers the integrated orbit is the Kepler ellipse: after 30000 days (about 1.6
// revolutions, one perihelion passage) within 1e-8 AU, and the energy holds to 1e-10.
TEST(ChironOrbit, UnperturbedIntegrationFollowsKepler) {
    const OsculatingElements el = Chiron2022();
    const OrbitIntegrator integrator(kGaussK2, {}, 1.0);
    OrbitState st = StateFromElements(el, kGaussK2, el.epoch);
    const double e0 = integrator.Energy(st);
    integrator.Propagate(st, el.epoch, el.epoch - 30000);
    const OrbitState kepler = StateFromElements(el, kGaussK2, el.epoch - 30000);
    EXPECT_LT(Dist(st.r, kepler.r), 1e-8);
    EXPECT_LT(Dist(st.v, kepler.v), 1e-11);
    EXPECT_NEAR(integrator.Energy(st) / e0, 1.0, 1e-10);
    EXPECT_NEAR(e0, -kGaussK2 / (2 * el.a), 1e-15); // vis-viva
}

TEST(ChironOrbit, StateOfACircularOrbit) {
    // A circular orbit of radius 1 in the ecliptic: speed k, position along the node line.
    const OrbitState s = StateFromElements({1, 0, 0, 0, 0, 0, 2451545.0}, kGaussK2, 2451545.0);
    EXPECT_NEAR(s.r.x, 1, 1e-15);
    EXPECT_NEAR(s.v.y, std::sqrt(kGaussK2), 1e-15);
}

// The perturbing acceleration: direct attraction minus the Sun's pull towards the planet.
TEST(ChironOrbit, AccelerationOfOnePerturber) {
    const double g = 1e-7, mu = kGaussK2;
    const OrbitIntegrator integrator(mu, {{g, [](double) { return Vec3{10, 0, 0}; }}}, 1.0);
    const Vec3 a = integrator.Acceleration({5, 0, 0}, {{10, 0, 0}});
    EXPECT_NEAR(a.x, -mu / 25 + g / 25 - g / 100, 1e-18);
    EXPECT_EQ(a.y, 0);
}

TEST(ChironOrbit, EclipticFramesTurnBothWays) {
    const Vec3 v{3, -4, 0.5};
    const Vec3 back = EclipticDateToJ2000(EclipticJ2000ToDate(v, 0.8), 0.8);
    EXPECT_LT(Dist(v, back), 1e-12);
    // The J2000 equinox seen on the ecliptic of date moves by the general precession in
    // longitude, p = 5029.0966" T + 1.11113" T² (Lieske 1977): 5030.208" after a century, to the
    // 0.1" of a point taken on the J2000 ecliptic rather than at the node.
    const Vec3 d = EclipticJ2000ToDate({1, 0, 0}, 1.0);
    EXPECT_NEAR(std::atan2(d.y, d.x) / kArcsecToRad, 5030.208, 0.1);
}

class ChironWithSeries : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i <= 8; ++i) ASSERT_TRUE(LoadPlanetTerms(t.s, i).ok) << i;
    }
    SkyState t;
};

// The integrator from the 2022 elements back to 1992 meets the independent 1992 osculating
// elements of the default Chiron line within 60" seen from the Sun (the generator measured
// 35"); a plain Kepler orbit from the 2022 elements is more than a degree off there.
TEST_F(ChironWithSeries, IntegratedOrbitMeetsThe1992Elements) {
    const OsculatingElements el = Chiron2022();
    const OsculatingElements old = DefaultChironLine();
    auto planet = [this](int body) {
        return [this, body](double jd) {
            const double T = (jd - kJ2000) / 36525;
            const Spherical p = PlanetHelio(t.s.Planets, body, T);
            return EclipticDateToJ2000(SphToRect(p.lon, p.lat, p.r), T);
        };
    };
    const double inner = 1 / 6023600.0 + 1 / 408523.71 + 1 / 328900.56 + 1 / 3098708.0;
    const OrbitIntegrator integrator(kGaussK2 * (1 + inner),
                                     {{kGaussK2 / 1047.3486, planet(5)},
                                      {kGaussK2 / 3497.898, planet(6)},
                                      {kGaussK2 / 22902.98, planet(7)},
                                      {kGaussK2 / 19412.24, planet(8)}},
                                     1.0);
    OrbitState st = StateFromElements(el, kGaussK2, el.epoch);
    integrator.Propagate(st, el.epoch, old.epoch);
    const OrbitState ref = StateFromElements(old, kGaussK2, old.epoch);
    const double r = std::sqrt(ref.r.x * ref.r.x + ref.r.y * ref.r.y + ref.r.z * ref.r.z);
    EXPECT_LT(Dist(st.r, ref.r) / r * kRadToArcSec, 60);
    const OrbitState kepler = StateFromElements(el, kGaussK2, old.epoch);
    EXPECT_GT(Dist(kepler.r, ref.r) / r / kDegToRad, 1.0);
}

// The default Chiron line's Kepler longitude plus the table reproduces the integrated orbit
// (tests/fixtures/chiron_reference.txt, written by the generator) at 20 dates 1930..2000 on
// days across the month: within 1' through the interpolated correction (largest error over
// every day of 1930..2000: 24"), and within the month's own movement, up to 20' near the 1945
// perihelion, through the monthly value alone.
TEST_F(ChironWithSeries, TableReproducesTheIntegratedOrbit) {
    ChironTable table;
    ASSERT_TRUE(ReadChironTable(t.s, table));
    std::ifstream in(std::string(qor::test::FixturesDir()) + "/chiron_reference.txt");
    ASSERT_TRUE(in);
    const OsculatingElements line = DefaultChironLine();
    std::string text;
    int count = 0;
    double worstKepler = 0;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream f(text);
        int y, m, d;
        double lonDeg;
        f >> y >> m >> d >> lonDeg;
        const double jd = JdOf(y, m, d);
        const double T = (jd - kJ2000) / 36525;
        const double kepler = ElementBodyGeoLongitude(t.s, line, T);
        const double target = lonDeg * kDegToRad;
        const double interpolated =
            AngleFromMinusPi(kepler + ChironCorrectionAt(table, jd) - target);
        EXPECT_LT(std::abs(interpolated) / kDegToRad * 60, 1.0) << y << "-" << m << "-" << d;
        const double monthly = AngleFromMinusPi(kepler + ChironCorrection(table, y, m) - target);
        EXPECT_LT(std::abs(monthly) / kDegToRad * 60, 20.0) << y << "-" << m << "-" << d;
        worstKepler = std::max(worstKepler, std::abs(AngleFromMinusPi(kepler - target)));
        ++count;
    }
    EXPECT_EQ(count, 20);
    EXPECT_GT(worstKepler / kDegToRad, 5.0); // what the table corrects
}

TEST_F(ChironWithSeries, MonthlyValueIsExactOnItsDay) {
    ChironTable table;
    ASSERT_TRUE(ReadChironTable(t.s, table));
    for (int y : {1930, 1945, 1968, 2000})
        for (int m : {1, 12}) {
            const double jd = JdOf(y, m, kChironTableDay);
            EXPECT_DOUBLE_EQ(ChironCorrectionAt(table, jd), ChironCorrection(table, y, m));
        }
    EXPECT_EQ(ChironCorrectionAt(table, JdOf(1929, 12, 31)), 0);
    EXPECT_EQ(ChironCorrectionAt(table, JdOf(2001, 1, 1)), 0);
}

} // namespace
} // namespace qor::test
