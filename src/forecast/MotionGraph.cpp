/*
 * Draws the motion graphs into a canvas: transit graphs from a year of daily ephemeris records (a
 * month or a year), decade graphs from century files of monthly records, and progressed or
 * directed charts over a year or decades. Each entry point checks its kind and period, builds a
 * MotionGeometry and a Plot, then calls Head, the axes, Verticals, NatalMarks, a run of Row calls
 * and Finish, in that order. The axes set the graph's bottom edge that the later calls draw down
 * to. Row joins each body's points with CurveSegments and records them, the labels and the sample
 * count in the returned MotionResult.
 */
#include "forecast/MotionGraph.h"

#include "core/AstroMath.h"
#include "core/ContextStack.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/PlutoTable.h"
#include "core/Stepping.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor::forecast {

using ui::Canvas;
using ui::Colour;

namespace {

// One spec for each harmonic item, read only through HarmonicOf. Column scales longitude by 360
// over the spec's degrees, so a 90° spec wraps the circle four times across the width.
constexpr std::array<HarmonicSpec, 5> kHarmonics = {{
    {360, 12, 60, 3},
    {90, 9, 80, 5},
    {60, 12, 60, 5},
    {45, 9, 80, 5},
    {30, 10, 70, 3},
}};

// Colours $00BBGGRR.
constexpr Colour kGraphGrey = 0x808080;
// Red is used for body 1's curve and glyphs; black is used for every other work body.
constexpr Colour kGraphRed = 0x0000FF;
// Green is used for the natal verticals, the natal glyphs and the house labels.
constexpr Colour kGraphGreen = 0x008000;

// Bodies are numbered 1 to 15. The arrays in Plot are indexed by body number, so entry 0 is left
// unused.
constexpr int kBodiesDrawn = 15;

// Picker strings are 1-based, one character for each body or house. A '*' deselects an entry, and
// an index past the string's end counts as not chosen. For example, with "1*3", body 2 and body 4
// are off.
bool Chosen(const std::string& picker, int i) {
    return i >= 1 && i <= static_cast<int>(picker.size()) &&
           picker[static_cast<std::size_t>(i - 1)] != '*';
}

// One drawing's state: the geometry, the edges and each body's previous point.
struct Plot {
    // The references are bound at construction; the Plot must not outlive the canvas, font,
    // geometry or choices it was built with.
    Canvas& cv;
    const ui::Font16State& font;
    const MotionGeometry& g;
    const MotionChoices& c;
    // This is the y of the last horizontal line drawn. Verticals and NatalMarks draw down to it,
    // and the sample loops stop there, so the axes must be drawn first.
    int yEnd = 0;
    bool natalShown = false;
    // This is the last point of each body's curve, used as the start of its next segment.
    std::array<QPoint, 17> prev{};
    std::array<bool, 17> hasPrev{}; // the body's curve has a previous point to join
    bool leftOut = false;           // a chosen body had no place somewhere: say why
    // These are the glyph labels at the top and the bottom of the graph. Top holds the natal
    // bodies when any natal mark is shown, and the first row's work bodies otherwise.
    std::vector<GlyphLabel> top, bottom;

