// The year tables without a window: sunrises and sunsets and the Moon's rises and sets against
// python3-ephem, polar days and nights, new and full moons against Meeus, the lunar days, the
// apogees and perigees against a minute-by-minute scan of python3-ephem, the ingresses and
// stations of the Sun, Mercury and Pluto, and the chart state as it was afterwards.
#include "forecast/YearTables.h"
#include "support/SourceDirs.h"

#include "ForecastTestSupport.h"

#include "core/AstroMath.h"
#include "core/BodyMotion.h"
#include "core/Formats.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "support/RecordingReport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qor::forecast {
namespace {

constexpr double kJd2024 = 2460310.5; // 2024 January 1, 0h UT

// A python3-ephem line of the reference fixture.
struct Reference {
    std::string body, kind;
    double horizon = 0; // arc-minutes (the Sun)
    int sign = 0;       // the sign entered (Mercury)
    double jd = 0, km = 0;
};

std::vector<Reference> ReadReference() {
    std::vector<Reference> out;
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "year_tables_reference.txt");
    EXPECT_TRUE(in) << "year_tables_reference.txt";
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        Reference r;
        f >> r.body;
        if (r.body == "sun") f >> r.horizon >> r.kind >> r.jd;
        if (r.body == "moon") f >> r.kind >> r.jd;
        if (r.body == "apsis") f >> r.kind >> r.jd >> r.km;
        if (r.body == "mercury") {
            f >> r.kind;
            if (r.kind == "ingress")
                f >> r.sign >> r.jd;
            else {
                std::string dir;
                f >> dir >> r.jd;
                r.kind += dir;
            }
        }
        out.push_back(r);
    }
    return out;
}

// Minutes of a "hh:mm" field (the hour blank-padded); -1 when the field holds no time.
int MinutesOf(const std::string& line, std::size_t at, std::size_t width) {
    if (line.size() <= at) return -1;
    const std::string f = line.substr(at, width);
    const std::size_t colon = f.find(':');
    if (colon == std::string::npos) return -1;
    try {
        return std::stoi(f.substr(0, colon)) * 60 + std::stoi(f.substr(colon + 1, 2));
    } catch (...) {
        return -1;
    }
}

// The last whole minute before a moment, counted from 0h UT of its day; and its day of 2024.
int MinuteOfDay(double jd, double zoneMinutes = 0) {
    const double local = jd + zoneMinutes / 1440;
    return static_cast<int>(std::floor((local - std::floor(local - 0.5) - 0.5) * 1440 + 1e-7));
}
int DayOf2024(double jd, double zoneMinutes = 0) {
    return static_cast<int>(std::floor(jd + zoneMinutes / 1440 - kJd2024)) + 1;
}

// libswe's rises and sets of the Sun (1) or the Moon (2) between two universal-time Julian
// days, in the order of time: the centre at -50' without refraction (the altitude the tables
// use), topocentric, from libswe's own analytical ephemeris.
struct SweEvent {
    double jd = 0;
    bool rise = false;
};
std::vector<SweEvent> SweRisesAndSets(int body, double jdFrom, double jdTo, double latDeg,
                                      double lonDeg) {
    double geopos[3] = {lonDeg, latDeg, 0};
    std::vector<SweEvent> out;
    for (const bool rise : {true, false}) {
        const int kind =
            (rise ? SE_CALC_RISE : SE_CALC_SET) | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;
        for (double t = jdFrom; t < jdTo;) {
            double at = 0;
            char err[256] = {};
            const int r =
                swe_rise_trans_true_hor(t, body == 1 ? SE_SUN : SE_MOON, nullptr, SEFLG_MOSEPH,
                                        kind, geopos, 0, 0, -50.0 / 60, &at, err);
            if (r == -2) { // neither rise nor set within the day: look a day on
                t += 1;
                continue;
            }
            EXPECT_EQ(r, 0) << err;
            if (r != 0 || at >= jdTo) break;
            out.push_back({at, rise});
            t = at + 0.001;
        }
    }
    std::sort(out.begin(), out.end(),
              [](const SweEvent& a, const SweEvent& b) { return a.jd < b.jd; });
    return out;
}

class YearTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test_support::PrepareTableState(s, dir.path(), report));
        Place(51.5, 0, 0);
    }
    void Place(double latDeg, double lonDeg, int zone) {
        s.ChartLat = latDeg * kDegToRad;
        s.ChartLong = lonDeg * kDegToRad;
        s.ChartZone = zone;
    }
    YearTableInput In(int year, double h0 = kUpperLimbWithRefraction) {
        YearTableInput in;
        in.year = year;
        in.h0 = h0;
        in.city = "Greenwich  ";
        in.lat = "51°30'N"_cp;
        in.lon = "  0°00'E"_cp;
        in.zone = " +00:00";
        return in;
    }
    std::vector<EphemerisRecord> Annual(int year) {
        ProgramState e = s;
        const auto fixed = EphemerisChart(e);
        const std::string bytes = ComputeEphemeris(e, *fixed, EphemerisKind::Annual, year);
        std::vector<EphemerisRecord> r;
        LeReader in(bytes);
        while (in.remaining() > 0) r.push_back(ReadEphemerisRecord(in));
        return r;
    }
    std::vector<std::string> Run(std::unique_ptr<YearTable> t) {
        t->Run();
        return t->Lines();
    }
    std::vector<std::string> SunTable(int year, double h0 = kUpperLimbWithRefraction) {
        return Run(MakeSunRiseSetTable(s, chart, In(year, h0)));
    }
    std::vector<std::string> MoonLog(int year) {
        return Run(MakeMoonDayLog(s, chart, In(year), Annual(year)));
    }
    std::vector<std::string> Ingresses(int point, int year, int period) {
        return Run(MakePlanetIngressLog(s, chart, In(year), point, period, opt.HelioBox));
    }

    test::TempDir dir;
    test::RecordingReport report;
    ProgramState s;
    ChartOptions opt;
    GeneralOptions gen;
    CurrentChart chart{s, opt, gen};
};

// Sunrises and sunsets at 51.5°N against python3-ephem for the three altitudes of the
// general settings: each time is the last whole minute before the event, within a minute.
TEST_F(YearTablesTest, SunTableAgainstPythonEphem) {
    const std::vector<Reference> ref = ReadReference();
    const struct {
        int riseGroup;
        double arcmin;
    } groups[] = {{0, 50}, {1, 34}, {2, 0}};
    for (const auto& g : groups) {
        const double h0 = RiseAltitudeCorrection(g.riseGroup, -1);
        EXPECT_NEAR(h0 / kDegToRad * 60, g.arcmin, 1e-9);
        const std::vector<std::string> lines = SunTable(2024, h0);
        ASSERT_EQ(lines.size(), 4u + 366);
        int compared = 0, worst = 0;
        for (const Reference& r : ref) {
            if (r.body != "sun" || r.horizon != g.arcmin) continue;
            const int day = DayOf2024(r.jd);
            if (day < 1 || day > 366) continue;
            const std::string& line = lines[3 + day];
            const int ours = r.kind == "rise" ? MinutesOf(line, 9, 5) : MinutesOf(line, 15, 6);
            EXPECT_NEAR(ours, MinuteOfDay(r.jd), 1) << g.arcmin << "' " << r.kind << " " << line;
            worst = std::max(worst, std::abs(ours - MinuteOfDay(r.jd)));
            ++compared;
        }
        EXPECT_GT(compared, 140);
        std::printf("sun %g': %d times, worst %d min\n", g.arcmin, compared, worst);
    }
    EXPECT_EQ(RiseAltitudeCorrection(7, 0.5), 0.5); // another item keeps the last value
}

// Day and night hours near an hour at the equinoxes; the night after 31 December stays
// empty; header lines.
TEST_F(YearTablesTest, SunTableLinesAndHours) {
    const std::vector<std::string> lines = SunTable(2024);
    EXPECT_EQ(lines[0], "Sunrises and sunsets of 2024");
    EXPECT_EQ(lines[1], "Greenwich  (51°30'N   0°00'E)"_cp);
    EXPECT_EQ(lines[2], "Time zone: +00:00");
    EXPECT_EQ(lines[3], "    Date  Rise  Set    Dhour Nhour");
    const std::string& mar20 = lines[3 + 80]; // 20 March
    EXPECT_EQ(mar20.substr(0, 9), "We 20/03 ");
    auto number = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', '.');
        return std::stod(text);
    };
    const double day = number(mar20.substr(21, 6));
    const double night = number(mar20.substr(27, 6));
    EXPECT_NEAR(day, 60.0, 1.5) << mar20;
    EXPECT_NEAR(night, 60.0, 1.5) << mar20;
    EXPECT_EQ(lines.back().size(), 27u) << lines.back(); // no night hour on 31 December
}

