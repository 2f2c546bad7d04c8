/*
 * Computes a chart's points on the moment already prepared in AstroDat: mean orbital elements,
 * house cusps, and the choice of what a ChartPass computes. CalcChart reads n to run a full chart,
 * houses only, or one body. For heliocentric and horizontal charts it first keeps the apparent
 * longitudes in PlanetLonSaved and then rewrites PlanetLon. SetHouses writes the cusps to points
 * 27..38; systems from kHousesJamaspa on need the Sun's rise and set arcs, which FindSunArcs finds
 * while saving and restoring the moment and the points. CalcChartAltFrame runs the same pass with
 * Mercury, Venus or Mars standing in for the Earth.
 */
#include "core/Chart.h"

#include "core/AstroMath.h"
#include "core/ChartPass.h"
#include "core/ChironTable.h"
#include "core/PerturbedOrbit.h"
#include "core/ContextStack.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/Houses.h"
#include "core/Kepler.h"
#include "core/Planets.h"
#include "core/PlutoTable.h"
#include "core/RiseSet.h"
#include "core/Stepping.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "core/VectorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace qor {

namespace {

using chart_pass::ChartPass;
using chart_pass::kDaysPerCentury;
using chart_pass::kMoonKm;
using chart_pass::kMoonPerigeeRateArcsec;
using chart_pass::LastBody;
using chart_pass::PosVelFromRates;
using chart_pass::TheoryIndex;
using chart_pass::ToTriple;

} // namespace

TimeStepOptions TimeOptionsFor(const ChartOptions& opt, const GeneralOptions& gen) {
    TimeStepOptions t;
    // The observer's body and its equator inclination go together, so the time step takes that
    // planet's obliquity.
    t.ExterrBody = opt.ExterrBody;
    t.ExterrObliquity = PlanetEquatorInclination(opt.ExterrBody);
    t.UseEllipsoid = gen.UseEllipsoid;
    return t;
}

double PlanetEquatorInclination(int exterrBody) {
    // Bodies 3, 4 and 5 have their own values in radians; every other body, 0 included, gives 0.
    switch (exterrBody) {
    case 3:
        return 0.034 * kDegToRad;
    case 4:
        return 177.36 * kDegToRad;
    case 5:
        return 25.19 * kDegToRad;
    default:
        return 0;
    }
}

// The epoch of the elements counted from 1900, Julian day.
constexpr double kEpoch1900 = 2415020.5;

