/*
 * Paints the chart wheel and its table into an offscreen bitmap. NatalWheel::DrawKart builds a
 * KartPainter for one draw and calls Draw, which first runs SetUp and then draws the zodiac belt,
 * house cusps, body labels, aspect chords, orbit marks and texts in that order. SetUp clears the
 * bitmap and the hint spots, chooses the colours and measures the font, then sizes the wheel so
 * the table fits beside it. It also sets the point rows, aspect masks and start angle. The
 * NatalWheel keeps this state between draws, along with the rings and their label offsets.
 * ListChartPoints decides which of points 1..26 are shown and in which table row. ScreenAngle and
 * PointAt turn a longitude into a position on the screen.
 */
#include "chart/Kart.h"

#include "chart/KartPainter.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstrClcs.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/ChironTable.h"
#include "core/Formats.h"
#include "core/Parses.h"
#include "core/PointNames.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor::chart {

using ui::BrushStyle;
using ui::Canvas;
using ui::OffscreenBitmap;

ListedPoints ListChartPoints(const ChartSnapshot& snap, bool helio, bool horizontal, bool horary,
                             bool septenary) {
    ListedPoints l;
    // E.g. with NExtra 2 and ActiveParts 3, a geocentric chart that is not horizontal lists up to
    // point 19. The result is clamped to 1..26.
    l.LastPoint = 14 + snap.NExtra;
    if (!helio && !horizontal) l.LastPoint += snap.ActiveParts;
    l.LastPoint = std::clamp(l.LastPoint, 1, 26);
    for (int i = 1; i <= 26; ++i) {
        // Heliocentric hides points 2 and 11..14; a horary septenary chart hides points 8..10 and
        // 13 onward; point 10 is hidden when PlutoMissing; everything past LastPoint is hidden.
        const bool hidden = (helio && (i == 2 || (i >= 11 && i <= 14))) ||
                            (horary && septenary && ((i >= 8 && i <= 10) || i >= 13)) ||
                            (i == 10 && snap.PlutoMissing) || i > l.LastPoint;
        if (!hidden) {
            ++l.Count;
            // PointRow maps a point to its row, and RowPoint maps a row (1..Count) back to its
            // point.
            l.PointRow[i] = static_cast<uint8_t>(l.Count);
            l.RowPoint[l.Count] = static_cast<uint8_t>(i);
        }
    }
    // Rows past Count map to their own numbers, so every row 1..26 has an entry in RowPoint.
    for (int r = l.Count + 1; r <= 26; ++r) l.RowPoint[r] = static_cast<uint8_t>(r);
    return l;
}

std::string ChartPointLabel(const ChartSnapshot& snap, int i, bool earthForSun) {
    // With earthForSun, point 1 gets its own one-character label.
    if (i == 1 && earthForSun) return std::string(1, '\x10');
    // k counts the part points that follow point 14 + NExtra: with NExtra 2, point 17 gives k 1.
    // Part labels are a marker byte followed by the part's glyph from ParsGlyphs[k].
    const int k = i - 14 - snap.NExtra;
    if (k >= 1 && k <= snap.ActiveParts && k < static_cast<int>(snap.ParsGlyphs.size()))
        return std::string(1, '\x12') + snap.ParsGlyphs[k];
    // the body's symbol-font glyph; "5" past the bodies
    if (i >= 0 && i <= 26) return std::string(1, BodyGlyph(i));
    // A point outside 0..26 gets "5".
    return "5";
}

