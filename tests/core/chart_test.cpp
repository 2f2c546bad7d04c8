// The whole chart: worked examples of Meeus, python3-ephem at 40 dates for every body, the
// speeds, the lunar points, the chart options, the extra bodies and the rise and set search
// against libnova.
#include "core/Chart.h"
#include "core/Kepler.h"
#include "core/RiseSet.h"
#include "core/ShownTexts.h"
#include "support/SourceDirs.h"

#include "core/AstroMath.h"
#include "core/Aspects.h"
#include "core/ChartEngine.h"
#include "core/ChartMoment.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/Houses.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "support/RecordingReport.h"

#include <erfa.h>
#include <swephexp.h>
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace qor {
namespace {

constexpr double kArcsec = kArcsecToRad;

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two angles the same but for their last bits: within 1e-12 rad round the circle.
bool SameAngle(double a, double b) {
    return SameBits(a, b) || std::fabs(std::remainder(a - b, kTwoPi)) <= 1e-12;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        s.Report = &report;
        for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(s, i).ok) << i;
    }
    // The chart at a Julian day of universal time (geocentric unless the test asks).
    void ChartAtUT(double jdUT, double latDeg = 0, double lonDeg = 0) {
        s.ChartLat = latDeg * kDegToRad;
        s.ChartLong = lonDeg * kDegToRad;
        s.GeocLat = s.ChartLat;
        s.GeocRadius = 1;
        s.ChartJD = jdUT;
        CalcTimeScales(s);
        CalcChart(s, opt, gen, 0);
    }
    // The same for a Julian day of dynamical time.
    void ChartAtTD(double jdTD) { ChartAtUT(jdTD - DeltaT(CenturiesJ2000(jdTD)) / 86400); }
    // Sets the civil chart moment (zone 0) of a Julian day of universal time.
    void SetMoment(double jdUT) {
        s.Moment() = MomentAtJD(s.Moment(), jdUT);
        s.ChartZone = 0;
    }
    test::RecordingReport report;
    ProgramState s;
    ChartOptions opt;
    GeneralOptions gen{.HorParallax = false};
};

double HmsToRad(int h, int m, double sec) {
    return (h + m / 60.0 + sec / 3600) * 15 * kDegToRad;
}
double DmsToRad(int d, int m, double sec) {
    const double v = std::abs(d) + m / 60.0 + sec / 3600;
    return (d < 0 ? -v : v) * kDegToRad;
}

// Meeus, Astronomical Algorithms 2nd ed., examples 25.b (the Sun, full VSOP87) and 33.a
// (Venus): apparent places with light time, aberration and nutation. The series are truncated
// to 0.2" and nutation to the 63 terms of IAU 1980 above 0.0003": 0.5" in each coordinate.
TEST_F(ChartTest, MeeusWorkedExamples) {
    ChartAtTD(2448908.5); // 1992 October 13.0 TD
    EXPECT_NEAR(AngleFromMinusPi(s.Bodies[1][kBodyRA] - HmsToRad(13, 13, 30.749)), 0, 0.5 * kArcsec);
    EXPECT_NEAR(s.Bodies[1][kBodyDec] - DmsToRad(-7, 47, 1.74), 0, 0.5 * kArcsec);
    ChartAtTD(2448976.5); // 1992 December 20.0 TD
    EXPECT_NEAR(AngleFromMinusPi(s.Bodies[4][kBodyRA] - HmsToRad(21, 4, 41.454)), 0, 0.5 * kArcsec);
    EXPECT_NEAR(s.Bodies[4][kBodyDec] - DmsToRad(-18, 53, 16.84), 0, 0.5 * kArcsec);
}

// Every body at 40 dates of 1950..2050 against python3-ephem (libastro: VSOP87 planets, ELP
// Moon, its own Pluto). Tolerances: the Sun and the planets 2" (libastro truncates VSOP87 to
// about 1"); the Moon 30" (Meeus' abridged ELP, 10", and the two programs' delta T, 0.5" per
// second of time); Pluto 12" (Meeus' 43-term theory against libastro's, measured 9.4"). Speeds:
// 0.5% of the Moon's, 0.002°/day for the others (both sides differ at the level of light time and
// aberration).
TEST_F(ChartTest, EveryBodyAgainstPythonEphem) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "ephem_reference.txt");
    ASSERT_TRUE(in);
    std::string line;
    double lastJd = 0;
    std::map<int, double> worstPos, worstSpeed;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        double jd, ra, dec, speed;
        int p;
        f >> jd >> p >> ra >> dec >> speed;
        if (jd != lastJd) {
            ChartAtUT(jd);
            lastJd = jd;
        }
        const double dRa =
            AngleFromMinusPi(s.Bodies[p][kBodyRA] - ra * kDegToRad) * std::cos(dec * kDegToRad);
        const double dDec = s.Bodies[p][kBodyDec] - dec * kDegToRad;
        const double pos = std::hypot(dRa, dDec) / kArcsec;
        const double dSpeed = std::fabs(s.PlanetSpeed[p] / kDegToRad - speed);
        worstPos[p] = std::max(worstPos[p], pos);
        worstSpeed[p] = std::max(worstSpeed[p], dSpeed);
        const double posTol = p == 2 ? 30 : p == 10 ? 12 : 2;
        const double speedTol = p == 2 ? 0.005 * std::fabs(speed) : 0.002;
        EXPECT_LT(pos, posTol) << "point " << p << " jd " << jd;
        EXPECT_LT(dSpeed, speedTol) << "point " << p << " jd " << jd;
        ++rows;
    }
    EXPECT_EQ(rows, 400);
    for (auto [p, w] : worstPos)
        std::printf("point %2d: position %.3f\", speed %.5f deg/day\n", p, w, worstSpeed[p]);
}

