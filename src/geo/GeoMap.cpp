#include "geo/GeoMap.h"

#include "geo/GeoLand.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "geo/AtlasPlace.h"
#include "shell/Settings.h"
#include "ui/SymbolPainter.h"

#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>

namespace qor {

using ui::Canvas;
using ui::Colour;

namespace {

using geo_paint::Far;
using geo_paint::kGrey;
using geo_paint::Q;

constexpr double kRadToUnits = 180.0 * 600.0 / 3.14159265358979323846;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// The marker sprites of sizes 1 to 4: 7 rows of 9 cells, E edge, F fill.
const char* const kSprites[4][7] = {
    {".........", ".........", ".........", "....E....", ".........", ".........", "........."},
    {".........", ".........", "....E....", "...EFE...", "....E....", ".........", "........."},
    {".........", "....E....", "...EFE...", "..EFFFE..", "...EFE...", "....E....", "........."},
    {"...EEE...", "..EFFFE..", ".EFFFFFE.", ".EFFFFFE.", ".EFFFFFE.", "..EFFFE..", "...EEE..."}};

int64_t DegreesOf(int64_t a) {
    return a / 600;
}

} // namespace

// --- Colours and options ------------------------------------------------------------------

GeoColors GeoColorsFromLines(const std::vector<std::string>& lines) {
    GeoColors c;
    uint32_t* fields[] = {&c.ocean, &c.land, &c.grid, &c.frame, &c.acg, &c.label};
    for (std::size_t i = 0; i < 6 && i < lines.size(); ++i) {
        const auto v = ParseWholeInteger(Trim(lines[i]));
        if (v && *v >= 0 && *v <= 0xFFFFFF) *fields[i] = static_cast<uint32_t>(*v);
    }
    return c;
}

std::vector<std::string> GeoColorLines(const GeoColors& c) {
    return {std::to_string(c.ocean), std::to_string(c.land), std::to_string(c.grid),
            std::to_string(c.frame), std::to_string(c.acg),  std::to_string(c.label)};
}

GeoMapOptions::GeoMapOptions() : gridSteps(shell::MapDefaultGridSteps()) {}

int GridStepArcmin(std::string_view text) {
    if (text.size() < 5) return 0;
    const auto d = ParseWholeInteger(Trim(text.substr(0, 2)));
    const auto m = ParseWholeInteger(Trim(text.substr(3, 2)));
    if (!d || !m || *d < 0 || *m < 0 || *m > 59) return 0;
    return static_cast<int>(*d * 60 + *m);
}

std::pair<int, int> GridStepsOfLevel(const GeoMapOptions& o, int level) {
    const int li = level <= 4 ? level - 1 : 4;
    const int lineStep = GridStepArcmin(o.gridSteps[static_cast<std::size_t>(std::max(li, 0))]);
    const int labelStep =
        level >= 6
            ? lineStep
            : GridStepArcmin(
                  o.gridSteps[static_cast<std::size_t>(5 + std::clamp(level - 1, 0, 4))]);
    return {lineStep, labelStep};
}

GeoMapState::GeoMapState() {
    subPoints.fill({-99, -99});
}

namespace {

// Outlines: each chain of a visible 10° cell as a black line; a segment as wide as the map
// (a chain across the picture's seam) is not drawn.
void DrawCoastOutlines(const GeoMapState& st, QPainter& p) {
    const GeoMapView& v = st.view;
    const CoastView cv{v.view.top, v.view.bottom, v.view.left, v.view.right};
    const int maxSeg = v.mapWidth - 24;
    p.setPen(QPen(Q(kBlack), 0));
    std::vector<CoastPoint> pts;
    for (int i = 1; i <= st.coast.ChainCount(); ++i) {
        if (!CoastChainVisible(st.coast.index[i - 1], cv)) continue;
        pts.clear();
        if (CoastChainPoints(st.coast, i, pts) != ChainRead::Ok) continue;
        int lastX = 0, lastY = 0;
        for (std::size_t j = 0; j < pts.size(); ++j) {
            int64_t dx = int64_t(pts[j].x) - v.view.left;
            if (dx < 0) dx += kGeoFullTurn;
            if (v.level >= 2 && dx >= kGeoHalfTurn + 1) dx -= kGeoFullTurn;
            const int x = RoundPixel(Far(dx * v.scaleX)) + v.leftMargin;
            const int y = RoundPixel(Far((double(pts[j].y) - v.view.top) * v.scaleY)) + v.topMargin;
            if (j > 0) {
                if (std::abs(x - lastX) < 2 && std::abs(y - lastY) < 2 && j + 1 < pts.size())
                    continue;
                // Not across the picture's seam, nor along the 180° meridian where a ring was
                // cut and closed.
                const bool meridian =
                    std::abs(pts[j].x) == kGeoHalfTurn && std::abs(pts[j - 1].x) == kGeoHalfTurn;
                if (std::abs(x - lastX) < maxSeg && !meridian) p.drawLine(lastX, lastY, x, y);
            }
            lastX = x;
            lastY = y;
        }
    }
}

void DrawGrid(const GeoMapState& st, const GeoMapOptions& o, Canvas& cv) {
    const GeoMapView& v = st.view;
    const auto [lineStep, labelStep] = GridStepsOfLevel(o, v.level);
    if (lineStep <= 0) return;
    cv.SetFont({204, 0, "MS Sans Serif", 8, 0});
    // the labels are degrees, minutes and a letter: the widest of those characters
    int charWidth = 0;
    for (const char c : std::string_view("0123456789EWNS"))
        charWidth = std::max(charWidth, cv.TextWidth(std::string(1, c)));
    const GeoGrid g = ComputeGeoGrid(v, lineStep, labelStep, {charWidth, cv.TextHeight("0")});
    QPainter& p = cv.Painter();
    p.setPen(QPen(Q(st.colors.grid), 0));
    for (int x : g.meridians) p.drawLine(x, v.topMargin, x, v.mapHeight);
    for (int y : g.parallels) p.drawLine(v.leftMargin, y, v.mapWidth, y);
    cv.SetBrushStyle(ui::BrushStyle::Clear);
    cv.SetFontColor(o.contour ? kBlack : st.colors.label);
    for (const GeoGridLabel& l : g.labels) cv.TextOut(l.x, l.y, l.text);
}

void DrawMarker(Canvas& cv, bool contour, int x, int y, int size) {
    if (size < 1) return;
    const uint32_t edge = contour ? kGrey : kRed, fill = contour ? kBlack : kWhite;
    if (size <= 4) {
        const auto& sprite = kSprites[size - 1];
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 9; ++col) {
                const char c = sprite[row][col];
                if (c != '.') cv.SetPixel(x - 5 + col + 1, y - 4 + row + 1, c == 'E' ? edge : fill);
            }
        return;
    }
    const int r = (size - 4) * 16;
    cv.SetPenColor(edge);
    cv.SetBrushColor(kWhite);
    cv.SetBrushStyle(ui::BrushStyle::DiagCross);
    cv.Ellipse(x - r, y - r, x + r, y + r);
    cv.SetBrushStyle(ui::BrushStyle::Solid);
}

void DrawCities(ProgramState& s, GeoMapState& st, const GeoMapOptions& o, const Atlas& atlas,
                Canvas& cv) {
    const GeoMapView& v = st.view;
    const int level = v.level;
    auto inside = [&](int x, int y) { return x > 0 && y > 0 && x < v.mapWidth && y < v.mapHeight; };
    auto pixel = [&](const CityCoordRec& c) {
        const auto [x, y] = v.Project(int32_t(c.lon) * 10, int32_t(c.lat) * 10);
        return std::pair{x - v.leftMargin, y - v.topMargin};
    };
    if (o.cityMarks)
        for (const CityCoordRec& c : atlas.coords) {
            const int cls = CityClass(c.mapCode);
            if (cls > level + 1) continue;
            const auto [x, y] = pixel(c);
            if (inside(x, y)) DrawMarker(cv, o.contour, x, y, level - cls + 1);
        }
    if (!o.cityNames || !st.namesOn || level < 2) return;
    if (st.names.empty() || st.namesGeneration != atlas.generation) {
        st.names.clear();
        if (!LoadAllCityNames(s, atlas, st.names)) {
            st.namesOn = false; // reported once; no names and no city hints for the run
            return;
        }
        st.namesGeneration = atlas.generation;
    }
    const ui::FontSpec saved = cv.Font();
    cv.SetBrushStyle(ui::BrushStyle::Clear);
    cv.SetFontColor(o.contour ? kBlack : st.colors.label);
    for (const CityCoordRec& c : atlas.coords) {
        const int cls = CityClass(c.mapCode);
        const int d = level - cls;
        if (cls > level + 1 || d < 1) continue;
        const auto [x, y] = pixel(c);
        if (!inside(x, y) || c.nameIndex < 1 || c.nameIndex > st.names.size()) continue;
        const int size = (d == 1 ? 8 : d == 2 ? 12 : 14 + 2 * (d - 3)) + o.nameFontAdd;
        cv.SetFont({204, 0, "Times New Roman", size, cls == 1 && d >= 3 ? 1 : 0});
        cv.SetFontColor(o.contour ? kBlack : st.colors.label);
        const std::string text = CityLabelName(st.names[c.nameIndex - 1u]);
        const int w = cv.TextWidth(text), h = cv.TextHeight(text);
        int tx = x, ty = y;
        switch (c.mapCode / 10) {
        case 0:
            ty = y - h;
            break;
        case 1:
            break;
        case 2:
            tx = x - w;
            break;
        default:
            tx = x - w;
            ty = y - h;
            break;
        }
        cv.TextOut(tx, ty, text);
    }
    cv.SetFont(saved);
    cv.SetBrushStyle(ui::BrushStyle::Solid);
}

} // namespace

