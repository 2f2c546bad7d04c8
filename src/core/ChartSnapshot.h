// The chart as the recompute pass leaves it: the first chart, the second chart of a double
// chart, and the aspect matrices over them. The pass builds it once, before anything is drawn;
// the wheel, the printed page, the tables, the reports and the command link read it and never
// compute it again while they paint or answer.
#pragma once

#include "core/Aspects.h"
#include "core/AstroDat.h"

#include <cstdint>

namespace qor {

// The places of one chart: longitudes, latitudes and daily motions (radians, radians a day),
// the longitudes before the house frame's change (PlanetLonSaved), the sidereal time (seconds).
struct ChartPlaces {
    PointArray Lon{}, Lat{}, Speed{}, LonSaved{};
    double SiderealTimeSec = 0;
};
ChartPlaces FirstPlacesOf(const AstroDat& s);
ChartPlaces SecondPlacesOf(const AstroDat& s);

// How a snapshot's matrices are built: the aspect options in force, the horizontal frame, and
// whether the pass computed the second chart (a double chart not seen from the Sun).
struct SnapshotRules {
    AspectOptions Options;
    bool Horizontal = false;
    bool SecondComputed = false;
};

struct ChartSnapshot {
    ChartPlaces First, Second;
    bool SecondComputed = false;
    // The charts the matrices compare (AspectChartsOf's rule).
    bool DoubleChart = false, Directions = false;
    int ExterrBody = 0, NExtra = 0, ParsCount = 0;
    AspectOptions Options;
    AspectMatrix Aspects;      // the pairs the options ask for (the wheel's and the tables')
    AspectMatrix Inner;        // the first chart with itself (the natal reports)
    AspectMatrix Cross, Outer; // the two charts across, and the second chart with itself
    uint64_t Pass = 0;         // counts the snapshots taken
};

// The charts of the snapshot as the matrix builder takes them, pointing into the snapshot;
// `doubleChart` false leaves the second chart out.
AspectCharts ChartsOf(const ChartSnapshot& snap, bool doubleChart);

// Takes the snapshot of the state: copies both charts' places and builds the matrices over
// the copies with the aspect page `page`.
void TakeChartSnapshot(ChartSnapshot& out, const AstroDat& s, const AspDefTable& page,
                       const SnapshotRules& rules, bool doubleChart, int exterrBody, bool helio);

} // namespace qor
