/*
 * Finds the day of the Moon, the solar-calendar year and day, and the planetary hours at the chart
 * moment by moving the chart's moment through iterative and rise/set searches. MoonDayCount,
 * SunYearStart, SunDayNumber and FindPlanetaryHours hold a ChartStateGuard, so the chart is
 * restored on every return. Inside them, ChartContextGuard scopes bring the moment back between
 * searches, while SearchRiseSet leaves the moment where it found a rise or set so the next search
 * can start from there. Places come from CurrentChart with geocentric options. SunDayNumber needs
 * the SunYear that SunYearStart returns.
 */
#include "core/MoonSunDays.h"

#include "core/AstroMath.h"
#include "core/ChartEngine.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/RiseSet.h"
#include "core/Stepping.h"

#include <cmath>

namespace qor {

namespace {

// Body indices into PlanetLon, PlanetSpeed and Body, also passed to the rise/set searches.
constexpr int kSun = 1, kMoon = 2;
// Limit on the equinox iteration: after 50 steps with none of 1 second or less, found stays false.
constexpr int kMaxPasses = 50;

// Copy of the options with horizontal parallax off; the new-Moon and equinox searches pass default
// GeneralOptions through it.
GeneralOptions WithoutParallax(const GeneralOptions& gen) {
    GeneralOptions g = gen;
    g.HorParallax = false;
    return g;
}

// A rise (rising) or set of body n searched from the chart moment; the moment is left there.
FoundMoment SearchRiseSet(ProgramState& s, const ChartOptions& geo, const GeneralOptions& gen,
                          int n, bool rising, bool forward) {
    FoundMoment m;
    // rising chooses FindRiseSet over FindRiseSet2; forward chooses the direction of the search.
    // When nothing is found, jdUT stays 0 and text stays empty.
    m.found = rising ? FindRiseSet(s, geo, gen, n, forward) : FindRiseSet2(s, geo, gen, n, forward);
    if (m.found) {
        m.jdUT = ChartMomentJD(s);
        m.text = ChartDateTimeLine(s);
    }
    return m;
}

// The same inside its own context: the chart moment comes back.
FoundMoment RiseSetFromMoment(ProgramState& s, const ChartOptions& geo, const GeneralOptions& gen,
                              int n, bool rising, bool forward) {
    // The guard restores the moment on return, after SearchRiseSet has already read the found
    // moment into the result.
    ChartContextGuard keep(s);
    return SearchRiseSet(s, geo, gen, n, rising, forward);
}

// The moment is set to a whole hour. UpdateCalendarForYear then recomputes the calendar state that
// depends on the new year.
void SetMoment(AstroDat& s, int year, int month, int day, int hour) {
    s.ChartYear = year;
    s.ChartMonth = month;
    s.ChartDay = day;
    s.ChartHour = hour;
    s.ChartMinute = 0;
    s.ChartSecond = 0;
    UpdateCalendarForYear(s);
}

// "hh:mm:ss" of a universal-time Julian day in a zone (minutes east), to the nearest second.
std::string ZoneTimeText(double jdUT, int zoneMinutes) {
    // The +0.5 moves the day boundary from noon to midnight. Example: jdUT 2451545.0 in zone 180
    // gives local 2451545.625; the fraction 0.625 is 54000 s, shown as "15:00:00".
    const double local = jdUT + zoneMinutes / 1440.0 + 0.5;
    long long sec = RoundEven((local - std::floor(local)) * 86400);
    // A moment that rounds up to 86400 s wraps to 0 ("00:00:00"); the double modulo also keeps sec
    // non-negative.
    sec = ((sec % 86400) + 86400) % 86400;
    return IntToStrZ(sec / 3600, 2) + ":" + IntToStrZ(sec / 60 % 60, 2) + ":" +
           IntToStrZ(sec % 60, 2);
}

} // namespace

// Turns off the heliocentric and horizontal boxes, sets ExterrBody to 0 and clears the
// ComputeParts hook, so the search charts compute only plain geocentric places.
ChartOptions GeocentricOptions(const ChartOptions& opt) {
    ChartOptions o = opt;
    o.HelioBox = false;
    o.HorizontalBox = false;
    o.ExterrBody = 0;
    o.ComputeParts = nullptr;
    return o;
}

LunationSearch FindPreviousNewMoon(ProgramState& s, const ChartOptions& opt, int maxSteps) {
    CurrentChart e(s, GeocentricOptions(opt), WithoutParallax(GeneralOptions{}));
    e.CalcAstroTime();
    e.CalcChart(kSun);
    e.CalcChart(kMoon);
    // The Moon's age estimated from its mean motion; at the conjunction itself, no step.
    const double age =
        Angle0To2Pi(e.PlanetLon()[kMoon] - e.PlanetLon()[kSun]) / e.PlanetSpeed()[kMoon];
    // Angle0To2Pi keeps the elongation in 0..2π, so the first step −age never points forward.
    // Example: an elongation of 1.57 rad at 0.23 rad a day gives age 6.8, so the first step is 6.8
    // days back. RefineLunation carries on for at most maxSteps steps.
    return RefineLunation(s, e, false, -age, maxSteps);
}

MoonDay MoonDayCount(ProgramState& s, const ChartOptions& opt, const GeneralOptions& gen) {
    MoonDay d;
    // Restores the whole chart on every return, including the early returns below.
    ChartStateGuard keep(s);
    const ChartOptions geo = GeocentricOptions(opt);
    // Read before any search moves the moment.
    const double now = ChartMomentJD(s);
    {
        // The new-Moon and first-rise searches move the moment. When this scope closes, the moment
        // returns to now, so the backward search at the next step starts from the chart moment.
        ChartContextGuard atNewMoon(s);
        d.newMoon = FindPreviousNewMoon(s, geo);
        if (!d.newMoon.converged) return d;
        // Searches forward from the new Moon, where FindPreviousNewMoon left the moment: the first
        // moonrise after it.
        d.firstRise = SearchRiseSet(s, geo, gen, kMoon, true, true);
    }
    if (!d.firstRise.found) return d;
    // Before the first moonrise the count is day 1, and no backward search is made.
    if (now < d.firstRise.jdUT) {
        d.day = 1;
        return d;
    }
    d.lastRiseSearched = true;
    d.lastRise = RiseSetFromMoment(s, geo, gen, kMoon, true, false);
    if (!d.lastRise.found) return d;
    // Example: the last rise is 5.2 days after the first, 5.2 / 1.03658 ≈ 5.02 rounds to 5, plus 2
    // gives day 7. If the last rise is the first rise, the result is day 2. The clamp keeps the
    // result in 1..30.
    const long long day = RoundEven((d.lastRise.jdUT - d.firstRise.jdUT) / kMoonDayLength) + 2;
    d.day = static_cast<int>(day < 1 ? 1 : day > 30 ? 30 : day);
    return d;
}

EquinoxSearch FindVernalEquinox(ProgramState& s, const ChartOptions& opt, int year) {
    EquinoxSearch r;
    CurrentChart e(s, GeocentricOptions(opt), WithoutParallax(GeneralOptions{}));
    // The iteration starts at 22 March, 12:00 of the year.
    SetMoment(s, year, 3, 22, 12);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        e.CalcAstroTime();
        e.CalcChart(kSun);
        // AngleFromMinusPi maps the longitude to −π..π, so a Sun just short of 0 gives a negative
        // distance. Example: −0.01 rad at 0.0172 rad a day gives −0.58 days, and the step below
        // moves the moment 0.58 days forward.
        const double days = AngleFromMinusPi(e.PlanetLon()[kSun]) / e.PlanetSpeed()[kSun];
        if (std::abs(days) * 86400 <= 1) {
            r.found = true;
            break;
        }
        StepMomentDays(s, -days);
    }
    // Read even when not found: the moment after the last step.
    r.jdUT = ChartMomentJD(s);
    r.text = ChartDateTimeLine(s);
    return r;
}

