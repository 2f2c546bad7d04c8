/*
 * Turns one catalogue star's record into the texts of the star window and of the star view's
 * panel, and into a place in space and a physical model. Distances come from the record's distance
 * field in thousandths of a parsec. PlaceAt puts the star at that distance along its ecliptic
 * longitude and latitude. StarModelOf derives absolute magnitude, luminosity, temperature and
 * radius from magnitude, field and spectrum. FillDeepStarInfo combines the model with the view's
 * centre star, observer place and rotation to give coordinates in three frames.
 */
#include "sky/StarInfo.h"

#include "core/AstrClcs.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Used both ways: to turn the view's width from au into parsecs, and to turn a very small observer
// distance back into au.
constexpr double kAuPerParsec = 206264.80624709636;
constexpr double kSunRadiusKm = 695000;
constexpr double kAuKm = 1.496e8;
constexpr double kSigmaKw = 5.67e-11; // Stefan-Boltzmann, kW m⁻² K⁻⁴

// Fixed-point text as the windows show it, blanks trimmed.
std::string Decimal(const Wording& s, double x, int decimals) {
    return Trim(ShownNumber(s, 0, decimals, x));
}

std::string Parsecs(const ProgramState& s, double pc) {
    return StarDistanceText(s, pc) + Lang(s, Cp(" пк"), " ps");
}

// The latitude brought into -90°..90° the way the windows show it.
double ShownLatitude(double lat) {
    // Example: a latitude of 100° becomes 80°.
    lat = AngleToPlusPi(lat);
    if (lat > kPi / 2) lat = kPi - lat;
    return lat;
}

std::string Dms(double rad) {
    return Trim(FormatDMSAs(1, rad * kRadToArcSec));
}

std::string HeadBeforeColon(const std::string& text) {
    return Trim(text.substr(0, text.find(':')));
}

} // namespace

std::string StarDistanceText(const Wording& s, double d) {
    // The negated test sends NaN to "0" as well. Example: 5.234 gets two decimals, 42.5 gets one,
    // 150 gets none.
    if (!(d > 0)) return "0";
    const int decimals = d < 10 ? 2 : d < 100 ? 1 : 0;
    return ShownNumber(s, 4, decimals, d);
}