TEST_F(ChartTest, LunarPoints) {
    for (bool trueNodes : {false, true}) {
        gen.TrueNodes = trueNodes;
        ChartAtUT(2460000.3);
        EXPECT_EQ(s.PlanetLon[12], Angle0To2Pi(s.PlanetLon[11] + kPi)) << trueNodes;
        EXPECT_LT(s.PlanetSpeed[11], 0.5 * kDegToRad);
    }
    // The mean node against Meeus 47 (Ω of the Moon), its mean motion −0.0529539°/day.
    gen.TrueNodes = false;
    ChartAtTD(2448724.5); // 1992 April 12.0 TD: Ω = 274.400656°
    EXPECT_NEAR(AngleFromMinusPi(s.PlanetLon[11] - s.NutPsi - 274.400656 * kDegToRad), 0,
                1e-3 * kDegToRad);
    EXPECT_NEAR(s.PlanetSpeed[11] / kDegToRad, -0.0529539, 1e-6);
    // The true node swings about the mean one by at most 1.7°.
    gen.TrueNodes = true;
    ChartAtTD(2448724.5);
    EXPECT_LT(std::fabs(AngleFromMinusPi(s.PlanetLon[11] - s.NutPsi - 274.400656 * kDegToRad)),
              1.8 * kDegToRad);
    // The Black Moon is the mean apogee, the White Moon (Selena) runs with its period.
    EXPECT_NEAR(s.PlanetLon[13], Angle0To2Pi(s.Bodies[2][kBodyPerihelion] + kPi + s.NutPsi), 1e-6);
    opt.ArtaButton = false;
    opt.SLng = 0;
    opt.SPeriod = 7.0;
    ChartAtUT(2451544.5 + 365.2422 * 3.5);
    EXPECT_NEAR(AngleFromMinusPi(s.PlanetLon[14] - s.NutPsi - kPi), 0, 1e-6);
}

// Both nodes lie on the ecliptic: their latitude is +0 in every way a chart is computed, so the
// tables show it without a sign. The way back from the equator left a residue of about 1e-17 rad
// whose sign varied with the date ("-  0°00.0'").
TEST_F(ChartTest, NodesLatitudeIsExactlyZero) {
    const double dates[] = {2415020.3, 2440587.5, 2448724.5, 2451545.0, 2455197.75,
                            2460000.3, 2460310.5, 2462502.9, 2488070.5};
    const auto zero = [](double v) { return v == 0 && !std::signbit(v); };
    const std::string shown = FormatDMSAs(3, 0.0);
    ASSERT_EQ(shown.find('-'), std::string::npos);
    for (const bool trueNodes : {true, false})
        for (const double jd : dates) {
            SCOPED_TRACE(::testing::Message() << jd << (trueNodes ? " true" : " mean"));
            gen.TrueNodes = trueNodes;
            ChartAtUT(jd, 55.75, 37.62);
            for (int n : {11, 12}) {
                EXPECT_TRUE(zero(s.PlanetLat[n])) << n << ": " << s.PlanetLat[n];
                EXPECT_TRUE(zero(s.Bodies[n][kBodyLat])) << n;
                for (int format = 0; format <= 3; ++format)
                    EXPECT_EQ(FormatDMSAs(format, s.Bodies[n][kBodyLat] * kRadToArcSec),
                              FormatDMSAs(format, 0.0))
                        << n;
            }
            // The ephemeris files' computation: the places alone.
            s.PlanetLat.fill(-1);
            CalcChartPlaces(s, opt, gen);
            EXPECT_TRUE(zero(s.PlanetLat[11])) << s.PlanetLat[11];
            EXPECT_TRUE(zero(s.PlanetLat[12])) << s.PlanetLat[12];
        }
    EXPECT_EQ(FormatDMSAs(3, 0.0), std::string("   0\xB0 0.0'"));
}