    void HLine(int y) {
        cv.SetPenColor(kGraphGrey);
        cv.MoveTo(kGraphLeftX, y);
        cv.LineTo(g.XRight(), y);
        // Every axis routine ends on its last line, so yEnd becomes the graph's bottom edge.
        yEnd = y;
    }
    void Label(int x, int y, const std::string& text) {
        cv.SetFontColor(ui::kBlack);
        cv.TextOut(x, y, text);
    }
    // Title and degree labels; the time axis's rows come from the caller, then the verticals.
    void Head(const std::string& title) {
        cv.SetPenColor(ui::kBlack);
        Label(32, 2, title);
        const int n = g.harm.divisions;
        // The degree labels use integer division. For example, 90 degrees over 9 divisions labels
        // 0, 10, … 90.
        for (int i = 0; i <= n; ++i)
            Label(RoundEvenInt(i * g.divisionWidth + 32), 20, IntToStrW(i * g.harm.degrees / n, 2));
    }
    void Verticals() {
        const int n = g.harm.divisions;
        cv.SetPenColor(kGraphGrey);
        for (int i = 0; i <= n; ++i) {
            const int x = RoundEvenInt(i * g.divisionWidth + kGraphLeftX);
            cv.MoveTo(x, g.y0);
            cv.LineTo(x, yEnd);
        }
        // The dotted minor lines run from the left edge in steps of a division over minor. The
        // loop draws n × minor of them, so the last minor line falls one step short of the right
        // edge.
        const int minor = g.harm.minorDivisions;
        QPolygon dots;
        for (int j = 1; j <= n * minor; ++j) {
            const int x = RoundEvenInt(g.divisionWidth / minor * (j - 1) + kGraphLeftX);
            for (int y = g.y0; y < yEnd; y += 3) dots << QPoint(x, y);
        }
        cv.SetPixels(dots, kGraphGrey);
    }
    // A grey pixel at every third x of a row from x0 (the 11th and 21st of a month, the
    // thirds of a year).
    void DottedRow(int y, int x0 = kGraphLeftX + 1, int limitOffset = -1) {
        // The default offset of -1 stops the dots one pixel short of the right edge; DecadeAxes
        // passes 0.
        const double limit = g.harm.divisions * g.divisionWidth + kGraphLeftX + limitOffset;
        QPolygon dots;
        for (int x = x0; x < limit; x += 3) dots << QPoint(x, y);
        cv.SetPixels(dots, kGraphGrey);
    }

    // A row a day of a month (day numbers on the left).
    void MonthAxes(int rows, double rowHeight) {
        // The loop runs rows + 1 times. The extra line closes the last day, and it gets no number.
        for (int d = 1; d <= rows + 1; ++d) {
            const int y = RoundEvenInt((d - 1) * rowHeight + g.y0);
            if (d <= rows) Label(10, y + 2, IntToStrW(d, 2));
            HLine(y);
        }
    }
    // The months of a year, with the 11th and 21st dotted.
    void YearAxes(int year) {
        int daysBefore = 0;
        // There are thirteen lines, one for the start of each month and one for the year's end.
        // Each month's line is placed by the days before it, so a line's height follows the
        // month's length.
        for (int m = 1; m <= 13; ++m) {
            const int y = RoundEvenInt(daysBefore * g.dayHeight + g.y0);
            if (m <= 12) Label(0, y + 2, IntToStrW(m, 3));
            HLine(y);
            if (m <= 12) {
                DottedRow(y + RoundEvenInt(10 * g.dayHeight));
                DottedRow(y + RoundEvenInt(20 * g.dayHeight));
                daysBefore += DaysInMonth(year, m);
            }
        }
    }
    // A row a year from `first`; rows high enough get dotted thirds.
    void DecadeAxes(int rows, double rowHeight, int first) {
        for (int k = 1; k <= rows + 1; ++k) {
            const int y = RoundEvenInt((k - 1) * rowHeight + g.y0);
            Label(2, y - 2, IntToStrW(first + k - 1, 4));
            HLine(y);
            // Thirds are dotted only when a row is taller than 15 pixels. Otherwise the dots would
            // crowd the year lines.
            if (k <= rows && rowHeight > 15)
                for (const double third : {rowHeight / 3, 2 * rowHeight / 3})
                    DottedRow(RoundEvenInt(y + third), kGraphLeftX, 0);
        }
    }

    void DrawLabels(std::vector<GlyphLabel>& list, int mode, int yTop, int yBottom) {
        // SpreadGlyphLabels overwrites trueX with the incoming placedX. Callers therefore put the
        // body's true column in placedX.
        list = SpreadGlyphLabels(list);
        for (const GlyphLabel& l : list) {
            if (l.body == 0) continue;
            // Mode 2, used for natal marks, keeps the pen the caller set, which is green. Modes 0
            // and 1 colour the glyph by body.
            if (mode != 2) cv.SetPenColor(l.body == 1 ? kGraphRed : ui::kBlack);
            const Colour colour = cv.PenColor();
            const char glyph = BodyGlyph(l.body);
            // Mode 1 hangs glyphs below yBottom. Every other mode stands them above yTop. A leader
            // line runs from the true column to the spread one, and the glyph is centred by
            // shifting it 8 pixels left.
            if (mode == 1) {
                cv.MoveTo(l.trueX, yBottom);
                cv.LineTo(l.placedX, yBottom + 5);
                ui::DrawFont16Text(font, l.placedX - 8, yBottom + 6, std::string(1, glyph), colour,
                                   cv);
            } else {
                cv.MoveTo(l.trueX, yTop);
                cv.LineTo(l.placedX, yTop - 5);
                ui::DrawFont16Text(font, l.placedX - 8, yTop - 16, std::string(1, glyph), colour,
                                   cv);
            }
        }
    }

