// The Moon's place and its rates from the abridged ELP-2000/82 series.

#include "core/Ephemeris.h"

#include "core/AstroMath.h"
#include "core/SeriesRows.h"
#include "core/VectorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace qor {

namespace {

// Lunar arguments, degrees (Meeus, 1st edition, ch. 45).
constexpr double kMoonLp[5] = {218.3164591, 481267.88134236, -0.0013268, 1.0 / 538841,
                               -1.0 / 65194000};
constexpr double kMoonOmega[5] = {125.044555, -1934.1361849, 0.0020762, 1.0 / 467410,
                                  -1.0 / 60616000};
constexpr double kMoonD[5] = {297.8502042, 445267.1115168, -0.00163, 1.0 / 545868,
                              -1.0 / 113065000};
constexpr double kMoonM[4] = {357.5291092, 35999.0502909, -0.0001536, 1.0 / 24490000};
constexpr double kMoonMp[5] = {134.9634114, 477198.8676313, 0.008997, 1.0 / 69699, -1.0 / 14712000};
constexpr double kMoonF[5] = {93.2720993, 483202.0175273, -0.0034029, -1.0 / 3526000,
                              1.0 / 863310000};
// The arguments the lunar series reads, D, M, M', F and L', with their polynomials' degrees.
constexpr const double* kMoonSeriesArgs[5] = {kMoonD, kMoonM, kMoonMp, kMoonF, kMoonLp};
constexpr int kMoonSeriesDegrees[5] = {4, 3, 4, 4, 4};

} // namespace

// Meeus, Astronomical Algorithms, Table 47.A (abridged ELP-2000/82): D, M, M', F, Σl, Σr.
const std::array<std::array<int32_t, 6>, 60> MoonLRTerms = {{
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
}};

// Meeus, Astronomical Algorithms, Table 47.B: D, M, M', F, Σb.
const std::array<std::array<int32_t, 5>, 60> MoonBTerms = {{
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
}};

MoonArgs MoonArguments(double T) {
    MoonArgs a;
    a.Omega = PolyDegToRad(kMoonOmega, 4, T);
    a.D = PolyDegToRad(kMoonD, 4, T);
    a.M = PolyDegToRad(kMoonM, 3, T);
    a.Mp = PolyDegToRad(kMoonMp, 4, T);
    a.F = PolyDegToRad(kMoonF, 4, T);
    a.E = 1 - 0.002516 * T - 0.0000074 * T * T;
    return a;
}