int SunYearTotem(int year) {
    // The double modulo maps negative years into 0..31. Examples: 2018 → 2032 mod 32 = 16 → totem
    // 17; −15 → −1 → 31 → totem 32.
    return ((year + 14) % 32 + 32) % 32 + 1; // years before the era too
}

SunYear SunYearStart(ProgramState& s, const ChartOptions& opt, const GeneralOptions& gen) {
    SunYear y;
    ChartStateGuard keep(s);
    const ChartOptions geo = GeocentricOptions(opt);
    const double now = ChartMomentJD(s);
    int year = s.ChartYear;
    // At most passes.size() years are tried: the chart's year, then the year before it.
    for (std::size_t pass = 0; pass < y.passes.size(); ++pass, --year) {
        ChartContextGuard inYear(s);
        SunYearPass& p = y.passes[pass];
        // Counts the passes tried, including one that ends in a failed search.
        y.passCount = static_cast<int>(pass) + 1;
        p.year = year;
        p.totem = SunYearTotem(year);
        p.equinox = FindVernalEquinox(s, geo, year);
        if (!p.equinox.found) return y;
        // Searches forward from the equinox moment, where FindVernalEquinox left the chart.
        p.start = SearchRiseSet(s, geo, gen, kSun, true, true);
        if (!p.start.found) return y;
        // A start after now sends the search one year back. Example: on 10 March the year's start
        // is still ahead, so the second pass tries the previous year. If both starts lie ahead,
        // found stays false.
        if (p.start.jdUT <= now) {
            y.found = true;
            y.totem = p.totem;
            y.startJD = p.start.jdUT;
            return y;
        }
    }
    return y;
}

