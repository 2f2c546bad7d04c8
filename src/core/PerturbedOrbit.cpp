#include "core/PerturbedOrbit.h"

#include "core/AstroDat.h"
#include "core/AstroMath.h"
#include "core/Kepler.h"
#include "core/Planets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace qor {

namespace {

constexpr double kMuSun = kGaussK * kGaussK; // AU³/day²
// GM of Mercury .. Neptune (the Earth with the Moon, each outer planet with its satellites),
// from the Sun / planet mass ratios of the IAU 2009 system of constants.
constexpr double kPlanetGM[8] = {
    kMuSun / 6023600.0, kMuSun / 408523.71, kMuSun / 328900.56, kMuSun / 3098708.0,
    kMuSun / 1047.3486, kMuSun / 3497.898,  kMuSun / 22902.98,  kMuSun / 19412.24};
constexpr int kPlanets = 8;

// --- the planets' grid -----------------------------------------------------------------------

// Each planet's places every kGridSteps[j] days, by chunks of kGridChunk nodes as the orbits
// reach them, read by 8-point Lagrange interpolation: within 1e-8 of the orbit's radius for
// Venus to Neptune, 1e-5 for Mercury (whose pull on a minor body is a millionth of the Sun's).
constexpr double kGridSteps[kPlanets] = {8, 8, 8, 16, 128, 256, 256, 256};
constexpr int kGridChunk = 64;
constexpr int kLagrangePoints = 8;
// node k at kGridOrigin + k·step; the grids reach a few nodes past the integrated years
constexpr double kGridOrigin = kIntegratedFirstJD - 8 * 256;
constexpr double kGridEnd = kIntegratedLastJD + 8 * 256;

struct GridChunk {
    double p[kGridChunk][3];
};

class PlanetGrid {
public:
    void Clear() {
        for (auto& t : tracks_) t.clear();
    }
    std::size_t Bytes() const {
        std::size_t n = 0;
        for (const auto& t : tracks_)
            for (const auto& c : t)
                if (c) n += sizeof(GridChunk);
        return n;
    }
    // The planets' heliocentric places (J2000) at jd.
    void At(const PlanetSeries& series, double jd, double out[kPlanets][3]) {
        int k0 = 0;
        double w[kLagrangePoints];
        for (int j = 0; j < kPlanets; ++j) {
            // the weights are shared by the planets of one step
            if (j == 0 || kGridSteps[j] != kGridSteps[j - 1]) Weights(jd, kGridSteps[j], k0, w);
            double sum[3] = {0, 0, 0};
            const int c0 = k0 / kGridChunk, c1 = (k0 + kLagrangePoints - 1) / kGridChunk;
            if (c0 == c1) {
                // the eight rows lie one after the other in one chunk
                const double* first = Node(series, j, k0);
                for (int i = 0; i < kLagrangePoints; ++i)
                    for (int c = 0; c < 3; ++c) sum[c] += w[i] * first[3 * i + c];
            } else {
                for (int i = 0; i < kLagrangePoints; ++i) {
                    const double* p = Node(series, j, k0 + i);
                    for (int c = 0; c < 3; ++c) sum[c] += w[i] * p[c];
                }
            }
            for (int c = 0; c < 3; ++c) out[j][c] = sum[c];
        }
    }

private:
    // The first of the eight nodes around jd on a grid of `step` days, and Lagrange's weights.
    static void Weights(double jd, double step, int& k0, double w[kLagrangePoints]) {
        const double u = (jd - kGridOrigin) / step;
        const int nodes = static_cast<int>((kGridEnd - kGridOrigin) / step);
        k0 = std::clamp(static_cast<int>(std::floor(u)) - kLagrangePoints / 2 + 1, 0,
                        nodes - kLagrangePoints);
        const double x = u - k0; // the nodes at 0 .. 7
        double all = 1;
        int exact = -1;
        for (int i = 0; i < kLagrangePoints; ++i) {
            const double d = x - i;
            if (d == 0) exact = i;
            all *= d;
        }
        for (int i = 0; i < kLagrangePoints; ++i)
            w[i] = exact >= 0 ? (i == exact ? 1 : 0) : all / ((x - i) * kDenominator[i]);
    }
    // prod over j != i of (i - j) for the nodes 0 .. 7
    static constexpr double kDenominator[kLagrangePoints] = {-5040, 720, -240, 144,
                                                             -144,  240, -720, 5040};
    const double* Node(const PlanetSeries& series, int j, int k) {
        std::vector<std::unique_ptr<GridChunk>>& track = tracks_[j];
        const int c = k / kGridChunk;
        if (c >= static_cast<int>(track.size())) track.resize(c + 1);
        if (!track[c]) {
            auto chunk = std::make_unique<GridChunk>();
            for (int i = 0; i < kGridChunk; ++i) {
                const double jd = kGridOrigin + (c * kGridChunk + i) * kGridSteps[j];
                const double T = CenturiesJ2000(jd);
                Spherical rate;
                const Spherical d = PlanetHelioRate(series, j + 1, T, rate, SeriesFit::Chart);
                // of date back to J2000: the transpose of the turn J2000 -> date
                const Turn3 m = EclipticJ2000ToDateTurn(T, MeanObliquity(T));
                const Vec3 v = SphToRect(d.lon, d.lat, d.r);
                for (int a = 0; a < 3; ++a)
                    chunk->p[i][a] = m[0][a] * v.x + m[1][a] * v.y + m[2][a] * v.z;
            }
            track[c] = std::move(chunk);
        }
        return track[c]->p[k % kGridChunk];
    }
    std::array<std::vector<std::unique_ptr<GridChunk>>, kPlanets> tracks_;
};

// --- the integrator --------------------------------------------------------------------------

constexpr int kOrder = 10;      // steps of the Adams formulas
constexpr int kStartSplit = 16; // Runge-Kutta steps per step while starting
constexpr double kNodeAngle = 0.5; // radians at perihelion between table nodes, at most
constexpr double kNodeDays = 128;  // days between table nodes, at most

using State6 = std::array<double, 6>; // position, velocity

// The weights of the Adams formulas, from the integrals of Lagrange's polynomials through the
// nodes s = first, first − 1, ... (k of them) over s in [0, 1].
std::array<double, kOrder> AdamsWeights(int first) {
    std::array<double, kOrder> w{};
    for (int i = 0; i < kOrder; ++i) {
        const double si = first - i;
        // coefficients of prod over j != i of (s - sj), lowest power first
        std::array<double, kOrder + 1> poly{};
        poly[0] = 1;
        int deg = 0;
        double denom = 1;
        for (int j = 0; j < kOrder; ++j) {
            if (j == i) continue;
            const double sj = first - j;
            for (int d = deg + 1; d >= 1; --d) poly[d] = poly[d - 1] - sj * poly[d];
            poly[0] = -sj * poly[0];
            ++deg;
            denom *= si - sj;
        }
        double integral = 0;
        for (int d = 0; d <= deg; ++d) integral += poly[d] / (d + 1);
        w[i] = integral / denom;
    }
    return w;
}

const std::array<double, kOrder>& Bashforth() {
    static const std::array<double, kOrder> w = AdamsWeights(0);
    return w;
}
const std::array<double, kOrder>& Moulton() {
    static const std::array<double, kOrder> w = AdamsWeights(1);
    return w;
}

// The Sun's place from the barycentre of the Sun and the planets at p (heliocentric): a planet
// without its series (at the Sun) counts for nothing.
void SunFromBarycentre(const double p[kPlanets][3], double sun[3]) {
    double m = kMuSun, sum[3] = {0, 0, 0};
    for (int j = 0; j < kPlanets; ++j) {
        if (p[j][0] * p[j][0] + p[j][1] * p[j][1] + p[j][2] * p[j][2] < 1e-12) continue;
        m += kPlanetGM[j];
        for (int c = 0; c < 3; ++c) sum[c] += kPlanetGM[j] * p[j][c];
    }
    for (int c = 0; c < 3; ++c) sun[c] = -sum[c] / m;
}

// The acceleration of a massless body at r (from the barycentre) under the Sun and the planets
// at p (heliocentric). In the barycentre's frame the Sun's wobble by each inner planet cancels
// that planet's own pull to the first order, so the force the body feels changes as slowly as
// its distances do; the heliocentric frame's indirect terms turn with Mercury's 88 days, which
// a step of weeks cannot follow.
void Acceleration(const double r[3], const double p[kPlanets][3], double a[3]) {
    double sun[3];
    SunFromBarycentre(p, sun);
    const double d0[3] = {sun[0] - r[0], sun[1] - r[1], sun[2] - r[2]};
    const double r2 = d0[0] * d0[0] + d0[1] * d0[1] + d0[2] * d0[2];
    const double k0 = kMuSun / (r2 * std::sqrt(r2));
    for (int c = 0; c < 3; ++c) a[c] = k0 * d0[c];
    for (int j = 0; j < kPlanets; ++j) {
        const double p2 = p[j][0] * p[j][0] + p[j][1] * p[j][1] + p[j][2] * p[j][2];
        if (p2 < 1e-12) continue; // a planet without its series
        const double d[3] = {p[j][0] + sun[0] - r[0], p[j][1] + sun[1] - r[1],
                             p[j][2] + sun[2] - r[2]};
        const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const double kd = kPlanetGM[j] / (d2 * std::sqrt(d2));
        for (int c = 0; c < 3; ++c) a[c] += kd * d[c];
    }
}

struct Node {
    double r[3], v[3], a[3];
};

// One direction of an orbit's integration: its table and the multistep's memory.
struct Run {
    std::vector<Node> nodes; // nodes[i] at epoch + dir·i·spacing
    double t = 0;            // the moment of y
    State6 y{};
    std::array<State6, kOrder> f{}; // derivatives at t, t − h, ... (newest first)
    long long steps = 0;
    bool started = false;
    bool failed = false;
};

struct Orbit {
    OrbitElements el;
    double h = 1;   // step, days
    int thin = 1;   // steps between table nodes
    Run fwd, bwd;
};

double PerihelionRate(const OrbitElements& el) {
    const double e = std::clamp(el.e, 0.0, 0.99);
    return MeanMotionOf(el.a) * (1 + e) * (1 + e) / std::pow(1 - e * e, 1.5);
}

} // namespace