namespace painting {

std::string KartPainter::PointLabel(int i) const {
    return ChartPointLabel(snap_, i, earthForSun_);
}

std::string KartPainter::AsteroidName(int i) const {
    // Without a BodyFileName callback, the name is empty.
    if (sv_.BodyFileName) return Trim(sv_.BodyFileName(i + 57));
    return {};
}

std::string KartPainter::PointName(int n) {
    return qor::PointName(s_, n, c_.HelioMode, sv_.BodyFileName);
}

// SetUp must run first, because it clears the bitmap and sets the geometry everything else uses. A
// single chart draws cusps only when Houses is exactly 1. A double chart treats bit 1 as the inner
// cusps and bit 2 as the outer. Aspects are skipped when AspToMask is 0.
void KartPainter::Draw() {
    SetUp();
    Table();
    if (o_.WheelBox) {
        Wheel();
        const bool dbl = c_.DoubleChart;
        if (!dbl) {
            if (w_.Houses == 1) Cusps(false, snap_.First.Lon, w_.KartInnerColor);
        } else {
            if (w_.Houses & 1) Cusps(false, snap_.First.Lon, w_.KartInnerColor);
            if (w_.Houses & 2) Cusps(true, snap_.Second.Lon, w_.KartOuterColor);
        }
        Bodies();
        if (w_.AspToMask != 0) Aspects();
        OrbitMarks();
    }
    if (c_.DoubleChart) SecondTitle();
    // Reset once the wheel parts that use it are drawn.
    earthForSun_ = false;
    ChartTexts();
    // Leaves both mask bits set in the shared NatalWheel after the draw. SetUp sets the masks
    // again from the switches at the next draw.
    w_.AspFromMask = 3;
    w_.AspToMask = 3;
    // Drawn last so it lies over everything, on a box in the note colour; afterwards the brush
    // goes back to the paper colour.
    if (!w_.KartPendingText.empty()) {
        cv_.SetBrushStyle(BrushStyle::Solid);
        cv_.SetBrushColor(kKartNoteColor);
        Text(w_.KartPendingX, w_.KartPendingY, w_.KartPendingText, ui::kBlack);
        cv_.SetBrushColor(w_.KartPaperColor);
    }
}

// Steps before anything is drawn: aspect page, colours, geometry, point rows, aspects, start
// angle, table columns.
void KartPainter::SetUp() {
    NatalWheel& w = w_;
    w.KartHorizontal = o_.HorizontalBox;
    w.KartSpots.clear();

    // Only the Colour background takes the user's colours; White and Black use fixed ones.
    switch (o_.Background) {
    case WheelBackground::Colour:
        w.KartOuterColor = 0xFF0000;
        w.KartInnerColor = 0x000000;
        w.KartPaperColor = o_.Colors.KartBck;
        w.LabelBackColor = o_.Colors.HouseBelt;
        break;
    case WheelBackground::White:
        w.KartOuterColor = 0xFF0000;
        w.KartInnerColor = 0x000000;
        w.KartPaperColor = 0xFFFFFF;
        w.LabelBackColor = 0xFFFFFF;
        break;
    case WheelBackground::Black:
        w.KartOuterColor = 0x74FFFF;
        w.KartInnerColor = 0xFFFFFF;
        w.KartPaperColor = 0x000000;
        w.LabelBackColor = 0x000000;
        break;
    }
    // Clearing to the paper colour removes everything from the previous draw.
    ui::ClearBuffer(b_, w.KartPaperColor);
    font_.Font16BackColor = w.KartPaperColor;
    font_.Font16BackMode = 0;
    font_.Font16Double = false;
    // KartLightPaper is false only on Black; later it chooses the zodiac line colour and the dark
    // aspect colours.
    w.KartLightPaper = o_.Background != WheelBackground::Black;

    ui::FontSpec f = scr_.GraphFont;
    cv_.SetFont(f);
    cv_.SetPenMode(ui::PenMode::Copy);
    cv_.SetPenWidth(1);
    // The layout and the table columns are measured from the width and height of "X" in the graph
    // font.
    w.KartLineHeight = cv_.TextHeight("X");
    w.KartCharWidth = cv_.TextWidth("X");
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(w.KartPaperColor);

    // E.g. a ScreenWidth of 1640 gives a scale of 2.0, so one step of a width track bar adds 1 × 4
    // × 2 = 8 pixels.
    const double scale = scr_.ScreenWidth / 820.0; // the layout's scale
    // Columns as wide as what they hold, measured in the graph font, plus the user's extra
    // width: the point's glyph and retrograde mark, then its place; the second column's
    // coordinate.
    const std::string deg(1, kDegreeSign);
    // The glyph column is at least three characters wide and at least two 16-pixel glyph advances
    // plus 2.
    degX_ = std::max(3 * w.KartCharWidth, 2 * ui::kFont16Advance + 2);
    const int gap = 2 * w.KartCharWidth;
    int place = 0, second = 0, extraL = 0, extraR = 0;
    // Accurate mode measures degrees, minutes and seconds and uses the C track bars; otherwise
    // only degrees and minutes are measured, with the S track bars.
    if (o_.AccurBox) {
        place = cv_.TextWidth("00" + deg + "00'00\"") + 2 + 16;
        second = cv_.TextWidth("-000" + deg + "00'00\"");
        extraL = o_.CLTrackBar;
        extraR = o_.CRATrackBar;
    } else {
        place = cv_.TextWidth("00") + 16 + cv_.TextWidth("00");
        second = cv_.TextWidth("-000" + deg + "00'");
        extraL = o_.SLTrackBar;
        extraR = o_.SRATrackBar;
    }
    dms_ = o_.AccurBox ? 1 : 0;
    placeW_ = place;
    wl_ = degX_ + place + gap + Round(extraL * 4 * scale);
    // The second column is never narrower than the place column.
    second = std::max(second, place);
    w2_ = second + gap + Round(extraR * 4 * scale);
    secondInk_ = second;
    // The layout may shrink the wheel so the table fits on its right.
    const KartLayout g = LayoutWithTableRoom();
    w.KartHalf = g.Half;
    w.KartCentreX = g.CentreX;
    w.KartCentreY = g.CentreY;
    w.KartScale = g.Scale;
    w.KartRatio = g.Ratio;
    TKart& k = w.KartWheel;
    k.CentreX = g.CentreX;
    k.CentreY = g.CentreY;
    k.R1 = g.R1;
    k.R2 = g.R2;
    k.R3 = g.R3;
    k.R4 = g.R4;
    // Glyphs grow with the wheel: the bitmap face's 16 pixels up to a wheel of that radius,
    // in proportion beyond; the labels' boxes and first radius grow with them.
    cell_ = WheelGlyphCell(k.R4, o_.SymbolDoubleSizeBox);
    // E.g. a cell of 24 gives a box of 18 and a lift of 14; a cell of 16 or less gives no lift.
    const int box = 12 * cell_ / 16;
    const int lift = cell_ > 16 ? cell_ / 2 + 2 : 0;
    // Each ring of labels starts at least `lift` past its circle, so larger glyphs do not cross
    // the line.
    InitRing(k.Inner, std::max(g.InnerStart, g.R1 + lift), g.Tick, box, g.CentreX, g.CentreY,
             w.KartInnerColor);
    InitRing(k.Outer, std::max(g.OuterStart, g.R3 + lift), g.Tick, box, g.CentreX, g.CentreY,
             w.KartOuterColor);

    w.KartFirstPln = 1;
    w.KartLastPln =
        ListChartPoints(snap_, c_.HelioMode, w.KartHorizontal, c_.HoraryChart, o_.SeptenerBox)
            .LastPoint;

    w.KartSecondReady = false;
    const KartSwitches sw = ComputeKartSwitches(o_, c_.DoubleChart);
    w.KartAspKinds = sw.AspKinds;
    int houses = sw.Houses;
    w.AspFromMask = sw.AspFromMask;
    w.AspToMask = sw.AspToMask;
    w.KartCounterClock = !o_.Clockwise;

    // Heliocentric labels point 1 as Earth; otherwise a double chart marks its second set ready,
    // which Bodies needs before it draws the outer ring.
    if (c_.HelioMode) {
        earthForSun_ = true;
    } else if (c_.DoubleChart) {
        w.KartSecondReady = true;
    }

    // Listed after the second chart, which may leave Pluto without a place.
    const ListedPoints listed =
        ListChartPoints(snap_, c_.HelioMode, w.KartHorizontal, c_.HoraryChart, o_.SeptenerBox);
    w.PointRow = listed.PointRow;
    w.RowPoint = listed.RowPoint;
    // RowCount is one more than the number of shown points, so row loops run while row < RowCount.
    w.RowCount = listed.Count + 1;

    // While a body is dragged, the start angle is held, and the cusps of the picked wheel are
    // dropped (all of them in a single chart). Bit 2 of AspToMask is also cleared.
    if (c_.DraggedBody > 0) {
        w.KartStartAngle = w.KartHeldStart;
        if (!c_.DoubleChart)
            houses = 0;
        else
            houses &= c_.PickInner ? ~1 : ~2;
        w.AspToMask &= ~2;
    } else {
        w.KartStartAngle = KartStartLongitude(snap_, o_);
    }
    w.Houses = houses;

    // The table starts right of the outer ring, eight characters further out plus the BegTrackBar
    // width.
    w.KartTableX =
        w.KartCentreX + k.R4 + cv_.TextWidth("XXXXXXXX") + Round(o_.BegTrackBar * w.KartScale * 4);
    // Must follow the setting of KartTableX, because FitTableColumns may move it toward the wheel.
    FitTableColumns(secondInk_);
    k.Inner.ExistingFlags = o_.Existing;
    k.Inner.AspectingFlags = o_.Aspecting;
    k.Outer.ExistingFlags = o_.Existing2;
    k.Outer.AspectingFlags = o_.Aspecting2;
}

// The rightmost pixel the table may reach: a character's width clear of the bitmap's edge.
int KartPainter::TableRightLimit() {
    // Keeps 4 pixels and one character's width clear of the bitmap's right edge.
    return b_.Width() - 4 - cv_.TextWidth("X");
}

// The table's right end for a layout, with the table as close to the wheel as the wheel's axis
// labels leave it.
int KartPainter::TableRightNearWheel(const KartLayout& g) {
    // Uses the same arithmetic as FitTableColumns, but with the table moved as close to the wheel
    // as the axis labels allow. The right end is the table's start plus every column step, with
    // the last step replaced by that column's ink width. For a single chart without RABox this
    // gives start + degX_ + placeW_ + one "X".
    const int blocks = c_.DoubleChart ? 2 : 1;
    const int lastInk = o_.RABox ? secondInk_ : degX_ + placeW_ + cv_.TextWidth("X");
    const int lastStep = o_.RABox ? w2_ : wl_;
    return g.CentreX + g.R4 + 31 + cv_.TextWidth("Dsc") + 3 * cv_.TextWidth("X") +
           blocks * (wl_ + (o_.RABox ? w2_ : 0)) - lastStep + lastInk;
}

// The wheel as large as the bitmap's height allows, made smaller when the table beside it
// (a double chart's, with the second coordinate column, in a large graph font) would otherwise
// run past the bitmap's right edge.
KartLayout KartPainter::LayoutWithTableRoom() {
    KartScreen room = scr_;
    KartLayout g = ComputeKartLayout(o_, room, b_.Height());
    // The height may shrink only to halfway between ScrTop and ScrHeight.
    const int smallest = room.ScrTop + (room.ScrHeight - room.ScrTop) / 2; // half as large
    // Each try lowers ScrHeight by the overflow, never below `smallest`, and lays out again. It
    // stops when the table fits, at the floor, or after 16 tries; any overflow left is for
    // FitTableColumns.
    for (int tries = 0; tries < 16; ++tries) {
        const int over = TableRightNearWheel(g) - TableRightLimit();
        if (over <= 0 || room.ScrHeight <= smallest) break;
        room.ScrHeight = std::max(smallest, room.ScrHeight - over);
        g = ComputeKartLayout(o_, room, b_.Height());
    }
    return g;
}

// The table's last column ends inside the bitmap. A double chart, the second coordinate column
// or a large graph font may make the table wider than the room right of the wheel: it then
// moves toward the wheel, as far as the axis labels beside the wheel leave room, and if that is
// not enough its columns close their gaps and the user's extra widths, evenly.
void KartPainter::FitTableColumns(int secondInk) {
    NatalWheel& w = w_;
    const int blocks = c_.DoubleChart ? 2 : 1;
    const int columns = blocks * (o_.RABox ? 2 : 1);
    const int lastInk = o_.RABox ? secondInk : degX_ + placeW_ + w.KartCharWidth;
    const int lastStep = o_.RABox ? w2_ : wl_;
    const int right =
        w.KartTableX + blocks * (wl_ + (o_.RABox ? w2_ : 0)) - lastStep + lastInk;
    int over = right - TableRightLimit();
    if (over <= 0) return;
    // the outer axis labels end 31 pixels and their width beyond the outer ring; the house
    // rows' "Asc" stands two characters left of the table
    const int wheelRight = w.KartCentreX + w.KartWheel.R4 + 31 + cv_.TextWidth("Dsc") +
                           3 * w.KartCharWidth;
    // The table first moves left, by no more than the overflow and never left of the wheel's
    // labels.
    const int shift = std::clamp(w.KartTableX - wheelRight, 0, over);
    w.KartTableX -= shift;
    over -= shift;
    if (over <= 0) return;
    // The remaining overflow is shared out rounding up: an overflow of 10 over 4 columns narrows
    // each by 3. No column drops below its ink plus one character.
    const int each = (over + columns - 1) / columns;
    wl_ = std::max(degX_ + placeW_ + w.KartCharWidth, wl_ - each);
    if (o_.RABox) w2_ = std::max(secondInk + w.KartCharWidth, w2_ - each);
}

// --- Zodiac belt and rings ----------------------------------------------------------------

void KartPainter::SignGlyph(int x, int y, int k, Colour colour) {
    // Horizontal mode writes the sign's number with a clear brush instead of the glyph, then
    // restores the brush style.
    if (w_.KartHorizontal) {
        const BrushStyle style = cv_.GetBrushStyle();
        cv_.SetBrushStyle(BrushStyle::Clear);
        Text(x - 7, y - 7, IntToStrW(k, 1), w_.KartInnerColor);
        cv_.SetBrushStyle(style);
        return;
    }
    {
        const Wording words = WordNames(s_);
        // The hint is the sign name with its abbreviation, then ";" and the two-digit sign number.
        Spot(x, y, Trim(SignName(words, k)) + " (" + SignAbbr(k) + ");" + IntToStrZ(k, 2));
    }
    // Each sign takes the next character code after 63 in the symbol font.
    WheelGlyph(x, y, std::string(1, static_cast<char>(63 + k)), colour);
}

void KartPainter::Wheel() {
    if (o_.Background == WheelBackground::Colour)
        WheelColour();
    else
        WheelPlain();
}

void KartPainter::WheelPlain() {
    const TKart& k = w_.KartWheel;
    const Colour line = w_.KartLightPaper ? kKartZodiacLightColor : kKartZodiacDarkColor;
    const int cx = k.CentreX, cy = k.CentreY;
    cv_.SetPenColor(w_.KartInnerColor);
    ui::BufCircle(b_, cx, cy, k.R1);
    cv_.SetPenColor(line);
    ui::BufCircle(b_, cx, cy, k.R2);
    ui::BufCircle(b_, cx, cy, k.R3);
    cv_.SetPenColor(w_.KartInnerColor);
    ui::BufCircle(b_, cx, cy, k.R4);
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(w_.KartPaperColor);
    cv_.SetPenColor(line);
    // One step is 15°, so each sign spans two steps: a boundary line at `a`, the glyph at a -
    // step, and the next boundary at a - 2 step. Counter-clockwise mirrors the start angle and
    // reverses the step.
    double a = w_.KartStartAngle, step = kPi / 12;
    if (w_.KartCounterClock) {
        a = kPi - a;
        step = -kPi / 12;
    }
    const double mid = (k.R2 + k.R3) / 2.0;
    for (int sign = 1; sign <= 12; ++sign) {
        const QPoint p2 = At(k.R2, a), p3 = At(k.R3, a);
        cv_.SetPenColor(line);
        Line(p2.x(), p2.y(), p3.x(), p3.y());
        a -= step;
        const QPoint m = At(mid, a);
        SignGlyph(m.x(), m.y(), sign, line);
        a -= step;
    }
}

void KartPainter::WheelColour() {
    const TKart& k = w_.KartWheel;
    const ChartColors& c = o_.Colors;
    const int cx = k.CentreX, cy = k.CentreY;
    auto disc = [&](int r) { cv_.Ellipse(cx - r, cy - r, cx + r, cy + r); };
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetPenColor(c.HouseContour);
    cv_.SetBrushColor(c.HouseBelt);
    disc(k.R4);
    cv_.SetPenColor(c.ZodiacContour);
    const Colour elements[4] = {c.Fire, c.Earth, c.Air, c.Water};
    double a = w_.KartStartAngle, step = kPi / 12;
    if (w_.KartCounterClock) {
        a = kPi - a;
        step = -kPi / 12;
    }
    // boundary of sign k at a - 2 (k - 1) step
    auto boundary = [&](int sign) { return a - 2 * (sign - 1) * step; };
    const int r3 = k.R3;
    for (int sign = 1; sign <= 12; ++sign) {
        const double from = boundary(sign), to = boundary(sign + 1);
        // The element colours repeat every four signs: signs 1, 5 and 9 take Fire.
        cv_.SetBrushColor(elements[(sign - 1) % 4]);
        // Pie runs counter-clockwise on the screen from its first ray to its second: the
        // sign's own arc is from the smaller to the larger angle.
        const double lo = std::min(from, to), hi = std::max(from, to);
        const QPoint p1 = At(r3, lo), p2 = At(r3, hi);
        cv_.Pie(cx - r3, cy - r3, cx + r3, cy + r3, p1.x(), p1.y(), p2.x(), p2.y());
    }
    // Each glyph sits halfway between R2 and R3, one step past its sign's first boundary.
    const double mid = (k.R2 + k.R3) / 2.0;
    for (int sign = 1; sign <= 12; ++sign) {
        const QPoint m = At(mid, boundary(sign) - step);
        // the contour colour where it stands out from the element's colour, else one that does
        // (with a margin over the 4.5 text needs: an outline glyph's smoothed edges are lighter)
        SignGlyph(m.x(), m.y(), sign,
                  ui::ReadableOn(c.ZodiacContour, elements[(sign - 1) % 4], 7.0));
    }
    // The house-belt disc to R2 covers the inner part of the sign pies, leaving only the R2..R3
    // ring coloured. The R1 disc then takes the background colour.
    cv_.SetBrushColor(c.HouseBelt);
    disc(k.R2);
    cv_.SetPenColor(c.HouseContour);
    cv_.SetBrushColor(c.KartBck);
    disc(k.R1);
    cv_.SetBrushColor(w_.KartPaperColor);
}

// --- House cusps --------------------------------------------------------------------------

void KartPainter::CuspLabel(bool outer, int house, const std::string& text, int dx, int dy,
                            double lon, Colour colour) {
    const TKart& k = w_.KartWheel;
    const int tw = cv_.TextWidth(text), th = cv_.TextHeight(text);
    // dy points up, so atan2 gives the outward direction, and the centre subtracts dy from
    // CentreY. The label slides outward in 2-pixel steps, at most 12 of them, until it no longer
    // overlaps an earlier cusp label in cuspBoxes_.
    const QRect box = PlaceCuspLabel(QPoint(k.CentreX + dx, k.CentreY - dy), std::atan2(dy, dx),
                                     QSize(tw, th), 2, 12, cuspBoxes_);
    Text(box.x(), box.y(), text, colour);
    if (w_.KartHorizontal) return;
    const Wording words = WordNames(s_, true);
    // The hint code is the two-digit house number followed by "1" for the outer wheel or "0" for
    // the inner.
    Spot(box.x() + tw / 2, box.y() + th / 2,
         Trim(CuspTitle(words, house, true)) + " " + FormatZodiacDMS(words, lon * kRadToArcSec) +
             ";" + IntToStrZ(house, 2) + (outer ? "1" : "0"));
}

void KartPainter::Cusps(bool outer, const PointArray& lon, Colour colour) {
    const TKart& k = w_.KartWheel;
    // Inner cusps cross R1..R2 and outer cusps cross R3..R4. Axis lines run 15 or 25 pixels past
    // R4, so the two wheels' axis labels stand apart.
    const int rA = outer ? k.R3 : k.R1;
    const int rB = outer ? k.R4 : k.R2;
    const int rAxis = outer ? k.R4 + 25 : k.R4 + 15;
    const bool hz = w_.KartHorizontal;
    cv_.SetPenColor(outer ? w_.KartOuterColor : kKartCuspColor);
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(w_.KartPaperColor);
    auto axis = [&](int point, const char* name, const char* opposite, int house, int oppHouse,
                    const char* hzName, const char* hzOpposite) {
        // Draws the axis and its label at the point, then the opposite half at a half turn,
        // labelled with the longitude normalised to 0..2π.
        const double a = w_.ScreenAngle(lon[point]);
        const QPoint p1 = At(rA, a), p2 = At(rAxis, a);
        Line(p1.x(), p1.y(), p2.x(), p2.y());
        // The label centre is 6 pixels beyond the end of the axis line.
        const int dx = Round((rAxis + 6) * std::cos(a)), dy = Round((rAxis + 6) * std::sin(a));
        CuspLabel(outer, house, hz ? hzName : name, dx, dy, lon[point], colour);
        const QPoint q1 = At(rA, a + kPi), q2 = At(rAxis, a + kPi);
        Line(q1.x(), q1.y(), q2.x(), q2.y());
        CuspLabel(outer, oppHouse, hz ? hzOpposite : opposite, -dx, -dy,
                  Angle0To2Pi(lon[point] + kPi), colour);
    };
    axis(kAscendantPoint, "Asc", "Dsc", 1, 7, "E", "W");
    axis(kMidheavenPoint, "MC", "IC", 10, 4, "S", "N");
    for (int h : {2, 3, 5, 6, 8, 9, 11, 12}) {
        // The code reads house h's cusp longitude at lon[26 + h].
        const double a = w_.ScreenAngle(lon[26 + h]);
        const QPoint p1 = At(rB, a), p2 = At(rA, a);
        Line(p1.x(), p1.y(), p2.x(), p2.y());
        // Inner cusps also cross the R3..R4 belt.
        if (!outer) {
            const QPoint q1 = At(k.R3, a), q2 = At(k.R4, a);
            Line(q1.x(), q1.y(), q2.x(), q2.y());
        }
        // Horizontal mode gives the intermediate cusps no number labels.
        if (!hz)
            CuspLabel(outer, h, IntToStrW(h, 1), Round(rAxis * std::cos(a)),
                      Round(rAxis * std::sin(a)), lon[26 + h], colour);
    }
    cv_.SetPenColor(w_.KartInnerColor);
}

// --- Body labels --------------------------------------------------------------------------

void KartPainter::Bodies() {
    PlaceBodyLabels(w_.KartWheel.Inner, snap_.First.Lon, false);
    // The outer ring is drawn only when SetUp has marked the second set ready.
    if (c_.DoubleChart && w_.KartSecondReady)
        PlaceBodyLabels(w_.KartWheel.Outer, snap_.Second.Lon, true);
}

void KartPainter::PlaceBodyLabels(TRing& ring, const PointArray& lon, bool outer) {
    const TKart& k = w_.KartWheel;
    std::array<double, 37> angles{};
    std::vector<int> order;
    // Points not placed in the ring are skipped. The others get a tick from the ring's TickRadius
    // to just outside R1.
    for (int i = w_.KartFirstPln; i <= w_.KartLastPln; ++i) {
        if (!Placed(ring, i)) continue;
        angles[i] = w_.ScreenAngle(lon[i]);
        order.push_back(i);
        const QPoint p1 = At(ring.TickRadius, angles[i]), p2 = At(k.R1 + 1, angles[i]);
        Line(p1.x(), p1.y(), p2.x(), p2.y());
    }
    PlaceLabels(ring, angles, order, [&](int j) { return !NoGlyph(PointLabel(j)); });

    for (int i : order) {
        RingEntry& e = ring.Entries[i];
        const LabelOffset off = ring.Offsets[i];
        const std::string label = PointLabel(i);
        const Colour colour = ring.LabelColour;
        // With AVCheckBox, a point without a glyph shows its name 12 pixels beyond its entry
        // radius. Left of the centre the name ends 4 pixels right of the point; right of the
        // centre it starts 4 pixels left of it. The entry's X and Y move there, so the hint
        // follows.
        if (o_.AVCheckBox && NoGlyph(label)) {
            const int x = k.CentreX + Round((e.Radius + 12) * std::cos(e.Angle));
            const int y = k.CentreY - Round((e.Radius + 12) * std::sin(e.Angle));
            e.X = x;
            e.Y = y;
            const std::string name = AsteroidName(i);
            cv_.SetBrushStyle(BrushStyle::Solid);
            cv_.SetBrushColor(w_.LabelBackColor);
            const int h = cv_.Font().size / 2 + 2;
            const int wdt = x < k.CentreX ? cv_.TextWidth(name) - 4 : 4;
            Text(x - wdt + off.DX, y - h + off.DY, name, colour);
            cv_.SetBrushColor(w_.KartPaperColor);
        } else {
            font_.Font16BackMode = 1;
            WheelGlyph(e.X + off.DX, e.Y + off.DY, label, colour);
            font_.Font16BackMode = 0;
        }
        // In heliocentric mode, point 1 is reported under body 0.
        const int reported = c_.HelioMode && i == 1 ? 0 : i;
        std::string name;
        {
            const Wording words = WordNames(s_);
            // Points up to 14 take body names, part labels are found by their glyph, and any other
            // point takes its body file name.
            if (reported <= 14)
                name = Trim(BodyName(words, reported));
            else if (label.size() > 1 && label[0] == '\x12')
                name = ParsFindByGlyph(s_, label[1]);
            else
                name = AsteroidName(i);
        }
        const ChartPlaces& chart = PlacesOf(snap_, outer);
        const double l = chart.Lon[i];
        const double v = chart.Speed[i];
        std::string degree;
        {
            const Wording words = WordNames(s_, true);
            // Horizontal mode formats the plain degrees, minutes and seconds; otherwise the
            // position is written in the zodiac.
            degree = w_.KartHorizontal ? FormatDMSAs(dms_, l * kRadToArcSec)
                                       : FormatZodiacDMS(words, l * kRadToArcSec);
        }
        // An approximate Chiron says so in its hint, in either chart.
        if (SnapshotChironApproximate(snap_, i, outer))
            degree += SnapshotPlaceMark(snap_, i, outer) + " " + ChironApproximateNote(s_);
        // The hint adds "(R) " for a negative speed; its code is "p", the two-digit point and "1"
        // outer or "0" inner.
        Spot(e.X, e.Y,
             name + " " + (v < 0 ? "(R) " : "") + degree + ";p" + IntToStrZ(i, 2) +
                 (outer ? "1" : "0"));
    }
}

// --- Aspects ------------------------------------------------------------------------------

void KartPainter::Aspects() {
    const AspDefTable& t = *snap_.Page;
    AspectPairRange r;
    r.FirstPln = w_.KartFirstPln;
    r.LastPln = w_.KartLastPln;
    r.AspFromMask = w_.AspFromMask;
    r.AspToMask = w_.AspToMask;
    r.AspKinds = w_.KartAspKinds;
    r.PointRow = &w_.PointRow;
    r.Inner = &w_.KartWheel.Inner;
    r.Outer = &w_.KartWheel.Outer;
    ForEachShownAspect(o_, c_, t, snap_.Aspects, r, [&](int i, int j, int a) {
        // Each aspect's light or dark colour follows the paper colour.
        cv_.SetPenColor(static_cast<Colour>(w_.KartLightPaper ? t.Asp[a].AspColorLight
                                                              : t.Asp[a].AspColorDark));
        AspectLine(a, i, j);
    });
}

void KartPainter::AspectLine(int a, int i, int j) {
    const AspDefTable& t = *snap_.Page;
    const AspDef& def = t.Asp[a];
    const AspectMatrix& m = snap_.Aspects;
    const AspectChord ch = KartAspectChord(snap_, o_, c_, def, m, i, j,
                                           [this](double lon) { return w_.ScreenAngle(lon); });
    // KartAspectChord decides whether the pair is drawn and gives its angles, separation, orb and
    // thickness.
    if (!ch.Shown) return;
    // A single chart always uses mode 'I'.
    const char mode = c_.DoubleChart ? o_.AspectingMode() : 'I';
    const double a1 = ch.A1, a2 = ch.A2, d = ch.Separation, e = ch.Orb;
    cv_.SetPenWidth(ch.Thick ? 2 : 1);
    const TKart& k = w_.KartWheel;
    // The chord runs just inside the inner ring's ticks.
    const int r = k.Inner.TickRadius - 1;
    const QPoint p1 = At(r, a1), p2 = At(r, a2);
    Line(p1.x(), p1.y(), p2.x(), p2.y());
    // A point past 26 gets an extra line from the chord's end to R1.
    if (i > 26) {
        const QPoint q = At(k.R1, a1);
        Line(p1.x(), p1.y(), q.x(), q.y());
    }
    if (j > 26) {
        const QPoint q = At(k.R1, a2);
        Line(p2.x(), p2.y(), q.x(), q.y());
    }
    if (o_.AspSimCheck) {
        // The chord's midpoint lies at radius r·cos(h) in the middle direction. E.g. angles 0 and
        // π/2 give h = π/4, so the midpoint is at 0.707 r, at 45°.
        const double h = (a2 - a1) / 2, mid = a1 + h;
        const int mx = k.CentreX + Round(r * std::cos(h) * std::cos(mid));
        const int my = k.CentreY - Round(r * std::cos(h) * std::sin(mid));
        // The direction marks are blank in a double chart whose mode is not 'I' and whose second
        // method is not ' '.
        const bool blank = c_.DoubleChart && mode != 'I' && snap_.SecondChart.Method != ' ';
        const bool applying = m.AspApplying[i][j] != 0;
        // An applying aspect reads ">orb<" and a separating one "<orb>".
        const char* mark1 = blank ? " " : applying ? ">" : "<";
        const char* mark2 = blank ? " " : applying ? "<" : ">";
        std::string text;
        {
            const Wording words = WordNames(s_);
            text = AspectDisplayName(words, def.AspName) + " " + PointName(i) + "-" + PointName(j) +
                   " ";
            text.append(mark1)
                .append(Trim(FormatDMSAs(dms_, (o_.OrbBox ? e : d) * kRadToArcSec)))
                .append(mark2);
        }
        // The hint code is the first point, the aspect and the second point, two digits each.
        Spot(mx, my, text + ";" + IntToStrZ(i, 2) + IntToStrZ(a, 2) + IntToStrZ(j, 2));
        // No glyph is drawn for aspects 1 and 14, or for an aspect whose glyph is 0.
        if (a != 1 && a != 14 && t.AspGlyph[a] != 0) {
            font_.Font16BackMode = 1;
            WheelGlyph(mx, my, std::string(1, t.AspGlyph[a]), cv_.PenColor());
            font_.Font16BackMode = 0;
        }
    }
    cv_.SetPenWidth(1);
}

// --- Orbit marks, titles ------------------------------------------------------------------

void KartPainter::OrbitMarks() {
    const TKart& k = w_.KartWheel;
    // The inner colour is white only on the Black background, which selects the light mark
    // colours.
    const bool dark = w_.KartInnerColor == 0xFFFFFF;
    const Colour c1 = dark ? 0xFFFF00 : 0x800000;
    const Colour c2 = dark ? 0x00FFFF : 0x0000FF;
    // every shown point in its row, so hidden points take no marks from later ones
    for (int row = 1; row < w_.RowCount; ++row) {
        const int i = w_.RowPoint[row];
        // Points outside 1..26, and points whose elements are not chosen, get no marks.
        if (i < 1 || i > 26 || !o_.PointElements(i)) continue;
        const int body = c_.HelioMode && i == 1 ? 0 : i;
        const std::string glyph = PointLabel(i);
        // Each mark is a line through the wheel on both sides, from R1 - 5 to R4 + 5, with a
        // letter or glyph 21 pixels outside R4. The body's glyph follows it, shifted in proportion
        // to the cell size.
        auto mark = [&](double lon, Colour colour, std::string_view first, bool glyphFirst,
                        int bodyDx, int msg) {
            const double a = w_.ScreenAngle(lon);
            cv_.SetPenColor(colour);
            for (double side : {0.0, kPi}) {
                const QPoint p1 = At(k.R1 - 5, a + side), p2 = At(k.R4 + 5, a + side);
                Line(p1.x(), p1.y(), p2.x(), p2.y());
            }
            const QPoint p = At(k.R4 + 21, a);
            if (glyphFirst)
                WheelGlyph(p.x() - 1, p.y() - 1, first, colour);
            else
                Text(p.x() - 8, p.y() - 8, first, colour);
            WheelGlyph(p.x() - 1 + (8 + bodyDx) * cell_ / 16, p.y() - 1, glyph, colour);
            Spot(p.x() - 4, p.y(), Msg(msg));
        };
        mark(snap_.Bodies[body][kBodyPerihelion], c1, "P", false, 0, 75);
        mark(snap_.Bodies[body][kBodyNode], c2, PointLabel(11), true, 5, 76);
        // The N mark is drawn only for points 1..9.
        if (i <= 9) mark(snap_.EquatorPoleLon[body], w_.KartInnerColor, "N", false, 0, 77);
    }
    cv_.SetPenColor(w_.KartInnerColor);
}

void KartPainter::SecondTitle() {
    const Colour col = w_.KartOuterColor;
    const DatRecNameDateTime ndt = GetDatRecNameDateTime(snap_.SecondChart.Data);
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(w_.KartPaperColor);
    // Two lines in the outer colour at the table's left: the title one line below the top margin,
    // then the date and time.
    const int y = scr_.ScrTop + 4 + w_.KartLineHeight;
    Text(w_.KartTableX, y, SecondChartTitle(s_, snap_.SecondChart, c_.MethodText), col);
    Text(w_.KartTableX, y + w_.KartLineHeight, ndt.date + "  " + ndt.time, col);
}

void KartPainter::ChartTexts() {
    const Colour col = w_.KartInnerColor;
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(w_.KartPaperColor);
    // The horary note stands on the third line at the table's left.
    if (c_.HoraryChart) Text(w_.KartTableX, 2 * w_.KartLineHeight + 4, Msg(11), col);
    const std::string line = KartDataLine(s_, o_, c_);
    // The data line starts 16 pixels in from the top-left. The system lines follow below when
    // SystemsBox is set: the heliocentric or horizontal note, or the house system and its parallax
    // note.
    int x = scr_.ScrLeft + 16, y = scr_.ScrTop + 4;
    Text(x, y, line, col);
    if (o_.SystemsBox) {
        y += w_.KartLineHeight;
        if (o_.HelioBox) {
            Text(x, y, Msg(12), col);
        } else if (o_.HorizontalBox) {
            Text(x, y, Msg(80), col);
        } else {
            Text(x, y, c_.HouseSystemName, col);
            y += w_.KartLineHeight;
            Text(x, y, Msg(c_.HorParallax ? 13 : 14), col);
        }
    }
    if (c_.ExterrBody != 0) {
        // The extra body's name is written 36 pixels below the last line.
        y += 20 + 16;
        Text(x, y, Trim(BodyName(WordNames(s_), c_.ExterrBody)), col);
    }
}

} // namespace painting

