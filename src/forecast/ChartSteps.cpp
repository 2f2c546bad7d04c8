/*
 * Moves a chart's moment and place by signed steps. A time step is applied one field at a time,
 * seconds first and years last, each through the increment or decrement stepper that matches its
 * sign. A place step shifts the latitude before the longitude, so a pass over a pole can turn the
 * longitude half round before the longitude step is added. FieldsOf and the StepOf functions
 * convert between the step structs and six-integer arrays, keeping the same field order both ways.
 */
#include "forecast/ChartSteps.h"

#include "core/AstroMath.h"
#include "core/Stepping.h"

#include <cmath>
#include <cstdlib>

namespace qor::forecast {

namespace {

// One field of a time step: the stepper of its sign with the magnitude.
void StepField(AstroDat& s, int value, void (*inc)(AstroDat&, int), void (*dec)(AstroDat&, int)) {
    // A zero field calls neither stepper; a negative one passes its magnitude to the decrement
    // stepper, so −3 becomes dec(s, 3).
    if (value > 0) inc(s, value);
    if (value < 0) dec(s, -value);
}

} // namespace

std::array<int, 6> FieldsOf(const TimeStep& t) {
    return {t.years, t.months, t.days, t.hours, t.minutes, t.seconds};
}

TimeStep TimeStepOf(const std::array<int, 6>& f) {
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

// Seconds come first and years last; the six calls always run in this order.
void StepChartTime(AstroDat& s, const TimeStep& step) {
    StepField(s, step.seconds, IncSecond, DecSecond);
    StepField(s, step.minutes, IncMinute, DecMinute);
    StepField(s, step.hours, IncHour, DecHour);
    StepField(s, step.days, IncDay, DecDay);
    StepField(s, step.months, IncMonth, DecMonth);
    StepField(s, step.years, IncYear, DecYear);
}

std::array<int, 6> FieldsOf(const PlaceStep& t) {
    return {t.lonDeg, t.lonMin, t.lonSec, t.latDeg, t.latMin, t.latSec};
}

PlaceStep PlaceStepOf(const std::array<int, 6>& f) {
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

double StepAngle(int deg, int min, int sec) {
    // Computed in long long so that large degree counts cannot overflow int before the conversion.
    // For example, 1°30'0" gives (60 + 30) × 60 = 5400 arcseconds.
    const long long arcsec = (static_cast<long long>(deg) * 60 + min) * 60 + sec;
    return static_cast<double>(arcsec) * kArcsecToRad;
}

void ShiftLocLongitude(AstroDat& s, int deg, int min, int sec) {
    // The sum is passed through AngleToPlusPi, so repeated steps keep ChartLong wrapped rather
    // than growing without bound.
    s.ChartLong = AngleToPlusPi(s.ChartLong + StepAngle(deg, min, sec));
}

bool ShiftLocLatitude(AstroDat& s, int deg, int min, int sec) {
    const double lat = s.ChartLat + StepAngle(deg, min, sec);
    if (std::abs(lat) <= kPi / 2) {
        s.ChartLat = lat;
        return false;
    }
    // Over the pole: as far from it on the other side, half a turn round.
    s.ChartLat = (lat > 0 ? kPi : -kPi) - lat;
    // For example, latitude 80° plus 20° gives 100°, which becomes 180° − 100° = 80° with the
    // longitude turned by 180°. The longitude step that follows is then added to the turned
    // longitude.
    s.ChartLong = AngleFromMinusPi(s.ChartLong + kPi);
    return true;
}

// Returns true only when the latitude step crossed a pole.
bool StepChartPlace(AstroDat& s, const PlaceStep& step) {
    const bool pole = ShiftLocLatitude(s, step.latDeg, step.latMin, step.latSec);
    ShiftLocLongitude(s, step.lonDeg, step.lonMin, step.lonSec);
    return pole;
}

} // namespace qor::forecast
