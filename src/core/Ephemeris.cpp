/*
 * Low-precision positional astronomy in radians, with time T in centuries from 2000 (DeltaT turns
 * T into the year 2000 + 100·T). It covers the Sun's true longitude, annual aberration, precession
 * of right ascension and declination, ΔT from a yearly table with formulas outside it, and
 * conversions between ecliptic, equatorial and horizon coordinates. Aberration and precession each
 * split into one step that builds the terms for a moment and one that applies them, so the terms
 * can be built once and applied to many positions. The conversions come in layers, each taking
 * sines and cosines the caller may already hold.
 */
#include "core/Ephemeris.h"

#include "core/AstroMath.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

#include "core/DeltaTTable.inc"

} // namespace

// The mean longitude L0 and the mean anomaly M are quadratics in T. The equation of centre adds
// terms in sin M, sin 2M and sin 3M, with the eccentricity e up to its cube. e is returned as
// well, for the aberration's eccentric terms.
SunLongitude SunTrueLongitude(double T) {
    const double L0 = (280.46646 + 36000.76983 * T + 0.0003032 * T * T) * kDegToRad;
    const double M = (357.5291 + 35999.05028 * T - 0.0001561 * T * T) * kDegToRad;
    const double e = 0.016708617 - 0.00004204 * T - 0.0000001236 * T * T;
    const double e2 = e * e, e3 = e2 * e;
    const double centre = (2 * e - e3 / 4) * std::sin(M) + 1.25 * e2 * std::sin(2 * M) +
                          (13.0 / 12.0) * e3 * std::sin(3 * M);
    // The longitude is not reduced to one turn; AberrationTermsAt uses it only through its sine
    // and cosine.
    return {L0 + centre, e};
}

AberrationTerms AberrationTermsAt(int mode, double eps, double T) {
    const SunLongitude sun = SunTrueLongitude(T);
    AberrationTerms t;
    t.cl = std::cos(sun.lon);
    t.sl = std::sin(sun.lon);
    // Mode 2 subtracts the eccentricity times the perihelion's direction from the Sun's direction;
    // any other mode keeps only the Sun's own direction.
    if (mode == 2) {
        const double perihelion = (102.93735 + 1.71954 * T + 0.00046 * T * T) * kDegToRad;
        t.cl -= sun.eccentricity * std::cos(perihelion);
        t.sl -= sun.eccentricity * std::sin(perihelion);
    }
    t.se = std::sin(eps);
    t.ce = std::cos(eps);
    return t;
}

void ApplyAberration(const AberrationTerms& t, double& ra, double& dec) {
    const double sa = std::sin(ra), ca = std::cos(ra);
    const double sd = std::sin(dec), cd = std::cos(dec);
    const double k = kAberrationConstant;
    // Both corrections use the position before correction, since sa, ca, sd and cd are taken
    // before ra changes.
    ra -= k * (ca * t.cl * t.ce + sa * t.sl) / cd;
    dec -= k * ((t.se * cd - sa * sd * t.ce) * t.cl + ca * sd * t.sl);
}

void AberrationRaDec(int mode, double& ra, double& dec, double eps, double T) {
    ApplyAberration(AberrationTermsAt(mode, eps, T), ra, dec);
}

// zeta, z and theta are cubics in the interval t = T − T0, with coefficients that depend on the
// epoch T0. They are built in arcseconds and converted to radians. Only theta's cosine and sine
// are kept, since the rotation needs nothing more.
PrecessionAngles PrecessionBetween(double T, double T0) {
    const double t = T - T0;
    const double base = 2306.2181 + 1.39656 * T0 - 0.000139 * T0 * T0;
    PrecessionAngles p;
    p.zeta = (base * t + (0.30188 - 0.000344 * T0) * t * t + 0.017998 * t * t * t) * kArcsecToRad;
    p.z = (base * t + (1.09468 + 0.000066 * T0) * t * t + 0.018203 * t * t * t) * kArcsecToRad;
    const double theta = ((2004.3109 - 0.8533 * T0 - 0.000217 * T0 * T0) * t -
                          (0.42665 + 0.000217 * T0) * t * t - 0.041833 * t * t * t) *
                         kArcsecToRad;
    p.cosTheta = std::cos(theta);
    p.sinTheta = std::sin(theta);
    return p;
}