using painting::Round;

QRect PlaceCuspLabel(QPoint centre, double angle, QSize size, int step, int maxSteps,
                     std::vector<QRect>& placed) {
    QRect box;
    // Tries distances n × step for n = 0 up to maxSteps, stopping at the first box that overlaps
    // none already placed. With step 2 and 12 steps, the label moves at most 24 pixels out. At the
    // limit, the last box is kept even if it overlaps. The box is always added to `placed`.
    for (int n = 0;; ++n) {
        const QPoint c =
            centre + QPoint(Round(n * step * std::cos(angle)), -Round(n * step * std::sin(angle)));
        box =
            QRect(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height());
        const bool clear = std::none_of(placed.begin(), placed.end(),
                                        [&](const QRect& q) { return q.intersects(box); });
        if (clear || n >= maxSteps) break;
    }
    placed.push_back(box);
    return box;
}

std::string KartDataLine(ProgramState& s, const KartOptions& o, const KartChartState& c) {
    std::string line;
    // The chart name is left out only for a real-time single chart. Only the name's first line is
    // kept, and Trim removes the leading space when there is no name.
    if (!(c.RealTimeMode && !c.DoubleChart)) {
        line = s.ChartName;
        const std::size_t br = line.find_first_of("\r\n");
        if (br != std::string::npos) line.resize(br);
    }
    if (o.DataCheckBox)
        line += " " + c.DateText + " " + c.TimeText + " " + FormatZoneOffset(s.ChartZone, false) +
                " " + c.LatText + " " + c.LongText;
    return Trim(line);
}

