/*
 * Builds the second chart of a double chart from the current chart, which is taken as the birth.
 * DirectionsReport reads the birth positions once into a BirthChart. Then, inside a chart-context
 * guard, it either moves the chart moment and copies the recomputed chart into the *Bck arrays
 * (progressions, solar arc, returns, transits), or turns the birth positions by an arc straight
 * into them (directions). The return searches repeat ArcToTimeShift or ArcToTimeShift2 until the
 * gap is under an arcsecond. After the guard the engine is recomputed if the moment moved, and a
 * failed return restores the *Bck snapshot taken at the start.
 */
#include "core/Directions.h"

#include "core/AstrClcs.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/ChironTable.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/Stepping.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <charconv>
#include <cmath>

namespace qor {

namespace {

constexpr double kTropicalYearDays = 365.2422;
constexpr double kSynodicMonthsPerYear = 12.368267;  // days of the 'f' progression a year
constexpr double kSiderealMonthsPerYear = 13.368228; // days of the 'l' progression a year
constexpr double kSecondInDays = 1.0 / 86400.0;
constexpr double kOneDegree = 0.017453292519943295;
constexpr double kOneArcsecond = kArcsecToRad;
// A return search checks the gap up to 27 times and shifts the moment between checks at most 26
// times.
constexpr int kReturnPasses = 26;
constexpr int kFinePasses = 60;
// Points 1..38 are the bodies, the parts and the cusps; the arrays are indexed from 1, so index 0
// is never filled.
constexpr int kLastCusp = 38;

// The steppers count single steps; a signed amount picks the stepper of its sign.
void StepDays(AstroDat& s, long long n) {
    if (n > 0) IncDay(s, static_cast<int>(n));
    if (n < 0) DecDay(s, static_cast<int>(-n));
}
void StepHours(AstroDat& s, long long n) {
    if (n > 0) IncHour(s, static_cast<int>(n));
    if (n < 0) DecHour(s, static_cast<int>(-n));
}
void StepMinutes(AstroDat& s, long long n) {
    if (n > 0) IncMinute(s, static_cast<int>(n));
    if (n < 0) DecMinute(s, static_cast<int>(-n));
}

// (−π, π]
double Signed(double a) {
    // AngleFromMinusPi folds the angle from −π upward; the single value −π is turned into π, so an
    // exact half-turn counts as a forward shift.
    double r = AngleFromMinusPi(a);
    if (r == -kPi) r = kPi;
    return r;
}

std::string Num(double x) {
    return FloatToStrComma(13, 5, x);
}

// The birth chart as the directions read it.
struct BirthChart {
    PointArray lon{}, lat{}, speed{}, saved{};
    std::array<double, 41> ra{}, dec{};
    double jd = 0;
    bool chironApproximate = false;
};

BirthChart TakeBirth(const AstroDat& s, ChartEngine& e, int nExtra) {
    BirthChart b;
    b.lon = e.PlanetLon();
    b.lat = e.PlanetLat();
    b.speed = e.PlanetSpeed();
    b.saved = e.PlanetLonSaved();
    b.jd = e.ChartJD();
    b.chironApproximate = ChironApproximateAt(s, e.ChartT());
    // Only bodies up to 14 plus the extra bodies, capped at 26, take their equatorial place from
    // the engine. For example, NExtra 3 gives bodies 1..17 from Body(), while points 18..38 are
    // converted from their longitude at latitude 0.
    const int lastBody = std::min(14 + nExtra, 26);
    for (int i = 1; i <= kLastCusp; ++i) {
        if (i <= lastBody) {
            b.ra[i] = e.Body(i)[kBodyRA];
            b.dec[i] = e.Body(i)[kBodyDec];
        } else {
            // Parts and cusps lie on the ecliptic.
            const EquPos q = EclToEquCur(e, 0.0, b.lon[i]);
            b.ra[i] = q.ra;
            b.dec[i] = q.dec;
        }
    }
    return b;
}

// Takes the engine's freshly computed chart as the second chart; the Chiron flag is judged at the
// engine's current time.
void CopyChartToBck(AstroDat& s, ChartEngine& e) {
    s.PlanetLonSavedBck = e.PlanetLonSaved();
    s.PlanetLonBck = e.PlanetLon();
    s.PlanetLatBck = e.PlanetLat();
    s.PlanetSpeedBck = e.PlanetSpeed();
    s.SiderealTimeSecBck = e.SiderealTimeSec();
    s.ChironApproximateBck = ChironApproximateAt(s, e.ChartT());
}

struct SecondChart {
    PointArray lon, lat, speed, saved;
    double sidereal, returnJD;
    bool chironApproximate;
};

// KeepBck and RestoreBck bracket the computation, so a return that does not converge leaves the
// second chart as it was.
SecondChart KeepBck(const AstroDat& s) {
    return {s.PlanetLonBck,       s.PlanetLatBck, s.PlanetSpeedBck,
            s.PlanetLonSavedBck,  s.SiderealTimeSecBck, s.ReturnJDBck,
            s.ChironApproximateBck};
}

void RestoreBck(AstroDat& s, const SecondChart& c) {
    s.PlanetLonBck = c.lon;
    s.PlanetLatBck = c.lat;
    s.PlanetSpeedBck = c.speed;
    s.PlanetLonSavedBck = c.saved;
    s.SiderealTimeSecBck = c.sidereal;
    s.ReturnJDBck = c.returnJD;
    s.ChironApproximateBck = c.chironApproximate;
}

void SetMomentAndCalendar(AstroDat& s, const ChartMoment& m) {
    s.Moment() = m;
    UpdateCalendarForYear(s);
}

// Moves the chart moment from the birth by `days` and runs the time step. A moment that the
// calendar steps put more than half a day from the intended Julian day (the days dropped at
// the calendar reform) is corrected by whole days.
void MoveFromBirth(AstroDat& s, ChartEngine& e, double jdBirth, double days) {
    // For example, days = −10.75 gives whole = −10, which steps back ten days, and the rest −0.75
    // becomes −64800 seconds.
    const long long whole = static_cast<long long>(std::trunc(days));
    StepDays(s, whole);
    StepSeconds(s, RoundEven((days - static_cast<double>(whole)) * 86400.0));
    e.CalcAstroTime();
    // The offset is rounded to whole days before it is undone; for example, an offset of 10.0 days
    // is stepped back 10 days.
    const double off = e.ChartJD() - (jdBirth + days);
    if (std::fabs(off) > 0.5) {
        StepDays(s, -static_cast<long long>(std::llround(off)));
        e.CalcAstroTime();
    }
}

// The coefficient of directions and progressions from the settings.
double Coefficient(ProgramState& s, const DirectionOptions& opt) {
    // The text may use a comma as the decimal point and may hold blanks anywhere, so " 1,5 " reads
    // as 1.5. An empty text, trailing characters or a non-finite value give 1, with a status
    // message.
    if (!opt.KoeffCheckBox) return 1.0;
    std::string text = RemoveBlanks(opt.KoeffEdit);
    CommaToPoint(text);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(v)) {
        SetStatus(s, Lang(s, Cp("Ошибочный коэффициент: "), "Wrong coefficient: ") + opt.KoeffEdit);
        return 1.0;
    }
    return v;
}

// Equatorial direction of points 1..38 by `arc` of right ascension.
void DirectEquatorial(AstroDat& s, const ChartEngine& e, const BirthChart& b, double arc) {
    s.ChironApproximateBck = b.chironApproximate; // the birth chart's places, moved
    // dRA is the arc gained over one 86400th of a year at the present rate. Dividing the longitude
    // change by that same fraction gives the longitude change for a whole year of direction.
    const double dRA = kOneDegree * kSecondInDays * s.DirCoef;
    for (int i = 1; i <= kLastCusp; ++i) {
        const EclPos d = EquToEclCur(e, b.dec[i], b.ra[i] + arc);
        const EclPos d2 = EquToEclCur(e, b.dec[i], b.ra[i] + arc + dRA);
        s.PlanetLonBck[i] = d.lon;
        s.PlanetLatBck[i] = d.lat;
        s.PlanetSpeedBck[i] = Signed(d2.lon - d.lon) / kSecondInDays;
    }
}

void DirectZodiacal(AstroDat& s, const BirthChart& b, double arc, int lastPoint) {
    s.ChironApproximateBck = b.chironApproximate; // the birth chart's places, moved
    for (int i = 1; i <= kLastCusp; ++i) {
        // Points past lastPoint keep their birth longitude with speed 0; 'z' passes 26, so points
        // 27..38 stay where they were at birth.
        if (i <= lastPoint) {
            s.PlanetLonBck[i] = Angle0To2Pi(b.lon[i] + arc);
            s.PlanetSpeedBck[i] = kOneDegree;
        } else {
            s.PlanetLonBck[i] = b.lon[i];
            s.PlanetSpeedBck[i] = 0;
        }
    }
}

void ReportUnconverged(ProgramState& s, char method) {
    const std::string what = method == 'S'   ? Lang(s, Cp("Соляр"), "Solar return")
                             : method == 'L' ? Lang(s, Cp("Лунар"), "Lunar return")
                                             : Lang(s, Cp("Фазовый лунар"), "Phase return");
    ReportOf(s).ShowMessage(
        MsgKind::Warning,
        what + Lang(s, Cp(": момент возвращения не найден, вторая карта не изменена"),
                    ": the moment of return was not found; the second chart is unchanged"));
}

} // namespace