// The synetic vernal point: the equinox of J2000 carried to the mean equator of date by ERFA's
// precession (the same angles of Lieske 1977, so agreement to rounding) and seen on the true
// ecliptic of date, counted back from its place at J2000 (−23.742° of longitude). 1e-12 rad
// over six centuries either side.
TEST_F(ChartTest, SyneticVernalPointAgainstErfaPrecession) {
    for (double jd :
         {2232400.5, 2305447.5, 2415020.3, 2451545.0, 2460310.5, 2524593.5, 2670000.5}) {
        SCOPED_TRACE(jd);
        ChartAtUT(jd);
        const double T = s.ChartT;
        double zeta = 0, z = 0, theta = 0;
        eraPrec76(2451545.0, 0, 2451545.0, T * 36525.0, &zeta, &z, &theta);
        double r[3][3], q[3];
        double equinox[3] = {1, 0, 0};
        eraIr(r);
        eraRz(-zeta, r);
        eraRy(theta, r);
        eraRz(-z, r);
        eraRxp(r, equinox, q);
        const double eps = s.EpsMean + s.NutEps;
        const double lon = std::atan2(q[1] * std::cos(eps) + q[2] * std::sin(eps), q[0]);
        EXPECT_NEAR(std::remainder(s.SVP - (-0.4143702532443204 - lon), kTwoPi), 0, 1e-12);
        EXPECT_FALSE(SVPText(s, s.SVP).empty());
    }
}

TEST_F(ChartTest, HeliocentricAndHorizontalCharts) {
    opt.HelioBox = true;
    ChartAtUT(2455000.5);
    EXPECT_NEAR(s.PlanetLon[1], Angle0To2Pi(s.Bodies[1][kBodyHelioLon] + kPi), 1e-12);
    EXPECT_EQ(s.PlanetLon[0], s.PlanetLon[1]);
    EXPECT_NEAR(s.PlanetLon[5], s.Bodies[5][kBodyHelioLon], 1e-12);
    opt.HelioBox = false;
    opt.HorizontalBox = true;
    ChartAtUT(2455000.5, 50, 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(s.PlanetLon[i], Angle0To2Pi(-s.Bodies[i][kBodyAzimuth] - kPi / 2), 1e-12);
    for (int h = 1; h <= 12; ++h)
        EXPECT_NEAR(s.PlanetLon[26 + h], Angle0To2Pi((h - 1) * kPi / 6 + 1e-9), 1e-12);
    EXPECT_EQ(s.HouseSystem, kHousesEqualAsc);
}

// Neptune and Pluto (farther than 30 AU at times) get no parallax; the Moon gets about 1°.
TEST_F(ChartTest, ParallaxOfTheObserver) {
    ChartAtUT(2455000.5, 55, 37);
    const auto geo = s.Bodies;
    gen.HorParallax = true;
    ChartAtUT(2455000.5, 55, 37);
    const double moonShift = std::hypot(s.Bodies[2][kBodyRA] - geo[2][kBodyRA],
                                        s.Bodies[2][kBodyDec] - geo[2][kBodyDec]);
    EXPECT_GT(moonShift, 0.2 * kDegToRad);
    EXPECT_LT(moonShift, 1.1 * kDegToRad);
    EXPECT_EQ(s.Bodies[10][kBodyRA], geo[10][kBodyRA]); // Pluto at 31 AU
}

// A cusp crossing 0° within the second before the chart moment keeps its true speed.
TEST_F(ChartTest, CuspSpeedAcrossZeroAries) {
    // Find the moment the ascendant passes 0° by bisection on the sidereal time.
    opt.HouseSystem = kHousesPlacidus;
    double lo = 2455000.5, hi = lo + 1;
    auto asc = [&](double jd) {
        ChartAtUT(jd, 50, 0);
        return s.PlanetLon[27];
    };
    // Step until the ascendant wraps, then bisect.
    double prev = asc(lo);
    for (double jd = lo + 0.01; jd <= hi; jd += 0.01) {
        const double a = asc(jd);
        if (a < prev) {
            lo = jd - 0.01;
            hi = jd;
            break;
        }
        prev = a;
    }
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (asc(mid) > kPi ? lo : hi) = mid;
    }
    ChartAtUT(hi + 0.5 / 86400, 50, 0); // half a second after the crossing
    EXPECT_LT(s.PlanetLon[27], 0.01 * kDegToRad);
    EXPECT_GT(s.PlanetSpeed[27] / kDegToRad, 100);
    EXPECT_LT(s.PlanetSpeed[27] / kDegToRad, 1000);
}

