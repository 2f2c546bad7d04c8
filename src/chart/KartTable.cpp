// The table of points beside the wheel: each point's place in the column of the settings,
// its dignities, its retrograde mark and the nearest bright star or deep-sky object.
#include "chart/KartPainter.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstroMath.h"
#include "core/ChironTable.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor::chart::painting {

// Draws, left of a point's glyph, three things: the letter of the point's dignity in its sign, the
// glyph of the sign's cross and the glyph of its element. Under each of them it places a hint spot
// that names a message number.
void KartPainter::DrawDignityMarks(int p, int x, int y) {
    const Colour colour = w_.KartInnerColor;
    const double lonDeg = snap_.First.Lon[p] / kDegToRad;
    // The sign index is kept within 0..11, so the sign is always 1..12.
    const int sign = ClampedIndex(lonDeg / 30, 0, 11) + 1;
    static const char* const eng[5] = {"", "R", "D", "E", "F"};
    static const std::string rus[5] = {"", Cp("О"), Cp("И"), Cp("э"), Cp("п")};
    std::string letter = " ";
    int status = 0;
    // Only points 1..16 carry dignities. When several of the four hold, the last one wins. Other
    // points keep a blank letter and status 0, so the first spot gets an empty text.
    for (int st = 1; st <= 4; ++st)
        if (p >= 1 && p <= 16 && o_.Status.Has(st, sign, p)) {
            letter = s_.EnglishMode ? eng[st] : rus[st];
            status = st;
        }
    Text(x - 42, y, letter, colour);
    // Sign 5, for example, gives cross 4 % 3 = 1 and element 4 % 4 = 0. These offsets choose both
    // the glyph character and the hint number (#20 and #22).
    const int cross = (sign - 1) % 3;
    const int element = (sign - 1) % 4;
    Glyph(x - 30, y, std::string(1, static_cast<char>(23 + cross)), colour);
    Glyph(x - 14, y, std::string(1, static_cast<char>(19 + element)), colour);
    // hints by message number
    auto msg = [](int n) { return std::string(1, '#').append(std::to_string(n)); };
    // Status 1..4 maps to hints #15..#18.
    Spot(x - 38, y + 8, status ? msg(14 + status) : std::string());
    Spot(x - 22, y + 8, msg(19 + cross));
    Spot(x - 6, y + 8, msg(22 + element));
}

// Writes the coordinate picked by item: 0 longitude, 1 latitude, 2 right ascension, 3 declination,
// 4 azimuth, 5 altitude. The radian value is converted to arcseconds and written as DMS. Longitude
// with degreeLabel set is drawn as a zodiac label instead. Any other item writes nothing.
void KartPainter::SecondColumn(int x, int y, int item, double lon, double lat, double ra,
                               double dec, double az, double alt, bool degreeLabel, Colour colour) {
    double v = 0;
    switch (item) {
    case 0:
        if (degreeLabel) {
            ui::DrawDegreeLabel(s_, b_, o_.AccurBox, x, y, colour, lon * kRadToArcSec);
            return;
        }
        v = lon;
        break;
    case 1:
        v = lat;
        break;
    case 2:
        v = ra;
        break;
    case 3:
        v = dec;
        break;
    case 4:
        v = az;
        break;
    case 5:
        v = alt;
        break;
    default:
        return;
    }
    Text(x, y, FormatDMSAs(dms_, v * kRadToArcSec), colour);
}

namespace {

// The table's row pitch: the text's line height, closer when the rows would run past the
// bitmap's foot (many extra bodies and Arabic parts), but never below the glyphs' ink.
int TableRowPitch(int lineHeight, int lastRow, int height) {
    // For example, height 400, last row 40 and line height 14 give room 396/41 = 9. The pitch is
    // max(9, 11) = 11, so rows never close up below 11 unless the line height itself is smaller.
    const int room = (height - 4) / (lastRow + 1);
    return std::max(std::min(lineHeight, room), std::min(lineHeight, 11));
}

} // namespace

