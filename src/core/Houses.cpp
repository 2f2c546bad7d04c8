#include "core/Houses.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "core/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The routines of the systems below share these conventions:
//   c       cusps 1..12 (index 0 unused), ecliptic longitudes of date, radians; left unreduced,
//           ComputeHouseCusps brings them to [0, 2π)
//   f       the chart's frame (HouseFrame): RAMC, true obliquity ε and latitude φ, radians;
//           Frame adds tan φ and the sine and cosine of the RAMC
//   mc, asc the midheaven and the ascendant of the frame, radians
// The quadrant systems rest on the ascendant. Beyond the polar circles (|φ| > 90° − ε, about
// 66.6°) part of the ecliptic never rises and the ascendant formula gives a point of the
// horizon that may be setting: every formula still gives a finite value (tan φ stays finite at
// the poles, see TanLat), but the houses lose their meaning there; the chart says so above 65°
// (HouseSystemFailsAtHighLatitude names the systems concerned).
// Reference for the classical systems' constructions: R. W. Holden, The Elements of House
// Division (1977); for the spherical formulas: W. M. Smart, Textbook on Spherical Astronomy.

constexpr double kDeg30 = kPi / 6;

// tan φ of the frame; at the poles the cosine's guard keeps it finite.
double TanLat(const HouseFrame& f) {
    return std::sin(f.lat) / NonZeroGuard(std::cos(f.lat));
}

// The frame with what every cusp of it reads: tan φ and the sine and cosine of the RAMC,
// computed once.
struct Frame : HouseFrame {
    double tanPhi, sinRamc, cosRamc;
    explicit Frame(const HouseFrame& f)
        : HouseFrame(f), tanPhi(TanLat(f)), sinRamc(std::sin(f.ramc)), cosRamc(std::cos(f.ramc)) {}
};

// The midheaven: the ecliptic longitude on the meridian, tan λ = tan RAMC / cos ε, radians in
// [0, 2π). Valid at every latitude (it does not depend on φ).
double Midheaven(const Frame& f) {
    return ArcTan2Pos(f.sinRamc, f.cosRamc * f.cosEps);
}

// The ascendant formula at the hour angle x whose sine and cosine are given: the ecliptic point
// on the horizon when the meridian has right ascension x,
// tan λ = −cos x / (sin x·cos ε + sin ε·tan φ); radians in [0, 2π). Outside the polar circles
// the point is in the east, rising; beyond them it may lie in the west (see the conventions).
double CuspAngle(double sinX, double cosX, const Frame& f) {
    return Angle0To2Pi(ArcTan2Pos(cosX, -(sinX * f.cosEps + f.sinEps * f.tanPhi)));
}

double CuspAngle(double x, const Frame& f) {
    return CuspAngle(std::sin(x), std::cos(x), f);
}

double Ascendant(const Frame& f) {
    return CuspAngle(f.sinRamc, f.cosRamc, f);
}

// Ecliptic longitude of the ecliptic point with right ascension ra.
double LongitudeOfRA(double ra, const HouseFrame& f) {
    return ArcTan2Pos(std::sin(ra), std::cos(ra) * f.cosEps);
}

// Right ascension of the ecliptic point with longitude lon.
double RAOfLongitude(double lon, const HouseFrame& f) {
    return ArcTan2Pos(std::sin(lon) * f.cosEps, std::cos(lon));
}

void SetOpposites(HouseCusps& c) {
    for (int h = 1; h <= 6; ++h) c[h + 6] = c[h] + kPi;
}

// Cusps 4..9 opposite 10, 11, 12, 1, 2, 3.
void OppositeCusps(HouseCusps& c) {
    c[4] = c[10] + kPi;
    c[7] = c[1] + kPi;
    c[5] = c[11] + kPi;
    c[6] = c[12] + kPi;
    c[8] = c[2] + kPi;
    c[9] = c[3] + kPi;
}

