// Minor bodies moved by the planets: an orbit given by osculating elements is integrated
// numerically under the Sun and the eight major planets (their places from the program's own
// planet series), outward from the elements' epoch in both directions as far as a moment asks,
// and kept as a table of states that a chart reads by interpolation.
//
// Method: the equations of motion in the frame of the barycentre of the Sun and the eight
// planets (the Sun and each planet attract the body; no indirect terms, whose inner planets'
// part turns too fast for a step of weeks), integrated by a 10th-order
// Adams-Bashforth-Moulton predictor-corrector at a fixed step chosen from the orbit's motion at
// perihelion (started by Runge-Kutta steps of a sixteenth of it). The elements are
// heliocentric: the state is moved to the barycentre at the start and back at every node. The planets
// come from a shared grid of their places (every 8 to 256 days by planet), read by 8-point
// interpolation. The table keeps the heliocentric position, velocity and acceleration every
// few steps (about half a radian of the orbit at perihelion); a moment between two of them is
// read by the quintic through the six.
//
// Frames and units: heliocentric rectangular ecliptic coordinates of J2000 in AU, velocities AU
// per day, Julian days of dynamical time.
#pragma once

#include "core/ChartState.h"
#include "core/Kepler.h"
#include "core/PlanetSeries.h"

#include <cstddef>
#include <memory>

namespace qor {

struct AstroDat;

// The years in which orbits are followed numerically (1800 Jan 1 to 2400 Jan 1, TT). Beyond
// them an orbit is the ellipse of its osculating elements at the nearer end, which drifts by
// degrees within a century.
constexpr double kIntegratedFirstJD = 2378496.5;
constexpr double kIntegratedLastJD = 2597641.5;
constexpr int kIntegratedFirstYear = 1800;
constexpr int kIntegratedLastYear = 2399;

// True when an orbit of elements of this epoch is integrated at Julian day jd (TT).
bool OrbitIntegratedAt(double epoch, double jd);

// The osculating elements (angles in radians, with their mean motion) of a heliocentric state
// about a centre of gravitational parameter k² (the Sun), referred to the state's frame; an
// orbit that is not an ellipse gives e >= 1 and a <= 0.
OrbitElements OsculatingElementsOf(const Triple& pos, const Triple& vel, double epoch);

// The integrated orbits of a program, by their elements. Thread-safe.
// The largest angle (radians) an orbit turns through in one step, at perihelion.
constexpr double kOrbitStepAngle = 0.12;

class OrbitCache {
public:
    // stepAngle: the step's largest turn (a smaller one for the tests of the integration)
    explicit OrbitCache(double stepAngle = kOrbitStepAngle);
    ~OrbitCache();
    OrbitCache(const OrbitCache&) = delete;
    OrbitCache& operator=(const OrbitCache&) = delete;

    // The heliocentric place and velocity (J2000) of the orbit of `el` at Julian day jd (TT):
    // from the integration where OrbitIntegratedAt holds (true), else from the ellipse of the
    // nearest integrated state, or of `el` itself when its epoch lies outside the integrated
    // years (false).
    bool State(const PlanetSeries& series, const OrbitElements& el, double jd, Triple& pos,
               Triple& vel);

    // The orbits kept, and the bytes their tables and the planet grid hold.
    std::size_t Orbits() const;
    std::size_t Bytes() const;
    // Forgets every orbit and the planet grid (the series changed).
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The cache of the program's state, made on first use; copies of the state share it.
OrbitCache& OrbitsOf(AstroDat& s);

// A minor body of elements referred to the ecliptic and equinox of J2000 at Julian day jd
// (TT), as the chart and the asteroid list see it: moved by the planets when `perturbed` (else
// on its ellipse), its heliocentric place and velocity turned by `toDate`, at the moment the
// light seen from `earth` (heliocentric, ecliptic of date) left it when `lightTime` (moved
// back along its velocity). Its
// osculating elements (J2000) at jd into `osculating` when asked. True when the place comes
// from the integration.
bool MinorBodyState(AstroDat& s, const OrbitElements& el, bool perturbed, double jd,
                    const Turn3& toDate, const Triple& earth, bool lightTime, Triple& pos,
                    Triple& vel, OrbitElements* osculating = nullptr);

} // namespace qor