SunDay SunDayNumber(ProgramState& s, const ChartOptions& opt, const GeneralOptions& gen,
                    const SunYear& year) {
    SunDay d;
    if (!year.found) return d;
    ChartStateGuard keep(s);
    // The last sunrise before the chart moment, searched backwards from it.
    d.lastRise = SearchRiseSet(s, GeocentricOptions(opt), gen, kSun, true, false);
    if (!d.lastRise.found) return d;
    // Example: the year starts at 2460390.25 and the last rise is at 2460420.26; 30.01 + 1 rounds
    // to 31, which is month 2, day 1. A last rise that is the start itself gives day 1.
    const long long n = RoundEven(d.lastRise.jdUT - year.startJD + 1);
    // n < 1 when the last sunrise is earlier than the year's start.
    if (n < 1) return d;
    d.found = true;
    d.number = static_cast<int>(n);
    d.month = (d.number - 1) / 30 + 1;
    d.dayOfMonth = (d.number - 1) % 30 + 1;
    return d;
}

int PlanetaryHourRuler(int weekDay, int hour, bool night) {
    // The Chaldean order, from the slowest planet to the fastest.
    static constexpr int kChaldean[7] = {7, 6, 5, 1, 4, 3, 2};
    // The place in that order of each weekday's planet: Sunday the Sun .. Saturday Saturn.
    static constexpr int kWeekDayPlace[7] = {3, 6, 2, 5, 1, 4, 0};
    if (weekDay < 0 || weekDay > 6 || hour < 1 || hour > 12) return 1;
    const int k = (night ? 12 : 0) + hour - 1; // hours since the day's first
    // Example: Sunday (place 3), day hour 1 gives kChaldean[3] = 1, the Sun. For the night's hour
    // 1, k = 12 and (3 + 12) mod 7 = 1 gives 6.
    return kChaldean[(kWeekDayPlace[weekDay] + k) % 7];
}

PlanetaryHours FindPlanetaryHours(ProgramState& s, const ChartOptions& opt,
                                  const GeneralOptions& gen) {
    PlanetaryHours h;
    ChartStateGuard keep(s);
    const ChartOptions geo = GeocentricOptions(opt);
    const double now = ChartMomentJD(s);
    // Seconds since midnight on the chart's clock; used below to tell whether a night moment is
    // before or after midnight.
    const int secondOfDay = s.ChartHour * 3600 + s.ChartMinute * 60 + s.ChartSecond;
    {
        GeneralOptions g = gen;
        g.HorParallax = true;
        CurrentChart e(s, geo, g);
        e.CalcAstroTime();
        e.CalcChart(kSun);
        // The Sun counts as up when its altitude, with horizontal parallax, plus the Sun's
        // RiseThreshold is at least 0.
        h.isDay = e.Body(kSun)[kBodyAltitude] + RiseThreshold(s, g, kSun) >= 0;
        h.calendarWeekDay = s.ChartWeekDay;
    }
    if (h.isDay) {
        // By day: the next sunset ahead and the last sunrise behind, each searched from the chart
        // moment in its own context.
        h.sunset = RiseSetFromMoment(s, geo, gen, kSun, false, true);
        h.sunrise = RiseSetFromMoment(s, geo, gen, kSun, true, false);
        h.startJD = h.sunrise.jdUT;
        h.endJD = h.sunset.jdUT;
        h.weekDay = h.calendarWeekDay;
    } else {
        // By night: the next sunrise ahead and the last sunset behind.
        h.sunrise = RiseSetFromMoment(s, geo, gen, kSun, true, true);
        h.sunset = RiseSetFromMoment(s, geo, gen, kSun, false, false);
        h.startJD = h.sunset.jdUT;
        h.endJD = h.sunrise.jdUT;
        // After midnight the night is still the one of the day before.
        h.weekDay = secondOfDay < 43200 ? (h.calendarWeekDay + 6) % 7 : h.calendarWeekDay;
    }
    h.found = h.sunrise.found && h.sunset.found;
    if (!h.found) return h;
    // Length of one hour in days. Example: 06:00 to 18:00 gives 0.5 / 12 ≈ 0.0417, which is 60
    // minutes.
    const double length = (h.endJD - h.startJD) / 12;
    h.hourMinutes = length * 1440;
    // Example: at 08:30 with sunrise at 06:00 and 60-minute hours, 2.5 floors to 2, so this is
    // hour 3. The clamp absorbs rounding at the period's ends.
    const int current = static_cast<int>(std::floor((now - h.startJD) / length)) + 1;
    h.current = current < 1 ? 1 : current > 12 ? 12 : current;
    for (int i = 0; i < 12; ++i) {
        h.rulers[static_cast<std::size_t>(i)] = PlanetaryHourRuler(h.weekDay, i + 1, !h.isDay);
        // Each start is the period's start plus i hour lengths, shown in the chart's zone.
        h.starts[static_cast<std::size_t>(i)] = ZoneTimeText(h.startJD + i * length, s.ChartZone);
    }
    return h;
}

} // namespace qor
