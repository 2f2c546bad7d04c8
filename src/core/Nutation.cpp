// The IAU 1980 nutation: its arguments, its series, its rate and its turn of a place.

#include "core/Ephemeris.h"

#include "core/AstroMath.h"
#include "core/SeriesRows.h"
#include "core/VectorMath.h"

#include <array>
#include <cmath>

namespace qor {

namespace {

// Nutation arguments, degrees: Ω, M, M', F, D (Meeus 22; Ω's T² term is 0.0020708).
constexpr double kNutOmega[4] = {125.0445222, -1934.1362608, 0.00207083, 2.22e-06};
constexpr double kNutM[4] = {357.5277233, 35999.05034, -0.0001603, -3.33e-06};
constexpr double kNutMp[4] = {134.9629814, 477198.8673981, 0.0086972, 1.778e-05};
constexpr double kNutF[4] = {93.2719103, 483202.0175381, -0.0036825, 3.056e-06};
constexpr double kNutD[4] = {297.8503631, 445267.11148, -0.0019142, 5.278e-06};

} // namespace

// IAU 1980 nutation, the rows of Meeus, Astronomical Algorithms, Table 22.A without the leading
// Ω term, columns reordered to M', M, F, D, Ω and the rates in 0.00001".
const std::array<std::array<int32_t, 9>, 62> NutTerms = {{
    {0, 0, 2, -2, 2, -13187, -16, 5736, -31},
    {0, 0, 2, 0, 2, -2274, -2, 977, -5},
    {0, 0, 0, 0, 2, 2062, 2, -895, 5},
    {0, 1, 0, 0, 0, 1426, -34, 54, -1},
    {1, 0, 0, 0, 0, 712, 1, -7, 0},
    {0, 1, 2, -2, 2, -517, 12, 224, -6},
    {0, 0, 2, 0, 1, -386, -4, 200, 0},
    {1, 0, 2, 0, 2, -301, 0, 129, -1},
    {0, -1, 2, -2, 2, 217, -5, -95, 3},
    {1, 0, 0, -2, 0, -158, 0, 0, 0},
    {0, 0, 2, -2, 1, 129, 1, -70, 0},
    {-1, 0, 2, 0, 2, 123, 0, -53, 0},
    {0, 0, 0, 2, 0, 63, 0, 0, 0},
    {1, 0, 0, 0, 1, 63, 1, -33, 0},
    {-1, 0, 2, 2, 2, -59, 0, 26, 0},
    {-1, 0, 0, 0, 1, -58, -1, 32, 0},
    {1, 0, 2, 0, 1, -51, 0, 27, 0},
    {2, 0, 0, -2, 0, 48, 0, 0, 0},
    {-2, 0, 2, 0, 1, 46, 0, -24, 0},
    {0, 0, 2, 2, 2, -38, 0, 16, 0},
    {2, 0, 2, 0, 2, -31, 0, 13, 0},
    {2, 0, 0, 0, 0, 29, 0, 0, 0},
    {1, 0, 2, -2, 2, 29, 0, -12, 0},
    {0, 0, 2, 0, 0, 26, 0, 0, 0},
    {0, 0, 2, -2, 0, -22, 0, 0, 0},
    {-1, 0, 2, 0, 1, 21, 0, -10, 0},
    {0, 2, 0, 0, 0, 17, -1, 0, 0},
    {-1, 0, 0, 2, 1, 16, 0, -8, 0},
    {0, 2, 2, -2, 2, -16, 1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},
    {1, 0, 0, -2, 1, -13, 0, 7, 0},
    {0, -1, 0, 0, 1, -12, 0, 6, 0},
    {2, 0, -2, 0, 0, 11, 0, 0, 0},
    {-1, 0, 2, 2, 1, -10, 0, 5, 0},
    {1, 0, 2, 2, 2, -8, 0, 3, 0},
    {0, 1, 2, 0, 2, 7, 0, -3, 0},
    {1, 1, 0, -2, 0, -7, 0, 0, 0},
    {0, -1, 2, 0, 2, -7, 0, 3, 0},
    {0, 0, 2, 2, 1, -7, 0, 3, 0},
    {1, 0, 0, 2, 0, 6, 0, 0, 0},
    {2, 0, 2, -2, 2, 6, 0, -3, 0},
    {1, 0, 2, -2, 1, 6, 0, -3, 0},
    {-2, 0, 0, 2, 1, -6, 0, 3, 0},
    {0, 0, 0, 2, 1, -6, 0, 3, 0},
    {1, -1, 0, 0, 0, 5, 0, 0, 0},
    {0, -1, 2, -2, 1, -5, 0, 3, 0},
    {0, 0, 0, -2, 1, -5, 0, 3, 0},
    {2, 0, 2, 0, 1, -5, 0, 3, 0},
    {2, 0, 0, -2, 1, 4, 0, 0, 0},
    {0, 1, 2, -2, 1, 4, 0, 0, 0},
    {1, 0, -2, 0, 0, 4, 0, 0, 0},
    {1, 0, 0, -1, 0, -4, 0, 0, 0},
    {0, 1, 0, -2, 0, -4, 0, 0, 0},
    {0, 0, 0, 1, 0, -4, 0, 0, 0},
    {1, 0, 2, 0, 0, 3, 0, 0, 0},
    {-2, 0, 2, 0, 2, -3, 0, 0, 0},
    {1, -1, 0, -1, 0, -3, 0, 0, 0},
    {1, 1, 0, 0, 0, -3, 0, 0, 0},
    {1, -1, 2, 0, 2, -3, 0, 0, 0},
    {-1, -1, 2, 2, 2, -3, 0, 0, 0},
    {3, 0, 2, 0, 2, -3, 0, 0, 0},
    {0, -1, 2, 2, 2, -3, 0, 0, 0},
}};

NutationArgs NutationArguments(double T) {
    return {PolyDegToRad(kNutOmega, 3, T), PolyDegToRad(kNutM, 3, T), PolyDegToRad(kNutMp, 3, T),
            PolyDegToRad(kNutF, 3, T), PolyDegToRad(kNutD, 3, T)};
}

namespace {

#if defined(QOR_ROWS_WIDE)
constexpr int kNutRowGroups = 8; // 62 rows in 8 groups of 8, the last two lanes empty

// A group of rows: per lane the multiples of M', M, F, D, Ω as indices 4 + m into a table of
// sin and cos of −4..3 times the argument, and the coefficients of Δψ and Δε, the second
// already times 0.1 (the rates are in 0.00001").
struct NutRowLanes {
    RowIndex8 index[5];
    RowLanes8 psi, psiRate, eps, epsRate;
};

std::array<NutRowLanes, kNutRowGroups> NutRowGroups() {
    std::array<NutRowLanes, kNutRowGroups> g{};
    for (int i = 0; i < 8 * kNutRowGroups; ++i) {
        NutRowLanes& l = g[static_cast<std::size_t>(i / 8)];
        const int lane = i % 8;
        const int32_t* r = i < 62 ? NutTerms[static_cast<std::size_t>(i)].data() : nullptr;
        for (int a = 0; a < 5; ++a) l.index[a][lane] = 4 + (r ? r[a] : 0);
        l.psi[lane] = r ? r[5] : 0;
        l.psiRate[lane] = r ? r[6] * 0.1 : 0;
        l.eps[lane] = r ? r[7] : 0;
        l.epsRate[lane] = r ? r[8] * 0.1 : 0;
    }
    return g;
}

// The rows' sums of Δψ and Δε (0.0001"), lane by lane: lane j holds the rows j, j + 8, ...,
// added in vector registers instead of one long chain. S, C: sin and cos of multiples 1..4 of
// M', M, F, D, Ω.
__attribute__((target("arch=x86-64-v4"), optimize("fp-contract=off"))) void
NutRowSumsWide(const std::array<NutRowLanes, kNutRowGroups>& groups, const double (*S)[5],
               const double (*C)[5], double T, double* psiLanes, double* epsLanes) {
    RowLanes8 sinOf[5], cosOf[5]; // entries 4 + m for m = −4..3
    for (int a = 0; a < 5; ++a)
        for (int j = 0; j < 8; ++j) {
            const int m = j - 4, k = m < 0 ? -m : m;
            sinOf[a][j] = m < 0 ? -S[a][k] : m == 0 ? 0.0 : S[a][k];
            cosOf[a][j] = m == 0 ? 1.0 : C[a][k];
        }
    RowLanes8 psiSum = {}, epsSum = {};
    for (int g = 0; g < kNutRowGroups; ++g) {
        const NutRowLanes& l = groups[static_cast<std::size_t>(g)];
        RowLanes8 s = {}, c = {1, 1, 1, 1, 1, 1, 1, 1};
        for (int a = 0; a < 5; ++a) {
            const RowLanes8 sm = __builtin_shuffle(sinOf[a], l.index[a]);
            const RowLanes8 cm = __builtin_shuffle(cosOf[a], l.index[a]);
            const RowLanes8 ns = s * cm + c * sm;
            c = c * cm - s * sm;
            s = ns;
        }
        // The two empty lanes of the last group have zero coefficients.
        psiSum += (l.psi + l.psiRate * T) * s;
        epsSum += (l.eps + l.epsRate * T) * c;
    }
    __builtin_memcpy(psiLanes, &psiSum, sizeof psiSum);
    __builtin_memcpy(epsLanes, &epsSum, sizeof epsSum);
}
#endif

} // namespace

NutationAngles Nutation(double T) {
    const NutationArgs na = NutationArguments(T);
    const double omega = na.Omega;
    double S[5][5], C[5][5]; // [argument M', M, F, D, Ω][multiple]
    // The five arguments' sines and cosines side by side in vector lanes (within an ulp of
    // the C library's: a change of 1e-20 rad in the angles at most), their multiples by the
    // addition theorem.
    constexpr int kLanes = WholeLaneBlocks(5); // the spare angles zero
    const double args[kLanes] = {na.Mp, na.M, na.F, na.D, omega};
    double sn[kLanes], cs[kLanes];
    SinCosN(args, sn, cs, kLanes);
    for (int a = 0; a < 5; ++a) SinCosMultiplesOf(4, S[a], C[a], sn[a], cs[a]);

    double psi = (-171996.0 - 174.2 * T) * S[4][1]; // 0.0001"
    double eps = (92025.0 + 8.9 * T) * C[4][1];
#if defined(QOR_ROWS_WIDE)
    if (__builtin_cpu_supports("x86-64-v4")) {
        static const auto groups = NutRowGroups();
        double p[8], e[8];
        NutRowSumsWide(groups, S, C, T, p, e);
        psi += ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + (p[6] + p[7]));
        eps += ((e[0] + e[1]) + (e[2] + e[3])) + ((e[4] + e[5]) + (e[6] + e[7]));
        return {psi * 1e-4 * kArcsecToRad, eps * 1e-4 * kArcsecToRad};
    }
#endif
    for (const auto& row : NutTerms) {
        double s = 0, c = 1;
        for (int a = 0; a < 5; ++a) AddMultiple(s, c, row[a], S[a], C[a]);
        psi += (row[5] + row[6] * 0.1 * T) * s;
        eps += (row[7] + row[8] * 0.1 * T) * c;
    }
    return {psi * 1e-4 * kArcsecToRad, eps * 1e-4 * kArcsecToRad};
}

