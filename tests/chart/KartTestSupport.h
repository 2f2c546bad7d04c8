// A fixed chart, the shipped symbol font and a bitmap of a fixed size for the wheel's checks.
#pragma once

#include "chart/Kart.h"
#include "support/SourceDirs.h"

#include "core/Aspects.h"
#include "core/AstroMath.h"
#include "core/ProgramState.h"
#include "core/SymbolFont.h"
#include "support/QtApp.h"
#include "support/TempDir.h"
#include "ui/OffscreenBitmap.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qor::chart::test {

// Longitudes (degrees) of points 1..14: the Sun–Moon trine is exact, the Sun–Jupiter trine
// lies 3° wide across the far side (243° of raw separation on the screen), every pair at
// least 10° apart so that no label moves.
constexpr double kBodyDeg[15] = {0,   15, 135, 35,  75,  195, 258, 300,
                                 330, 55, 225, 160, 340, 95,  275};
constexpr double kAscDeg = 100;

struct KartFixture {
    QApplication& app = qor::test::QtApp(); // before any painter
    ProgramState s;
    ui::Font16State font;
    ui::OffscreenBitmap bitmap{font};
    KartOptions o;
    KartChartState chart;
    KartServices services;
    KartScreen screen;
    AspDefTable table;
    ChartSnapshot snapshot;
    std::function<bool()> computeSecond; // the second chart, as the hub computes it
    NatalWheel wheel;

    KartFixture() {
        s.ProgramFolder = std::filesystem::path(qor::test::SourceDir()) / "data";
        const std::string bytes = qor::test::TempDir::Read(s.ProgramFolder / "font16.fnt");
        SymbolFontFromBytes(bytes, font.Glyphs);
        bitmap.Resize(1280, 718);
        screen.ScrWidth = 1280;
        screen.ScrHeight = 770;
        std::vector<std::string> lines = BuiltInAspectLines();
        ReadAspectTable(table, lines);
        PrepareAspectWindows(table);
        o.Existing = o.Aspecting = o.Existing2 = o.Aspecting2 = DefaultPointFlags(true);
        o.Elements = DefaultPointFlags(false);
        o.DomShow = o.DomAspecting = DefaultHouseFlags();
        o.Status = DecodeStatusMemo(DefaultStatusMemo());
        services.Snapshot = &snapshot;
        for (int i = 1; i <= 14; ++i) SetBody(i, kBodyDeg[i], 0.01);
        for (int h = 1; h <= 12; ++h)
            s.PlanetLon[26 + h] = Angle0To2Pi((kAscDeg + 30 * (h - 1)) * kDegToRad);
        s.PlanetLonSaved = s.PlanetLon;
        s.ChartName = "Fixture";
    }
    // A double chart with Proserpine and Chiron as extra bodies (points 15 and 16), the first
    // chart at T (centuries of TT), the second chart's Chiron approximate or not.
    void DoubleChartWithChiron(double T, bool secondApproximate) {
        chart.DoubleChart = true;
        s.NExtra = 2;
        s.ChironSlot = 2;
        SetBody(15, 40, 0.01);
        SetBody(16, 70, 0.01);
        s.PlanetLonBck = s.PlanetLon;
        s.ChartT = T;
        s.ChironApproximateBck = secondApproximate;
        computeSecond = [] { return true; };
    }
    // A double chart with `extra` extra bodies and `parts` active Arabic parts, the second
    // chart's places those of the first, in the frame given, the table's coordinate column
    // showing the latitude.
    void DoubleChartWithExtrasAndParts(bool helio, bool horizontal, int extra, int parts) {
        chart.DoubleChart = true;
        chart.HelioMode = helio;
        o.HelioBox = helio;
        o.HorizontalBox = horizontal;
        o.RABox = true;
        o.CoordColumn = 1;
        s.NExtra = extra;
        for (int i = 15; i <= 14 + extra; ++i) SetBody(i, 3 + 13 * (i - 15), 0.01);
        s.ParsCount = parts;
        for (int k = 1; k <= parts; ++k) {
            s.ParsGlyphs[static_cast<std::size_t>(k)] = static_cast<char>('A' + k);
            s.PlanetLon[static_cast<std::size_t>(14 + extra + k)] = (150 + 11 * k) * kDegToRad;
        }
        s.PlanetLonBck = s.PlanetLon;
        s.PlanetLonSavedBck = s.PlanetLon;
        s.PlanetLatBck = {};
        computeSecond = [] { return true; };
    }
    void SetBody(int i, double deg, double speed) {
        s.PlanetLon[i] = deg * kDegToRad;
        s.PlanetSpeed[i] = speed;
        s.Bodies[i][kBodyLon] = s.PlanetLon[i];
        s.Bodies[i][kBodyMotion] = speed;
    }
    // What the recompute pass does before anything is drawn.
    void TakeSnapshot() {
        const SnapshotRules r = ReadyKartSnapshot(o, chart, nullptr, computeSecond);
        TakeChartSnapshot(snapshot, s, std::make_shared<const AspDefTable>(table), r,
                          chart.DoubleChart, chart.ExterrBody, chart.HelioMode);
        CompleteKartSnapshot(snapshot, s, o, chart, services);
    }
    void Draw() {
        TakeSnapshot();
        wheel.DrawKart(s, o, chart, services, screen, bitmap);
    }

    // The spots by their code field (the fourth), or by text for spots without one.
    std::multimap<std::string, std::pair<int, int>> SpotsByCode() const {
        std::multimap<std::string, std::pair<int, int>> m;
        for (const std::string& line : wheel.KartSpots) {
            std::vector<std::string> f;
            std::size_t start = 0;
            for (;;) {
                const std::size_t p = line.find(';', start);
                f.push_back(line.substr(start, p - start));
                if (p == std::string::npos) break;
                start = p + 1;
            }
            const std::string key = f.size() >= 4 ? f.back() : f.size() >= 3 ? f[2] : "";
            m.emplace(key, std::make_pair(std::stoi(f[0]), std::stoi(f[1])));
        }
        return m;
    }
    Colour PixelAt(int x, int y) const {
        return ui::FromQColor(QColor::fromRgb(bitmap.image().pixel(x, y)));
    }
};

// Double charts whose table rows of the second chart have a coordinate column or not: every
// extra body has one, in any frame and however many parts are active; a part has none.
struct SecondColumnCase {
    const char* what;
    bool helio, horizontal;
    int extra, parts;
    int row;
    bool column;
};
inline const SecondColumnCase kSecondColumnCases[] = {
    {"horizontal, the last extra body", false, true, 4, 2, 18, true},
    {"horizontal, the first extra body", false, true, 4, 2, 15, true},
    {"heliocentric, the last extra body", true, false, 4, 2, 18, true},
    {"heliocentric, many parts", true, false, 6, 9, 20, true},
    {"geocentric, ten extra bodies and five parts", false, false, 10, 5, 24, true},
    {"geocentric, a part", false, false, 4, 2, 19, false},
};

} // namespace qor::chart::test
