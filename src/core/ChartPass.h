// One computation of the chart's points, step by step. The chart's own routines (Chart.cpp)
// make a ChartPass over the state and the options and call its steps; each step is a routine
// of the pass, in a file by what it computes:
//   ChartBodies.cpp    the bodies of the Sun's family: the series planets, Pluto, the extra
//                      bodies and the Earth, as heliocentric and geocentric vectors, and the
//                      order in which a chart takes its points;
//   ChartLunar.cpp     the Moon, the nodes, the Black Moon and the White Moon;
//   ChartApparent.cpp  the apparent places: nutation, aberration, parallax, the equator, the
//                      ecliptic of date and the horizon, in one common pass over the bodies;
//   ChartSpeeds.cpp    the records, the daily motions of the bodies and the speeds of the cusps
//                      and parts.
// The pass holds what one computation works out once (the precession, the aberration terms, the
// observer, the places waiting for the common pass); nothing outlives it but what it writes
// into the state.

#pragma once

#include "core/Chart.h"

#include "core/AstroMath.h"
#include "core/ChironTable.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/Houses.h"
#include "core/Kepler.h"
#include "core/Planets.h"
#include "core/PerturbedOrbit.h"
#include "core/RiseSet.h"
#include "core/TimeStep.h"
#include "core/VectorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace qor {

// The cusps of the chart as points 27..38, with their ecliptic latitudes when asked for
// (Chart.cpp).
void SetHouses(AstroDat& s, const ChartOptions& opt, const GeneralOptions& gen, bool latitudes,
               PlacidusStart* start = nullptr);

namespace chart_pass {

constexpr double kDaysPerCentury = 36525.0;
constexpr double kMoonKm = 384402.0;
constexpr double kMoonEccentricity = 0.054900489;
// General precession in longitude, 5029.0966" per Julian century (IAU 1976), per day.
constexpr double kPrecessionPerDay = 5029.0966 * kArcsecToRad / kDaysPerCentury;
// The tropical year in days, the year of the White Moon's periods and of the sidereal day.
constexpr double kTropicalYearDays = 365.2422;
// The Moon's mean perigee advances 14648449.965" per Julian century: the linear terms of the
// fundamental arguments of the IAU 1980 nutation theory, F + Ω − l (Seidelmann 1982). The
// Black Moon, opposite the perigee, moves with it; radians per day.
constexpr double kMoonPerigeeRateArcsec = 14648449.965;
constexpr double kBlackMoonMotion = kMoonPerigeeRateArcsec * kArcsecToRad / kDaysPerCentury;
// Arta goes round in 6.94508 tropical years; its daily motion follows the same rule as
// Selena's (one turn per period), radians per day.
constexpr double kArtaPeriodYears = 6.94508;
constexpr double kArtaMotion = kTwoPi / kArtaPeriodYears / kTropicalYearDays;
// Sidereal seconds in one second of mean solar time: one more turn per tropical year.
constexpr double kSiderealPerSolarSecond = 1 + 1 / kTropicalYearDays;

inline Triple ToTriple(const Spherical& p) {
    return {p.lon, p.lat, p.r};
}

// The theory index of chart point n (0..26).
inline int TheoryIndex(int n) {
    switch (n) {
    case 0:
        return 3;
    case 1:
        return 0;
    case 2:
        return 10;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return n >= 5 && n <= 10 ? n - 1 : n;
    }
}

// Position and velocity (AU, AU per day) from a spherical place, the sines and cosines of its
// longitude and latitude, and its rates per century.
inline void PosVelFromRates(const Spherical& p, const Spherical& rate, double sl, double cl,
                            double sb, double cb, Triple& pos, Triple& vel) {
    constexpr double kScale = 1 / kDaysPerCentury;
    const double dl = rate.lon * kScale, db = rate.lat * kScale, dr = rate.r * kScale;
    pos = {p.r * cb * cl, p.r * cb * sl, p.r * sb};
    vel = {dr * cb * cl - p.r * sb * db * cl - p.r * cb * sl * dl,
           dr * cb * sl - p.r * sb * db * sl + p.r * cb * cl * dl, dr * sb + p.r * cb * db};
}
inline void PosVelFromRates(const Spherical& p, const Spherical& rate, Triple& pos, Triple& vel) {
    PosVelFromRates(p, rate, std::sin(p.lon), std::cos(p.lon), std::sin(p.lat), std::cos(p.lat),
                    pos, vel);
}

// The rate of the ecliptic longitude of a point at (x, y) moving with (vx, vy).
inline double LongitudeRate(const Triple& pos, const Triple& vel) {
    return (pos[0] * vel[1] - vel[0] * pos[1]) / NonZeroGuard(pos[0] * pos[0] + pos[1] * pos[1]);
}

inline int LastBody(const AstroDat& s) {
    return 14 + std::clamp(s.NExtra, 0, kMaxExtraBodies);
}

// The working state of one computation of the chart's points: the chart state it reads and
// writes, the options, and what it works out once. Its routines are the steps.
struct ChartPass {
    AstroDat& s;
    const ChartOptions& opt;
    const GeneralOptions& gen;
    // Only the apparent places (PlanetLon, PlanetLat and the equatorial places): no speeds,
    // horizontal places or body records.
    bool placesOnly = false;