OrbitElements OsculatingElementsOf(const Triple& pos, const Triple& vel, double epoch) {
    OrbitElements el;
    el.epoch = epoch;
    const double r = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]);
    const double v2 = vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2];
    const double hx = pos[1] * vel[2] - pos[2] * vel[1];
    const double hy = pos[2] * vel[0] - pos[0] * vel[2];
    const double hz = pos[0] * vel[1] - pos[1] * vel[0];
    const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double energy = 0.5 * v2 - kMuSun / r;
    if (energy >= 0 || h == 0) {
        el.e = 1;
        el.a = 0;
        return el;
    }
    el.a = -kMuSun / (2 * energy);
    el.inclination = std::acos(std::clamp(hz / h, -1.0, 1.0));
    el.node = ArcTan2Pos(hx, -hy);
    const double rv = pos[0] * vel[0] + pos[1] * vel[1] + pos[2] * vel[2];
    // the eccentricity vector
    double ev[3];
    for (int c = 0; c < 3; ++c) ev[c] = ((v2 - kMuSun / r) * pos[c] - rv * vel[c]) / kMuSun;
    el.e = std::sqrt(ev[0] * ev[0] + ev[1] * ev[1] + ev[2] * ev[2]);
    // angles in the orbit's plane from the node
    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const double ci = hz / h;
    auto along = [&](const double* x) {
        // components along the node line and 90° on in the plane
        const double u = x[0] * cn + x[1] * sn;
        const double w = (-x[0] * sn + x[1] * cn) * ci + x[2] * std::sin(el.inclination);
        return std::atan2(w, u);
    };
    const double argLat = along(pos.data());
    double trueAnomaly;
    if (el.e > 1e-12) {
        el.argPerihelion = Angle0To2Pi(along(ev));
        trueAnomaly = argLat - el.argPerihelion;
    } else {
        el.argPerihelion = 0;
        trueAnomaly = argLat;
    }
    const double E = 2 * std::atan2(std::sqrt(1 - el.e) * std::sin(trueAnomaly / 2),
                                    std::sqrt(1 + el.e) * std::cos(trueAnomaly / 2));
    el.meanAnomaly = Angle0To2Pi(E - el.e * std::sin(E));
    el.meanMotion = MeanMotionOf(el.a);
    return el;
}