TEST_F(ChartTest, HousesOfTheChart) {
    opt.HouseSystem = kHousesPlacidus;
    ChartAtUT(2455000.5, 66, 20);
    EXPECT_EQ(s.HouseSystem, kHousesPlacidus);
    EXPECT_NE(s.StatusText.find("Плацидус"_cp), std::string::npos);
    EXPECT_NE(s.StatusText.find("не работает на высоких широтах"_cp), std::string::npos);
    s.StatusText.clear();
    s.EnglishMode = true;
    ChartAtUT(2455000.5, -66, 20);
    EXPECT_EQ(
        s.StatusText.substr(0, std::min<size_t>(s.StatusText.size(), 60)).find("high latitudes") !=
            std::string::npos,
        true)
        << s.StatusText;
    s.EnglishMode = false;
    for (int h = 27; h <= 38; ++h) {
        EXPECT_GE(s.PlanetLon[h], 0);
        EXPECT_LT(s.PlanetLon[h], kTwoPi);
        EXPECT_EQ(s.PlanetLonSaved[h], s.PlanetLon[h]);
    }
    // Options that name no system fall back to the first system, and say so.
    for (const int none : {0, 19, -1}) {
        s.StatusText.clear();
        opt.HouseSystem = none;
        ChartAtUT(2455000.5, 40, 20);
        EXPECT_EQ(s.HouseSystem, kHousesPolichPage);
        EXPECT_NE(s.StatusText.find("Полих-Пейдж"_cp), std::string::npos);
    }
    opt.HouseSystem = kHousesKoch;
    ChartAtUT(2455000.5, 40, 20);
    EXPECT_EQ(s.HouseSystem, kHousesKoch);
    opt.HouseSystem = 0;
    ChartAtUT(2455000.5, 40, 20);
    // The cusps are those of the system at the chart's frame.
    HouseFrame f;
    f.ramc = s.SiderealTimeSec * 15 * kArcsec;
    f.sinEps = s.SinEps;
    f.cosEps = s.CosEps;
    f.lat = s.GeocLat;
    const auto c = ComputeHouseCusps(kHousesPolichPage, f).value();
    for (int h = 1; h <= 12; ++h) EXPECT_NEAR(s.PlanetLon[26 + h], c[h], 1e-12);
}

// Points that the chart moves together: the node axis, and the cusps of the houses laid out
// from the Sun, the Moon or the node. Their separations keep still over the applying step but
// for the rounding of their places and speeds, so each such aspect applies, in every chart.
TEST_F(ChartTest, PointsMovingTogetherApplyInEveryChart) {
    AspDefTable aspects;
    auto lines = BuiltInAspectLines();
    ReadAspectTable(aspects, lines);
    ASSERT_EQ(aspects.AspCount, 14);
    AspectOptions aspOpt;
    aspOpt.MinorCheck = true;
    const struct {
        int system, source;
    } systems[] = {{kHousesSolar, 1}, {kHousesSolarBalance, 1}, {kHousesLunar, 2},
                   {kHousesDraconic, 11}};
    for (const auto& sys : systems)
        for (const bool trueNodes : {true, false})
            for (int k = 0; k < 40; ++k) {
                const double jd = 2305447.5 + k * 5477.9 + k * 0.137;
                SCOPED_TRACE(::testing::Message() << "system " << sys.system << " at " << jd
                                                  << (trueNodes ? " true" : " mean"));
                opt.HouseSystem = sys.system;
                gen.TrueNodes = trueNodes;
                ChartAtUT(jd, -50 + k * 2.9, k * 9.1 - 180);
                AspectMatrix m;
                CalcAspects(aspects, aspOpt, {&s.PlanetLon, &s.PlanetSpeed}, m);
                EXPECT_EQ(m.AspMatrix[11][12], 14); // the opposition
                EXPECT_EQ(m.AspApplying[11][12], 1);
                EXPECT_EQ(m.AspApplying[12][11], 1);
                // With the draconic houses the south node stands on cusps too.
                std::vector<int> sources = {sys.source};
                if (sys.source == 11) sources.push_back(12);
                int withSource = 0;
                for (int c = 27; c <= 38; ++c) {
                    for (const int p : sources) {
                        if (m.AspMatrix[p][c] == 0) continue;
                        EXPECT_EQ(m.AspApplying[p][c], 1) << p << " " << c;
                        EXPECT_EQ(m.AspApplying[c][p], 1) << c << " " << p;
                    }
                    withSource += m.AspMatrix[sys.source][c] != 0;
                    for (int d = 27; d <= 38; ++d)
                        if (m.AspMatrix[c][d] != 0)
                            EXPECT_EQ(m.AspApplying[c][d], 1) << c << " " << d;
                }
                // Every cusp stands a whole number of signs from the source, each an aspect.
                EXPECT_EQ(withSource, 12);
            }
}

TEST_F(ChartTest, OrbitElementsLines) {
    EXPECT_TRUE(ParseOrbitElementsLine(s, 1, "10", "20", "30", "5", "0.1", "2,5", "2451545"));
    const OrbitElements& el = s.FictElements[1];
    EXPECT_NEAR(el.meanAnomaly, 10 * kDegToRad, 1e-15);
    EXPECT_NEAR(el.inclination, 5 * kDegToRad, 1e-15);
    EXPECT_EQ(el.a, 2.5);
    EXPECT_NEAR(el.meanMotion, kGaussK / std::pow(2.5, 1.5), 1e-15);
    EXPECT_TRUE(report.messages.empty());
    // Not ellipses: refused with a message, the slot kept.
    for (auto [e, a] : {std::pair{"1", "2"}, std::pair{"1.5", "2"}, std::pair{"0.1", "0"},
                        std::pair{"0.1", "-3"}, std::pair{"-0.1", "2"}}) {
        EXPECT_FALSE(ParseOrbitElementsLine(s, 1, "0", "0", "0", "0", e, a, "2451545"));
        EXPECT_EQ(s.FictElements[1].a, 2.5);
    }
    EXPECT_EQ(report.messages.size(), 5u);
    EXPECT_FALSE(ParseOrbitElementsLine(s, 13, "0", "0", "0", "0", "0.1", "2", "2451545"));
}

