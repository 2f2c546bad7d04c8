// The stars of the chart's moment in every window that sets them against the chart, whatever
// the precession setting leaves on the sky screens. The program starts in the present, with the
// star places of that moment; Einstein's chart (14.03.1879 11:30 local mean time, Ulm) is then
// confirmed with the precession setting at "not computed", so the places stay those of the
// start until a reader asks for them. Each reader (the degree window, the star information
// window, the star and deep-sky tables after the sphere drew its horizon) gets the start's
// places back and must show those of 1879, against ERFA's apparent places from the same
// catalogue data.
#include "MainWindowFixture.h"
#include "support/Controls.h"

#include "chart/Kart.h"
#include "chart/SabGrad.h"
#include "core/AstroMath.h"
#include "core/DegreeTexts.h"
#include "core/Text.h"
#include "sky/CosmosWindows.h"
#include "sky/SkyData.h"
#include "sky/SkyScreen.h"
#include "sky/StarWindows.h"

#include <erfa.h>

#include <cmath>

namespace qor::shell {
namespace stars_at_chart_test {
namespace {

const std::string kDeg(1, '\xB0');

// Einstein's moment: 11:30 local mean time of Ulm (9°59' E, +0:40) is 10:50 UT.
double EinsteinUT() {
    double djm0 = 0, djm = 0;
    eraCal2jd(1879, 3, 14, &djm0, &djm);
    return djm0 + djm + (10 + 50 / 60.0) / 24;
}
const double kEinsteinUT = EinsteinUT();
const double kUlmLat = (48 + 24 / 60.0) * kDegToRad, kUlmLong = (9 + 59 / 60.0) * kDegToRad;

// ERFA's apparent place of date at `ut` of a catalogue position (J2000, proper motions in
// radians per Julian year, parallax in arc-seconds): right ascension from the equinox,
// declination, ecliptic longitude and latitude on the true ecliptic of date, and azimuth (from
// the south, westward) and altitude at Ulm, refraction left out. TT is taken as UT: ΔT of 1879
// (-5 s) moves a star by less than a thousandth of an arc-second.
struct Place {
    double ra, dec, lon, lat, az, alt;
};
Place ErfaPlace(double ra2000, double dec2000, double pmRA, double pmDec, double px, double ut) {
    double ri = 0, di = 0, eo = 0;
    eraAtci13(ra2000, dec2000, pmRA, pmDec, px, 0, ut, 0, &ri, &di, &eo);
    Place p{};
    p.ra = eraAnp(ri - eo);
    p.dec = di;
    double dpsi = 0, deps = 0;
    eraNut06a(ut, 0, &dpsi, &deps);
    const double eps = eraObl06(ut, 0) + deps;
    p.lon = eraAnp(std::atan2(std::sin(p.ra) * std::cos(eps) + std::tan(p.dec) * std::sin(eps),
                              std::cos(p.ra)));
    p.lat = std::asin(std::sin(p.dec) * std::cos(eps) -
                      std::cos(p.dec) * std::sin(eps) * std::sin(p.ra));
    const double h = eraGst06a(ut, 0, ut, 0) + kUlmLong - p.ra;
    p.az = eraAnp(std::atan2(std::sin(h), std::cos(h) * std::sin(kUlmLat) -
                                              std::tan(p.dec) * std::cos(kUlmLat)));
    p.alt = std::asin(std::sin(kUlmLat) * std::sin(p.dec) +
                      std::cos(kUlmLat) * std::cos(p.dec) * std::cos(h));
    return p;
}

// Arc-seconds between two angles.
double ArcSec(double a, double b) {
    return std::fabs(AngleFromMinusPi(a - b)) * kRadToArcSec;
}

// "123°45'06"" (or with a sign) in arc-seconds.
double DmsText(const std::string& t) {
    double parts[3] = {};
    int k = 0;
    bool in = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            if (!in && k < 3) parts[k] = 0;
            parts[k] = parts[k] * 10 + (c - '0');
            in = true;
        } else if (in) {
            in = false;
            ++k;
        }
    }
    const double v = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return t.find('-') != std::string::npos ? -v : v;
}

class StarsAtChartTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(test::ControlItemIndex("GenSet", "PrecessGroup"), 0);
        startStars = Sky().Stars;
        startDeep = Sky().Deep;
        ConfirmChart("Albert Einstein", "14.03.1879", "11:30:00", "+00:40", "48" + kDeg + "24'N",
                     "  9" + kDeg + "59'E");
        ASSERT_NEAR(program->s.ChartJD, kEinsteinUT, 1e-7);
        // the precession setting left the start's places
        ASSERT_NE(Sky().Stars.StarsCalcT, program->s.ChartT);
        sirius = IndexOfBS(2491);
        ASSERT_GT(sirius, 0);
        for (int i = 1; i <= Sky().Deep.DeepCount; ++i)
            if (Trim(Sky().Deep.DeepObjs[i].Code) == "NGC 7640") ngc7640 = i;
        ASSERT_GT(ngc7640, 0);
    }
    SkyData& Sky() { return *program->Find<SkyData>(); }
    int IndexOfBS(int bs) {
        for (int i = 1; i <= Sky().Stars.StarCount; ++i)
            if (Sky().Stars.YaleStars[i].BS == bs) return i;
        return 0;
    }
    // The places of the start-up moment again, as the sky screens may still hold them.
    void StartPlaces() {
        Sky().Stars = startStars;
        Sky().Deep = startDeep;
    }
    Place StarOracle(int i) {
        const StarCatalogue& c = Sky().Stars;
        const YaleRec& r = c.YaleStars[i];
        const double px = r.Distance > 0 ? 1000.0 / r.Distance : 0.0;
        return ErfaPlace(c.StarRA2000[i], c.StarDec2000[i], r.PmRA / 100, r.PmDec / 100, px,
                         kEinsteinUT);
    }
    Place DeepOracle(int i) {
        const DeepRec& d = Sky().Deep.DeepObjs[i];
        return ErfaPlace(d.RA2000, d.Dec2000, 0, 0, 0, kEinsteinUT);
    }

    StarCatalogue startStars;
    DeepCatalogue startDeep;
    int sirius = 0, ngc7640 = 0;
};

