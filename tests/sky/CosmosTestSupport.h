// The cosmos view over the shipped data: the body table, the catalogues and a chart computed
// for a fixed moment, drawn into a bitmap of a fixed size.
#pragma once

#include "SkyTestSupport.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/Chart.h"
#include "core/Planets.h"
#include "core/TimeStep.h"
#include "sky/CosmosScene.h"
#include "sky/Surface.h"
#include "support/QtApp.h"
#include "ui/OffscreenBitmap.h"

#include <QImage>

#include <map>
#include <string>

namespace qor::test {

// Members are built in declaration order: the application before anything that paints, s as a
// reference into t, and font before the bitmap that takes it.
struct CosmosFixture {
    QApplication& app = QtApp(); // before any painter
    SkyState t;
    ProgramState& s = t.s;
    CosmosBodies bodies;
    StarCatalogue stars;
    DeepCatalogue deep;
    CosmosView view;
    ui::Font16State font;
    ui::OffscreenBitmap bitmap{font};
    CosmosDrawOptions options;
    std::map<int, SurfaceRegions> surfaces;

    // Loads the terms of every series body, the body table, orbit settings and both catalogues,
    // sizes the bitmap, and then computes the chart for noon UT on 2024-03-20.
    explicit CosmosFixture(int width = 1280, int height = 720) {
        for (int i = 0; i < kPlanetSeriesBodies; ++i) LoadPlanetTerms(s, i);
        LoadPlanetsMdb(s, bodies);
        LoadCosmosSettings(bodies, DefaultOrbitMemo());
        LoadYaleCatalogue(s, stars);
        LoadDeepObj(s, deep);
        bitmap.Resize(width, height);
        SetMoment(2024, 3, 20, 12, 0);
    }
    // A moment in UT at Greenwich.
    void SetMoment(int y, int mo, int d, int h, int mi) {
        s.ChartYear = y;
        s.ChartMonth = mo;
        s.ChartDay = d;
        s.ChartHour = h;
        s.ChartMinute = mi;
        s.ChartSecond = 0;
        s.ChartZone = 0;
        s.ChartLat = 51.5 * kDegToRad;
        s.ChartLong = 0;
        ChartOptions opt;
        GeneralOptions gen;
        // Time first, then the chart, then the star places that follow from it; every call
        // recomputes all three.
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
        ComputeStarPositions(s, stars, &deep);
    }
    void Draw(int mode) {
        bodies.CosmosMode = mode;
        CosmosInputs in{s, bodies, stars, deep, options};
        // Regions are loaded once per mode and cached; a failed load returns nullptr without
        // caching, so it is tried again on the next draw. The map keeps the returned pointers
        // valid as entries are added.
        in.Surface = [this](int m) -> const SurfaceRegions* {
            auto it = surfaces.find(m);
            if (it == surfaces.end()) {
                SurfaceRegions r;
                if (!LoadSurfaceRegions(s, m, CosmosModeSlot(m), r)) return nullptr;
                it = surfaces.emplace(m, r).first;
            }
            return &it->second;
        };
        CosmosRedraw(view, in, bitmap);
    }
    ui::Colour Pixel(int x, int y) const {
        // Reads the bitmap as the last Draw left it.
        return ui::FromQColor(QColor::fromRgb(bitmap.image().pixel(x, y)));
    }
    void Save(const std::string& name) const {
        bitmap.image().save(QString::fromStdString(name), "PNG");
    }
};

} // namespace qor::test
