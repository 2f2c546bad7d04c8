/*
 * Turns a chart's planet places into astro-carto-graphy lines and draws them on the world map.
 * AcgInputOf reads the chart state into an AcgInput, and it takes any applied parallax back out.
 * ComputeAcgLines turns that input into horizon curves of 360 latitudes each and into meridian
 * longitudes. DrawAcgLines then paints the planet curves, then the meridians, then the house
 * curves, through one AcgPainter. The painter maps radians to pixels, splits a curve wherever it
 * jumps across the map's seam, and spaces the labels through one AcgLabelSlots that lasts for the
 * whole drawing. Each label placed is also returned as an AcgLabelSpot.
 */
#include "geo/AcgLines.h"

#include "core/AstroDat.h"
#include "core/AstroMath.h"
#include "core/Ephemeris.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr double kStep = kPi / 6; // one aspect step, 30°
// The map's units are 600 to the degree, so this turns radians into map units.
constexpr double kRadToUnits = 180.0 * 600.0 / kPi;

// The cosine and sine of each whole degree of longitude 0..359, as every curve takes them.
const std::array<std::pair<double, double>, 360>& DegreeCosSin() {
    // The table is built once, on the first call, and then shared by every curve.
    static const auto table = [] {
        std::array<std::pair<double, double>, 360> t{};
        for (int k = 0; k < 360; ++k) {
            const double l = k * kDegToRad;
            t[static_cast<std::size_t>(k)] = {std::cos(l), std::sin(l)};
        }
        return t;
    }();
    return table;
}

// The curve of the points where (ra, dec) stands on the horizon: for each longitude L the
// latitude φ with cos φ cos δ cos H + sin φ sin δ = 0, H = L + GST − α the hour angle.
std::vector<std::pair<double, double>> HorizonCurve(double gst, double ra, double dec) {
    // With g = GST − α, the hour angle is H = L + g. Then cos L·a + sin L·b works out to cos δ·cos
    // H, so the latitude is φ = atan(−cos δ cos H / sin δ).
    const double g = gst - ra;
    const double a = std::cos(dec) * std::cos(-g), b = std::cos(dec) * std::sin(-g);
    double c = std::sin(dec);
    // A point with declination exactly 0 would divide by zero. The tiny c keeps the division
    // finite, and the latitudes then go to about ±90° wherever cos H is not 0.
    if (c == 0) c = 1e-29;
    std::vector<std::pair<double, double>> pts;
    pts.reserve(360);
    const auto& cs = DegreeCosSin();
    for (int k = 0; k < 360; ++k) {
        const auto [cosL, sinL] = cs[static_cast<std::size_t>(k)];
        // atan returns values in (−π/2, π/2), so each longitude has exactly one latitude and the
        // curve is a function of longitude.
        pts.emplace_back(k * kDegToRad, std::atan(-(cosL * a + sinL * b) / c));
    }
    return pts;
}

bool Chosen(const AcgInput& in, int planet) {
    const std::size_t i = static_cast<std::size_t>(planet - 1);
    // A mask shorter than the planet's index leaves that planet unchosen; only '|' chooses it.
    return i < in.planetMask.size() && in.planetMask[i] == '|';
}

} // namespace

char AcgAspectChar(int step) {
    // Only the size of the step counts, so −3 and 3 both give '7'. The steps 1 and 5, and any
    // others, give a blank.
    switch (std::abs(step)) {
    case 0:
        return '0';
    case 2:
        return '5';
    case 3:
        return '7';
    case 4:
        return '9';
    case 6:
        return '=';
    default:
        return ' ';
    }
}