    void NatalMarks(const PointArray& natal) {
        if (!natalShown) return;
        cv.SetPenColor(kGraphGreen);
        // The natal glyphs replace the top list. Because natalShown is set, Row adds no work
        // bodies to it afterwards.
        top.clear();
        for (int i = 1; i <= kBodiesDrawn; ++i) {
            if (!Chosen(c.natal, i)) continue;
            const double lon = natal[static_cast<std::size_t>(i)];
            // A chosen natal body without a place gets no vertical. It still sets leftOut, so
            // Finish prints the note.
            if (!HasPlace(lon)) {
                leftOut = true;
                continue;
            }
            const int x = g.Column(lon);
            cv.MoveTo(x, g.y0);
            cv.LineTo(x, yEnd);
            top.push_back({i, x, x});
        }
        DrawLabels(top, 2, g.y0, yEnd);
        // The pen is set again because DrawLabels may have left it changed.
        cv.SetPenColor(kGraphGreen);
        for (int h = 1; h <= 12; ++h) {
            if (!Chosen(c.houses, h)) continue;
            // The house cusps sit at index 26 + h of the natal array. They are drawn without a
            // HasPlace check.
            const int x = g.Column(natal[static_cast<std::size_t>(26 + h)]);
            cv.MoveTo(x, g.y0);
            cv.LineTo(x, yEnd);
            const std::string label = h == 1    ? "Asc"
                                      : h == 4  ? "IC"
                                      : h == 7  ? "Dsc"
                                      : h == 10 ? "MC"
                                                : std::to_string(h);
            cv.SetFontColor(kGraphGreen);
            cv.TextOut(x - 6, g.y0 - 28, label);
        }
    }

    // One row of samples at height y; lonOf(i) is body i's longitude. A body without a place
    // (kNoPlace) gets no point there, and its curve breaks.
    template <class LonOf> void Row(int y, LonOf lonOf, MotionResult& out) {
        for (int i = 1; i <= kBodiesDrawn; ++i) {
            if (!Chosen(c.work, i)) continue;
            const auto n = static_cast<std::size_t>(i);
            const double lon = lonOf(i);
            if (!HasPlace(lon)) {
                // Clearing hasPrev breaks the curve, so the body's next placed point starts a
                // fresh line and is not joined across the gap.
                hasPrev[n] = false;
                leftOut = true;
                continue;
            }
            cv.SetPenColor(i == 1 ? kGraphRed : ui::kBlack);
            const int x = g.Column(lon);
            const QPoint next(x, y);
            if (hasPrev[n])
                for (const Segment& seg : CurveSegments(g, i, prev[n], next)) {
                    cv.MoveTo(seg.from.x(), seg.from.y());
                    cv.LineTo(seg.to.x(), seg.to.y());
                }
            // The top labels come from the first row only, and only when no natal marks own the
            // top.
            if (y == g.y0 && !natalShown) top.push_back({i, x, x});
            prev[n] = next;
            hasPrev[n] = true;
            out.points[static_cast<std::size_t>(i - 1)].push_back(next);
            // Each body has one bottom label, moved to its newest x. After the last row, the
            // labels mark where each curve ends.
            auto it = std::find_if(bottom.begin(), bottom.end(),
                                   [i](const GlyphLabel& l) { return l.body == i; });
            if (it == bottom.end())
                bottom.push_back({i, x, x});
            else
                it->placedX = it->trueX = x;
        }
        // The top labels are drawn after the first row's bodies are all collected, so they can be
        // spread against each other.
        if (!natalShown && y == g.y0) DrawLabels(top, 0, g.y0, yEnd);
        // Samples are counted per row, including rows where every body lacked a place.
        ++out.samples;
    }
    void Row(int y, const EphemerisRecord& r, MotionResult& out) {
        // The record's Lon array is 0-based, while body numbers start at 1.
        Row(y, [&r](int i) { return r.Lon[static_cast<std::size_t>(i - 1)]; }, out);
    }

