/*
 * Draws a natal chart, single or double, onto a paint device. PrintKart opens a canvas and runs
 * one PagePainter. The painter sizes the page from the device and the Sun glyph's height, then
 * draws the paper and frame, zodiac ring, house cusps, point rings, aspect chords, node and
 * perihelion marks, point and cusp table, and header, in that order. Each cusp, label, aspect,
 * table row and the geometry is also logged into a PrintedPage for the caller. The table is
 * measured in a first pass and drawn smaller when it would run past the frame.
 */
#include "chart/PrnKart.h"

#include "chart/KartPainter.h"

#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/ChironTable.h"
#include "core/Formats.h"
#include "core/PointNames.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "ui/GlyphFonts.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace qor::chart {

namespace {

using painting::Round;
using ui::BrushStyle;
using ui::Canvas;

constexpr Colour kPrnInnerColor = 0x000000;
constexpr Colour kPrnOuterColor = 0xFF0000; // blue
constexpr Colour kPrnPaperColor = 0xFFFFFF;
constexpr Colour kNavy = 0x800000;
constexpr Colour kRed = 0x0000FF;
constexpr const char* kTextFace = "Arial Cyr";
constexpr const char* kNameFace = "Arial";

// Makes a one-character string from a glyph code of the face table.
std::string Char(unsigned char c) {
    return std::string(1, static_cast<char>(c));
}

// One drawing of the page: the inputs, the page's own state, and the pieces in their order.
// The chart comes from the snapshot alone; the program's state gives the words.
class PagePainter {
public:
    // The snapshot is dereferenced here; PrintKart returns early when it is missing, so this never
    // runs without one.
    PagePainter(ProgramState& s, const KartOptions& o, const KartChartState& c,
                const KartServices& sv, const GlyphFaceTable& f, Canvas& cv, PrintedPage& rec)
        : s_(s), o_(o), c_(c), sv_(sv), snap_(*sv.Snapshot), f_(f), cv_(cv), rec_(rec),
          face_(f.faceName) {}

    void Draw();

private:
    // --- Primitives ---
    void TextOut(int x, int y, std::string_view text, Colour colour) {
        // In the measuring pass nothing is drawn. The text's box is added to the extent and the
        // pen moves to its end, so code that reads PenPos still lines up.
        if (measuring_) {
            Extend(x, y, text);
            return;
        }
        cv_.SetFontColor(colour);
        cv_.TextOut(x, y, text);
    }
    // A text starting with the character 127 writes only its second character.
    void GlyphText(int x, int y, std::string_view text, Colour colour) {
        if (text.empty()) return;
        if (static_cast<unsigned char>(text[0]) == 127)
            TextOut(x, y, text.substr(1, 1), colour);
        else
            TextOut(x, y, text, colour);
    }
    void Line(int x1, int y1, int x2, int y2) {
        cv_.MoveTo(x1, y1);
        cv_.LineTo(x2, y2);
    }
    void Line(QPoint a, QPoint b) { Line(a.x(), a.y(), b.x(), b.y()); }
    void Circle(int x, int y, int r) {
        cv_.SetBrushStyle(BrushStyle::Clear);
        cv_.Ellipse(x - r, y - r, x + r, y + r);
    }
    void GlyphFont(int points) {
        cv_.SetFontName(face_);
        cv_.SetFontSize(points);
    }
    void TextFont(const char* name, int points) {
        cv_.SetFontName(name);
        cv_.SetFontSize(points);
    }
    std::string ObjGlyph(int k) const { return PrnObjGlyph(snap_, f_, k); }
    // Counter-clockwise, the start longitude lands at angle π (the left side); clockwise, it lands
    // at angle 0. For example, with start 30° counter-clockwise, longitude 30° maps to π and 40°
    // to π + 10°.
    double Angle(double lon) const {
        return counterClock_ ? kPi + lon - startAngle_ : startAngle_ - lon;
    }
    QPoint At(double r, double a) const {
        // Screen y grows downward, so the sine is subtracted.
        return QPoint(cx_ + Round(r * std::cos(a)), cy_ - Round(r * std::sin(a)));
    }
    bool Placed(const TRing& ring, int i) const {
        // A point is placed only if it is in 1..26, has a table row, has its existence flag set in
        // this ring, and is not the exterr body.
        return i >= 1 && i <= 26 && pointRow_[i] != 0 && FlagAt(ring.ExistingFlags, i, true) &&
               i != c_.ExterrBody;
    }
    void ZodiacPos(int x, int y, double arcsec, bool accurate, Colour colour);
    std::string AngleDMSText(double arcsec) const;
    void PartCircle(int x, int y);
    void RightText(int x, int y, const std::string& text) {
        // Right-aligns the text so that it ends at x + lh_.
        TextOut(x + lh_ - cv_.TextWidth(text), y, text, kPrnInnerColor);
    }

    // --- Pieces ---
    void SetUp();
    void ZodiacRing();
    void HouseCusps(bool outer, const PointArray& lon, Colour colour);
    void RingDraw(TRing& ring, const PointArray& lon, const PointArray& speed, bool outer);
    void BodyLabel(const TRing& ring, int i, double lon, double speed, bool outer);
    void Aspects();
    void AspectLine(int n, int i, int j);
    void NodesPerihelia();
    void Table();
    void TableColumnWidths();
    void TableRows();
    double TableScale();
    void Extend(int x, int y, std::string_view text);
    // Maps a y of the unscaled layout onto the page. For example, tableTop_ 100, y 300 and scale
    // 0.5 give 200.
    int PageY(int y) const { return tableTop_ + Round((y - tableTop_) * tableScale_); }
    void PointRow(int k, int& r);
    void HouseRow(int h, int& r);
    void AsteroidName(int x, int y, int k);
    void PointQualities(int k, int x, int y);
    void SecondColumnOfPoint(int x, int y, int k);
    void StarColumn(int x, int y, int point); // the object nearest a point of the first chart
    void SecondChartTitle();
    void Header();