void CalcMeanElements(AstroDat& s, int n) {
    // Any n outside 0..10 leaves Bodies untouched.
    if (n < 0 || n > 10) return;
    // The elements of the Earth (and so the Sun), Mercury, Venus and Mars are Newcomb's, whose
    // constants hold at 1900: their T counts from there; the others' from J2000.
    const bool from1900 = n <= 1 || (n >= 3 && n <= 5);
    const double T0 = s.ChartT;
    const double T = from1900 ? (JDFromCenturies(T0) - kEpoch1900) / kDaysPerCentury : T0;
    // sec sums a cubic in T by Horner's rule from arcsecond coefficients to radians; poly sums a
    // plain quadratic for eccentricities.
    auto sec = [&](double c0, double c1, double c2 = 0, double c3 = 0) {
        return (c0 + T * (c1 + T * (c2 + T * c3))) * kArcsecToRad;
    };
    auto poly = [&](double c0, double c1, double c2 = 0) { return c0 + T * (c1 + T * c2); };
    double i = 0, e = 0, a = 0, node = 0, peri = 0;
    switch (n) {
    case 0:
    case 1:
        // The Sun and the Earth share one orbit: inclination and node stay 0, and only the
        // perihelion differs, by π.
        e = poly(0.01675104, -4.18e-5, -1.26e-7);
        a = 1.00000023;
        // The Sun's perigee lies opposite the Earth's perihelion.
        peri = (n == 0 ? kPi : 0) + sec(1012395, 6190.046, 1.666, 0.012);
        break;
    case 2:
        i = 0.08988445647770797;
        e = 0.054900489;
        a = kMoonKm / kAstronomicalUnitKm;
        node = sec(450160.28, -6962890.539, 7.455, 0.008);
        peri = sec(300072.424, kMoonPerigeeRateArcsec, -37.112, -0.045);
        break;
    case 3:
        i = sec(25210.37, 6.699, -0.066);
        e = poly(0.20561421, 2.046e-5, -3e-8);
        a = 0.3870986;
        node = sec(169725.4, 4266.75, 0.626);
        peri = sec(273238.91, 5599.76, 1.061);
        break;
    case 4:
        i = sec(12180, 3.621, -0.0035);
        e = poly(0.00682069, 4.774e-5, 9.1e-8);
        a = 0.72333162;
        node = sec(272760, 3239.46, 1.476);
        peri = sec(468589.8, 5068.93, -3.515);
        break;
    case 5:
        i = sec(6661.2, -2.43, -0.0454);
        e = poly(0.0933129, 9.2064e-5, -7.7e-8);
        a = 1.5236884;
        node = sec(175631.19, 2775.57, -0.005, -0.0192);
        peri = sec(1203185.53, 6626.73, 0.4675, -0.0043);
        break;
    case 6:
        i = sec(4691.771, -19.778, 0.0167);
        e = poly(0.048494851, 1.632427e-4, 4.719e-7);
        // The semi-major axes of Jupiter, Saturn and Neptune drift linearly with T; the others are
        // constant.
        a = 5.20260319132 + 1.91323e-7 * T;
        node = sec(361680, 3675);
        peri = sec(51600, 5805);
        break;
    case 7:
        i = sec(8959.961, -13.45, -0.0546);
        e = poly(0.055508622, -3.4681875e-4, -6.457e-7);
        a = 9.55490959574 - 2.138917e-6 * T;
        node = sec(409195.885, 3157.539, -0.4347);
        peri = sec(335004.434, 7069.538, 3.015);
        break;
    case 8:
        i = sec(2783.506, 2.788, 0.135);
        e = poly(0.046295999, -2.73381e-5, 7.91e-8);
        a = 19.21844606178;
        node = sec(266421.41, 1876.056, 4.8236);
        peri = sec(622818.573, 5350.965, 0.7722);
        break;
    case 9:
        i = sec(6371.828, -33.51, -0.0255);
        e = poly(0.008988095, 6.4074e-6);
        a = 30.11038686942 - 1.66346e-7 * T;
        node = sec(474422.605, 3967.929, 0.9359);
        peri = sec(173245.286, 5134.572, 1.3649);
        break;
    case 10:
        // Pluto's inclination, eccentricity and node are fixed; only its perihelion moves, at
        // 1231″ per unit of T.
        i = 0.2990330785083618;
        e = 0.24824802;
        a = 39.52940243;
        node = 1.9134626366031167;
        peri = sec(803040, 1231);
        break;
    }
    // Only fields 0, 1, 2, 3 and 5 are written, with node and perihelion wrapped to 0..2π; the
    // rest of the record keeps its values.
    BodyRec& b = s.Bodies[n];
    b[kBodyInclination] = i;
    b[kBodyEccentricity] = e;
    b[kBodySemiMajorAxis] = a;
    b[kBodyNode] = Angle0To2Pi(node);
    b[kBodyPerihelion] = Angle0To2Pi(peri);
}

int ChartHouseSystem(AstroDat& s, const ChartOptions& opt) {
    // A value outside 1..kHouseSystemCount is reported on the status line; the chart still goes on
    // with the default system.
    if (opt.HouseSystem >= 1 && opt.HouseSystem <= kHouseSystemCount) return opt.HouseSystem;
    s.TellChartNotice({ChartNotice::UnknownHouseSystem});
    return kDefaultHouseSystem;
}