AcgLines ComputeAcgLines(const AcgInput& in) {
    AcgLines out;
    // Taking the chart's east longitude away from the local sidereal time gives the sidereal time
    // at Greenwich.
    const double gst = in.lst - in.chartLong;
    for (int i = 1; i <= 10; ++i) {
        if (!in.ascDsc || !Chosen(in, i)) continue;
        const double ra = in.ra[static_cast<std::size_t>(i)];
        const double dec = in.dec[static_cast<std::size_t>(i)];
        // The hour angle is 0 where L = α − GST, so R is the planet's culmination longitude. Its
        // aspect curves keep this same R.
        const double r = Angle0To2Pi(ra - gst);
        // Curves are made only for the forward shifts of 0, 60, 90 and 120°. The label code later
        // tells the rising half from the setting half.
        for (int a : {0, 2, 3, 4}) {
            if (a != 0 && !in.majorAspects) continue;
            AcgCurve c;
            c.planet = i;
            c.aspect = a;
            // A curve label has three characters: the glyph, the aspect mark, and a closing byte.
            // That byte differs from the one meridian labels end with.
            c.label = in.glyph[static_cast<std::size_t>(i)] + AcgAspectChar(a) + '\x0E';
            c.reference = r;
            // The aspect point has its right ascension moved back by the aspect. For example, a
            // square (3 steps) moves it back 90°.
            c.ra = Angle0To2Pi(ra - a * kStep);
            c.dec = dec;
            c.points = HorizonCurve(gst, c.ra, dec);
            out.curves.push_back(std::move(c));
        }
    }
    for (int i = 1; i <= 10; ++i) {
        if (!in.mcIc || !Chosen(in, i)) continue;
        const double ra = in.ra[static_cast<std::size_t>(i)];
        // Skipping ±1 and ±5 leaves the steps −4, −3, −2, 0, 2, 3, 4 and 6. Without majorAspects
        // only 0 (MC) and 6 (IC) remain.
        for (int a = -5; a <= 6; ++a) {
            if (std::abs(a) == 1 || std::abs(a) == 5) continue;
            if (!in.majorAspects && a != 0 && a != 6) continue;
            AcgMeridian m;
            m.planet = i;
            m.aspect = a;
            m.label = in.glyph[static_cast<std::size_t>(i)] + AcgAspectChar(a) + '\x0F';
            // For example, a = 6 moves the point 180°, so the meridian lies where the planet
            // anti-culminates.
            m.longitude = Angle0To2Pi(Angle0To2Pi(ra - a * kStep) - gst);
            out.meridians.push_back(std::move(m));
        }
    }
    if (in.houses) {
        for (int h = 1; h <= 6; ++h) {
            AcgCurve c;
            c.aspect = h;
            c.label = std::to_string(h);
            c.ra = in.houseRa[static_cast<std::size_t>(h)];
            c.dec = in.houseDec[static_cast<std::size_t>(h)];
            // This reference is not wrapped and may be negative. Label wraps the difference to
            // (−π, π] before it uses it.
            c.reference = c.ra - gst;
            c.points = HorizonCurve(gst, c.ra, c.dec);
            out.curves.push_back(std::move(c));
        }
    }
    return out;
}

AcgInput AcgInputOf(const AstroDat& s, bool parallaxApplied) {
    AcgInput in;
    in.lst = LocalSiderealRad(s);
    in.chartLong = s.ChartLong;
    for (int i = 1; i <= 10; ++i) {
        const BodyRec& b = s.Bodies[static_cast<std::size_t>(i)];
        double ra = b[kBodyRA], dec = b[kBodyDec];
        if (parallaxApplied) {
            // Back from the observer to the Earth's centre: the topocentric vector plus the
            // observer's (the inverse of the parallax the chart applied).
            const double k = kAstronomicalUnitKm / kEarthRadiusKm;
            // The distance is given in astronomical units; multiplying by k turns it into Earth
            // radii, the scale the observer's vector is added in.
            const double r = b[kBodyDistance] * k;
            // The correction is made only for bodies within 30 AU that have a positive distance.
            // Farther bodies keep their places as they are.
            if (b[kBodyDistance] <= 30 && r > 0) {
                const ObserverPlace o = ObserverOf(s, in.lst);
                const double x = r * std::cos(dec) * std::cos(ra) + o.x;
                const double y = r * std::cos(dec) * std::sin(ra) + o.y;
                const double z = r * std::sin(dec) + o.z;
                ra = ArcTan2Pos(y, x);
                dec = std::atan2(z, std::hypot(x, y));
            }
        }
        in.ra[static_cast<std::size_t>(i)] = ra;
        in.dec[static_cast<std::size_t>(i)] = dec;
    }
    for (int h = 1; h <= 6; ++h) {
        // the point a quarter beyond the cusp, on the ecliptic, with the true obliquity
        const double lon = s.PlanetLon[static_cast<std::size_t>(26 + h)] + kPi / 2;
        const EquPos q = EclToEquOf(s.SinEps, s.CosEps, 0.0, 1.0, lon);
        in.houseRa[static_cast<std::size_t>(h)] = q.ra;
        in.houseDec[static_cast<std::size_t>(h)] = q.dec;
    }
    return in;
}

