// The screens' redraws pixel for pixel: the natal wheel (single and double chart), the
// celestial sphere (equatorial and horizontal), the cosmos view (the Sun, Saturn, a star), the
// stars-and-asteroids strip (whole and at full zoom) and the world map (world and Europe, with
// astro-carto-graphy) at 1920 x 1080 on fixed moments, each picture's hash against the stored
// ones (tests/fixtures/redraw_hashes.txt). Each picture is drawn twice into one bitmap after
// pictures of other moments, so that what a redraw keeps between calls cannot show through.
// The hashes hold for the fonts and the Qt of this system's packages; after a deliberate change
// of a picture, QOR_WRITE_REDRAW_HASHES=1 writes them anew. The land the map keeps between its
// drawings is checked against a map drawn afresh after every change it must follow.
#include "catalogue/Asteroids.h"
#include "catalogue/BodyPoles.h"
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "chart/Kart.h"
#include "core/Aspects.h"
#include "core/Chart.h"
#include "core/Planets.h"
#include "core/SymbolFont.h"
#include "core/TimeStep.h"
#include "geo/Atlas.h"
#include "geo/GeoMap.h"
#include "sky/CelestialSphere.h"
#include "sky/CosmosScene.h"
#include "sky/StarStrip.h"
#include "sky/Surface.h"
#include "support/PictureHash.h"
#include "support/QtApp.h"
#include "support/SourceDirs.h"
#include "ui/GlyphFonts.h"
#include "ui/OffscreenBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace qor {
namespace {

namespace fs = std::filesystem;

const fs::path kHashes =
    fs::path(qor::test::SourceDir()) / "tests" / "fixtures" / "redraw_hashes.txt";

using test::PictureHash;

// The chart state with every planet series, computed for a moment at Moscow.
struct ChartAt {
    ProgramState s;
    ChartOptions opt;
    GeneralOptions gen;
    ChartAt() {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        for (int i = 0; i < kPlanetSeriesBodies; ++i) LoadPlanetTerms(s, i);
    }
    void Compute(int y, int mo, int d, int hour = 12) {
        s.ChartYear = y;
        s.ChartMonth = mo;
        s.ChartDay = d;
        s.ChartHour = hour;
        s.ChartLat = 55.75 * kDegToRad;
        s.ChartLong = 37.62 * kDegToRad;
        s.ChartZone = 180;
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
    }
};

struct Moment {
    int y, mo, d;
};
// The moment each picture is hashed on, and one drawn before it.
constexpr Moment kFixed{1985, 6, 12};
constexpr Moment kOther{2026, 12, 10};

class RedrawHashes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::QtApp();
        ChartAt c;
        ui::RegisterGlyphFonts(c.s);
    }
    void SetUp() override {
        std::ifstream in(chart.s.ProgramFolder / "font16.fnt", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        SymbolFontFromBytes(bytes, font.Glyphs);
        LoadYaleCatalogue(chart.s, stars);
        LoadDeepObj(chart.s, deep);
    }
    void At(const Moment& m) {
        chart.Compute(m.y, m.mo, m.d);
        ComputeStarPositions(chart.s, stars, &deep);
    }
    // Draws the other moment, then the fixed one twice into the same bitmap; the hash of the
    // last, checked to equal the first of the fixed moment's.
    std::string Hash(int w, int h, const std::function<void(ui::OffscreenBitmap&)>& draw) {
        ui::OffscreenBitmap bitmap(font);
        bitmap.Resize(w, h);
        At(kOther);
        draw(bitmap);
        At(kFixed);
        draw(bitmap);
        const std::string first = PictureHash(bitmap.image());
        draw(bitmap);
        const std::string again = PictureHash(bitmap.image());
        EXPECT_EQ(first, again) << "a redraw of the same moment differs";
        return again;
    }
    // The sky over the world map from the chart, with the lines' input when `acg`.
    GeoSky MapSky(bool acg) {
        GeoSky sky;
        sky.chartLat = chart.s.ChartLat;
        sky.chartLong = chart.s.ChartLong;
        sky.lstRad = chart.s.SiderealTimeSec * 15 / kRadToArcSec;
        for (int i = 1; i <= 10; ++i) {
            sky.ra[i] = chart.s.Bodies[i][kBodyRA];
            sky.dec[i] = chart.s.Bodies[i][kBodyDec];
            sky.glyph[i] = BodyName(chart.s, i);
        }
        if (acg) sky.acg = AcgInputOf(chart.s, chart.gen.HorParallax);
        return sky;
    }
    // A map with the coastlines read afresh, at the world view fitted to the bitmap.
    void OpenMap(GeoMapState& m, const ui::OffscreenBitmap& b) {
        OpenCoastFiles(chart.s, m.coast);
        m.land = DecodeLandPolygons(chart.s, m.coast);
        m.view.Init();
        m.view.SetBitmap(b.Width(), b.Height());
    }
    void Check(const std::string& name, const std::string& hash) { found[name] = hash; }
    void TearDown() override {
        std::map<std::string, std::string> stored;
        std::ifstream in(kHashes);
        std::string key, value;
        while (in >> key >> value) stored[key] = value;
        if (std::getenv("QOR_WRITE_REDRAW_HASHES")) {
            for (const auto& [k, v] : found) stored[k] = v;
            std::ofstream out(kHashes);
            for (const auto& [k, v] : stored) out << k << ' ' << v << '\n';
            return;
        }
        for (const auto& [k, v] : found) {
            ASSERT_TRUE(stored.contains(k)) << "no stored hash for " << k;
            EXPECT_EQ(v, stored.at(k)) << k << " is no longer the same picture";
        }
    }

    ChartAt chart;
    StarCatalogue stars;
    DeepCatalogue deep;
    ui::Font16State font;
    std::map<std::string, std::string> found;
};