// Porphyry: cusps 11, 12, 2, 3 by trisection of the ecliptic quadrants between MC and Asc, in
// longitude; 10 and 1 the angles, 4..9 opposite. Defined wherever the ascendant is (see the
// conventions above). Reference: Porphyry of Tyre, Introduction to the Tetrabiblos (3rd
// century), after Holden (1977). The systems on the Sun's arcs divide their quadrants so too.
void TrisectQuadrants(HouseCusps& c, double mc, double asc) {
    c[10] = mc;
    c[1] = asc;
    const double q = Angle0To2Pi(asc - mc) / 3;
    c[11] = mc + q;
    c[12] = mc + 2 * q;
    const double q2 = Angle0To2Pi(mc + kPi - asc) / 3;
    c[2] = asc + q2;
    c[3] = asc + 2 * q2;
    OppositeCusps(c);
}

// The equal systems: twelve cusps 30° apart, cusp `first` at `start` (radians). From the
// ascendant on cusp 1 (10) or the midheaven on cusp 10 (9); the Sun on cusp 1 (11, solar
// balance), the Moon's north node on cusp 1 (12, draconic), 0° Cancer on cusp 10 (13,
// terrestrial), the Sun on cusp 4 (14, solar), the Moon on cusp 10 (15, lunar). Those from a
// body or a fixed point hold at every latitude, the ones from the angles where the angle does.
// Reference: the equal division as Holden (1977) gives it; the starting points of 11..15 are
// this program's.
void EqualFrom(HouseCusps& c, int first, double start) {
    for (int j = 0; j < 12; ++j) c[1 + (first - 1 + j) % 12] = start + j * kDeg30;
}

// Topocentric (Polich-Page): cusp i + 1 (i = 0..5) lies on the ascendant formula's circle at
// RAMC + 30°·i, with a pole whose tangent is tan φ scaled by thirds (1, 2/3, 1/3 at cusps 1, 2,
// 3; 0 at cusp 4; 1/3, 2/3 at cusps 5, 6); cusps 7..12 opposite. Defined at every latitude;
// near the poles see the conventions.
// Reference: W. Polich and A. P. Nelson Page, the topocentric system (1961).
void PolichPage(HouseCusps& c, const Frame& f) {
    const double tanPhi = f.tanPhi;
    for (int i = 0; i <= 5; ++i) {
        const double h = f.ramc + i * kDeg30;
        const double pole = (i <= 2 ? 1.0 - i / 3.0 : i / 3.0 - 1.0) * tanPhi;
        const double d = i <= 3 ? -(std::sin(h) * f.cosEps + f.sinEps * pole)
                                : -(std::sin(h) * f.cosEps - f.sinEps * pole);
        c[i + 1] = ArcTan2Pos(std::cos(h), d);
    }
    for (int h = 1; h <= 6; ++h) c[h + 6] = c[h] + kPi;
}

// Koch (birthplace houses): cusps 11, 12, 2, 3 are the ascendants at the moments that divide the
// midheaven's diurnal semi-arc in thirds; 10 and 1 the midheaven and the ascendant, 4..9
// opposite. The semi-arc exists outside the polar circles; inside them its cosine is clamped to
// ±1 (a semi-arc of 0 or 180°) and the cusps crowd on the angles. Reference: W. Koch's
// birthplace system, as Holden (1977) gives it.
void Koch(HouseCusps& c, const Frame& f, double mc, double asc) {
    const double tanPhi = f.tanPhi;
    const double d = std::clamp(-(f.sinEps / f.cosEps) * tanPhi * std::sin(f.ramc), -1.0, 1.0);
    const double semiArc = std::acos(d); // diurnal semi-arc of the midheaven
    c[10] = mc;
    c[1] = asc;
    c[11] = CuspAngle(f.ramc - 2 * semiArc / 3, f);
    c[12] = CuspAngle(f.ramc - semiArc / 3, f);
    c[2] = CuspAngle(f.ramc + semiArc / 3, f);
    c[3] = CuspAngle(f.ramc + 2 * semiArc / 3, f);
    OppositeCusps(c);
}

