// The Moon and the lunar points of a chart: the Moon from its series, the mean and true nodes,
// the Black Moon and the White Moon.

#include "core/ChartPass.h"

namespace qor::chart_pass {

// A full chart takes the two angles' sines one by one, which costs less than a call in lanes;
// the places alone keep the lanes' bits, which the ephemeris files hold.
ChartPass::Angles ChartPass::AnglesOf(const MoonPos& m) const {
    if (!placesOnly) return {std::sin(m.lon), std::cos(m.lon), std::sin(m.lat), std::cos(m.lat)};
    constexpr int kLanes = WholeLaneBlocks(2); // the spare angles zero
    const double x[kLanes] = {m.lon, m.lat};
    double sn[kLanes], cs[kLanes];
    SinCosN(x, sn, cs, kLanes);
    return {sn[0], cs[0], sn[1], cs[1]};
}

// The Moon from its series at the moment: its geocentric vector (AU), its daily motion in
// longitude and, unless it comes by its vector, its apparent equatorial place.
void ChartPass::Moon() {
    MoonPos rate;
    const MoonPos m = MoonPositionRate(s.ChartT, rate, VecLanes::Best);
    moonNowRate = rate;
    moonNowAngles = AnglesOf(m);
    haveMoon = true;
    const Angles& a = moonNowAngles;
    const double dist = m.distKm / kAstronomicalUnitKm;
    s.GeoSph[10] = {m.lon, m.lat, dist};
    s.GeoXYZ[10] = {dist * a.cb * a.cl, dist * a.cb * a.sl, dist * a.sb};
    moonRate = rate.lon / kDaysPerCentury;
    if (FromVector(10)) return; // the equatorial place comes with the vector
    const SinCos& eps = trueEps.Of(s.EpsMean + s.NutEps);
    const EquPos q = EclToEquOf(eps.sin, eps.cos, a.sb, a.cb, m.lon + s.NutPsi);
    s.BodyRA[10] = q.ra;
    s.BodyDec[10] = q.dec;
}

// A geocentric point of the mean equinox of date: equatorial coordinates with nutation.
void ChartPass::LunarPoint(int k, double lon, double lat, double dist) {
    const Angles a{std::sin(lon), std::cos(lon), std::sin(lat), std::cos(lat)};
    LunarVector(k, lon, lat, dist, a);
    if (FromVector(k)) return; // as for the Moon
    const SinCos& eps = trueEps.Of(s.EpsMean + s.NutEps);
    const EquPos q = EclToEquOf(eps.sin, eps.cos, a.sb, a.cb, lon + s.NutPsi);
    s.BodyRA[k] = q.ra;
    s.BodyDec[k] = q.dec;
}

// The geocentric vector (AU) of a lunar point from its place and the sines and cosines of it.
void ChartPass::LunarVector(int k, double lon, double lat, double dist, const Angles& a) {
    s.GeoSph[k] = {Angle0To2Pi(lon), lat, dist};
    s.GeoXYZ[k] = {dist * a.cb * a.cl, dist * a.cb * a.sl, dist * a.sb};
}

// The same in a full chart from the sines and cosines of the place, taken elsewhere; the
// longitude's with the nutation by the turn of its sine and cosine.
void ChartPass::LunarPointBySines(int k, double lon, double lat, double dist, const Angles& a) {
    LunarVector(k, lon, lat, dist, a);
    if (FromVector(k)) return;
    const double sl = a.sl * cosPsi + a.cl * sinPsi, cl = a.cl * cosPsi - a.sl * sinPsi;
    const SinCos& eps = trueEps.Of(s.EpsMean + s.NutEps);
    const EquPos q = EclToEquOfSines(eps.sin, eps.cos, a.sb, a.cb, sl, cl);
    s.BodyRA[k] = q.ra;
    s.BodyDec[k] = q.dec;
}

// The mean ascending node of the Moon (point 11), with the daily motion of the IAU 1980 mean
// node for both nodes.
void ChartPass::MeanNode() {
    const double aMoon = kMoonKm / kAstronomicalUnitKm;
    LunarPoint(11, s.Bodies[2][kBodyNode], 0, aMoon);
    // d/dT of the mean node of the IAU 1980 nutation theory,
    // 450160.28 − 6962890.539·T + 7.455·T² + 0.008·T³ arc-seconds.
    const double T = s.ChartT;
    const double rate = (-6962890.539 + 2 * 7.455 * T + 3 * 0.008 * T * T) * kArcsecToRad;
    s.Bodies[11][kBodyMotion] = s.Bodies[12][kBodyMotion] = rate / kDaysPerCentury;
}

// The true node: the ascending node of the Moon's instantaneous orbital plane, the plane
// of its geocentric place and velocity (the limit of the plane through two places close
// in time), and its daily motion from the node 0.005 day later. The place at the moment
// is the one computed for the Moon when there is one.
void ChartPass::TrueNode() {
    constexpr double kDelta = 0.005; // days
    // The direction of the node as (sin, cos) times a length.
    struct NodeDir {
        double y, x;
    };
    auto nodeAt = [](const Angles& a, const MoonPos& rate) {
        const double cl = a.cl, sl = a.sl, cb = a.cb, sb = a.sb;
        const Vec3 p{cb * cl, cb * sl, sb};
        const Vec3 v{-sl * cb * rate.lon - cl * sb * rate.lat,
                     cl * cb * rate.lon - sl * sb * rate.lat, cb * rate.lat};
        // The ascending node lies along ẑ × (p × v) for a prograde orbit.
        const double nx = p.y * v.z - p.z * v.y, ny = p.z * v.x - p.x * v.z;
        return NodeDir{nx, -ny};
    };
    MoonPos rate;
    Angles now;
    if (haveMoon) {
        rate = moonNowRate;
        now = moonNowAngles;
    } else {
        now = AnglesOf(MoonPositionRate(s.ChartT, rate, VecLanes::Best));
    }
    const NodeDir d1 = nodeAt(now, rate);
    const double aMoon = kMoonKm / kAstronomicalUnitKm;
    const double dist = aMoon * (1 - kMoonEccentricity * kMoonEccentricity);
    if (placesOnly) {
        LunarPoint(11, ArcTan2Pos(d1.y, d1.x), 0, dist);
        return;
    }
    // A full chart takes the node's sine and cosine from its direction.
    const double n1 = ArcTan2Pos(d1.y, d1.x);
    const double inv = 1 / NonZeroGuard(std::sqrt(d1.y * d1.y + d1.x * d1.x));
    LunarPointBySines(11, n1, 0, dist, {d1.y * inv, d1.x * inv, 0, 1});
    MoonPos rate2;
    const MoonPos later =
        MoonPositionRate(s.ChartT + kDelta / kDaysPerCentury, rate2, VecLanes::Best);
    const NodeDir d2 = nodeAt(AnglesOf(later), rate2);
    const double n2 = ArcTan2Pos(d2.y, d2.x);
    s.Bodies[11][kBodyMotion] = s.Bodies[12][kBodyMotion] = AngleFromMinusPi(n2 - n1) / kDelta;
}

// The Black Moon (point 13): the apogee of the Moon's mean orbit, at the apogee's distance or
// at the empty focus, moving with the mean perigee.
void ChartPass::BlackMoon() {
    const double lon = Angle0To2Pi(kPi + s.Bodies[2][kBodyPerihelion]);
    const double incl = s.Bodies[2][kBodyInclination], node = s.Bodies[2][kBodyNode];
    const double lat = std::asin(std::sin(incl) * std::sin(lon - node));
    const double a = kMoonKm / kAstronomicalUnitKm, e = kMoonEccentricity;
    LunarPoint(13, lon, lat, gen.BlackMoonFocus ? 2 * a * e : a * (1 + e));
    s.Bodies[13][kBodyMotion] = kBlackMoonMotion;
}

// The White Moon (point 14): Arta on its own orbit about the Earth, or Selena from the
// settings' longitude at 2000 and period in years, on the ecliptic.
void ChartPass::WhiteMoon() {
    if (opt.ArtaButton) {
        const double t = (s.ChartJD - 2451544.5) / kDaysPerCentury;
        auto poly = [&](double c0, double c1, double c2, double c3) {
            return Angle0To2Pi((c0 + t * (c1 + t * (c2 + t * c3))) * kArcsecToRad);
        };
        const double P = poly(1145912.144, 21611340.504, -44.567, -0.053);
        const double node = poly(450160.28, -6962890.539, 7.455, 0.008);
        const double u = poly(524615.1615, 25623954.858, -67.8615, -0.09975);
        constexpr double j = 5.145396388888889 * kDegToRad / 2;
        s.Bodies[14][kBodyMotion] = kArtaMotion;
        if (FromVector(14)) {
            // The point as a vector: u along its orbit from the node, the orbit tilted by
            // j, turned by the node's longitude; its angles come in the common pass. Three
            // angles' sines cost less one by one than a call in lanes.
            static const double sinJ = std::sin(j), cosJ = std::cos(j);
            const double angle[3] = {u, node, u - P};
            double sn[3], cs[3];
            for (int i = 0; i < 3; ++i) {
                sn[i] = std::sin(angle[i]);
                cs[i] = std::cos(angle[i]);
            }
            const double dist = kMoonKm * (1 - kMoonEccentricity * cs[2]) / kAstronomicalUnitKm;
            const double x = dist * cs[0], y = dist * sn[0] * cosJ;
            s.GeoXYZ[14] = {x * cs[1] - y * sn[1], x * sn[1] + y * cs[1], dist * sn[0] * sinJ};
            s.GeoSph[14] = {0, 0, dist};
            return;
        }
        const double lon = Angle0To2Pi(node + std::atan2(std::sin(u) * std::cos(j), std::cos(u)));
        const double lat = std::asin(std::sin(u) * std::sin(j));
        const double dist =
            kMoonKm * (1 - kMoonEccentricity * std::cos(u - P)) / kAstronomicalUnitKm;
        LunarPoint(14, lon, lat, dist);
    } else {
        const double lng = opt.SLng;
        double period = opt.SPeriod;
        if (std::fabs(period) < 0.00001) period = 0.00001;
        const double years = (s.ChartJD - 2451544.5) / kTropicalYearDays;
        LunarPoint(14, Angle0To2Pi(lng * kDegToRad + kTwoPi / period * years), 0, 1);
        s.Bodies[14][kBodyMotion] = kTwoPi / period / kTropicalYearDays;
    }
}

} // namespace qor::chart_pass