SpaceVector operator-(const SpaceVector& a, const SpaceVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Length(const SpaceVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double StarDistanceParsecs(const StarCatalogue& c, int n) {
    // Out-of-range indices give 0. Example: a field of 1500 gives 1.5 pc, while a field of 0 or
    // less gives 0.
    if (n < 1 || n > c.StarCount) return 0;
    const int32_t field = c.YaleStars[n].Distance;
    return field < 1 ? 0 : field / 1000.0;
}

namespace {

SpaceVector PlaceAt(const StarCatalogue& c, int n, double r) {
    // A zero distance, or an index past the longitudes, gives the origin. Otherwise x points to
    // longitude 0 in the ecliptic plane and z points to the ecliptic north pole.
    if (r == 0 || n < 1 || n >= static_cast<int>(c.StarLon.size())) return {};
    const double lon = c.StarLon[n], lat = c.StarLat[n];
    return {r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon),
            r * std::sin(lat)};
}

} // namespace

SpaceVector StarXYZ(const StarCatalogue& c, int n) {
    return PlaceAt(c, n, StarDistanceParsecs(c, n));
}

SpaceVector StarPlace(const StarCatalogue& c, int n) {
    const double r = StarDistanceParsecs(c, n);
    return PlaceAt(c, n, r > 0 ? r : 100);
}

int StarIndexOfBS(const StarCatalogue& c, int bs) {
    // Scans linearly from 1, so on duplicate BS numbers the first star wins. A number of 0 or less
    // returns 0 without scanning.
    if (bs <= 0) return 0;
    for (int i = 1; i <= c.StarCount; ++i)
        if (c.YaleStars[i].BS == bs) return i;
    return 0;
}

SpectralClass ReadSpectralClass(std::string_view t) {
    // luminosity prefixes of older catalogues: giant, dwarf, subdwarf, subgiant, supergiant
    for (std::string_view prefix : {"sd", "sg", "g", "d", "c"})
        if (t.starts_with(prefix)) {
            t.remove_prefix(prefix.size());
            if (t.starts_with(':')) t.remove_prefix(1); // an uncertain class
            break;
        }
    SpectralClass k;
    if (t.empty()) return k;
    k.letter = t[0];
    if (t.size() > 1 && t[1] >= '0' && t[1] <= '9') k.digit = t[1] - '0';
    static constexpr std::string_view kClasses = "OBAFGKM";
    const std::size_t at = kClasses.find(k.letter);
    // Example: "gK2" gives letter K, digit 2, index 52; "sdF5:" gives index 35. A letter outside
    // OBAFGKM counts only its digit.
    k.index = k.digit + (at == std::string_view::npos ? 0 : 10 * static_cast<int>(at));
    return k;
}

double StarTemperature(double x) {
    // Example: index 0 gives 40000 K.
    return std::max(2000.0, ((-0.386 * x + 50.8) * x - 2260) * x + 40000);
}

StarModel StarModelOf(double m, double field, std::string_view spectrum) {
    StarModel k;
    // The field is in thousandths of a parsec, so 1000/field is one over the distance. A field of
    // 10000 (10 pc) gives M equal to m.
    k.absMag = m + 5 + 5 * std::log10(1000 / NonZeroGuard(field));
    k.luminosity = std::pow(2.512, 4.73 - k.absMag);
    k.temperature = StarTemperature(ReadSpectralClass(spectrum).index);
    const double q = 6000 / k.temperature;
    // Example: M of 4.73 gives luminosity 1, and with T of 6000 K the radius is 1.
    k.radius = q * q * std::sqrt(k.luminosity);
    return k;
}

ui::Colour StarDiscColour(std::string_view spectrum) {
    const SpectralClass k = ReadSpectralClass(spectrum);
    // Example: subclass 5 gives c = 71, subclass 9 gives 127.
    const int c = static_cast<int>(std::lround(14.111111 * k.digit));
    int r = 255, g = 255, b = 255;
    // Starts from white. O and B lower red, F and G lower blue, K and M lower green and drop blue,
    // and A or any other letter stays white. Example: G2 gives c 28, so blue is 99.
    switch (k.letter) {
    case 'O':
        r = c;
        break;
    case 'B':
        r = c + 128;
        break;
    case 'F':
        b = 255 - c;
        break;
    case 'G':
        b = 127 - c;
        break;
    case 'K':
        g = 255 - c;
        b = 0;
        break;
    case 'M':
        g = 127 - c;
        b = 0;
        break;
    default:
        break;
    }
    auto clamp = [](int v) { return static_cast<ui::Colour>(std::clamp(v, 0, 255)); };
    // Each channel is clamped into 0..255, then packed with red in the low byte and blue in the
    // high byte.
    return clamp(r) | clamp(g) << 8 | clamp(b) << 16;
}

StarFormTexts FillStarForm(const ProgramState& s, StarCatalogue& c, int n) {
    StarFormTexts t;
    if (n < 1 || n > c.StarCount) return t;
    const YaleRec& y = c.YaleStars[n];
    t.Designation = HeadBeforeColon(StarDesignation(s, c, n, true));
    t.Name = StarName(c, n);
    t.BS = std::to_string(y.BS);
    t.HD = std::to_string(y.HD);
    // The star's coordinate arrays may be shorter than StarCount. A star past them shows 0 for the
    // missing values.
    const bool placed = n < static_cast<int>(c.StarLon.size());
    const double lon = placed ? c.StarLon[n] : 0, lat = placed ? c.StarLat[n] : 0;
    t.Longitude = Dms(lon);
    t.Latitude = Dms(ShownLatitude(lat));
    const bool dated = n < static_cast<int>(c.StarRADate.size());
    const double ra = dated ? c.StarRADate[n] : 0, dec = dated ? c.StarDecDate[n] : 0;
    // Radians to arcseconds, divided by 15, give seconds of time.
    t.RA = Trim(FormatSecondsHMS(true, ra * kRadToArcSec / 15));
    t.Dec = Dms(dec);
    // Sidereal seconds of time times 15 are arcseconds. Converted to radians, the hour angle is
    // that minus the right ascension.
    const double hourAngle = s.SiderealTimeSec * kArcsecToRad * 15 - ra;
    const HorPos h = EquToHorizonCur(s, hourAngle, dec);
    t.Azimuth = Dms(h.az);
    t.Altitude = Dms(h.alt);
    t.Magnitude = Trim(ShownNumber(s, 6, 2, y.Mag));
    const double r = StarDistanceParsecs(c, n);
    t.Distance = r > 0 ? Parsecs(s, r) : "?";
    t.Spectrum = y.Spectrum;
    return t;
}

DeepStarTexts FillDeepStarInfo(const ProgramState& s, StarCatalogue& c, int n,
                               const DeepStarView& v) {
    DeepStarTexts t;
    if (n < 1 || n > c.StarCount) return t;
    const YaleRec& y = c.YaleStars[n];
    t.Designation = HeadBeforeColon(StarDesignation(s, c, n, true));
    t.Name = StarName(c, n);
    const double r = StarDistanceParsecs(c, n);
    // A star without a distance returns here with only designation and name filled, and Physical
    // left false for the caller to test.
    if (r == 0) return t;
    t.Physical = true;
    // The model takes the raw field in thousandths; r above is already in parsecs.
    const StarModel k = StarModelOf(y.Mag, y.Distance, y.Spectrum);
    t.AbsMag = Decimal(s, k.absMag, 1);
    t.Luminosity = Decimal(s, k.luminosity, k.luminosity <= 0.9 ? 3 : k.luminosity <= 9 ? 1 : 0);
    t.Spectrum = y.Spectrum;
    t.Temperature = Decimal(s, k.temperature, 0) + " K";
    t.Radius = Decimal(s, k.radius, k.radius <= 9 ? 1 : 0);
    t.SunDistance = Parsecs(s, r);

    const bool centre = n == v.CosmosStar;
    // Example: a ScaleAu of 206264.8 gives D = 1 pc.
    const double D = v.ScaleAu / kAuPerParsec; // the observer's distance from the centre, pc
    const SpaceVector P = v.Observer, X = StarXYZ(c, n), A = X - P;
    if (centre) {
        t.CentreCaption = Lang(s, Cp("Излучение"), "Radiation");
        // Ratio is the star's radius in km over ScaleAu in km. σT⁴ times its square gives the flux
        // in kW per square metre at that distance.
        const double ratio = k.radius * kSunRadiusKm / NonZeroGuard(v.ScaleAu) / kAuKm;
        const double t2 = k.temperature * k.temperature;
        t.CentreValue = Decimal(s, kSigmaKw * t2 * t2 * ratio * ratio, 1);
    } else {
        t.CentreCaption = Lang(s, Cp("от центр.звезды"), "from Star");
        t.CentreValue = Parsecs(s, Length(A));
    }
    const double lon = n < static_cast<int>(c.StarLon.size()) ? c.StarLon[n] : 0;
    const double lat = n < static_cast<int>(c.StarLat.size()) ? c.StarLat[n] : 0;
    t.Longitude = Dms(lon);
    t.Latitude = Dms(ShownLatitude(lat));
    auto xyz = [&s](const SpaceVector& p, std::string& x, std::string& y, std::string& z) {
        x = Decimal(s, p.x, 2);
        y = Decimal(s, p.y, 2);
        z = Decimal(s, p.z, 2);
    };
    if (centre) {
        xyz(P, t.HelioX, t.HelioY, t.HelioZ);
        t.FrameTitle = Lang(s, Cp("Солнца"), "   Sun");
        // Seen from the centre star, the Sun lies the opposite way: longitude turns by 180°, and
        // latitude and coordinates are negated.
        t.FrameLongitude = Dms(Angle0To2Pi(kPi + lon));
        t.FrameLatitude = Dms(-lat);
        xyz({-P.x, -P.y, -P.z}, t.FrameX, t.FrameY, t.FrameZ);
        t.ScreenX = t.ScreenY = "0";
        // The observer sits on the view's axis, D parsecs from the centre star.
        t.ScreenZ = Decimal(s, D, 2);
        t.ObserverParsecs = D;
    } else {
        xyz(X, t.HelioX, t.HelioY, t.HelioZ);
        t.FrameTitle = Lang(s, Cp("астроцентр."), "astrocentric");
        xyz(A, t.FrameX, t.FrameY, t.FrameZ);
        const double len = Length(A);
        t.FrameLongitude = Dms(ArcTan2Pos(A.y, A.x));
        // A zero vector gives latitude 0, and the clamp keeps asin inside its domain despite
        // rounding.
        t.FrameLatitude = Dms(len > 0 ? std::asin(std::clamp(A.z / len, -1.0, 1.0)) : 0);
        SpaceVector turned = A;
        // Without a rotation, the astrocentric vector is shown unturned.
        if (v.View) ApplyMatrix3(*v.View, turned.x, turned.y, turned.z);
        xyz(turned, t.ScreenX, t.ScreenY, t.ScreenZ);
        // Distance from the observer at (0, 0, D) in the turned frame.
        const double dz = turned.z - D;
        t.ObserverParsecs = std::sqrt(turned.x * turned.x + turned.y * turned.y + dz * dz);
    }
    // Example: 0.005 pc is written in au, about 1031 au.
    t.ObserverDistance =
        t.ObserverParsecs <= 0.01
            ? StarDistanceText(s, t.ObserverParsecs * kAuPerParsec) + Lang(s, Cp(" ае"), " au")
            : Parsecs(s, t.ObserverParsecs);
    return t;
}

} // namespace qor