// Alcabitius: the ascendant's diurnal semi-arc, the right-ascension arc between the meridian
// and the ascendant, divided in thirds (the nocturnal one likewise), each division taken back
// to the ecliptic through the celestial poles; 4..9 opposite. Defined wherever the ascendant is.
// Reference: al-Qabisi (Alcabitius), Introduction to Astrology (10th century), after Holden.
void Alcabitius(HouseCusps& c, const HouseFrame& f, double mc, double asc) {
    const double m = RAOfLongitude(mc, f);
    const double a = RAOfLongitude(asc, f);
    const double d = Angle0To2Pi(a - m) / 3;
    const double d2 = Angle0To2Pi(kPi + m - a) / 3;
    c[10] = mc;
    c[1] = asc;
    c[11] = LongitudeOfRA(m + d, f);
    c[12] = LongitudeOfRA(m + 2 * d, f);
    c[2] = LongitudeOfRA(a + d2, f);
    c[3] = LongitudeOfRA(a + 2 * d2, f);
    OppositeCusps(c);
}

// Regiomontanus: great circles through the north and south points of the horizon that divide
// the equator in twelve from the east point; cusp i (1..6) at E = 30°·i + 60° from the meridian
// has tan λ = sin H / (cos H·cos ε − sin E·tan φ·sin ε), H = RAMC + E; 7..12 opposite.
// Defined at every latitude; near the poles see the conventions. Reference: J. Regiomontanus,
// Tabulae directionum (1467).
void Regiomontanus(HouseCusps& c, const Frame& f) {
    const double tanPhi = f.tanPhi;
    for (int i = 1; i <= 6; ++i) {
        const double e = (30.0 * i + 60.0) * kDegToRad;
        const double h = f.ramc + e;
        c[i] = ArcTan2Pos(std::sin(h), std::cos(h) * f.cosEps - std::sin(e) * tanPhi * f.sinEps);
    }
    SetOpposites(c);
}

// Campanus: the same circles dividing the prime vertical in twelve; each circle meets the
// equator at the hour angle P with tan P = tan E·cos φ, and the cusp follows as for
// Regiomontanus with P for E; 7..12 opposite. E is moved by 1e-9° off 90°, where tan E has no
// value. Defined at every latitude; near the poles see the conventions. Reference: Campanus of
// Novara (13th century), after Holden (1977).
void Campanus(HouseCusps& c, const Frame& f) {
    const double tanPhi = f.tanPhi;
    for (int i = 1; i <= 6; ++i) {
        const double e = (30.0 * i + 60.0 + 1e-9) * kDegToRad;
        const double p = kPi + std::atan(std::tan(e) * std::cos(f.lat));
        const double h = f.ramc + p;
        c[i] = ArcTan2Pos(std::sin(h), std::cos(h) * f.cosEps - std::sin(p) * tanPhi * f.sinEps);
    }
    SetOpposites(c);
}

// Morinus: equal divisions of the equator from the east point (RAMC + 90° for cusp 1), projected
// onto the ecliptic through the ecliptic poles, tan λ = tan H·cos ε. Independent of the
// latitude, so valid everywhere, the poles included. Reference: J.-B. Morin, Astrologia Gallica
// (1661).
void Morinus(HouseCusps& c, const HouseFrame& f) {
    for (int n = 1; n <= 12; ++n) {
        const double h = f.ramc + kPi / 2 + kDeg30 * (n - 1);
        c[n] = ArcTan2Pos(std::sin(h) * f.cosEps, std::cos(h));
    }
}