bool OrbitIntegratedAt(double epoch, double jd) {
    return epoch >= kIntegratedFirstJD && epoch <= kIntegratedLastJD && jd >= kIntegratedFirstJD &&
           jd <= kIntegratedLastJD;
}

struct OrbitCache::Impl {
    double stepAngle = kOrbitStepAngle;
    std::mutex lock;
    PlanetGrid grid;
    std::map<std::array<double, 7>, std::unique_ptr<Orbit>> orbits;
    std::array<double, 3 * kPlanets> fingerprint{};
    bool haveFingerprint = false;

    static std::array<double, 3 * kPlanets> FingerprintOf(const PlanetSeries& series) {
        std::array<double, 3 * kPlanets> f{};
        for (int i = 1; i <= kPlanets; ++i) {
            const PlanetBodyTerms& b = series.bodies[i];
            f[3 * (i - 1)] = b.loaded ? 1 : 0;
            f[3 * (i - 1) + 1] = static_cast<double>(b.A.size());
            f[3 * (i - 1) + 2] = b.A.empty() ? 0 : b.A[0] + b.secular[0] + b.secular[1];
        }
        return f;
    }

    void Derivative(const PlanetSeries& series, double t, const State6& y, State6& f) {
        double p[kPlanets][3];
        grid.At(series, t, p);
        double a[3];
        Acceleration(y.data(), p, a);
        f = {y[3], y[4], y[5], a[0], a[1], a[2]};
    }