// Within 1.5": the program's places of date leave out the annual parallax, the light
// deflection and the frame bias and use the older precession and nutation (under 0.3" for
// Sirius in 1879); the start's places of 2026 are two degrees away.
constexpr double kTolerance = 1.5;

TEST_F(StarsAtChartTest, TheDegreeWindowHoldsTheStarsOfTheChart) {
    auto& state = program->Own<chart::DegreeWindowState>();
    ASSERT_TRUE(state.Wheel);
    form1->SwitchScreen('W');
    struct Case {
        int what; // DegreeObject::Kind
        int index;
        Place place;
    } cases[] = {{chart::DegreeObject::Star, sirius, StarOracle(sirius)},
                 {chart::DegreeObject::DeepSky, ngc7640, DeepOracle(ngc7640)}};
    for (const Case& k : cases) {
        StartPlaces();
        const double a = state.Wheel->ScreenAngle(k.place.lon);
        chart::ShowDegreeWindow(*program, 200 * std::cos(a), 200 * std::sin(a));
        auto* w = dynamic_cast<chart::TSabian*>(Screen().FindForm("Sabian"));
        ASSERT_NE(w, nullptr);
        bool found = false;
        for (const chart::PlacedDegreeObject& o : w->Layout().Placed)
            if (o.Object.What == k.what && o.Object.Index == k.index) {
                found = true;
                EXPECT_LT(ArcSec(o.Object.Lon, k.place.lon), kTolerance) << k.index;
            }
        EXPECT_TRUE(found) << k.index << " in degree " << DegreeOfLongitude(k.place.lon);
    }
}

TEST_F(StarsAtChartTest, TheStarWindowShowsTheStarOfTheChart) {
    StartPlaces();
    ShowStarForm(*Sky().CosmosView, sirius);
    auto* w = dynamic_cast<TStarForm*>(Screen().FindForm("StarForm"));
    ASSERT_NE(w, nullptr);
    const Place o = StarOracle(sirius);
    // whole arc-seconds shown: half a second more
    EXPECT_LT(std::fabs(DmsText(w->LonLabel->Caption()) - o.lon * kRadToArcSec), kTolerance + 0.5)
        << w->LonLabel->Caption();
    EXPECT_LT(std::fabs(DmsText(w->DecLabel->Caption()) - o.dec * kRadToArcSec), kTolerance + 0.5)
        << w->DecLabel->Caption();
    EXPECT_LT(std::fabs(DmsText(w->AltLabel->Caption()) - o.alt * kRadToArcSec), kTolerance + 0.5)
        << w->AltLabel->Caption();
}

TEST_F(StarsAtChartTest, TheTablesShowThePlacesAndHorizonOfTheChart) {
    // The sphere in horizontal coordinates draws its horizon from the start's places first.
    StartPlaces();
    form1->SwitchScreen('C');
    ASSERT_EQ(Sky().Sphere->SkySystem, kSkyHorizontal);
    form1->RunItem("N68");
    ASSERT_TRUE(Visible("Star"));
    const StarCatalogue& c = Sky().Stars;
    const int betelgeuse = IndexOfBS(2061);
    ASSERT_GT(betelgeuse, 0);
    for (int i : {sirius, betelgeuse}) {
        const Place o = StarOracle(i);
        EXPECT_LT(ArcSec(c.StarLon[i], o.lon), kTolerance) << i;
        EXPECT_LT(ArcSec(c.StarAzimuth[i], o.az), kTolerance) << i;
        EXPECT_LT(ArcSec(c.StarAltitude[i], o.alt), kTolerance) << i;
    }
    // The sphere's next drawing takes the horizon of these places.
    form1->RedrawScreen();
    const Place o = StarOracle(sirius);
    EXPECT_LT(ArcSec(c.StarAltitude[sirius], o.alt), kTolerance);

    // The deep-sky table likewise, after the sphere drew the start's places once more.
    StartPlaces();
    form1->RedrawScreen();
    auto* deep = Screen().Ensure<TDeep>("Deep");
    ASSERT_NE(deep, nullptr);
    deep->show();
    const Place d = DeepOracle(ngc7640);
    const DeepRec& r = Sky().Deep.DeepObjs[ngc7640];
    EXPECT_LT(ArcSec(r.Lon, d.lon), kTolerance);
    EXPECT_LT(ArcSec(r.Azimuth, d.az), kTolerance);
    EXPECT_LT(ArcSec(r.Altitude, d.alt), kTolerance);
}

} // namespace
} // namespace stars_at_chart_test
} // namespace qor::shell
