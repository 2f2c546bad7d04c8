// The planet series' kernels in vector lanes: the phases' sines and cosines and the sums of a
// body's terms, built for each instruction set the processor may run.

#include "core/Planets.h"

#include "core/SeriesLanes.h"

#include <algorithm>
#include <cstring>

namespace qor {

// With FMA the polynomials fuse their multiply-adds (an ulp from the base).
QOR_KERNEL_CLONES void
SinCosPhases(const double* B, const double* C, double tau, int n, double* sinOut, double* cosOut) {
    int k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        Lanes8 sv, cv;
        SinCosLanes<Lanes8, Lanes8i>(LoadLanes<Lanes8>(B + k) + LoadLanes<Lanes8>(C + k) * tau,
                                     sv, cv);
        std::memcpy(sinOut + k, &sv, sizeof sv);
        std::memcpy(cosOut + k, &cv, sizeof cv);
    }
    if (k < n) {
        double b[kLanes] = {}, c[kLanes] = {};
        std::memcpy(b, B + k, sizeof(double) * (n - k));
        std::memcpy(c, C + k, sizeof(double) * (n - k));
        Lanes8 sv, cv;
        SinCosLanes<Lanes8, Lanes8i>(LoadLanes<Lanes8>(b) + LoadLanes<Lanes8>(c) * tau, sv, cv);
        for (int j = 0; k < n; ++k, ++j) {
            sinOut[k] = sv[j];
            cosOut[k] = cv[j];
        }
    }
}

// --- Evaluation ---------------------------------------------------------------------------------