// Beyond the polar circle every day is listed: the days without sunrise and sunset say polar
// day or polar night, the others keep their times in their columns.
TEST_F(YearTablesTest, PolarDaysAndNights) {
    const struct {
        double lat;
        const char* winter;
        const char* summer;
    } cases[] = {{70, "polar night", "polar day"},
                 {78, "polar night", "polar day"},
                 {-78, "polar day", "polar night"}};
    for (const auto& c : cases) {
        Place(c.lat, 15, 60);
        const std::vector<std::string> lines = SunTable(2024);
        ASSERT_EQ(lines.size(), 4u + 366) << c.lat;
        EXPECT_EQ(lines[3 + 356].substr(9), c.winter) << c.lat; // 21 December
        EXPECT_EQ(lines[3 + 173].substr(9), c.summer) << c.lat; // 21 June
        EXPECT_GE(MinutesOf(lines[3 + 80], 9, 5), 0) << c.lat;  // 20 March has its sunrise
        EXPECT_GE(MinutesOf(lines[3 + 80], 15, 6), 0) << c.lat;
    }
}

// Murmansk (69°N) in July 2024, where the polar day has just ended: against libswe's sunrises
// and sunsets, each day's rise and set within two minutes, the day hour from its sunrise to
// the sunset that follows (after midnight here) and the night hour from that sunset to the
// next sunrise within a quarter of a minute. On 23 July the night runs 0:09-1:40 of the 24th:
// its twelfth is about 7.6 minutes, not the 126 minutes to the 24th's sunrise from the 23rd's
// own sunset just after midnight.
TEST_F(YearTablesTest, SunHoursNearThePolarDayAgainstLibswe) {
    const double lat = 68.97, lon = 33.08;
    const int zone = 180;
    Place(lat, lon, zone);
    const std::vector<std::string> lines = SunTable(2024);
    ASSERT_EQ(lines.size(), 4u + 366);
    const std::vector<SweEvent> ref = SweRisesAndSets(1, kJd2024 + 180, kJd2024 + 245, lat, lon);
    auto minuteOf = [&](double jd) { // local minutes from 0h of 1 January 2024
        return static_cast<long long>(std::floor((jd + zone / 1440.0 - kJd2024) * 1440 + 1e-7));
    };
    auto next = [&](double after, bool rise) -> const SweEvent* {
        for (const SweEvent& e : ref)
            if (e.rise == rise && e.jd > after) return e.jd - after < 1 ? &e : nullptr;
        return nullptr;
    };
    auto number = [](const std::string& line, std::size_t at) { // -1: no number there
        std::string text = line.size() < at + 6 ? "" : line.substr(at, 6);
        std::replace(text.begin(), text.end(), ',', '.');
        try {
            return std::stod(text);
        } catch (...) {
            return -1.0;
        }
    };
    int days = 0, nights = 0;
    for (int day = 190; day <= 240; ++day) { // 8 July .. 27 August
        const std::string& line = lines[3 + day];
        const SweEvent* rise = nullptr;
        const SweEvent* set = nullptr;
        for (const SweEvent& e : ref) {
            if (DayOf2024(e.jd, zone) != day) continue;
            const SweEvent*& first = e.rise ? rise : set;
            if (!first) first = &e;
        }
        if (!rise) continue; // the polar day still lasts
        EXPECT_NEAR(MinutesOf(line, 9, 5), MinuteOfDay(rise->jd, zone), 2) << line;
        if (set) {
            EXPECT_NEAR(MinutesOf(line, 15, 6), MinuteOfDay(set->jd, zone), 2) << line;
        }
        const SweEvent* dusk = next(rise->jd, false);
        ASSERT_NE(dusk, nullptr) << line;
        EXPECT_NEAR(number(line, 21), (minuteOf(dusk->jd) - minuteOf(rise->jd)) / 12.0, 0.25)
            << line;
        ++days;
        if (const SweEvent* dawn = next(dusk->jd, true)) {
            EXPECT_NEAR(number(line, 27), (minuteOf(dawn->jd) - minuteOf(dusk->jd)) / 12.0, 0.25)
                << line;
            ++nights;
        }
    }
    EXPECT_GT(days, 30);
    EXPECT_GT(nights, 30);
    const std::string& jul23 = lines[3 + 205];
    ASSERT_EQ(jul23.substr(0, 9), "Tu 23/07 ") << jul23;
    EXPECT_NEAR(number(jul23, 27), 7.6, 0.3) << jul23;
}

