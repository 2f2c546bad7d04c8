// The integrated orbits of minor bodies against themselves: without planets the integration is
// the ellipse; with them a step four times finer moves no place by more than a second of arc;
// the edges of the integrated years and the elements of a state. Against libswe and an
// independent integration: tests/sky/body_places_test.cpp.
#include "support/SourceDirs.h"

#include "core/AstroMath.h"
#include "core/Kepler.h"
#include "core/PerturbedOrbit.h"
#include "core/Planets.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace qor::test {
namespace {

constexpr double kArcsec = kDegToRad / 3600;

// Pallas (the most eccentric and inclined of the four), Ceres, Chiron of the 1992 line and a
// body far outside (58534 Logos): the catalogue's and the user list's elements.
const OrbitElements kBodies[] = {
    EllipseElements(2459800.5, 2.7694633408, 0.2299864460, 315.09111217 * kDegToRad,
                    310.84262415 * kDegToRad, 172.91790479 * kDegToRad, 34.92714127 * kDegToRad),
    EllipseElements(2459800.5, 2.7666190447, 0.0786357569, 334.32716990 * kDegToRad,
                    73.53162523 * kDegToRad, 80.26643611 * kDegToRad, 10.58679512 * kDegToRad),
    EllipseElements(2448800.5, 13.751385, 0.384554, 334.49016 * kDegToRad, 339.15565 * kDegToRad,
                    209.39125 * kDegToRad, 6.927748 * kDegToRad),
    EllipseElements(2459800.5, 45.2, 0.12, 100.0 * kDegToRad, 340.0 * kDegToRad,
                    132.0 * kDegToRad, 2.9 * kDegToRad),
};

// 1 January of 1800, 1900, 2100 and 2399 (TT), and whether the moment is an end of the years.
const struct {
    double jd;
    bool end;
} kMoments[] = {{2378496.5, true}, {2415020.5, false}, {2488069.5, false}, {2597276.5, true}};

double Apart(const Triple& a, const Triple& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

class PerturbedOrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(s, i).ok) << i;
    }
    ProgramState s;
};

// With no planet series the bodies feel the Sun alone: the integration stays on the ellipse of
// the elements, within 0.5" seen from the Sun over 1900..2100 and 3" at the ends of the years.
TEST(PerturbedOrbitAlone, WithoutPlanetsTheIntegrationIsTheEllipse) {
    const PlanetSeries none;
    OrbitCache cache;
    for (const OrbitElements& el : kBodies) {
        for (const auto& m : kMoments) {
            Triple p1, v1, p2, v2;
            EXPECT_TRUE(cache.State(none, el, m.jd, p1, v1));
            KeplerState(el, m.jd, p2, v2);
            EXPECT_LT(Apart(p1, p2) / Length(p2), (m.end ? 3 : 0.5) * kArcsec)
                << el.a << " " << m.jd;
            EXPECT_LT(Apart(v1, v2) / Length(v2), (m.end ? 3 : 0.5) * kArcsec)
                << el.a << " " << m.jd;
        }
    }
}

// The step: a four times finer one moves the places by less than 1" over 1900..2100 and 3" at
// the ends of the years (seen from the Sun), the planets pulling.
TEST_F(PerturbedOrbitTest, AFinerStepMovesNoPlaceBeyondASecond) {
    OrbitCache coarse, fine(kOrbitStepAngle / 4);
    for (const OrbitElements& el : kBodies) {
        for (const auto& m : kMoments) {
            Triple p1, v1, p2, v2;
            coarse.State(s.Planets, el, m.jd, p1, v1);
            fine.State(s.Planets, el, m.jd, p2, v2);
            EXPECT_LT(Apart(p1, p2) / Length(p2), (m.end ? 3 : 1) * kArcsec)
                << el.a << " " << m.jd;
        }
    }
}