// The three systems on the Sun's day and night arcs (t, Julian days, see SunArcs): the
// ascendant runs from the Sun's longitude through 180° of the ecliptic while the Sun is up
// (t1..t3) and through the other 180° over the night (t3..t2), in proportion to the time gone;
// the midheaven is the frame's (18) or the Sun's longitude plus π·((t0 − t1) − (t3 − t0)), the
// times in days (16). Cusps by trisection of the quadrants (16, 18) or 30° apart from the
// ascendant (17). Valid only where the Sun rises and sets: without the arcs ComputeHouseCusps
// gives nothing, and the chart takes Porphyry. This program's own construction; no published
// formula is followed.
void Jamaspa(HouseCusps& c, int system, const HouseFrame& f, const SunArcs& t, double mc) {
    double asc;
    if (t.t0 < t.t3)
        asc = f.sun + kPi * (t.t0 - t.t1) / NonZeroGuard(t.t3 - t.t1);
    else
        asc = f.sun - kPi * (t.t2 - t.t0) / NonZeroGuard(t.t2 - t.t3);
    if (system == kHousesJamaspa) mc = f.sun + kPi * ((t.t0 - t.t1) - (t.t3 - t.t0));
    if (system == kHousesJamaspaEqual)
        EqualFrom(c, 1, asc);
    else
        TrisectQuadrants(c, Angle0To2Pi(mc), Angle0To2Pi(asc));
}

} // namespace