// Kepler's equation, Meeus example 30.a: e = 0.1, M = 5° gives E = 5.554589°.
TEST_F(ChartTest, KeplerPosition) {
    OrbitElements el;
    el.a = 1;
    el.e = 0.1;
    el.meanAnomaly = 5 * kDegToRad;
    el.epoch = 2451545;
    const Triple p = KeplerPosition(el, 2451545);
    const double E = 5.554589 * kDegToRad;
    const double v = 2 * std::atan(std::sqrt(1.1 / 0.9) * std::tan(E / 2));
    EXPECT_NEAR(p[0], v, 1e-7);
    EXPECT_NEAR(p[2], 1 - 0.1 * std::cos(E), 1e-8);
    EXPECT_NEAR(p[1], 0, 1e-15);
}

// Extra bodies take the points after the White Moon; Arabic parts never reach the cusps.
TEST_F(ChartTest, ExtraBodiesAndPartsSlots) {
    EXPECT_EQ(MaxActiveParts(0), 9);
    EXPECT_EQ(MaxActiveParts(5), 7);
    EXPECT_EQ(MaxActiveParts(12), 0);
    // Ceres-like elements (epoch 2000 January 1.5).
    for (int k = 1; k <= 12; ++k)
        ASSERT_TRUE(ParseOrbitElementsLine(s, k, std::to_string(6.0 + 30 * k), "73", "80", "10.6",
                                           "0.079", "2.767", "2451545"));
    s.NExtra = 12;
    s.ParsCount = 9;
    opt.ComputeParts = [](AstroDat& st) {
        for (int i = 0; i < st.ParsCount; ++i)
            st.PlanetLon[15 + st.NExtra + i] = 1.0; // what a part computation writes
    };
    ChartAtUT(2455000.5, 50, 10);
    EXPECT_EQ(s.ParsCount, 0);
    for (int h = 27; h <= 38; ++h) EXPECT_NE(s.PlanetLon[h], 1.0);
    for (int k = 15; k <= 26; ++k) {
        EXPECT_GT(s.Bodies[k][kBodyDistance], 1.0) << k; // an asteroid 1.5..3.8 AU away
        EXPECT_LT(s.Bodies[k][kBodyDistance], 4.0) << k;
        EXPECT_LT(std::fabs(s.PlanetSpeed[k]), 0.5 * kDegToRad) << k;
    }
}

// The bodies alone are the bodies of the whole chart, bit for bit, and leave the cusps and
// the parts' points alone; through ChartEngine, a model without the shortcut computes the
// bodies one at a time.
TEST_F(ChartTest, BodiesAloneAsInTheWholeChart) {
    ASSERT_TRUE(ParseOrbitElementsLine(s, 1, "6", "73", "80", "10.6", "0.079", "2.767", "2451545"));
    s.NExtra = 1;
    for (bool trueNodes : {false, true}) {
        gen.TrueNodes = trueNodes;
        ChartAtUT(2460310.5, 60, 30);
        const ChartPoints whole = s;
        s.PlanetLon.fill(-1);
        s.PlanetSpeed.fill(-1);
        CalcChartBodies(s, opt, gen);
        for (int i = 1; i <= 15; ++i) {
            EXPECT_EQ(s.PlanetLon[i], whole.PlanetLon[i]) << i;
            EXPECT_EQ(s.PlanetSpeed[i], whole.PlanetSpeed[i]) << i;
            EXPECT_EQ(s.Bodies[i], whole.Bodies[i]) << i;
        }
        for (int i = 16; i <= 40; ++i) EXPECT_EQ(s.PlanetLon[i], -1) << i;
    }
    struct Counting : CurrentChart {
        using CurrentChart::CurrentChart;
        void CalcChart(int n) override {
            asked.push_back(n);
            CurrentChart::CalcChart(n);
        }
        std::vector<int> asked;
    } model(s, opt, gen);
    model.ChartEngine::CalcBodies();
    EXPECT_EQ(model.asked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}));
}