// --- Label slots ------------------------------------------------------------------------------

void AcgLabelSlots::Reset() {
    // A slot holding −1 counts as free. Both SpaceX and SpaceXY fill only free slots.
    curveX.fill(-1);
    meridianX.fill(-1);
    points.fill({-1, -1});
}

int AcgLabelSlots::SpaceX(std::array<int, 80>& taken, int x) {
    // Each pass pushes x out of the first recorded label it falls within 10 pixels of. With a
    // label recorded at 100, x = 105 goes to 110 and x = 95 goes to 90. After three passes x may
    // still overlap another label.
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (int x0 : taken) {
            if (x0 < 0) continue;
            if (x0 <= x && x < x0 + 10) {
                x = x0 + 10;
                moved = true;
                break;
            }
            if (x0 - 10 <= x && x < x0) {
                x = x0 - 10;
                moved = true;
                break;
            }
        }
        if (!moved) break;
    }
    // When all 80 slots are taken, the x is still returned but is no longer recorded.
    for (int& slot : taken)
        if (slot < 0) {
            slot = x;
            break;
        }
    return x;
}

int AcgLabelSlots::SpaceXY(int x, int y, int middleX) {
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (const auto& [x0, y0] : points) {
            if (x0 < 0) continue;
            // Two points count as clashing only when their x is exactly the same and their y is
            // less than 40 apart. With middleX 400, a point at (16, 200) next to a recorded (16,
            // 220) moves to x = 26.
            if (x0 == x && std::abs(y - y0) < 40) {
                x += x < middleX ? 10 : -10;
                moved = true;
                break;
            }
        }
        if (!moved) break;
    }
    for (auto& slot : points)
        if (slot.first < 0) {
            slot = {x, y};
            break;
        }
    return x;
}

// --- Drawing ----------------------------------------------------------------------------------

namespace {

class AcgPainter {
public:
    AcgPainter(const GeoMapView& v, ui::Colour line, ui::Colour label, ui::Canvas& cv,
               ui::Font16State& font, bool directFills)
        : v_(v), line_(line), label_(label), cv_(cv), font_(font),
          directFills_(directFills && FillsAsStroked(cv)) {}

    // The curve as polylines, one per run between jumps across the map's seam.
    void Curve(const AcgCurve& c) {
        if (c.points.empty()) return;
        cv_.SetPenColor(line_);
        QPolygon run;
        QPoint prev = Pixel(c.points.front().first, c.points.front().second);
        run << prev;
        auto step = [&](double lon, double lat) {
            const QPoint p = Pixel(lon, lat);
            Label(c, lon, lat, prev, p);
            // A jump of 300 pixels or more means the curve crossed the map's seam. The run drawn
            // so far is drawn, and a new run starts at p.
            if (std::abs(p.x() - prev.x()) >= 300) {
                Flush(run);
                run.clear();
            }
            run << p;
            prev = p;
        };
        for (std::size_t k = 1; k < c.points.size(); ++k)
            step(c.points[k].first, c.points[k].second);
        // The last step joins the final point back to the first, which closes the curve and gives
        // Label that segment too.
        step(c.points.front().first, c.points.front().second); // closed
        Flush(run);
        // The canvas's pen position is left at the curve's last point.
        cv_.MoveTo(prev.x(), prev.y());
    }