namespace {

// The time-step values and the calendar state of the chart moment, kept across a search that
// moves the moment.
struct TimeStepState {
    // Every time-dependent field of AstroDat that the rise and set searches change, copied so that
    // Restore can put it back.
    double ChartJD, ChartT, DeltaTSec, UtHours, NutPsi, NutEps, EpsMean, SinEps, CosEps,
        SiderealTimeSec, GeocLat, GeocRadius;
    bool GregorianCal, ChartLeapYear;
    int ChartWeekDay;
    std::array<int, 13> MonthDays;
    TimeStepCalendar StepCalendar;
    explicit TimeStepState(const AstroDat& s)
        : ChartJD(s.ChartJD), ChartT(s.ChartT), DeltaTSec(s.DeltaTSec), UtHours(s.UtHours),
          NutPsi(s.NutPsi), NutEps(s.NutEps), EpsMean(s.EpsMean), SinEps(s.SinEps),
          CosEps(s.CosEps), SiderealTimeSec(s.SiderealTimeSec), GeocLat(s.GeocLat),
          GeocRadius(s.GeocRadius), GregorianCal(s.GregorianCal), ChartLeapYear(s.ChartLeapYear),
          ChartWeekDay(s.ChartWeekDay), MonthDays(s.MonthDays), StepCalendar(s.StepCalendar) {}
    void Restore(AstroDat& s) const {
        s.ChartJD = ChartJD;
        s.ChartT = ChartT;
        s.DeltaTSec = DeltaTSec;
        s.UtHours = UtHours;
        s.NutPsi = NutPsi;
        s.NutEps = NutEps;
        s.EpsMean = EpsMean;
        s.SinEps = SinEps;
        s.CosEps = CosEps;
        s.SiderealTimeSec = SiderealTimeSec;
        s.GeocLat = GeocLat;
        s.GeocRadius = GeocRadius;
        s.GregorianCal = GregorianCal;
        s.ChartLeapYear = ChartLeapYear;
        s.ChartWeekDay = ChartWeekDay;
        s.MonthDays = MonthDays;
        s.StepCalendar = StepCalendar;
    }
};

// The Sun's last rise, the following set and the next rise around the chart moment, for the
// houses on the Sun's arcs. The chart, its moment and its time step are left as they were.
bool FindSunArcs(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen, SunArcs& arcs) {
    // The searches move ChartJD and recompute the time step and the points, so both are saved
    // first.
    const TimeStepState time(s);
    const ChartPoints points = s;
    // t0 is the chart moment; t1, t3 and t2 are the moments each search leaves in ChartJD.
    arcs.t0 = s.ChartJD;
    const ChartOptions& sunOnly = opt; // the searches compute the Sun alone, no houses
    bool ok = true;
    {
        ChartContextGuard guard(s);
        // The && chain stops at the first failed search; the searches after it do not run, yet
        // their arcs fields are still set from whatever ChartJD then holds.
        ok = ok && FindRiseSet(s, sunOnly, gen, 1, false);
        arcs.t1 = s.ChartJD;
        ok = ok && FindRiseSet2(s, sunOnly, gen, 1, true);
        arcs.t3 = s.ChartJD;
    }
    {
        ChartContextGuard guard(s);
        ok = ok && FindRiseSet(s, sunOnly, gen, 1, true);
        arcs.t2 = s.ChartJD;
    }
    // The points and the moment are put back after the guards close, whatever the searches left.
    // The assignment through the base class copies only the ChartPoints part.
    static_cast<ChartPoints&>(s) = points;
    time.Restore(s);
    return ok;
}

} // namespace