// Murmansk in 2024 and 2025, where the Moon stays up or down for days: each day's moonrise
// and moonset against libswe's, within three minutes; a day on which libswe has none lists
// none.
TEST_F(YearTablesTest, MoonRisesAndSetsAtMurmanskAgainstLibswe) {
    const double lat = 68.97, lon = 33.08;
    const int zone = 180;
    Place(lat, lon, zone);
    for (const int year : {2024, 2025}) {
        const std::vector<std::string> lines = MoonLog(year);
        const int days = static_cast<int>(lines.size()) - 4;
        ASSERT_EQ(days, year == 2024 ? 366 : 365);
        const double jd0 = year == 2024 ? kJd2024 : kJd2024 + 366; // 0h UT of 1 January
        const std::vector<SweEvent> ref = SweRisesAndSets(2, jd0 - 1, jd0 + days + 1, lat, lon);
        auto dayOf = [&](double jd) {
            return static_cast<int>(std::floor(jd + zone / 1440.0 - jd0)) + 1;
        };
        int compared = 0, without = 0, worst = 0;
        for (int day = 1; day <= days; ++day) {
            const std::string& line = lines[3 + day];
            for (const bool rise : {true, false}) {
                const SweEvent* first = nullptr;
                for (const SweEvent& e : ref)
                    if (e.rise == rise && dayOf(e.jd) == day) {
                        first = &e;
                        break;
                    }
                const int ours = rise ? MinutesOf(line, 9, 5) : MinutesOf(line, 15, 5);
                if (!first) {
                    EXPECT_EQ(ours, -1) << (rise ? "rise " : "set ") << line;
                    ++without;
                    continue;
                }
                const int theirs = MinuteOfDay(first->jd, zone);
                EXPECT_NEAR(ours, theirs, 3) << (rise ? "rise " : "set ") << line;
                worst = std::max(worst, std::abs(ours - theirs));
                ++compared;
            }
        }
        EXPECT_GT(compared, 350) << year;
        EXPECT_GT(without, 300) << year;
        std::printf("moon at 69N in %d: %d times, %d without, worst %d min\n", year, compared,
                    without, worst);
    }
}

// Moonrises and moonsets at 51.5°N against python3-ephem (topocentric, centre at -50'),
// within two minutes.
TEST_F(YearTablesTest, MoonRisesAndSetsAgainstPythonEphem) {
    const std::vector<std::string> lines = MoonLog(2024);
    ASSERT_EQ(lines.size(), 4u + 366);
    EXPECT_EQ(lines[0], "Moon day log for 2024");
    EXPECT_EQ(lines[3], "    Date Rise  Set   MD");
    int compared = 0, worst = 0;
    for (const Reference& r : ReadReference()) {
        if (r.body != "moon") continue;
        const int day = DayOf2024(r.jd);
        if (day < 1 || day > 366) continue;
        const std::string& line = lines[3 + day];
        const int ours = r.kind == "rise" ? MinutesOf(line, 9, 5) : MinutesOf(line, 15, 5);
        EXPECT_NEAR(ours, MinuteOfDay(r.jd), 2) << r.kind << " " << line;
        worst = std::max(worst, std::abs(ours - MinuteOfDay(r.jd)));
        ++compared;
    }
    EXPECT_GT(compared, 200);
    std::printf("moon: %d times, worst %d min\n", compared, worst);
}

// New and full moons: Meeus example 49.a (the new moon of 1977 February 18, 3h37m42s TD,
// 3h36m54s UT), the full moon of 2009 December 31 at 19:12 UT, which ends its year.
TEST_F(YearTablesTest, NewAndFullMoons) {
    std::vector<std::string> lines = MoonLog(1977);
    const std::string& feb18 = lines[3 + 49];
    ASSERT_EQ(feb18.substr(0, 9), "Fr 18/02 ");
    const std::size_t at = feb18.find("New Moon: ");
    ASSERT_NE(at, std::string::npos) << feb18;
    EXPECT_NEAR(MinutesOf(feb18, at + 10, 5), 3 * 60 + 36, 1) << feb18;
    lines = MoonLog(2009);
    const std::string& dec31 = lines.back();
    ASSERT_EQ(dec31.substr(0, 9), "Th 31/12 ");
    const std::size_t full = dec31.find("Full Moon: ");
    ASSERT_NE(full, std::string::npos) << dec31;
    EXPECT_NEAR(MinutesOf(dec31, full + 11, 5), 19 * 60 + 12, 1) << dec31;
    // Twelve or thirteen of each in a year.
    int newMoons = 0, fullMoons = 0;
    for (const std::string& l : lines) {
        newMoons += l.find("New Moon: ") != std::string::npos;
        fullMoons += l.find("Full Moon: ") != std::string::npos;
    }
    EXPECT_EQ(newMoons, 12);
    EXPECT_EQ(fullMoons, 13);
}

