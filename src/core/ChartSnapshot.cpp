#include "core/ChartSnapshot.h"

namespace qor {

ChartPlaces FirstPlacesOf(const AstroDat& s) {
    return {s.PlanetLon, s.PlanetLat, s.PlanetSpeed, s.PlanetLonSaved, s.SiderealTimeSec};
}

ChartPlaces SecondPlacesOf(const AstroDat& s) {
    return {s.PlanetLonBck, s.PlanetLatBck, s.PlanetSpeedBck, s.PlanetLonSavedBck,
            s.SiderealTimeSecBck};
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

void TakeChartSnapshot(ChartSnapshot& out, const AstroDat& s, const AspDefTable& page,
                       const SnapshotRules& rules, bool doubleChart, int exterrBody, bool helio) {
    out.First = FirstPlacesOf(s);
    out.Second = SecondPlacesOf(s);
    out.SecondComputed = rules.SecondComputed;
    const AspectCharts from = AspectChartsOf(s, doubleChart, exterrBody, helio, rules.Horizontal);
    out.DoubleChart = doubleChart;
    out.Directions = from.directions;
    out.ExterrBody = from.exterrBody;
    out.NExtra = from.nExtra;
    out.ParsCount = from.parsCount;
    out.Options = rules.Options;
    CalcAspects(page, rules.Options, ChartsOf(out, doubleChart), out.Aspects);
    AspectOptions pair = rules.Options;
    pair.AspectingMode = 'I';
    CalcAspects(page, pair, ChartsOf(out, false), out.Inner);
    // The pair reports compare the two charts whatever kind the wheel shows.
    pair.AspectingMode = 'X';
    CalcAspects(page, pair, ChartsOf(out, true), out.Cross);
    pair.AspectingMode = 'O';
    CalcAspects(page, pair, ChartsOf(out, true), out.Outer);
    ++out.Pass;
}

} // namespace qor
