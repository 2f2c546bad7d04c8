/*
 * Builds the read-only chart snapshot. The places of both charts are copied out of the state, and
 * the aspect matrices are computed over those copies, so readers see the values of this pass.
 * ChartsOf gives the matrix builder pointers into the snapshot itself, so the places and flags it
 * reads must be set before each CalcAspects call. Small helpers read the snapshot's Chiron point
 * and its obliquity and latitude for place marks and coordinate conversions.
 */
#include "core/ChartSnapshot.h"

#include "core/AstrClcs.h"
#include "core/ChironTable.h"
#include "core/Stepping.h"

#include <cmath>

namespace qor {

ChartPlaces FirstPlacesOf(const AstroDat& s) {
    // Chiron sits at point 14 + ChironSlot, so slot 1 gives point 15. A slot below 1 means no
    // Chiron, and the && then skips the check.
    const bool chiron = s.ChironSlot >= 1 && ChironApproximate(s, 14 + s.ChironSlot);
    return {s.PlanetLon, s.PlanetLat, s.PlanetSpeed, s.PlanetLonSaved, s.SiderealTimeSec, chiron};
}

ChartPlaces SecondPlacesOf(const AstroDat& s) {
    const bool chiron = s.ChironSlot >= 1 && ChironApproximate(s, 14 + s.ChironSlot, true);
    return {s.PlanetLonBck,      s.PlanetLatBck,       s.PlanetSpeedBck,
            s.PlanetLonSavedBck, s.SiderealTimeSecBck, chiron};
}

AspectCharts ChartsOf(const ChartSnapshot& snap, bool doubleChart) {
    AspectCharts ch;
    ch.lon = &snap.First.Lon;
    ch.speed = &snap.First.Speed;
    ch.lonBck = &snap.Second.Lon;
    ch.speedBck = &snap.Second.Speed;
    ch.doubleChart = doubleChart;
    ch.directions = snap.Directions;
    ch.exterrBody = snap.ExterrBody;
    ch.nExtra = snap.NExtra;
    ch.parsCount = snap.ParsCount;
    return ch;
}

const std::shared_ptr<const AspDefTable>& EmptyAspectPage() {
    static const std::shared_ptr<const AspDefTable> empty = std::make_shared<const AspDefTable>();
    return empty;
}

void TakeChartSnapshot(ChartSnapshot& out, const AstroDat& s,
                       const std::shared_ptr<const AspDefTable>& page, const SnapshotRules& rules,
                       bool doubleChart, int exterrBody, bool helio) {
    out.Moment = s.Moment();
    out.FirstData = s.DatRec1;
    out.First = FirstPlacesOf(s);
    out.Second = SecondPlacesOf(s);
    out.SecondComputed = rules.SecondComputed;
    out.SecondChart = {s.DynMethod, s.DirCoef, s.ReturnJDBck, s.DatRec2};
    out.Bodies = s.Bodies;
    out.PlutoMissing = s.PlutoMissing;
    // The point is kept only while the slot lies within the extra points. With NExtra 4, slot 3
    // gives 17 and slot 5 gives 0.
    out.ChironPoint = s.ChironSlot >= 1 && s.ChironSlot <= s.NExtra ? 14 + s.ChironSlot : 0;
    out.ActiveParts = s.ParsCount;
    out.ParsGlyphs = s.ParsGlyphs;
    out.SinEps = s.SinEps;
    out.CosEps = s.CosEps;
    out.ChartLat = s.ChartLat;
    UniversalTimeTexts ut = UniversalTimeOf(s);
    out.Time = {s.ChartJD,
                s.DeltaTSec,
                s.EpsMean,
                s.NutEps,
                s.NutPsi,
                s.SVP,
                std::move(ut.date),
                std::move(ut.time),
                s.StepCalendar.LeapYear,
                s.StepCalendar.Gregorian};
    // Only the flags and counts of AspectChartsOf's result are kept. The places come from the
    // copies through ChartsOf.
    const AspectCharts from = AspectChartsOf(s, doubleChart, exterrBody, helio, rules.Horizontal);
    out.DoubleChart = doubleChart;
    out.Directions = from.directions;
    out.ExterrBody = from.exterrBody;
    out.NExtra = from.nExtra;
    out.ParsCount = from.parsCount;
    out.Options = rules.Options;
    // Page is chosen in this order: rules.Page, then the caller's page, then the shared empty
    // page, so Page is never null.
    out.Page = rules.Page ? rules.Page : page ? page : EmptyAspectPage();
    const AspDefTable& table = *out.Page;
    // ChartsOf reads First, Second, Directions, ExterrBody, NExtra and ParsCount from out, so all
    // of them must be set above this call.
    CalcAspects(table, rules.Options, ChartsOf(out, doubleChart), out.Aspects);
    AspectOptions pair = rules.Options;
    // Inner always compares the first chart with itself, because ChartsOf gets false whatever
    // doubleChart is.
    pair.AspectingMode = 'I';
    CalcAspects(table, pair, ChartsOf(out, false), out.Inner);
    // The pair reports compare the two charts whatever kind the wheel shows.
    pair.AspectingMode = 'X';
    CalcAspects(table, pair, ChartsOf(out, true), out.Cross);
    pair.AspectingMode = 'O';
    CalcAspects(table, pair, ChartsOf(out, true), out.Outer);
    // The near objects and equator poles are cleared so that values from the previous pass never
    // show. The caller fills them afterwards.
    out.Near = {};
    out.NearTaken = false;
    out.EquatorPoleLon = {};
    out.EquatorPoleLat = {};
    // Pass is raised last, after every other field has been set.
    ++out.Pass;
}

bool SnapshotChironApproximate(const ChartSnapshot& snap, int point, bool second) {
    // The ChironPoint != 0 test keeps point 0 from matching when the chart has no Chiron.
    return snap.ChironPoint != 0 && point == snap.ChironPoint &&
           PlacesOf(snap, second).ChironApproximate;
}

std::string SnapshotPlaceMark(const ChartSnapshot& snap, int point, bool second) {
    return SnapshotChironApproximate(snap, point, second) ? std::string(1, kApproximateMark)
                                                          : std::string();
}

EquPos SnapshotEquatorial(const ChartSnapshot& snap, double lat, double lon) {
    return EclToEquOf(snap.SinEps, snap.CosEps, std::sin(lat), std::cos(lat), lon);
}

HorPos SnapshotHorizontal(const ChartSnapshot& snap, double hourAngle, double dec) {
    return EquToHorizonAt(snap.ChartLat, hourAngle, dec);
}

} // namespace qor