// The lunar day: none before the year's first new moon; 1 on the day of a new moon; one more
// on each day with a moonrise; a new moon before the day's moonrise makes the next rise the
// third lunar day.
TEST_F(YearTablesTest, LunarDays) {
    const std::vector<std::string> lines = MoonLog(2024);
    int expected = 0;
    bool bumped = false;
    for (std::size_t k = 4; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        const bool newMoon = l.find("New Moon: ") != std::string::npos;
        const int rise = MinutesOf(l, 9, 5);
        if (newMoon)
            expected = 1;
        else if (expected != 0 && rise >= 0)
            expected += bumped ? 2 : 1;
        bumped = false;
        const std::string number = l.substr(21, 2);
        if (expected != 0 && rise >= 0)
            EXPECT_EQ(number, IntToStrW(expected, 2)) << l;
        else
            EXPECT_EQ(number, " .") << l;
        if (newMoon && rise >= 0) {
            const int phase = MinutesOf(l, l.find("New Moon: ") + 10, 5);
            bumped = phase < rise;
        }
    }
    EXPECT_EQ(lines[4].substr(21, 2), " ."); // 1 January 2024, before the new moon of the 11th
}

// Murmansk (69°N) in 2025: the Moon stays up or down for days, and the log still lists every
// day of the year.
TEST_F(YearTablesTest, MoonLogBeyondThePolarCircle) {
    Place(68.97, 33.08, 180);
    const std::vector<std::string> lines = MoonLog(2025);
    ASSERT_EQ(lines.size(), 4u + 365);
    int withoutRiseOrSet = 0;
    for (std::size_t k = 4; k < lines.size(); ++k)
        withoutRiseOrSet += MinutesOf(lines[k], 9, 5) < 0 && MinutesOf(lines[k], 15, 5) < 0;
    EXPECT_GT(withoutRiseOrSet, 10);
    EXPECT_EQ(lines.back().substr(0, 9), "We 31/12 ");
}

// Apogees and perigees against python3-ephem's minute-by-minute distance: within 30 minutes
// and 80 km (the abridged lunar theory's distance is off by up to about 50 km). The first
// extreme after 10 December 2023 (and 2024) is a perigee: each line pairs an apogee with the
// perigee before it; after 10 December 2018 an apogee comes first: with the perigee after it.
TEST_F(YearTablesTest, ApogeesAndPerigees) {
    std::vector<Reference> ref;
    for (const Reference& r : ReadReference())
        if (r.body == "apsis") ref.push_back(r);
    ASSERT_EQ(ref.size(), 29u);
    ASSERT_EQ(ref[0].kind, "perigee");
    auto check = [](const std::string& field, const Reference& r) {
        // "dd.mm.yyyy  hh:mm  12Leo35  405123.456"
        const int day = std::stoi(field.substr(0, 2)), month = std::stoi(field.substr(3, 2));
        const int year = std::stoi(field.substr(6, 4));
        DateTimeRec d;
        d.Year = year, d.Month = month, d.Day = day;
        const double jd = JulianDayOf(d) + MinutesOf(field, 12, 5) / 1440.0;
        EXPECT_NEAR((jd - r.jd) * 1440, 0, 30) << field << " " << r.kind;
        EXPECT_NEAR(std::stod(field.substr(26, 12)), r.km, 80) << field;
        std::printf("%s %s: %+.0f min, %+.1f km\n", r.kind.c_str(), field.substr(0, 17).c_str(),
                    (jd - r.jd) * 1440, std::stod(field.substr(26, 12)) - r.km);
    };
    std::vector<std::string> lines = Run(MakeMoonApsidesTable(s, chart, In(2024)));
    ASSERT_EQ(lines.size(), 3u + 14);
    EXPECT_EQ(lines[0], "Moon apogees and perigees of 2024");
    EXPECT_EQ(lines[2], std::string(28, ' ') + "Apogee(km)" + std::string(31, ' ') + "Perigee(km)");
    for (int k = 0; k < 14; ++k) {
        check(lines[3 + k].substr(0, 38), ref[2 * k + 1]); // the apogee after
        check(lines[3 + k].substr(41, 38), ref[2 * k]);    // the perigee before
    }
    EXPECT_EQ(lines[3].substr(19, 7), "13Vir37") << lines[3]; // the Moon's place, 1 January
    lines = Run(MakeMoonApsidesTable(s, chart, In(2025)));
    ASSERT_EQ(lines.size(), 3u + 14);
    check(lines[3].substr(0, 38), ref[27]);  // 24 December 2024
    check(lines[3].substr(41, 38), ref[26]); // 12 December 2024
    lines = Run(MakeMoonApsidesTable(s, chart, In(2019)));
    ASSERT_EQ(lines.size(), 3u + 14);
    EXPECT_EQ(lines[3].substr(0, 10), "12.12.2018") << lines[3];
    EXPECT_EQ(lines[3].substr(41, 10), "24.12.2018") << lines[3];
}