// The apparent places alone (the ephemeris files' computation) are the bodies' places under every
// switch that moves a place, within the last bits: the chart takes the Sun, the Moon, the planets
// and the extra bodies from their vectors (the houses that follow the Sun or the Moon move with
// them, and CalcAspects keeps such pairs applying whatever their last bits do).
TEST_F(ChartTest, PlacesAloneAreThePlacesOfTheBodies) {
    for (int k = 1; k <= 2; ++k)
        ASSERT_TRUE(ParseOrbitElementsLine(s, k, std::to_string(6 + 90 * k), "73", "80", "10.6",
                                           "0.079", "2.767", "2451545"));
    const struct {
        double jd, lat, lon;
        bool light, trueNodes, focus, arta, parallax;
        int extra;
        bool noPluto; // Pluto has no place
    } cases[] = {
        {2460310.5, 0, 0, true, true, true, true, false, 0, false}, // the files' own options
        {2451545.0, 55.75, 37.62, true, true, true, true, true, 2, false}, // parallax, extra bodies
        {2415020.3, -33.4, -70.7, false, false, false, false, false, 1, false},
        {2488070.5, 69.6, 18.9, true, false, true, false, true, 2, true}, // past Pluto's theory
        {2268923.5, 0, 0, true, true, false, true, false, 0, true}, // 1500: Pluto has no place
        {2600000.5, 10, 100, false, true, true, true, false, 2, true}, // and past its table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jd);
        opt.ArtaButton = c.arta;
        opt.SLng = 12.5;
        gen.TrueNodes = c.trueNodes;
        gen.BlackMoonFocus = c.focus;
        gen.HorParallax = c.parallax;
        s.UseLightTime = c.light;
        s.NExtra = c.extra;
        ChartAtUT(c.jd, c.lat, c.lon);
        CalcChartBodies(s, opt, gen);
        const ChartPoints bodies = s;
        const auto ra = s.BodyRA, dec = s.BodyDec;
        s.PlanetLon.fill(-1);
        s.PlanetLat.fill(-1);
        s.BodyRA.fill(-1);
        s.BodyDec.fill(-1);
        CalcChartPlaces(s, opt, gen);
        // The places alone sum the planets' series to the last bit and turn them angle by angle
        // (the ephemeris files are written from them); the chart lets the series' smallest terms
        // round otherwise and turns the bodies as vectors, within a rounding's worth.
        for (int i = 1; i <= 14 + c.extra; ++i) {
            EXPECT_TRUE(SameAngle(s.PlanetLon[i], bodies.PlanetLon[i])) << "lon " << i;
            EXPECT_TRUE(SameAngle(s.PlanetLat[i], bodies.PlanetLat[i])) << "lat " << i;
        }
        // By theory index: the Sun 0, Mercury 1, Venus 2, the Moon 10; 3 is the Earth.
        for (int k = 0; k <= 14 + c.extra; ++k) {
            if (k == 3 || (k == 9 && s.PlutoMissing)) continue;
            EXPECT_TRUE(SameAngle(s.BodyRA[k], ra[k])) << "ra " << k;
            EXPECT_TRUE(SameAngle(s.BodyDec[k], dec[k])) << "dec " << k;
        }
        for (int i = 15 + c.extra; i <= 38; ++i) EXPECT_EQ(s.PlanetLon[i], -1) << i;
        EXPECT_EQ(s.PlutoMissing, c.noPluto);
    }
}

// The chart of an observer on Mars: Mars' obliquity, the Earth seen from there.
TEST_F(ChartTest, ObserverOnMars) {
    opt.ExterrBody = 5;
    s.ChartYear = 2003;
    s.ChartMonth = 8;
    s.ChartDay = 27; // the close opposition: the Earth 0.37 AU away, opposite the Sun
    s.ChartHour = 10;
    CalcAstroTime(s, TimeOptionsFor(opt, gen));
    EXPECT_NEAR(s.EpsMean, 25.19 * kDegToRad, 1e-12);
    EXPECT_EQ(s.NutPsi, 0);
    CalcChartAltFrame(s, opt, gen);
    EXPECT_NEAR(s.Bodies[0][kBodyDistance], 0.373, 0.005);
    EXPECT_NEAR(std::fabs(AngleFromMinusPi(s.PlanetLon[0] - s.PlanetLon[1])), 0, 2 * kDegToRad);
    EXPECT_NEAR(PlanetEquatorInclination(3), 0.034 * kDegToRad, 1e-15);
    EXPECT_NEAR(PlanetEquatorInclination(4), 177.36 * kDegToRad, 1e-15);
}

// Sunrise and sunset (upper limb, 34' of refraction) at five places against python3-ephem
// within 5 seconds (our search stops at the whole second; libastro's own sun is good to 1"),
// and against libnova's ln_get_solar_rst within two minutes: libnova interpolates the Sun's
// place over the day and comes out 0.5 to 1.7 minutes early at these places (python3-ephem
// agrees with us to a second there).
TEST_F(ChartTest, SunRiseAndSet) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "ephem_sunrise.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        double lat, lon, start, rise, set;
        f >> lat >> lon >> start >> rise >> set;
        s.ChartLat = lat * kDegToRad;
        s.ChartLong = lon * kDegToRad;
        SetMoment(start);
        ASSERT_TRUE(FindRiseSet(s, opt, gen, 1, true));
        EXPECT_NEAR((s.ChartJD - rise) * 86400, 0, 5) << lat;
        const double riseFound = s.ChartJD;
        ASSERT_TRUE(FindRiseSet2(s, opt, gen, 1, true));
        EXPECT_NEAR((s.ChartJD - set) * 86400, 0, 5) << lat;
        // Backwards from after the set finds the same moments.
        SetMoment(set + 0.05);
        ASSERT_TRUE(FindRiseSet(s, opt, gen, 1, false));
        EXPECT_NEAR((s.ChartJD - riseFound) * 86400, 0, 1.5) << lat;

        ln_lnlat_posn obs{lon, lat};
        ln_rst_time rst{};
        ASSERT_EQ(ln_get_solar_rst(std::floor(rise - 0.5) + 0.5, &obs, &rst), 0);
        EXPECT_NEAR((riseFound - rst.rise) * 1440, 0, 2) << lat;
        ++rows;
    }
    EXPECT_EQ(rows, 5);
}

