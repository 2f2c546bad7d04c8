/*
 * Finds the moment an aspect between two chart points becomes exact. FindExactAspect checks the
 * point numbers, then a Search reads the deviation at the chart's moment and steps one second to
 * measure its rate. It picks a StepScale from that rate and the zoom, then samples twenty steps
 * forward or backward until the deviation changes sign, and refines that crossing with secant
 * passes of one second. Every step moves the shared ProgramState's moment and recomputes only the
 * moving points through the ChartEngine, so Compute must follow each move before Deviation reads
 * the longitudes.
 */
#include "chart/ExactAspects.h"

#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/ProgramState.h"
#include "core/Stepping.h"
#include "core/Text.h"

#include <cmath>

namespace qor::chart {

// Thresholds are seconds per degree of deviation. For example, 2 days a degree (172800 s) falls
// under 259200 and gets one-day steps, so twenty steps span about ten degrees.
StepScale SetStepScale(double seconds) {
    if (seconds <= 600) return {kStepMinutes, 4};
    if (seconds <= 10800) return {kStepHours, 1};
    if (seconds <= 259200) return {kStepDays, 1};
    if (seconds <= 864000) return {kStepDays, 3};
    if (seconds <= 2592000) return {kStepDays, 10};
    return {kStepMonths, 1};
}

// Indexed by StepUnitCode (days 0, hours 1, minutes 2, months 3), and any other unit counts as
// days: {kStepMinutes, 4} is 240 s and {kStepDays, 10} is 864000 s.
double StepSeconds(const StepScale& scale) {
    static constexpr double kUnitSeconds[4] = {86400, 3600, 60, 2592000};
    const int u = scale.Unit >= 0 && scale.Unit <= 3 ? scale.Unit : kStepDays;
    return scale.Size * kUnitSeconds[u];
}

std::string StepText(const Wording& s, const StepScale& scale) {
    // [unit][form]: the form of 1, of 2..4 and of any other number
    static const char* const kRussian[4][3] = {{" день", " дня", " дней"},
                                               {" час", " часа", " часов"},
                                               {" минута", " минуты", " минут"},
                                               {" месяц", " месяца", " месяцев"}};
    static const char* const kEnglish[4][3] = {{" day", " days", " days"},
                                               {" hour", " hours", " hours"},
                                               {" minute", " minutes", " minutes"},
                                               {" month", " months", " months"}};
    const int u = scale.Unit >= 0 && scale.Unit <= 3 ? scale.Unit : kStepDays;
    // Size 1 takes the first form, 2 to 4 the second, anything else the third: "4 минуты", "10
    // дней", "4 minutes".
    const int form = scale.Size == 1 ? 0 : (scale.Size >= 2 && scale.Size <= 4 ? 1 : 2);
    const std::string word = s.EnglishMode ? kEnglish[u][form] : Cp(kRussian[u][form]);
    return std::to_string(scale.Size) + word;
}

// The caller has already multiplied zoom by the factor once. For example, one degree in 100 s at
// zoom 1 is 4 minutes (code 42). After "coarser" the zoom is 3, and 300 s is still code 42, so the
// zoom becomes 9 and 900 s gives one hour (code 11). After five unchanged multiplications the zoom
// goes back to the value passed in, and the scale keeps the old code.
ZoomedScale ZoomStepScale(double seconds, double zoom, double factor, int codeBefore) {
    if (factor == 1.0) return {SetStepScale(seconds * zoom), zoom}; // no command yet
    const double before = zoom;
    ZoomedScale z{SetStepScale(seconds * zoom), zoom};
    for (int pass = 1; z.Scale.Code() == codeBefore; ++pass) {
        if (pass == 6) {
            z.Zoom = before;
            break;
        }
        z.Zoom *= factor;
        z.Scale = SetStepScale(seconds * z.Zoom);
    }
    return z;
}

// The sign tells the side of exactness. For a trine (angle 120°) with lon1 100° and lon2 0° the
// deviation is 20°, and it passes zero as the separation grows past 120°. The conjunction's value
// lies in [−π, π) and the opposition's in (−π, π], so each jumps by 2π on the far side.
double AspectDeviation(int aspect, double angle, double lon1, double lon2) {
    if (aspect == kConjunction) return AngleFromMinusPi(lon1 - lon2);
    if (aspect == kOpposition) return kPi - Angle0To2Pi(lon1 - lon2);
    return angle - std::fabs(AngleFromMinusPi(lon1 - lon2));
}

// Requiring both samples within 90° keeps that 2π jump from counting: +179° then −179° changes
// sign but is not exactness.
bool CrossesExactness(double before, double after) {
    constexpr double kNear = kPi / 2;
    return (before < 0) != (after < 0) && std::fabs(before) < kNear && std::fabs(after) < kNear;
}

// Each two-character field is parsed alone, so "011402" gives point 1, aspect 14, point 2. Any bad
// field rejects the code with the outputs untouched.
bool ParseAspectCode(const std::string& code, int& point1, int& aspect, int& point2) {
    if (code.size() != 6) return false;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        const auto n = ParseWholeInteger(code.substr(2 * k, 2));
        if (!n || *n < 0) return false;
        v[k] = static_cast<int>(*n);
    }
    if (v[0] > 40 || v[2] > 40 || v[1] < 1 || v[1] > 46) return false;
    point1 = v[0], aspect = v[1], point2 = v[2];
    return true;
}

