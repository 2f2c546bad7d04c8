// What the nutation and the lunar series share: their arguments' polynomials, the multiples of
// an argument by the addition theorems, and the lanes of their rows eight at a time.

#pragma once

#include "core/AstroMath.h"

#include <cstdint>

#if defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#endif

namespace qor {

// Degrees of a polynomial c0 + c1 T + ... in radians, reduced to [0, 2π).
inline double PolyDegToRad(const double* c, int degree, double T) {
    return Angle0To2Pi(EvalPolynomial(c, degree, T) * kDegToRad);
}

// Its derivative in radians per century.
inline double PolyDegRate(const double* c, int degree, double T) {
    double sum = 0;
    for (int i = degree; i >= 1; --i) sum = sum * T + i * c[i];
    return sum * kDegToRad;
}

// sin and cos of m·x from the tabulated multiples S[1..4], C[1..4] (m within −4..4), folded
// into (s, c) by the addition theorems.
inline void AddMultiple(double& s, double& c, int m, const double* S, const double* C) {
    if (m == 0) return;
    const int k = m < 0 ? -m : m;
    const double sm = m < 0 ? -S[k] : S[k];
    const double cm = C[k];
    const double ns = s * cm + c * sm;
    c = c * cm - s * sm;
    s = ns;
}

#if defined(__GNUC__) && !defined(__clang__)
// Rows of the nutation and of the lunar series eight at a time, with AVX-512: each row's sine
// and cosine from the tabulated multiples of its arguments by the same products and sums as the
// one-row loops, in the same order and without fused multiply-adds, so every share is the same
// to the bit; a zero multiple takes sin 0 = 0 and cos 0 = 1, which leave a product as it is.
// The lunar shares are summed row by row afterwards, as the loops do; the nutation's lane by
// lane (NutRowSumsWide), within an ulp of the loop's sums.
#define QOR_ROWS_WIDE
typedef double RowLanes8 __attribute__((vector_size(64)));
typedef int64_t RowIndex8 __attribute__((vector_size(64)));
#endif

} // namespace qor