    // The Sun's place, velocity and acceleration from the barycentre at t (the two rates from
    // places a day apart, whose error is a millionth of the Earth's share of the Sun's motion).
    void SunAt(const PlanetSeries& series, double t, double sun[3], double vel[3],
               double acc[3] = nullptr) {
        double p[kPlanets][3], before[3], after[3];
        grid.At(series, t, p);
        SunFromBarycentre(p, sun);
        grid.At(series, t - 1, p);
        SunFromBarycentre(p, before);
        grid.At(series, t + 1, p);
        SunFromBarycentre(p, after);
        for (int c = 0; c < 3; ++c) {
            vel[c] = 0.5 * (after[c] - before[c]);
            if (acc) acc[c] = after[c] - 2 * sun[c] + before[c];
        }
    }

    // A table node of the run's present state, heliocentric: the Sun's wobble about the
    // barycentre is small and smooth enough for the table's interpolation, which then needs no
    // planet at all.
    void Keep(const PlanetSeries& series, Run& run) {
        double sun[3], sunVel[3], sunAcc[3];
        SunAt(series, run.t, sun, sunVel, sunAcc);
        Node n;
        for (int c = 0; c < 3; ++c) {
            n.r[c] = run.y[c] - sun[c];
            n.v[c] = run.y[3 + c] - sunVel[c];
            n.a[c] = run.f[0][3 + c] - sunAcc[c];
        }
        run.nodes.push_back(n);
    }