TEST_F(RedrawHashes, NatalWheel) {
    AspDefTable table;
    std::vector<std::string> lines = BuiltInAspectLines();
    ReadAspectTable(table, lines);
    PrepareAspectWindows(table);
    const auto page = std::make_shared<const AspDefTable>(table);
    for (const bool dbl : {false, true}) {
        ChartSnapshot snapshot;
        chart::KartOptions o;
        o.Status = {}; // no dignities marked
        o.TablAsp = o.TablAsp2 = {};
        o.MinorCheck = true;
        o.StarsCheck = !dbl;
        o.AfetBox = true;
        o.OutHsCheck = dbl;
        o.XGroup = dbl ? 2 : 0;
        chart::KartChartState c;
        c.DoubleChart = dbl;
        c.HouseSystemName = "Placidus";
        chart::KartServices sv;
        sv.Snapshot = &snapshot;
        sv.Stars = &stars;
        sv.Deep = &deep;
        sv.EquatorPoleLon = [this](int k) { return BodyEquatorPole(chart.s, k).lon; };
        chart::KartScreen screen;
        screen.ScreenWidth = 1920;
        screen.ScreenHeight = 1080;
        chart::NatalWheel wheel;
        const std::string hash = Hash(1920, 1080 - 40 - 52, [&](ui::OffscreenBitmap& b) {
            if (dbl) {
                // the second chart: the moment a year on
                const ProgramState first = chart.s;
                chart.Compute(chart.s.ChartYear + 1, chart.s.ChartMonth, chart.s.ChartDay);
                const auto lon = chart.s.PlanetLon;
                const auto speed = chart.s.PlanetSpeed;
                chart.s = first;
                chart.s.PlanetLonBck = lon;
                chart.s.PlanetSpeedBck = speed;
            }
            screen.ScrWidth = b.Width() - 5;
            screen.ScrHeight = b.Height();
            TakeChartSnapshot(snapshot, chart.s, page,
                              chart::ReadyKartSnapshot(o, c, nullptr, nullptr), c.DoubleChart,
                              c.ExterrBody, c.HelioMode);
            chart::CompleteKartSnapshot(snapshot, chart.s, o, c, sv);
            wheel.DrawKart(chart.s, o, c, sv, screen, b);
        });
        Check(dbl ? "wheel_double" : "wheel_single", hash);
    }
}

TEST_F(RedrawHashes, CelestialSphere) {
    for (const int system : {1, 0}) {
        SkyView view;
        SkyOptions o;
        o.System = system;
        o.Stars = true;
        o.Houses = true;
        o.Zodiac = true;
        o.Axes = true;
        const std::string hash = Hash(1920, 1080, [&](ui::OffscreenBitmap& b) {
            SkyInputs in{chart.s, stars, deep, o, "", 0, true, 1080, &font};
            RedrawSky(view, in, b);
        });
        Check(system == 1 ? "sphere_equatorial" : "sphere_horizontal", hash);
    }
}