// The cusps of the chart as points 27..38, with their ecliptic latitudes when asked for.
void SetHouses(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen, bool latitudes,
               PlacidusStart* start) {
    HouseFrame f;
    // The frame reads the Sun's, the Moon's and the north node's longitudes, so points 1, 2 and 11
    // must be current before this call.
    f.ramc = LocalSiderealRad(s);
    f.sinEps = s.SinEps;
    f.cosEps = s.CosEps;
    f.lat = s.GeocLat;
    f.sun = s.PlanetLon[1];
    f.moon = s.PlanetLon[2];
    f.northNode = s.PlanetLon[11];

    std::optional<HouseCusps> cusps;
    // A horizontal chart always uses equal houses from 0°: cusp h lies at (h−1)·30° plus 1e-9 rad,
    // so cusp 4 is π/2 + 1e-9.
    if (opt.HorizontalBox) {
        s.HouseSystem = kHousesEqualAsc;
        HouseCusps c{};
        for (int h = 1; h <= 12; ++h) c[h] = Angle0To2Pi((h - 1) * kPi / 6 + 1e-9);
        cusps = c;
    } else {
        s.HouseSystem = ChartHouseSystem(s, opt);
        // Above 65° of latitude these systems only raise a notice; their cusps are still computed.
        if (HouseSystemFailsAtHighLatitude(s.HouseSystem) &&
            std::fabs(s.ChartLat) > 65 * kDegToRad) {
            s.TellChartNotice({ChartNotice::HighLatitudeHouses, s.HouseSystem});
        }
        // When the arcs cannot be found, Porphyry cusps are used instead and the status line says
        // so.
        if (s.HouseSystem >= kHousesJamaspa) {
            SunArcs arcs;
            if (FindSunArcs(s, opt, gen, arcs)) {
                cusps = ComputeHouseCusps(s.HouseSystem, f, &arcs);
            } else {
                s.TellChartNotice({ChartNotice::SunArcsMissing});
                cusps = ComputeHouseCusps(kHousesPorphyry, f);
            }
        } else {
            // The Placidus start is handed on only here, for the systems without Sun arcs.
            cusps = ComputeHouseCusps(s.HouseSystem, f, nullptr, start);
        }
    }
    for (int h = 1; h <= 12; ++h) {
        const double lon = (*cusps)[h];
        // Cusp h goes to point 26 + h, which gives points 27..38. It is also written to the saved
        // array, since cusps have no separate apparent place.
        s.PlanetLon[26 + h] = lon;
        s.PlanetLonSaved[26 + h] = lon;
    }
    if (latitudes) {
        // The ecliptic latitudes of the cusps as seen on the equator, twelve at a time.
        // Whole lane blocks (see WholeLaneBlocks), the spare ones zero.
        constexpr int kLanes = WholeLaneBlocks(12);
        std::array<double, kLanes> lon{}, sn, cs, t{}, lat;
        std::copy(cusps->begin() + 1, cusps->begin() + 13, lon.begin());
        SinCosN(lon.data(), sn.data(), cs.data(), kLanes);
        // tan β = −sin λ·tan ε. For example, a cusp at 90° gives β = −ε and a cusp at 0° gives β =
        // 0.
        for (int h = 0; h < 12; ++h) t[h] = -sn[h] * s.SinEps / s.CosEps;
        ArcTanN(t.data(), lat.data(), kLanes);
        std::copy(lat.begin(), lat.begin() + 12, s.PlanetLat.begin() + 27);
    }
}

void CalcHouses(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen) {
    // Always asks for the cusp latitudes and passes no Placidus start.
    SetHouses(s, opt, gen, true);
}