bool ShiftChartHours(AstroDat& s, double hours) {
    // A point at rest never gets there: its hours come out huge (or infinite).
    constexpr double kLongestShiftHours = 24.0 * 36525.0;
    // The negated test also rejects NaN, since every comparison with NaN is false.
    if (!(std::fabs(hours) <= kLongestShiftHours)) return false;
    // For example, hours = −50.5 gives days −2, r = −2.5, h = −2, fm = −30, m = −30 and 0 seconds.
    // Every part has the sign of hours, so each goes through the stepper of that sign.
    const long long days = static_cast<long long>(std::trunc(hours / 24.0));
    StepDays(s, days);
    const double r = hours - static_cast<double>(days) * 24.0;
    const long long h = static_cast<long long>(std::trunc(r));
    StepHours(s, h);
    const double fm = (r - static_cast<double>(h)) * 60.0;
    const long long m = static_cast<long long>(std::trunc(fm));
    StepMinutes(s, m);
    StepSeconds(s, RoundEven((fm - static_cast<double>(m)) * 60.0));
    return true;
}

void ArcToTimeShift(AstroDat& s, ChartEngine& e, int i, int j) {
    // The signed arc takes the shorter way, so the moment may move back. For example, 0.5° left to
    // go at 1° a day gives 12 hours.
    const double arc = Signed(s.PlanetLonSavedBck[i] - e.PlanetLonSaved()[j]);
    const double perHour = NonZeroGuard(e.PlanetSpeed()[j] / 24.0);
    ShiftChartHours(s, arc / perHour);
}

