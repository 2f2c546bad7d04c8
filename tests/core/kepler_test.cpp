#include "core/AstroMath.h"
#include "core/Kepler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace qor {
namespace kepler_test {
namespace {

// The residual of Kepler's equation at E: zero at the root.
double Residual(double E, double e, double M) {
    return E - e * std::sin(E) - M;
}

// Meeus, Astronomical Algorithms (2nd ed.), ch. 30: example 30.a (e = 0.1, M = 5° gives
// E = 5.554589°) and example 30.c, the nearly parabolic orbit where the plain iteration
// fails (e = 0.99, M = 2° gives E = 32.361007°); both to the 1e-6° the book prints.
TEST(KeplerEquation, MeeusWorkedExamples) {
    struct Case {
        double e, mDeg, eDeg;
    } cases[] = {{0.1, 5, 5.554589}, {0.99, 2, 32.361007}};
    for (const Case& c : cases) {
        EXPECT_NEAR(EccentricAnomaly(c.mDeg * kDegToRad, c.e) / kDegToRad, c.eDeg, 1e-6) << c.e;
        // the orbit's other half, by the equation's symmetry
        EXPECT_NEAR(EccentricAnomaly(-c.mDeg * kDegToRad, c.e) / kDegToRad, -c.eDeg, 1e-6) << c.e;
    }
}

// Random orbits up to e = 0.99 and random mean anomalies over the whole turn: the equation
// holds to a few units in the last place of E (the residual is rounded at the size of E, π at
// most), the sine and cosine handed back are those of E, and E lies on M's side of the
// bracket [M − e, M + e] that holds the root.
TEST(KeplerEquation, RandomOrbitsSolveTheEquation) {
    std::mt19937_64 rng(std::random_device{}());
    std::uniform_real_distribution<double> ecc(0, 0.99), mean(-kPi, kPi);
    double worst = 0;
    for (int i = 0; i < 100000; ++i) {
        const double e = i % 10 == 0 ? 0.99 - 1e-3 * ecc(rng) : ecc(rng);
        const double M = i % 7 == 0 ? 1e-6 * mean(rng) : mean(rng); // the perihelion, steepest
        double s = 0, c = 0;
        const double E = EccentricAnomaly(M, e, &s, &c);
        const double r = std::fabs(Residual(E, e, M));
        worst = std::max(worst, r);
        ASSERT_LT(r, 2e-15) << "e " << e << " M " << M;
        ASSERT_EQ(s, std::sin(E));
        ASSERT_EQ(c, std::cos(E));
        ASSERT_GE(E, M - e - 1e-12);
        ASSERT_LE(E, M + e + 1e-12);
    }
    RecordProperty("worstResidual", std::to_string(worst));
}

// A table of eccentricities, the nearly parabolic 0.999 among them, over the whole turn.
TEST(KeplerEquation, TableOfOrbits) {
    for (double e : {0.0, 0.05, 0.1, 0.3, 0.38, 0.7, 0.9, 0.97, 0.99, 0.999})
        for (double M = -kPi; M <= kPi; M += 0.0137) {
            const double E = EccentricAnomaly(M, e);
            EXPECT_NEAR(Residual(E, e, M), 0, 2e-15) << e << " " << M;
        }
}

// The ends of the turn and a circle: E is M itself where e = 0, and ±π at M = ±π.
TEST(KeplerEquation, CircleAndTheAphelion) {
    for (double M : {-3.0, -0.5, 0.0, 0.001, 1.0, 3.1}) EXPECT_DOUBLE_EQ(EccentricAnomaly(M, 0), M);
    for (double e : {0.1, 0.5, 0.9, 0.99}) {
        EXPECT_NEAR(EccentricAnomaly(kPi, e), kPi, 1e-13) << e;
        EXPECT_NEAR(EccentricAnomaly(-kPi, e), -kPi, 1e-13) << e;
        EXPECT_NEAR(EccentricAnomaly(0, e), 0, 1e-15) << e;
    }
}

} // namespace
} // namespace kepler_test
} // namespace qor