    // The bottom labels, and the reason a chosen body was left out, at the title line's right.
    void Finish(const ProgramState& s, MotionResult& out) {
        // Finish draws the bottom labels last, below the whole graph, once every body's final
        // column is known.
        DrawLabels(bottom, 1, g.y0, yEnd);
        if (leftOut) {
            out.leftOutNote = PlutoUnavailableText(s);
            cv.SetFontColor(kGraphRed);
            // The note is right-aligned against the graph's right edge, on the title's line at y =
            // 2.
            cv.TextOut(g.XRight() - cv.TextWidth(out.leftOutNote), 2, out.leftOutNote);
        }
        out.bottomLabels = bottom;
        out.yEnd = yEnd;
        out.drawn = true;
    }
};

// This returns true if any natal body or any house is chosen. In that case the natal glyphs take
// the top label row.
bool NatalMarksShown(const MotionChoices& c) {
    for (int i = 1; i <= kBodiesDrawn; ++i)
        if (Chosen(c.natal, i)) return true;
    for (int h = 1; h <= 12; ++h)
        if (Chosen(c.houses, h)) return true;
    return false;
}

MotionGeometry GeometryOf(const MotionChoices& c, int width, int screenHeight) {
    // A year of the graph is 365 or 366 days high (1582 too, though it lost ten days).
    const int daysInYear = DaysInMonth(c.year, 2) == 29 ? 366 : 365;
    return MakeMotionGeometry(width, screenHeight, c.harmonic, daysInYear);
}

// The rows of a decade graph and their height: ten or thirty-six years filling about the
// height of a year.
struct DecadeRows {
    int rows;
    double height;
};
// Both row sets fill about one year's height. Period 2 gives 10 rows of 36.52422 days each, which
// is 365.2422 days; any other period gives 36 rows of 10.14562 days each.
DecadeRows DecadeRowsOf(const MotionGeometry& g, int period) {
    return period == 2 ? DecadeRows{10, 36.52422 * g.dayHeight}
                       : DecadeRows{36, 10.14562 * g.dayHeight};
}

} // namespace

HarmonicSpec HarmonicOf(int item) {
    // An item outside 0–4 falls back to the first spec.
    return kHarmonics[static_cast<std::size_t>(item >= 0 && item < 5 ? item : 0)];
}

int MotionGeometry::XRight() const {
    return RoundEvenInt(harm.divisions * divisionWidth + kGraphLeftX);
}

int MotionGeometry::Column(double lon) const {
    // The longitude is in radians. It is scaled by the harmonic, reduced to 0–2π and turned into
    // degrees. For example, 100° under a 90° spec becomes 400°, reduced to 40°, which lands 40/360
    // of the way across the divisions.
    const double a = Angle0To2Pi(lon * 360.0 / harm.degrees) / kDegToRad;
    return kGraphLeftX + RoundEvenInt(a / 360.0 * harm.divisions * divisionWidth);
}

MotionGeometry MakeMotionGeometry(int bitmapWidth, int screenHeight, int harmonicItem,
                                  int daysInYear) {
    MotionGeometry g;
    g.harm = HarmonicOf(harmonicItem);
    // Widths are scaled to an 800-pixel reference bitmap.
    g.widthUnit = bitmapWidth / 800.0;
    g.divisionWidth = g.harm.widthFactor * g.widthUnit;
    // The vertical scale reserves 30 pixels below the graph and kGraphTopY above it. The rest is
    // shared out over the year's days.
    g.dayHeight = static_cast<double>(screenHeight - 30 - kGraphTopY) / daysInYear;
    return g;
}