double NutationLongitudeRate(double T) {
    const NutationArgs na = NutationArguments(T);
    // The arguments' rates, degrees a century, in the order M', M, F, D, Ω of the rows.
    auto rate = [T](const double* c) { return c[1] + T * (2 * c[2] + T * 3 * c[3]); };
    const double argRate[5] = {rate(kNutMp), rate(kNutM), rate(kNutF), rate(kNutD),
                               rate(kNutOmega)};
    double S[5][5], C[5][5];
    const double args[5] = {na.Mp, na.M, na.F, na.D, na.Omega};
    for (int a = 0; a < 5; ++a)
        SinCosMultiplesOf(4, S[a], C[a], std::sin(args[a]), std::cos(args[a]));
    // d/dT of (A + B·T)·sin(arg): B·sin(arg) + (A + B·T)·cos(arg)·arg'.
    double psi = -174.2 * S[4][1] + (-171996.0 - 174.2 * T) * C[4][1] * argRate[4] * kDegToRad;
    for (const auto& row : NutTerms) {
        double s = 0, c = 1, w = 0;
        for (int a = 0; a < 5; ++a) {
            AddMultiple(s, c, row[a], S[a], C[a]);
            w += row[a] * argRate[a];
        }
        psi += row[6] * 0.1 * s + (row[5] + row[6] * 0.1 * T) * c * w * kDegToRad;
    }
    return psi * 1e-4 * kArcsecToRad / 36525.0;
}

NutationTerms NutationTermsOf(double eps, double dEps, double dPsi) {
    return {eps, dEps, dPsi, std::sin(eps), std::cos(eps)};
}

void ApplyNutation(const NutationTerms& t, double& ra, double& dec) {
    if (std::fabs(dec) >= 1.54) {
        const EquPos ecl = EclToEqu(-t.eps, dec, ra); // the inverse rotation: (λ, β)
        const EquPos e = EclToEqu(t.eps + t.dEps, ecl.dec, ecl.ra + t.dPsi);
        ra = e.ra;
        dec = e.dec;
        return;
    }
    const double se = t.se, ce = t.ce;
    const double sa = std::sin(ra), ca = std::cos(ra), td = std::tan(dec);
    const double dRa = (ce + se * sa * td) * t.dPsi - ca * td * t.dEps;
    const double dDec = se * ca * t.dPsi + sa * t.dEps;
    ra += dRa;
    dec += dDec;
}

void NutationRaDec(double& ra, double& dec, double eps, double dEps, double dPsi) {
    ApplyNutation(NutationTermsOf(eps, dEps, dPsi), ra, dec);
}

} // namespace qor