    void Meridian(const AcgMeridian& m) {
        const int x = Pixel(m.longitude, 0).x();
        cv_.SetPenColor(line_);
        // The column reaches the row above mapHeight; fillRect's height of bottom − top covers
        // rows top through bottom − 1.
        const int top = v_.topMargin, bottom = v_.mapHeight - 1;
        QPainter& p = cv_.Painter();
        if (directFills_ && bottom > top) {
            // What the stroker sets for this line: the column from its upper end to the pixel
            // above its lower end (a flat cap leaves the last pixel), clipped to the picture.
            p.fillRect(QRect(x, top, 1, bottom - top), p.pen().color());
        } else {
            p.drawLine(x, top, x, bottom);
        }
        const int lx = spacing.SpaceX(spacing.meridianX, x);
        const int h = v_.mapHeight;
        // The meridian label stands in a column that starts 44 pixels above the map's height, 2
        // pixels left of the spaced x.
        Glyphs(lx - 2, h - 44, m.label, true);
        spots.push_back({lx - 2, h - 44, m.label, true});
    }

    AcgLabelSlots spacing;
    std::vector<AcgLabelSpot> spots;

private:
    QPoint Pixel(double lon, double lat) const {
        // east of the view's left edge, within one turn: up to a turn beyond by one exact
        // subtraction (what fmod gives there), else by fmod
        const double turn = kGeoFullTurn;
        double dx = lon * kRadToUnits - v_.view.left;
        // Values already within [0, turn) stay as they are. Values one turn over lose one whole
        // turn, and any others go through fmod, which can leave a negative remainder.
        if (dx >= turn && dx < 2 * turn)
            dx -= turn;
        else if (!(dx >= 0 && dx < turn))
            dx = std::fmod(dx, turn);
        if (dx < 0) dx += kGeoFullTurn;
        // At level 2 and above, points more than half a turn east are moved west of the left edge
        // instead of wrapping round to the right.
        if (v_.level >= 2 && dx > kGeoHalfTurn) dx -= kGeoFullTurn;
        const double y = (lat * kRadToUnits - v_.view.top) * v_.scaleY;
        // The clamp keeps far-off points within int range before they are rounded.
        return QPoint(RoundPixel(std::clamp(dx * v_.scaleX, -1e6, 1e6)) + v_.leftMargin,
                      RoundPixel(std::clamp(y, -1e6, 1e6)) + v_.topMargin);
    }

    void Flush(const QPolygon& run) {
        // A run of a single point is not drawn.
        if (run.size() >= 2) cv_.Painter().drawPolyline(run);
    }

