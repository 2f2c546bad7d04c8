#include "core/VectorMath.h"

#include "core/AstroMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

// Every width this machine runs, the scalar one always among them.
std::vector<VecLanes> WidthsHere() {
    std::vector<VecLanes> w{VecLanes::Scalar};
    for (VecLanes l : {VecLanes::Four, VecLanes::Eight})
        if (VecLanesAvailable(l)) w.push_back(l);
    return w;
}

std::string Name(VecLanes l) {
    return l == VecLanes::Scalar ? "scalar" : l == VecLanes::Four ? "4 lanes" : "8 lanes";
}

// Distance of a from the C library's b in units of b's last place; NaN must meet NaN, and
// zeros and infinities must match with their signs.
double UlpsFrom(double a, double b) {
    if (std::isnan(b)) return std::isnan(a) ? 0 : HUGE_VAL;
    if (b == 0 || std::isinf(b))
        return a == b && std::signbit(a) == std::signbit(b) ? 0 : HUGE_VAL;
    const double ulp = std::nextafter(std::fabs(b), HUGE_VAL) - std::fabs(b);
    return std::fabs(a - b) / ulp;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// Dense arguments: uniform over [-range, range], values near the multiples of π/4 where the
// reduction loses most, and the edges (signed zeros, tiny, infinities, NaN).
std::vector<double> DenseArguments(double range, int count) {
    std::mt19937_64 gen(56);
    std::uniform_real_distribution<double> uni(-range, range);
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(uni(gen));
    for (int k = -4000; k <= 4000; ++k) {
        const double m = k * kPi / 4;
        if (std::fabs(m) > range) continue;
        v.push_back(m);
        v.push_back(std::nextafter(m, HUGE_VAL));
        v.push_back(std::nextafter(m, -HUGE_VAL));
    }
    for (double e : {0.0, -0.0, 1e-300, -1e-300, 5e-324, 1e-8, -1e-8, kInf, -kInf, kNaN})
        v.push_back(e);
    return v;
}

// The largest error of each routine, over arrays of every length up to a few blocks so that
// the padded rests are taken too (lengths 1..19 cover 8 lanes twice plus a rest).
template <class Run, class Ref>
double WorstUlps(const std::vector<double>& a, const std::vector<double>& b, Run run, Ref ref) {
    double worst = 0;
    std::vector<double> out(a.size());
    for (size_t start = 0; start < a.size();) {
        const int n = 1 + static_cast<int>(start % 19);
        const int len = static_cast<int>(std::min<size_t>(n, a.size() - start));
        run(a.data() + start, b.data() + start, out.data() + start, len);
        start += len;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const double u = UlpsFrom(out[i], ref(a[i], b[i]));
        EXPECT_LE(u, 4) << "argument " << a[i] << ", " << b[i] << ": got " << out[i]
                        << ", the C library " << ref(a[i], b[i]);
        worst = std::max(worst, u);
    }
    return worst;
}

// Measured here (AVX-512 machine), the largest distance from glibc's scalar results: sin 3, cos 3
// (near the zeros, under 4e-16 absolute), asin 2, atan 1, atan2 2 ulp, on four and eight lanes.
TEST(VectorMath, SinCosWithinFourUlpsOfLibm) {
    const std::vector<double> x = DenseArguments(1e4, 200000);
    const std::vector<double> unused(x.size(), 0.0);
    for (VecLanes l : WidthsHere()) {
        std::vector<double> c(x.size());
        const double ws = WorstUlps(
            x, unused,
            [&](const double* a, const double*, double* out, int n) {
                SinCosN(a, out, c.data() + (a - x.data()), n, l);
            },
            [](double a, double) { return std::sin(a); });
        double wc = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double u = UlpsFrom(c[i], std::cos(x[i]));
            EXPECT_LE(u, 4) << "cos " << x[i];
            wc = std::max(wc, u);
        }
        std::printf("%s: sin %.2f, cos %.2f ulp at the most\n", Name(l).c_str(), ws, wc);
    }
}

TEST(VectorMath, SinCosOfLargeArgumentsReducedInFull) {
    const std::vector<double> x = {1e6, -3.5e7, 1e10, 1e15, -1e22, 1.7e308};
    for (VecLanes l : WidthsHere()) {
        std::vector<double> s(x.size()), c(x.size());
        SinCosN(x.data(), s.data(), c.data(), static_cast<int>(x.size()), l);
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_LE(UlpsFrom(s[i], std::sin(x[i])), 4) << Name(l) << " sin " << x[i];
            EXPECT_LE(UlpsFrom(c[i], std::cos(x[i])), 4) << Name(l) << " cos " << x[i];
        }
    }
}