    // Classical Runge-Kutta from t by h, split in kStartSplit steps.
    void StartStep(const PlanetSeries& series, double t, double h, State6& y) {
        const double s = h / kStartSplit;
        for (int k = 0; k < kStartSplit; ++k) {
            State6 k1, k2, k3, k4, z;
            const double tk = t + k * s;
            Derivative(series, tk, y, k1);
            for (int c = 0; c < 6; ++c) z[c] = y[c] + 0.5 * s * k1[c];
            Derivative(series, tk + 0.5 * s, z, k2);
            for (int c = 0; c < 6; ++c) z[c] = y[c] + 0.5 * s * k2[c];
            Derivative(series, tk + 0.5 * s, z, k3);
            for (int c = 0; c < 6; ++c) z[c] = y[c] + s * k3[c];
            Derivative(series, tk + s, z, k4);
            for (int c = 0; c < 6; ++c) y[c] += s / 6 * (k1[c] + 2 * k2[c] + 2 * k3[c] + k4[c]);
        }
    }

    // One step of the run in its direction.
    void Step(const PlanetSeries& series, Run& run, double h) {
        if (run.steps < kOrder - 1) {
            // starting: single steps until the formulas have their history
            StartStep(series, run.t, h, run.y);
            run.t += h;
            for (int i = kOrder - 1; i > 0; --i) run.f[i] = run.f[i - 1];
            Derivative(series, run.t, run.y, run.f[0]);
            ++run.steps;
            return;
        }
        const auto& b = Bashforth();
        const auto& m = Moulton();
        State6 pred = run.y;
        for (int i = 0; i < kOrder; ++i)
            for (int c = 0; c < 6; ++c) pred[c] += h * b[i] * run.f[i][c];
        State6 fp;
        Derivative(series, run.t + h, pred, fp);
        State6 corr = run.y;
        for (int c = 0; c < 6; ++c) corr[c] += h * m[0] * fp[c];
        for (int i = 1; i < kOrder; ++i)
            for (int c = 0; c < 6; ++c) corr[c] += h * m[i] * run.f[i - 1][c];
        run.y = corr;
        run.t += h;
        for (int i = kOrder - 1; i > 0; --i) run.f[i] = run.f[i - 1];
        Derivative(series, run.t, run.y, run.f[0]);
        ++run.steps;
    }

    // Extends the run (dir +1 forward, −1 backward) until its table holds node `want`.
    void Extend(const PlanetSeries& series, Orbit& o, Run& run, int dir, std::size_t want) {
        if (!run.started) {
            Triple p, v;
            KeplerState(o.el, o.el.epoch, p, v);
            run.t = o.el.epoch;
            double sun[3], sunVel[3];
            SunAt(series, run.t, sun, sunVel);
            run.y = {p[0] + sun[0], p[1] + sun[1], p[2] + sun[2],
                     v[0] + sunVel[0], v[1] + sunVel[1], v[2] + sunVel[2]};
            Derivative(series, run.t, run.y, run.f[0]);
            run.started = true;
            Keep(series, run);
        }
        const double h = dir * o.h;
        while (!run.failed && run.nodes.size() <= want) {
            Step(series, run, h);
            bool finite = true;
            for (double c : run.y) finite = finite && std::isfinite(c);
            const double r2 = run.y[0] * run.y[0] + run.y[1] * run.y[1] + run.y[2] * run.y[2];
            if (!finite || r2 < 1e-6) {
                run.failed = true; // fallen into the Sun or thrown out: the table ends here
                break;
            }
            if (run.steps % o.thin == 0) Keep(series, run);
        }
    }

