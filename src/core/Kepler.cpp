/*
 * Places bodies on heliocentric ellipses and turns those places into apparent places of date.
 * KeplerState solves Kepler's equation through EccentricAnomaly and rotates the in-plane position
 * and velocity by the three orbit angles. KeplerPosition and ElementBodyState build on it;
 * ElementBodyState turns the J2000 vectors with a matrix from EclipticJ2000ToDateTurn.
 * CalcAsteroidList builds that matrix once per call. For each catalogue record it then takes a
 * perturbed, pure-ellipse or Chiron state, subtracts the Earth's position, and applies light time,
 * nutation, aberration and, when asked, parallax. ParseOrbitElementsLine fills the state's
 * extra-body slots from text fields.
 */
#include "core/Kepler.h"

#include "core/AstroMath.h"
#include "core/ChironTable.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/PerturbedOrbit.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor {

// The mean motion is k·a^(−3/2), computed as k·√a / a². For a = 1 AU it equals k, about 0.0172 rad
// per day, which gives a period of about 365.26 days.
double MeanMotionOf(double a) {
    if (a <= 0) return 0;
    return kGaussK * std::sqrt(a) / NonZeroGuard(a * a);
}

OrbitElements EllipseElements(double epoch, double a, double e, double meanAnomaly,
                              double argPerihelion, double node, double inclination) {
    OrbitElements el;
    el.epoch = epoch;
    el.a = a;
    el.e = e;
    el.meanAnomaly = meanAnomaly;
    el.argPerihelion = argPerihelion;
    el.node = node;
    el.inclination = inclination;
    // The mean motion is always derived from a, so the elements agree with Kepler's third law.
    el.meanMotion = MeanMotionOf(a);
    return el;
}

double EccentricAnomaly(double M, double e, double* sinE, double* cosE) {
    // E − e sin E − M grows with E and changes sign within [M − e, M + e]: Halley's steps (the
    // sine and cosine at hand give the second derivative for nothing), with a halving of the
    // bracket wherever a step would leave it. Done when the residual is below 1e-15.
    double lo = M - e - 1e-12, hi = M + e + 1e-12;
    // For e below 0.8 the starting guess is M itself. Otherwise it is halfway between M and ±π on
    // M's side: M = 1, e = 0.9 gives 2.07, and the clamp then brings it to the bracket's top, 1.9.
    double E = e < 0.8 ? M : (M < 0 ? -kPi : kPi) * 0.5 + M * 0.5;
    E = std::clamp(E, lo, hi);
    double s = std::sin(E), c = std::cos(E);
    for (int k = 0; k < 100; ++k) {
        const double f = E - e * s - M;
        // The loop stops on a residual below 1e-15 or a bracket narrower than 1e-13, and runs at
        // most 100 passes.
        if (std::fabs(f) < 1e-15 || hi - lo < 1e-13) break;
        // E − e sin E − M increases with E, so a negative residual means the root lies above E,
        // and E becomes the lower bound.
        if (f < 0)
            lo = E;
        else
            hi = E;
        const double d = 1 - e * c;
        // This is Halley's step with f′ = d = 1 − e cos E and f″ = e sin E, giving E − f/(f′ −
        // f·f″/(2f′)). A non-positive derivative falls back to bisection.
        double next = d > 0 ? E - f / (d - 0.5 * f * e * s / d) : 0.5 * (lo + hi);
        // The test is written negated so that a NaN step also falls back to bisection.
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const bool still = std::fabs(next - E) < 1e-15;
        E = next;
        s = std::sin(E);
        c = std::cos(E);
        // The sine and cosine are refreshed for the final E before leaving, so the values handed
        // back match the returned anomaly.
        if (still) break;
    }
    if (sinE) *sinE = s;
    if (cosE) *cosE = c;
    return E;
}