// The Sun's ingresses of 2024 against the equinoxes and solstices of the US Naval Observatory,
// within a minute; a zone of +03:00 moves every line by three hours.
TEST_F(YearTablesTest, SunIngressesAtTheEquinoxesAndSolstices) {
    std::vector<std::string> lines = Ingresses(1, 2024, 1);
    EXPECT_EQ(lines[0], "Ingresses of Sun from 2024");
    EXPECT_EQ(lines[1], "System: Geocentric");
    ASSERT_EQ(lines.size(), 3u + 12);
    const struct {
        const char* date;
        int minutes;
        const char* sign;
    } usno[] = {{"20.03.2024", 3 * 60 + 6, "Ari"},
                {"20.06.2024", 20 * 60 + 51, "Cnc"},
                {"22.09.2024", 12 * 60 + 44, "Lib"},
                {"21.12.2024", 9 * 60 + 21, "Cap"}};
    for (const auto& u : usno) {
        bool found = false;
        for (const std::string& l : lines)
            if (l.substr(0, 10) == u.date && l.substr(l.size() - 3) == u.sign) {
                EXPECT_NEAR(MinutesOf(l, 12, 5), u.minutes, 1) << l;
                found = true;
            }
        EXPECT_TRUE(found) << u.date;
    }
    s.ChartZone = 180;
    const std::vector<std::string> east = Ingresses(1, 2024, 1);
    ASSERT_EQ(east.size(), lines.size());
    for (std::size_t k = 3; k < lines.size(); ++k) {
        const int utc = MinutesOf(lines[k], 12, 5), local = MinutesOf(east[k], 12, 5);
        EXPECT_EQ((local - utc + 1440) % 1440, 180) << lines[k] << " / " << east[k];
    }
}

// Mercury's ingresses and stations of 2024 against a scan of python3-ephem: ingresses within
// a minute; stations within 5 minutes (the motion is nearly nil there, so a hundredth of an
// arc-second a day between the two programs' speeds moves a station by minutes; measured 1.5
// to 2.3).
TEST_F(YearTablesTest, MercuryIngressesAndStations) {
    const std::vector<std::string> lines = Ingresses(3, 2024, 1);
    std::vector<std::string> ingresses, stations;
    for (std::size_t k = 3; k < lines.size(); ++k)
        (lines[k].find(" > ") != std::string::npos ? ingresses : stations).push_back(lines[k]);
    std::vector<Reference> refIngress, refStation;
    for (const Reference& r : ReadReference())
        if (r.body == "mercury") (r.kind == "ingress" ? refIngress : refStation).push_back(r);
    ASSERT_EQ(ingresses.size(), refIngress.size());
    ASSERT_EQ(stations.size(), refStation.size());
    static const char* const abbr[] = {"Ari", "Tau", "Gem", "Cnc", "Leo", "Vir",
                                       "Lib", "Sco", "Sgr", "Cap", "Aqr", "Psc"};
    for (std::size_t k = 0; k < ingresses.size(); ++k) {
        const std::string& l = ingresses[k];
        EXPECT_EQ(DayOf2024(refIngress[k].jd) - 1,
                  AnnualRecordIndex(2024, std::stoi(l.substr(3, 2)), std::stoi(l.substr(0, 2))))
            << l;
        EXPECT_NEAR(MinutesOf(l, 12, 5), std::round(MinuteOfDay(refIngress[k].jd) + 0.5), 1) << l;
        EXPECT_EQ(l.substr(20, 3), abbr[refIngress[k].sign]) << l;
    }
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const std::string& l = stations[k];
        EXPECT_EQ(l.substr(17, 3), refStation[k].kind == "stationD" ? " D " : " R ") << l;
        const int day =
            AnnualRecordIndex(2024, std::stoi(l.substr(3, 2)), std::stoi(l.substr(0, 2)));
        const double ours = day * 1440.0 + MinutesOf(l, 12, 5);
        const double theirs = (refStation[k].jd - kJd2024) * 1440;
        EXPECT_NEAR(ours, theirs, 5) << l;
        std::printf("station %s: %+.1f min\n", l.substr(0, 17).c_str(), ours - theirs);
    }
    // Sorted by time.
    for (std::size_t k = 4; k < lines.size(); ++k) {
        const int a = AnnualRecordIndex(2024, std::stoi(lines[k - 1].substr(3, 2)),
                                        std::stoi(lines[k - 1].substr(0, 2))) *
                          1440 +
                      MinutesOf(lines[k - 1], 12, 5);
        const int b = AnnualRecordIndex(2024, std::stoi(lines[k].substr(3, 2)),
                                        std::stoi(lines[k].substr(0, 2))) *
                          1440 +
                      MinutesOf(lines[k], 12, 5);
        EXPECT_LE(a, b) << lines[k];
    }
}