namespace {

void MoveSteps(ProgramState& s, const StepScale& scale, bool forward) {
    const int n = scale.Size;
    switch (scale.Unit) {
    case kStepMinutes:
        forward ? IncMinute(s, n) : DecMinute(s, n);
        break;
    case kStepHours:
        forward ? IncHour(s, n) : DecHour(s, n);
        break;
    case kStepMonths:
        forward ? IncMonth(s, n) : DecMonth(s, n);
        break;
    default:
        forward ? IncDay(s, n) : DecDay(s, n);
        break;
    }
}

class Search {
public:
    // Taken before any recomputation: the inner chart's point 1 and the outer chart's point 2, the
    // still side when only one chart moves.
    Search(ProgramState& s, ChartEngine& e, const ExactAspectQuery& q)
        : s_(s), e_(e), q_(q), fixed1_(s.PlanetLon.at(q.Point1)),
          fixed2_(s.PlanetLonBck.at(q.Point2)) {}

    ExactAspectResult Run() {
        ExactAspectResult r;
        const bool across = q_.DoubleChart && q_.AspectingMode != 'I';
        if (across && q_.Point2Moves) {
            // The outer chart's point moves: the steps start from its own moment.
            const MomentParse outer = ParseChartMoment(s_, s_.DatRec2);
            if (!outer) {
                UnpackDatRecToChart(s_, s_.DatRec2); // says which field is wrong
                return r;
            }
            s_.Moment() = *outer.Moment;
            UpdateCalendarForYear(s_);
        }
        r.Done = true;

        // The scale: how far the deviation moves in one second.
        const double dev0 = Deviation(true);
        r.Separation = std::fabs(AngleFromMinusPi(lon1_ - lon2_));
        const ChartMoment start = s_.Moment();
        IncSecond(s_, 1);
        Compute();
        const double dev1 = Deviation(false);
        // Applying when the deviation's size does not grow over one second (ties count as
        // applying); the scan then runs forward.
        r.Applying = std::fabs(dev1) <= std::fabs(dev0);
        const double rate = std::fabs(AngleFromMinusPi(dev1 - dev0)); // radians per second
        // Seconds for one degree: a rate of 1e-5 rad/s gives about 1745 s, an hour's scale at zoom
        // 1.
        const double seconds = kDegToRad / NonZeroGuard(rate);
        const ZoomedScale z = ZoomStepScale(seconds, q_.Zoom, q_.ZoomFactor, q_.ScaleCodeBefore);
        r.Scale = z.Scale;
        r.Zoom = z.Zoom;

        // Twenty steps from the chart's moment, forward when applying, else backward.
        Restart(start);
        std::array<ChartMoment, kExactSamples> at{};
        at[0] = start;
        r.Samples[0] = dev0 / kDegToRad;
        double previous = dev0;
        for (int i = 1; i < kExactSamples; ++i) {
            MoveSteps(s_, r.Scale, r.Applying);
            at[i] = s_.Moment();
            Compute();
            const double d = Deviation(false);
            r.Samples[i] = d / kDegToRad;
            if (!r.Found && CrossesExactness(previous, d)) {
                const double a = r.Samples[i - 1], b = r.Samples[i];
                // Linear interpolation: a = 0.4°, b = −0.6° puts exactness 0.4 of a step after
                // sample i−1. Only the first crossing is kept, but all twenty-one samples are
                // still filled for the graph.
                r.ExactStep = (i - 1) + std::fabs(a / NonZeroGuard(a - b));
                r.Found = true;
            }
            previous = d;
        }
        if (!r.Found) return r;

        // The first estimate between the two samples, then secants over one second.
        const int k = static_cast<int>(r.ExactStep);
        Restart(at[k]);
        // The fraction of ExactStep times one step (a month as 30 days), rounded to whole seconds,
        // is moved in the scan's direction from sample k.
        const long long first = RoundEven((r.ExactStep - k) * StepSeconds(r.Scale));
        StepSeconds(s_, r.Applying ? first : -first);
        // Each pass measures the deviation at t and t + 1 s and moves −y1/(y1 − y0) seconds from t
        // + 1 s. The loop stops after five passes, below half an arc second, or once the step is
        // at most one second; the step is applied before that check.
        for (int pass = 1; pass <= 5; ++pass) {
            Compute();
            const double y0 = Deviation(false);
            IncSecond(s_, 1);
            Compute();
            const double y1 = Deviation(false);
            const long long step = RoundEven(-y1 / NonZeroGuard(y1 - y0));
            StepSeconds(s_, step);
            if (std::fabs(y1) * kRadToArcSec < 0.5 || std::llabs(step) <= 1) break;
        }
        r.Exact = s_.Moment();
        // Computed again so Lon1 and Lon2 belong to the final moment, not to the last t + 1 s.
        Compute();
        Deviation(false);
        r.Lon1 = lon1_;
        r.Lon2 = lon2_;
        return r;
    }

private:
    // The point whose computation gives point n's longitude.
    int Computed(int n) const { return n == 0 ? 1 : n; }