TEST(VectorMath, ArcSinAndArcTanWithinFourUlpsOfLibm) {
    std::vector<double> x = DenseArguments(1, 200000);
    for (double e : {1.0, -1.0, std::nextafter(1.0, 0.0), -std::nextafter(1.0, 0.0), 0.5, -0.5,
                     1.0000001, -2.0, 1e300})
        x.push_back(e); // beyond ±1 asin gives NaN as the C library does
    std::vector<double> t = DenseArguments(1e6, 100000);
    for (double e : {1e300, -1e300, 1e17, -1e17}) t.push_back(e);
    for (VecLanes l : WidthsHere()) {
        const double ws = WorstUlps(
            x, x, [&](const double* a, const double*, double* o, int n) { ArcSinN(a, o, n, l); },
            [](double a, double) { return std::asin(a); });
        const double wt = WorstUlps(
            t, t, [&](const double* a, const double*, double* o, int n) { ArcTanN(a, o, n, l); },
            [](double a, double) { return std::atan(a); });
        std::printf("%s: asin %.2f, atan %.2f ulp at the most\n", Name(l).c_str(), ws, wt);
    }
}

TEST(VectorMath, AtanTwoEveryQuadrantAndSpecialValue) {
    std::mt19937_64 gen(12);
    std::uniform_real_distribution<double> angle(-kPi, kPi), scale(-30, 30);
    std::vector<double> y, x;
    for (int i = 0; i < 200000; ++i) {
        const double a = angle(gen), r = std::exp(scale(gen));
        y.push_back(r * std::sin(a));
        x.push_back(r * std::cos(a));
    }
    // The axes, signed zeros, infinities, NaN and wide ratios, each against each.
    const double edges[] = {0.0, -0.0, 1.0, -1.0, 1e-300, -1e-300, 1e300, -1e300, kInf, -kInf,
                            kNaN, 5e-324, 3.0, -7.5};
    for (double a : edges)
        for (double b : edges) {
            y.push_back(a);
            x.push_back(b);
        }
    for (VecLanes l : WidthsHere()) {
        const double w = WorstUlps(
            y, x,
            [&](const double* a, const double* b, double* o, int n) { AtanTwoN(a, b, o, n, l); },
            [](double a, double b) { return std::atan2(a, b); });
        std::printf("%s: atan2 %.2f ulp at the most\n", Name(l).c_str(), w);
    }
}

// The turn of atan2's angles to [0, 2π) gives ArcTanTurn's bits for every value, the signed
// zeros, the ends of the turn, a negative angle so small that it rounds to a full turn, NaN and
// the infinities included, whatever the count (an odd one leaves a last value alone).
TEST(VectorMath, ArcTanTurnsAsTheScalarTurn) {
    const double pi = std::numbers::pi, inf = std::numeric_limits<double>::infinity();
    const double pastMinusPi = std::nextafter(-pi, 0.0), underTurn = std::nextafter(2 * pi, 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v = {0.0,    -0.0,      pi,  -pi,  1e-300, -1e-300, -1e-17, pastMinusPi,
                             2 * pi, underTurn, 7.0, -7.0, inf,    -inf,    nan};
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> angle(-pi, pi);
    for (int i = 0; i < 1000; ++i) v.push_back(angle(rng));
    for (int n : {0, 1, 2, 3, static_cast<int>(v.size())}) {
        std::vector<double> turned(v.begin(), v.begin() + n);
        ArcTanTurnN(turned.data(), n);
        for (int i = 0; i < n; ++i) {
            const double expected = ArcTanTurn(v[i]);
            EXPECT_EQ(std::memcmp(&turned[i], &expected, sizeof expected), 0)
                << n << " values, at " << i << ": " << v[i] << " gave " << turned[i];
        }
    }
}

TEST(VectorMath, OutputsMayAliasInputs) {
    for (VecLanes l : WidthsHere()) {
        std::vector<double> v = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1};
        const std::vector<double> orig = v;
        std::vector<double> c(v.size());
        SinCosN(v.data(), v.data(), c.data(), static_cast<int>(v.size()), l);
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_LE(UlpsFrom(v[i], std::sin(orig[i])), 4) << Name(l);
            EXPECT_LE(UlpsFrom(c[i], std::cos(orig[i])), 4) << Name(l);
        }
        std::vector<double> y = orig, x(orig.rbegin(), orig.rend());
        AtanTwoN(y.data(), x.data(), y.data(), static_cast<int>(y.size()), l);
        for (size_t i = 0; i < y.size(); ++i)
            EXPECT_LE(UlpsFrom(y[i], std::atan2(orig[i], x[i])), 4) << Name(l);
    }
}

TEST(VectorMath, EmptyArraysTouchNothing) {
    double x = 1, s = 7, c = 7;
    SinCosN(&x, &s, &c, 0);
    ArcSinN(&x, &s, 0);
    AtanTwoN(&x, &x, &c, 0);
    EXPECT_EQ(s, 7);
    EXPECT_EQ(c, 7);
}

TEST(VectorMath, BestWidthIsAvailable) {
    EXPECT_TRUE(VecLanesAvailable(VecLanes::Scalar));
    EXPECT_TRUE(VecLanesAvailable(VecLanes::Best));
}

} // namespace
} // namespace qor