namespace {

#if defined(QOR_ROWS_WIDE)
// The rows of the lunar series eight at a time, as the nutation's above: both series in one
// table of 120 slots, the 60 rows of longitude and distance, then the 60 of latitude, so that
// group 7 holds the last four of the first and the first four of the second. A row's argument
// is d·D + m·M + m'·M' + f·F; the rows hold 13 pairs (d, m), whose sines and cosines a call
// takes once, in two vectors of lanes. Per lane: the index of the row's pair into them, the
// multiples of M', F as indices 4 + m into a table of sin and cos of −4..4 times the argument,
// the power of E as an index into {1, E, E²} and |m| as a number, the four multiples and the
// two coefficients (Σl and Σr, or Σb and 0).
struct MoonRowLanes {
    RowIndex8 pair, index[2], power;
    RowLanes8 absM, multiple[4], sinCoef, cosCoef;
};
constexpr int kMoonSlots = 120;
constexpr int kMoonRowGroups = kMoonSlots / 8;
// Slots 56..63: the first series' last four rows and the second's first four.
constexpr int kMoonMixedGroup = 7;

// The pairs (d, m): per lane of the two vectors, the multiples of D and M as indices 4 + m, and
// the power of E as above. Unused lanes hold d = m = 0.
struct MoonPairLanes {
    RowIndex8 indexD[2], indexM[2], power[2];
};

struct MoonRowSet {
    std::array<MoonRowLanes, kMoonRowGroups> groups;
    MoonPairLanes pairs;
};

MoonRowSet MakeMoonRowSet() {
    MoonRowSet set{};
    int pairs[16][2] = {}, pairCount = 0;
    for (int i = 0; i < kMoonSlots; ++i) {
        MoonRowLanes& l = set.groups[static_cast<std::size_t>(i / 8)];
        const int lane = i % 8;
        const bool lr = i < 60;
        const int32_t* r = lr ? MoonLRTerms[static_cast<std::size_t>(i)].data()
                              : MoonBTerms[static_cast<std::size_t>(i - 60)].data();
        int p = 0;
        while (p < pairCount && !(pairs[p][0] == r[0] && pairs[p][1] == r[1])) ++p;
        if (p == pairCount) {
            if (pairCount == 16) std::abort(); // the tables hold 16 pairs
            pairs[pairCount][0] = r[0];
            pairs[pairCount][1] = r[1];
            ++pairCount;
        }
        l.pair[lane] = p;
        for (int k = 0; k < 2; ++k) l.index[k][lane] = 4 + r[2 + k];
        for (int k = 0; k < 4; ++k) l.multiple[k][lane] = r[k];
        l.power[lane] = std::abs(r[1]);
        l.absM[lane] = std::abs(r[1]);
        l.sinCoef[lane] = r[4];
        l.cosCoef[lane] = lr ? r[5] : 0;
    }
    for (int p = 0; p < 16; ++p) {
        MoonPairLanes& q = set.pairs;
        q.indexD[p / 8][p % 8] = 4 + pairs[p][0];
        q.indexM[p / 8][p % 8] = 4 + pairs[p][1];
        q.power[p / 8][p % 8] = std::abs(pairs[p][1]);
    }
    return set;
}

// The sines and cosines of the multiples −4..4 of M', F in lanes, those of the pairs' d·D + m·M,
// the powers of E and their rates: what every group of rows reads.
struct MoonRowTables {
    RowLanes8 sinLo[2], sinHi[2], cosLo[2], cosHi[2]; // entries 4 + m for m = −4..4
    RowLanes8 pairSin[2], pairCos[2], pairF[2];
    RowLanes8 powerF, powerDF;
};

#define QOR_MOON_WIDE __attribute__((target("arch=x86-64-v4"), optimize("fp-contract=off")))

// a·b + c and a·b − c, rounded once.
QOR_MOON_WIDE inline __attribute__((always_inline)) RowLanes8 MulAdd(RowLanes8 a, RowLanes8 b,
                                                                     RowLanes8 c) {
    return _mm512_fmadd_pd(a, b, c);
}
QOR_MOON_WIDE inline __attribute__((always_inline)) RowLanes8 MulSub(RowLanes8 a, RowLanes8 b,
                                                                     RowLanes8 c) {
    return _mm512_fmsub_pd(a, b, c);
}

// (s, c) turned on by (sm, cm) by the addition theorems: with separate roundings, or fused.
template <bool kFused>
QOR_MOON_WIDE inline __attribute__((always_inline)) void
TurnBy(RowLanes8& s, RowLanes8& c, const RowLanes8& sm, const RowLanes8& cm) {
    if constexpr (kFused) {
        const RowLanes8 ns = MulAdd(s, cm, c * sm);
        c = MulSub(c, cm, s * sm);
        s = ns;
    } else {
        const RowLanes8 ns = s * cm + c * sm;
        c = c * cm - s * sm;
        s = ns;
    }
}

typedef double Lanes4 __attribute__((vector_size(32)));

// sn, cs: sin and cos of D, M, M', F. Their multiples 2..4 by the addition theorems, the four
// arguments side by side, with the operations of SinCosMultiplesOf (the same bits); the pairs'
// sines and cosines from D's and M's by the first step of the rows' own recurrence, so that a
// row goes on from them as it would from D alone.
QOR_MOON_WIDE inline __attribute__((always_inline)) MoonRowTables
MoonTablesOf(const MoonPairLanes& pairs, const double* sn, const double* cs, double E, double E2,
             double dE) {
    Lanes4 S[5], C[5]; // [multiple], lanes D, M, M', F
    __builtin_memcpy(&S[1], sn, sizeof S[1]);
    __builtin_memcpy(&C[1], cs, sizeof C[1]);
    for (int k = 2; k <= 4; ++k) {
        S[k] = S[k - 1] * C[1] + C[k - 1] * S[1];
        C[k] = C[k - 1] * C[1] - S[k - 1] * S[1];
    }
    // Per argument: its multiples 1..4 and the sines' negatives, spread to −4..3 and 4.
    RowLanes8 sinLo[4], sinHi[4], cosLo[4], cosHi[4];
    for (int k = 0; k < 4; ++k) {
        const RowLanes8 sinOf = {S[1][k],  S[2][k],  S[3][k],  S[4][k],
                                 -S[1][k], -S[2][k], -S[3][k], -S[4][k]};
        const RowLanes8 cosOf = {C[1][k], C[2][k], C[3][k], C[4][k], 1, 0, 0, 0};
        sinLo[k] = __builtin_shuffle(sinOf, RowLanes8{}, RowIndex8{7, 6, 5, 4, 8, 0, 1, 2});
        cosLo[k] = __builtin_shuffle(cosOf, RowIndex8{3, 2, 1, 0, 4, 0, 1, 2});
        sinHi[k] = __builtin_shuffle(sinOf, RowLanes8{}, RowIndex8{3, 8, 8, 8, 8, 8, 8, 8});
        cosHi[k] = __builtin_shuffle(cosOf, RowIndex8{3, 4, 4, 4, 4, 4, 4, 4});
    }
    MoonRowTables t;
    t.powerF = RowLanes8{1.0, E, E2, 1, 1, 1, 1, 1};
    t.powerDF = RowLanes8{0.0, dE, 2 * E * dE, 0, 0, 0, 0, 0};
    for (int h = 0; h < 2; ++h) {
        RowLanes8 s = __builtin_shuffle(sinLo[0], sinHi[0], pairs.indexD[h]);
        RowLanes8 c = __builtin_shuffle(cosLo[0], cosHi[0], pairs.indexD[h]);
        TurnBy<false>(s, c, __builtin_shuffle(sinLo[1], sinHi[1], pairs.indexM[h]),
                      __builtin_shuffle(cosLo[1], cosHi[1], pairs.indexM[h]));
        t.pairSin[h] = s;
        t.pairCos[h] = c;
        t.pairF[h] = __builtin_shuffle(t.powerF, pairs.power[h]);
    }
    for (int k = 0; k < 2; ++k) {
        t.sinLo[k] = sinLo[2 + k];
        t.sinHi[k] = sinHi[2 + k];
        t.cosLo[k] = cosLo[2 + k];
        t.cosHi[k] = cosHi[2 + k];
    }
    return t;
}

// One group's rows: sin and cos of each row's argument, from its pair's by the addition
// theorems (a start from sin 0 = 0, cos 0 = 1 would give the same bits). (ps, pc): the pairs'
// sines and cosines.
template <bool kFused>
QOR_MOON_WIDE inline __attribute__((always_inline)) void
MoonGroupOf(const MoonRowTables& t, const RowLanes8* ps, const RowLanes8* pc, const MoonRowLanes& l,
            RowLanes8& s, RowLanes8& c) {
    s = __builtin_shuffle(ps[0], ps[1], l.pair);
    c = __builtin_shuffle(pc[0], pc[1], l.pair);
    for (int k = 0; k < 2; ++k)
        TurnBy<kFused>(s, c, __builtin_shuffle(t.sinLo[k], t.sinHi[k], l.index[k]),
                       __builtin_shuffle(t.cosLo[k], t.cosHi[k], l.index[k]));
}

// The rate of a group's arguments: Σ multiple · the argument's rate.
QOR_MOON_WIDE inline __attribute__((always_inline)) RowLanes8
MoonGroupArgRate(const MoonRowLanes& l, const double* rateArg) {
    return l.multiple[0] * rateArg[0] + l.multiple[1] * rateArg[1] + l.multiple[2] * rateArg[2] +
           l.multiple[3] * rateArg[3];
}

// Each slot's shares: sinShare = Σl (or Σb)·f·sin, cosShare = Σr·f·cos and, when `rates`,
// their rates. sn, cs: sin and cos of D, M, M', F; rateArg: the arguments' rates.
QOR_MOON_WIDE void MoonRowSharesWide(const MoonRowSet& set, const double* sn, const double* cs,
                                     double E, double E2, double dE, const double* rateArg,
                                     bool rates, double* sinShare, double* cosShare,
                                     double* dSinShare, double* dCosShare) {
    const MoonRowTables t = MoonTablesOf(set.pairs, sn, cs, E, E2, dE);
    for (int g = 0; g < kMoonRowGroups; ++g) {
        const MoonRowLanes& l = set.groups[static_cast<std::size_t>(g)];
        RowLanes8 s, c;
        MoonGroupOf<false>(t, t.pairSin, t.pairCos, l, s, c);
        const RowLanes8 f = __builtin_shuffle(t.powerF, l.power);
        const RowLanes8 sinPart = l.sinCoef * f * s;
        __builtin_memcpy(sinShare + 8 * g, &sinPart, sizeof sinPart);
        if (g <= kMoonMixedGroup) {
            const RowLanes8 cosPart = l.cosCoef * f * c;
            __builtin_memcpy(cosShare + 8 * g, &cosPart, sizeof cosPart);
        }
        if (!rates) continue;
        const RowLanes8 df = __builtin_shuffle(t.powerDF, l.power);
        const RowLanes8 dArg = MoonGroupArgRate(l, rateArg);
        const RowLanes8 dSin = l.sinCoef * (df * s + f * c * dArg);
        __builtin_memcpy(dSinShare + 8 * g, &dSin, sizeof dSin);
        if (g <= kMoonMixedGroup) {
            const RowLanes8 dCos = l.cosCoef * (df * c - f * s * dArg);
            __builtin_memcpy(dCosShare + 8 * g, &dCos, sizeof dCos);
        }
    }
}

// The series' sums as MoonRowSharesWide's shares would give them, within a few units of their
// last place: the power of E folded into the pairs' sines and cosines, fused multiply-adds,
// the rows added lane by lane (lane j holds the slots j, j + 8, ...) and the lanes then in
// pairs, instead of one long chain per sum. sums: Σl, Σr, Σb and, when `rates`, their rates.
QOR_MOON_WIDE void MoonRowSumsWide(const MoonRowSet& set, const double* sn, const double* cs,
                                   double E, double E2, double dE, const double* rateArg,
                                   bool rates, double* sums) {
    const MoonRowTables t = MoonTablesOf(set.pairs, sn, cs, E, E2, dE);
    const RowLanes8 ps[2] = {t.pairSin[0] * t.pairF[0], t.pairSin[1] * t.pairF[1]};
    const RowLanes8 pc[2] = {t.pairCos[0] * t.pairF[0], t.pairCos[1] * t.pairF[1]};
    // d(E^|m|)/dT = E^|m| · |m| dE/E.
    const RowLanes8 powerRate = RowLanes8{} + dE / E;
    const RowLanes8 firstHalf = {1, 1, 1, 1, 0, 0, 0, 0}, secondHalf = 1 - firstHalf;
    RowLanes8 argRate[4] = {}; // each argument's rate in every lane
    if (rates)
        for (int k = 0; k < 4; ++k) argRate[k] = _mm512_set1_pd(rateArg[k]);
    RowLanes8 l = {}, r = {}, b = {}, dl = {}, dr = {}, db = {};
    for (int g = 0; g < kMoonRowGroups; ++g) {
        const MoonRowLanes& lanes = set.groups[static_cast<std::size_t>(g)];
        RowLanes8 fs, fc; // f·sin and f·cos of the rows
        MoonGroupOf<true>(t, ps, pc, lanes, fs, fc);
        // The mixed group's coefficients split between the two series; elsewhere a group
        // belongs to one. The latitude's lanes have zero coefficients of the distance.
        const bool lr = g <= kMoonMixedGroup, lat = g >= kMoonMixedGroup;
        const RowLanes8 lCoef = g == kMoonMixedGroup ? lanes.sinCoef * firstHalf : lanes.sinCoef;
        const RowLanes8 bCoef = g == kMoonMixedGroup ? lanes.sinCoef * secondHalf : lanes.sinCoef;
        if (lr) {
            l = MulAdd(lCoef, fs, l);
            r = MulAdd(lanes.cosCoef, fc, r);
        }
        if (lat) b = MulAdd(bCoef, fs, b);
        if (!rates) continue;
        const RowLanes8 fRate = lanes.absM * powerRate; // (df/dT) / f
        const RowLanes8 dArg =
            MulAdd(lanes.multiple[3], argRate[3],
                   MulAdd(lanes.multiple[2], argRate[2],
                          MulAdd(lanes.multiple[1], argRate[1], lanes.multiple[0] * argRate[0])));
        const RowLanes8 dSin = MulAdd(fs, fRate, fc * dArg); // d(f sin)/dT
        if (lr) {
            dl = MulAdd(lCoef, dSin, dl);
            dr = MulAdd(lanes.cosCoef, MulSub(fc, fRate, fs * dArg), dr);
        }
        if (lat) db = MulAdd(bCoef, dSin, db);
    }
    const RowLanes8 all[6] = {l, r, b, dl, dr, db};
    for (int k = 0; k < (rates ? 6 : 3); ++k) {
        const RowLanes8& v = all[k];
        sums[k] = ((v[0] + v[1]) + (v[2] + v[3])) + ((v[4] + v[5]) + (v[6] + v[7]));
    }
}

// The polynomials of D, M, M', F and L' side by side in lanes, reduced to [0, 2π), and, when
// `rates`, their rates in radians per century: the same operations in the same order as
// PolyDegToRad and PolyDegRate one at a time (M's missing fourth power a zero, which leaves
// every sum as it is), so every value is the same to the bit. An angle the reduction finds
// inside the turn comes back as it was, as Angle0To2Pi returns it.
QOR_MOON_WIDE void MoonArgumentsWide(double T, bool rates, double* angle, double* rate) {
    RowLanes8 coef[5] = {};
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j < 5; ++j)
            coef[i][j] = i <= kMoonSeriesDegrees[j] ? kMoonSeriesArgs[j][i] : 0.0;
    RowLanes8 sum = {};
    for (int i = 4; i >= 0; --i) sum = sum * T + coef[i];
    const RowLanes8 a = sum * kDegToRad;
    const RowLanes8 q = a / kTwoPi;
    const RowLanes8 turns = _mm512_mask_roundscale_pd(q, 0xff, q, _MM_FROUND_TO_NEG_INF); // ⌊q⌋
    RowLanes8 r = a - turns * kTwoPi;
    for (int j = 0; j < 8; ++j) {
        if (r[j] < 0) r[j] += kTwoPi;
        if (r[j] >= kTwoPi) r[j] = 0; // a tiny negative angle rounds to a full turn
    }
    __builtin_memcpy(angle, &r, sizeof r);
    if (!rates) return;
    RowLanes8 d = {};
    for (int i = 4; i >= 1; --i) d = d * T + static_cast<double>(i) * coef[i];
    d = d * kDegToRad;
    __builtin_memcpy(rate, &d, sizeof d);
}
#endif