void KartPainter::Table() {
    NatalWheel& w = w_;
    const int cw = w.KartCharWidth;
    const bool dbl = c_.DoubleChart;
    // Starts at 2 and must count exactly the rows the loops below draw, so that the pitch fits the
    // last row.
    int rows = 2;
    for (int i = w.KartFirstPln; i <= w.KartLastPln; ++i)
        if (w.PointRow[i] != 0 && i != c_.ExterrBody &&
            (o_.PointShown(i) || (dbl && o_.PointShown(i, true))))
            ++rows;
    if (!o_.HelioBox)
        for (int h = 1; h <= 12; ++h) rows += o_.HouseShown(h);
    const int pitch = TableRowPitch(w.KartLineHeight, rows, b_.Height());
    int r = 2;
    for (int i = w.KartFirstPln; i <= w.KartLastPln; ++i) {
        if (w.PointRow[i] == 0 || i == c_.ExterrBody) continue;
        const bool inner = o_.PointShown(i);
        const bool outer = dbl && o_.PointShown(i, true);
        if (!inner && !outer) continue;
        ++r;
        int x = w.KartTableX;
        // The first drawn row is r = 3, because r starts at 2 and is bumped before use.
        const int y = pitch * r + 4;
        if (inner) {
            const Colour col = w.KartInnerColor;
            if (i <= 16 && o_.AfetBox) DrawDignityMarks(i, x, y);
            const std::string label = PointLabel(i);
            // A point without a glyph is named instead. The name is right-aligned so that it ends
            // 10 pixels past x.
            if (NoGlyph(label)) {
                const std::string name = AsteroidName(i);
                Text(x - (cv_.TextWidth(name) - 10), y, name, col);
            } else {
                Glyph(x, y, label, col);
            }
            const BodyRec& body = snap_.Bodies[i];
            // The retrograde mark needs negative motion and is skipped in heliocentric mode.
            if (body[kBodyMotion] < 0 && !o_.HelioBox) Glyph(x + 12, y, "\x11", col);
            const double arcsec = snap_.First.Lon[i] * kRadToArcSec;
            if (w.KartHorizontal)
                Text(x + degX_, y, FormatDMSAs(dms_, arcsec), col);
            else
                ui::DrawDegreeLabel(s_, b_, o_.AccurBox, x + degX_, y, col, arcsec);
            const std::string mark = SnapshotPlaceMark(snap_, i);
            if (!mark.empty()) Text(x + degX_ + placeW_ + 2, y, mark, col);
            // Advances past the glyph and place column. When the inner chart hides the point, the
            // else branch makes the same advance, so the outer columns stay aligned.
            x += wl_;
            if (o_.RABox) {
                SecondColumn(x, y, o_.CoordColumn, body[kBodyLon], body[kBodyLat], body[kBodyRA],
                             body[kBodyDec], body[kBodyAzimuth], body[kBodyAltitude], true, col);
                x += w2_;
            }
        } else {
            x += wl_;
            if (o_.RABox) x += w2_;
        }
        if (outer) {
            const Colour col = w.KartOuterColor;
            Glyph(x, y, PointLabel(i), col);
            if (snap_.Second.Speed[i] < 0) Glyph(x + 12, y, "\x11", col);
            const double arcsec = snap_.Second.Lon[i] * kRadToArcSec;
            if (w.KartHorizontal)
                Text(x + degX_, y, FormatDMSAs(dms_, arcsec), col);
            else
                ui::DrawDegreeLabel(s_, b_, o_.AccurBox, x + degX_, y, col, arcsec);
            const std::string mark = SnapshotPlaceMark(snap_, i, true);
            if (!mark.empty()) Text(x + degX_ + placeW_ + 2, y, mark, col);
            x += wl_;
            if (o_.RABox) {
                // an Arabic part has no coordinates of the second chart; every body has
                if (i <= 14 + snap_.NExtra) {
                    const ChartPlaces& second = snap_.Second;
                    const double lon = second.LonSaved[i], lat = second.Lat[i];
                    const EquPos e = SnapshotEquatorial(snap_, lat, lon);
                    // The sidereal time in seconds of time, times 15, gives arcseconds; dividing
                    // by kRadToArcSec turns it into radians. Subtracting the right ascension then
                    // gives the hour angle.
                    const double hourAngle = second.SiderealTimeSec * 15 / kRadToArcSec - e.ra;
                    const HorPos h = SnapshotHorizontal(snap_, hourAngle, e.dec);
                    SecondColumn(x, y, o_.CoordColumn, lon, lat, e.ra, e.dec, h.az, h.alt, true,
                                 col);
                }
                x += w2_;
            }
        }
        // Near objects appear only on a single chart, matching CompleteKartSnapshot, which fills
        // them only then.
        if (!dbl && o_.StarsCheck) {
            const NearObject& near = snap_.Near[i];
            if (!near.Name.empty()) Text(x, y, near.Name, w.KartInnerColor);
            // a row with nothing near has no hint of its own
            if (!near.Hint.empty()) Spot(x + 7, y + 7, near.Hint);
        }
    }

    if (o_.HelioBox) return;
    for (int h = 1; h <= 12; ++h) {
        if (!o_.HouseShown(h)) continue;
        ++r;
        // House rows start one character width left of the point rows, to make room for the
        // two-digit number or the "Asc"/"Dsc" title.
        int x = w.KartTableX - cw;
        const int y = pitch * r + 4;
        const Colour col = w.KartInnerColor;
        // Cusps are stored as points 27..38, so house 1 is point 27.
        const int p = 26 + h;
        if (w.KartHorizontal) {
            Text(x, y, IntToStrW(h, 2), col);
            Text(x + cw + degX_, y, FormatDMSAs(dms_, snap_.First.Lon[p] * kRadToArcSec), col);
        } else {
            if (h == 1 || h == 7)
                Text(x - cw, y, h == 1 ? "Asc" : "Dsc", col);
            else if (h == 4 || h == 10)
                Text(x, y, h == 4 ? "IC" : "MC", col);
            else
                Text(x, y, IntToStrW(h, 2), col);
            ui::DrawDegreeLabel(s_, b_, o_.AccurBox, x + cw + degX_, y, col,
                                snap_.First.Lon[p] * kRadToArcSec);
        }
        x += wl_;
        // Only the longitude (0) and right-ascension (2) columns have a cusp value. Every other
        // column leaves the cell blank but still takes its width.
        auto cuspColumn = [&](const ChartPlaces& chart, Colour colour) {
            if (o_.CoordColumn == 0) {
                ui::DrawDegreeLabel(s_, b_, o_.AccurBox, x + 2 * cw, y, colour,
                                    chart.Lon[p] * kRadToArcSec);
            } else if (o_.CoordColumn == 2) {
                const EquPos e = SnapshotEquatorial(snap_, chart.Lat[p], chart.LonSaved[p]);
                Text(x + cw, y, FormatDMSAs(dms_, e.ra * kRadToArcSec), colour);
            }
        };
        if (o_.RABox) {
            cuspColumn(snap_.First, col);
            x += w2_;
        }
        if (dbl) {
            const Colour oc = w.KartOuterColor;
            const double arcsec = snap_.Second.Lon[p] * kRadToArcSec;
            if (w.KartHorizontal)
                Text(x + cw + degX_, y, FormatDMSAs(dms_, arcsec), oc);
            else
                ui::DrawDegreeLabel(s_, b_, o_.AccurBox, x + cw + degX_, y, oc, arcsec);
            x += wl_;
            if (o_.RABox) {
                cuspColumn(snap_.Second, oc);
                x += w2_;
            }
        } else if (o_.StarsCheck) {
            const NearObject& near = snap_.Near[p];
            if (!near.Name.empty()) Text(x + cw, y, near.Name, col);
            if (!near.Hint.empty()) Spot(x + cw + 7, y + 7, near.Hint);
        }
    }
}

} // namespace qor::chart::painting