    std::unique_ptr<Orbit> Make(const OrbitElements& el) {
        auto o = std::make_unique<Orbit>();
        o->el = el;
        o->el.meanMotion = MeanMotionOf(el.a);
        const double rate = PerihelionRate(o->el); // radians a day at perihelion
        // a step of about stepAngle at perihelion, in powers of two days from 1/4 to 64, and at
        // most a day where the orbit comes inside 1.3 AU (close passes by the Earth)
        double h = 64;
        while (h > 0.25 && h * rate > stepAngle) h /= 2;
        if (el.a * (1 - el.e) < 1.3) h = std::min(h, 1.0);
        o->h = h;
        // table nodes about half a radian apart at perihelion
        // and at most kNodeDays apart: the Sun's wobble in the heliocentric nodes turns with
        // Jupiter and the Earth
        o->thin = std::max(1, static_cast<int>(std::floor(
                                  std::min(kNodeAngle / (h * rate), kNodeDays / h))));
        return o;
    }

    // The state of the integrated orbit at jd inside the integrated years; false where the
    // table ended before it (the state is then the ellipse of its last node).
    bool Interpolate(const PlanetSeries& series, Orbit& o, double jd, Triple& pos, Triple& vel) {
        const double spacing = o.h * o.thin;
        const int dir = jd >= o.el.epoch ? 1 : -1;
        Run& run = dir > 0 ? o.fwd : o.bwd;
        const double u = std::abs(jd - o.el.epoch) / spacing;
        const std::size_t i = static_cast<std::size_t>(std::floor(u));
        Extend(series, o, run, dir, i + 1);
        if (run.nodes.size() <= i + 1) {
            const Node& last = run.nodes.back();
            const double tLast = o.el.epoch + dir * spacing * (run.nodes.size() - 1);
            const OrbitElements osc = OsculatingElementsOf({last.r[0], last.r[1], last.r[2]},
                                                           {last.v[0], last.v[1], last.v[2]}, tLast);
            KeplerOrLine(osc, last, tLast, jd, pos, vel);
            return false;
        }
        // the nodes at the interval's two ends, earlier first
        const Node& n0 = dir > 0 ? run.nodes[i] : run.nodes[i + 1];
        const Node& n1 = dir > 0 ? run.nodes[i + 1] : run.nodes[i];
        const double x = dir > 0 ? u - i : 1 - (u - i);
        const double D = spacing;
        const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
        const double h0 = 1 - 10 * x3 + 15 * x4 - 6 * x5, h5 = 1 - h0;
        const double h1 = x - 6 * x3 + 8 * x4 - 3 * x5;
        const double h2 = 0.5 * x2 - 1.5 * x3 + 1.5 * x4 - 0.5 * x5;
        const double h3 = 0.5 * x3 - x4 + 0.5 * x5;
        const double h4 = -4 * x3 + 7 * x4 - 3 * x5;
        // their derivatives by x
        const double d0 = -30 * x2 + 60 * x3 - 30 * x4, d5 = -d0;
        const double d1 = 1 - 18 * x2 + 32 * x3 - 15 * x4;
        const double d2 = x - 4.5 * x2 + 6 * x3 - 2.5 * x4;
        const double d3 = 1.5 * x2 - 4 * x3 + 2.5 * x4;
        const double d4 = -12 * x2 + 28 * x3 - 15 * x4;
        for (int c = 0; c < 3; ++c) {
            pos[c] = h0 * n0.r[c] + h5 * n1.r[c] + D * (h1 * n0.v[c] + h4 * n1.v[c]) +
                     D * D * (h2 * n0.a[c] + h3 * n1.a[c]);
            vel[c] = (d0 * n0.r[c] + d5 * n1.r[c]) / D + (d1 * n0.v[c] + d4 * n1.v[c]) +
                     D * (d2 * n0.a[c] + d3 * n1.a[c]);
        }
        return true;
    }

    // The ellipse of `osc` at jd, or the straight line of the node when it is no ellipse.
    static void KeplerOrLine(const OrbitElements& osc, const Node& n, double t, double jd,
                             Triple& pos, Triple& vel) {
        if (osc.e < 1 && osc.a > 0) {
            KeplerState(osc, jd, pos, vel);
            return;
        }
        for (int c = 0; c < 3; ++c) {
            pos[c] = n.r[c] + n.v[c] * (jd - t);
            vel[c] = n.v[c];
        }
    }
};