    // The heliocentric places of the series bodies of the moment (theory indices 1..9, 3 the
    // Earth), each with its position and velocity, worked out before the bodies so that their
    // sines and cosines are taken side by side. Pluto's place is empty
    // outside its table.
    struct SeriesPlace {
        bool ready = false;
        std::optional<Spherical> place;
        Spherical p, rate;
        Triple pos, vel;
    };
    std::array<SeriesPlace, 10> prepared{};

    // The turn of vectors of the ecliptic and equinox J2000 to the mean ecliptic and equinox
    // of the date T (Lieske's angles, as PrecessRaDec): to the J2000 equator, about the pole by
    // ζ, θ and z, back to the mean ecliptic of date. Each angle's sine and cosine are taken once
    // for all the vectors turned.
    // The four angles of the date take their sines and cosines side by side in vector lanes.
    struct J2000ToDate {
        struct Turn {
            double c, s;
        };
        Turn toEquator, zeta, theta, z, toEcliptic;
        J2000ToDate(double t, double epsMean) {
            static const Turn kToEquator{std::cos(EpsJ2000), std::sin(EpsJ2000)};
            toEquator = kToEquator;
            constexpr int kLanes = WholeLaneBlocks(4); // the spare angles zero
            const double angle[kLanes] = {
                ((2306.2181 + (0.30188 + 0.017998 * t) * t) * t) * kArcsecToRad,
                ((2004.3109 - (0.42665 + 0.041833 * t) * t) * t) * kArcsecToRad,
                ((2306.2181 + (1.09468 + 0.018203 * t) * t) * t) * kArcsecToRad, -epsMean};
            double sn[kLanes], cs[kLanes];
            SinCosN(angle, sn, cs, kLanes);
            zeta = {cs[0], sn[0]};
            theta = {cs[1], sn[1]};
            z = {cs[2], sn[2]};
            toEcliptic = {cs[3], sn[3]};
        }
        static Triple RotX(const Triple& a, const Turn& e) { // ecliptic to equatorial by e
            return {a[0], a[1] * e.c - a[2] * e.s, a[1] * e.s + a[2] * e.c};
        }
        static Triple RotZ(const Triple& a, const Turn& g) {
            return {a[0] * g.c - a[1] * g.s, a[0] * g.s + a[1] * g.c, a[2]};
        }
        // To the mean equator and equinox of date.
        Triple ToEquator(const Triple& v) const {
            Triple q = RotZ(RotX(v, toEquator), zeta);
            q = {q[0] * theta.c - q[2] * theta.s, q[1], q[0] * theta.s + q[2] * theta.c};
            return RotZ(q, z);
        }
        Triple operator()(const Triple& v) const { return RotX(ToEquator(v), toEcliptic); }
    };
    // The precession of the moment, once a computation.
    const J2000ToDate& Precession() {
        if (!precession) precession.emplace(s.ChartT, s.EpsMean);
        return *precession;
    }
    std::optional<J2000ToDate> precession{};
    double moonRate = 0;
    const double sinPsi = std::sin(s.NutPsi), cosPsi = std::cos(s.NutPsi);
    // The sines and cosines of an ecliptic place.
    struct Angles {
        double sl = 0, cl = 1, sb = 0, cb = 1;
    };
    MoonPos moonNowRate{}; // the rates of the Moon at the moment
    Angles moonNowAngles;  // the sines and cosines of the Moon's place at the moment
    bool haveMoon = false; // ... once it is computed