    // Time first, then only the moving points; when both map to the same computed point, it is
    // computed once.
    void Compute() {
        e_.CalcAstroTime();
        if (q_.Point1Moves) e_.CalcChart(Computed(q_.Point1));
        if (q_.Point2Moves && !(q_.Point1Moves && Computed(q_.Point2) == Computed(q_.Point1)))
            e_.CalcChart(Computed(q_.Point2));
    }

    // The deviation of the two longitudes of the moment; `load` for the chart's own moment,
    // read from the charts as they stand.
    double Deviation(bool load) {
        const PointArray& lon = s_.PlanetLon;
        // In a heliocentric chart the Earth (0) is computed and kept as point 1.
        const int p1 = q_.HelioMode ? Computed(q_.Point1) : q_.Point1;
        const int p2 = q_.HelioMode ? Computed(q_.Point2) : q_.Point2;
        const auto at = [](const PointArray& a, int n) { return a.at(n); };
        // 'I' or a single chart: both come from the current chart. 'O': both come from the outer
        // chart's stored array at load, afterwards from the recomputed array. Any other mode is
        // across, and Point1Moves chooses which side stays fixed.
        if (!q_.DoubleChart || q_.AspectingMode == 'I') {
            lon1_ = at(lon, p1);
            lon2_ = at(lon, p2);
        } else if (q_.AspectingMode == 'O') {
            const PointArray& src = load ? s_.PlanetLonBck : lon;
            lon1_ = at(src, p1);
            lon2_ = at(src, p2);
        } else if (q_.Point1Moves) { // the outer chart stands still
            lon1_ = at(lon, p1);
            lon2_ = fixed2_;
        } else { // the inner chart stands still
            lon1_ = fixed1_;
            lon2_ = at(load ? s_.PlanetLonBck : lon, p2);
        }
        return AspectDeviation(q_.Aspect, q_.Angle, lon1_, lon2_);
    }

    void Restart(const ChartMoment& m) {
        s_.Moment() = m;
        UpdateCalendarForYear(s_);
    }

    ProgramState& s_;
    ChartEngine& e_;
    const ExactAspectQuery& q_;
    double fixed1_, fixed2_;
    double lon1_ = 0, lon2_ = 0;
};

} // namespace

ExactAspectResult FindExactAspect(ProgramState& s, ChartEngine& e, const ExactAspectQuery& q) {
    // Points outside 0..40 return Done false before any state changes. The guard is made before
    // the search, so it outlives everything Run changes.
    if (q.Point1 < 0 || q.Point1 > 40 || q.Point2 < 0 || q.Point2 > 40) return {};
    ChartStateGuard keep(s);
    return Search(s, e, q).Run();
}

} // namespace qor::chart