TEST_F(RedrawHashes, CosmosView) {
    CosmosBodies bodies;
    LoadPlanetsMdb(chart.s, bodies);
    LoadCosmosSettings(bodies, DefaultOrbitMemo());
    SurfaceRegions saturn;
    LoadSurfaceRegions(chart.s, 7, CosmosModeSlot(7), saturn);
    for (const int mode : {1, 7, -1}) {
        bodies.CosmosMode = mode;
        if (mode == 1) bodies.CosmosScale(1) = 80;
        if (mode == 7) bodies.CosmosScale(7) = 0.03;
        if (mode == -1) {
            bodies.CosmosStarBS = 2491;
            bodies.CosmosScale(-1) = 0.02;
        }
        for (int k = 1; k <= 21; ++k) bodies.OrbitFlags[mode < 0 ? 0 : mode][k] = 1;
        CosmosView view;
        CosmosDrawOptions options;
        options.EqatorBox = true;
        const std::string hash = Hash(1920, 1080 - 40 - 52, [&](ui::OffscreenBitmap& b) {
            CosmosInputs in{chart.s, bodies, stars, deep, options};
            in.Surface = [&](int m) -> const SurfaceRegions* { return m == 7 ? &saturn : nullptr; };
            CosmosRedraw(view, in, b);
        });
        Check("cosmos_" + std::to_string(mode), hash);
    }
}

TEST_F(RedrawHashes, StarStrip) {
    AsteroidCatalogue asteroids;
    LoadAsteroidCatalogue(chart.s, asteroids);
    for (const int zoom : {1, 100}) {
        StripView view;
        view.Zoom = zoom;
        const std::string hash = Hash(1920, 1080, [&](ui::OffscreenBitmap& b) {
            CalcCatalogueAsteroids(chart.s, chart.gen, asteroids);
            view.CentreLon = chart.s.PlanetLon[1];
            StripInputs in{chart.s, stars, deep, asteroids, true, &font};
            RedrawStarAstr(view, in, b);
        });
        Check("strip_" + std::to_string(zoom), hash);
    }
}

TEST_F(RedrawHashes, WorldMap) {
    Atlas atlas;
    LoadAtlas(chart.s, atlas);
    for (const int level : {1, 3}) {
        for (const bool acg : {false, true}) {
            if (acg && level != 1) continue;
            GeoMapState map;
            OpenCoastFiles(chart.s, map.coast);
            map.land = DecodeLandPolygons(chart.s, map.coast);
            map.view.Init();
            GeoMapOptions o;
            o.cityNames = true;
            if (acg) {
                o.acg = o.acgAscDsc = o.acgMcIc = o.acgMajor = o.acgHouses = true;
                o.planetMask = "||||||||||";
            }
            bool zoomed = false;
            const std::string hash = Hash(1920, 1080 - 40 - 30, [&](ui::OffscreenBitmap& b) {
                if (!zoomed) {
                    map.view.SetBitmap(b.Width(), b.Height());
                    for (int l = 1; l < level; ++l)
                        map.view.ZoomAt(b.Width() * 53 / 100, b.Height() / 4, b.Height());
                    zoomed = true;
                }
                DrawGeoMap(chart.s, map, o, atlas, MapSky(acg), b, font);
            });
            Check("map_" + std::to_string(level) + (acg ? "_acg" : ""), hash);
        }
    }
}