// libswe's stations of a planet between two universal-time Julian days: where its apparent
// speed in longitude (planetary file, the Sun's bending of the light left out, as here)
// changes sign, to a second; each with true when the planet turns direct.
std::vector<std::pair<double, bool>> SweStations(int body, double jdFrom, double jdTo) {
    char err[256];
    auto speed = [&](double jd) {
        double x[6];
        const int got =
            swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, x, err);
        EXPECT_TRUE(got >= 0 && (got & SEFLG_SWIEPH)) << err;
        return x[3];
    };
    std::vector<std::pair<double, bool>> out;
    double a = jdFrom, va = speed(a);
    for (double b = jdFrom + 0.5; b <= jdTo; b += 0.5) {
        const double vb = speed(b);
        if ((va < 0) != (vb < 0)) {
            double lo = a, hi = b;
            while (hi - lo > 1.0 / 86400) {
                const double mid = (lo + hi) / 2;
                ((speed(mid) < 0) == (va < 0) ? lo : hi) = mid;
            }
            out.emplace_back((lo + hi) / 2, vb >= 0);
        }
        a = b;
        va = vb;
    }
    return out;
}

// The stations of 2026, Mercury to Pluto, against libswe's: within 2 minutes for Mercury to
// Mars, 10 minutes for the slow planets, whose speed crosses zero so slowly that 1e-6°/day
// moves the station by minutes. A speed that misses the change of the light time, of the
// aberration or of the nutation (about 1e-4°/day each) came 1 to 104 minutes late.
TEST_F(YearTablesTest, StationsAgainstLibswe) {
    constexpr double kJd2026 = 2461041.5;
    static const int kSwe[] = {0, 0, 0, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN,
                               SE_URANUS, SE_NEPTUNE, SE_PLUTO};
    for (int point = 3; point <= 10; ++point) {
        std::vector<std::string> stations;
        const std::vector<std::string> lines = Ingresses(point, 2026, 1);
        for (std::size_t k = 3; k < lines.size(); ++k)
            if (lines[k].find(" > ") == std::string::npos) stations.push_back(lines[k]);
        const auto ref = SweStations(kSwe[point], kJd2026, kJd2026 + 365);
        ASSERT_EQ(stations.size(), ref.size()) << point;
        const double tolerance = point <= 5 ? 2 : 10;
        for (std::size_t k = 0; k < stations.size(); ++k) {
            const std::string& l = stations[k];
            EXPECT_EQ(l.substr(17, 3), ref[k].second ? " D " : " R ") << l;
            const int day = AnnualRecordIndex(2026, std::stoi(l.substr(3, 2)),
                                              std::stoi(l.substr(0, 2)));
            // The line's minute is the moment rounded to the minute.
            const double ours = day * 1440.0 + MinutesOf(l, 12, 5);
            const double theirs = (ref[k].first - kJd2026) * 1440;
            EXPECT_NEAR(ours, theirs, tolerance) << point << ": " << l;
            std::printf("point %d station %s: %+.1f min\n", point, l.substr(0, 17).c_str(),
                        ours - theirs);
        }
    }
}

// Pluto over 13 years from 2012: its entry into Aquarius on 23 March 2023, the return on
// 11 June, the entry of 21 January 2024, the return of 1 September and the entry of
// 19 November 2024 (a coarse step of 123 days alone misses the pair around a station); two
// stations a year.
TEST_F(YearTablesTest, PlutoAroundItsStations) {
    const std::vector<std::string> lines = Ingresses(10, 2012, 13);
    std::vector<std::string> ingresses;
    int stations = 0;
    for (std::size_t k = 3; k < lines.size(); ++k) {
        if (lines[k].find(" > ") != std::string::npos)
            ingresses.push_back(lines[k].substr(0, 10) + lines[k].substr(17));
        else
            ++stations;
    }
    EXPECT_EQ(ingresses,
              (std::vector<std::string>{"23.03.2023 > Aqr", "11.06.2023 > Cap", "21.01.2024 > Aqr",
                                        " 1.09.2024 > Cap", "19.11.2024 > Aqr"}));
    EXPECT_EQ(stations, 26);
}