std::string SecondChartTitle(const Wording& s, const SecondChartKept& second,
                             const std::string& methodText) {
    const DatRecNameDateTime ndt = GetDatRecNameDateTime(second.Data);
    std::string method = methodText;
    // The method text is cut at its first colon.
    const std::size_t colon = method.find(':');
    if (colon != std::string::npos) method.resize(colon);
    // Method ' ' with a non-blank name shows the name; otherwise the method shows.
    std::string title = second.Method == ' ' && !Trim(ndt.name).empty() ? ndt.name : method;
    // Methods in "DZPpz" with a coefficient more than 0.0001 away from 1 append it: trailing zeros
    // and then a trailing comma go, so "2,000" becomes "(2)" and "1,500" becomes "(1,5)".
    if (std::string("DZPpz").find(second.Method) != std::string::npos &&
        std::fabs(second.Coefficient - 1) > 0.0001) {
        std::string coef = Trim(ShownNumber(s, 1, 3, second.Coefficient));
        while (!coef.empty() && coef.back() == '0') coef.pop_back();
        if (!coef.empty() && coef.back() == ',') coef.pop_back();
        title += "(" + coef + ")";
    }
    return title;
}

// --- The screen ---------------------------------------------------------------------------

double NatalWheel::ScreenAngle(double lon) const {
    // Clockwise, the angle falls as longitude grows. With a start of π, longitude 0 lands at π
    // (left) clockwise, and at 0 (right) counter-clockwise.
    return KartCounterClock ? kPi + lon - KartStartAngle : KartStartAngle - lon;
}