// The map keeps its sea and land between drawings: after a change of view, bitmap, colours or
// coastlines the picture must equal that of a map drawn afresh with the change.
TEST_F(RedrawHashes, WorldMapKeptLandFollowsEveryChange) {
    Atlas atlas;
    LoadAtlas(chart.s, atlas);
    At(kFixed);
    const GeoSky sky = MapSky(false);
    GeoMapOptions o;
    o.cityNames = true;
    using Change = std::function<void(GeoMapState&, ui::OffscreenBitmap&)>;
    const std::pair<const char*, Change> changes[] = {
        {"none", [](GeoMapState&, ui::OffscreenBitmap&) {}},
        {"zoom",
         [](GeoMapState& m, ui::OffscreenBitmap& b) {
             m.view.ZoomAt(b.Width() * 53 / 100, b.Height() / 4, b.Height());
         }},
        {"pan", [](GeoMapState& m, ui::OffscreenBitmap&) { m.view.Pan(GeoPanDirection::East, 1); }},
        {"land colour", [](GeoMapState& m, ui::OffscreenBitmap&) { m.colors.land = 0x00A0FF; }},
        {"ocean colour", [](GeoMapState& m, ui::OffscreenBitmap&) { m.colors.ocean = 0x402000; }},
        {"bitmap size", [](GeoMapState&, ui::OffscreenBitmap& b) { b.Resize(1600, 900); }},
        // widths that leave one and three pixels past the last whole byte of the kept picture
        {"odd width", [](GeoMapState&, ui::OffscreenBitmap& b) { b.Resize(1037, 611); }},
        {"width 4n+3", [](GeoMapState&, ui::OffscreenBitmap& b) { b.Resize(1039, 7); }},
        {"coastlines",
         [](GeoMapState& m, ui::OffscreenBitmap&) { m.land.resize(m.land.size() / 2); }},
    };
    for (const auto& [name, change] : changes) {
        ui::OffscreenBitmap b(font);
        b.Resize(1920, 1080 - 40 - 30);
        GeoMapState kept;
        OpenMap(kept, b);
        DrawGeoMap(chart.s, kept, o, atlas, sky, b, font);
        change(kept, b);
        DrawGeoMap(chart.s, kept, o, atlas, sky, b, font);
        // Drawn again from the picture kept after the change, over a bitmap painted with a
        // colour the map has nowhere: every pixel must come back.
        ui::ClearBuffer(b, 0x123456);
        DrawGeoMap(chart.s, kept, o, atlas, sky, b, font);

        ui::OffscreenBitmap b2(font);
        b2.Resize(1920, 1080 - 40 - 30);
        GeoMapState anew;
        OpenMap(anew, b2);
        change(anew, b2);
        DrawGeoMap(chart.s, anew, o, atlas, sky, b2, font);
        EXPECT_TRUE(b.image() == b2.image()) << "after the change: " << name;
    }
}

// A new view's sea and land are painted in bands side by side, each by its own painter: the
// picture must equal that of the bitmap's one painter, for views whose lines and coasts cross
// the bands' edges at every slope (the world, zoomed, panned over the 180° meridian, south) and
// for band counts that do and do not divide the height.
TEST_F(RedrawHashes, WorldMapBandsPaintAsOnePainter) {
    Atlas atlas;
    LoadAtlas(chart.s, atlas);
    At(kFixed);
    const GeoSky sky = MapSky(true);
    GeoMapOptions o;
    o.acg = o.acgAscDsc = o.acgMcIc = o.acgMajor = o.acgHouses = true;
    o.planetMask = "||||||||||";
    using Move = std::function<void(GeoMapView&, const ui::OffscreenBitmap&)>;
    auto zoom = [](int times, int x100, int y100) {
        return [=](GeoMapView& v, const ui::OffscreenBitmap& b) {
            for (int i = 0; i < times; ++i)
                v.ZoomAt(b.Width() * x100 / 100, b.Height() * y100 / 100, b.Height());
        };
    };
    const std::pair<const char*, Move> views[] = {
        {"world", [](GeoMapView&, const ui::OffscreenBitmap&) {}},
        {"world panned east",
         [](GeoMapView& v, const ui::OffscreenBitmap&) { v.Pan(GeoPanDirection::East, 1); }},
        {"Europe", zoom(2, 53, 25)},
        {"Pacific", zoom(1, 97, 60)},
        {"south", zoom(2, 30, 85)},
        {"coast close", zoom(4, 51, 28)},
    };
    for (const auto& [name, move] : views) {
        for (const auto& [width, height] : {std::pair{1920, 1010}, std::pair{1037, 611}}) {
            std::string reference;
            for (const int bands : {1, 2, 7, 8}) {
                ui::OffscreenBitmap b(font);
                b.Resize(width, height);
                GeoMapState map;
                OpenMap(map, b);
                move(map.view, b);
                map.landBands = bands;
                DrawGeoMap(chart.s, map, o, atlas, sky, b, font);
                ASSERT_FALSE(map.landPicture.Empty());
                const std::string hash = PictureHash(b.image()) + PictureHash(KeptLandPicture(map));
                if (bands == 1)
                    reference = hash;
                else
                    EXPECT_EQ(hash, reference)
                        << name << ", " << width << " x " << height << ", " << bands << " bands";
            }
        }
    }
}

