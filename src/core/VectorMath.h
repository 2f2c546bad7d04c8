// Sine and cosine, arc sine, arc tangent of arrays of doubles, several values at a time.
// The chart computes the same function for many bodies or cusps at once; these routines take
// such a batch in vector lanes (eight with AVX-512, four with AVX2 and FMA) and fall back to
// the C library one value at a time where the processor has neither.
//
// Notes:
// 1. Accuracy: within 4 units in the last place of the C library's result for every argument
//    (the tests measure the largest difference over dense tables); sin and cos of any finite
//    argument, reduced in full. Special values (signed zeros, infinities, NaN, |x| > 1 for
//    asin) give what the C library gives.
// 2. Results may differ from std::sin and friends in the last bits; code whose output must be
//    bit-identical to a scalar path keeps using the C library.
// 3. The arrays may be of any length n >= 0; the outputs may alias the inputs.
#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qor {

// Two doubles side by side (the compiler's vector extension: one SSE2 register on x86-64), for
// arithmetic that must give the scalar bits two values at a time: the same IEEE operations, one
// instruction for both. A mask holds all ones where a comparison holds.
using Double2 = double __attribute__((vector_size(16)));
using Mask2 = long long __attribute__((vector_size(16)));
// a where the mask is set, else b.
inline Double2 Select2(Mask2 m, Double2 a, Double2 b) {
    return Double2((Mask2(a) & m) | (Mask2(b) & ~m));
}
// The square roots, each as std::sqrt gives it.
inline Double2 Sqrt2(Double2 x) {
#if defined(__SSE2__)
    return Double2(_mm_sqrt_pd(__m128d(x)));
#else
    return Double2{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}

// The vector widths the routines can use; Best is the widest the processor supports.
enum class VecLanes { Scalar, Four, Eight, Best };

// Whether this processor (and this build) can run the given width.
bool VecLanesAvailable(VecLanes lanes);

// The count n rounded up to whole blocks of the widest lanes. A caller whose arrays hold that
// many values, the spare ones set (to zero), passes the rounded count: every block then runs in
// place, where the last one of n values would go through a padded copy. Each lane's result is
// the same either way.
constexpr int WholeLaneBlocks(int n) {
    constexpr int kWidest = 8;
    return (n + kWidest - 1) / kWidest * kWidest;
}

// s[i] = sin(x[i]), c[i] = cos(x[i]); x in radians.
void SinCosN(const double* x, double* s, double* c, int n, VecLanes lanes = VecLanes::Best);
// out[i] = asin(x[i]), in [−π/2, π/2].
void ArcSinN(const double* x, double* out, int n, VecLanes lanes = VecLanes::Best);
// out[i] = atan(x[i]), in [−π/2, π/2].
void ArcTanN(const double* x, double* out, int n, VecLanes lanes = VecLanes::Best);
// out[i] = atan2(y[i], x[i]), in [−π, π].
void AtanTwoN(const double* y, const double* x, double* out, int n,
              VecLanes lanes = VecLanes::Best);
// a[i] = ArcTanTurn(a[i]) in place, bit for bit: angles of atan2 taken to [0, 2π), two at a time
// by masks where each one's two tests would be a branch the processor guesses wrong half the
// time (the signs of atan2's angles are as random as the places).
void ArcTanTurnN(double* a, int n);

} // namespace qor
