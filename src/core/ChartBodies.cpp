// The bodies of the Sun's family in a chart: the series planets, Pluto and the extra bodies as
// heliocentric and geocentric vectors of the mean ecliptic of date, the Earth they are seen
// from, and the order in which a chart takes its points.

#include "core/ChartPass.h"

#include "core/Formats.h"
#include "core/PlutoTable.h"
#include "core/Text.h"

namespace qor::chart_pass {

// Body k at the heliocentric position `pos` moving with `vel`: its rectangular and
// spherical heliocentric places and its geocentric vector and distance (the geocentric
// direction is taken from the vector by ApparentPlace). `sph` is the spherical place
// when the caller has it.
void ChartPass::SetHelio(int k, const Triple& pos, const Triple& vel, const Spherical* sph) {
    s.HelioXYZ[k] = pos;
    s.HelioVel[k] = vel;
    // A body worked on its vector takes its heliocentric angles in the common pass.
    helioWaits[k] = !placesOnly && !sph && FromVector(k);
    if (!placesOnly && !helioWaits[k])
        s.HelioSph[k] = sph ? ToTriple(*sph) : ToTriple(RectToSph(pos[0], pos[1], pos[2]));
    s.GeoXYZ[k] = Minus(pos, s.EarthXYZ);
    s.GeoSph[k] = {0, 0, Length(s.GeoXYZ[k])};
}

// A planet of the series (k 0..8; 3 only when the observer is elsewhere) with light time.
void ChartPass::SeriesBody(int k) {
    Spherical rate, p;
    Triple pos{}, vel{}; // the Sun's (index 0) stay at the origin
    if (prepared[k].ready) {
        const SeriesPlace& q = prepared[k];
        p = q.p;
        pos = q.pos;
        vel = q.vel;
    } else if (k != 0) {
        p = PlanetHelioRate(s.Planets, k, s.ChartT, rate, SeriesFit::Chart);
        PosVelFromRates(p, rate, pos, vel);
    }
    if (s.UseLightTime && k != 0) {
        Retard(pos, vel);
        SetHelio(k, pos, vel);
    } else {
        SetHelio(k, pos, vel, &p);
    }
}

// Works out the series bodies' places of the moment (see SeriesPlace), the sines and cosines
// of their longitudes and latitudes side by side.
void ChartPass::PrepareSeries() {
    std::array<int, 10> ks;
    // Whole lane blocks (see WholeLaneBlocks), the spare angles zero.
    std::array<double, WholeLaneBlocks(20)> angle{}, sn, cs;
    int m = 0;
    std::array<Spherical, 9> places, rates;
    PlanetsHelioRate(s.Planets, s.ChartT, places.data(), rates.data());
    for (int k = 1; k <= 9; ++k) {
        SeriesPlace& q = prepared[k];
        if (k == 9) {
            q.place = PlutoHelioRate(s.Planets, s.ChartT, q.rate);
            q.ready = true;
            if (!q.place) continue;
            q.p = *q.place;
        } else {
            q.p = places[k];
            q.rate = rates[k];
        }
        ks[m++] = k;
    }
    for (int i = 0; i < m; ++i) {
        angle[i] = prepared[ks[i]].p.lon;
        angle[m + i] = prepared[ks[i]].p.lat;
    }
    SinCosN(angle.data(), sn.data(), cs.data(), WholeLaneBlocks(2 * m));
    for (int i = 0; i < m; ++i) {
        SeriesPlace& q = prepared[ks[i]];
        PosVelFromRates(q.p, q.rate, sn[i], cs[i], sn[m + i], cs[m + i], q.pos, q.vel);
        q.ready = true;
    }
}

// Moves a body back by the light time of its geometric distance, on its orbit about the
// Sun to second order (the Sun's pull k²·r/r³), its velocity with it. The retarded place
// comes from the same evaluation: over the light time (minutes for the inner planets,
// hours for Neptune) the error stays below 1e-10 AU, far under the series' own.
void ChartPass::Retard(Triple& pos, Triple& vel) const {
    const double tau =
        Length(Minus(pos, s.EarthXYZ)) * kLightTimeCenturiesPerAU * kDaysPerCentury;
    const double r = Length(pos);
    const double g = -kGaussK * kGaussK / NonZeroGuard(r * r * r);
    for (int i = 0; i < 3; ++i) {
        const double h = pos[i];
        pos[i] = h - vel[i] * tau + 0.5 * g * h * tau * tau;
        vel[i] -= g * h * tau;
    }
}

// Pluto: its theory and its table are of J2000; its heliocentric place and velocity are
// turned to the mean ecliptic of date (rigorous precession) and then seen from the Earth of
// date. Where it has no place (outside 1600..2400) the point is left empty and marked, and
// the status line says why; false then.
bool ChartPass::Pluto() {
    Spherical rate;
    const std::optional<Spherical> place =
        prepared[9].ready ? prepared[9].place : PlutoHelioRate(s.Planets, s.ChartT, rate);
    s.PlutoMissing = !place;
    if (!place) {
        s.PlanetLon[10] = s.PlanetLat[10] = s.PlanetSpeed[10] = 0;
        s.Bodies[10] = {};
        s.TellChartNotice({ChartNotice::PlutoUnavailable});
        return false;
    }
    const Spherical& p = *place;
    Triple pos, vel;
    if (prepared[9].ready) {
        pos = prepared[9].pos;
        vel = prepared[9].vel;
    } else {
        PosVelFromRates(p, rate, pos, vel);
    }
    const J2000ToDate& toDate = Precession();
    pos = toDate(pos);
    vel = toDate(vel);
    if (s.UseLightTime) Retard(pos, vel);
    SetHelio(9, pos, vel);
    return true;
}

// Extra body n (points 15..26): its heliocentric place and velocity from its orbit (Chiron's
// from its own orbit and corrections) and, in a full chart, its orbit's angles turned to the
// ecliptic of date for its record.
void ChartPass::ExtraBody(int n) {
    const int slot = n - 14;
    OrbitElements el = s.FictElements[slot];
    const double jd = JDFromCenturies(s.ChartT);
    Triple pos, vel;
    if (slot == s.ChironSlot) {
        const ChironState c =
            ChironSeenFrom(s, s.Chiron, jd, ToDate(), s.EarthXYZ, s.UseLightTime);
        pos = c.pos;
        vel = c.vel;
        el = c.elements;
    } else {
        MinorBodyState(s, el, s.FictPerturbed[slot], jd, ToDate(), s.EarthXYZ,
                       s.UseLightTime, pos, vel, &el);
    }
    if (!placesOnly) {
        BodyRec& b = s.Bodies[n];
        double incl = el.inclination, node = el.node, peri = el.argPerihelion;
        OrbitAnglesTurned(ToDate(), incl, node, peri);
        b[kBodyInclination] = incl;
        b[kBodyEccentricity] = el.e;
        b[kBodySemiMajorAxis] = el.a;
        b[kBodyNode] = node;
        b[kBodyPerihelion] = Angle0To2Pi(peri + node);
    }
    SetHelio(n, pos, vel);
}

// Chart point n (1..26; 0 when the chart is seen from another planet): its place by its kind,
// its apparent place, its mean elements and its record, at once or with the others in the
// common pass (Flush). The south node comes with the north node.
void ChartPass::Body(int n) {
    if (n == opt.ExterrBody && n != 0) return;
    if (n == 0 && opt.ExterrBody == 0) return;
    const int k = TheoryIndex(n);
    if (n == 0 || n == 1 || (n >= 3 && n <= 9)) {
        SeriesBody(k);
    } else if (n == 10) {
        if (!Pluto()) return;
    } else if (n == 2) {
        Moon();
    } else if (n == 11 || n == 12) {
        gen.TrueNodes ? TrueNode() : MeanNode();
    } else if (n == 13) {
        BlackMoon();
    } else if (n == 14) {
        WhiteMoon();
    } else if (n >= 15 && n <= 26) {
        ExtraBody(n);
    } else {
        return;
    }
    const int kk = (n == 12) ? 11 : k;
    if (FromVector(kk)) {
        FinishFromVector(kk);
    } else {
        if (kk < 10 || kk >= 15) ApparentPlace(kk);
        Finish(kk);
    }
    if (!placesOnly || n == 2) CalcMeanElements(s, n); // the Black Moon reads the Moon's
    if (kk == 11) {
        // Both nodes lie on the ecliptic: their latitude is zero, not the last-bit residue
        // the way back from the equator leaves, which would show as "-0°".
        s.GeoSph[11][1] = 0.0;
        // The south node is the point opposite.
        s.GeoSph[12] = {Angle0To2Pi(s.GeoSph[11][0] + kPi), 0.0, s.GeoSph[11][2]};
        s.GeoXYZ[12] = Minus({0, 0, 0}, s.GeoXYZ[11]);
        s.BodyRA[12] = Angle0To2Pi(s.BodyRA[11] + kPi);
        s.BodyDec[12] = -s.BodyDec[11];
        if (!placesOnly) horizonWaits[nHorizon++] = 12; // in the common pass, as the node's
        storeWaits[nStores++] = {11, 11};
        storeWaits[nStores++] = {12, 12};
    } else {
        storeWaits[nStores++] = {n, k};
    }
    if (!batch) Flush();
}

// Points 1..14 + NExtra; the south node comes with the north node.
void ChartPass::AllBodies() {
    const int last = LastBody(s);
    batch = true;
    for (int i = 1; i <= last; ++i)
        if (i != 12) Body(i);
    batch = false;
    Flush();
}

// The Earth's heliocentric place and velocity, from which every geocentric vector is taken, and
// the mean elements of the Earth and the Sun.
void ChartPass::Earth() {
    CalcMeanElements(s, 0);
    s.EarthSeriesIndex = 3;
    if (prepared[3].ready) {
        s.EarthHelio = ToTriple(prepared[3].p);
        s.EarthXYZ = prepared[3].pos;
        s.EarthVel = prepared[3].vel;
        return;
    }
    Spherical rate;
    const Spherical e = PlanetHelioRate(s.Planets, 3, s.ChartT, rate, SeriesFit::Chart);
    s.EarthHelio = ToTriple(e);
    PosVelFromRates(e, rate, s.EarthXYZ, s.EarthVel);
}

// The equinox of J2000 carried to the mean equator of date by the precession, its longitude
// on the true ecliptic of date taken from the vector.
void ChartPass::SVP() {
    const Triple q = Precession().ToEquator({1, 0, 0});
    const SinCos& eps = trueEps.Of(s.EpsMean + s.NutEps);
    const double lon = ArcTan2Pos(q[1] * eps.cos + q[2] * eps.sin, q[0]);
    s.SVP = AngleFromMinusPi(-0.4143702532443204 - lon);
}

} // namespace qor::chart_pass
