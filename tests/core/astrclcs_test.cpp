// Angle texts, the conversions for the current chart, and rise and set.
#include "core/AstrClcs.h"
#include "core/RiseSet.h"
#include "support/SourceDirs.h"

#include "core/AstroMath.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

#include "NovaEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qor {
namespace astrclcs_test {
namespace {

constexpr double kDeg = kDegToRad;

TEST(AngleText, ParsesDegreesHoursAndPlainNumbers) {
    struct Case {
        const char* utf8;
        double degrees;
        bool plain;
    } cases[] = {
        {"12°30'", 12.5, false},
        {"12.5", 12.5, true},
        {"12,5", 12.5, true},
        {"12°", 12.0, true}, // a degree mark without a minute mark: a plain number
        {"12°30'15\"", 12.5041666667, false},
        {"12°30'15,5\"", 12.5043055556, false},
        {"-12°30'", -12.5, false},
        {"-0°30'", -0.5, false}, // the sign of minus nought is kept
        {"-0°0'36\"", -0.01, false},
        {" 5° 7' 0\"", 5.1166666667, false},
        {"- 3°17'20\"", -3.2888888889, false}, // as AngleToDmsStr writes a small negative angle
        {"", 0.0, true},
        {"abc", 0.0, true},
    };
    for (const auto& c : cases) {
        bool plain = !c.plain;
        const double rad = StrToAngle(Cp(c.utf8), &plain);
        EXPECT_NEAR(rad / kDeg, c.degrees, 1e-9) << c.utf8;
        EXPECT_EQ(plain, c.plain) << c.utf8;
    }
}

TEST(AngleText, HourAnglesAreFifteenDegreesAnHour) {
    EXPECT_NEAR(StrToHourAngle("1h30m0s") / kDeg, 22.5, 1e-12);
    EXPECT_NEAR(StrToHourAngle("23h59m60s") / kDeg, 360.0, 1e-9);
    const AngleTextParts p = SplitAngleText("7h45m18,946s");
    EXPECT_EQ(p.degrees, "7");
    EXPECT_EQ(p.minutes, "45");
    EXPECT_EQ(p.seconds, "18.946");
    EXPECT_FALSE(p.plain);
}

TEST(AngleText, DmsAndHmsTextsAndTheProgramFormatStays) {
    ProgramState s;
    s.DMSFormat = 0;
    EXPECT_EQ(AngleToDmsStr(-10 * kDeg), Cp("-10° 0' 0\""));
    EXPECT_EQ(AngleToDmsStr(10 * kDeg), Cp(" 10° 0' 0\""));
    EXPECT_EQ(AngleToDmsStr(123.5 * kDeg), Cp("123°30' 0\""));
    EXPECT_EQ(AngleToHmsStr(22.5 * kDeg), " 1h30m00s");
    EXPECT_EQ(AngleToHmsStr(-15 * kDeg), "23h00m00s");
    // Writing an angle text leaves the user's angle format alone.
    EXPECT_EQ(s.DMSFormat, 0);
    EXPECT_EQ(FormatDMS(s, 10.5 * 3600), Cp("  10°30'"));
    // Text and value agree both ways.
    EXPECT_NEAR(StrToAngle(AngleToDmsStr(-0.5 * kDeg)) / kDeg, -0.5, 1e-12);
    EXPECT_NEAR(StrToAngle(AngleToDmsStr(-3.5 * kDeg)) / kDeg, -3.5, 1e-12);
}

// A frame of fixed obliquity, sidereal time and latitude.
class FixedFrame : public test::NovaEngine {
public:
    FixedFrame(ProgramState& s, double epsDeg, double siderealSec)
        : NovaEngine(s), se_(std::sin(epsDeg * kDeg)), ce_(std::cos(epsDeg * kDeg)),
          st_(siderealSec) {}
    double SinEps() const override { return se_; }
    double CosEps() const override { return ce_; }
    double SiderealTimeSec() const override { return st_; }

private:
    double se_, ce_, st_;
};

// Meeus, Astronomical Algorithms, example 13.a: Pollux, α 7h45m18.946s, δ +28°01′34.26″,
// ε 23.4392911° → λ 113.215630°, β 6.684170° (printed to 1e-6°).
TEST(Conversions, MeeusPollux) {
    ProgramState s;
    FixedFrame e(s, 23.4392911, 0);
    const double ra = 116.328942 * kDeg, dec = 28.026183 * kDeg;
    const EclPos ecl = EquToEclCur(e, dec, ra);
    EXPECT_NEAR(ecl.lon / kDeg, 113.215630, 2e-6);
    EXPECT_NEAR(ecl.lat / kDeg, 6.684170, 2e-6);
    const EquPos equ = EclToEquCur(e, ecl.lat, ecl.lon);
    EXPECT_NEAR(equ.ra / kDeg, 116.328942, 1e-9);
    EXPECT_NEAR(equ.dec / kDeg, 28.026183, 1e-9);
}

// Meeus example 13.b: Venus from Washington (φ 38°55′17″), H 64.352133°, δ −6.719892°
// → A 68.0337°, h 15.1249° (printed to 1e-4°). Local apparent sidereal time 128.7368875° −
// 77.0655556°.
TEST(Conversions, MeeusVenusHorizonAndBack) {
    ProgramState s;
    s.ChartLat = (38 + 55 / 60.0 + 17 / 3600.0) * kDeg;
    const double lstDeg = 128.7368875 - 77.0655556;
    FixedFrame e(s, 23.44, lstDeg * 240.0);
    const HorPos hor = EquToHorizonCur(s, 64.352133 * kDeg, -6.719892 * kDeg);
    EXPECT_NEAR(hor.az / kDeg, 68.0337, 1e-4);
    EXPECT_NEAR(hor.alt / kDeg, 15.1249, 1e-4);
    // Back to the equator: a southern declination stays negative.
    const EquPos equ = HorizonToEquCur(s, e, hor.alt, hor.az);
    EXPECT_NEAR(equ.dec / kDeg, -6.719892, 1e-7);
    EXPECT_NEAR(Angle0To2Pi(equ.ra) / kDeg, Angle0To2Pi((lstDeg - 64.352133) * kDeg) / kDeg, 1e-7);
    EXPECT_NEAR(Angle0To2Pi(equ.ra) / kDeg, 347.3193375, 2e-4); // Meeus' α, rounded H
}

TEST(Conversions, HorizonRoundTripOverTheSky) {
    ProgramState s;
    FixedFrame e(s, 23.44, 0);
    for (double lat : {-66.0, -20.0, 0.0, 45.0, 80.0}) {
        s.ChartLat = lat * kDeg;
        for (double dec = -80; dec <= 80; dec += 40)
            for (double H = 10; H < 360; H += 50) {
                const HorPos hor = EquToHorizonCur(s, H * kDeg, dec * kDeg);
                const EquPos equ = HorizonToEquCur(s, e, hor.alt, hor.az);
                EXPECT_NEAR(equ.dec / kDeg, dec, 1e-9) << lat << " " << H;
                EXPECT_NEAR(Angle0To2Pi(-equ.ra) / kDeg, H, 1e-9) << lat << " " << dec;
            }
    }
}

// --- Rise and set against libnova -------------------------------------------------------------

struct Place {
    double latDeg, lonDeg;
    int zoneMin;
};

void SetNoon(ProgramState& s, int y, int m, int d, const Place& p) {
    s.ChartYear = y;
    s.ChartMonth = m;
    s.ChartDay = d;
    s.ChartHour = 12;
    s.ChartMinute = 0;
    s.ChartSecond = 0;
    s.ChartZone = p.zoneMin;
    s.ChartLat = p.latDeg * kDeg;
    s.ChartLong = p.lonDeg * kDeg;
}

// Zone hours of a Julian day.
double ZoneHoursOf(double jd, int zoneMin) {
    const double f = jd + 0.5 + zoneMin / 1440.0;
    return (f - std::floor(f)) * 24.0;
}

double HourGap(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 24.0 - d);
}

// The smallest gap between our time of day and libnova's same event on the day before, the
// day itself and the day after (a lunar event moves by about 50 minutes a day).
template <typename F> double BestGap(double hours, double jd, int zone, F event) {
    double best = 24;
    for (int k = -1; k <= 1; ++k)
        best = std::min(best, HourGap(hours, ZoneHoursOf(event(jd + k), zone)));
    return best;
}

const Place kPlaces[] = {
    {0.0, 0.0, 0}, {52.5, 13.4, 60}, {-33.9, 151.2, 600}, {40.7, -74.0, -300}, {60.2, 24.9, 120}};
const int kDates[][3] = {{2024, 3, 20}, {2024, 6, 21}, {2024, 12, 21}, {1990, 10, 5}};

TEST(RiseSet, SunAgreesWithLibnovaWithinTwoMinutes) {
    // Upper limb with refraction (−50′), the horizon libnova uses. The model's Sun is
    // libnova's, so this checks the solving; the limit is the one the program promises.
    double worst = 0;
    for (const auto& p : kPlaces)
        for (const auto& d : kDates) {
            ProgramState s;
            SetNoon(s, d[0], d[1], d[2], p);
            test::NovaEngine e(s);
            e.CalcAstroTime();
            e.CalcChart(0);
            ln_lnlat_posn obs{p.lonDeg, p.latDeg};
            const RiseSetTimes t = SunRiseSet(s, e, {});
            ASSERT_EQ(t.status, kRiseSetNormal);
            auto rst = [&](double jd) {
                ln_rst_time r{};
                ln_get_solar_rst(jd, &obs, &r);
                return r;
            };
            const double jd = e.ChartJD();
            const double gaps[] = {
                BestGap(t.rise, jd, p.zoneMin, [&](double j) { return rst(j).rise; }),
                BestGap(t.set, jd, p.zoneMin, [&](double j) { return rst(j).set; }),
                BestGap(t.transit, jd, p.zoneMin, [&](double j) { return rst(j).transit; })};
            for (double g : gaps) {
                EXPECT_LT(g * 60, 2.0) << p.latDeg << " " << d[0] << "-" << d[1];
                worst = std::max(worst, g * 60);
            }
        }
    std::printf("largest gap of the Sun to libnova: %.2f min\n", worst);
}

// libnova's own lunar rise works in the J2000 frame and interpolates from three midnights,
// which puts it several minutes off (up to 20 at 60° north); the Moon is checked against
// PyEphem instead (tools/make_moon_rise_fixture.py wrote the values).
TEST(RiseSet, MoonAgreesWithPyEphemWithinTwoMinutes) {
    std::vector<std::string> lines;
    ASSERT_TRUE(
        ReadTextLines(fs::path(qor::test::FixturesDir()) / "moon_rise_set.txt", lines).ok());
    int cases = 0;
    double worst = 0;
    for (const auto& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<double> f;
        for (int k = 0; k < 12; ++k) f.push_back(std::stod(CutField(line, ';', k)));
        const Place p{f[0], f[1], static_cast<int>(f[2])};
        ProgramState s;
        SetNoon(s, static_cast<int>(f[3]), static_cast<int>(f[4]), static_cast<int>(f[5]), p);
        test::NovaEngine e(s);
        e.CalcAstroTime();
        e.CalcChart(0);
        const RiseSetTimes t = MoonRiseSet(s, e, {});
        ASSERT_EQ(t.status, kRiseSetNormal) << line;
        const double gaps[] = {std::min(HourGap(t.rise, f[6]), HourGap(t.rise, f[7])),
                               std::min(HourGap(t.set, f[8]), HourGap(t.set, f[9])),
                               std::min(HourGap(t.transit, f[10]), HourGap(t.transit, f[11]))};
        for (double g : gaps) {
            // Two minutes: the model ignores ΔT and the Moon's nutation (some arc-seconds).
            EXPECT_LT(g * 60, 2.0) << line;
            worst = std::max(worst, g * 60);
        }
        ++cases;
    }
    EXPECT_EQ(cases, 20);
    std::printf("largest gap of the Moon to PyEphem: %.2f min\n", worst);
}

TEST(RiseSet, PolarDayAndNightEndWithAStatus) {
    struct Case {
        double lat;
        int month;
        int body;
        int status;
    } cases[] = {
        {80, 6, 1, kNeverSets},   {80, 12, 1, kNeverRises}, {-75, 6, 1, kNeverRises},
        {-75, 12, 1, kNeverSets}, {89, 6, 1, kNeverSets},
    };
    for (const auto& c : cases) {
        ProgramState s;
        SetNoon(s, 2024, c.month, 21, {c.lat, 15.0, 60});
        test::NovaEngine e(s);
        e.CalcAstroTime();
        e.CalcChart(0);
        const RiseSetTimes t = SunRiseSet(s, e, {});
        EXPECT_EQ(t.status, c.status) << c.lat << " " << c.month;
        EXPECT_EQ(t.rise, 0.0);
        EXPECT_GE(t.transit, 0.0);
        EXPECT_LT(t.transit, 24.0);
    }
    // The Moon at 80° north: circling above or below the horizon whenever its declination
    // is well beyond 10°, rising and setting only near the equator (days of March 2024).
    for (int day = 1; day <= 28; ++day) {
        ProgramState s;
        SetNoon(s, 2024, 3, day, {80, 15.0, 60});
        test::NovaEngine e(s);
        e.CalcAstroTime();
        e.CalcChart(0);
        const double dec = e.Body(2)[kBodyDec] / kDeg;
        const int status = MoonRiseSet(s, e, {}).status;
        if (dec > 12) {
            EXPECT_EQ(status, kNeverSets) << day;
        } else if (dec < -12) {
            EXPECT_EQ(status, kNeverRises) << day;
        } else if (std::fabs(dec) < 8) {
            EXPECT_EQ(status, kRiseSetNormal) << day;
        }
    }
}

TEST(RiseSet, LeavesTheBodyAndParallaxAsTheyWere) {
    ProgramState s;
    SetNoon(s, 2024, 3, 20, {52.5, 13.4, 60});
    test::NovaEngine e(s);
    e.CalcAstroTime();
    e.CalcChart(0);
    const double T = e.ChartT();
    const double sun = e.PlanetLon()[1];
    SunRiseSet(s, e, {});
    EXPECT_EQ(e.ChartT(), T);
    EXPECT_TRUE(e.HorParallax());
    EXPECT_NEAR(e.PlanetLon()[1], sun, 1e-8); // libnova caches its nutation by date
}

TEST(RiseSet, TransitAfterZoneMidnightWraps) {
    // At longitude 170° W with zone +12 h the Sun culminates near 23:20 zone time + 24 h;
    // it is shown within the day.
    ProgramState s;
    SetNoon(s, 2024, 3, 20, {0.0, -170.0, 720});
    test::NovaEngine e(s);
    e.CalcAstroTime();
    e.CalcChart(0);
    const RiseSetTimes t = SunRiseSet(s, e, {});
    EXPECT_GE(t.transit, 0.0);
    EXPECT_LT(t.transit, 24.0);
    EXPECT_NEAR(t.transit, 12 + 170 / 15.0 + 12 - 24 + 0.12, 0.2);
}

} // namespace
} // namespace astrclcs_test
} // namespace qor