    ProgramState& s_;
    const KartOptions& o_;
    const KartChartState& c_;
    const KartServices& sv_;
    const ChartSnapshot& snap_;
    const GlyphFaceTable& f_;
    Canvas& cv_;
    PrintedPage& rec_;
    const std::string face_;

    // The page's own state.
    int width_ = 0, height_ = 0;
    // These are the line height and width of the Sun glyph, the wheel's centre and radius, and its
    // centre point on the page; SetUp fills them.
    int lh_ = 0, gw_ = 0, centre_ = 0, radius_ = 0, cx_ = 0, cy_ = 0;
    int firstPln_ = 1, lastPln_ = 14;
    bool horizontal_ = false, counterClock_ = true, secondReady_ = false;
    int dmsFormat_ = 1;
    // These hold the widths of the place column and of the second coordinate column, set by
    // TableColumnWidths.
    int w1_ = 0, w2_ = 0;
    // The table's layout pass: texts are measured, not drawn, and their box is gathered.
    bool measuring_ = false;
    QRect extent_;
    int tableTop_ = 0;
    double tableScale_ = 1;
    double startAngle_ = 0;
    KartSwitches sw_;
    // pointRow_ maps point to table row, with 0 meaning no row. rowPoint_ maps row back to point,
    // for rows 1..rowCount_ − 1.
    std::array<uint8_t, 27> pointRow_{};
    std::array<uint8_t, 27> rowPoint_{};
    int rowCount_ = 1;
    TKart wheel_;
};

// SetUp must come first, because every piece reads its geometry. The table follows the wheel, and
// the header is drawn last. On a single chart, cusps are drawn only when the house switch is
// exactly 1; on a double chart, bit 1 draws the inner set and bit 2 the outer set. The wheel and
// rows are copied into the record only after all drawing is done.
void PagePainter::Draw() {
    SetUp();
    ZodiacRing();
    if (!c_.DoubleChart) {
        if (sw_.Houses == 1) HouseCusps(false, snap_.First.Lon, kPrnInnerColor);
    } else {
        if (sw_.Houses & 1) HouseCusps(false, snap_.First.Lon, kPrnInnerColor);
        if (sw_.Houses & 2) HouseCusps(true, snap_.Second.Lon, kPrnOuterColor);
    }
    RingDraw(wheel_.Inner, snap_.First.Lon, snap_.First.Speed, false);
    if (secondReady_) RingDraw(wheel_.Outer, snap_.Second.Lon, snap_.Second.Speed, true);
    if (sw_.AspToMask != 0) Aspects();
    NodesPerihelia();
    Table();
    TextFont(kTextFace, 12);
    if (c_.DoubleChart) SecondChartTitle();
    Header();
    rec_.Wheel = wheel_;
    rec_.PointRow = pointRow_;
    rec_.Drawn = true;
}

// Paints the paper and frame, and derives the wheel from the page. For example, a 3000×2100 page
// with a 50-pixel Sun glyph gives centre 1100 and radius 1000. The centre point is then (1000,
// 1100), the radii are 500/600/700/800, the inner labels sit at 550 and the outer labels at 750.
void PagePainter::SetUp() {
    horizontal_ = o_.HorizontalBox;
    width_ = cv_.Width();
    height_ = cv_.Height();

    // White paper, black ink, the glyph face at 12 points, a frame along the page's edges.
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(kPrnPaperColor);
    cv_.FillRect(0, 0, width_, height_);
    cv_.SetFont(ui::FontSpec{1, kPrnInnerColor, face_, 12, 0});
    cv_.SetPenColor(kPrnInnerColor);
    cv_.SetPenWidth(3);
    cv_.MoveTo(0, 0);
    cv_.LineTo(width_, 0);
    cv_.LineTo(width_, height_);
    cv_.LineTo(0, height_);
    cv_.LineTo(0, 0);

    // Geometry from the page and the Sun's glyph.
    const std::string sun = Char(f_.points[1]);
    lh_ = cv_.TextHeight(sun);
    gw_ = cv_.TextWidth(sun);
    centre_ = std::min(width_, height_) / 2 + lh_;
    radius_ = centre_ - 2 * lh_;
    cx_ = radius_;
    cy_ = centre_;
    const int r = radius_;
    wheel_.CentreX = cx_;
    wheel_.CentreY = cy_;
    wheel_.R1 = Round(r * 0.5);
    wheel_.R2 = Round(r * 0.6);
    wheel_.R3 = Round(r * 0.7);
    wheel_.R4 = Round(r * 0.8);
    GlyphFont(20);
    // The label box is measured at 20 points, and the face goes back to 12 points before the rings
    // are set up.
    const int boxHalf = Round(1.3 * cv_.TextWidth(sun));
    GlyphFont(12);
    InitRing(wheel_.Inner, Round(r * 0.55), Round(r * 0.49), boxHalf, cx_, cy_, kPrnInnerColor);
    InitRing(wheel_.Outer, Round(r * 0.75), Round(r * 0.49), boxHalf, cx_, cy_, kPrnOuterColor);
    rec_.FaceName = face_;
    rec_.Width = width_;
    rec_.Height = height_;
    rec_.LineHeight = lh_;
    rec_.GlyphWidth = gw_;
    rec_.Centre = centre_;
    rec_.Radius = radius_;

    sw_ = ComputeKartSwitches(o_, c_.DoubleChart);
    counterClock_ = !o_.Clockwise;
    secondReady_ = false;
    // The outer ring is drawn only for a double chart outside heliocentric mode.
    if (!c_.HelioMode && c_.DoubleChart) secondReady_ = true;
    // Listed after the second chart, which may leave Pluto without a place.
    const ListedPoints listed =
        ListChartPoints(snap_, c_.HelioMode, horizontal_, c_.HoraryChart, o_.SeptenerBox);
    firstPln_ = 1;
    lastPln_ = listed.LastPoint;
    pointRow_ = listed.PointRow;
    rowPoint_ = listed.RowPoint;
    // Row 0 is unused, so the count is one past the listed points.
    rowCount_ = listed.Count + 1;
    startAngle_ = KartStartLongitude(snap_, o_);

    wheel_.Inner.ExistingFlags = o_.Existing;
    wheel_.Inner.AspectingFlags = o_.Aspecting;
    wheel_.Outer.ExistingFlags = o_.Existing2;
    wheel_.Outer.AspectingFlags = o_.Aspecting2;
}

// --- Primitives -------------------------------------------------------------------------------

void PagePainter::ZodiacPos(int x, int y, double arcsec, bool accurate, Colour colour) {
    // Rounded before the split, so that no position shows 30° or 60'.
    if (accurate) {
        // Accurate mode writes two-digit degrees, minutes and seconds, then the sign glyph 2
        // pixels after the pen. Coarse mode writes degrees, then the sign glyph followed by
        // minutes as one text. Both read the pen position, which the measuring pass also keeps up.
        const ZodiacParts p = SplitZodiacSeconds(arcsec);
        TextOut(x, y,
                IntToStrW(p.deg, 2) + Char(f_.degreeGlyph) + IntToStrW(p.min, 2) + "'" +
                    IntToStrW(p.sec, 2) + "\"",
                colour);
        // The split gives a zero-based sign, while the face table counts signs from 1.
        GlyphText(cv_.PenPos().x() + 2, y, Char(f_.signs[p.sign + 1]), colour);
    } else {
        const ZodiacParts p = SplitZodiacMinutes(arcsec);
        TextOut(x, y, IntToStrW(p.deg, 2), colour);
        GlyphText(cv_.PenPos().x(), y, Char(f_.signs[p.sign + 1]) + IntToStrW(p.min, 2), colour);
    }
}

std::string PagePainter::AngleDMSText(double arcsec) const {
    // When the format gives no seconds, no closing quote is added.
    const DMSTexts t = SplitDMSAs(dmsFormat_, arcsec);
    std::string out = t.degrees + Char(f_.degreeGlyph) + t.minutes + "'" + t.seconds;
    if (!t.seconds.empty()) out += "\"";
    return out;
}

void PagePainter::PartCircle(int x, int y) {
    if (measuring_) return; // inside the glyph's box
    const int w = cv_.TextWidth("F"), h = cv_.TextHeight("F");
    // Centres a circle as tall as an "F" over the glyph's width. The second ellipse, one pixel
    // inside, thickens the ring.
    const int x0 = x + w / 2 - h / 2;
    cv_.SetBrushStyle(BrushStyle::Clear);
    cv_.Ellipse(x0, y, x0 + h, y + h);
    cv_.Ellipse(x0 + 1, y + 1, x0 + h - 1, y + h - 1);
    cv_.SetBrushStyle(BrushStyle::Solid);
}

// --- The wheel --------------------------------------------------------------------------------

void PagePainter::ZodiacRing() {
    const TKart& k = wheel_;
    cv_.SetPenColor(kPrnInnerColor);
    Circle(cx_, cy_, k.R1);
    cv_.SetPenColor(kNavy);
    Circle(cx_, cy_, k.R2);
    Circle(cx_, cy_, k.R3);
    cv_.SetPenColor(kPrnInnerColor);
    Circle(cx_, cy_, k.R4);
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(kPrnPaperColor);
    // Each sign takes two half-sign steps of π/12: from its boundary to its middle, where the
    // glyph or number goes, then on to the next boundary. Twelve signs make the full turn. The
    // start matches Angle() at longitude 0 in both directions.
    double a = startAngle_, step = kPi / 12;
    if (counterClock_) {
        a = kPi - startAngle_;
        step = -kPi / 12;
    }
    cv_.SetPenColor(kNavy);
    const double mid = (k.R2 + k.R3) / 2.0;
    for (int sign = 1; sign <= 12; ++sign) {
        Line(At(k.R2, a), At(k.R3, a));
        a -= step;
        const QPoint m = At(mid, a);
        const std::string g = horizontal_ ? std::to_string(sign) : Char(f_.signs[sign]);
        GlyphFont(20);
        TextOut(m.x() - cv_.TextWidth(g) / 2, m.y() - cv_.TextHeight(g) / 2, g, kNavy);
        a -= step;
    }
    GlyphFont(12);
}

// Inner cusps span R1..R2 and outer cusps R3..R4. The ascendant and midheaven axes are drawn with
// pen width 6, from the inner radius out to a label radius of 0.85 or 0.9 of the wheel radius. The
// other eight cusps use width 3 and, on the inner chart only, are repeated across R3..R4. Labels
// are placed clear of the ones already recorded in CuspLabels.
void PagePainter::HouseCusps(bool outer, const PointArray& lon, Colour colour) {
    const TKart& k = wheel_;
    const int rIn = outer ? k.R3 : k.R1;
    const int rOut = outer ? k.R4 : k.R2;
    const int rL = Round(radius_ * (outer ? 0.9 : 0.85));
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(kPrnPaperColor);
    cv_.SetPenColor(outer ? kPrnOuterColor : kKartCuspColor);
    GlyphFont(12);
    auto label = [&](const std::string& text, QPoint at) {
        // The label's direction from the centre is taken with y flipped, matching At().
        const QRect box = PlaceCuspLabel(at, std::atan2(cy_ - at.y(), at.x() - cx_),
                                         QSize(cv_.TextWidth(text), cv_.TextHeight(text)),
                                         std::max(1, lh_ / 4), 12, rec_.CuspLabels);
        TextOut(box.x(), box.y(), text, colour);
    };
    auto cusp = [&](int house, double a, QPoint from, QPoint to) {
        rec_.Cusps.push_back({house, outer, a, from, to});
    };
    cv_.SetPenWidth(6);
    auto axis = [&](int point, int house, int oppHouse, const char* name, const char* opposite) {
        const double a = Angle(lon[point]);
        const QPoint p1 = At(rIn, a), p2 = At(rL, a);
        Line(p1, p2);
        cusp(house, a, p1, p2);
        label(name, p2);
        const QPoint q1 = At(rIn, a + kPi), q2 = At(rL, a + kPi);
        Line(q1, q2);
        cusp(oppHouse, a + kPi, q1, q2);
        label(opposite, q2);
    };
    axis(kAscendantPoint, 1, 7, horizontal_ ? "E" : "Asc", horizontal_ ? "W" : "Dsc");
    axis(kMidheavenPoint, 10, 4, horizontal_ ? "S" : "MC", horizontal_ ? "N" : "IC");
    cv_.SetPenWidth(3);
    // The intermediate cusps are points 28..38 less the axes. Their numbers are skipped in
    // horizontal mode.
    for (int h : {2, 3, 5, 6, 8, 9, 11, 12}) {
        const double a = Angle(lon[26 + h]);
        const QPoint p1 = At(rOut, a), p2 = At(rIn, a);
        Line(p1, p2);
        cusp(h, a, p2, p1);
        if (!outer) Line(At(k.R4, a), At(k.R3, a));
        if (!horizontal_) label(std::to_string(h), At(rL, a));
    }
    cv_.SetPenColor(kPrnInnerColor);
}

void PagePainter::RingDraw(TRing& ring, const PointArray& lon, const PointArray& speed,
                           bool outer) {
    // Draws a tick for each placed point, from the ring's tick radius to just outside R1.
    // PlaceLabels then spreads the labels, with points drawn by name ("5" from ObjGlyph) told
    // apart from glyph points. Each label is drawn after placement.
    std::array<double, 37> angles{};
    std::vector<int> order;
    for (int i = firstPln_; i <= lastPln_; ++i) {
        if (!Placed(ring, i)) continue;
        angles[i] = Angle(lon[i]);
        order.push_back(i);
        Line(At(ring.TickRadius, angles[i]), At(wheel_.R1 + 1, angles[i]));
    }
    PlaceLabels(ring, angles, order, [&](int j) { return ObjGlyph(j) != "5"; });
    for (int i : order) BodyLabel(ring, i, lon[i], speed[i], outer);
}

void PagePainter::BodyLabel(const TRing& ring, int i, double lon, double speed, bool outer) {
    const RingEntry& e = ring.Entries[i];
    std::string g = ObjGlyph(i);
    int w = 0;
    bool part = false;
    const bool named = g == "5";
    if (named) {
        TextFont(kNameFace, 8);
        g = sv_.BodyFileName ? Trim(sv_.BodyFileName(i + 57)) : std::string();
        // A name is drawn in 8-point text. On the right half it starts at the label point; on the
        // left half it ends there, so it runs away from the wheel.
        w = e.X >= cx_ ? 0 : cv_.TextWidth(g);
    } else {
        // A leading 127 marks an Arabic part. It is stripped and drawn at 12 points with a circle
        // around it. A "]"-bracketed glyph is also drawn at 12 points; any other glyph at 16.
        if (!g.empty() && static_cast<unsigned char>(g[0]) == 127) {
            g.erase(0, 1);
            part = true;
            GlyphFont(12);
        } else {
            GlyphFont(g.size() > 1 && g[0] == ']' ? 12 : 16);
        }
        w = cv_.TextWidth(g) / 2;
    }
    const int yc = cy_ - Round(e.Radius * std::sin(e.Angle));
    const int x = cx_ + Round(e.Radius * std::cos(e.Angle)) - w;
    const int y = yc - cv_.TextHeight(g) / 2;
    // The record gets the glyph text actually drawn, and whether it was a glyph rather than a
    // name.
    rec_.Labels.push_back({i, outer, e.Angle, e.Radius, e.X, e.Y, g, !named});
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(kPrnPaperColor);
    GlyphText(x, y, g, ring.LabelColour);
    if (part) PartCircle(x, y);
    const int px = x + cv_.TextWidth(g);
    GlyphFont(8);
    if (!horizontal_) {
        // This is the degree within the sign, counted from 1. For example, longitude 75.4° gives
        // 75 % 30 + 1 = 16.
        const std::string degree =
            std::to_string(static_cast<int>(Angle0To2Pi(lon) / kDegToRad) % 30 + 1);
        GlyphText(px, yc - cv_.TextHeight(degree), degree, ring.LabelColour);
    }
    // The retrograde "R" sits just below the centre line, under the degree number.
    if (speed < 0) GlyphText(px, yc, "R", ring.LabelColour);
    GlyphFont(12);
}

void PagePainter::Aspects() {
    const AspDefTable& t = *snap_.Page;
    AspectPairRange r;
    r.FirstPln = firstPln_;
    r.LastPln = lastPln_;
    r.AspFromMask = sw_.AspFromMask;
    r.AspToMask = sw_.AspToMask;
    r.AspKinds = sw_.AspKinds;
    r.PointRow = &pointRow_;
    r.Inner = &wheel_.Inner;
    r.Outer = &wheel_.Outer;
    ForEachShownAspect(o_, c_, t, snap_.Aspects, r, [&](int i, int j, int n) {
        // Each chord uses the aspect's light colour; the glyph at its middle inherits that pen
        // colour.
        cv_.SetPenColor(static_cast<Colour>(t.Asp[n].AspColorLight));
        AspectLine(n, i, j);
    });
}

// The chord joins the two points just inside the inner tick radius. A cusp end (above 26) also
// gets a spoke out to R1. The glyph sits at the chord's middle, at distance rr·cos(h) along the
// bisector. For example, points 90° apart put it at about 0.707·rr.
void PagePainter::AspectLine(int n, int i, int j) {
    const AspectMatrix& m = snap_.Aspects;
    const AspectChord ch = KartAspectChord(snap_, o_, c_, snap_.Page->Asp[n], m, i, j,
                                           [this](double lon) { return Angle(lon); });
    if (!ch.Shown) return;
    cv_.SetPenWidth(ch.Thick ? 2 : 1);
    const int rr = wheel_.Inner.TickRadius - 1;
    const QPoint p1 = At(rr, ch.A1), p2 = At(rr, ch.A2);
    Line(p1, p2);
    if (i > 26) Line(p1, At(wheel_.R1, ch.A1));
    if (j > 26) Line(p2, At(wheel_.R1, ch.A2));
    const double h = (ch.A2 - ch.A1) / 2;
    const QPoint mid = At(rr * std::cos(h), ch.A1 + h);
    unsigned char glyph = 0;
    // Only aspect 4 and aspects 6..13 have a printed glyph, and only with the symbol option on.
    if (o_.AspSimCheck) glyph = PrnAspectGlyph(f_, n);
    if (glyph != 0) {
        const std::string g = Char(glyph);
        cv_.SetBrushStyle(BrushStyle::Solid);
        cv_.SetBrushColor(kPrnPaperColor);
        TextOut(mid.x() - cv_.TextWidth(g) / 2, mid.y() - cv_.TextHeight(g) / 2, g, cv_.PenColor());
    }
    rec_.Aspects.push_back({i, j, n, glyph, p1, p2, mid});
}

void PagePainter::NodesPerihelia() {
    const TKart& k = wheel_;
    // every shown point in its row, so hidden points take no marks from later ones
    for (int row = 1; row < rowCount_; ++row) {
        const int i = rowPoint_[row];
        if (i < 1 || i > 26 || !o_.PointElements(i)) continue;
        const int body = c_.HelioMode && i == 1 ? 0 : i;
        const std::string glyph = ObjGlyph(i);
        auto mark = [&](double lon, Colour colour, const std::string& first) {
            const double a = Angle(lon);
            cv_.SetPenColor(colour);
            // Each mark is a line through the whole wheel, from R1 − lh_ to R4 + lh_ on both
            // sides. Its label is drawn at R4 + 3·lh_: the kind letter, then the point's glyph.
            for (double side : {0.0, kPi}) Line(At(k.R1 - lh_, a + side), At(k.R4 + lh_, a + side));
            const QPoint p = At(k.R4 + 3 * lh_, a);
            GlyphText(p.x() - lh_, p.y() - lh_, first, colour);
            GlyphText(p.x(), p.y() - lh_, glyph, colour);
        };
        mark(snap_.Bodies[body][kBodyPerihelion], kNavy, "P");
        mark(snap_.Bodies[body][kBodyNode], kRed, ObjGlyph(11));
        // Only points up to 9 get the equator-pole mark.
        if (i <= 9) mark(snap_.EquatorPoleLon[body], kPrnInnerColor, "N");
    }
    cv_.SetPenColor(kPrnInnerColor);
}

// --- The table of points and cusps ------------------------------------------------------------

void PagePainter::Table() {
    TableColumnWidths();
    const double scale = TableScale();
    const int x0 = 2 * (radius_ + lh_);
    QPainter& painter = cv_.Painter();
    painter.save();
    if (scale < 1) {
        painter.translate(x0, tableTop_);
        painter.scale(scale, scale);
        painter.translate(-x0, -tableTop_);
    }
    tableScale_ = scale;
    TableRows();
    painter.restore();
    rec_.TableScale = scale;
    rec_.TableBox = QRect(x0 + Round((extent_.left() - x0) * scale),
                          tableTop_ + Round((extent_.top() - tableTop_) * scale),
                          Round(extent_.width() * scale), Round(extent_.height() * scale));
}

// Column widths come from sample texts with the widest digits plus an "XX" gap. Accurate mode
// (format 1) includes seconds, and the coarse mode (format 0) does not.
void PagePainter::TableColumnWidths() {
    GlyphFont(12);
    const std::string deg = Char(f_.degreeGlyph);
    if (o_.AccurBox) {
        dmsFormat_ = 1;
        w1_ = cv_.TextWidth("29" + deg + "00'00\"" + Char(f_.signs[8]) + "XX");
        w2_ = cv_.TextWidth("229" + deg + "00'00\"XX");
    } else {
        dmsFormat_ = 0;
        w1_ = cv_.TextWidth("29" + Char(f_.signs[8]) + "00XX");
        w2_ = cv_.TextWidth("229" + deg + "00'XX");
    }
}

void PagePainter::TableRows() {
    // Starting at 1 puts the first row at y = 2·lh_, which is tableTop_. Points appear when either
    // chart shows them, then house rows unless heliocentric.
    int r = 1;
    for (int k = firstPln_; k <= lastPln_; ++k) {
        if (pointRow_[k] == 0 || k == c_.ExterrBody) continue;
        if (!o_.PointShown(k) && !(c_.DoubleChart && o_.PointShown(k, true))) continue;
        PointRow(k, r);
    }
    if (o_.HelioBox) return;
    for (int h = 1; h <= 12; ++h)
        if (o_.HouseShown(h)) HouseRow(h, r);
}

void PagePainter::Extend(int x, int y, std::string_view text) {
    const QRect box(x, y, cv_.TextWidth(text), cv_.TextHeight(text));
    // A null extent starts from the first box.
    extent_ = extent_.isNull() ? box : extent_.united(box);
    cv_.MoveTo(x + box.width(), y);
}

// The table is laid out once with the printer's metrics; when its texts would run past the
// frame (a double chart with the second column, long star names, many rows) it is drawn
// smaller, keeping its top-left corner, so that everything stays on the page.
double PagePainter::TableScale() {
    // For example, x0 2100 on a 3000×2100 page with lh_ 50 gives margin 25 and width room 875. A
    // table 1000 wide then scales to 0.875, while its depth, with room 1975, needs no scaling.
    const int x0 = 2 * (radius_ + lh_);
    tableTop_ = 2 * lh_;
    extent_ = QRect();
    measuring_ = true;
    TableRows();
    measuring_ = false;
    GlyphFont(12);
    // An empty table keeps full size.
    if (extent_.isNull()) return 1;
    const int margin = std::max(lh_ / 2, 4); // clear of the frame's pen
    const double room = width_ - margin - x0, roomDown = height_ - margin - tableTop_;
    const double wide = extent_.right() + 1 - x0, deep = extent_.bottom() + 1 - tableTop_;
    double scale = 1;
    if (wide > room && wide > 0) scale = std::min(scale, room / wide);
    if (deep > roomDown && deep > 0) scale = std::min(scale, roomDown / deep);
    // The scale never drops below 0.05.
    return std::max(scale, 0.05);
}

void PagePainter::PointRow(int k, int& r) {
    ++r;
    int x = 2 * (radius_ + lh_);
    const int y = r * lh_;
    // Rows are recorded only in the drawing pass, with the y they take after scaling.
    if (!measuring_) rec_.Rows.push_back({k, PageY(y), {}, {}});
    const double toArcSec = kRadToArcSec;
    auto label = [&](const std::string& g, Colour colour) {
        // A "]"-bracketed glyph is drawn at 8 points, and a 127-prefixed part glyph gets its
        // circle.
        if (!g.empty() && g[0] == ']') {
            GlyphFont(8);
            GlyphText(x, y, g, colour);
            GlyphFont(12);
        } else {
            GlyphText(x, y, g, colour);
        }
        if (!g.empty() && static_cast<unsigned char>(g[0]) == 127) PartCircle(x, y);
    };
    auto retrograde = [&](Colour colour) {
        const int end = cv_.PenPos().x();
        GlyphFont(8);
        // The small "R" follows the pen and is lowered by half its height.
        GlyphText(end + 2, y + cv_.TextHeight("R") / 2, "R", colour);
        GlyphFont(12);
    };
    // the place, and an approximate Chiron's mark after it
    auto position = [&](double lon, Colour colour, bool outer) {
        if (horizontal_)
            TextOut(x, y, AngleDMSText(lon * toArcSec), colour);
        else
            ZodiacPos(x, y, lon * toArcSec, o_.AccurBox, colour);
        const std::string mark = SnapshotPlaceMark(snap_, k, outer);
        if (!mark.empty()) {
            // in the text face: the glyph face has a sign where "~" stands
            const int at = cv_.PenPos().x() + 2;
            TextFont(kTextFace, 12);
            TextOut(at, y, mark, colour);
            GlyphFont(12);
        }
        if (!measuring_) (outer ? rec_.Rows.back().OuterMark : rec_.Rows.back().InnerMark) = mark;
    };

    const bool second = c_.DoubleChart && o_.PointShown(k, true);
    if (o_.PointShown(k)) {
        // Dignity letters and sign qualities use QOR glyph tables, so they are drawn only with
        // that face.
        if (k <= 16 && o_.AfetBox && f_.faceName == kQorGlyphFace.faceName) PointQualities(k, x, y);
        const std::string g = ObjGlyph(k);
        if (g == "5")
            AsteroidName(x, y, k);
        else
            label(g, kPrnInnerColor);
        if (snap_.Bodies[k][kBodyMotion] < 0 && !o_.HelioBox) retrograde(kPrnInnerColor);
        x += 2 * lh_;
        position(snap_.First.Lon[k], kPrnInnerColor, false);
        x += w1_;
        if (o_.RABox) {
            SecondColumnOfPoint(x, y, k);
            x += w2_;
        }
    } else {
        // When the inner chart hides the point, its columns are skipped so that the outer column
        // stays aligned.
        x += 2 * lh_ + w1_;
        if (o_.RABox) x += w2_;
    }
    if (second) {
        const std::string g = ObjGlyph(k);
        // a body without a glyph is named, as in the first chart's column
        if (g == "5")
            AsteroidName(x, y, k);
        else
            label(g, kPrnOuterColor);
        if (snap_.Second.Speed[k] < 0) retrograde(kPrnOuterColor);
        x += 2 * lh_;
        position(snap_.Second.Lon[k], kPrnOuterColor, true);
        x += w1_;
        if (o_.RABox) {
            // an Arabic part has no coordinates of the second chart; every body has
            if (k <= 14 + snap_.NExtra) {
                const double lon = snap_.Second.Lon[k], lat = snap_.Second.Lat[k];
                switch (o_.CoordColumn) {
                case 0:
                    ZodiacPos(x, y, lon * toArcSec, o_.AccurBox, kPrnOuterColor);
                    break;
                case 1:
                    TextOut(x, y, AngleDMSText(lat * toArcSec), kPrnOuterColor);
                    break;
                case 2:
                case 3: {
                    // Right ascension and declination of the second chart are computed here from
                    // its latitude and longitude.
                    const EquPos e = SnapshotEquatorial(snap_, lat, lon);
                    TextOut(x, y, AngleDMSText((o_.CoordColumn == 2 ? e.ra : e.dec) * toArcSec),
                            kPrnOuterColor);
                    break;
                }
                default:
                    break;
                }
            }
            x += w2_;
        }
    } else if (o_.StarsCheck) {
        StarColumn(x, y, k);
    }
}

void PagePainter::SecondColumnOfPoint(int x, int y, int k) {
    const BodyRec& b = snap_.Bodies[k];
    switch (o_.CoordColumn) {
    case 0:
        ZodiacPos(x, y, b[kBodyLon] * kRadToArcSec, o_.AccurBox, kPrnInnerColor);
        break;
    case 1:
        TextOut(x, y, AngleDMSText(b[kBodyLat] * kRadToArcSec), kPrnInnerColor);
        break;
    case 2:
        TextOut(x, y, AngleDMSText(b[kBodyRA] * kRadToArcSec), kPrnInnerColor);
        break;
    case 3:
        TextOut(x, y, AngleDMSText(b[kBodyDec] * kRadToArcSec), kPrnInnerColor);
        break;
    case 4:
        TextOut(x, y, AngleDMSText(b[kBodyAzimuth] * kRadToArcSec), kPrnInnerColor);
        break;
    case 5:
        TextOut(x, y, AngleDMSText(b[kBodyAltitude] * kRadToArcSec), kPrnInnerColor);
        break;
    default:
        break;
    }
}

void PagePainter::StarColumn(int x, int y, int point) {
    GlyphFont(12);
    const int big = cv_.TextHeight("X");
    TextFont(kNameFace, 8);
    // Lowers the 8-point name by half the height difference, so that it sits centred on the
    // 12-point glyph line.
    const int dy = (big - cv_.TextHeight("X")) / 2;
    const std::string& name = snap_.Near[point].Name;
    if (!name.empty()) TextOut(x, y + dy, name, kPrnInnerColor);
    GlyphFont(12);
}

void PagePainter::HouseRow(int h, int& r) {
    ++r;
    int x = 2 * (radius_ + lh_);
    const int y = r * lh_;
    // For example, house 1 is point 27.
    const int p = 26 + h;
    if (!measuring_) rec_.Rows.push_back({p, PageY(y), {}, {}});
    const double c = snap_.First.Lon[p] * kRadToArcSec;
    if (horizontal_) {
        RightText(x, y, std::to_string(h));
        TextOut(x + 3 * gw_, y, AngleDMSText(c), kPrnInnerColor);
    } else {
        // Houses 1, 4, 7 and 10 are titled "Asc", "IC", "Dsc" and "MC"; the rest show their
        // number.
        const char* title = h == 1 ? "Asc" : h == 4 ? "IC" : h == 7 ? "Dsc" : h == 10 ? "MC" : "";
        RightText(x, y, *title ? std::string(title) : std::to_string(h));
        ZodiacPos(x + 2 * lh_, y, c, o_.AccurBox, kPrnInnerColor);
    }
    x += w1_;
    auto cuspColumn = [&](const ChartPlaces& chart, Colour colour, int at) {
        if (o_.CoordColumn == 0) {
            ZodiacPos(at, y, chart.Lon[p] * kRadToArcSec, o_.AccurBox, colour);
        } else if (o_.CoordColumn == 2) {
            const EquPos e = SnapshotEquatorial(snap_, chart.Lat[p], chart.Lon[p]);
            TextOut(at, y, AngleDMSText(e.ra * kRadToArcSec), colour);
        }
    };
    if (o_.RABox) {
        // The longitude column is indented two glyph widths and right ascension one.
        cuspColumn(snap_.First, kPrnInnerColor, x + (o_.CoordColumn == 0 ? 2 * gw_ : gw_));
        x += w2_;
    }
    if (c_.DoubleChart) {
        // In horizontal mode the second chart's cusp place is left out, but its column width is
        // still taken.
        if (!horizontal_)
            ZodiacPos(x + 4 * lh_, y, snap_.Second.Lon[p] * kRadToArcSec, o_.AccurBox,
                      kPrnOuterColor);
        x += w1_;
        // under the second chart's column of the point rows, clear of the cusp's own place
        if (o_.RABox)
            cuspColumn(snap_.Second, kPrnOuterColor,
                       x + 2 * lh_ + (o_.CoordColumn == 0 ? 2 * gw_ : gw_));
    } else if (o_.StarsCheck) {
        StarColumn(x + 2 * lh_, y, p);
        x += w2_;
    }
}

void PagePainter::AsteroidName(int x, int y, int k) {
    TextFont(kNameFace, 8);
    const std::string name = sv_.BodyFileName ? Trim(sv_.BodyFileName(k + 57)) : std::string();
    // Right-aligns the name to end at x + lh_, lowered by a fifth of a line.
    TextOut(x + lh_ - cv_.TextWidth(name), y + lh_ / 5, name, kPrnInnerColor);
    GlyphFont(12);
}

void PagePainter::PointQualities(int k, int x, int y) {
    const double deg = snap_.First.Lon[k] / kDegToRad;
    // The sign index is clamped to 0..11. When several dignities hold, the last one of the loop
    // wins.
    const int sign = std::clamp(static_cast<int>(deg / 30), 0, 11) + 1;
    int status = 0;
    for (int st = kRulership; st <= kFall; ++st)
        if (o_.Status.Has(st, sign, k)) status = st;
    TextFont(kTextFace, 10);
    // Letter, cross and element take the three line-widths left of the glyph.
    TextOut(x - 3 * lh_, y, PrnDignityLetter(status, s_.EnglishMode), kPrnInnerColor);
    GlyphFont(12);
    TextOut(x - 2 * lh_, y, Char(kQorCrossGlyphs[(sign - 1) % 3]), kPrnInnerColor);
    TextOut(x - lh_, y, Char(kQorElementGlyphs[(sign - 1) % 4]), kPrnInnerColor);
}

// --- Texts ------------------------------------------------------------------------------------

void PagePainter::SecondChartTitle() {
    TextFont(kTextFace, 12);
    const DatRecNameDateTime ndt = GetDatRecNameDateTime(snap_.SecondChart.Data);
    const std::string title = chart::SecondChartTitle(s_, snap_.SecondChart, c_.MethodText);
    // With an empty title, an "X" still gives the line height, so the date line keeps its place.
    const int t = cv_.TextHeight(title.empty() ? "X" : title);
    TextOut(radius_, t + 5, title, kPrnOuterColor);
    TextOut(radius_, 2 * t + 5, ndt.date + "  " + ndt.time, kPrnOuterColor);
}

void PagePainter::Header() {
    TextFont(kTextFace, 12);
    cv_.SetBrushStyle(BrushStyle::Solid);
    cv_.SetBrushColor(kPrnPaperColor);
    if (c_.HoraryChart) TextOut(radius_, lh_, GetMsgText(s_, 11), kPrnInnerColor);
    const std::string line = KartDataLine(s_, o_, c_);
    TextOut(lh_, 5, line, kPrnInnerColor);
    // After the font change, y ends as 5 plus the difference between the 12-point and 8-point
    // heights. Each further line then steps one lh_ down.
    int y = 5 + cv_.TextHeight("X");
    TextFont(kTextFace, 8);
    y -= cv_.TextHeight("X");
    if (o_.SystemsBox) {
        y += lh_;
        if (o_.HelioBox) {
            TextOut(lh_, y, GetMsgText(s_, 12), kPrnInnerColor);
        } else if (horizontal_) {
            TextOut(lh_, y, GetMsgText(s_, 80), kPrnInnerColor);
        } else {
            TextOut(lh_, y, c_.HouseSystemName, kPrnInnerColor);
            y += lh_;
            TextOut(lh_, y, GetMsgText(s_, c_.HorParallax ? 13 : 14), kPrnInnerColor);
        }
    }
    if (c_.ExterrBody != 0) {
        y += lh_;
        const Wording words = WithNames(s_, false, false);
        // The exterr body's name goes one more line below its own step.
        TextOut(lh_, y + lh_, Trim(BodyName(words, c_.ExterrBody)), kPrnInnerColor);
    }
    const std::string stamp = "QOR 5.12";
    TextOut(5, height_ - cv_.TextHeight(stamp) - 5, stamp, kPrnInnerColor);
    TextFont(kTextFace, 12);
}

} // namespace

