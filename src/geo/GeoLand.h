// The sea and the filled land of the map: the coastline polygons projected to pixel rings,
// filled in bands side by side, and the picture kept for the next drawing of the same view.
// Shared by the map's drawing (GeoMap.cpp) and the land's (GeoLand.cpp); nothing else uses it.
#pragma once

#include "geo/GeoMap.h"
#include "ui/Canvas.h"
#include "ui/OffscreenBitmap.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qor {

namespace geo_paint {

constexpr uint32_t kGrey = 0x808080;
// Pixels beyond this lie far outside any bitmap; the painter's coordinates stay exact there.
constexpr double kFarPixel = 1.0e6;

inline QColor Q(uint32_t bgr) {
    return ui::ToQColor(bgr);
}

inline double Far(double v) {
    return std::clamp(v, -kFarPixel, kFarPixel);
}

} // namespace geo_paint

// The filled land as pixel rings: every polygon near the view once, or twice where the view
// crosses the 180° meridian; along a ring, points closer than 2 pixels to the last kept one
// are dropped (not the last). The coast follows each ring except the edges along the 180°
// meridian, which close the pieces of a ring cut there.
struct LandRings {
    struct Ring {
        std::size_t first = 0, count = 0;
        int minY = 0, maxY = 0;
    };
    std::vector<QPoint> points;
    std::vector<uint8_t> coastTo; // per point: 1 the coast runs to it, 0 it moves there
    std::vector<Ring> rings;
};
// The land polygons near the view as pixel rings.
LandRings ProjectLand(const GeoMapState& st);
// Fills the rings' land and strokes their coast in rows yFrom..yTo-1; onlyNear leaves out the
// rings that cannot reach those rows.
void FillLand(const LandRings& land, QPainter& p, uint32_t landColour, int yFrom, int yTo,
              bool onlyNear);
// Whether the kept picture is what filling would give now; key gets what it was drawn from.
bool LandPictureFits(const GeoMapState& st, const ui::OffscreenBitmap& b, ui::Canvas& cv,
                     GeoMapState::LandKey& key);
// The kept picture made ready for img, rows packed into it, the picture unpacked into a bitmap.
void PrepareKeptLand(GeoMapState& st, const QImage& img);
bool PackLandRows(GeoMapState::KeptLand& k, const QImage& img, int y0, int y1);
void UnpackLand(const GeoMapState::KeptLand& k, uchar* bits, qsizetype bytesPerLine);
// Paints the sea and the land in bands side by side and keeps the picture.
void PaintLandInBands(GeoMapState& st, const ui::OffscreenBitmap& b, int bands);
// How many bands a first drawing paints side by side.
int LandBands(const GeoMapState& st);

} // namespace qor
