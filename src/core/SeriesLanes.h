// The vector lanes of the planet series: sine and cosine of eight or four angles at once,
// shared by the series' loading and evaluation (Planets.cpp) and their kernels (PlanetLanes.cpp).

#pragma once

#include "core/Planets.h"

#include <cstdint>

namespace qor {

// --- Vectorised sine and cosine ------------------------------------------------------------

namespace {

// Cody-Waite reduction by π/2 in three parts (each exact when multiplied by a quadrant count
// below 2^29) and the minimax polynomials of sin and cos on [−π/4, π/4] (Moshier, Cephes
// Mathematical Library, sin.c); within 1 ulp of the library functions for the phases of the
// series.
constexpr double kPio2Hi = 1.57079625129699707031e+00;
constexpr double kPio2Mid = 7.54978941586159635336e-08;
constexpr double kPio2Lo = 5.39030285815811905290e-15;
constexpr double kPio2Tail = 7.5497899548921322e-08; // π/2 − kPio2Hi
constexpr double kTwoOverPi = 0.63661977236758134308;
constexpr double kRoundMagic = 6755399441055744.0; // 1.5·2^52: adding it rounds to an integer

constexpr double kSin0 = 1.58962301576546568060e-10, kSin1 = -2.50507477628578072866e-8,
                 kSin2 = 2.75573136213857245213e-6, kSin3 = -1.98412698295895385996e-4,
                 kSin4 = 8.33333333332211858878e-3, kSin5 = -1.66666666666666307295e-1;
constexpr double kCos0 = -1.13585365213876817300e-11, kCos1 = 2.08757008419747316778e-9,
                 kCos2 = -2.75573141792967388112e-7, kCos3 = 2.48015872888517045348e-5,
                 kCos4 = -1.38888888888730564116e-3, kCos5 = 4.16666666666665929218e-2;

// Shorter minimax polynomials on the same interval, for terms whose amplitudes make their
// error negligible: sin x = x + x·z·S(z), cos x = 1 − z/2 + z²·K(z), z = x². Absolute error
// at most 2.4e-12 (sine) and 1.0e-13 (cosine) for the short ones, 1.8e-9 and 9.6e-11 for the
// small ones (either result of an odd quadrant comes from the other polynomial).
constexpr double kSinShort0 = -0.16666666627999072, kSinShort1 = 0.00833332823871557,
                 kSinShort2 = -0.00019839043770439072, kSinShort3 = 2.7160140166404377e-06;
constexpr double kCosShort0 = 0.0416666666228282, kCosShort1 = -0.0013888883753426415,
                 kCosShort2 = 2.4799520013875667e-05, kCosShort3 = -2.7210238236388093e-07;
constexpr double kSinSmall0 = -0.16666650669295308, kSinSmall1 = 0.008331978663225357,
                 kSinSmall2 = -0.00019495636245447985;
constexpr double kCosSmall0 = 0.04166664686644329, kCosSmall1 = -0.0013887367515752435,
                 kCosSmall2 = 2.4438451594057768e-05;

// Eight doubles handled as one value: one AVX-512 register, two AVX2 or four SSE2 ones. The
// helpers on it are always inlined, so no such value crosses a call between builds of
// different instruction sets (which GCC warns about).
#pragma GCC diagnostic ignored "-Wpsabi"
// gcc builds the kernels for AVX-512, AVX2 with FMA and the base instruction set, and the
// loader picks the one the processor runs; clang (the fuzzing build) builds the base one alone,
// as it refuses to pass eight-lane vectors between the clones' inline helpers.
#if defined(__clang__)
#define QOR_KERNEL_CLONES
#else
#define QOR_KERNEL_CLONES                                                                     \
    __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"),            \
                   optimize("fp-contract=fast")))
#endif

typedef double Lanes8 __attribute__((vector_size(64)));
typedef double Lanes4 __attribute__((vector_size(32)));
// The same lanes seen as unsigned 64-bit integers, for sign and selection masks.
typedef uint64_t Lanes8i __attribute__((vector_size(64)));
typedef uint64_t Lanes4i __attribute__((vector_size(32)));
constexpr int kLanes = 8;
#if defined(__clang__)
constexpr bool kClang = true;
#else
constexpr bool kClang = false;
#endif

template <class V> __attribute__((always_inline)) inline V LoadLanes(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> __attribute__((always_inline)) inline V Splat(double x) {
    V v;
    for (std::size_t i = 0; i < sizeof v / sizeof x; ++i) v[i] = x;
    return v;
}

template <class VI, class V> __attribute__((always_inline)) inline VI Bits(V v) {
    VI b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

template <class V, class VI> __attribute__((always_inline)) inline V FromBits(VI b) {
    V v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// How closely a block of terms takes its sines and cosines: to the last bit, or by shorter
// polynomials where the amplitudes are small enough that the difference stays far below
// what a chart can show (see ClassifyBlocks).
enum class Fit { Full, Short, Small };

// The quadrant's effect by integer operations on the bits alone (comparisons of whole vectors
// would be taken apart lane by lane on the base instruction set): the low bits of the shifted
// value are the quadrant j = q mod 4 in two's complement. An odd j swaps sine and cosine;
// j = 2, 3 makes the sine negative, j = 1, 2 the cosine.
template <class V, class VI>
__attribute__((always_inline)) inline void PlaceInQuadrant(V shifted, V sp, V cp, V& sinOut,
                                                           V& cosOut) {
    const VI j = Bits<VI>(shifted);
    const VI swap = -(j & 1); // all ones for an odd quadrant
    const VI sinSign = (j & 2) << 62;
    const VI cosSign = ((j + 1) & 2) << 62;
    const VI s = (Bits<VI>(sp) & ~swap) | (Bits<VI>(cp) & swap);
    const VI c = (Bits<VI>(cp) & ~swap) | (Bits<VI>(sp) & swap);
    sinOut = FromBits<V>(s ^ sinSign);
    cosOut = FromBits<V>(c ^ cosSign);
}

#if !defined(__clang__)
// The same with AVX-512, in fewer operations: the cosine and sine of the quadrant's angle jπ/2
// (0 or ±1) looked up by a permute, then turned by the addition theorem. One product of each
// pair is zero and the other exact, so the results are those above to the bit.
__attribute__((always_inline)) inline void
PlaceInQuadrantByTurn(Lanes8 shifted, Lanes8 sp, Lanes8 cp, Lanes8& sinOut, Lanes8& cosOut) {
    const Lanes8i j = Bits<Lanes8i>(shifted); // taken mod 8 by the permute: two turns of four
    const Lanes8 cq = __builtin_shuffle(Lanes8{1, 0, -1, 0, 1, 0, -1, 0}, j);
    const Lanes8 sq = __builtin_shuffle(Lanes8{0, 1, 0, -1, 0, 1, 0, -1}, j);
    sinOut = sq * cp + cq * sp;
    cosOut = cq * cp - sq * sp;
}
#endif

// sin and cos of a vector of angles (eight or four at once), without branches. Each lane
// goes through the same operations whatever the width, so the results do not depend on it.
// `turn` places the quadrant by PlaceInQuadrantByTurn (eight lanes with AVX-512 only).
template <class V, class VI, Fit fit = Fit::Full, bool turn = false>
__attribute__((always_inline)) inline void SinCosLanes(V x, V& sinOut, V& cosOut) {
    const V magic = Splat<V>(kRoundMagic);
    const V shifted = x * kTwoOverPi + magic;
    const V q = shifted - magic; // nearest quadrant
    V sp, cp;
    if constexpr (fit == Fit::Full) {
        const V r = ((x - q * kPio2Hi) - q * kPio2Mid) - q * kPio2Lo;
        const V z = r * r;
        sp =
            r + r * z * (((((kSin0 * z + kSin1) * z + kSin2) * z + kSin3) * z + kSin4) * z + kSin5);
        cp = 1.0 - 0.5 * z +
             z * z * (((((kCos0 * z + kCos1) * z + kCos2) * z + kCos3) * z + kCos4) * z + kCos5);
    } else {
        // Two parts: x − q·kPio2Hi is exact (the product is, and x lies close to it); the rest
        // of π/2 rounded to a double leaves an error of q·1e-23 at most.
        const V r = (x - q * kPio2Hi) - q * kPio2Tail;
        const V z = r * r;
        if constexpr (fit == Fit::Short) {
            sp = r + r * z * (((kSinShort3 * z + kSinShort2) * z + kSinShort1) * z + kSinShort0);
            cp =
                1.0 +
                z * (z * (((kCosShort3 * z + kCosShort2) * z + kCosShort1) * z + kCosShort0) - 0.5);
        } else {
            sp = r + r * z * ((kSinSmall2 * z + kSinSmall1) * z + kSinSmall0);
            cp = 1.0 + z * (z * ((kCosSmall2 * z + kCosSmall1) * z + kCosSmall0) - 0.5);
        }
    }
#if !defined(__clang__)
    if constexpr (turn) {
        PlaceInQuadrantByTurn(shifted, sp, cp, sinOut, cosOut);
        return;
    }
#endif
    PlaceInQuadrant<V, VI>(shifted, sp, cp, sinOut, cosOut);
}

} // namespace

// Whether the processor runs the kernels of eight lanes (AVX-512).
bool WideLanes();

// The 18 sums of a body's series at τ (Julian millennia from J2000) and, when `rates` is given,
// their derivatives by τ; `fit` chooses how closely the terms take their sines and cosines.
void SeriesKernel(const PlanetBodyTerms& b, SeriesFit fit, double tau, double* sums,
                  double* rates);

} // namespace qor
