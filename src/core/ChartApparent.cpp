// The apparent places of a chart's bodies: the geocentric vectors turned by the nutation to
// the true equator of date, moved by the aberration and the parallax, and taken as right
// ascension and declination, ecliptic longitude and latitude of date, azimuth and altitude in
// one common pass over the bodies.

#include "core/ChartPass.h"

namespace qor::chart_pass {

// Equatorial place, parallax, ecliptic place of date and horizon of theory index k (the
// horizon mostly in the common pass). The observer and the obliquity are those of the
// moment, their sines and cosines taken once for all bodies.
void ChartPass::Finish(int k) {
    if (gen.HorParallax && (k < 11 || k > 14 || (k == 13 && gen.BlackMoonFocus)))
        TopocentricParallax(Observer(), s.BodyRA[k], s.BodyDec[k], s.GeoSph[k][2]);
    // The nodes and the Black Moon seen from the Earth's centre: the way back from the
    // equator would only return their ecliptic place with the nutation added, within the
    // last bits, at the cost of five inverse functions. The places alone keep it (see
    // FromVector); so does Selena, whose latitude is shown as that way leaves it.
    if (!placesOnly && (k == 11 || k == 13)) {
        s.GeoSph[k][0] = Angle0To2Pi(s.GeoSph[k][0] + s.NutPsi);
        horizonWaits[nHorizon++] = k;
        return;
    }
    const double dec = s.BodyDec[k], sd = std::sin(dec), cd = std::cos(dec);
    const SinCos& eps = trueEps.Of(s.EpsMean + s.NutEps);
    const EclPos e = EquToEclTrueOf(eps.sin, eps.cos, sd, cd, s.BodyRA[k]);
    s.GeoSph[k][0] = e.lon;
    s.GeoSph[k][1] = e.lat;
    if (placesOnly) return;
    // The horizon waits for the common pass. The horizontal chart shows the azimuths of the
    // two nodes, whose separation stays π but for the last bits: CalcAspects keeps such a
    // pair applying.
    horizonWaits[nHorizon++] = k;
}

// The waiting bodies' geocentric vectors turned to the unit vectors of the true equator,
// moved by the aberration (the Sun, the planets and the extra bodies, with light time) and by
// the parallax, two bodies at a time in vector lanes: the same operations as one at a time,
// so the same bits, with the divisions and roots of two bodies in one instruction each.
void ChartPass::TurnToEquator(int m) {
    using V = Double2;
    auto guard = [](V x) { return Select2(x == 0, V{} + 1e-29, x); }; // as NonZeroGuard
    const bool lightTime = s.UseLightTime;
    for (int i0 = 0; i0 < m; i0 += 2) {
        V gx, gy, gz, dist;
        Mask2 aberrated{}, parallax{};
        for (int j = 0; j < 2; ++j) {
            if (i0 + j >= m) { // the spare lane of an odd count
                gx[j] = dist[j] = 1;
                gy[j] = gz[j] = 0;
                continue;
            }
            const int k = waiting[i0 + j].k;
            const Triple& g = s.GeoXYZ[k];
            gx[j] = g[0];
            gy[j] = g[1];
            gz[j] = g[2];
            dist[j] = s.GeoSph[k][2];
            aberrated[j] = lightTime && (k < 10 || k >= 15) ? -1 : 0;
            parallax[j] = gen.HorParallax &&
                                  (k < 11 || k > 14 || (k == 13 && gen.BlackMoonFocus)) &&
                                  dist[j] <= 30
                              ? -1
                              : 0;
        }
        const V inv = 1 / guard(dist);
        const V x = (gx * cosPsi - gy * sinPsi) * inv;
        const V y = (gx * sinPsi + gy * cosPsi) * inv, z = gz * inv;
        V ux = x, uy = y * s.CosEps - z * s.SinEps, uz = y * s.SinEps + z * s.CosEps;
        if (aberrated[0] || aberrated[1]) {
            // The same first-order shift of right ascension and declination as
            // ApplyAberration, applied as a turn of the vector.
            const AberrationTerms& t = Aberration();
            const V cd = guard(Sqrt2(ux * ux + uy * uy)), sd = uz;
            const V invCd = 1 / cd;
            const V ca = ux * invCd, sa = uy * invCd;
            const double k = kAberrationConstant;
            const V aArg = -k * (ca * t.cl * t.ce + sa * t.sl) * invCd;
            const V dArg = -k * ((t.se * cd - sa * sd * t.ce) * t.cl + ca * sd * t.sl);
            V as, ac, ds, dc;
            SmallTurns(aArg, as, ac);
            SmallTurns(dArg, ds, dc);
            const V ca2 = ca * ac - sa * as, sa2 = sa * ac + ca * as;
            const V cd2 = cd * dc - sd * ds;
            ux = Select2(aberrated, cd2 * ca2, ux);
            uy = Select2(aberrated, cd2 * sa2, uy);
            uz = Select2(aberrated, sd * dc + cd * ds, uz);
        }
        if (parallax[0] || parallax[1]) {
            const ObserverPlace& o = Observer();
            constexpr double kEarthRadiiPerAU = kAstronomicalUnitKm / kEarthRadiusKm;
            const V r = dist * kEarthRadiiPerAU;
            const V px = r * ux - o.x, py = r * uy - o.y, pz = r * uz - o.z;
            const V d = Sqrt2(px * px + py * py + pz * pz);
            const V invD = 1 / guard(d);
            ux = Select2(parallax, px * invD, ux);
            uy = Select2(parallax, py * invD, uy);
            uz = Select2(parallax, pz * invD, uz);
            const V moved = d * (1 / kEarthRadiiPerAU);
            for (int j = 0; j < 2 && i0 + j < m; ++j)
                if (parallax[j]) s.GeoSph[waiting[i0 + j].k][2] = moved[j];
        }
        for (int j = 0; j < 2 && i0 + j < m; ++j) {
            Waiting& w = waiting[i0 + j];
            w.u = {ux[j], uy[j], uz[j]};
            w.sinDec = uz[j];
        }
    }
}

// The angles of every waiting body in one pass per kind of inverse function: right
// ascension, ecliptic longitude, azimuth and heliocentric longitude by atan2; declination,
// ecliptic latitude, altitude and heliocentric latitude by asin; the horizon alone of the
// points whose equatorial place came by angles. Then the records, in the order the bodies
// came.
void ChartPass::Flush() {
    const int m = nWaiting, h = nHorizon;
    nWaiting = nHorizon = 0;
    TurnToEquator(m);
    std::array<Vec3, kBodyRecords> uh;
    if (h > 0) {
        std::array<double, WholeLaneBlocks(2 * kBodyRecords)> angle{}, sn, cs;
        for (int j = 0; j < h; ++j) {
            angle[j] = s.BodyRA[horizonWaits[j]];
            angle[h + j] = s.BodyDec[horizonWaits[j]];
        }
        SinCosN(angle.data(), sn.data(), cs.data(), WholeLaneBlocks(2 * h));
        for (int j = 0; j < h; ++j) uh[j] = {cs[h + j] * cs[j], cs[h + j] * sn[j], sn[h + j]};
    }
    const SinCos& phi = geocLat.Of(s.GeocLat);
    const SinCos& theta = sidereal.Of(LocalSiderealRad(s));
    // The lanes: right ascension, ecliptic longitude and azimuth of the waiting bodies
    // (3m), the horizon of the others (h), then the heliocentric angles of the bodies that
    // wait for them (not the Sun, the Moon or the lunar points): whole lane blocks (see
    // WholeLaneBlocks), the spare lanes zero.
    std::array<double, WholeLaneBlocks(4 * kBodyRecords + kBodyRecords)> y, x, a, angle, arc;
    std::array<double, kBodyRecords> helioR;
    std::array<int, kBodyRecords> helioOf; // the waiting body of each heliocentric lane
    const int helioAt = 3 * m + h;
    int nHelio = 0;
    // The azimuth's atan2 and the altitude's asin arguments of a unit vector of the true
    // equator: the hour angle's cosine and sine times cos δ are the vector turned by the
    // sidereal time.
    auto horizon = [&](const Vec3& u, int i) {
        const double cdcH = theta.cos * u.x + theta.sin * u.y;
        const double cdsH = theta.sin * u.x - theta.cos * u.y;
        y[i] = cdsH;
        x[i] = cdcH * phi.sin - u.z * phi.cos;
        a[i] = std::clamp(phi.sin * u.z + phi.cos * cdcH, -1.0, 1.0);
    };
    for (int i = 0; i < m; ++i) {
        const Vec3& u = waiting[i].u;
        const int k = waiting[i].k;
        y[i] = u.y;
        x[i] = u.x;
        y[m + i] = u.z * s.SinEps + u.y * s.CosEps;
        x[m + i] = u.x;
        horizon(u, 2 * m + i);
        a[i] = std::clamp(waiting[i].sinDec, -1.0, 1.0);
        a[m + i] = std::clamp(u.z * s.CosEps - u.y * s.SinEps, -1.0, 1.0);
        if (!helioWaits[k]) continue;
        const Triple& hp = s.HelioXYZ[k];
        const int j = helioAt + nHelio;
        helioOf[nHelio++] = i;
        helioR[i] = Length(hp);
        y[j] = hp[1];
        x[j] = hp[0];
        a[j] = helioR[i] > 0 ? std::clamp(hp[2] / helioR[i], -1.0, 1.0) : 0.0;
    }
    for (int j = 0; j < h; ++j) horizon(uh[j], 3 * m + j);
    const int used = helioAt + nHelio, lanes = WholeLaneBlocks(used);
    for (int i = used; i < lanes; ++i) y[i] = x[i] = a[i] = 0;
    AtanTwoN(y.data(), x.data(), angle.data(), lanes);
    ArcTanTurnN(angle.data(), used);
    ArcSinN(a.data(), arc.data(), lanes);
    for (int i = 0; i < m; ++i) {
        const int k = waiting[i].k;
        s.BodyRA[k] = angle[i];
        s.GeoSph[k][0] = angle[m + i];
        s.BodyAz[k] = angle[2 * m + i];
        s.BodyDec[k] = arc[i];
        s.GeoSph[k][1] = arc[m + i];
        s.BodyAlt[k] = arc[2 * m + i];
    }
    for (int j = 0; j < h; ++j) {
        s.BodyAz[horizonWaits[j]] = angle[3 * m + j];
        s.BodyAlt[horizonWaits[j]] = arc[3 * m + j];
    }
    for (int j = 0; j < nHelio; ++j) {
        const int i = helioOf[j];
        s.HelioSph[waiting[i].k] = {angle[helioAt + j], arc[helioAt + j], helioR[i]};
    }
    const int n = nStores;
    nStores = 0;
    for (int i = 0; i < n; ++i) Store(storeWaits[i][0], storeWaits[i][1]);
}

// Apparent equatorial place of a planet, the Sun or an extra body from GeoSph[k].
// The geocentric vector (mean ecliptic of date) is turned by the nutation in longitude
// and the true obliquity: the same as EclToEqu(ε, β, λ + Δψ) of its direction.
void ChartPass::ApparentPlace(int k) {
    const Triple& g = s.GeoXYZ[k];
    const double x = g[0] * cosPsi - g[1] * sinPsi;
    const double y = g[0] * sinPsi + g[1] * cosPsi;
    const double ye = y * s.CosEps - g[2] * s.SinEps;
    const double ze = y * s.SinEps + g[2] * s.CosEps;
    s.BodyRA[k] = ArcTan2Pos(ye, x);
    s.BodyDec[k] = std::asin(std::clamp(ze / NonZeroGuard(s.GeoSph[k][2]), -1.0, 1.0));
    if (s.UseLightTime) ApplyAberration(Aberration(), s.BodyRA[k], s.BodyDec[k]);
}

} // namespace qor::chart_pass