    void Label(const AcgCurve& c, double lon, double lat, QPoint p0, QPoint p1) {
        const int x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y();
        const int ym = (v_.topMargin + v_.mapHeight) / 2;
        // The segment crosses the middle row when one end is at or above ym and the other is below
        // it.
        const bool crosses = (y1 - ym < 1 && y0 - ym > 0) || (y1 - ym >= 1 && y0 - ym <= 0);
        if (!crosses || y0 == y1 || std::abs(x1 - x0) >= 300) return;
        // This interpolates the x where the segment meets ym. For (100, 280) to (110, 300) with ym
        // = 290, x = 100 − (−10)(−10)/(−20) = 105.
        int x = static_cast<int>(std::lround(x0 - (x0 - x1) * double(y0 - ym) / (y0 - y1)));
        int y = ym;
        bool middle = true;
        // A crossing up to 300 pixels past the right edge is pinned 16 pixels inside that edge.
        // Its y is interpolated at that x and then pulled towards ym by 0.3 × the latitude in
        // radians.
        if (x + 16 > v_.mapWidth && x + 16 - v_.mapWidth < 300) {
            // A vertical segment cannot be interpolated at another x, so it gets no label.
            if (x0 == x1) return;
            x = v_.mapWidth - 16;
            const int yr =
                static_cast<int>(std::lround(y0 - (y0 - y1) * double(x0 - x) / (x0 - x1)));
            y = yr + static_cast<int>(std::lround((ym - yr) * 0.3 * lat));
            middle = false;
        } else if (x < v_.leftMargin && v_.leftMargin - x < 300) {
            if (x0 == x1) return;
            x = v_.leftMargin;
            y = y0 - static_cast<int>(std::lround((y0 - y1) * double(x0 - x) / (x0 - x1)));
            middle = false;
        }
        std::string text = c.label;
        if (c.planet == 0) {
            int h = std::atoi(text.c_str());
            // Cusps 1..3 are first named as 7..9, then set by the side of R. For example, house 1
            // at d = −0.6 (below −30°) becomes 1, "Asc", and elsewhere it is 7, "Dsc". House 4 at
            // d = 0.6 becomes 10, "MC".
            if (h >= 1 && h <= 3) h += 6;
            const double d = AngleToPlusPi(lon - c.reference);
            if (d <= -kPi / 6 && h >= 7 && h <= 9) h -= 6;
            if (d > kPi / 6 && h >= 4 && h <= 6) h += 6;
            text = h == 1    ? "Asc"
                   : h == 4  ? "IC"
                   : h == 7  ? "Dsc"
                   : h == 10 ? "MC"
                             : std::to_string(h);
            // House labels are written as plain text with a clear brush, without spacing, and the
            // solid brush is then restored.
            cv_.SetBrushStyle(ui::BrushStyle::Clear);
            cv_.SetFontColor(label_);
            cv_.TextOut(x, y, text);
            cv_.SetBrushStyle(ui::BrushStyle::Solid);
            spots.push_back({x, y, text, false});
            return;
        }
        // The setting half (east of R): conjunction and sextile become their setting marks.
        const double d = AngleToPlusPi(lon - c.reference);
        if (text.size() >= 2) {
            // The aspect mark is the next-to-last character, before the closing byte. West of R, a
            // '9' turns into '5'.
            char& a = text[text.size() - 2];
            if (d > 0) {
                if (a == '0')
                    a = '=';
                else if (a == '5')
                    a = '9';
            } else if (a == '9') {
                a = '5';
            }
        }
        // Labels on the middle row are spaced by x alone. Labels pinned to an edge are spaced as
        // points, moved towards the map's middle.
        x = middle ? spacing.SpaceX(spacing.curveX, x)
                   : spacing.SpaceXY(x, y, (v_.leftMargin + v_.mapWidth) / 2);
        // The glyph column starts one row above the crossing point.
        Glyphs(x, y - 14, text, false);
        spots.push_back({x, y, text, false});
    }

    // The label's glyphs one below the other, 14 pixels apart, from (x, top).
    void Glyphs(int x, int top, const std::string& text, bool) {
        const uint8_t mode = font_.Font16BackMode;
        // The font's background mode is switched off while the glyphs are drawn and restored
        // afterwards.
        font_.Font16BackMode = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            ui::DrawFont16Text(font_, x, top + 14 * static_cast<int>(i), text.substr(i, 1), label_,
                               cv_);
        font_.Font16BackMode = mode;
    }

    // Whether a filled rectangle in the pen's colour sets the very pixels the pen's lines set:
    // a solid opaque pen of one pixel, aliased, painted over as it is (no clip, no transform,
    // full opacity).
    static bool FillsAsStroked(ui::Canvas& cv) {
        const QPainter& p = cv.Painter();
        const QPen& pen = p.pen();
        return cv.PaintsPlainly() && pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 &&
               pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
               !p.testRenderHint(QPainter::Antialiasing);
    }

    const GeoMapView& v_;
    ui::Colour line_, label_;
    ui::Canvas& cv_;
    ui::Font16State& font_;
    bool directFills_;
};

} // namespace

std::vector<AcgLabelSpot> DrawAcgLines(const AcgLines& lines, const GeoMapView& v,
                                       ui::Colour lineColour, ui::Colour labelColour,
                                       ui::Canvas& cv, ui::Font16State& font, bool directFills) {
    // The pen has to be set before the painter is built, because its constructor checks this pen
    // to decide on direct fills.
    cv.SetPenWidth(1);
    cv.SetPenColor(lineColour);
    AcgPainter p(v, lineColour, labelColour, cv, font, directFills);
    // The order is planet curves, then meridians, then house curves, so the house labels end up
    // drawn on top.
    for (const AcgCurve& c : lines.curves)
        if (c.planet != 0) p.Curve(c);
    for (const AcgMeridian& m : lines.meridians) p.Meridian(m);
    for (const AcgCurve& c : lines.curves)
        if (c.planet == 0) p.Curve(c);
    return p.spots;
}

} // namespace qor