std::vector<Segment> CurveSegments(const MotionGeometry& g, int body, QPoint previous,
                                   QPoint next) {
    std::vector<Segment> out;
    const int xR = g.XRight();
    const int x = next.x(), y = next.y();
    // A jump wider than all but two divisions is taken as a pass through 0°. Body 2 is treated as
    // never moving left, so any leftward step by body 2 is also a wrap.
    const bool wraps = std::abs(previous.x() - x) > (g.harm.divisions - 2) * g.divisionWidth ||
                       (body == 2 && previous.x() > x);
    if (wraps) {
        // The guard avoids dividing by zero when the wrapped distance is 0.
        const auto guard = [](double d) { return d == 0 ? 1e-9 : d; };
        if (previous.x() > x) {
            // forward through 360°: out at the right edge, in at the left
            const double d = guard(x + xR - kGraphLeftX - previous.x());
            const int yc =
                RoundEvenInt(previous.y() + (xR - previous.x()) * (y - previous.y()) / d);
            out.push_back({previous, QPoint(xR, yc)});
            // The wrap is split into two segments. The first ends at one edge, and the second
            // starts from the opposite edge at the same height.
            previous = QPoint(kGraphLeftX, yc);
        } else {
            const double d = guard(previous.x() + xR - kGraphLeftX - x);
            const int yc =
                RoundEvenInt(previous.y() + (previous.x() - kGraphLeftX) * (y - previous.y()) / d);
            out.push_back({previous, QPoint(kGraphLeftX, yc)});
            previous = QPoint(xR, yc);
        }
    }
    out.push_back({previous, next});
    return out;
}

std::vector<GlyphLabel> SpreadGlyphLabels(std::vector<GlyphLabel> labels) {
    const auto byX = [](const GlyphLabel& a, const GlyphLabel& b) { return a.placedX < b.placedX; };
    for (GlyphLabel& l : labels) l.trueX = l.placedX;
    std::stable_sort(labels.begin(), labels.end(), byX);
    // Labels that are too close are nudged one pixel right at a time, with a re-sort after each
    // nudge, until every neighbouring pair is at least kGlyphLabelGap apart. Entries with body 0
    // are skipped in the pair checks.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
            if (labels[i].body == 0 || labels[i + 1].body == 0) continue;
            if (labels[i + 1].placedX - labels[i].placedX < kGlyphLabelGap) {
                ++labels[i + 1].placedX;
                std::stable_sort(labels.begin(), labels.end(), byX);
                changed = true;
            }
        }
    }
    return labels;
}

MotionResult DrawTransitGraph(ProgramState& s, ui::Canvas& canvas, const ui::Font16State& font,
                              const MotionChoices& c, const std::vector<EphemerisRecord>& year,
                              const PointArray& natal, int screenHeight) {
    MotionResult out;
    // Only transit graphs with period 0 (a month) or period 1 (a year) are handled. Any other
    // choice returns an empty result with nothing drawn.
    if (c.kind != 0 || (c.period != 0 && c.period != 1)) return out;
    const MotionGeometry g = GeometryOf(c, canvas.Width(), screenHeight);
    Plot plot{canvas, font, g, c};
    plot.natalShown = NatalMarksShown(c);

    const bool month = c.period == 0;
    const int m = std::clamp(c.month, 1, 12);
    double rowHeight = g.dayHeight;
    if (month) {
        // A month's rows are 11.5 days high, so 31 rows span about 356 days, roughly the height of
        // a year graph.
        rowHeight = 11.5 * g.dayHeight;
        out.rows = DaysInMonth(c.year, m);
        plot.Head(GetMsgText(s, 60, std::to_string(m) + "." + std::to_string(c.year)));
        plot.MonthAxes(out.rows, rowHeight);
    } else {
        out.rows = 12;
        plot.Head(GetMsgText(s, 61, std::to_string(c.year)));
        plot.YearAxes(c.year);
    }
    plot.Verticals();
    plot.NatalMarks(natal);

    std::size_t first = 0;
    if (month) {
        const int index = AnnualRecordIndex(c.year, m, 1);
        // A month with no record index returns after the axes are drawn. Finish is not called, so
        // the result is not marked as drawn.
        if (index < 0) return out;
        first = static_cast<std::size_t>(index);
    }
    // Each record is a day. The loop stops once a row reaches yEnd, so a month graph also draws
    // the next month's first day, giving 31 samples for a 30-day month. The loop also stops when
    // the year's records run out.
    for (std::size_t k = 0; first + k < year.size(); ++k) {
        const int yy = RoundEvenInt(static_cast<double>(k) * rowHeight + g.y0);
        plot.Row(yy, year[first + k], out);
        if (yy >= plot.yEnd) break;
    }
    plot.Finish(s, out);
    return out;
}