QPoint NatalWheel::PointAt(double r, double angle) const {
    // y is subtracted because screen y grows downward.
    return QPoint(KartWheel.CentreX + Round(r * std::cos(angle)),
                  KartWheel.CentreY - Round(r * std::sin(angle)));
}

void NatalWheel::DrawKart(ProgramState& s, const KartOptions& o, const KartChartState& chart,
                          const KartServices& services, const KartScreen& screen,
                          ui::OffscreenBitmap& b) {
    // Nothing is drawn without a ready chart and a snapshot. KartReady is 0 while drawing and 1
    // after, and DrawCount counts only completed draws.
    if (!chart.Ready || !services.Snapshot) return;
    KartReady = 0;
    painting::KartPainter(*this, s, o, chart, services, screen, b).Draw();
    ++DrawCount;
    KartReady = 1;
}

void NatalWheel::ClearLabelOffsets() {
    // Offsets shift labels in PlaceBodyLabels, so clearing them puts every label back where
    // PlaceLabels puts it.
    KartWheel.Inner.Offsets.fill({});
    KartWheel.Outer.Offsets.fill({});
}

bool NatalWheel::DropPendingNote() {
    // Returns whether there was a pending note to drop.
    if (KartPendingText.empty()) return false;
    KartPendingText.clear();
    return true;
}

} // namespace qor::chart
