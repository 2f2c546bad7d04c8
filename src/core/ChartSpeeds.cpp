// The records of a chart's points and their speeds: the daily motions of the bodies from the
// velocities of the same computation, those of the cusps and parts by a one-second difference.

#include "core/ChartPass.h"

namespace qor::chart_pass {

// The record of point n from theory index k: ecliptic, equatorial, horizontal and heliocentric
// places and the daily motion (radians per day); with the places alone only the longitude and
// latitude.
void ChartPass::Store(int n, int k) {
    if (placesOnly) {
        s.PlanetLon[n] = s.GeoSph[k][0];
        s.PlanetLat[n] = s.GeoSph[k][1];
        return;
    }
    BodyRec& b = s.Bodies[n];
    s.PlanetLon[n] = b[kBodyLon] = s.GeoSph[k][0];
    s.PlanetLat[n] = b[kBodyLat] = s.GeoSph[k][1];
    b[kBodyRA] = s.BodyRA[k];
    b[kBodyDec] = s.BodyDec[k];
    b[kBodyDistance] = s.GeoSph[k][2];
    b[kBodyAzimuth] = s.BodyAz[k];
    b[kBodyAltitude] = s.BodyAlt[k];
    const bool exterr = opt.ExterrBody != 0;
    if (n == 1 || n == 2) {
        b[kBodyHelioLon] = s.GeoSph[k][0];
        b[kBodyHelioRadius] = s.GeoSph[k][2];
        std::copy(s.GeoXYZ[k].begin(), s.GeoXYZ[k].end(), b.begin() + kBodyHelioX);
        if (n == 1 && !exterr) {
            BodyRec& e = s.Bodies[0];
            e[kBodyHelioLon] = Angle0To2Pi(s.EarthHelio[0]);
            e[kBodyHelioRadius] = s.GeoSph[0][2];
            for (int i = 0; i < 3; ++i) e[kBodyHelioX + i] = -s.GeoXYZ[0][i];
        }
    } else {
        b[kBodyHelioLon] = s.HelioSph[k][0];
        b[kBodyHelioRadius] = s.HelioSph[k][2];
        std::copy(s.HelioXYZ[k].begin(), s.HelioXYZ[k].end(), b.begin() + kBodyHelioX);
    }
    Motion(n, k);
    s.PlanetSpeed[n] = b[kBodyMotion];
    if (n == 1 && !exterr) s.PlanetSpeed[0] = b[kBodyMotion];
}

// The daily motion in longitude, from the velocities of the same computation.
void ChartPass::Motion(int n, int k) {
    BodyRec& b = s.Bodies[n];
    if (n >= 11 && n <= 14) return; // set with the point
    if (n == 2) {
        b[kBodyMotion] = moonRate + NutationRate();
        return;
    }
    const Triple& hv = s.HelioVel[k];
    if (opt.HelioBox) {
        // The heliocentric chart shows heliocentric motion (the Sun's is the Earth's).
        const Triple& hp = n == 1 ? s.EarthXYZ : s.HelioXYZ[k];
        b[kBodyMotion] = LongitudeRate(hp, n == 1 ? s.EarthVel : hv);
        return;
    }
    // Pluto's velocity is turned to the ecliptic of date, which itself moves.
    b[kBodyMotion] = GeocentricRate(k) + (k == 9 ? kPrecessionPerDay : 0.0);
}

// The rate of the apparent longitude of a body k of the Sun's family: the geometric motion
// with the change of the light time, the change of the aberration and of the nutation.
double ChartPass::GeocentricRate(int k) {
    const Triple& g = s.GeoXYZ[k];
    const Triple& hv = s.HelioVel[k];
    Triple v = Minus(hv, s.EarthVel);
    const bool aberrated = s.UseLightTime && (k < 10 || k >= 15);
    if (s.UseLightTime && k != 0) {
        // The body is seen where it was a light time ago, and that time shrinks as it
        // nears: its place runs by (1 − dτ/dt) of its own motion.
        const double distance = NonZeroGuard(Length(g));
        const double tauRate = (g[0] * v[0] + g[1] * v[1] + g[2] * v[2]) / distance *
                               (kLightTimeCenturiesPerAU * kDaysPerCentury);
        for (int i = 0; i < 3; ++i) v[i] -= hv[i] * tauRate;
    }
    const double rho2 = g[0] * g[0] + g[1] * g[1];
    const double lonRate = (g[0] * v[1] - v[0] * g[1]) / NonZeroGuard(rho2);
    double rate = lonRate + NutationRate();
    if (aberrated) {
        // The annual aberration in longitude, −κ (cl cos λ + sl sin λ) / cos β, changes with
        // the Sun's longitude, the body's longitude and its latitude.
        const AberrationTerms& t = Aberration();
        const double rho = std::sqrt(rho2);
        if (rho > 0) {
            const double cl = g[0] / rho, sl = g[1] / rho;
            const double r2 = rho2 + g[2] * g[2];
            const double cosB = rho / std::sqrt(r2), tanB = g[2] / rho;
            const double latRate =
                (v[2] * rho - g[2] * (g[0] * v[0] + g[1] * v[1]) / rho) / NonZeroGuard(r2);
            const double sunRate = LongitudeRate(s.EarthXYZ, s.EarthVel);
            const double sunCos = t.cl, sunSin = t.sl;
            const double f = sunCos * cl + sunSin * sl;
            // The Sun's own direction turns with its longitude; the e-terms stand still.
            const double earth = NonZeroGuard(std::hypot(s.EarthXYZ[0], s.EarthXYZ[1]));
            const double sunC = -s.EarthXYZ[0] / earth, sunS = -s.EarthXYZ[1] / earth;
            const double df = sunRate * (sunC * sl - sunS * cl) + lonRate * (sunSin * cl - sunCos * sl);
            rate -= kAberrationConstant * (df + f * tanB * latRate) / cosB;
        }
    }
    return rate;
}

// The cusps at the chart's moment (with their ecliptic latitudes when asked) and the Arabic
// parts after them.
void ChartPass::HousesAndParts(bool latitudes) {
    SetHouses(s, opt, gen, latitudes, &placidusStart);
    if (opt.ComputeParts) opt.ComputeParts(s);
}

// Speeds of the cusps and parts by a one-second difference; the bodies stand at their
// places one second earlier by their own speeds.
void ChartPass::SpeedsHousesParts() {
    const int last = LastBody(s);
    const int firstPart = last + 1, lastPart = std::min(26, last + s.ParsCount);
    const double jd = s.ChartJD, st = s.SiderealTimeSec;
    s.ChartJD -= kSecondInDays;
    s.SiderealTimeSec = std::fmod(st - kSiderealPerSolarSecond + 86400.0, 86400.0);
    for (int i = 1; i <= last; ++i)
        s.PlanetLon[i] = Angle0To2Pi(s.Bodies[i][kBodyLon] - s.PlanetSpeed[i] * kSecondInDays);
    HousesAndParts(false); // the cusps' latitudes follow with the chart's own
    PointArray before = s.PlanetLon;
    s.ChartJD = jd;
    s.SiderealTimeSec = st;
    for (int i = 1; i <= last; ++i) s.PlanetLon[i] = s.Bodies[i][kBodyLon];
    HousesAndParts(true);
    auto speed = [&](int i) {
        return AngleFromMinusPi(s.PlanetLon[i] - before[i]) / kSecondInDays;
    };
    for (int i = firstPart; i <= lastPart; ++i) s.PlanetSpeed[i] = s.Bodies[i][kBodyMotion] = speed(i);
    for (int i = kFirstCuspPoint; i <= 38; ++i) s.PlanetSpeed[i] = speed(i);
}

} // namespace qor::chart_pass