// Polar day and polar night: no crossing within the search, a clear failure, no hang.
TEST_F(ChartTest, NoSunriseInPolarDayOrNight) {
    s.ChartLat = 78 * kDegToRad;
    s.ChartLong = 15 * kDegToRad;
    SetMoment(2460120.5); // June: polar day at Svalbard
    EXPECT_FALSE(FindRiseSet(s, opt, gen, 1, true));
    EXPECT_FALSE(FindRiseSet2(s, opt, gen, 1, false));
    SetMoment(2460300.5); // December: polar night
    EXPECT_FALSE(FindRiseSet(s, opt, gen, 1, true));
    // The Jamaspa houses there fall back to trisected quadrants and say so.
    opt.HouseSystem = kHousesJamaspa;
    CalcAstroTime(s, TimeOptionsFor(opt, gen));
    CalcChart(s, opt, gen, 0);
    EXPECT_NE(s.StatusText.find("Солнце не восходит"_cp), std::string::npos);
}

// The Jamaspa houses at an ordinary place: the Sun on the ascendant at sunrise, the chart
// moment and its time step left as they were.
TEST_F(ChartTest, JamaspaHousesFromSunrise) {
    s.ChartLat = 50 * kDegToRad;
    s.ChartLong = 30 * kDegToRad;
    SetMoment(2460100.2);
    ASSERT_TRUE(FindRiseSet(s, opt, gen, 1, true));
    opt.HouseSystem = kHousesJamaspaEqual;
    CalcAstroTime(s, TimeOptionsFor(opt, gen));
    const double jd = s.ChartJD;
    const double st = s.SiderealTimeSec;
    CalcChart(s, opt, gen, 0);
    EXPECT_EQ(s.ChartJD, jd);
    EXPECT_EQ(s.SiderealTimeSec, st);
    EXPECT_EQ(s.HouseSystem, kHousesJamaspaEqual);
    EXPECT_NEAR(AngleFromMinusPi(s.PlanetLon[27] - s.PlanetLon[1]), 0, 0.1 * kDegToRad);
    EXPECT_NEAR(AngleFromMinusPi(s.PlanetLon[28] - s.PlanetLon[27]), kPi / 6, 1e-9);
}

} // namespace
} // namespace qor

