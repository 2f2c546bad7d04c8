// The mean orbital elements of the Earth and the Sun against libswe's mean apsides (Simon et
// al. 1994 elements, its own analytical ephemeris, no data files needed).
#include "core/AstroMath.h"
#include "core/Chart.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

namespace qor {
namespace {

struct SweApsides {
    double perihelionDeg = 0, eccentricity = 0;
};

// The Earth's mean perihelion of date, heliocentric; e from the perihelion and aphelion
// distances.
SweApsides EarthApsides(double jdTT) {
    double asc[6], dsc[6], peri[6], aph[6];
    char err[256] = {};
    const int flags = SEFLG_MOSEPH | SEFLG_HELCTR;
    EXPECT_GE(swe_nod_aps(jdTT, SE_EARTH, flags, SE_NODBIT_MEAN, asc, dsc, peri, aph, err), 0)
        << err;
    return {peri[0], (aph[2] - peri[2]) / (aph[2] + peri[2])};
}

// 1879 is where the table showed 99°08' for about 100°52': the constants are those of 1900
// and T must count from there. Tolerances: 0.02° and 2e-6, the spread between Newcomb's
// and Simon's secular terms within two centuries of 1900.
TEST(MeanElements, EarthAndSunPerihelionAgainstLibswe) {
    const double jds[] = {2407715.5 /* 1879 */, 2415020.5 /* 1900 */, 2451545.0 /* 2000 */,
                          2469807.5 /* 2050 */, 2488070.0 /* 2100 */};
    for (const double jd : jds) {
        AstroDat s;
        s.ChartT = (jd - kJ2000) / 36525.0;
        const SweApsides ref = EarthApsides(jd);
        CalcMeanElements(s, 0);
        CalcMeanElements(s, 1);
        const double earth = s.Bodies[0][kBodyPerihelion] / kDegToRad;
        const double sun = s.Bodies[1][kBodyPerihelion] / kDegToRad;
        EXPECT_NEAR(std::remainder(earth - ref.perihelionDeg, 360.0), 0, 0.02) << jd;
        EXPECT_NEAR(std::remainder(sun - ref.perihelionDeg - 180, 360.0), 0, 0.02) << jd;
        EXPECT_NEAR(s.Bodies[0][kBodyEccentricity], ref.eccentricity, 2e-6) << jd;
        EXPECT_EQ(s.Bodies[1][kBodyEccentricity], s.Bodies[0][kBodyEccentricity]) << jd;
    }
}

} // namespace
} // namespace qor