namespace {

// The Placidus cusp for a frame with tan φ at hand (see PlacidusCusp): the point of the
// ecliptic whose right ascension lies `fraction` of its own diurnal (or nocturnal) semi-arc
// from the meridian, found by iteration; radians. `offset` in and out: the root's right
// ascension less the plain start, radians. Outside the polar circles (|tan ε·tan φ| < 0.999)
// Newton's method converges from any start to the one root; inside them some points never rise
// or set, the semi-arcs do not exist, and the plain iteration with the arc sine's argument
// clamped gives a value that is not a Placidus cusp. Reference: Placidus de Titis, Primum
// Mobile (1657); the semi-arc equations as Holden (1977) gives them.
double PlacidusOf(const Frame& f, double fraction, bool aboveHorizon, double* offset = nullptr,
                  bool known = false) {
    // tan δ = tan ε·sin α on the ecliptic; the ascensional difference is asin(tan δ·tan φ).
    // The cusp's right ascension α solves α = target(α); Newton's method on α − target(α),
    // whose slope 1 − fraction·k·cos α / √(1 − k² sin² α) stays positive outside the polar
    // circles (|k| < 1), with the plain iteration as the fallback inside them.
    const double k = f.sinEps / f.cosEps * f.tanPhi;
    const double base =
        aboveHorizon ? f.ramc + fraction * kPi / 2 : f.ramc + kPi - fraction * kPi / 2;
    const bool newton = std::fabs(k) < 0.999;
    // Newton's root is the only one, so an earlier cusp is a safe start; the plain iteration
    // keeps its own start, as where it ends may depend on it.
    double ra = known && newton ? base + *offset : base;
    for (int round = 0; round < 5000; ++round) {
        const double sa = std::sin(ra);
        const double x = std::clamp(k * sa, -1.0, 1.0);
        const double target = base + fraction * std::asin(x);
        double step = target - ra;
        if (newton) step /= 1 - fraction * k * std::cos(ra) / std::sqrt(1 - x * x);
        ra += step;
        // Newton's error after a step s is of the order s²: a step under 1e-8 leaves 1e-15.
        if (std::fabs(step) < (newton ? 1e-8 : 1e-13)) break;
    }
    if (offset) *offset = ra - base;
    return LongitudeOfRA(ra, f);
}

// Whether the four Placidus cusps of the frame are found by Newton's method (outside the polar
// circles), and so side by side in vector lanes by PlacidusInLanes.
bool PlacidusNewton(const Frame& f) {
    return std::fabs(f.sinEps / f.cosEps * f.tanPhi) < 0.999;
}

// The Placidus cusps 11, 12, 2, 3 (with the midheaven and the ascendant, cusps 10 and 1) of a
// frame where PlacidusNewton holds: the root of PlacidusOf's equation by Halley's steps (Newton's
// with the curvature, a third fewer rounds from the plain start), each cusp stopping at its own
// step under 1e-8, the four taken side by side, their sines, cosines, arc sines and the final
// arc tangents in vector lanes. Within the last bits of PlacidusOf's cusps.
void PlacidusInLanes(HouseCusps& c, const Frame& f, PlacidusStart& p) {
    constexpr int kN = 4;
    static constexpr double kFraction[kN] = {1.0 / 3, 2.0 / 3, 2.0 / 3, 1.0 / 3};
    // Each cusp's start without a guess, counted from the meridian: fraction·π/2 above the
    // horizon, π − fraction·π/2 below; with its sine and cosine.
    static constexpr double kBase[kN] = {kPi / 6, kPi / 3, 2 * kPi / 3, 5 * kPi / 6};
    static constexpr double kBaseSin[kN] = {0.5, 0.86602540378443865, 0.86602540378443865, 0.5};
    static constexpr double kBaseCos[kN] = {0.86602540378443865, 0.5, -0.5, -0.86602540378443865};
    const double k = f.sinEps / f.cosEps * f.tanPhi;
    double base[kN], ra[kN], sa[kN], ca[kN], x[kN], arc[kN];
    // The sine and cosine of each cusp's final right ascension.
    double sinRa[kN] = {}, cosRa[kN] = {};
    // A start known from the same frame a moment before moves on with the meridian by each
    // offset's rate; without one, the plain start's sines come from the meridian's.
    const double turn = p.known ? AngleFromMinusPi(f.ramc - p.ramc) : 0;
    for (int i = 0; i < kN; ++i) {
        base[i] = f.ramc + kBase[i];
        ra[i] = p.known ? base[i] + p.offset[i] + p.rate[i] * turn : base[i];
        if (!p.known) {
            sa[i] = f.sinRamc * kBaseCos[i] + f.cosRamc * kBaseSin[i];
            ca[i] = f.cosRamc * kBaseCos[i] - f.sinRamc * kBaseSin[i];
        }
    }
    // The four cusps fill the four-lane width exactly, where the widest would take them through
    // a padded copy at every round.
    constexpr VecLanes kLanes = VecLanes::Four;
    // Each round's arithmetic two cusps at a time (Double2: the scalar bits); a cusp whose step
    // fell under 1e-8 keeps its place, its rate and the sines of its last step.
    Mask2 done[2] = {};
    int left = kN;
    for (int round = 0; round < 5000 && left > 0; ++round) {
        if (round > 0 || p.known) SinCosN(ra, sa, ca, kN, kLanes);
        for (int i = 0; i < kN; ++i) x[i] = std::clamp(k * sa[i], -1.0, 1.0);
        ArcSinN(x, arc, kN, kLanes);
        for (int h = 0; h < 2; ++h) {
            const int i = 2 * h;
            auto at = [i](const double* v) { return Double2{v[i], v[i + 1]}; };
            const Double2 fr = at(kFraction), r = at(ra), s = at(sa), c = at(ca), xi = at(x);
            // g(α) = base + fraction·asin(k sin α); the root of α − g(α), whose slope
            // 1 − g′ stays positive, with g″ = fraction·k·sin α·(k² − 1)/(1 − k² sin² α)^3/2.
            const Double2 invQ = 1 / Sqrt2(1 - xi * xi);
            const Double2 g = at(base) + fr * at(arc) - r;
            const Double2 slope = 1 - fr * k * c * invQ;
            const Double2 curve = fr * k * s * (k * k - 1) * (invQ * invQ * invQ);
            const Double2 invSlope = 1 / slope;
            const Double2 newton = g * invSlope;
            // Halley's correction, dropped where it would more than double Newton's step.
            const Double2 halley = 1 - newton * curve * 0.5 * invSlope;
            const Double2 step = Select2(halley > 0.5, newton / halley, newton);
            // The sine and cosine of ra + step from those of ra: the step is below 1e-8 at the
            // end, so its sine and cosine to second order are exact to the last bit.
            const Double2 cs = 1 - step * step / 2;
            const Mask2 going = ~done[h];
            const Double2 rNew = Select2(going, r + step, r);
            // How the cusp turns with the meridian, for the next start.
            const Double2 rate = Select2(going, invSlope - 1, at(p.rate.data()));
            const Double2 sNew = Select2(going, s * cs + c * step, at(sinRa));
            const Double2 cNew = Select2(going, c * cs - s * step, at(cosRa));
            const Mask2 small = (step < 1e-8) & (step > -1e-8);
            for (int j = 0; j < 2; ++j) {
                ra[i + j] = rNew[j];
                p.rate[i + j] = rate[j];
                sinRa[i + j] = sNew[j];
                cosRa[i + j] = cNew[j];
                if (going[j] && small[j]) --left;
            }
            done[h] |= going & small;
        }
    }
    if (left > 0) SinCosN(ra, sinRa, cosRa, kN, kLanes); // steps left large: the sines afresh
    for (int i = 0; i < kN; ++i) p.offset[i] = ra[i] - base[i];
    p.ramc = f.ramc;
    p.known = true;
    // The arc tangents: the four cusps (LongitudeOfRA), the midheaven and the ascendant.
    constexpr int kArcs = WholeLaneBlocks(kN + 2); // the spare lanes zero
    double y[kArcs] = {}, xx[kArcs] = {}, angle[kArcs];
    for (int i = 0; i < kN; ++i) {
        y[i] = sinRa[i];
        xx[i] = cosRa[i] * f.cosEps;
    }
    y[kN] = f.sinRamc;
    xx[kN] = f.cosRamc * f.cosEps;
    y[kN + 1] = f.cosRamc;
    xx[kN + 1] = -(f.sinRamc * f.cosEps + f.sinEps * f.tanPhi);
    AtanTwoN(y, xx, angle, kArcs);
    ArcTanTurnN(angle, kN + 2);
    const double mc = angle[kN], asc = Angle0To2Pi(angle[kN + 1]);
    c[10] = mc;
    c[1] = asc;
    c[11] = angle[0];
    c[12] = angle[1];
    c[2] = angle[2];
    c[3] = angle[3];
    OppositeCusps(c);
}

} // namespace