    static Triple Minus(const Triple& a, const Triple& b) {
        return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    }

    // The turn of the elements' frame (J2000) to the ecliptic of date, once a computation.
    const Turn3& ToDate() {
        if (!haveToDate) {
            toDate = EclipticJ2000ToDateTurn(s.ChartT, s.EpsMean);
            haveToDate = true;
        }
        return toDate;
    }
    Turn3 toDate{};
    bool haveToDate = false;

    // The bodies worked on their vectors whose angles wait for the common pass: the theory
    // index, the unit vector of the true equator (after aberration and parallax) and the sine
    // of the declination.
    struct Waiting {
        int k;
        Vec3 u;
        double sinDec;
    };

    // The full chart's apparent place of theory index k, worked on its geocentric vector: turned
    // to the true equator of date, moved by the aberration (the Sun, the planets and the extra
    // bodies, with light time) and by the parallax, and only then taken as angles, one inverse
    // function each; the ecliptic and the horizon come from the same vector. It agrees with
    // ApparentPlace and Finish within the last bits (1e-12 rad) at a fraction of their sines
    // and cosines. The places alone keep those, as the ephemeris files hold their bits. So do
    // the lunar points seen from the Earth's centre, whose latitude is zero by construction
    // (the nodes, Selena): Selena's is shown as the way by angles leaves it, the nodes' is set
    // to zero afterwards. Arta, off the ecliptic on its own orbit, comes by its vector. The Sun
    // and the Moon (theory indices 0 and 10) come by their vectors too: the cusps of the houses
    // that follow them move at their speed, and CalcAspects keeps such a pair's aspect applying
    // whatever their last bits do.
    bool FromVector(int k) const {
        return !placesOnly &&
               ((k >= 0 && k <= 10) || k >= 15 ||
                (k == 13 && gen.HorParallax && gen.BlackMoonFocus) || (k == 14 && opt.ArtaButton));
    }
    // Body k waits for the common pass, which turns its vector with the others' (TurnToEquator).
    void FinishFromVector(int k) { waiting[nWaiting++].k = k; }

    // The sines and cosines of two small angles (the aberration's) by SmallTurn's series, the
    // lanes beyond its reach by the C library as SmallTurn takes them.
    template <class V> static void SmallTurns(V a, V& sn, V& cs) {
        const V a2 = a * a;
        sn = a * (1 - a2 * (1.0 / 6) * (1 - a2 * (1.0 / 20) * (1 - a2 * (1.0 / 42))));
        cs = 1 - a2 * 0.5 * (1 - a2 * (1.0 / 12) * (1 - a2 * (1.0 / 30)));
        for (int j = 0; j < 2; ++j) {
            if (std::fabs(a[j]) > 1e-3) {
                sn[j] = std::sin(a[j]);
                cs[j] = std::cos(a[j]);
            }
        }
    }

