/*
 * Implements the six-deep context stack and two scope guards over it. Capture and Restore take and
 * put back the chart moment together with MonthDays[2], February's day count. ChartContextGuard
 * pushes on construction and pops on destruction, or, when the push was refused, restores its own
 * copy taken at construction. ChartStateGuard builds its context guard first and then copies the
 * chart points, time-step values, calendar state and Arabic-part results into a heap record. Its
 * destructor writes these back before the context guard's destructor restores the moment.
 */
#include "core/ContextStack.h"

namespace qor {

namespace {

ContextSlot Capture(const AstroDat& s) {
    return {s.Moment(), s.MonthDays[2]};
}

void Restore(AstroDat& s, const ContextSlot& slot) {
    s.Moment() = slot.context;
    s.MonthDays[2] = slot.february;
}

} // namespace

bool PushChartContext(AstroDat& s) {
    // The check comes before the write: at ContextDepth equal to kContextStackDepth the next index
    // would be past the array, so a full stack saves nothing and only reports.
    if (s.ContextDepth >= kContextStackDepth) {
        s.TellChartNotice({ChartNotice::InternalError});
        return false;
    }
    s.ContextStack[s.ContextDepth++] = Capture(s);
    return true;
}

bool PopChartContext(AstroDat& s) {
    // A pop at depth 0 would read index -1, so it reports and leaves the moment untouched.
    if (s.ContextDepth < 1) {
        s.TellChartNotice({ChartNotice::InternalError});
        return false;
    }
    Restore(s, s.ContextStack[--s.ContextDepth]);
    return true;
}

// Members initialise in declaration order, so the push happens before own_ is captured and both
// hold the same moment; own_ is read only when the push failed.
ChartContextGuard::ChartContextGuard(AstroDat& s)
    : s_(s), onStack_(PushChartContext(s)), own_(Capture(s)) {}

ChartContextGuard::~ChartContextGuard() {
    // Exactly one of the two copies is restored, matching what the constructor managed to save, so
    // the stack depth stays balanced for outer guards.
    if (onStack_)
        PopChartContext(s_);
    else
        Restore(s_, own_);
}

struct ChartStateGuard::Kept {
    ChartPoints points;
    double chartJD, chartT, deltaT, utHours, nutPsi, nutEps, epsMean, sinEps, cosEps, sidereal;
    TimeStepCalendar stepCalendar;
    double geocLat, geocRadius;
    bool gregorian, leapYear;
    int weekDay;
    std::array<int, 13> monthDays;
    std::array<bool, 10> parsValid;
    double parsResult;
    std::string parsTrace;
    bool parsError;
};

// context_ is declared before kept_, so the moment is pushed first; the cast copies only the
// ChartPoints base of AstroDat.
ChartStateGuard::ChartStateGuard(AstroDat& s)
    : s_(s), context_(s),
      kept_(new Kept{static_cast<const ChartPoints&>(s),
                     s.ChartJD,
                     s.ChartT,
                     s.DeltaTSec,
                     s.UtHours,
                     s.NutPsi,
                     s.NutEps,
                     s.EpsMean,
                     s.SinEps,
                     s.CosEps,
                     s.SiderealTimeSec,
                     s.StepCalendar,
                     s.GeocLat,
                     s.GeocRadius,
                     s.GregorianCal,
                     s.ChartLeapYear,
                     s.ChartWeekDay,
                     s.MonthDays,
                     s.ParsValid,
                     s.ParsResult,
                     s.ParsTrace,
                     s.ParsError}) {}

ChartStateGuard::~ChartStateGuard() {
    const Kept& k = *kept_;
    // Assigning through the base reference overwrites only the ChartPoints part of AstroDat; the
    // other fields come back one by one below.
    static_cast<ChartPoints&>(s_) = k.points;
    s_.ChartJD = k.chartJD;
    s_.ChartT = k.chartT;
    s_.DeltaTSec = k.deltaT;
    s_.UtHours = k.utHours;
    s_.NutPsi = k.nutPsi;
    s_.NutEps = k.nutEps;
    s_.EpsMean = k.epsMean;
    s_.SinEps = k.sinEps;
    s_.CosEps = k.cosEps;
    s_.SiderealTimeSec = k.sidereal;
    s_.StepCalendar = k.stepCalendar;
    s_.GeocLat = k.geocLat;
    s_.GeocRadius = k.geocRadius;
    s_.GregorianCal = k.gregorian;
    s_.ChartLeapYear = k.leapYear;
    s_.ChartWeekDay = k.weekDay;
    s_.ParsValid = k.parsValid;
    s_.ParsResult = k.parsResult;
    s_.ParsTrace = k.parsTrace;
    s_.ParsError = k.parsError;
    s_.MonthDays = k.monthDays; // the moment comes back with the context guard, after this
}

} // namespace qor