// The Sun and the Moon have no stations; a heliocentric chart's Mercury has none either, and
// the header says which system.
TEST_F(YearTablesTest, WhoHasStations) {
    for (int point : {1, 2}) {
        const std::vector<std::string> lines = Ingresses(point, 2024, 1);
        for (std::size_t k = 3; k < lines.size(); ++k)
            EXPECT_NE(lines[k].find(" > "), std::string::npos) << lines[k];
        EXPECT_GE(lines.size(), point == 2 ? 3u + 160 : 3u + 12);
    }
    opt.HelioBox = true;
    CurrentChart helio(s, opt, gen);
    const std::vector<std::string> lines =
        Run(MakePlanetIngressLog(s, helio, In(2024), 3, 1, true));
    EXPECT_EQ(lines[1], "System: Heliocentric");
    for (std::size_t k = 3; k < lines.size(); ++k)
        EXPECT_NE(lines[k].find(" > "), std::string::npos) << lines[k];
    EXPECT_GT(lines.size(), 3u + 40); // four laps of the zodiac
    // A period of 0 lists nothing.
    EXPECT_EQ(Ingresses(5, 2024, 0).size(), 3u);
}

TEST_F(YearTablesTest, PlanetNamesAndFiles) {
    s.EnglishMode = false;
    EXPECT_EQ(IngressPlanetOf(s, "Меркурий"_cp), 3);
    EXPECT_EQ(IngressPlanetOf(s, "  Плутон "_cp), 10);
    EXPECT_EQ(IngressPlanetOf(s, "Mercury"), 0);
    EXPECT_EQ(IngressPlanetOf(s, ""), 0);
    EXPECT_TRUE(s.GlyphNames);
    s.EnglishMode = true;
    EXPECT_EQ(IngressPlanetOf(s, "Mercury"), 3);
    EXPECT_EQ(IngressPlanetOf(s, "Vulcan"), 0);
    EXPECT_EQ(IngressLogFileName(10, 2012, 13), "Wrk\\IngresPluto2012_13.txt");
    EXPECT_EQ(MoonDayLogFileName(2024), "Wrk\\Moon2024.wrk");
    EXPECT_EQ(SunTableFileName(33), "Wrk\\Sun0033.wrk");
    EXPECT_EQ(ApsidesTableFileName(-44), "Wrk\\Map-0044.wrk");
    EXPECT_EQ(MaxSpeedText(2), " 15°14'39\""_cp);
    EXPECT_EQ(MaxSpeedText(3), "  2°12' 7\""_cp);
    EXPECT_EQ(MaxSpeedText(11), "");
    EXPECT_NEAR(MaxDailyMotion(10) / kDegToRad, 2 / 60.0 + 26 / 3600.0, 1e-12);
}

// Every table leaves the chart moment, the parallax switch and the naming switches as they
// were, stretch by stretch.
TEST_F(YearTablesTest, ChartStateAsItWas) {
    s.ChartYear = 1990, s.ChartMonth = 6, s.ChartDay = 15, s.ChartHour = 21;
    s.GlyphNames = true;
    s.ShortNames = false;
    gen.HorParallax = true;
    CurrentChart parallax(s, opt, gen);
    std::vector<std::unique_ptr<YearTable>> tables;
    tables.push_back(MakeSunRiseSetTable(s, parallax, In(2024)));
    tables.push_back(MakeMoonApsidesTable(s, parallax, In(2024)));
    tables.push_back(MakePlanetIngressLog(s, parallax, In(2024), 4, 1, false));
    tables.push_back(MakeMoonDayLog(s, parallax, In(2024), Annual(2024)));
    for (auto& t : tables) {
        int steps = 0;
        while (!t->Done()) {
            t->Step();
            ++steps;
            ASSERT_EQ(s.ChartYear, 1990);
            ASSERT_EQ(s.ChartHour, 21);
            ASSERT_EQ(s.ContextDepth, 0);
            ASSERT_TRUE(parallax.HorParallax());
            ASSERT_TRUE(s.GlyphNames);
            ASSERT_FALSE(s.ShortNames);
            ASSERT_EQ(t->Reached().size(), 10u) << t->Reached();
        }
        EXPECT_GT(steps, 3);
    }
}

} // namespace
} // namespace qor::forecast