void ArcToTimeShiftFine(AstroDat& s, ChartEngine& e, int i, int j) {
    for (int pass = 0; pass < kFinePasses; ++pass) {
        // Each pass measures point j's motion over the one second just stepped, then divides the
        // remaining signed gap by it and rounds to whole seconds.
        const double before = e.PlanetLonSaved()[j];
        IncSecond(s, 1);
        e.CalcAstroTime();
        e.CalcChart(j);
        const double perSecond = NonZeroGuard(Signed(e.PlanetLonSaved()[j] - before));
        const double step = static_cast<double>(
            RoundEven(Signed(s.PlanetLonSavedBck[i] - e.PlanetLonSaved()[j]) / perSecond));
        // A step under one second means the meeting is already within a second.
        if (std::fabs(step) < 1) break;
        ShiftChartHours(s, step / 3600.0);
        e.CalcAstroTime();
        e.CalcChart(j);
    }
}

void ArcToTimeShift2(AstroDat& s, ChartEngine& e, double target, bool forward) {
    const PointArray& saved = e.PlanetLonSaved();
    // gap is how far the Moon's elongation from the Sun must still change. On the first call it is
    // taken in [0, 2π), so the search heads for the next such phase after the event; later calls
    // take the shorter way and so correct an overshoot.
    const double gap = target - (saved[2] - saved[1]);
    const double arc = forward ? Angle0To2Pi(gap) : Signed(gap);
    // The Moon's hourly motion relative to the Sun, from the daily speeds of points 2 and 1.
    const double perHour = NonZeroGuard((e.PlanetSpeed()[2] - e.PlanetSpeed()[1]) / 24.0);
    ShiftChartHours(s, arc / perHour);
}