void CalcChart(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen, int n) {
    // Both counts are clamped first, so that LastBody and the Arabic parts fit before the cusp
    // points.
    s.NExtra = std::clamp(s.NExtra, 0, kMaxExtraBodies);
    s.ParsCount = std::clamp(s.ParsCount, 0, MaxActiveParts(s.NExtra));
    const int last = LastBody(s);
    ChartPass c{s, opt, gen};
    if (n == 0) c.PrepareSeries();
    // For n == 2 the Earth's place already in s is reused.
    if (n != 2) c.Earth();
    if (n == 0) {
        c.SVP();
        c.AllBodies();
        // The apparent longitudes are kept here, before the heliocentric or horizontal mapping
        // replaces them.
        s.PlanetLonSaved = s.PlanetLon;
        if (opt.HelioBox) {
            for (int i = 1; i <= last; ++i) s.PlanetLon[i] = s.Bodies[i][kBodyHelioLon];
            // The Sun's point takes body 1's heliocentric longitude turned by π, and point 0
            // copies it.
            s.PlanetLon[1] = Angle0To2Pi(kPi + s.PlanetLon[1]);
            s.PlanetLon[0] = s.PlanetLon[1];
        } else if (opt.HorizontalBox) {
            // Longitude = −azimuth − π/2, wrapped: azimuth 0 gives 270° and azimuth 90° gives
            // 180°.
            for (int i = 1; i <= last; ++i) s.PlanetLon[i] = Angle0To2Pi(-s.Bodies[i][kBodyAzimuth] - kPi / 2);
            CalcHouses(s, opt, gen);
        } else {
            c.SpeedsHousesParts();
        }
    } else if (n > last) {
        CalcHouses(s, opt, gen);
        // An n above the bodies but below the cusps also recomputes every body and, when a
        // callback is set, the Arabic parts.
        if (n < kFirstCuspPoint) {
            c.AllBodies();
            if (opt.ComputeParts) opt.ComputeParts(s);
        }
    } else if (n >= 1) {
        // The Moon's mean elements are put in place before the lunar points 11..13 are computed.
        if (n >= 11 && n <= 13) CalcMeanElements(s, 2);
        // Point 12 is computed through the north node, which also sets it.
        c.Body(n == 12 ? 11 : n);
        s.PlanetLonSaved[n] = s.PlanetLon[n];
        if (opt.HelioBox) {
            s.PlanetLon[n] = n == 1 ? Angle0To2Pi(s.Bodies[1][kBodyHelioLon] + kPi) : s.Bodies[n][kBodyHelioLon];
        } else if (opt.HorizontalBox) {
            s.PlanetLon[n] = Angle0To2Pi(-s.Bodies[n][kBodyAzimuth] - kPi / 2);
        }
    }
}

void CalcChartBodies(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen) {
    // Unlike CalcChart, neither ParsCount nor the houses are touched here.
    s.NExtra = std::clamp(s.NExtra, 0, kMaxExtraBodies);
    ChartPass c{s, opt, gen};
    c.PrepareSeries();
    c.Earth();
    c.AllBodies();
}

void CalcChartPlaces(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen) {
    s.NExtra = std::clamp(s.NExtra, 0, kMaxExtraBodies);
    // The fourth member marks the pass as places only.
    ChartPass c{s, opt, gen, true};
    c.PrepareSeries();
    c.Earth();
    c.AllBodies();
}

void CalcChartAltFrame(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen) {
    const int ex = opt.ExterrBody;
    // Any other observer falls back to the ordinary full chart.
    if (ex < 3 || ex > 5) {
        CalcChart(s, opt, gen, 0);
        return;
    }
    s.NExtra = std::clamp(s.NExtra, 0, kMaxExtraBodies);
    s.ParsCount = std::clamp(s.ParsCount, 0, MaxActiveParts(s.NExtra));
    ChartOptions o = opt;
    // The mappings are switched off so that PlanetLon keeps the places seen from the observer's
    // planet.
    o.HelioBox = o.HorizontalBox = false;
    ChartPass c{s, o, gen};
    CalcMeanElements(s, ex);
    s.EarthSeriesIndex = 3;
    const int k = TheoryIndex(ex);
    Spherical rate;
    // The observer planet's series place and velocity take the Earth's role. Its own geocentric
    // place is zero, and it is stored at once under its theory index.
    const Spherical p = PlanetHelioRate(s.Planets, k, s.ChartT, rate);
    s.EarthHelio = ToTriple(p);
    PosVelFromRates(p, rate, s.EarthXYZ, s.EarthVel);
    s.HelioSph[k] = s.EarthHelio;
    s.HelioXYZ[k] = s.EarthXYZ;
    s.HelioVel[k] = s.EarthVel;
    s.GeoSph[k] = {0, 0, 0};
    s.GeoXYZ[k] = {0, 0, 0};
    c.Store(ex, k);
    c.batch = true;
    for (int i = 0; i <= LastBody(s); ++i) {
        // The loop starts at 0, so the Earth is included; it skips the Moon, the lunar points
        // 11..14 and the observer's planet. All are finished in a single Flush before speeds,
        // houses and parts.
        if (i == 2 || (i >= 11 && i <= 14) || i == ex) continue;
        c.Body(i);
    }
    c.batch = false;
    c.Flush();
    c.SpeedsHousesParts();
}

} // namespace qor