MotionResult DrawDecadeTransitGraph(ProgramState& s, ui::Canvas& canvas,
                                    const ui::Font16State& font, const MotionChoices& c,
                                    const CenturyLoader& load, const PointArray& natal,
                                    int screenHeight) {
    MotionResult out;
    if (c.kind != 0 || (c.period != 2 && c.period != 3)) return out;
    const int y = c.year;
    const MotionGeometry g = GeometryOf(c, canvas.Width(), screenHeight);
    const DecadeRows rows = DecadeRowsOf(g, c.period);
    out.rows = rows.rows;
    Plot plot{canvas, font, g, c};
    plot.natalShown = NatalMarksShown(c);
    plot.Head(GetMsgText(s, 62, IntToStrW(y, 4) + " - " + IntToStrW(y + rows.rows, 4)));
    plot.DecadeAxes(rows.rows, rows.height, y);
    plot.Verticals();
    plot.NatalMarks(natal);

    // The century of the first year, from its first month.
    int century = CenturyOfYear(y);
    // On failure, open records the kind and year of the file to request and whether the file was
    // missing or unreadable. The caller then returns without calling Finish.
    const auto open = [&](int year, std::vector<EphemerisRecord>& records) {
        const FileLoad r = EphemerisYearFits(EphemerisKind::Century, year)
                               ? load(CenturyOfYear(year), records)
                               : FileLoad::Missing;
        if (r == FileLoad::Loaded) return true;
        out.missing = r == FileLoad::Missing;
        out.readError = r == FileLoad::Unreadable;
        out.missingKind = EphemerisKind::Century;
        out.requestYear = year;
        return false;
    };
    std::vector<EphemerisRecord> records;
    if (!open(y, records)) return out;
    // Century records are monthly, and twelve of them span one year row. The row height divided by
    // 12 spaces the samples.
    std::size_t index = static_cast<std::size_t>(CenturyRecordIndex(y, 1));
    for (int k = 0;; ++k) {
        if (index >= records.size()) {
            // The next century; its first year is the last of this one. The request for a
            // missing file names the year after the two share.
            ++century;
            if (!open(CenturyFirstYear(century) + 1, records)) return out;
            // Index 12 skips the shared year's twelve months, which were already drawn from the
            // previous century.
            index = 12;
            if (index >= records.size()) break;
        }
        const int yy = RoundEvenInt(k * rows.height / 12 + g.y0);
        plot.Row(yy, records[index++], out);
        if (yy >= plot.yEnd) break;
    }
    plot.Finish(s, out);
    return out;
}

double DirectedLongitude(double sinEps, double cosEps, double ra, double dec, double arc) {
    // The arc is added to the right ascension, and the result is turned back into ecliptic
    // longitude at the body's own declination.
    return Angle0To2Pi(EquToEclTrue(sinEps, cosEps, dec, ra + arc).lon);
}

void MoveToProgressedJanuary(AstroDat& s, int year, double birthJd, double jan1Jd) {
    // The birth's offset from 1 January is measured in days and mapped onto hours of a progressed
    // day. For example, 73 days gives 73 × 24 / 365.2422 ≈ 4.797 hours.
    const double d = (birthJd - jan1Jd) * 24 / 365.2422;
    // The first step moves the chart forward or back one day for each year between the chart year
    // and the target year. The hour and minute steps then take off the offset, 4 h 48 min in the
    // example above.
    if (year >= s.ChartYear)
        IncDay(s, year - s.ChartYear);
    else
        DecDay(s, s.ChartYear - year);
    DecHour(s, static_cast<int>(std::trunc(d)));
    DecMinute(s, static_cast<int>(RoundEven((d - std::trunc(d)) * 60)));
}