bool DirectionsReport(ProgramState& s, ChartEngine& e, const DirectionOptions& opt,
                      std::vector<std::string>* memo) {
    s.DirCoef = Coefficient(s, opt);
    const char method = s.DynMethod;
    if (method == 'p' && opt.DataFormFields)
        for (int f = kRecDate; f <= kRecCountry; ++f) s.DatRec2[f] = (*opt.DataFormFields)[f];

    // A second record that does not parse is unpacked anyway only to name the wrong field; the
    // second chart is not touched.
    const MomentParse parsed = ParseChartMoment(s, s.DatRec2);
    if (!parsed) {
        UnpackDatRecToChart(s, s.DatRec2); // tells the user which field is wrong
        return false;
    }
    const BirthChart birth = TakeBirth(s, e, s.NExtra);
    const ChartMoment event = *parsed.Moment;
    const double jdEvent = JulianDayUT(event);
    // DirAge is in days and years is in tropical years; for example, 10957.3 days give about 30.0
    // years.
    s.DirAge = jdEvent - birth.jd;
    const double years = s.DirAge / kTropicalYearDays;
    const SecondChart before = KeepBck(s);

    auto line = [&](const std::string& text) {
        if (memo) memo->push_back(text);
    };
    // The heading clears the memo first, so each run's report starts fresh; without a memo nothing
    // is recorded.
    auto heading = [&](const char* russian, const char* english) {
        if (!memo) return;
        memo->clear();
        line(Lang(s, Cp(russian), english));
        line(Cp("JD события      ") + Num(jdEvent));
        line(Cp("JD рождения     ") + Num(birth.jd));
        line(Cp("Возраст события ") + Num(s.DirAge) + Cp(" дней"));
    };

    // Only a converged return writes ReturnJDBck; the other methods leave it at 0.
    s.ReturnJDBck = 0;
    bool ok = true;
    bool moved = false;
    double solarArc = 0, progressedSun = 0, progressedSunSpeed = 0;
    {
        // The moves below happen inside the guard's block; the engine is recomputed after the
        // block ends.
        ChartContextGuard guard(s);
        switch (method) {
        case 'P':
        case 'p':
        case 'f':
        case 'l': {
            const double perYear = method == 'f'   ? kSynodicMonthsPerYear
                                   : method == 'l' ? kSiderealMonthsPerYear
                                                   : 1.0;
            // For example, 30 years with coefficient 1 give 30 days for 'P', about 371.05 days for
            // 'f' and about 401.05 days for 'l'. 'p' truncates to whole days, so the birth's time
            // of day stays.
            double days = years * s.DirCoef * perYear;
            if (method == 'p') days = std::trunc(days);
            if (method == 'f')
                heading("Фазовая прогрессия:", "Phase progression:");
            else if (method == 'l')
                heading("Прогрессия лунара:", "Lunar-return progression:");
            else
                heading("Прогрессия:", "Progression:");
            line(Cp("Возраст прогрес.") + Num(years * s.DirCoef));
            MoveFromBirth(s, e, birth.jd, days);
            moved = true;
            e.CalcChart(0);
            CopyChartToBck(s, e);
            line(Cp("JD прогрессии   ") + " " + Num(e.ChartJD()));
            line(Cp("Звёздное время  ") + FormatSecondsHMS(false, e.SiderealTimeSec()));
            break;
        }
        case 'D':
        case 'Z':
        case 'z': {
            // One degree a year times the coefficient; for example, 30 years give 30°.
            const double arc = kOneDegree * years * s.DirCoef;
            heading("Дирекция:", "Direction:");
            line(Cp("Возраст дирекции") + Num(years * s.DirCoef));
            line(Cp("Угол дирекции   ") + FormatDMS(s, arc * kRadToArcSec));
            if (method == 'D')
                DirectEquatorial(s, e, birth, arc);
            else
                DirectZodiacal(s, birth, arc, method == 'z' ? 26 : kLastCusp);
            break;
        }
        case 'E':
        case 'A': {
            if (method == 'E')
                heading("Дирекция солнечной дуги экваториальная:", "Equatorial solar arc:");
            else
                heading("Дирекция солнечной дуги зодиакальная:", "Zodiacal solar arc:");
            // The chart moves one day per year, times the coefficient. The arc is the progressed
            // Sun's gain over the birth Sun, in right ascension for 'E' and in longitude for 'A',
            // taken in [0, 2π).
            MoveFromBirth(s, e, birth.jd, years * s.DirCoef);
            moved = true;
            e.CalcChart(1);
            progressedSun = e.PlanetLon()[1];
            progressedSunSpeed = e.PlanetSpeed()[1];
            solarArc = method == 'E' ? Angle0To2Pi(e.Body(1)[kBodyRA] - birth.ra[1])
                                     : Angle0To2Pi(progressedSun - birth.lon[1]);
            line(Cp("Возраст дирекции") + Num(years * s.DirCoef));
            line(Cp("Угол дирекции   ") + FormatDMS(s, solarArc * kRadToArcSec));
            break;
        }
        case 'S':
        case 'L': {
            const int body = method == 'S' ? 1 : 2;
            // ArcToTimeShift reads its target from PlanetLonSavedBck, so the birth longitudes are
            // put there before the search.
            s.PlanetLonSavedBck = birth.saved;
            SetMomentAndCalendar(s, event);
            moved = true;
            bool converged = false;
            // The search starts at the event and each shift takes the shorter way, so the return
            // found is near the event and may lie before it.
            for (int pass = 0; pass <= kReturnPasses; ++pass) {
                e.CalcAstroTime();
                e.CalcChart(body);
                const double gap = Signed(e.PlanetLonSaved()[body] - birth.saved[body]);
                if (std::fabs(gap) < kOneArcsecond) {
                    converged = true;
                    break;
                }
                // The last pass only checks; it makes no further shift.
                if (pass == kReturnPasses) break;
                ArcToTimeShift(s, e, body, body);
            }
            // The refinement to the second runs only when the option is set and only after the
            // coarse search converged.
            if (converged && opt.HorizontalBox) ArcToTimeShiftFine(s, e, body, body);
            if (converged) {
                e.CalcAstroTime();
                e.CalcChart(0);
                CopyChartToBck(s, e);
                s.ReturnJDBck = e.ChartJD();
            }
            ok = converged;
            break;
        }
        case 'F': {
            // The target is the birth's Moon–Sun elongation in [0, 2π); each pass computes points
            // 1 and 2 at the same moment.
            const double target = Angle0To2Pi(birth.saved[2] - birth.saved[1]);
            SetMomentAndCalendar(s, event);
            moved = true;
            bool converged = false;
            for (int pass = 0; pass <= kReturnPasses; ++pass) {
                e.CalcAstroTime();
                e.CalcChart(1);
                e.CalcChart(2);
                const PointArray& sv = e.PlanetLonSaved();
                if (std::fabs(Signed(sv[2] - sv[1] - target)) < kOneArcsecond) {
                    converged = true;
                    break;
                }
                if (pass == kReturnPasses) break;
                // Only the first shift is forced forward; after it, the shorter way corrects any
                // overshoot.
                ArcToTimeShift2(s, e, target, pass == 0);
            }
            if (converged) {
                e.CalcAstroTime();
                e.CalcChart(0);
                CopyChartToBck(s, e);
                s.ReturnJDBck = e.ChartJD();
            }
            ok = converged;
            break;
        }
        default: // transit, synastry
            SetMomentAndCalendar(s, event);
            moved = true;
            e.CalcAstroTime();
            e.CalcChart(0);
            CopyChartToBck(s, e);
            break;
        }
    }
    // Recomputed once the guard's block ends, since the engine's arrays still hold the positions
    // of the moved moment.
    if (moved) {
        e.CalcAstroTime();
        e.CalcChart(0);
    }
    // The solar arc directs the birth chart in the birth's own frame.
    if (method == 'E') DirectEquatorial(s, e, birth, solarArc);
    // Every point moves by the solar arc; then the Sun gets back the progressed Sun's own
    // longitude and speed, instead of a flat degree a year.
    if (method == 'A') {
        DirectZodiacal(s, birth, solarArc, kLastCusp);
        s.PlanetLonBck[1] = progressedSun;
        s.PlanetSpeedBck[1] = progressedSunSpeed;
    }
    // A failed return brings back the whole second chart saved at the start, ReturnJDBck included,
    // and warns the user.
    if (!ok) {
        RestoreBck(s, before);
        ReportUnconverged(s, method);
    }
    return ok;
}

} // namespace qor