namespace {

// For each of the 18 series (blocks of eight terms, one after the other): Σ A cos(B + Cτ)
// into sums[k] and its derivative by τ, −Σ A·C sin(B + Cτ), into rates[k]. One pass over the
// body's terms in vector registers of V (a block in one register of eight lanes or two of
// four); each of the eight lanes of a block sums its own terms and the lanes are added in a
// fixed order, so the sums are the same for either width.
template <class V, class VI, Fit fit, bool turn, bool withRates>
__attribute__((always_inline)) inline void SeriesBlocks(int count, const double*& A,
                                                        const double*& AC, const double*& B,
                                                        const double*& C, double tau, V* v, V* d) {
    constexpr int kWidth = sizeof(V) / sizeof(double), kParts = kLanes / kWidth;
    for (int n = count; n > 0; --n) {
        for (int h = 0; h < kParts; ++h) {
            const int at = h * kWidth;
            V sv, cv;
            SinCosLanes<V, VI, fit, turn>(LoadLanes<V>(B + at) + LoadLanes<V>(C + at) * tau, sv,
                                          cv);
            v[h] += LoadLanes<V>(A + at) * cv;
            if constexpr (withRates) d[h] -= LoadLanes<V>(AC + at) * sv;
        }
        A += kLanes;
        AC += kLanes;
        B += kLanes;
        C += kLanes;
    }
}

#if !defined(__clang__)
// The lane sums of eight rows of eight lanes at once, each row's lanes added as
// ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)): the same additions as for one row alone,
// so the same bits, in seven vector additions instead of 56 scalar ones.
__attribute__((always_inline)) inline Lanes8 RowSumsOfEight(const Lanes8* r) {
    const Lanes8i even = {0, 2, 4, 6, 8, 10, 12, 14}, odd = {1, 3, 5, 7, 9, 11, 13, 15};
    const auto pairs = [&](Lanes8 a, Lanes8 b) {
        return __builtin_shuffle(a, b, even) + __builtin_shuffle(a, b, odd);
    };
    const Lanes8 q0 = pairs(pairs(r[0], r[1]), pairs(r[2], r[3]));
    const Lanes8 q1 = pairs(pairs(r[4], r[5]), pairs(r[6], r[7]));
    return pairs(q0, q1);
}
#endif

// `withRates` false leaves the rates out (zero), for the callers that ask for no speed.
template <class V, class VI, bool turn, bool withRates>
__attribute__((always_inline)) inline void
SeriesKernelOf(const double* A, const double* AC, const double* B, const double* C,
               const uint16_t* blocks, const uint16_t* fullBlocks, const uint16_t* smallBlocks,
               bool exact, double tau, double* sums, double* rates) {
    constexpr int kWidth = sizeof(V) / sizeof(double), kParts = kLanes / kWidth;
    // The lanes of each series' sums (rows 0..17) and rates (rows 18..35), added up at the end;
    // rows 36..39 fill the last group of eight.
    constexpr int kRows = 40;
    alignas(64) double rows[kRows][kLanes];
    for (int k = 0; k < 18; ++k) {
        V v[kParts], d[kParts];
        for (int h = 0; h < kParts; ++h) v[h] = d[h] = Splat<V>(0);
        const int full = exact ? blocks[k] : fullBlocks[k], small = exact ? 0 : smallBlocks[k];
        SeriesBlocks<V, VI, Fit::Full, turn, withRates>(full, A, AC, B, C, tau, v, d);
        SeriesBlocks<V, VI, Fit::Short, turn, withRates>(blocks[k] - full - small, A, AC, B, C,
                                                         tau, v, d);
        SeriesBlocks<V, VI, Fit::Small, turn, withRates>(small, A, AC, B, C, tau, v, d);
        std::memcpy(rows[k], v, sizeof rows[k]);
        std::memcpy(rows[18 + k], d, sizeof rows[k]);
    }
#if !defined(__clang__)
    if constexpr (kWidth == kLanes) {
        std::memset(rows[36], 0, sizeof rows[0] * (kRows - 36));
        alignas(64) double out[kRows];
        for (int g = 0; g < kRows; g += 8) {
            Lanes8 r[8];
            std::memcpy(r, rows[g], sizeof r);
            const Lanes8 total = RowSumsOfEight(r);
            std::memcpy(out + g, &total, sizeof total);
        }
        std::memcpy(sums, out, sizeof(double) * 18);
        std::memcpy(rates, out + 18, sizeof(double) * 18);
        return;
    }
#endif
    for (int k = 0; k < 36; ++k) {
        const double* l = rows[k];
        (k < 18 ? sums[k] : rates[k - 18]) =
            ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
    }
}

#if defined(__clang__)
// The fuzzing build: both widths in the base instruction set, the eight lanes in use.
#define QOR_KERNEL_WIDE
#define QOR_KERNEL_HALVES
#else
// AVX-512 holds a block in one register; with AVX2 and the base set, eight lanes spread over
// too few registers and spill, so they take a block as two halves of four.
#define QOR_KERNEL_WIDE __attribute__((target("arch=x86-64-v4"), optimize("fp-contract=fast")))
#define QOR_KERNEL_HALVES                                                                     \
    __attribute__((target_clones("arch=x86-64-v3", "default"), optimize("fp-contract=fast")))
#endif

// The kernels take the body's arrays; one without terms is not passed to them. Without
// `rates` (null) the rates are not summed at all.
template <class V, class VI, bool turn>
__attribute__((always_inline)) inline void SeriesKernelFor(const PlanetBodyTerms& b, bool exact,
                                                           double tau, double* sums,
                                                           double* rates) {
    // No lambda here: it would not take the calling kernel's instruction set.
    double unused[18];
    if (rates)
        SeriesKernelOf<V, VI, turn, true>(b.A.data(), b.AC.data(), b.B.data(), b.C.data(),
                                          b.blocks.data(), b.fullBlocks.data(),
                                          b.smallBlocks.data(), exact, tau, sums, rates);
    else
        SeriesKernelOf<V, VI, turn, false>(b.A.data(), b.AC.data(), b.B.data(), b.C.data(),
                                           b.blocks.data(), b.fullBlocks.data(),
                                           b.smallBlocks.data(), exact, tau, sums, unused);
}

QOR_KERNEL_WIDE void SeriesKernelWide(const PlanetBodyTerms& b, bool exact, double tau,
                                      double* sums, double* rates) {
    SeriesKernelFor<Lanes8, Lanes8i, !kClang>(b, exact, tau, sums, rates);
}

QOR_KERNEL_HALVES void SeriesKernelHalves(const PlanetBodyTerms& b, bool exact, double tau,
                                          double* sums, double* rates) {
    SeriesKernelFor<Lanes4, Lanes4i, false>(b, exact, tau, sums, rates);
}

} // namespace

bool WideLanes() {
#if defined(__clang__)
    return true;
#else
    return __builtin_cpu_supports("x86-64-v4");
#endif
}

void SeriesKernel(const PlanetBodyTerms& b, SeriesFit fit, double tau, double* sums,
                  double* rates) {
    const bool exact = fit == SeriesFit::Exact;
    if (WideLanes())
        SeriesKernelWide(b, exact, tau, sums, rates);
    else
        SeriesKernelHalves(b, exact, tau, sums, rates);
}


bool PlanetSeriesKernelSums(const PlanetBodyTerms& b, double tau, int lanes, double* sums,
                            double* rates, SeriesFit fit) {
    std::fill(sums, sums + 18, 0.0);
    std::fill(rates, rates + 18, 0.0);
    const auto run = [&](auto kernel) {
        if (!b.A.empty()) kernel(b, fit == SeriesFit::Exact, tau, sums, rates);
        return true;
    };
    if (lanes == 8) return WideLanes() && run(SeriesKernelWide);
    return lanes == 4 && run(SeriesKernelHalves);
}

} // namespace qor