void KeplerState(const OrbitElements& el, double jd, Triple& pos, Triple& vel) {
    // The mean anomaly at jd, wrapped into −π..π as EccentricAnomaly expects.
    const double M = AngleFromMinusPi(el.meanMotion * (jd - el.epoch) + el.meanAnomaly);
    const double e = el.e;
    double sE, cE;
    EccentricAnomaly(M, e, &sE, &cE);
    // q is √(1 − e²), the ratio of the minor to the major axis, held at zero or above.
    const double q = std::sqrt(std::max(0.0, 1 - e * e));
    // Position in the orbit's own plane, with x toward the perihelion and y 90° ahead in the
    // direction of motion.
    const double xo = el.a * (cE - e), yo = el.a * q * sE;
    // Differentiating E − e sin E = M with respect to time gives dE/dt = n / (1 − e cos E).
    const double dE = el.meanMotion / NonZeroGuard(1 - e * cE);
    // The time derivatives of the two coordinates above, taken by the chain rule through E.
    const double vxo = -el.a * sE * dE, vyo = el.a * q * cE * dE;
    const double cw = std::cos(el.argPerihelion), sw = std::sin(el.argPerihelion);
    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const double ci = std::cos(el.inclination), si = std::sin(el.inclination);
    // Turns an in-plane vector by the argument of perihelion, tilts it by the inclination about
    // the line of nodes, then turns it by the node about the ecliptic pole.
    auto rotate = [&](double x, double y) -> Triple {
        const double xw = x * cw - y * sw, yw = x * sw + y * cw; // in the orbit, from the node
        return {xw * cn - yw * ci * sn, xw * sn + yw * ci * cn, yw * si};
    };
    pos = rotate(xo, yo);
    vel = rotate(vxo, vyo);
}

bool ParseOrbitElementsLine(ProgramState& s, int slot, const std::string& f7, const std::string& f8,
                            const std::string& f9, const std::string& f10, const std::string& f11,
                            const std::string& f12, const std::string& f13) {
    OrbitElements el;
    el.meanAnomaly = StrToFloatHM(f7) * kDegToRad;
    el.argPerihelion = StrToFloatHM(f8) * kDegToRad;
    el.node = StrToFloatHM(f9) * kDegToRad;
    el.inclination = StrToFloatHM(f10) * kDegToRad;
    el.e = StrToFloatHM(f11);
    el.a = StrToFloatHM(f12);
    el.epoch = StrToFloatHM(f13);
    // Only bound ellipses are accepted; an eccentricity of 1 or more, a negative one, or a
    // non-positive a refuses the whole line.
    const bool ellipse = el.e >= 0 && el.e < 1 && el.a > 0;
    if (slot < 1 || slot > kMaxExtraBodies || !ellipse) {
        static const std::string ru = Cp("Элементы орбиты отклонены: нужны 0 <= e < 1 и a > 0");
        const std::string what =
            Lang(s, ru, "Orbital elements refused: 0 <= e < 1 and a > 0 needed");
        ReportOf(s).ShowMessage(MsgKind::Warning,
                                what + " (e = " + Trim(f11) + ", a = " + Trim(f12) + ")");
        return false;
    }
    // The mean motion is derived from a rather than read from a field, and the slot is written
    // only after every check has passed.
    el.meanMotion = MeanMotionOf(el.a);
    s.FictElements[slot] = el;
    return true;
}

Triple KeplerPosition(const OrbitElements& el, double jd) {
    Triple pos, vel;
    KeplerState(el, jd, pos, vel);
    // The Cartesian position converted to longitude, latitude and radius.
    const Spherical sph = RectToSph(pos[0], pos[1], pos[2]);
    return {sph.lon, sph.lat, sph.r};
}

// Through the J2000 equator, the precession of the equator and the mean obliquity of date.
Turn3 EclipticJ2000ToDateTurn(double T, double epsMean) {
    const double c0 = std::cos(EpsJ2000), s0 = std::sin(EpsJ2000);
    const double c1 = std::cos(epsMean), s1 = std::sin(epsMean);
    std::array<Triple, 3> m{}; // m[row][column]
    // Each unit vector of the J2000 ecliptic is carried to the equator, precessed as right
    // ascension and declination, and brought back to the ecliptic of date. Its image becomes
    // column k of the matrix.
    for (int k = 0; k < 3; ++k) {
        const Triple e{k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0};
        const Vec3 q = EclToEquRect(s0, c0, {e[0], e[1], e[2]});
        // The declination's sine is clamped so that rounding cannot push asin outside its domain.
        double ra = ArcTan2Pos(q.y, q.x), dec = std::asin(std::clamp(q.z, -1.0, 1.0));
        PrecessRaDec(ra, dec, T, 0);
        const Vec3 p = EquToEclRect(s1, c1,
                                    {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)});
        m[0][k] = p.x;
        m[1][k] = p.y;
        m[2][k] = p.z;
    }
    return m;
}

Triple TurnVector(const Turn3& m, const Triple& p) {
    // An ordinary matrix-vector product, row by row.
    return {m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2],
            m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2],
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2]};
}

