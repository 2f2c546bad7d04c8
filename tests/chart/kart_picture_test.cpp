// Pictures of a computed single and double chart at 1280 x 800, written beside the test
// program for a person to look at (kart_single.png, kart_double.png).
#include "KartTestSupport.h"

#include "catalogue/BodyPoles.h"
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/Chart.h"
#include "core/Formats.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "core/TimeStep.h"

#include <gtest/gtest.h>

namespace qor::chart {
namespace {

using test::KartFixture;

// Stores the moment and place in s, converting latitude and longitude from degrees to radians,
// then computes the astronomical time and only after it the chart, both with default chart and
// general options.
void ComputeChart(ProgramState& s, int y, int mo, int d, int h, int mi, double latDeg,
                  double lonDeg, int zone) {
    s.ChartYear = y;
    s.ChartMonth = mo;
    s.ChartDay = d;
    s.ChartHour = h;
    s.ChartMinute = mi;
    s.ChartSecond = 0;
    s.ChartZone = zone;
    s.ChartLat = latDeg * kDegToRad;
    s.ChartLong = lonDeg * kDegToRad;
    ChartOptions opt;
    GeneralOptions gen;
    CalcAstroTime(s, TimeOptionsFor(opt, gen));
    CalcChart(s, opt, gen, 0);
}

class KartPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT_TRUE inside SetUp ends the test before drawing if any planet series fails to
        // load.
        for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(f.s, i).ok);
        // The bitmap is 1280 x 718 (800 - 52 - 30) while the screen sizes stay 1280 x 800; the
        // drawing width is 5 px under the bitmap's, so 1275.
        f.bitmap.Resize(1280, 800 - 52 - 30);
        f.screen.ScreenWidth = 1280;
        f.screen.ScreenHeight = 800;
        f.screen.ScrWidth = f.bitmap.Width() - 5;
        f.screen.ScrHeight = f.bitmap.Height();
        f.chart.HouseSystemName = Cp("Плацидус");
        f.chart.DateText = "12.06.1985";
        f.chart.TimeText = "14:30:00";
        f.chart.LatText = "55" + std::string(1, kDegreeSign) + "45'N";
        f.chart.LongText = "37" + std::string(1, kDegreeSign) + "37'E";
        f.o.DataCheckBox = true;
        f.o.Elements[5] = kFlagOn; // Jupiter's orbit marks
        // The lambda captures this, so it reads f.s when the wheel is drawn, after ComputeChart
        // has filled it.
        f.services.EquatorPoleLon = [this](int k) { return BodyEquatorPole(f.s, k).lon; };
        f.s.ChartName = "Sample chart";
    }
    // Writes the PNG into the working directory and also requires more than 40 hot spots, so a
    // blank or failed wheel fails the test.
    void Save(const char* name) {
        const bool saved = f.bitmap.image().save(QString::fromUtf8(name), "PNG");
        EXPECT_TRUE(saved) << name;
        EXPECT_GT(f.wheel.KartSpots.size(), 40u);
    }
    KartFixture f;
};

TEST_F(KartPicture, SingleChart) {
    ComputeChart(f.s, 1985, 6, 12, 14, 30, 55.75, 37.62, 180);
    StarCatalogue stars;
    DeepCatalogue deep;
    // Stars and deep-sky objects are drawn only when both catalogues load; otherwise the picture
    // is made without them rather than failing.
    if (LoadYaleCatalogue(f.s, stars) && LoadDeepObj(f.s, deep)) {
        ComputeStarPositions(f.s, stars, &deep);
        f.services.Stars = &stars;
        f.services.Deep = &deep;
        f.o.StarsCheck = true;
    }
    f.o.AfetBox = true;
    f.o.MinorCheck = true;
    f.Draw();
    Save("kart_single.png");
    f.o.Background = WheelBackground::Colour;
    f.Draw();
    Save("kart_single_colour.png");
}

TEST_F(KartPicture, DoubleChart) {
    ComputeChart(f.s, 2026, 12, 10, 12, 0, 55.75, 37.62, 180);
    // The 2026 chart is copied into the second chart's arrays before the natal chart is computed
    // over the main ones; the reverse order would leave the natal chart in both.
    f.s.PlanetLonBck = f.s.PlanetLon;
    f.s.PlanetLatBck = f.s.PlanetLat;
    f.s.PlanetSpeedBck = f.s.PlanetSpeed;
    f.s.PlanetLonSavedBck = f.s.PlanetLonSaved;
    f.s.SiderealTimeSecBck = f.s.SiderealTimeSec;
    f.s.DatRec2 = {"Transit", "", "10.12.2026", "12:00:00"};
    ComputeChart(f.s, 1985, 6, 12, 14, 30, 55.75, 37.62, 180);
    f.chart.DoubleChart = true;
    f.o.OutHsCheck = true;
    f.o.XGroup = 2;
    f.o.RABox = true;
    f.Draw();
    Save("kart_double.png");
    f.o.Background = WheelBackground::Black;
    f.Draw();
    Save("kart_double_black.png");
}

} // namespace
} // namespace qor::chart