// One map redrawn from scratch again and again, as zooms and pans do, with the number of bands
// changing between drawings (more, fewer, more again): its band painters stay from one drawing
// to the next, and every picture is the one a single painter gives.
TEST_F(RedrawHashes, WorldMapKeptBandPaintersPaintEveryBand) {
    Atlas atlas;
    LoadAtlas(chart.s, atlas);
    At(kFixed);
    const GeoSky sky = MapSky(false);
    GeoMapOptions o;
    ui::OffscreenBitmap b(font);
    b.Resize(1037, 611);
    const auto draw = [&](GeoMapState& map, int zooms, int bands) {
        map.view.Init();
        map.view.SetBitmap(b.Width(), b.Height());
        for (int i = 0; i < zooms; ++i) map.view.ZoomAt(b.Width() / 2, b.Height() / 3, b.Height());
        map.landKey = {};
        map.landBands = bands;
        DrawGeoMap(chart.s, map, o, atlas, sky, b, font);
        return PictureHash(b.image()) + PictureHash(KeptLandPicture(map));
    };
    GeoMapState single, kept;
    OpenMap(single, b);
    OpenMap(kept, b);
    int drawing = 0;
    for (const int bands : {8, 2, 7, 3, 8, 5, 1, 6}) {
        const int zooms = drawing++ % 3;
        EXPECT_EQ(draw(kept, zooms, bands), draw(single, zooms, 1))
            << "drawing " << drawing << ", " << bands << " bands";
    }
}

// The quicker ways to a view's first picture (the land's points projected two at a time in
// AVX2 lanes, the lines' meridians filled as columns) must give the very pixels of the plain
// ways (each coordinate on its own, every meridian stroked by the painter), for views with the
// lines across every part of the picture, meridians at its edges, and sizes odd and even, with
// the land in bands and by one painter.
TEST_F(RedrawHashes, WorldMapDirectPathsPaintAsPlainOnes) {
    Atlas atlas;
    LoadAtlas(chart.s, atlas);
    At(kFixed);
    const GeoSky sky = MapSky(true);
    GeoMapOptions o;
    o.cityNames = true;
    o.acg = o.acgAscDsc = o.acgMcIc = o.acgMajor = o.acgHouses = true;
    o.planetMask = "||||||||||";
    using Move = std::function<void(GeoMapView&, const ui::OffscreenBitmap&)>;
    auto zoom = [](int times, int x100, int y100) {
        return [=](GeoMapView& v, const ui::OffscreenBitmap& b) {
            for (int i = 0; i < times; ++i)
                v.ZoomAt(b.Width() * x100 / 100, b.Height() * y100 / 100, b.Height());
        };
    };
    const std::pair<const char*, Move> views[] = {
        {"world", [](GeoMapView&, const ui::OffscreenBitmap&) {}},
        {"world panned east",
         [](GeoMapView& v, const ui::OffscreenBitmap&) { v.Pan(GeoPanDirection::East, 1); }},
        {"world panned west twice",
         [](GeoMapView& v, const ui::OffscreenBitmap&) { v.Pan(GeoPanDirection::West, 2); }},
        {"Europe", zoom(2, 53, 25)},
        {"Pacific", zoom(1, 97, 60)},
        {"south", zoom(2, 30, 85)},
        {"coast close", zoom(4, 51, 28)},
    };
    const std::pair<int, int> sizes[] = {{1920, 1010}, {1037, 611}, {640, 97}, {333, 2}};
    for (const auto& [name, move] : views) {
        for (const auto& [width, height] : sizes) {
            for (const int bands : {1, 3}) {
                std::string hashes[2];
                for (const bool direct : {false, true}) {
                    ui::OffscreenBitmap b(font);
                    b.Resize(width, height);
                    GeoMapState map;
                    OpenMap(map, b);
                    move(map.view, b);
                    map.landBands = bands;
                    map.directPaths = direct;
                    DrawGeoMap(chart.s, map, o, atlas, sky, b, font);
                    ASSERT_FALSE(map.landPicture.Empty());
                    hashes[direct] = PictureHash(b.image()) + PictureHash(KeptLandPicture(map));
                }
                EXPECT_EQ(hashes[1], hashes[0])
                    << name << ", " << width << " x " << height << ", " << bands << " bands";
            }
        }
    }
}

} // namespace
} // namespace qor