void OrbitAnglesTurned(const Turn3& m, double& inclination, double& node, double& argPerihelion) {
    const double ci = std::cos(inclination), si = std::sin(inclination);
    const double cn = std::cos(node), sn = std::sin(node);
    const double cw = std::cos(argPerihelion), sw = std::sin(argPerihelion);
    // The orbit's pole and its perihelion's direction, turned; the angles read back from them.
    const Triple pole = TurnVector(m, {si * sn, -si * cn, ci});
    // The perihelion direction is the same rotation that KeplerState applies to the unit x vector
    // of the orbit plane.
    const Triple peri = TurnVector(m, {cw * cn - sw * ci * sn, cw * sn + sw * ci * cn, sw * si});
    inclination = std::acos(std::clamp(pole[2], -1.0, 1.0));
    // The pole is (sin i sin Ω, −sin i cos Ω, …), so its first component and its negated second
    // give Ω's sine and cosine, each scaled by sin i.
    node = ArcTan2Pos(pole[0], -pole[1]);
    const Triple toNode{std::cos(node), std::sin(node), 0};
    // pole × toNode lies in the orbit plane 90° past the node. The perihelion's components along
    // toNode and along this vector give the argument's cosine and sine.
    const Triple across{pole[1] * toNode[2] - pole[2] * toNode[1],
                        pole[2] * toNode[0] - pole[0] * toNode[2],
                        pole[0] * toNode[1] - pole[1] * toNode[0]};
    argPerihelion = ArcTan2Pos(peri[0] * across[0] + peri[1] * across[1] + peri[2] * across[2],
                               peri[0] * toNode[0] + peri[1] * toNode[1] + peri[2] * toNode[2]);
}

void ElementBodyState(const OrbitElements& el, double jd, const Turn3& toDate, const Triple& earth,
                      bool lightTime, Triple& pos, Triple& vel) {
    Triple p, v;
    KeplerState(el, jd, p, v);
    pos = TurnVector(toDate, p);
    vel = TurnVector(toDate, v);
    // Without light time, the geometric state at jd is the result.
    if (!lightTime) return;
    const Triple g{pos[0] - earth[0], pos[1] - earth[1], pos[2] - earth[2]};
    // Light time is found in one pass from the geometric distance. At 2 AU it is 2 × 1.58125e-7 ×
    // 36525 ≈ 0.01155 days, about 998 seconds; the state is then recomputed at jd − tau.
    const double tau = Length(g) * kLightTimeCenturiesPerAU * 36525.0; // days
    KeplerState(el, jd - tau, p, v);
    pos = TurnVector(toDate, p);
    vel = TurnVector(toDate, v);
}