// One pass over the lunar series; the rates (per century) only when `rate` is given. With
// `lanes` Scalar every value is the plain loop's over the rows to the bit, with AVX-512 or
// without. Other `lanes` take the sines and cosines of the arguments side by side in vector
// lanes, within a few units of the last place of the C library's, and with AVX-512 sum the
// rows lane by lane: the place moves by some 1e-15 rad and its rate by some 1e-12 rad per
// century, far below the series' own error.
MoonPos MoonSeries(double T, MoonPos* rate, VecLanes lanes) {
    // D, M, M', F, L' and their rates in radians per century (the rates only with `rate`).
    double arg[8], argRate[8];
#if defined(QOR_ROWS_WIDE)
    const bool wide = __builtin_cpu_supports("x86-64-v4");
    if (wide) {
        MoonArgumentsWide(T, rate != nullptr, arg, argRate);
    } else
#endif
    {
        for (int j = 0; j < 5; ++j) {
            arg[j] = PolyDegToRad(kMoonSeriesArgs[j], kMoonSeriesDegrees[j], T);
            if (rate) argRate[j] = PolyDegRate(kMoonSeriesArgs[j], kMoonSeriesDegrees[j], T);
        }
    }
    const double D = arg[0], M = arg[1], Mp = arg[2], F = arg[3], Lp = arg[4];
    const double E = 1 - 0.002516 * T - 0.0000074 * T * T, E2 = E * E;
    const double A1 = (119.75 + 131.849 * T) * kDegToRad;
    const double A2 = (53.09 + 479264.29 * T) * kDegToRad;
    const double A3 = (313.45 + 481266.484 * T) * kDegToRad;

    // The arguments whose sines (and cosines) the series reads: D, M, M', F, then those of
    // the additive terms of Venus (A1), Jupiter (A2) and the flattening of the Earth (L').
    enum { kA1 = 4, kA2, kLp, kA3, kLpF, kA1mF, kA1pF, kLpMp, kLpPMp, kAngles };
    const double angle[kAngles] = {D,  M,      Mp,     F,      A1,      A2,     Lp,
                                   A3, Lp - F, A1 - F, A1 + F, Lp - Mp, Lp + Mp};
    double sn[kAngles], cs[kAngles];
    const bool scalar = lanes == VecLanes::Scalar;
    if (scalar) {
        // Each sine beside its cosine, which the compiler takes in one call of the C library
        // (its sincos gives the bits of sin and cos). The additive terms' come after the rows.
        for (int i = 0; i < kA1; ++i) {
            sn[i] = std::sin(angle[i]);
            cs[i] = std::cos(angle[i]);
        }
    } else {
        // The first eight in lanes; the sums and differences from them by the addition
        // theorems, within an ulp or two of their own sines (some 1e-20 rad in the place).
        SinCosN(angle, sn, cs, kLpF, lanes);
        const auto combine = [&](int into, int a, int b, double sign) {
            sn[into] = sn[a] * cs[b] + sign * (cs[a] * sn[b]);
            cs[into] = cs[a] * cs[b] - sign * (sn[a] * sn[b]);
        };
        combine(kLpF, kLp, 3, -1);
        combine(kA1mF, kA1, 3, -1);
        combine(kA1pF, kA1, 3, 1);
        combine(kLpMp, kLp, 2, -1);
        combine(kLpPMp, kLp, 2, 1);
    }

    const double* rates = argRate; // of D, M, M', F
    const double dE = rate ? -0.002516 - 2 * 0.0000074 * T : 0.0;

    double sl = 0, sr = 0, sb = 0;    // 1e-6 degree, 1e-3 km, 1e-6 degree
    double dsl = 0, dsr = 0, dsb = 0; // their rates per century
#if defined(QOR_ROWS_WIDE)
    static const MoonRowSet rowSet = MakeMoonRowSet();
    if (wide && lanes != VecLanes::Scalar) {
        double sums[6];
        MoonRowSumsWide(rowSet, sn, cs, E, E2, dE, rates, rate != nullptr, sums);
        sl = sums[0];
        sr = sums[1];
        sb = sums[2];
        if (rate) {
            dsl = sums[3];
            dsr = sums[4];
            dsb = sums[5];
        }
    } else if (wide) {
        double sinShare[kMoonSlots], cosShare[64], dSinShare[kMoonSlots], dCosShare[64];
        MoonRowSharesWide(rowSet, sn, cs, E, E2, dE, rates, rate != nullptr, sinShare, cosShare,
                          dSinShare, dCosShare);
        // Row by row, as the one-row loop below adds them; the six sums side by side.
        if (rate) {
            for (int i = 0; i < 60; ++i) {
                sl += sinShare[i];
                sr += cosShare[i];
                sb += sinShare[60 + i];
                dsl += dSinShare[i];
                dsr += dCosShare[i];
                dsb += dSinShare[60 + i];
            }
        } else {
            for (int i = 0; i < 60; ++i) {
                sl += sinShare[i];
                sr += cosShare[i];
                sb += sinShare[60 + i];
            }
        }
    } else
#endif
    {
        double S[4][5], C[4][5]; // D, M, M', F
        for (int k = 0; k < 4; ++k) SinCosMultiplesOf(4, S[k], C[k], sn[k], cs[k]);
        // A row's sine and cosine, its power of E with that power's rate, and its argument's
        // rate.
        struct Row {
            double s = 0, c = 1, f = 1, df = 0, dArg = 0;
        };
        const auto rowOf = [&](const auto& row) {
            Row r;
            for (int k = 0; k < 4; ++k) AddMultiple(r.s, r.c, row[k], S[k], C[k]);
            const int m = row[1] < 0 ? -row[1] : row[1];
            r.f = m == 1 ? E : m == 2 ? E2 : 1.0;
            if (rate) {
                r.dArg =
                    row[0] * rates[0] + row[1] * rates[1] + row[2] * rates[2] + row[3] * rates[3];
                r.df = m == 1 ? dE : m == 2 ? 2 * E * dE : 0.0;
            }
            return r;
        };
        for (const auto& row : MoonLRTerms) {
            const Row r = rowOf(row);
            sl += row[4] * r.f * r.s;
            sr += row[5] * r.f * r.c;
            dsl += row[4] * (r.df * r.s + r.f * r.c * r.dArg);
            dsr += row[5] * (r.df * r.c - r.f * r.s * r.dArg);
        }
        for (const auto& row : MoonBTerms) {
            const Row r = rowOf(row);
            sb += row[4] * r.f * r.s;
            dsb += row[4] * (r.df * r.s + r.f * r.c * r.dArg);
        }
    }
    if (scalar) {
        // The additive terms' sines, and their cosines only for their rates: taken while the
        // sums above still run.
        if (rate) {
            for (int i = kA1; i < kAngles; ++i) {
                sn[i] = std::sin(angle[i]);
                cs[i] = std::cos(angle[i]);
            }
        } else {
            for (int i = kA1; i < kAngles; ++i) sn[i] = std::sin(angle[i]);
        }
    }
    // Additive terms: Venus (A1), Jupiter (A2) and the flattening of the Earth (L').
    sl += 3958 * sn[kA1] + 1962 * sn[kLpF] + 318 * sn[kA2];
    sb += -2235 * sn[kLp] + 382 * sn[kA3] + 175 * sn[kA1mF] + 175 * sn[kA1pF] + 127 * sn[kLpMp] -
          115 * sn[kLpPMp];

    MoonPos p;
    p.lon = Lp + sl * 1e-6 * kDegToRad;
    p.lon = Angle0To2Pi(p.lon);
    p.lat = sb * 1e-6 * kDegToRad;
    p.distKm = 385000.56 + sr * 0.001;
    if (rate) {
        const double dLp = argRate[4];
        const double dA1 = 131.849 * kDegToRad, dA2 = 479264.29 * kDegToRad;
        const double dA3 = 481266.484 * kDegToRad;
        const double dF = rates[3], dMp = rates[2];
        dsl += 3958 * cs[kA1] * dA1 + 1962 * cs[kLpF] * (dLp - dF) + 318 * cs[kA2] * dA2;
        dsb += -2235 * cs[kLp] * dLp + 382 * cs[kA3] * dA3 + 175 * cs[kA1mF] * (dA1 - dF) +
               175 * cs[kA1pF] * (dA1 + dF) + 127 * cs[kLpMp] * (dLp - dMp) -
               115 * cs[kLpPMp] * (dLp + dMp);
        rate->lon = dLp + dsl * 1e-6 * kDegToRad;
        rate->lat = dsb * 1e-6 * kDegToRad;
        rate->distKm = dsr * 0.001;
    }
    return p;
}

} // namespace

MoonPos MoonPosition(double T) {
    return MoonSeries(T, nullptr, VecLanes::Scalar);
}

MoonPos MoonPositionRate(double T, MoonPos& rate, VecLanes lanes) {
    return MoonSeries(T, &rate, lanes);
}

} // namespace qor
