/*
 * Evaluates sin and cos, asin, atan and atan2 over arrays of doubles, choosing for each call
 * between glibc's libmvec AVX-512 or AVX2 variants and a plain C library loop. Each public routine
 * passes the requested width to Resolve, which relies on VecLanesAvailable's run-time CPU checks.
 * It then hands the arrays to InBlocks, which feeds whole blocks to a block routine of that width
 * and routes the tail through zero-padded buffers. The vector paths exist only when the build
 * defines QOR_HAVE_MVEC on x86-64 with a non-clang compiler; otherwise every width falls back to
 * the scalar loop. ArcTanTurnN stands apart: it folds atan2 angles into [0, 2π) two at a time with
 * Double2 masks.
 */
#include "core/VectorMath.h"

#include "core/AstroMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(QOR_HAVE_MVEC) && defined(__x86_64__) && !defined(__clang__)
// Marks that the libmvec declarations and block routines below are compiled; every switch in this
// file tests it to decide whether the Four and Eight cases exist at all.
#define QOR_VECTOR_LANES 1
#include <immintrin.h>

// The vector variants of glibc's libmvec, by their vector-ABI names: d = AVX2 (four lanes),
// e = AVX-512 (eight lanes); sincos takes one pointer per lane for each of its results.
extern "C" {
__m256d _ZGVdN4v_asin(__m256d);
__m256d _ZGVdN4v_atan(__m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
void _ZGVdN4vvv_sincos(__m256d, __m256i, __m256i);
__m512d _ZGVeN8v_asin(__m512d);
__m512d _ZGVeN8v_atan(__m512d);
__m512d _ZGVeN8vv_atan2(__m512d, __m512d);
void _ZGVeN8vvv_sincos(__m512d, __m512i, __m512i);
}
#endif

namespace qor {

namespace {

// One block of W values: up to two inputs, up to two outputs (unused ones are ignored).
using BlockFn = void (*)(const double* a, const double* b, double* r1, double* r2);

// Runs a block routine over n values: whole blocks in place, the rest through a zero-padded
// copy so that no lane reads or writes past the arrays.
template <int W, BlockFn Block>
void InBlocks(const double* a, const double* b, double* r1, double* r2, int n) {
    // Example: n = 10 with W = 4 runs blocks at 0 and 4 in place, which leaves rest = 2 for the
    // padded path.
    int i = 0;
    for (; i + W <= n; i += W)
        Block(a + i, b ? b + i : nullptr, r1 + i, r2 ? r2 + i : nullptr);
    const int rest = n - i;
    if (rest <= 0) return;
    // The padded inputs start at zero, so unused lanes compute on a defined value. t1 and t2 need
    // no initialising, because Block writes every lane and only the first rest lanes are copied
    // out. When b is null, a zeroed tb is still passed, and the single-input blocks ignore it.
    double ta[W] = {}, tb[W] = {}, t1[W], t2[W];
    const size_t bytes = sizeof(double) * static_cast<size_t>(rest);
    std::memcpy(ta, a + i, bytes);
    if (b) std::memcpy(tb, b + i, bytes);
    // Block reads all its inputs before the results are copied back, which is what lets an output
    // array be the input array.
    Block(ta, tb, t1, t2);
    std::memcpy(r1 + i, t1, bytes);
    if (r2) std::memcpy(r2 + i, t2, bytes);
}

// Scalar fallback for SinCosN; x[i] is read into v before either store, so s or c may be the same
// array as x.
void SinCosScalar(const double* x, double* s, double* c, int n) {
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        s[i] = std::sin(v);
        c[i] = std::cos(v);
    }
}

#ifdef QOR_VECTOR_LANES

// Per-function target attributes let these routines use AVX2/FMA or AVX-512 instructions while the
// rest of the file stays at the baseline. They may run only after VecLanesAvailable confirms the
// CPU, which Resolve makes sure of.
#define QOR_LANES4 __attribute__((target("avx2,fma")))
#define QOR_LANES8 __attribute__((target("arch=x86-64-v4")))

QOR_LANES4 void SinCos4(const double* x, const double*, double* s, double* c) {
    alignas(32) double ls[4], lc[4];
    // Byte offsets of consecutive doubles: lane i gets the address ls + 8*i, so the libmvec call
    // fills ls[0..3] and lc[0..3] in lane order.
    const __m256i step = _mm256_setr_epi64x(0, 8, 16, 24);
    const __m256i ps = _mm256_add_epi64(_mm256_set1_epi64x(reinterpret_cast<intptr_t>(ls)), step);
    const __m256i pc = _mm256_add_epi64(_mm256_set1_epi64x(reinterpret_cast<intptr_t>(lc)), step);
    _ZGVdN4vvv_sincos(_mm256_loadu_pd(x), ps, pc);
    // Results pass through the local aligned arrays before reaching s and c, so the callers'
    // arrays need no alignment.
    std::memcpy(s, ls, sizeof ls);
    std::memcpy(c, lc, sizeof lc);
}
QOR_LANES4 void ArcSin4(const double* x, const double*, double* r, double*) {
    _mm256_storeu_pd(r, _ZGVdN4v_asin(_mm256_loadu_pd(x)));
}
QOR_LANES4 void ArcTan4(const double* x, const double*, double* r, double*) {
    _mm256_storeu_pd(r, _ZGVdN4v_atan(_mm256_loadu_pd(x)));
}
QOR_LANES4 void AtanTwo4(const double* y, const double* x, double* r, double*) {
    _mm256_storeu_pd(r, _ZGVdN4vv_atan2(_mm256_loadu_pd(y), _mm256_loadu_pd(x)));
}

QOR_LANES8 void SinCos8(const double* x, const double*, double* s, double* c) {
    alignas(64) double ls[8], lc[8];
    const __m512i step = _mm512_setr_epi64(0, 8, 16, 24, 32, 40, 48, 56);
    const __m512i ps = _mm512_add_epi64(_mm512_set1_epi64(reinterpret_cast<intptr_t>(ls)), step);
    const __m512i pc = _mm512_add_epi64(_mm512_set1_epi64(reinterpret_cast<intptr_t>(lc)), step);
    _ZGVeN8vvv_sincos(_mm512_loadu_pd(x), ps, pc);
    std::memcpy(s, ls, sizeof ls);
    std::memcpy(c, lc, sizeof lc);
}
QOR_LANES8 void ArcSin8(const double* x, const double*, double* r, double*) {
    _mm512_storeu_pd(r, _ZGVeN8v_asin(_mm512_loadu_pd(x)));
}
QOR_LANES8 void ArcTan8(const double* x, const double*, double* r, double*) {
    _mm512_storeu_pd(r, _ZGVeN8v_atan(_mm512_loadu_pd(x)));
}
QOR_LANES8 void AtanTwo8(const double* y, const double* x, double* r, double*) {
    _mm512_storeu_pd(r, _ZGVeN8vv_atan2(_mm512_loadu_pd(y), _mm512_loadu_pd(x)));
}

#endif

// The width a call runs with: Best becomes the widest available, an unavailable one Scalar.
VecLanes Resolve(VecLanes lanes) {
    // Computed once, on the first call, by a thread-safe static initialisation; later calls reuse
    // it.
    static const VecLanes best = VecLanesAvailable(VecLanes::Eight)  ? VecLanes::Eight
                                 : VecLanesAvailable(VecLanes::Four) ? VecLanes::Four
                                                                     : VecLanes::Scalar;
    if (lanes == VecLanes::Best) return best;
    // A requested width the CPU lacks drops straight to Scalar, not to the next narrower width:
    // asking for Eight on an AVX2-only machine runs the C library loop.
    return VecLanesAvailable(lanes) ? lanes : VecLanes::Scalar;
}

} // namespace

bool VecLanesAvailable(VecLanes lanes) {
    switch (lanes) {
    case VecLanes::Scalar:
    // Best is always reported available because Resolve turns it into some width that is
    // available.
    case VecLanes::Best: return true;
#ifdef QOR_VECTOR_LANES
    case VecLanes::Four: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    // Uses the same x86-64-v4 string as the QOR_LANES8 target attribute, so the check matches what
    // the eight-lane routines may execute.
    case VecLanes::Eight: return __builtin_cpu_supports("x86-64-v4");
#else
    case VecLanes::Four:
    case VecLanes::Eight: return false;
#endif
    }
    // Reached only for a value outside the enumeration.
    return false;
}

void SinCosN(const double* x, double* s, double* c, int n, VecLanes lanes) {
    // Without QOR_VECTOR_LANES the switch has only its default, so every width, Best included,
    // takes the scalar path.
    switch (Resolve(lanes)) {
#ifdef QOR_VECTOR_LANES
    case VecLanes::Eight: return InBlocks<8, SinCos8>(x, nullptr, s, c, n);
    case VecLanes::Four: return InBlocks<4, SinCos4>(x, nullptr, s, c, n);
#endif
    default: return SinCosScalar(x, s, c, n);
    }
}

void ArcSinN(const double* x, double* out, int n, VecLanes lanes) {
    switch (Resolve(lanes)) {
#ifdef QOR_VECTOR_LANES
    case VecLanes::Eight: return InBlocks<8, ArcSin8>(x, nullptr, out, nullptr, n);
    case VecLanes::Four: return InBlocks<4, ArcSin4>(x, nullptr, out, nullptr, n);
#endif
    default:
        for (int i = 0; i < n; ++i) out[i] = std::asin(x[i]);
    }
}

void ArcTanN(const double* x, double* out, int n, VecLanes lanes) {
    switch (Resolve(lanes)) {
#ifdef QOR_VECTOR_LANES
    case VecLanes::Eight: return InBlocks<8, ArcTan8>(x, nullptr, out, nullptr, n);
    case VecLanes::Four: return InBlocks<4, ArcTan4>(x, nullptr, out, nullptr, n);
#endif
    default:
        for (int i = 0; i < n; ++i) out[i] = std::atan(x[i]);
    }
}

// Handles pairs through Double2 and then any odd last element with ArcTanTurn; the memcpy loads
// and stores let a be without 16-byte alignment.
void ArcTanTurnN(double* a, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        Double2 r;
        std::memcpy(&r, a + i, sizeof r);
        const Double2 t = Select2(r < 0, r + kTwoPi, r);           // NaN: no lane set, as r < 0
        // Example: r = -1e-17 gives r + 2π rounded to exactly 2π, and this step turns that into +0
        // so the result stays below 2π.
        const Double2 turned = Select2(t >= kTwoPi, Double2{}, t); // +0 for a full turn
        std::memcpy(a + i, &turned, sizeof turned);
    }
    for (; i < n; ++i) a[i] = ArcTanTurn(a[i]);
}

void AtanTwoN(const double* y, const double* x, double* out, int n, VecLanes lanes) {
    switch (Resolve(lanes)) {
#ifdef QOR_VECTOR_LANES
    case VecLanes::Eight: return InBlocks<8, AtanTwo8>(y, x, out, nullptr, n);
    case VecLanes::Four: return InBlocks<4, AtanTwo4>(y, x, out, nullptr, n);
#endif
    default:
        for (int i = 0; i < n; ++i) out[i] = std::atan2(y[i], x[i]);
    }
}

} // namespace qor
