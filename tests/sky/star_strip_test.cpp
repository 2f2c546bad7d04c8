// The stars-and-asteroids strip: its projection and inverse, the zoom limits, the placing of
// labels, what it draws and picks, and the object search of the strip and the sphere.
#include "CosmosTestSupport.h"

#include "core/AstroMath.h"
#include "core/Kepler.h"
#include "core/Text.h"
#include "sky/ObjectSearch.h"
#include "sky/StarStrip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor::test {
namespace {

StripView ViewOf(int w, int h, double centre, double zoom) {
    StripView v;
    // The geometry is set first, and then the centre and zoom are laid over it.
    SetStripGeometry(v, w, h);
    v.CentreLon = centre;
    v.Zoom = zoom;
    return v;
}

TEST(StripProjection, InverseRoundTrip) {
    struct Case {
        int w, h;
        double centre, zoom;
    };
    const Case cases[] = {{1280, 720, 0, 1},
                          {1920, 1080, 3.0, 7.5},
                          {1005, 600, 6.2, 100},
                          {805, 518, -12.0, 1.3},
                          {1920, 1080, 1.0, 100}};
    for (const Case& c : cases) {
        const StripView v = ViewOf(c.w, c.h, c.centre, c.zoom);
        // This is one pixel in radians at this zoom, used as the longitude tolerance.
        const double perPixel = 1 / (StripPixelsPerRadian(v) * c.zoom);
        // dl / zoom keeps every point on screen: up to ±3 rad at zoom 1, ±0.03 rad at zoom 100.
        for (double dl = -3.0; dl <= 3.0; dl += 0.37)
            for (double lat = -1.4; lat <= 1.4; lat += 0.35) {
                // The centres -12.0 and 6.2 test the wrap, so the longitude is brought into [0,
                // 2π) and the difference below is wrapped too.
                const double lon = Angle0To2Pi(c.centre + dl / c.zoom);
                double l2, b2;
                StripInverse(v, StripX(v, lon), StripY(v, lat), l2, b2);
                EXPECT_NEAR(AngleFromMinusPi(l2 - lon), 0, perPixel) << c.w << " " << c.zoom;
                EXPECT_NEAR(b2, lat, kPi / c.h);
            }
        // the centre's longitude lies at the screen's middle; east (greater longitude) to the left
        EXPECT_EQ(StripX(v, c.centre), v.cx);
        EXPECT_LT(StripX(v, c.centre + 0.01 / c.zoom), v.cx);
        EXPECT_EQ(StripY(v, 0), v.cy);
    }
}

TEST(StripProjection, ZoomLimitsAndPan) {
    // Each case is start, factor and result. Zoom is held between 1 and 100: 90 × 1.3 gives 100,
    // 1.2 × 0.7 gives 1, 99.95 × 1.001 = 100.05 gives 100, and those inside the range are just
    // multiplied.
    const std::tuple<double, double, double> cases[] = {{90, 1.3, 100}, {1.2, 0.7, 1},
                                                        {50, 1.3, 65},  {100, 0.7, 70},
                                                        {1, 0.7, 1},    {99.95, 1.001, 100}};
    for (const auto& [from, factor, to] : cases) {
        StripView v;
        v.Zoom = from;
        StarAstrZoom(v, factor);
        EXPECT_NEAR(v.Zoom, to, 1e-9) << from << " x " << factor;
    }
    StripView v;
    v.Zoom = 4;
    v.CentreLon = 1;
    StarAstrPan(v, -0.1);
    // The pan is divided by the zoom: -0.1 / 4 = -0.025.
    EXPECT_DOUBLE_EQ(v.CentreLon, 1 - 0.025);
}

TEST(StripLabels, OverlapsMoveDownByWholeHeightsAndTheTableStopsAt300) {
    StripView v;
    int y = 100;
    PlaceStripLabel(v, 10, y, 50, 13);
    EXPECT_EQ(y, 100);
    y = 105; // overlaps the first: one height below where it was asked
    PlaceStripLabel(v, 30, y, 50, 13);
    EXPECT_EQ(y, 118);
    y = 100; // overlaps the first, then the second twice
    PlaceStripLabel(v, 20, y, 20, 13);
    // 100 hits the first label (100 to 113) and goes to 113, hits the second (118 to 131) and goes
    // to 126, hits it again and goes to 139 = 100 + 3 × 13.
    EXPECT_EQ(y, 139);
    y = 100; // beside them: stays
    PlaceStripLabel(v, 200, y, 20, 13);
    EXPECT_EQ(y, 100);
    // These 400 labels, spaced 30 apart so none overlap, are more than the table takes, so it ends
    // full at kStripMaxLabels.
    for (int k = 0; k < 400; ++k) {
        int ly = 0;
        PlaceStripLabel(v, 1000 + 30 * k, ly, 20, 13);
    }
    EXPECT_EQ(v.Labels.size(), static_cast<std::size_t>(kStripMaxLabels));
}

struct StripFixture : CosmosFixture {
    AsteroidCatalogue asteroids;
    StripView view;
    int warnings = 0;
    explicit StripFixture(int w = 1280, int h = 720) : CosmosFixture(w, h) {
        // The asteroids are loaded and their places computed once, at construction; Redraw only
        // draws.
        LoadAsteroidCatalogue(s, asteroids);
        GeneralOptions gen;
        CalcCatalogueAsteroids(s, gen, asteroids);
    }
    void Redraw() {
        StripInputs in{s, stars, deep, asteroids, true, &font};
        // The callback counts the warnings the redraw gives.
        RedrawStarAstr(view, in, bitmap, [this] { ++warnings; });
    }
};

TEST(StripDrawing, OnlyNamedStarsAndEveryKindOfObjectPlaced) {
    StripFixture f;
    ASSERT_GT(f.asteroids.AstCount, 2000);
    f.Redraw();
    const ScreenStarTable& t = f.view.ScreenStars;
    ASSERT_GT(t.Count, 100);
    for (int k = 1; k <= t.Count; ++k) {
        const int i = t.StarIndex[k];
        // Every star on the strip has a name, and its stored screen point is the projection of its
        // ecliptic place.
        EXPECT_NE(f.stars.YaleStars[i].NameOffset, 0) << i;
        EXPECT_EQ(t.X[k], StripX(f.view, f.stars.StarLon[i]));
        EXPECT_EQ(t.Y[k], StripY(f.view, f.stars.StarLat[i]));
    }
    EXPECT_EQ(f.warnings, 0);
    // Ceres is the first record of the asteroid catalogue.
    const AstRec& ceres = f.asteroids.AstCatalogue[1];
    EXPECT_EQ(ceres.ScreenX, StripX(f.view, ceres.Lon));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(f.view.BodySpots[i].X, StripX(f.view, f.s.Bodies[i][kBodyLon])) << i;
    EXPECT_TRUE(f.view.Labels.empty()); // labels only at full zoom
    f.view.Zoom = 100;
    // Centring on Ceres at full zoom puts labelled objects on screen.
    f.view.CentreLon = ceres.Lon;
    f.Redraw();
    EXPECT_FALSE(f.view.Labels.empty());
    f.view.AllNames = false;
    f.Redraw();
    EXPECT_TRUE(f.view.Labels.empty());
}

TEST(StripDrawing, MoonIsACircleAtFullZoomOnAThousandPixels) {
    StripFixture f(1005, 600);
    f.view.Zoom = 100;
    f.view.CentreLon = f.s.Bodies[2][kBodyLon];
    f.Redraw();
    const double r = BodyAngularSize(f.s, 2) * StripPixelsPerRadian(f.view) * 100 / 2;
    // 15915 ≈ 100000 / 2π, so at zoom 1 the full circle of 2π radians takes 1000 pixels of this
    // 1005-pixel strip.
    EXPECT_NEAR(StripPixelsPerRadian(f.view) * 100, 15915, 1);
    // About half a degree is near 0.0087 rad, which at 15915 pixels per radian makes a radius of
    // roughly 70 pixels.
    EXPECT_GT(r, 60);
    EXPECT_LT(r, 80);
    const int x = f.view.BodySpots[2].X, y = f.view.BodySpots[2].Y;
    int dark = 0; // the black circle crosses the row near x + r
    for (int dx = -2; dx <= 2; ++dx)
        dark += f.Pixel(x + static_cast<int>(std::lround(r)) + dx, y) == 0;
    EXPECT_GT(dark, 0);
    EXPECT_NE(f.Pixel(x + 5, y + 20), 0u); // inside stays light
}

TEST(StripHover, StarBeforeDeepSkyBeforeBodyBeforeAsteroid) {
    StripFixture f;
    f.Redraw();
    StripView& v = f.view;
    // Put one of each at the same point and take them away in turn.
    const int star = v.ScreenStars.StarIndex[1];
    v.ScreenStars.Count = 1;
    v.ScreenStars.X[1] = 300;
    v.ScreenStars.Y[1] = 300;
    f.deep.DeepObjs[1].ScreenX = 301;
    f.deep.DeepObjs[1].ScreenY = 300;
    // Jupiter, body 6, is one pixel below the point, as are the nebula and the asteroid a pixel to
    // either side, so all four could be picked.
    v.BodySpots[6] = {300, 301, 0, 0};
    f.asteroids.AstCatalogue[5].ScreenX = 299;
    f.asteroids.AstCatalogue[5].ScreenY = 300;
    const auto pick = [&f, &v] {
        return StripHitTest(v, f.s, f.stars, f.deep, f.asteroids, 300, 300);
    };
    EXPECT_EQ(pick(), StripPick::Star);
    EXPECT_EQ(v.Picked, star);
    EXPECT_DOUBLE_EQ(v.FoundLon, f.stars.StarLon[star]);
    v.ScreenStars.Count = 0;
    EXPECT_EQ(pick(), StripPick::Deep);
    EXPECT_EQ(v.Picked, 1);
    f.deep.DeepObjs[1].ScreenX = -500;
    EXPECT_EQ(pick(), StripPick::Body);
    EXPECT_EQ(v.Picked, 6);
    EXPECT_EQ(v.HoverText, Cp("Юпитер"));
    v.BodySpots[6].X = -500;
    EXPECT_EQ(pick(), StripPick::Asteroid);
    EXPECT_EQ(v.Picked, 5);
    EXPECT_DOUBLE_EQ(v.FoundLon, f.asteroids.AstCatalogue[5].Lon);
    f.asteroids.AstCatalogue[5].ScreenX = -500;
    // Other asteroids drawn near (300, 300) could still answer, so any within a city-block
    // distance of 5 is moved off as well.
    for (int i = 1; i <= f.asteroids.AstCount; ++i)
        if (std::abs(f.asteroids.AstCatalogue[i].ScreenX - 300) +
                std::abs(f.asteroids.AstCatalogue[i].ScreenY - 300) <
            5)
            f.asteroids.AstCatalogue[i].ScreenX = -500;
    for (int i = 1; i <= f.deep.DeepCount; ++i) f.deep.DeepObjs[i].ScreenX = -500;
    for (auto& b : v.BodySpots) b.X = -500;
    EXPECT_EQ(pick(), StripPick::None);
    EXPECT_TRUE(v.HoverText.empty());
}

// --- Search
// ----------------------------------------------------------------------------------------

TEST(ObjectSearch, NamesOnTheSphereAndTheStrip) {
    StripFixture f;
    int vega = 0, antares = 0, sirius = 0;
    for (int i = 1; i <= f.stars.StarCount; ++i) {
        if (f.stars.YaleStars[i].BS == 7001) vega = i;
        if (f.stars.YaleStars[i].BS == 6134) antares = i;
        if (f.stars.YaleStars[i].BS == 2491) sirius = i;
    }
    // The asteroid is found by its full catalogue name, so that "hyg" can be checked against the
    // right index.
    int hygiea = 0;
    for (int i = 1; i <= f.asteroids.AstCount; ++i)
        if (GetCatalogueName(f.asteroids, i) == "10 Hygiea") hygiea = i;
    ASSERT_GT(vega, 0);
    struct Case {
        const char* name; // UTF-8
        FoundKind sky;
        FoundKind strip;
        int index; // 0: not checked
    };
    // Each case is the query, the kind found on the sphere, the kind found on the strip and the
    // index. Asteroids exist only on the strip, so "hyg" and "1 Ce" find nothing on the sphere.
    const Case cases[] = {
        {"Юпитер", FoundKind::Body, FoundKind::Body, 6},
        {"юпитер", FoundKind::Body, FoundKind::Body, 6}, // case does not count
        {"ЮПИТЕР", FoundKind::Body, FoundKind::Body, 6},
        {"Сатурн", FoundKind::Body, FoundKind::Body, 7}, // the planet, not the nebula so named
        {"сириус", FoundKind::Star, FoundKind::Star, sirius},
        {"hyg", FoundKind::None, FoundKind::Asteroid, hygiea}, // the name after its number
        {"Луна", FoundKind::Body, FoundKind::Body, 2},
        {"*7001", FoundKind::Star, FoundKind::Star, vega},
        {"*6134", FoundKind::Star, FoundKind::Star, antares},
        {"*", FoundKind::None, FoundKind::None, 0},
        {"*70019", FoundKind::Star, FoundKind::Star, vega}, // characters 2..5: BS 7001
        {"1 Ce", FoundKind::None, FoundKind::Asteroid, 1},
        {"M 31", FoundKind::Deep, FoundKind::Deep, 31},
        {"Крабовидная", FoundKind::Deep, FoundKind::Deep, 1},
        {"M31", FoundKind::Deep, FoundKind::Deep, 31},  // blanks do not count
        {"ngc 7009", FoundKind::Deep, FoundKind::Deep, 0}, // the code still finds the nebula
        {"Антарес", FoundKind::Star, FoundKind::Star, antares},
        {"", FoundKind::None, FoundKind::None, 0},
        {"Нет такого", FoundKind::None, FoundKind::None, 0},
    };
    for (const Case& c : cases) {
        const std::string name = Cp(c.name);
        const FoundObject sky = FindSkyObject(f.s, f.stars, f.deep, name);
        const FoundObject strip = FindStripObject(f.s, f.stars, f.deep, f.asteroids, name);
        EXPECT_EQ(sky.kind, c.sky) << c.name;
        EXPECT_EQ(strip.kind, c.strip) << c.name;
        // An index of 0 skips the check; only vega is asserted to have been found.
        if (c.index) EXPECT_EQ(strip.index, c.index) << c.name;
    }
    // -1 means the text is no "*" query; 0 means it is one, but no BS number can be read from it.
    EXPECT_EQ(SearchedBS("*abc"), 0);
    EXPECT_EQ(SearchedBS("*70011"), 7001);
    EXPECT_EQ(SearchedBS("*  42"), 42); // right-aligned, as the star table sends it
    EXPECT_EQ(SearchedBS("* 4 2"), 0);
    EXPECT_EQ(SearchedBS("Vega"), -1);
}

TEST(ObjectSearch, SearchWindowLines) {
    // The lines share the prefix "И", and the last is empty.
    const std::vector<std::string> lines = {Cp("Иапет"), Cp("Ио"), "Alpha_Centauri_B", ""};
    EXPECT_EQ(SearchLine(lines, 1), Cp("Ио")); // the whole line, not a prefix found above
    EXPECT_EQ(SearchLine(lines, 0), Cp("Иапет"));
    EXPECT_EQ(SearchLine(lines, 2), "Alpha Centauri_B"); // only the first "_"
    EXPECT_EQ(SearchLine(lines, 3), "");
    // An index past the last line gives an empty text.
    EXPECT_EQ(SearchLine(lines, 7), "");
    EXPECT_EQ(SearchText("a_b_c"), "a b_c");
}

} // namespace
} // namespace qor::test