void CalcAsteroidList(AstroDat& s, const GeneralOptions& gen, std::vector<AsteroidRecord>& list,
                      int count) {
    constexpr int kMaxAsteroids = 10000;
    const Turn3 toDate = EclipticJ2000ToDateTurn(s.ChartT, s.EpsMean);
    const auto turn = [&toDate](const Triple& p) { return TurnVector(toDate, p); };
    // count is held to the range 0..min(10000, list size), so a larger request never reads past
    // the end of the list.
    count = std::clamp(count, 0, std::min<int>(kMaxAsteroids, static_cast<int>(list.size())));
    const double sinPsi = std::sin(s.NutPsi), cosPsi = std::cos(s.NutPsi);
    const double lst = LocalSiderealRad(s);
    const double jd = JDFromCenturies(s.ChartT);
    OrbitCache& cache = OrbitsOf(s);
    // The Sun's place in the aberration is the same for every asteroid.
    const AberrationTerms aberration = AberrationTermsAt(2, s.EpsMean, s.ChartT);
    const double apex[3] = {aberration.sl, -aberration.cl, 0}; // in the ecliptic
    // The true obliquity (mean plus nutation) is used only for the final equatorial-to-ecliptic
    // step of the parallax branch. The step into the equator below uses the state's SinEps and
    // CosEps instead.
    const double eps = s.EpsMean + s.NutEps;
    const double sinEps = std::sin(eps), cosEps = std::cos(eps);
    for (int i = 0; i < count; ++i) {
        AsteroidRecord& r = list[i];
        // Records that are not ellipses keep whatever lon and lat they held before.
        if (!(r.e >= 0 && r.e < 1 && r.a > 0)) continue;
        Triple g;
        double dist;
        // This branch needs both the record's flag and a Chiron table in the state; otherwise
        // Chiron is handled like any other record. Its light time is applied inside
        // ChironSeenFrom, so the retarding step below is not repeated.
        if (r.chiron && s.Chiron) {
            // Chiron as the chart places it: one body, one place in either list.
            const ChironState c =
                ChironSeenFrom(s, s.Chiron, jd, toDate, s.EarthXYZ, s.UseLightTime);
            g = {c.pos[0] - s.EarthXYZ[0], c.pos[1] - s.EarthXYZ[1], c.pos[2] - s.EarthXYZ[2]};
            dist = Length(g);
        } else {
            // the orbit moved by the planets (PerturbedOrbit.h), turned to the ecliptic of date
            const OrbitElements el = EllipseElements(r.epoch, r.a, r.e, r.meanAnomaly,
                                                     r.argPerihelion, r.node, r.inclination);
            Triple p, v;
            // Perturbed records go through the shared orbit cache with the state's planets; the
            // others use the bare ellipse.
            if (r.perturbed)
                cache.State(s.Planets, el, jd, p, v);
            else
                KeplerState(el, jd, p, v);
            const Triple pos = turn(p);
            g = {pos[0] - s.EarthXYZ[0], pos[1] - s.EarthXYZ[1], pos[2] - s.EarthXYZ[2]};
            dist = Length(g);
            if (s.UseLightTime) {
                // Where the asteroid was when the light left it: back along its velocity (the
                // curving of the orbit in the light's travel time is far below a milli-arc-second).
                const double days = dist * kLightTimeCenturiesPerAU * 36525.0;
                const Triple vel = turn(v);
                for (int k = 0; k < 3; ++k) g[k] -= vel[k] * days;
                dist = Length(g);
            }
        }
        // The equinox of date moved by the nutation in longitude.
        const double x = g[0] * cosPsi - g[1] * sinPsi;
        const double y = g[0] * sinPsi + g[1] * cosPsi;
        // Without parallax, the place is read straight from the ecliptic vector, without passing
        // through right ascension and declination.
        if (!gen.HorParallax) {
            // The aberration as a vector: towards the apex of the Earth's motion, less its
            // part along the line of sight; the direction then gives the place at once.
            double u[3] = {x, y, g[2]};
            if (s.UseLightTime) {
                // The vector is normalised to a unit direction because the aberration term is a
                // fixed angle. Without light time no normalising is needed, since atan2 ignores
                // the vector's length.
                const double n = NonZeroGuard(dist);
                for (double& c : u) c /= n;
                const double along = apex[0] * u[0] + apex[1] * u[1];
                // Adds the aberration constant times the part of the apex vector perpendicular to
                // the line of sight. The apex has no z component, so the dot product needs only
                // two terms.
                for (int k = 0; k < 3; ++k) u[k] += kAberrationConstant * (apex[k] - along * u[k]);
            }
            r.lon = ArcTan2Pos(u[1], u[0]);
            r.lat = std::atan2(u[2], std::hypot(u[0], u[1]));
            continue;
        }
        const Vec3 q = EclToEquRect(s.SinEps, s.CosEps, {x, y, g[2]});
        double ra = ArcTan2Pos(q.y, q.x);
        // The turned vector still has length dist, so q.z / dist is the sine of the declination,
        // clamped against rounding.
        double dec = std::asin(std::clamp(q.z / NonZeroGuard(dist), -1.0, 1.0));
        if (s.UseLightTime) ApplyAberration(aberration, ra, dec);
        // The parallax step takes the distance and the local sidereal angle and adjusts ra and dec
        // in place.
        TopocentricParallax(s, ra, dec, dist, lst);
        // Back to the ecliptic, using the true obliquity of date.
        const EclPos e = EquToEclTrue(sinEps, cosEps, dec, ra);
        r.lon = e.lon;
        r.lat = e.lat;
    }
    // The time text is set even when no record was placed.
    s.AsteroidTimeText = AsteroidTimeText(s);
}

std::string AsteroidTimeText(const AstroDat& s) {
    // The chart moment's date, time and zone offset, joined by single spaces.
    return Trim(FormatDateText(s.ChartDay, s.ChartMonth, s.ChartYear).text) + " " +
           Trim(FormatTimeText(s.ChartHour, s.ChartMinute, s.ChartSecond).text) + " " +
           FormatZoneOffset(s.ChartZone, true);
}

} // namespace qor
