// The numbers of the cosmos view ("S" screen) apart from its picture: distances and their
// texts, apparent magnitudes, the place on an orbit's ellipse, the chart bodies' heliocentric
// places, the turn of the Earth's globe, and which chart point each satellite of the
// Sun-centred view is.
//
// Units: astronomical units (the view's own 149 600 000 km), parsecs for stars.
#pragma once

#include "core/ProgramState.h"
#include "sky/CosmosBodies.h"
#include "sky/Geometry3D.h"
#include "sky/StarInfo.h"

#include <string>

namespace qor {

constexpr double kCosmosKmPerAu = 149600000;
constexpr double kCosmosAuPerParsec = 206264.80624709636;

// A distance (AU) with its unit: parsecs from one parsec, else astronomical units from 1 AU,
// else kilometres; three significant digits from 100 on, thousands set apart by blanks.
std::string DistanceText(const ProgramState& s, double au);

// Apparent magnitude of the Sun seen from eyeAu.
double SunMagnitude(double eyeAu);
// Apparent magnitude of a body of that diameter (km) at sunAu from the Sun (at least 10 000 km)
// seen from eyeAu: a disc half lit.
double BodyMagnitudeOf(double diameterKm, double sunAu, double eyeAu);
// Body-table slot `slot` seen from eyeAu: the Sun by its own rule; another body at the
// distance from the Sun `sunAu`.
double BodyMagnitude(const CosmosBodies& b, int slot, double sunAu, double eyeAu);
// The centre body of mode k from eyeAu (its own semi-major axis as the distance from the Sun).
double ModeBodyMagnitude(const CosmosBodies& b, int mode, double eyeAu);

// The place on an ellipse of semi-major axis a and eccentricity e at mean anomaly M (radians,
// any): the eccentric anomaly of M taken to [−π, π) (EccentricAnomaly, Kepler.h), the radius
// (a's units) and the true anomaly in [0, 2π) (Meeus, Astronomical Algorithms, ch. 30).
struct EllipsePlace {
    double E = 0, r = 0, trueAnomaly = 0;
};
EllipsePlace PlaceOnEllipse(double a, double e, double meanAnomaly);

// The heliocentric ecliptic position (AU) of chart body n (0 the Earth, 1 the Sun at the
// origin, 2 the Moon, 3.. the planets and extra bodies).
SpaceVector HelioPosition(const AstroDat& s, int n);

// The turn of the Earth's globe at a moment (Julian day, UT) in the frame of its equator (node
// and inclination on the ecliptic, as the view sets them): the angle by which the globe's
// longitude 0 stands east of the frame's first axis, so that the Greenwich meridian faces the
// right ascension of the Greenwich sidereal time.
double EarthGlobeTurn(double jdUT, double equatorNode, double equatorIncl);

// The name of a free body slot that makes it the space ship ("Корабль" or "SkyShip").
bool IsShipName(const std::string& name);

// The chart point of satellite k of the Sun-centred view: 1, 2 Mercury and Venus, 3 the Earth,
// 4..9 Mars..Pluto, 10..21 the extra bodies 15..26; -1 otherwise.
int SunViewPoint(int k);

} // namespace qor