void ApplyPrecession(const PrecessionAngles& p, double& ra, double& dec) {
    const double cd = std::cos(dec), sd = std::sin(dec);
    const double ct = p.cosTheta, st = p.sinTheta;
    const double caz = std::cos(ra + p.zeta), saz = std::sin(ra + p.zeta);
    const double A = cd * saz;
    const double B = ct * cd * caz - st * sd;
    const double C = st * cd * caz + ct * sd;
    // The rotation is by zeta, then theta, then z; adding z can make the sum negative, which is
    // wrapped up by one turn.
    ra = ArcTan2Pos(A, B) + p.z;
    if (ra < 0) ra += kTwoPi;
    dec = std::asin(C);
}

void PrecessRaDec(double& ra, double& dec, double T, double T0) {
    ApplyPrecession(PrecessionBetween(T, T0), ra, dec);
}

double DeltaT(double T) {
    constexpr int last = kDeltaTLastYear - kDeltaTFirstYear; // index of the last entry
    // For example, T = 0.5 gives the year 2050.
    const double y = 2000.0 + 100.0 * T;
    if (y > kDeltaTLastYear) {
        // Beyond the observations: from the last observed value on, with the mean rate of its
        // last ten years and the long-term tidal curvature (32 s per century squared).
        const double v = DeltaTTable[last] * 0.01;
        // The table holds hundredths of a second. The last entry times 0.01 is seconds, and its
        // ten-year difference times 0.001 (divided by 100 and by 10) is seconds a year. Ten years
        // past the table add 0.32 s from the curvature.
        const double rate = (DeltaTTable[last] - DeltaTTable[last - 10]) * 0.001;
        const double dy = y - kDeltaTLastYear;
        return v + rate * dy + 0.0032 * dy * dy;
    }
    if (y >= kDeltaTFirstYear) {
        const double whole = std::floor(y);
        const int n = static_cast<int>(whole) - kDeltaTFirstYear;
        // n indexes the year's entry and f is the fraction of the year; for example, y = 1990.25
        // gives f = 0.25.
        const double f = y - whole;
        const auto at = [](int i) { return static_cast<double>(DeltaTTable[i]); };
        double v = at(n);
        // At the last entry there is no next entry, so its value is used as is.
        if (n + 1 <= last) {
            v += f * (at(n + 1) - at(n));
            // Bessel's interpolation while the needed entries exist.
            if (n - 1 >= 0 && n + 2 <= last) {
                double d[5];
                for (int k = 0; k < 5; ++k) {
                    const int i = n - 2 + k;
                    d[k] = (i < 0 || i + 1 > last) ? 0.0 : at(i + 1) - at(i);
                }
                double e[4];
                for (int k = 0; k < 4; ++k) e[k] = d[k + 1] - d[k];
                // B = f(f−1)/4 weights the sum of the two second differences around the interval.
                // The next term adds the middle third difference, and, with one more entry on each
                // side, the fourth differences follow.
                double B = f * (f - 1) / 4;
                v += (e[1] + e[2]) * B;
                double g[3];
                for (int k = 0; k < 3; ++k) g[k] = e[k + 1] - e[k];
                B = 2 * B / 3;
                v += (f - 0.5) * B * g[1];
                if (n - 2 >= 0 && n + 3 <= last) {
                    const double h0 = g[1] - g[0], h1 = g[2] - g[1];
                    B = B * (f + 1) * (f - 2) / 8;
                    v += (h0 + h1) * B;
                }
            }
        }
        double dt = 0.01 * v;
        // The table before 1955 assumes a lunar acceleration of −26"/cy²; the Moon's theory uses
        // about −25.8"/cy².
        if (y < 1955) dt += -1.82e-05 * (y - 1955) * (y - 1955);
        return dt;
    }
    if (y >= 948) {
        // Between the year 948 and the table's start, a quadratic in centuries from 2000; before
        // 948, a parabola whose lowest point is the year 1625 (t = 0).
        const double t = (y - 2000) / 100;
        return 101.6 + 100.3 * t + 23.58 * t * t;
    }
    const double t = (y - 2000) / 100 + 3.75;
    return 40 + 35 * t * t;
}