// --- Grid -----------------------------------------------------------------------------------

std::string GeoGridLabelText(int32_t units, char plus, char minus, int labelStep) {
    const int64_t a = std::llabs(int64_t(units));
    const char letter = units >= 0 ? plus : minus;
    if (a % 600 == 0) return std::to_string(DegreesOf(a)) + letter;
    if (labelStep > 0 && a % (10 * int64_t(labelStep)) == 0)
        return std::to_string(DegreesOf(a)) + letter + IntToStrZ(static_cast<int>(a % 600 / 10), 2);
    return {};
}

namespace {

// A grid line and the value it stands for (map units; a longitude wrapped into ±180°).
struct GridLine {
    int pixel = 0;
    int32_t value = 0;
};

// The labels of lines at a label step; every = 0 keeps the settings' rule (each whole degree
// and each multiple of the label step), else a label at each multiple of `every` arc-minutes.
std::vector<GeoGridLabel> GridLabels(const std::vector<GridLine>& lines, char plus, char minus,
                                     int labelStep, int every,
                                     const std::function<QPoint(int)>& at) {
    std::vector<GeoGridLabel> out;
    for (const GridLine& l : lines) {
        if (every > 0 && l.value % (10 * int64_t(every)) != 0) continue;
        std::string t = GeoGridLabelText(l.value, plus, minus, every > 0 ? every : labelStep);
        if (t.empty()) continue;
        const QPoint p = at(l.pixel);
        out.push_back({p.x(), p.y(), std::move(t)});
    }
    return out;
}

// The labels of one direction that do not run into each other. The settings' label step when
// its labels keep apart; else the finest step that is a multiple of the line step, a part of a
// degree or a part of the full turn (so that the labels stay on round values across 180°), at
// which they do; with no such step, the finest multiple of the line step that does.
std::vector<GeoGridLabel> ThinnedLabels(
    const std::vector<GridLine>& lines, char plus, char minus, int lineStep, int labelStep,
    const std::function<QPoint(int)>& at,
    const std::function<bool(const GeoGridLabel&, const GeoGridLabel&)>& apart) {
    auto fits = [&](const std::vector<GeoGridLabel>& labels) {
        for (std::size_t i = 1; i < labels.size(); ++i)
            if (!apart(labels[i - 1], labels[i])) return false;
        return true;
    };
    std::vector<GeoGridLabel> labels = GridLabels(lines, plus, minus, labelStep, 0, at);
    if (fits(labels)) return labels;
    constexpr int kFullTurnArcmin = 21600;
    for (const bool round : {true, false})
        for (int every = lineStep; every <= kFullTurnArcmin; every += lineStep) {
            if (round && 60 % every != 0 && (every % 60 != 0 || kFullTurnArcmin % every != 0))
                continue;
            labels = GridLabels(lines, plus, minus, labelStep, every, at);
            if (fits(labels)) return labels;
        }
    return {};
}

} // namespace