// Returns kWinstarGlyphFace only when it was chosen and the face check passes; otherwise it
// returns the QOR face.
const GlyphFaceTable& PrintGlyphFace(ProgramState& s, bool winstarChosen) {
    if (winstarChosen && ui::CheckGlyphFace(s, std::string(kWinstarGlyphFace.faceName)))
        return kWinstarGlyphFace;
    return kQorGlyphFace;
}

std::string PrnObjGlyph(const ChartSnapshot& snap, const GlyphFaceTable& face, int k) {
    if (k < 1 || k > 36) return {};
    // Arabic parts follow the 14 bodies and the extra bodies. For example, with NExtra 2, point 18
    // is part 2, and it is returned prefixed with 127 if that part is active and in the table.
    const int part = k - 14 - snap.NExtra;
    if (part >= 1 && part <= snap.ActiveParts && part < static_cast<int>(snap.ParsGlyphs.size()))
        return std::string(1, '\x7F') + snap.ParsGlyphs[part];
    // In a face other than QOR's, point 15 is wrapped in "]" and "[", which callers draw at a
    // smaller size.
    if (k == 15 && face.faceName != kQorGlyphFace.faceName)
        return std::string("]") + Char(face.points[15]) + "[";
    return Char(face.points[k]);
}

unsigned char PrnAspectGlyph(const GlyphFaceTable& face, int n) {
    if (n == 4 || (n >= 6 && n <= 13)) return face.aspects[n];
    return 0;
}

std::string PrnDignityLetter(int status, bool english) {
    static const char* const eng[5] = {" ", "R", "D", "E", "F"};
    static const std::string rus[5] = {" ", Cp("О"), Cp("И"), Cp("э"), Cp("п")};
    // An out-of-range status falls back to the blank.
    if (status < 0 || status > 4) status = 0;
    return english ? std::string(eng[status]) : rus[status];
}

bool PrintKart(ProgramState& s, const KartOptions& o, const KartChartState& chart,
               const KartServices& services, const GlyphFaceTable& face, QPaintDevice& device,
               PrintedPage* record) {
    // Returns false without drawing when the chart is not ready, there is no snapshot, or the
    // canvas cannot start. The record is cleared before the canvas check, so a failed start leaves
    // it empty.
    if (!chart.Ready || !services.Snapshot) return false;
    PrintedPage own;
    PrintedPage& rec = record ? *record : own;
    rec = PrintedPage{};
    Canvas cv(device);
    if (!cv.Active()) return false;
    PagePainter(s, o, chart, services, face, cv, rec).Draw();
    // The result is the canvas's own success at ending. Without a caller's record, the page log is
    // thrown away.
    return cv.End();
}

} // namespace qor::chart