// The planets matter: Pallas integrated is degrees from its 2022 ellipse in 1900, and the
// ellipse and the integration agree at the elements' epoch.
TEST_F(PerturbedOrbitTest, ThePlanetsMoveTheBodyOffItsEllipse) {
    OrbitCache cache;
    const OrbitElements& pallas = kBodies[0];
    Triple p1, v1, p2, v2;
    cache.State(s.Planets, pallas, pallas.epoch, p1, v1);
    KeplerState(pallas, pallas.epoch, p2, v2);
    EXPECT_LT(Apart(p1, p2), 1e-9);
    cache.State(s.Planets, pallas, 2415020.5, p1, v1);
    KeplerState(pallas, 2415020.5, p2, v2);
    EXPECT_GT(Apart(p1, p2) / Length(p2), 1 * kDegToRad);
}

// Beyond the integrated years the ellipse of the state at their end, continuous there and
// reported as not integrated; elements whose epoch lies outside the years are their ellipse.
TEST_F(PerturbedOrbitTest, BeyondTheYearsTheEllipseOfTheEnd) {
    OrbitCache cache;
    const OrbitElements& ceres = kBodies[1];
    for (const double edge : {kIntegratedFirstJD, kIntegratedLastJD}) {
        const double out = edge < ceres.epoch ? edge - 1e-6 : edge + 1e-6;
        Triple p1, v1, p2, v2;
        EXPECT_TRUE(cache.State(s.Planets, ceres, edge, p1, v1));
        EXPECT_FALSE(cache.State(s.Planets, ceres, out, p2, v2));
        const Triple moved{p1[0] + v1[0] * (out - edge), p1[1] + v1[1] * (out - edge),
                           p1[2] + v1[2] * (out - edge)};
        EXPECT_LT(Apart(moved, p2), 1e-11) << edge;
        EXPECT_TRUE(OrbitIntegratedAt(ceres.epoch, edge));
        EXPECT_FALSE(OrbitIntegratedAt(ceres.epoch, out));
    }
    OrbitElements old = ceres;
    old.epoch = 2341972.5; // 1700
    for (const double jd : {2341972.5, 2451545.0}) {
        Triple p1, v1, p2, v2;
        EXPECT_FALSE(cache.State(s.Planets, old, jd, p1, v1));
        KeplerState(old, jd, p2, v2);
        EXPECT_EQ(p1, p2);
        EXPECT_FALSE(OrbitIntegratedAt(old.epoch, jd));
    }
    // not an ellipse: nothing integrated, no failure
    OrbitElements open = ceres;
    open.e = 1.2;
    Triple p, v;
    EXPECT_FALSE(cache.State(s.Planets, open, 2451545.0, p, v));
    EXPECT_EQ(cache.Orbits(), 1u);
}

// The osculating elements of a state give back the state, for random ellipses.
TEST(OsculatingElements, OfAStateGiveTheStateBack) {
    std::mt19937 gen(86);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < 500; ++k) {
        const OrbitElements el =
            EllipseElements(2451545.0, 0.5 + 60 * unit(gen), 0.95 * unit(gen),
                            2 * kPi * unit(gen), 2 * kPi * unit(gen), 2 * kPi * unit(gen),
                            (0.001 + 0.998 * unit(gen)) * kPi);
        const double jd = 2451545.0 + 20000 * (unit(gen) - 0.5);
        Triple p, v, p2, v2;
        KeplerState(el, jd, p, v);
        const OrbitElements osc = OsculatingElementsOf(p, v, jd);
        EXPECT_NEAR(osc.a, el.a, 1e-9 * el.a) << k;
        EXPECT_NEAR(osc.e, el.e, 1e-9) << k;
        EXPECT_NEAR(osc.inclination, el.inclination, 1e-9) << k;
        KeplerState(osc, jd + 100, p2, v2);
        KeplerState(el, jd + 100, p, v);
        EXPECT_LT(Apart(p, p2), 1e-9 * el.a) << k;
    }
}

} // namespace
} // namespace qor::test