double MidheavenOf(const HouseFrame& f) {
    return Midheaven(Frame(f));
}

double HouseCuspAngle(double x, const HouseFrame& f) {
    return CuspAngle(x, Frame(f));
}

double PlacidusCusp(const HouseFrame& f, double fraction, bool aboveHorizon) {
    return PlacidusOf(Frame(f), fraction, aboveHorizon);
}

std::optional<HouseCusps> ComputeHouseCusps(int system, const HouseFrame& frame,
                                            const SunArcs* arcs, PlacidusStart* start) {
    HouseCusps c{};
    const Frame f(frame);
    // Placidus outside the polar circles takes the midheaven and the ascendant in its lanes.
    const bool placidusLanes = system == kHousesPlacidus && PlacidusNewton(f);
    const double mc = placidusLanes ? 0 : Midheaven(f);
    const double asc = placidusLanes ? 0 : Ascendant(f);
    switch (system) {
    case kHousesPolichPage:
        PolichPage(c, f);
        break;
    case kHousesPlacidus: {
        PlacidusStart none;
        PlacidusStart& p = start ? *start : none;
        if (placidusLanes) {
            PlacidusInLanes(c, f, p);
            break;
        }
        c[10] = mc;
        c[1] = asc;
        c[11] = PlacidusOf(f, 1.0 / 3, true, &p.offset[0], p.known);
        c[12] = PlacidusOf(f, 2.0 / 3, true, &p.offset[1], p.known);
        c[2] = PlacidusOf(f, 2.0 / 3, false, &p.offset[2], p.known);
        c[3] = PlacidusOf(f, 1.0 / 3, false, &p.offset[3], p.known);
        p.rate = {};
        p.ramc = f.ramc;
        p.known = true;
        OppositeCusps(c);
        break;
    }
    case kHousesKoch:
        Koch(c, f, mc, asc);
        break;
    case kHousesPorphyry:
        TrisectQuadrants(c, mc, asc);
        break;
    case kHousesAlcabitius:
        Alcabitius(c, f, mc, asc);
        break;
    case kHousesRegiomontanus:
        Regiomontanus(c, f);
        break;
    case kHousesCampanus:
        Campanus(c, f);
        break;
    case kHousesMorinus:
        Morinus(c, f);
        break;
    case kHousesEqualMC:
        EqualFrom(c, 10, mc);
        break;
    case kHousesEqualAsc:
        EqualFrom(c, 1, asc);
        break;
    case kHousesSolarBalance:
        EqualFrom(c, 1, f.sun);
        break;
    case kHousesDraconic:
        EqualFrom(c, 1, f.northNode);
        break;
    case kHousesEarth:
        EqualFrom(c, 10, kPi / 2);
        break;
    case kHousesSolar:
        EqualFrom(c, 4, f.sun);
        break;
    case kHousesLunar:
        EqualFrom(c, 10, f.moon);
        break;
    case kHousesJamaspa:
    case kHousesJamaspaEqual:
    case kHousesJamaspaMC:
        if (!arcs) return std::nullopt;
        Jamaspa(c, system, f, *arcs, mc);
        break;
    default:
        return std::nullopt;
    }
    // The small shift lets a cusp of exactly 360° become 0°.
    for (int h = 1; h <= 12; ++h) c[h] = Angle0To2Pi(c[h] + 1e-9);
    return c;
}