    std::array<Waiting, kBodyRecords> waiting{};
    int nWaiting = 0;
    std::array<bool, kBodyRecords> helioWaits{};
    // The theory indices whose equatorial place is known and whose horizon waits.
    std::array<int, kBodyRecords> horizonWaits{};
    int nHorizon = 0;
    // The records that wait: point and theory index, in the order the bodies came.
    std::array<std::array<int, 2>, kBodyRecords> storeWaits{};
    int nStores = 0;
    // While the bodies of a chart are computed one after another, their angles wait (AllBodies).
    bool batch = false;

    // The sine and cosine of an angle that stays the same for every body of the chart,
    // computed again only when the angle changes.
    struct SinCos {
        double angle = std::numeric_limits<double>::quiet_NaN(), sin = 0, cos = 0;
        const SinCos& Of(double a) {
            if (a != angle) {
                angle = a;
                sin = std::sin(a);
                cos = std::cos(a);
            }
            return *this;
        }
    };
    SinCos trueEps{}, geocLat{}, sidereal{}, chartLat{};

    // The observer on the ellipsoid at the chart's place and sidereal time, for the parallax.
    const ObserverPlace& Observer() {
        const SinCos& phi = chartLat.Of(s.ChartLat);
        const SinCos& theta = sidereal.Of(LocalSiderealRad(s));
        if (phi.angle != observerLat || theta.angle != observerLst) {
            observerLat = phi.angle;
            observerLst = theta.angle;
            observer = ObserverOnEllipsoid(phi.sin, phi.cos, theta.sin, theta.cos);
        }
        return observer;
    }
    ObserverPlace observer{};
    double observerLat = std::numeric_limits<double>::quiet_NaN(), observerLst = observerLat;

    // The aberration terms of this computation's moment, computed once.
    const AberrationTerms& Aberration() {
        if (!haveAberration) {
            aberration = AberrationTermsAt(2, s.EpsMean, s.ChartT);
            haveAberration = true;
        }
        return aberration;
    }
    AberrationTerms aberration{};
    bool haveAberration = false;

    // The rate of the nutation in longitude, once a computation.
    double NutationRate() {
        if (!haveNutationRate) {
            nutationRate = NutationLongitudeRate(CenturiesJ2000(s.ChartJD));
            haveNutationRate = true;
        }
        return nutationRate;
    }
    double nutationRate = 0;
    bool haveNutationRate = false;

    // The Placidus cusps of the pass one second earlier start the chart's own.
    PlacidusStart placidusStart;

    // The steps, by file. ChartBodies.cpp: the bodies of the Sun's family and the order of a
    // chart's points.
    void PrepareSeries();
    void Earth();
    void SVP();
    void AllBodies();
    void Body(int n);
    void SeriesBody(int k);
    bool Pluto();
    void ExtraBody(int n);
    void SetHelio(int k, const Triple& pos, const Triple& vel, const Spherical* sph = nullptr);
    void Retard(Triple& pos, Triple& vel) const;
    // ChartLunar.cpp: the Moon and the lunar points.
    void Moon();
    Angles AnglesOf(const MoonPos& m) const;
    void LunarPoint(int k, double lon, double lat, double dist);
    void LunarVector(int k, double lon, double lat, double dist, const Angles& a);
    void LunarPointBySines(int k, double lon, double lat, double dist, const Angles& a);
    void MeanNode();
    void TrueNode();
    void BlackMoon();
    void WhiteMoon();
    // ChartApparent.cpp: the apparent places.
    void ApparentPlace(int k);
    void Finish(int k);
    void TurnToEquator(int m);
    void Flush();
    // ChartSpeeds.cpp: the records and the speeds.
    void Store(int n, int k);
    void Motion(int n, int k);
    double GeocentricRate(int k);
    void HousesAndParts(bool latitudes);
    void SpeedsHousesParts();
};

} // namespace chart_pass
} // namespace qor
