/*
 * Builds the day summary of a chart moment and finds the next new and full Moon by stepping the
 * chart's calendar moment. BuildDaySummary saves the moment with ChartContextGuard, unpacks the
 * start record, computes the chart for the phase and lunar day, and asks the rise and set search
 * for the Moon and the Sun. It then runs FindNextLunation twice, each inside its own inner guard.
 * FindNextLunation starts at 0h of the chart day and hands an estimate to RefineLunation, which
 * moves the calendar fields with StepMomentDays until the next step is under one second.
 */
#include "core/DayInfo.h"

#include "core/AstrClcs.h"
#include "core/RiseSet.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/MoonPhys.h"
#include "core/Stepping.h"
#include "core/Text.h"
#include "core/ShownTexts.h"

#include <cmath>

namespace qor {

namespace {

constexpr double kSynodicMonthDays = 29.530588853; // mean synodic month (Meeus 49.1)

std::string TwoDigits(int n) {
    return IntToStrZ(n, 2);
}

// "hh:mm" of hours in [0, 24).
std::string HoursText(double hours) {
    long long minutes = RoundEven(hours * 60);
    // Rounding can give 1440 minutes near 24 h, and negative hours give negative remainders; the
    // double modulo wraps both into 0..1439, e.g. 23.9999 h gives 1440, then 0, then "00:00".
    minutes = ((minutes % 1440) + 1440) % 1440;
    return TwoDigits(static_cast<int>(minutes / 60)) + ":" +
           TwoDigits(static_cast<int>(minutes % 60));
}

std::string RiseSetText(const RiseSetTimes& t) {
    // Any status other than kRiseSetNormal shows dashes for both times.
    if (t.status != kRiseSetNormal) return "--:-- - --:--";
    return HoursText(t.rise) + " - " + HoursText(t.set);
}

// The elongation Sun − Moon (plus π for the full Moon) of the bodies just computed.
double Elongation(ChartEngine& e, bool full) {
    const PointArray& lon = e.PlanetLon();
    // Zero at a new Moon, and with π added, at a full Moon; it is not wrapped here, and each
    // caller wraps it.
    return lon[1] - lon[2] + (full ? kPi : 0.0);
}

void ComputeSunMoon(ChartEngine& e) {
    // The time step must come first; the lunation search then reads only the longitudes and speeds
    // of points 1 and 2.
    e.CalcAstroTime();
    e.CalcChart(1);
    e.CalcChart(2);
}


int ChartDateWeekDay(const AstroDat& s) {
    DateTimeRec r;
    r.Year = s.ChartYear;
    r.Month = s.ChartMonth;
    r.Day = s.ChartDay;
    return WeekDayOfJD(JulianDayOf(r));
}

// The first line of the day summary: the weekday in full and the hour in two digits.
std::string SummaryDateLine(ProgramState& s) {
    return IntToStrW(s.ChartDay, 3) + " " + Trim(MonthName(s, s.ChartMonth)) + " " +
           IntToStrZ(s.ChartYear, 4) + " " + WeekDayName(s, ChartDateWeekDay(s)) + "  " +
           TwoDigits(s.ChartHour) + ":" + TwoDigits(s.ChartMinute) + ":" + TwoDigits(s.ChartSecond);
}

} // namespace

std::string ChartDateTimeLine(ProgramState& s) {
    return IntToStrW(s.ChartDay, 3) + " " + Trim(MonthName(s, s.ChartMonth)) + " " +
           IntToStrZ(s.ChartYear, 4) + " " + WeekDayShortName(s, ChartDateWeekDay(s)) +
           IntToStrW(s.ChartHour, 3) + ":" + TwoDigits(s.ChartMinute) + ":" +
           TwoDigits(s.ChartSecond);
}

double ChartMomentJD(const AstroDat& s) {
    DateTimeRec r;
    r.Year = s.ChartYear;
    r.Month = s.ChartMonth;
    r.Day = s.ChartDay;
    // ChartZone counts minutes and is subtracted before the seconds are added: 12:00:00 with zone
    // 180 gives (720 - 180) * 60 = 32400 s, 0.375 day after 0h of the date.
    const double seconds = (s.ChartHour * 60.0 + s.ChartMinute - s.ChartZone) * 60 + s.ChartSecond;
    return JulianDayOf(r) + seconds / 86400;
}

void StepMomentDays(AstroDat& s, double days) {
    // Whole days and the remainder are stepped separately, with the remainder rounded to seconds
    // and split into hours, minutes and seconds in the direction of its sign; e.g. -1.25 days
    // gives DecDay 1, then DecHour 6.
    const double whole = std::trunc(days);
    const long long rest = RoundEven((days - whole) * 86400);
    const long long n = std::llabs(rest);
    const int hours = static_cast<int>(n / 3600), minutes = static_cast<int>(n / 60 % 60),
              seconds = static_cast<int>(n % 60);
    if (whole > 0) IncDay(s, static_cast<int>(whole));
    if (whole < 0) DecDay(s, static_cast<int>(-whole));
    if (rest > 0) {
        IncHour(s, hours);
        IncMinute(s, minutes);
        IncSecond(s, seconds);
    } else if (rest < 0) {
        DecHour(s, hours);
        DecMinute(s, minutes);
        DecSecond(s, seconds);
    }
}

LunationSearch RefineLunation(ProgramState& s, ChartEngine& e, bool full, double firstStep,
                              int maxSteps) {
    LunationSearch r;
    double t = firstStep;
    while (r.steps < maxSteps) {
        ++r.steps;
        StepMomentDays(s, t);
        ComputeSunMoon(e);
        // The Moon's daily motion relative to the Sun; the next step divides the wrapped
        // elongation by it (one Newton step), so the moment moves toward the elongation's zero.
        const double relative = e.PlanetSpeed()[2] - e.PlanetSpeed()[1];
        t = AngleFromMinusPi(Elongation(e, full)) / relative;
        // Converged when the next step would be one second or less; after maxSteps without that,
        // converged stays false and the moment reached is still returned.
        if (std::abs(t) * 86400 <= 1) {
            r.converged = true;
            break;
        }
    }
    r.jdUT = ChartMomentJD(s);
    r.text = ChartDateTimeLine(s);
    return r;
}

LunationSearch FindNextLunation(ProgramState& s, ChartEngine& e, bool full, int maxSteps) {
    const bool parallax = e.HorParallax();
    // Parallax is off for the whole search and is put back afterwards.
    e.SetHorParallax(false);
    s.ChartHour = 0;
    s.ChartMinute = 0;
    s.ChartSecond = 0;
    ComputeSunMoon(e);
    // The elongation wrapped into [0, 2π) keeps the first step forward, toward the next event
    // after 0h; e.g. an elongation of π/2 and a Moon speed of 0.23 rad/day gives about 6.8 days.
    const double t = Angle0To2Pi(Elongation(e, full)) / e.PlanetSpeed()[2];
    LunationSearch r = RefineLunation(s, e, full, t, maxSteps);
    e.SetHorParallax(parallax);
    return r;
}

DaySummary BuildDaySummary(ProgramState& s, ChartEngine& e, const GeneralOptions& opt,
                           const DatRec& start, const std::function<int()>& lunarDay) {
    DaySummary d;
    const bool parallax = e.HorParallax();
    {
        ChartContextGuard outer(s);
        UnpackDatRecToChart(s, start);
        const double jd0 = ChartMomentJD(s);
        e.SetHorParallax(true);
        e.CalcAstroTime();
        e.CalcChart(0);

        // The phase: Meeus' phase angle, signed by the side of the Sun the Moon is on.
        const MoonPhysRec phys = MoonPhysOfChart(s);
        const double elongation = Angle0To2Pi(e.PlanetLon()[2] - e.PlanetLon()[1]);
        // A Moon less than π east of the Sun gets the negated phase angle, then the value is
        // wrapped from -π.
        d.phaseAngle = AngleFromMinusPi(elongation < kPi ? -phys.i : phys.i);
        d.phaseFraction = phys.k;

        std::string text = SummaryDateLine(s);

        int day;
        if (lunarDay) {
            day = lunarDay();
        } else {
            // Without a lunar-day counter the day comes from the elongation as a fraction of the
            // mean synodic month, clamped to 0..29 with one added; an elongation of π gives 14.77
            // before clamping.
            day = ClampedIndex(elongation / kTwoPi * kSynodicMonthDays, 0, 29) + 1;
        }
        GeneralOptions gen = opt;
        gen.HorParallax = true;
        const RiseSetTimes moon = MoonRiseSet(s, e, gen);
        const RiseSetTimes sun = SunRiseSet(s, e, gen);
        // A day the search could not count (no moonrise near the poles) is not guessed.
        text += ";" + GetMsgText(s, 116, day > 0 ? std::to_string(day) : std::string("--")) + "  " +
                GetMsgText(s, 117, RiseSetText(moon)) + "  " + GetMsgText(s, 118, RiseSetText(sun));

        {
            // Each search moves the chart's moment; the inner guard puts the start day back so
            // that the full-Moon search starts from the same day as the new-Moon one.
            ChartContextGuard inner(s);
            d.newMoon = FindNextLunation(s, e, false);
        }
        {
            ChartContextGuard inner(s);
            d.fullMoon = FindNextLunation(s, e, true);
        }

        // Day differences in the chart's local calendar.
        const double o = s.ChartZone / 60.0 / 24.0 + 0.5;
        auto dayDiff = [&](double jd) {
            return static_cast<long long>(std::trunc(jd + o)) -
                   static_cast<long long>(std::trunc(jd0 + o));
        };
        const long long dn = dayDiff(d.newMoon.jdUT);
        const long long df = std::llabs(dayDiff(d.fullMoon.jdUT));
        const std::string newLine = GetMsgText(s,
                                               dn <= 0   ? 119
                                               : dn == 1 ? 120
                                                         : 121,
                                               d.newMoon.text);
        const std::string fullLine = GetMsgText(s,
                                                df == 0   ? 122
                                                : df == 1 ? 123
                                                          : 124,
                                                d.fullMoon.text);
        // The earlier of the two events is listed first.
        if (d.newMoon.jdUT < d.fullMoon.jdUT)
            text += ";" + newLine + ";" + fullLine;
        else
            text += ";" + fullLine + ";" + newLine;
        text += ";" + GetMsgText(s, 151, ShownNumber(s, 1, 1, d.phaseFraction * 100) + "%");
        d.text = text;
    }
    // By now the outer guard has put the moment back; the parallax setting is restored and the
    // chart is recomputed so that the engine's points match the restored moment.
    e.SetHorParallax(parallax);
    e.CalcAstroTime();
    e.CalcChart(0);
    return d;
}

} // namespace qor