bool HouseSystemFailsAtHighLatitude(int system) {
    return !(system == kHousesMorinus || system == kHousesEqualMC ||
             (system >= kHousesSolarBalance && system <= kHousesLunar));
}

namespace {

struct HouseNames {
    std::array<std::string, kHouseSystemCount + 1> russian, english;
};

const HouseNames& Names() {
    static const HouseNames names = [] {
        HouseNames n;
        const char* ru[] = {"Полих-Пейдж",
                            "Плацидус",
                            "Кох",
                            "Порфирий",
                            "Алькабитус",
                            "Региомонтанус",
                            "Кампанус",
                            "Моринус",
                            "Равнодомная от МС",
                            "Равнодомная от Asc",
                            "Солярное равновесие",
                            "Драконическая",
                            "Земная",
                            "Солнечная",
                            "Лунная",
                            "Джамаспа",
                            "Джамаспа равнодомная",
                            "Джамаспа (МС)"};
        const char* en[] = {"Polich-Page",   "Placidus",       "Koch",          "Porphyry",
                            "Alcabitius",    "Regiomontanus",  "Campanus",      "Morinus",
                            "Equal from MC", "Equal from Asc", "Solar balance", "Draconic",
                            "Terrestrial",   "Solar",          "Lunar",         "Jamaspa",
                            "Jamaspa equal", "Jamaspa (MC)"};
        for (int i = 0; i < kHouseSystemCount; ++i) {
            n.russian[i + 1] = Cp(ru[i]);
            n.english[i + 1] = en[i];
        }
        return n;
    }();
    return names;
}

} // namespace

const std::string& HouseSystemName(int system, bool english) {
    const auto& n = Names();
    if (system < 1 || system > kHouseSystemCount) return n.russian[0];
    return english ? n.english[system] : n.russian[system];
}

std::optional<int> HouseSystemFromText(std::string_view text) {
    const auto& n = Names();
    for (int i = 1; i <= kHouseSystemCount; ++i)
        if (text == n.russian[i] || text == n.english[i]) return i;
    return std::nullopt;
}

HouseSystem HouseSystemOfText(std::string_view text) {
    if (text.empty()) return static_cast<HouseSystem>(kDefaultHouseSystem);
    const std::optional<int> n = HouseSystemFromText(text);
    return n ? static_cast<HouseSystem>(*n) : HouseSystem::Unknown;
}

std::string HouseSystemText(HouseSystem system, bool english) {
    if (system == HouseSystem::Unknown) return {};
    return HouseSystemName(static_cast<int>(system), english);
}

} // namespace qor
