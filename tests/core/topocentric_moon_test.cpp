// The topocentric Moon against libswe (tests/fixtures/swe_topo_moon.txt, made by
// tools/make_swe_pluto_moon.py): observers at sea level from 78°S to 69°N, the apparent place
// of date seen from the Earth's centre and from the observer.
#include "core/AstroMath.h"
#include "core/Chart.h"
#include "core/ChartEngine.h"
#include "core/Planets.h"
#include "core/TimeStep.h"
#include "support/JulianDays.h"
#include "support/SourceDirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace qor {
namespace {

struct MoonPlace {
    double lon, lat, ra, dec; // degrees
};

class TopocentricMoonTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(s, i).ok) << i;
    }
    MoonPlace Moon(double jdUT, double latDeg, double lonDeg, bool topocentric) {
        s.Moment() = test::MomentOfJD(jdUT);
        s.ChartZone = 0;
        s.ChartLat = latDeg * kDegToRad;
        s.ChartLong = lonDeg * kDegToRad;
        gen.HorParallax = topocentric;
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
        return {s.PlanetLon[2] / kDegToRad, s.Bodies[2][kBodyLat] / kDegToRad,
                s.Bodies[2][kBodyRA] / kDegToRad, s.Bodies[2][kBodyDec] / kDegToRad};
    }
    ProgramState s;
    ChartOptions opt;
    GeneralOptions gen;
};

// Arc-seconds from b to a in longitude (scaled by the cosine of the latitude) and in latitude.
double LonArcsec(double a, double b, double lat) {
    return std::remainder(a - b, 360.0) * std::cos(lat * kDegToRad) * 3600;
}

// The parallax itself (topocentric less geocentric place) agrees within 0.6" in every
// coordinate: libswe adds the diurnal aberration of the observer's motion (up to 0.32") and its
// lunar distance and sidereal time differ a little. So the latitude and the declination of
// the topocentric place keep within 5" of libswe's, and the longitude and the right ascension
// within the lunar theory's own 10" (9.4" seen geocentric over 1950..2030). The sphere in place
// of the ellipsoid put the latitude and the declination 11-14" off at middle latitudes. Both
// with the ellipsoid option of the houses on and off: the observer stands on the ellipsoid
// either way.
TEST_F(TopocentricMoonTest, AgreesWithLibsweFromTheEquatorToThePolarCircles) {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "swe_topo_moon.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    std::array<double, 4> worstPlace{}, worstShift{};
    while (std::getline(in, line)) {
        if (line.rfind("M ", 0) != 0) continue;
        std::istringstream f(line.substr(2));
        double jd, lat, lon;
        MoonPlace geo{}, topo{};
        f >> jd >> lat >> lon >> geo.lon >> geo.lat >> geo.ra >> geo.dec >> topo.lon >> topo.lat >>
            topo.ra >> topo.dec;
        ASSERT_TRUE(f) << line;
        for (bool ellipsoid : {false, true}) {
            gen.UseEllipsoid = ellipsoid;
            const MoonPlace g = Moon(jd, lat, lon, false);
            const MoonPlace t = Moon(jd, lat, lon, true);
            const std::array<double, 4> place = {
                LonArcsec(t.lon, topo.lon, topo.lat), (t.lat - topo.lat) * 3600,
                LonArcsec(t.ra, topo.ra, topo.dec), (t.dec - topo.dec) * 3600};
            const std::array<double, 4> shift = {
                LonArcsec(t.lon - g.lon, topo.lon - geo.lon, topo.lat),
                ((t.lat - g.lat) - (topo.lat - geo.lat)) * 3600,
                LonArcsec(t.ra - g.ra, topo.ra - geo.ra, topo.dec),
                ((t.dec - g.dec) - (topo.dec - geo.dec)) * 3600};
            for (std::size_t c = 0; c < 4; ++c) {
                const char* name[4] = {"longitude", "latitude", "right ascension", "declination"};
                EXPECT_LT(std::fabs(shift[c]), 0.6) << name[c] << " " << ellipsoid << ": " << line;
                EXPECT_LT(std::fabs(place[c]), c % 2 ? 5.0 : 10.0)
                    << name[c] << " " << ellipsoid << ": " << line;
                worstPlace[c] = std::max(worstPlace[c], std::fabs(place[c]));
                worstShift[c] = std::max(worstShift[c], std::fabs(shift[c]));
            }
        }
        ++rows;
    }
    EXPECT_EQ(rows, 216);
    RecordProperty("worst_latitude_arcsec", std::to_string(worstPlace[1]));
    RecordProperty("worst_declination_arcsec", std::to_string(worstPlace[3]));
    RecordProperty("worst_parallax_arcsec",
                   std::to_string(*std::max_element(worstShift.begin(), worstShift.end())));
}

} // namespace
} // namespace qor