GeoGrid ComputeGeoGrid(const GeoMapView& v, int lineStep, int labelStep, GeoLabelSize size) {
    GeoGrid g;
    if (lineStep <= 0) return g;
    const int64_t step = 10 * int64_t(lineStep);
    std::vector<GridLine> meridians, parallels;
    const int64_t kFrom = lineStep == 2400 ? -8 : -(12000 / lineStep);
    for (int64_t k = kFrom; k * step <= v.view.right; ++k) {
        const int64_t m = k * step;
        if (m < v.view.left) continue;
        const int x = static_cast<int>(std::lround((m - v.view.left) * v.scaleX)) + v.leftMargin;
        g.meridians.push_back(x);
        int64_t wrapped = m; // into ±180°, both ends kept: 180°E and 180°W
        while (wrapped > kGeoHalfTurn) wrapped -= kGeoFullTurn;
        while (wrapped < -kGeoHalfTurn) wrapped += kGeoFullTurn;
        meridians.push_back({x, static_cast<int32_t>(wrapped)});
    }
    const int64_t kMax = lineStep == 2400 ? 1 : 4800 / lineStep;
    for (int64_t k = -kMax; k <= kMax; ++k) {
        const int64_t lat = k * step;
        if (lat < v.view.bottom || lat > v.view.top) continue;
        const int y = static_cast<int>(std::lround((lat - v.view.top) * v.scaleY)) + v.topMargin;
        g.parallels.push_back(y);
        parallels.push_back({y, static_cast<int32_t>(lat)});
    }
    // Longitudes along the top, left to right, a blank's width apart; latitudes down the left,
    // from the south up, a line apart. A size of 0 keeps every label of the settings.
    const auto atTop = [&](int x) { return QPoint(x - 4, v.topMargin - 2); };
    const auto atLeft = [&](int y) {
        return QPoint(v.leftMargin + 2, y <= v.topMargin + 24 ? y : y - 12);
    };
    const int cw = std::max(size.charWidth, 0), lh = std::max(size.lineHeight, 0);
    const auto sideBySide = [cw](const GeoGridLabel& a, const GeoGridLabel& b) {
        return a.x + static_cast<int>(a.text.size() + 1) * cw <= b.x;
    };
    const auto aboveEachOther = [lh](const GeoGridLabel& a, const GeoGridLabel& b) {
        return std::abs(a.y - b.y) >= lh;
    };
    g.labels = ThinnedLabels(meridians, 'E', 'W', lineStep, labelStep, atTop, sideBySide);
    const std::vector<GeoGridLabel> lat =
        ThinnedLabels(parallels, 'N', 'S', lineStep, labelStep, atLeft, aboveEachOther);
    g.labels.insert(g.labels.end(), lat.begin(), lat.end());
    return g;
}