namespace qor::chart {

// The tail is cleared first, so a point with nothing near gets an empty hint. When found, the tail
// holds the object's zodiac abbreviation, then ";*" and the star number, or ";**" and the deep-sky
// number.
std::string NearBrightObject(ProgramState& s, const KartServices& sv, double lon,
                             std::string& tail) {
    // The brightest star within a degree, or a deep-sky object brighter still.
    double best = 999;
    std::string name;
    tail.clear();
    const double limit = kDegToRad;
    if (sv.Stars) {
        const StarCatalogue& c = *sv.Stars;
        // A zero result means nothing was found within a degree. After a star is found, best
        // becomes its magnitude, so the deep-sky search only takes an object brighter than that
        // star.
        if (const int n = c.BrightestNear(lon, limit, best)) {
            name = StarName(c, n);
            tail = FormatZodiacAbbr(true, c.StarLon[n]) + ";*" + std::to_string(n);
            best = c.YaleStars[n].Mag;
        }
    }
    if (sv.Deep) {
        const DeepCatalogue& d = *sv.Deep;
        if (const int n = d.BrightestNear(lon, limit, best)) {
            name = DeepObjText(s, d, n, 0);
            tail = FormatZodiacAbbr(true, d.DeepObjs[n].Lon) + ";**" + std::to_string(n);
        }
    }
    // Only the text before the first comma of the name is returned.
    return NextField(name, ',');
}

// Copies the equator-pole longitudes and latitudes from the services when they are present. It
// then resets the near objects and fills them only for a single chart with the star option on and
// at least one catalogue. NearTaken reports whether this filling happened.
void CompleteKartSnapshot(ChartSnapshot& snap, ProgramState& s, const KartOptions& o,
                          const KartChartState& c, const KartServices& sv) {
    for (int k = 0; k < static_cast<int>(snap.EquatorPoleLon.size()); ++k) {
        if (sv.EquatorPoleLon) snap.EquatorPoleLon[k] = sv.EquatorPoleLon(k);
        if (sv.EquatorPoleLat) snap.EquatorPoleLat[k] = sv.EquatorPoleLat(k);
    }
    snap.Near = {};
    snap.NearTaken = false;
    if (!o.StarsCheck || c.DoubleChart || (!sv.Stars && !sv.Deep)) return;
    // Index 0 is skipped, because points are numbered from 1.
    for (int i = 1; i < static_cast<int>(snap.Near.size()); ++i) {
        NearObject& near = snap.Near[i];
        near.Name = NearBrightObject(s, sv, snap.First.Lon[i], near.Hint);
    }
    snap.NearTaken = true;
}

} // namespace qor::chart