namespace qor {
namespace {

// An extra body and the same orbit in the asteroid list (both with elements referred to the
// ecliptic and equinox of J2000, as the catalogue gives them) against python3-ephem's elliptical
// body at 10 dates 1951..2049 (all solve Kepler's equation exactly; light time, aberration and
// nutation as for the planets): within 2" each, and within 0.01" of each other.
TEST_F(ChartTest, ExtraBodyAgainstPythonEphem) {
    ASSERT_TRUE(ParseOrbitElementsLine(s, 1, "6", "73", "80", "10.6", "0.079", "2.767", "2451545"));
    s.NExtra = 1;
    const OrbitElements& el = s.FictElements[1];
    std::vector<AsteroidRecord> list(1);
    list[0] = {el.meanAnomaly, el.argPerihelion, el.node,      el.inclination, el.e,
               el.a,           el.epoch,         el.meanMotion};
    list[0].perturbed = false; // the ellipse, as the extra body of a line alone
    std::ifstream j2000(fs::path(qor::test::FixturesDir()) / "ephem_elliptic_j2000.txt");
    ASSERT_TRUE(j2000);
    std::string line;
    int rows = 0;
    double largest = 0;
    while (std::getline(j2000, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        double jd, ra, dec;
        f >> jd >> ra >> dec;
        ChartAtUT(jd);
        const double dRa =
            AngleFromMinusPi(s.Bodies[15][kBodyRA] - ra * kDegToRad) * std::cos(dec * kDegToRad);
        EXPECT_LT(std::hypot(dRa, s.Bodies[15][kBodyDec] - dec * kDegToRad), 2 * kArcsec) << jd;
        CalcAsteroidList(s, gen, list, 1);
        const EquPos q = EclToEqu(s.EpsMean + s.NutEps, list[0].lat, list[0].lon);
        const double dRaList = AngleFromMinusPi(q.ra - ra * kDegToRad) * std::cos(dec * kDegToRad);
        const double miss = std::hypot(dRaList, q.dec - dec * kDegToRad);
        largest = std::max(largest, miss);
        EXPECT_LT(miss, 2 * kArcsec) << jd;
        EXPECT_LT(std::fabs(AngleFromMinusPi(list[0].lon - s.PlanetLon[15])), 0.01 * kArcsec);
        EXPECT_LT(std::fabs(list[0].lat - s.PlanetLat[15]), 0.01 * kArcsec);
        ++rows;
    }
    EXPECT_EQ(rows, 10);
    EXPECT_FALSE(s.AsteroidTimeText.empty());
    RecordProperty("LargestMissArcsec", std::to_string(largest / kArcsec));
}

// The catalogue's osculating elements of the four main asteroids and Chiron against libswe's
// numerically integrated orbits (tools/make_swe_asteroids.py), 60 days and less from the
// elements' epoch: the two-body orbit drifts from the perturbed one by a few arc-seconds in
// that time, so 30" is the bound.
TEST_F(ChartTest, CatalogueAsteroidsAgainstIntegratedOrbits) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "swe_asteroids.txt");
    ASSERT_TRUE(in);
    std::map<std::string, AsteroidRecord> elements;
    std::string line;
    int rows = 0;
    double largest = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("E ", 0) == 0) {
            std::vector<std::string> f;
            std::istringstream csv(line.substr(2));
            for (std::string part; std::getline(csv, part, ',');) f.push_back(part);
            ASSERT_EQ(f.size(), 10u) << line;
            AsteroidRecord r;
            r.meanAnomaly = std::stod(f[3]) * kDegToRad;
            r.argPerihelion = std::stod(f[4]) * kDegToRad;
            r.node = std::stod(f[5]) * kDegToRad;
            r.inclination = std::stod(f[6]) * kDegToRad;
            r.e = std::stod(f[7]);
            r.a = std::stod(f[8]);
            r.epoch = std::stod(f[9]) + 2400000.5;
            r.meanMotion = MeanMotionOf(r.a);
            elements[f[0]] = r;
            continue;
        }
        std::vector<std::string> f;
        std::istringstream cols(line);
        for (std::string part; std::getline(cols, part, '|');) f.push_back(part);
        ASSERT_EQ(f.size(), 4u) << line;
        ASSERT_TRUE(elements.count(f[0])) << f[0];
        const double jd = std::stod(f[1]), ra = std::stod(f[2]), dec = std::stod(f[3]);
        ChartAtUT(jd);
        std::vector<AsteroidRecord> list{elements[f[0]]};
        CalcAsteroidList(s, gen, list, 1);
        const EquPos q = EclToEqu(s.EpsMean + s.NutEps, list[0].lat, list[0].lon);
        const double dRa = AngleFromMinusPi(q.ra - ra * kDegToRad) * std::cos(dec * kDegToRad);
        const double miss = std::hypot(dRa, q.dec - dec * kDegToRad);
        largest = std::max(largest, miss);
        EXPECT_LT(miss, 30 * kArcsec) << f[0] << " " << jd << " " << miss / kArcsec << "\"";
        ++rows;
    }
    EXPECT_EQ(rows, 25);
    RecordProperty("LargestMissArcsec", std::to_string(largest / kArcsec));
}

// The daily motions the tables show against libswe's (its planetary file, a compression of
// JPL's ephemeris; apparent places of date) at random moments of 1800..2400, the Sun to Pluto.
// The light's bending by the Sun is left out of both (this program has none; libswe's moves a
// planet by up to 0.0003°/day in the days around its conjunction with the Sun). What counts:
// the change of the light time, of the aberration and of the nutation (each about 1e-4°/day).
TEST_F(ChartTest, SpeedsAgainstLibswe) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> when(2378496.5, 2597641.5);
    std::map<int, double> worst;
    char err[256];
    for (int n = 0; n < 300; ++n) {
        const double jd = when(rng);
        ChartAtUT(jd);
        const double jdTT = JDFromCenturies(s.ChartT);
        for (int p = 1; p <= 10; ++p) {
            if (p == 2 || (p == 10 && s.PlutoMissing)) continue;
            static const int kSwe[] = {0, SE_SUN, SE_MOON, SE_MERCURY, SE_VENUS, SE_MARS,
                                       SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
            double x[6];
            const int got = swe_calc(jdTT, kSwe[p], SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, x, err);
            ASSERT_TRUE(got >= 0 && (got & SEFLG_SWIEPH)) << err;
            const double d = std::fabs(s.PlanetSpeed[p] / kDegToRad - x[3]);
            worst[p] = std::max(worst[p], d);
            EXPECT_LT(d, 1e-5) << "point " << p << " jd " << jd;
        }
    }
    for (auto [p, w] : worst) std::printf("point %2d: speed %.2e deg/day\n", p, w);
}

// The Moon alone does not move the Earth: callers of the Moon rely on the earlier one.
TEST_F(ChartTest, MoonAloneKeepsTheEarth) {
    ChartAtUT(2455000.5);
    const Triple earth = s.EarthXYZ;
    const double moon = s.PlanetLon[2];
    s.ChartJD += 1;
    CalcTimeScales(s);
    CalcChart(s, opt, gen, 2);
    EXPECT_EQ(s.EarthXYZ, earth);
    EXPECT_GT(std::fabs(AngleFromMinusPi(s.PlanetLon[2] - moon)), 10 * kDegToRad);
}

} // namespace
} // namespace qor