// --- Places ---------------------------------------------------------------------------------

std::pair<int, int> GeoPixelOf(const GeoMapView& v, double latRad, double lonRad) {
    const double left = v.view.left / kRadToUnits;
    const double dx = Angle0To2Pi(lonRad - left);
    return {static_cast<int>(std::lround(Far(dx * kRadToUnits * v.scaleX))) + v.leftMargin,
            static_cast<int>(std::lround(Far((latRad * kRadToUnits - v.view.top) * v.scaleY))) +
                v.topMargin};
}

std::pair<double, double> SubPointOf(const GeoSky& sky, int planet) {
    const double gst = sky.lstRad - sky.chartLong;
    return {sky.dec[static_cast<std::size_t>(planet)],
            AngleFromMinusPi(sky.ra[static_cast<std::size_t>(planet)] - gst)};
}

std::string CityLabelName(const CityNameRec& n) {
    return CityShortName(TrimRight(n.Name()));
}

GeoHover GeoHoverAt(const GeoMapState& st, const Atlas& atlas, int x, int y) {
    GeoHover h;
    for (int i = 1; i <= 10; ++i) {
        const auto [px, py] = st.subPoints[static_cast<std::size_t>(i)];
        if (px != -99 && std::abs(px - x) <= 3 && std::abs(py - y) <= 3) {
            h.planet = i;
            return h;
        }
    }
    if (!st.namesOn) return h;
    for (std::size_t i = 0; i < atlas.coords.size(); ++i) {
        const CityCoordRec& c = atlas.coords[i];
        if (CityClass(c.mapCode) > st.view.level) continue;
        const auto [px, py] = st.view.Project(int32_t(c.lon) * 10, int32_t(c.lat) * 10);
        if (std::abs(px - x) <= 3 && std::abs(py - y) <= 3) {
            h.city = static_cast<int>(i + 1);
            return h;
        }
    }
    return h;
}

// --- The map --------------------------------------------------------------------------------