MotionResult DrawChartMotionGraph(ProgramState& s, ChartEngine& chart, ui::Canvas& canvas,
                                  const ui::Font16State& font, const MotionChoices& c,
                                  int screenHeight) {
    MotionResult out;
    // Kind 1 is a progression and kind 2 a direction, over periods 0–3. Periods 2 and 3 are decade
    // graphs.
    if ((c.kind != 1 && c.kind != 2) || c.period < 0 || c.period > 3) return out;
    const bool progression = c.kind == 1;
    const bool decades = c.period >= 2;
    const MotionGeometry g = GeometryOf(c, canvas.Width(), screenHeight);
    Plot plot{canvas, font, g, c};
    plot.natalShown = NatalMarksShown(c);

    // Everything below moves the chart moment or computes charts: put all of it back after.
    const ChartStateGuard keep(s);
    const PointArray natal = PlacedPoints(s, chart.PlanetLon());
    const double birthJd = chart.ChartJD();
    const double jan1Jd =
        birthJd - (JulianDayOfDate(s.ChartYear, s.ChartMonth, s.ChartDay) -
                   JulianDayOfDate(s.ChartYear, 1, 1));

    DecadeRows rows{12, g.dayHeight};
    if (decades) {
        rows = DecadeRowsOf(g, c.period);
        plot.Head(GetMsgText(s, progression ? 59 : 64));
        plot.DecadeAxes(rows.rows, rows.height, c.year);
    } else {
        plot.Head(GetMsgText(s, progression ? 58 : 63, std::to_string(c.year)));
        plot.YearAxes(c.year);
    }
    out.rows = rows.rows;
    plot.Verticals();
    plot.NatalMarks(natal);

    // Row k's height: 25 samples over a year, or samplesPerRow a row of a decade graph.
    const int samplesPerRow = !decades ? 0 : progression && c.period == 2 ? 12 : 1;
    const auto rowY = [&](int k) {
        return decades ? RoundEvenInt(rows.height / samplesPerRow * k + g.y0)
                       : g.y0 + RoundEvenInt((plot.yEnd - g.y0) / 24.0 * k);
    };
    const auto more = [&](int k, int y) { return decades ? y < plot.yEnd : k < 24; };

    if (progression) {
        MoveToProgressedJanuary(s, c.year, birthJd, jan1Jd);
        // A progressed day stands for one year, so a year graph steps one hour (about half a
        // month). A decade graph steps 24 / samplesPerRow hours: 2 hours for a monthly sample, 24
        // for a yearly one.
        const int hourStep = decades ? 24 / samplesPerRow : 1;
        for (int k = 0;; ++k) {
            const int y = rowY(k);
            // The chart is recomputed at each step of the moved moment before its longitudes are
            // read.
            chart.CalcAstroTime();
            chart.CalcBodies();
            out.sampleJd.push_back(chart.ChartJD());
            const PointArray& lon = chart.PlanetLon();
            plot.Row(
                y,
                [&](int i) {
                    // If s.PlutoMissing is set, body 10 has no place, and Row breaks its curve.
                    return i == 10 && s.PlutoMissing ? kNoPlace : lon[static_cast<std::size_t>(i)];
                },
                out);
            if (!more(k, y)) break;
            s.ChartHour += hourStep; // the time step takes hours past 23
        }
    } else {
        // The birth's bodies in right ascension and declination, each moved along the
        // equator by the arc: a degree for every year since the birth. The directed places
        // are the graph's own; the second chart is not touched.
        const double sinEps = chart.SinEps(), cosEps = chart.CosEps();
        std::array<double, kBodiesDrawn + 1> ra{}, dec{};
        for (int i = 1; i <= kBodiesDrawn; ++i) {
            ra[static_cast<std::size_t>(i)] = chart.Body(i)[kBodyRA];
            dec[static_cast<std::size_t>(i)] = chart.Body(i)[kBodyDec];
        }
        // The arc starts at the years from the birth to the target year, less the fraction of the
        // year already passed at the birth, converted to radians.
        double arc = ((c.year - s.ChartYear) - (birthJd - jan1Jd) / 365.2422) * kDegToRad;
        // The arc grows one degree per year row in a decade graph. In a year graph it grows 1/24
        // degree per sample, one degree across the 24 steps.
        const double step = decades ? kDegToRad : kDegToRad / 24;
        for (int k = 0;; ++k) {
            const int y = rowY(k);
            plot.Row(
                y,
                [&](int i) {
                    const auto n = static_cast<std::size_t>(i);
                    // Only bodies with a natal place are directed. The rest break their curves.
                    return HasPlace(natal[n]) ? DirectedLongitude(sinEps, cosEps, ra[n], dec[n], arc)
                                              : kNoPlace;
                },
                out);
            if (!more(k, y)) break;
            arc += step;
        }
    }
    plot.Finish(s, out);
    return out;
}

} // namespace qor::forecast
