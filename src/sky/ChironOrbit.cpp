/*
 * Turns osculating elements into a heliocentric J2000 state, advances that state under the Sun and
 * the giant planets with a fixed-step fourth-order Runge-Kutta method, and separately computes the
 * Kepler-only geocentric longitude that the chart draws for the same elements. StateFromElements
 * gives the starting OrbitState. OrbitIntegrator::Propagate then moves it forward, getting
 * perturber positions through the Perturber callbacks that GiantPlanets builds over the planet
 * series of an AstroDat. CatalogueOrbit loads the planet series and the asteroid catalogue before
 * it can return any elements. The two precession helpers go through equatorial coordinates so that
 * PrecessRaDec does the actual precession.
 */
#include "sky/ChironOrbit.h"

#include "catalogue/Asteroids.h"
#include "core/Chart.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/Kepler.h"
#include "core/Planets.h"

#include <cmath>

namespace qor {

namespace {

Vec3 Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Scale(const Vec3& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double Norm(const Vec3& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// An ecliptic vector of the equinox T0 (obliquity eps0) to the ecliptic of T (obliquity eps).
Vec3 PrecessEclipticVector(const Vec3& v, double T0, double eps0, double T, double eps) {
    // Turns the vector to equatorial coordinates with the source obliquity, precesses its right
    // ascension and declination, and turns it back with the target obliquity; the radius sph.r
    // passes through unchanged.
    const Vec3 equ = EclToEquRect(std::sin(eps0), std::cos(eps0), v);
    const Spherical sph = RectToSph(equ.x, equ.y, equ.z);
    double ra = sph.lon, dec = sph.lat;
    PrecessRaDec(ra, dec, T, T0);
    return EquToEclRect(std::sin(eps), std::cos(eps), SphToRect(ra, dec, sph.r));
}

} // namespace

OrbitState StateFromElements(const OsculatingElements& el, double mu, double jd) {
    const double n = std::sqrt(mu / (el.a * el.a * el.a));
    double sinE = 0, cosE = 0;
    // Advances the mean anomaly from the epoch and wraps it before Kepler's equation is solved for
    // sin E and cos E.
    EccentricAnomaly(AngleFromMinusPi(el.meanAnomaly + n * (jd - el.epoch)), el.e, &sinE, &cosE);
    const double b = el.a * std::sqrt(1 - el.e * el.e);
    // Position and velocity in the orbit plane, x towards perihelion.
    const double px = el.a * (cosE - el.e), py = b * sinE;
    // Differentiating M = E − e sin E gives n = (1 − e cos E) dE/dt, so the orbit-plane velocity
    // is the position's E-derivative times this rate.
    const double dEdt = n / (1 - el.e * cosE);
    const double vx = -el.a * sinE * dEdt, vy = b * cosE * dEdt;
    const double cw = std::cos(el.argPeri), sw = std::sin(el.argPeri);
    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const double ci = std::cos(el.incl), si = std::sin(el.incl);
    // Rotates by the argument of perihelion, the inclination and the node in that order. The
    // rotation is linear, so the same lambda serves both position and velocity.
    auto toEcliptic = [&](double x, double y) {
        const double xw = cw * x - sw * y, yw = sw * x + cw * y;
        return Vec3{cn * xw - sn * ci * yw, sn * xw + cn * ci * yw, si * yw};
    };
    return {toEcliptic(px, py), toEcliptic(vx, vy)};
}

OrbitIntegrator::OrbitIntegrator(double muSun, std::vector<Perturber> perturbers, double stepDays)
    : mu_(muSun), perturbers_(std::move(perturbers)), step_(stepDays) {}

std::vector<Vec3> OrbitIntegrator::PlanetsAt(double jd) const {
    std::vector<Vec3> p;
    p.reserve(perturbers_.size());
    for (const Perturber& b : perturbers_) p.push_back(b.position(jd));
    return p;
}

// planets must be indexed like perturbers_, as PlanetsAt returns them. The direct term pulls the
// body towards each planet. The indirect term subtracts the Sun's own pull towards that planet,
// because the frame is centred on the accelerating Sun. r at the Sun or at a planet's place
// divides by zero.
Vec3 OrbitIntegrator::Acceleration(const Vec3& r, const std::vector<Vec3>& planets) const {
    const double rn = Norm(r);
    Vec3 a = Scale(r, -mu_ / (rn * rn * rn));
    for (std::size_t k = 0; k < perturbers_.size(); ++k) {
        const Vec3 d = Sub(planets[k], r);
        const double dn = Norm(d);
        const double pn = Norm(planets[k]);
        a = Add(a, Scale(d, perturbers_[k].gm / (dn * dn * dn)));
        a = Sub(a, Scale(planets[k], perturbers_[k].gm / (pn * pn * pn)));
    }
    return a;
}

double OrbitIntegrator::Energy(const OrbitState& s) const {
    const double v = Norm(s.v);
    // Uses only mu_, so with perturbers present the value drifts even when the integration is
    // exact.
    return 0.5 * v * v - mu_ / Norm(s.r);
}

void OrbitIntegrator::Propagate(OrbitState& state, double jd0, double jd1) const {
    const double span = jd1 - jd0;
    // The state ends at jd0 + steps·h. For example, a span of 25 days with a 10-day step gives
    // llround(2.5) = 3 steps, ending at jd0 + 30. A zero span does no steps and leaves the state
    // unchanged.
    const long long steps = std::llround(std::abs(span) / step_);
    const double h = span < 0 ? -step_ : step_;
    double t = jd0;
    std::vector<Vec3> p0 = PlanetsAt(t);
    for (long long k = 0; k < steps; ++k) {
        const std::vector<Vec3> pm = PlanetsAt(t + 0.5 * h);
        const std::vector<Vec3> p1 = PlanetsAt(t + h);
        const Vec3 r = state.r, v = state.v;
        const Vec3 k1v = Acceleration(r, p0);
        const Vec3 k1r = v;
        const Vec3 k2v = Acceleration(Add(r, Scale(k1r, 0.5 * h)), pm);
        const Vec3 k2r = Add(v, Scale(k1v, 0.5 * h));
        const Vec3 k3v = Acceleration(Add(r, Scale(k2r, 0.5 * h)), pm);
        const Vec3 k3r = Add(v, Scale(k2v, 0.5 * h));
        const Vec3 k4v = Acceleration(Add(r, Scale(k3r, h)), p1);
        const Vec3 k4r = Add(v, Scale(k3v, h));
        // Classical RK4 weights 1, 2, 2, 1 over 6, applied to position and velocity together.
        state.r = Add(r, Scale(Add(Add(k1r, Scale(k2r, 2)), Add(Scale(k3r, 2), k4r)), h / 6));
        state.v = Add(v, Scale(Add(Add(k1v, Scale(k2v, 2)), Add(Scale(k3v, 2), k4v)), h / 6));
        t += h;
        p0 = p1;
    }
}

namespace {
// Sun / planet mass ratios (IAU 2009/DE405 values, each planet with its satellites).
constexpr double kJupiterRatio = 1047.3486;
constexpr double kSaturnRatio = 3497.898;
constexpr double kUranusRatio = 22902.98;
constexpr double kNeptuneRatio = 19412.24;
// Sum of four reciprocal mass ratios; SunWithInnerPlanetsGM multiplies the Sun's GM by 1 plus this
// sum.
constexpr double kInnerMass = 1 / 6023600.0 + 1 / 408523.71 + 1 / 328900.56 + 1 / 3098708.0;
} // namespace

double SunWithInnerPlanetsGM() {
    return kGaussK2 * (1 + kInnerMass);
}

std::vector<Perturber> GiantPlanets(const AstroDat& s) {
    // s is captured by reference in every returned Perturber, so the AstroDat must outlive any
    // integrator that uses them. The series gives positions of date, which are turned to J2000 to
    // match the integrator's frame.
    auto planet = [&s](int body) {
        return [&s, body](double jd) {
            const double T = CenturiesJ2000(jd);
            const Spherical p = PlanetHelio(s.Planets, body, T);
            return EclipticDateToJ2000(SphToRect(p.lon, p.lat, p.r), T);
        };
    };
    return {{kGaussK2 / kJupiterRatio, planet(5)},
            {kGaussK2 / kSaturnRatio, planet(6)},
            {kGaussK2 / kUranusRatio, planet(7)},
            {kGaussK2 / kNeptuneRatio, planet(8)}};
}

std::optional<OsculatingElements> CatalogueOrbit(ProgramState& s, const std::string& name,
                                                 std::string& error) {
    // Every planet series must load. The first one that fails stops the search and names its index
    // in error.
    for (int i = 0; i < kPlanetSeriesBodies; ++i) {
        const PlanetLoadResult r = LoadPlanetTerms(s, i);
        if (!r.ok) {
            error = "planet series " + std::to_string(i) + ": " + r.message;
            return std::nullopt;
        }
    }
    AsteroidCatalogue cat;
    if (!LoadAsteroidCatalogue(s, cat)) {
        error = "no asteroid.csv";
        return std::nullopt;
    }
    // The catalogue is indexed from 1 to AstCount inclusive. Names must match exactly, and the
    // first match wins.
    for (int i = 1; i <= cat.AstCount; ++i) {
        const AstRec& b = cat.AstCatalogue[i];
        if (b.Name == name)
            return OsculatingElements{b.Axis, b.Ecc, b.Incl, b.Node, b.Peri, b.M, b.Epoch};
    }
    error = name + " is not in asteroid.csv";
    return std::nullopt;
}

Vec3 EclipticJ2000ToDate(const Vec3& v, double T) {
    // T is in Julian centuries from J2000, so T = 0 stands for the J2000 frame itself.
    return PrecessEclipticVector(v, 0.0, EpsJ2000, T, MeanObliquity(T));
}

Vec3 EclipticDateToJ2000(const Vec3& v, double T) {
    return PrecessEclipticVector(v, T, MeanObliquity(T), 0.0, EpsJ2000);
}

double ElementBodyGeoLongitude(const AstroDat& s, const OsculatingElements& el, double T) {
    // The chart's own element body: the same Kepler orbit the chart computation draws.
    const OrbitElements chart =
        EllipseElements(el.epoch, el.a, el.e, el.meanAnomaly, el.argPeri, el.node, el.incl);
    // The Earth's heliocentric place of date from the planet series, in rectangular form. It is
    // passed to ElementBodyState and subtracted from the body's place to make the result
    // geocentric.
    const Spherical earth = PlanetHelio(s.Planets, 3, T);
    const Vec3 e = SphToRect(earth.lon, earth.lat, earth.r);
    Triple pos, vel;
    ElementBodyState(chart, JDFromCenturies(T), EclipticJ2000ToDateTurn(T, MeanObliquity(T)),
                     {e.x, e.y, e.z}, true, pos, vel);
    return RectToSph(pos[0] - e.x, pos[1] - e.y, pos[2] - e.z).lon;
}

} // namespace qor