void DrawGeoMap(ProgramState& s, GeoMapState& st, const GeoMapOptions& o, const Atlas& atlas,
                const GeoSky& sky, ui::OffscreenBitmap& b, ui::Font16State& font) {
    GeoMapView& v = st.view;
    v.SetBitmap(b.Width(), b.Height());
    Canvas& cv = b.canvas();
    // The sea and the filled land: the picture kept from the last drawing when it fits (the
    // canvas left as clearing leaves it), else cleared and filled anew, and then kept.
    GeoMapState::LandKey landKey;
    const bool landKept = !o.contour && LandPictureFits(st, b, cv, landKey);
    // A plain canvas gets the sea and land painted in bands, with one painter each.
    const int bands = o.contour || landKept || !cv.PaintsPlainly() ? 1 : LandBands(st);
    if (landKept || bands > 1) {
        // the canvas left as clearing leaves it
        cv.SetBrushStyle(ui::BrushStyle::Solid);
        cv.SetBrushColor(st.colors.ocean);
    } else {
        ui::ClearBuffer(b, o.contour ? kWhite : st.colors.ocean);
    }
    // The astro-carto-graphy lines depend on the sky alone: while the bands are painted they
    // are worked out on a thread of their own, on a core a band may leave idle.
    const bool acg = v.level < 5 && o.acg;
    AcgInput in;
    AcgLines acgLines;
    std::jthread acgWorker;
    if (acg) {
        in = sky.acg;
        in.planetMask = o.planetMask;
        in.ascDsc = o.acgAscDsc;
        in.mcIc = o.acgMcIc;
        in.majorAspects = o.acgMajor;
        in.houses = o.acgHouses;
        for (int i = 1; i <= 10; ++i)
            in.glyph[static_cast<std::size_t>(i)] = sky.glyph[static_cast<std::size_t>(i)];
        if (bands > 1) acgWorker = std::jthread([&] { acgLines = ComputeAcgLines(in); });
    }
    QPainter& p = cv.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (o.contour) {
        if (o.grid) DrawGrid(st, o, cv);
        DrawCoastOutlines(st, p);
    } else {
        if (landKept) {
            // The painter is idle and plain here: the picture goes straight into its memory.
            const QImage& img = b.image();
            UnpackLand(st.landPicture, const_cast<uchar*>(img.constBits()), img.bytesPerLine());
        } else if (bands > 1) {
            PaintLandInBands(st, b, bands);
            st.landKey = landKey;
        } else {
            FillLand(ProjectLand(st), p, st.colors.land, INT_MIN / 2, INT_MAX / 2, false);
            bool keep = cv.PaintsPlainly();
            if (keep) {
                PrepareKeptLand(st, b.image());
                keep = PackLandRows(st.landPicture, b.image(), 0, b.Height());
            }
            if (!keep) st.landPicture = {};
            st.landKey = landKey;
        }
        if (o.grid) DrawGrid(st, o, cv);
    }
    p.restore();
    cv.SetBrushStyle(ui::BrushStyle::Solid);
    DrawCities(s, st, o, atlas, cv);

    // The chart's place.
    {
        const auto [x, y] = GeoPixelOf(v, sky.chartLat, sky.chartLong);
        cv.SetPenColor(kRed);
        cv.SetBrushColor(kRed);
        cv.SetBrushStyle(ui::BrushStyle::Solid);
        cv.Ellipse(x - 4, y - 4, x + 4, y + 4);
    }
    st.acgLabels.clear();
    if (acg) {
        if (acgWorker.joinable())
            acgWorker.join();
        else
            acgLines = ComputeAcgLines(in);
        const Colour line = o.contour ? kBlack : st.colors.acg;
        const Colour label = o.contour ? kBlack : st.colors.label;
        st.acgLabels = DrawAcgLines(acgLines, v, line, label, cv, font, st.directPaths);
    }
    if (v.level < 5 && st.acgLines) st.acgLines(b);

    // The planets overhead, their glyphs on white.
    st.subPoints.fill({-99, -99});
    if (o.planets) {
        const uint8_t mode = font.Font16BackMode;
        const Colour back = font.Font16BackColor;
        font.Font16BackMode = 1;
        font.Font16BackColor = kWhite;
        for (int i = 1; i <= 10; ++i) {
            if (static_cast<std::size_t>(i - 1) >= o.planetMask.size() ||
                o.planetMask[static_cast<std::size_t>(i - 1)] != '|')
                continue;
            const auto [lat, lon] = SubPointOf(sky, i);
            const auto xy = GeoPixelOf(v, lat, lon);
            st.subPoints[static_cast<std::size_t>(i)] = xy;
            ui::DrawFont16Text(font, xy.first - 7, xy.second - 7,
                               sky.glyph[static_cast<std::size_t>(i)], kBlack, cv);
        }
        font.Font16BackMode = mode;
        font.Font16BackColor = back;
    }
}

} // namespace qor
