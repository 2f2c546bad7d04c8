/*
 * Turns the cosmos view's raw quantities into numbers and texts. Distances become unit-labelled
 * strings through ThreeRules and GroupThousands. Apparent magnitudes come from the Sun's light
 * scaled by distance, and Kepler's equation gives a place on an ellipse. Chart records give
 * heliocentric places, and a sidereal-time angle gives the Earth globe's turn. The functions keep
 * no shared state: BodyMagnitude hands slot 1 to SunMagnitude, and ModeBodyMagnitude goes through
 * BodyMagnitude. All distances are in the view's astronomical units of kCosmosKmPerAu.
 */
#include "sky/CosmosNumbers.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Kepler.h"
#include "core/ShownTexts.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Thousands separated by blanks in a text without a decimal comma.
std::string GroupThousands(std::string t) {
    if (t.find_first_of(",.") != std::string::npos) return t; // a fraction is never grouped
    // The first blank is inserted at size−3, which grows the text by one, so the second test uses
    // 7: "1234567" becomes "1234 567", then "1 234 567", while "123456" stops at "123 456".
    if (t.size() > 3) t.insert(t.size() - 3, " ");
    if (t.size() > 7) t.insert(t.size() - 7, " ");
    return t;
}

// At least 100: the whole number with the digits after the third set to 0; 10 up to 100 one
// decimal; below 10 two.
std::string ThreeRules(const Wording& s, double v) {
    if (v >= 100) {
        // Rounds first, then zeroes every digit after the third: 123456.7 gives "123457", then
        // "123000".
        std::string digits = std::to_string(std::llround(v));
        for (std::size_t i = 3; i < digits.size(); ++i) digits[i] = '0';
        return digits;
    }
    // Below 100 the number keeps one decimal from 10 up (12.345 gives 12.3) and two below 10
    // (3.14159 gives 3.14).
    return Trim(ShownNumber(s, 0, v >= 10 ? 1 : 2, v));
}

} // namespace

std::string DistanceText(const ProgramState& s, double au) {
    // Parsec texts carry a decimal, so GroupThousands leaves them ungrouped.
    if (au >= kCosmosAuPerParsec)
        return Trim(ShownNumber(s, 0, 1, au / kCosmosAuPerParsec)) + Lang(s, Cp(" пс"), " ps");
    if (au >= 1) return GroupThousands(ThreeRules(s, au)) + Lang(s, Cp(" ае"), " au");
    // Below 1 AU the value is shown in km: 0.00257 AU is 384 472 km, which ThreeRules makes
    // "384000" and grouping turns into "384 000 km".
    return GroupThousands(ThreeRules(s, au * kCosmosKmPerAu)) + Lang(s, Cp(" км"), " km");
}

double SunMagnitude(double eyeAu) {
    const double d = eyeAu * kCosmosKmPerAu;
    return -2.5 * std::log10(3.02e21 / NonZeroGuard(d * d)) - 13.89;
}

double BodyMagnitudeOf(double diameterKm, double sunAu, double eyeAu) {
    const double R = diameterKm / 2;
    // The distance from the Sun is held to at least 10 000 km.
    const double r = std::max(sunAu * kCosmosKmPerAu, 10000.0);
    const double d = eyeAu * kCosmosKmPerAu;
    const double q = R / NonZeroGuard(r * d);
    const double F = q * q * (2.0 / 3.0) * 0.5 * 3.02e21;
    return -2.5 * std::log10(NonZeroGuard(F)) - 13.89;
}

double BodyMagnitude(const CosmosBodies& b, int slot, double sunAu, double eyeAu) {
    if (slot == 1) return SunMagnitude(eyeAu);
    if (slot < 0 || slot >= kPlanetsMdbSlots) return 999;
    return BodyMagnitudeOf(b.PlanetsMdb[slot].Diameter, sunAu, eyeAu);
}

double ModeBodyMagnitude(const CosmosBodies& b, int mode, double eyeAu) {
    const int slot = CosmosModeSlot(mode);
    if (slot < 0) return 999;
    return BodyMagnitude(b, slot, b.PlanetsMdb[slot].Axis, eyeAu);
}

EllipsePlace PlaceOnEllipse(double a, double e, double M) {
    EllipsePlace p;
    double sinE = 0, cosE = 0;
    // M is first brought into [−π, π) before the eccentric anomaly is solved.
    p.E = EccentricAnomaly(AngleFromMinusPi(M), e, &sinE, &cosE);
    const double q = 1 - e * cosE;
    // r = a(1 − e·cosE); with a = 1, e = 0.5 and E = π/2 this gives r = 1.
    p.r = a * NonZeroGuard(q);
    // sin ν = √(1−e²)·sinE / (1 − e·cosE) and cos ν = (cosE − e) / (1 − e·cosE); max keeps the
    // root real when e exceeds 1.
    const double sinTerm = std::sqrt(std::max(0.0, 1 - e * e)) * sinE / NonZeroGuard(q);
    p.trueAnomaly = ArcTan2Pos(sinTerm, (cosE - e) / NonZeroGuard(q));
    return p;
}

SpaceVector HelioPosition(const AstroDat& s, int n) {
    // The Sun, and any n outside the table, get the default vector.
    if (n < 0 || n >= kBodyRecords || n == 1) return {};
    // Record 2's position is added to the Earth's (record 0) to give its place from the Sun.
    if (n == 2) {
        const BodyRec& e = s.Bodies[0];
        const BodyRec& m = s.Bodies[2];
        return {e[kBodyHelioX] + m[kBodyHelioX], e[kBodyHelioY] + m[kBodyHelioY],
                e[kBodyHelioZ] + m[kBodyHelioZ]};
    }
    const BodyRec& b = s.Bodies[n];
    return {b[kBodyHelioX], b[kBodyHelioY], b[kBodyHelioZ]};
}

double EarthGlobeTurn(double jdUT, double equatorNode, double equatorIncl) {
    MatrixBank bank;
    bank.OrbitPeri = 0;
    bank.OrbitNode = equatorNode;
    bank.OrbitIncl = equatorIncl;
    // A frame with node and inclination of the equator and no perihelion turn.
    SetViewMatrix(bank);
    // The frame's first axis (the globe's longitude 0 unturned) in ecliptic axes, and its right
    // ascension on that equator.
    double x = 1, y = 0, z = 0;
    ApplyMatrix3(bank.OrbitMatrix, x, y, z);
    // Converts the frame's first axis to a right ascension on that equator, by turning its
    // ecliptic y and z through the inclination.
    const double ra0 = std::atan2(y * std::cos(equatorIncl) - z * std::sin(equatorIncl), x);
    return Angle0To2Pi(SiderealTimeGreenwich(CenturiesJ2000(jdUT)) - ra0);
}

bool IsShipName(const std::string& name) {
    const std::string t = Trim(name);
    return t == Cp("Корабль") || t == "SkyShip";
}

// Worked values: k = 1 gives 3, k = 3 gives 0, k = 4 gives 5, k = 10 gives 15, k = 21 gives 26.
int SunViewPoint(int k) {
    if (k == 1 || k == 2) return k + 2;
    if (k == 3) return 0;
    if (k >= 4 && k <= 9) return k + 1;
    if (k >= 10 && k <= 21) return k + 5;
    return -1;
}

} // namespace qor