OrbitCache::OrbitCache(double stepAngle) : impl_(std::make_unique<Impl>()) {
    impl_->stepAngle = stepAngle;
}
OrbitCache::~OrbitCache() = default;

bool OrbitCache::State(const PlanetSeries& series, const OrbitElements& el, double jd,
                       Triple& pos, Triple& vel) {
    OrbitElements e = el;
    e.meanMotion = MeanMotionOf(e.a);
    if (!(e.e >= 0 && e.e < 1 && e.a > 0) || e.epoch < kIntegratedFirstJD ||
        e.epoch > kIntegratedLastJD || !std::isfinite(jd)) {
        KeplerState(e, jd, pos, vel);
        return false;
    }
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto print = Impl::FingerprintOf(series);
    if (!impl_->haveFingerprint || print != impl_->fingerprint) {
        impl_->grid.Clear();
        impl_->orbits.clear();
        impl_->fingerprint = print;
        impl_->haveFingerprint = true;
    }
    const std::array<double, 7> key{e.epoch, e.a, e.e, e.meanAnomaly, e.argPerihelion, e.node,
                                    e.inclination};
    auto it = impl_->orbits.find(key);
    if (it == impl_->orbits.end()) it = impl_->orbits.emplace(key, impl_->Make(e)).first;
    Orbit& o = *it->second;
    const double at = std::clamp(jd, kIntegratedFirstJD, kIntegratedLastJD);
    const bool inside = impl_->Interpolate(series, o, at, pos, vel);
    if (at == jd) return inside;
    // beyond the integrated years: the ellipse of the state at their end
    const OrbitElements osc = OsculatingElementsOf(pos, vel, at);
    Node n;
    for (int c = 0; c < 3; ++c) {
        n.r[c] = pos[c];
        n.v[c] = vel[c];
        n.a[c] = 0;
    }
    Impl::KeplerOrLine(osc, n, at, jd, pos, vel);
    return false;
}

std::size_t OrbitCache::Orbits() const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->orbits.size();
}

std::size_t OrbitCache::Bytes() const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    std::size_t n = impl_->grid.Bytes();
    for (const auto& [key, o] : impl_->orbits)
        n += sizeof(Orbit) + (o->fwd.nodes.capacity() + o->bwd.nodes.capacity()) * sizeof(Node);
    return n;
}

void OrbitCache::Clear() {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->grid.Clear();
    impl_->orbits.clear();
    impl_->haveFingerprint = false;
}

OrbitCache& OrbitsOf(AstroDat& s) {
    if (!s.Orbits) s.Orbits = std::make_shared<OrbitCache>();
    return *s.Orbits;
}

bool MinorBodyState(AstroDat& s, const OrbitElements& el, bool perturbed, double jd,
                    const Turn3& toDate, const Triple& earth, bool lightTime, Triple& pos,
                    Triple& vel, OrbitElements* osculating) {
    if (!perturbed) {
        ElementBodyState(el, jd, toDate, earth, lightTime, pos, vel);
        if (osculating) *osculating = el;
        return false;
    }
    OrbitCache& cache = OrbitsOf(s);
    Triple p, v;
    bool integrated = cache.State(s.Planets, el, jd, p, v);
    if (osculating) {
        *osculating = integrated ? OsculatingElementsOf(p, v, jd) : el;
        if (!(osculating->e < 1 && osculating->a > 0)) *osculating = el;
    }
    pos = TurnVector(toDate, p);
    vel = TurnVector(toDate, v);
    if (!lightTime) return integrated;
    // back along the velocity by the light's travel time (the orbit's curving in those minutes
    // moves the place by well under a milli-arc-second)
    const Triple g{pos[0] - earth[0], pos[1] - earth[1], pos[2] - earth[2]};
    const double tau = Length(g) * kLightTimeCenturiesPerAU * 36525.0; // days
    for (int c = 0; c < 3; ++c) pos[c] -= vel[c] * tau;
    return integrated;
}

} // namespace qor