EquPos EclToEqu(double eps, double lat, double lon) {
    return EclToEquOf(std::sin(eps), std::cos(eps), std::sin(lat), std::cos(lat), lon);
}

EquPos EclToEquOf(double se, double ce, double sb, double cb, double lon) {
    return EclToEquOfSines(se, ce, sb, cb, std::sin(lon), std::cos(lon));
}

EquPos EclToEquOfSines(double se, double ce, double sb, double cb, double sl, double cl) {
    EquPos e;
    // The quadrant of ra comes from the signs of both components.
    e.ra = ArcTan2Pos(cb * sl * ce - sb * se, cb * cl);
    // Clamped: rounding may carry the sine a hair past 1 at the poles.
    e.dec = std::asin(std::clamp(sb * ce + cb * se * sl, -1.0, 1.0));
    return e;
}

EquPos EclToEquOfDate(const AstroDat& s, double lat, double lon) {
    return EclToEquOf(s.SinEps, s.CosEps, std::sin(lat), std::cos(lat), lon);
}

EclPos EquToEclTrue(const AstroDat& s, double dec, double ra) {
    // The true obliquity: the mean obliquity plus the nutation in obliquity.
    const double eps = s.EpsMean + s.NutEps;
    return EquToEclTrue(std::sin(eps), std::cos(eps), dec, ra);
}

EclPos EquToEclTrue(double se, double ce, double dec, double ra) {
    return EquToEclTrueOf(se, ce, std::sin(dec), std::cos(dec), ra);
}

EclPos EquToEclTrueOf(double se, double ce, double sd, double cd, double ra) {
    const double sa = std::sin(ra), ca = std::cos(ra);
    // Clamped: rounding may carry the sine a hair past 1 at the ecliptic's poles.
    const double sb = std::clamp(sd * ce - cd * se * sa, -1.0, 1.0);
    EclPos p;
    // The latitude comes from atan of sine over cosine. With the sine clamped the root stays real;
    // at exactly ±1 the ratio is infinite and atan gives ±π/2.
    p.lat = std::atan(sb / std::sqrt(1 - sb * sb));
    const double cb = std::cos(p.lat);
    const double cl = cd * ca / cb;
    const double sl = (sd * se + cd * ce * sa) / cb;
    // The quadrant from the signs of both (also when cos λ is 0, or sin λ is 0 at 180°).
    p.lon = ArcTan2Pos(sl, cl);
    return p;
}

HorPos EquToHorizon(double phi, double lst, double dec, double ra) {
    return EquToHorizon(std::sin(phi), std::cos(phi), lst, dec, ra);
}

HorPos EquToHorizon(double sinPhi, double cosPhi, double lst, double dec, double ra) {
    return EquToHorizonOf(sinPhi, cosPhi, lst, dec, std::sin(dec), std::cos(dec), ra);
}

HorPos EquToHorizonOf(double sinPhi, double cosPhi, double lst, double dec, double sd, double cd,
                      double ra) {
    // H is the hour angle. az is 0 for a body on the meridian south of the zenith for a northern
    // observer, and it grows as H grows westward.
    const double H = lst - ra;
    const double sH = std::sin(H), cH = std::cos(H);
    HorPos h;
    h.az = ArcTan2Pos(sH, cH * sinPhi - std::tan(dec) * cosPhi);
    h.alt = std::asin(sinPhi * sd + cosPhi * cd * cH);
    return h;
}

} // namespace qor
