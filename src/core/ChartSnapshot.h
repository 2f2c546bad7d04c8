// The chart as the recompute pass leaves it: the first chart, the second chart of a double
// chart with what it keeps (method, coefficient, return moment, data set), the aspect page and
// the matrices over them, the frame of the time step, and the bright objects nearest the first
// chart's points. The pass builds it once, before anything is drawn; the wheel, the printed
// page, the tables, the reports and the command link read it and never compute it again while
// they paint or answer. A chart changed after it is taken shows at the next pass.
#pragma once

#include "core/Aspects.h"
#include "core/AstroDat.h"
#include "core/Ephemeris.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace qor {

// The places of one chart: longitudes, latitudes and daily motions (radians, radians a day),
// the longitudes before the house frame's change (PlanetLonSaved), the sidereal time (seconds);
// whether its Chiron (if any) is placed by an ellipse alone.
struct ChartPlaces {
    PointArray Lon{}, Lat{}, Speed{}, LonSaved{};
    double SiderealTimeSec = 0;
    bool ChironApproximate = false;
};
ChartPlaces FirstPlacesOf(const AstroDat& s);
ChartPlaces SecondPlacesOf(const AstroDat& s);

// The second chart as the pass computed it: the method letter (blank a transit or synastry),
// the coefficient of directions and progressions, the return's moment (Julian day, UT; 0 none)
// and its data set.
struct SecondChartKept {
    char Method = ' ';
    double Coefficient = 1.0;
    double ReturnJD = 0;
    DatRec Data{};
};

// The brightest named star or deep-sky object within a degree of a point: its name and the
// hint of its place and catalogue number ("12°35'Leo;*4711"); both empty when none.
struct NearObject {
    std::string Name, Hint;
};

// The time step of the chart's moment as the tables show it: the Julian day (UT), delta T
// (seconds), the mean obliquity and the nutation (radians), the texts of the SVP and of the
// universal date and time, and the calendar of the year.
struct SnapshotTime {
    double JD = 0, DeltaTSec = 0, EpsMean = 0, NutEps = 0, NutPsi = 0;
    double SVP = 0;                     // radians
    std::string UTDateText, UTTimeText; // UniversalTimeOf the chart
    bool LeapYear = false, Gregorian = true;
};

// How a snapshot's matrices are built: the aspect options in force, the horizontal frame,
// whether the pass computed the second chart (a double chart not seen from the Sun), and the
// aspect page of the chart's kind when it is not the program's current one.
struct SnapshotRules {
    AspectOptions Options;
    bool Horizontal = false;
    bool SecondComputed = false;
    std::shared_ptr<const AspDefTable> Page;
};

// A page without aspects, the page of a snapshot not taken yet.
const std::shared_ptr<const AspDefTable>& EmptyAspectPage();

struct ChartSnapshot {
    // The first chart's moment and place, and its data set (DatRec1) as the pass found it.
    ChartMoment Moment{};
    DatRec FirstData{};
    ChartPlaces First, Second;
    bool SecondComputed = false;
    SecondChartKept SecondChart;
    // The first chart's body records (BodyRec fields, Ephemeris.h) and its point list.
    std::array<BodyRec, kBodyRecords> Bodies{};
    bool PlutoMissing = false;
    int ChironPoint = 0; // the point that is Chiron (15..26), 0 none
    // The active Arabic parts (points 15 + NExtra ..), whatever frame the matrices take, and
    // their glyph letters [1..].
    int ActiveParts = 0;
    std::array<char, 10> ParsGlyphs{};
    // The frame of the time step: the true obliquity's sine and cosine, the place's latitude
    // (radians), for the tables' equatorial and horizontal columns; the time step's values.
    double SinEps = 0, CosEps = 1, ChartLat = 0;
    SnapshotTime Time;
    // The charts the matrices compare (AspectChartsOf's rule).
    bool DoubleChart = false, Directions = false;
    int ExterrBody = 0, NExtra = 0, ParsCount = 0;
    AspectOptions Options;
    // The aspect definitions the matrices were built with: the page in force when the snapshot
    // was taken, shared with it (a page is never changed, only replaced); never null.
    std::shared_ptr<const AspDefTable> Page = EmptyAspectPage();
    AspectMatrix Aspects;      // the pairs the options ask for (the wheel's and the tables')
    AspectMatrix Inner;        // the first chart with itself (the natal reports)
    AspectMatrix Cross, Outer; // the two charts across, and the second chart with itself
    // [1..38] the object nearest each point of the first chart, when the wheel's table asks
    // for them (NearTaken).
    std::array<NearObject, 39> Near{};
    bool NearTaken = false;
    // [0..9] ecliptic longitude and latitude (radians) of the north pole of each body's
    // equator at the chart's moment, for the orbit marks and the tables (filled with the near
    // objects).
    std::array<double, 10> EquatorPoleLon{}, EquatorPoleLat{};
    uint64_t Pass = 0; // counts the snapshots taken
};

// The charts of the snapshot as the matrix builder takes them, pointing into the snapshot;
// `doubleChart` false leaves the second chart out.
AspectCharts ChartsOf(const ChartSnapshot& snap, bool doubleChart);

// Takes the snapshot of the state: copies both charts' places and what the second chart keeps,
// and builds the matrices over the copies with the aspect page `page` (rules.Page in its place
// when given; the snapshot shares the page). The near objects are left to the caller.
void TakeChartSnapshot(ChartSnapshot& out, const AstroDat& s,
                       const std::shared_ptr<const AspDefTable>& page, const SnapshotRules& rules,
                       bool doubleChart, int exterrBody, bool helio);

// The places of one of the snapshot's charts.
inline const ChartPlaces& PlacesOf(const ChartSnapshot& snap, bool second) {
    return second ? snap.Second : snap.First;
}

// Chart point `point` of the first or (second) the second chart is an approximate Chiron.
bool SnapshotChironApproximate(const ChartSnapshot& snap, int point, bool second = false);
// The mark written after such a point's place (kApproximateMark), else empty.
std::string SnapshotPlaceMark(const ChartSnapshot& snap, int point, bool second = false);

// Ecliptic (lat, lon) to equatorial with the obliquity of the snapshot's time step.
EquPos SnapshotEquatorial(const ChartSnapshot& snap, double lat, double lon);
// Hour angle and declination to azimuth and altitude at the snapshot's latitude.
HorPos SnapshotHorizontal(const ChartSnapshot& snap, double hourAngle, double dec);

} // namespace qor
