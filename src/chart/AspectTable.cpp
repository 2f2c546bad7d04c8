/*
 * Builds the aspect table's texts from the flag strings, the chart longitudes and the aspect
 * matrix. AspectTablePoints picks the listed points, AspHeaderText labels them, and AspCellText
 * fills each row-column cell. AspectTableText then lays such a grid of strings out as fixed-width
 * export lines. DynMethod and AspectingMode decide which chart each side of a cell reads, and the
 * matrix gives the aspect, checked against the page's aspect count.
 */
#include "chart/AspectTable.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/PointNames.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor::chart {

std::vector<int> AspectTablePoints(const std::string& flags, const std::string& houseFlags,
                                   bool helio) {
    std::vector<int> points;
    // A flags string shorter than 26 (or a houseFlags shorter than 12) lists none of the missing
    // positions; e.g. flags "|-|" gives the points 1 and 3.
    for (int p = 1; p <= 26; ++p)
        if (p <= static_cast<int>(flags.size()) && flags[p - 1] == '|') points.push_back(p);
    if (!helio)
        for (int h = 1; h <= 12; ++h)
            if (h <= static_cast<int>(houseFlags.size()) && houseFlags[h - 1] == '|')
                points.push_back(26 + h);
    return points;
}

std::string AspectTableFlags(const std::string& tableFlags,
                             const std::array<uint8_t, 27>& pointRow) {
    // pointRow is indexed by point number, so its element 0 is never read; a point whose row is 0,
    // or that lies past the end of tableFlags, stays "-".
    std::string flags(26, '-');
    for (int p = 1; p <= 26; ++p)
        if (pointRow[p] != 0 && p <= static_cast<int>(tableFlags.size()))
            flags[p - 1] = tableFlags[p - 1];
    return flags;
}

namespace {

// Only a double chart in mode 'X' compares across the two charts; AspCellText then draws a point's
// cell with itself, and leaves the marks off when DynMethod is not blank.
bool Across(const AspectTableInputs& in) {
    return in.DoubleChart && in.AspectingMode == 'X';
}

// The longitudes of the row point and the column point.
std::pair<double, double> Longitudes(const AspectTableInputs& in, int row, int col) {
    // Without LonBck the outer chart falls back to the inner one, so mode 'O' then reads the inner
    // longitudes; in mode 'X' the row is the inner chart and the column the outer one.
    const PointArray& inner = *in.Lon;
    const PointArray& outer = in.LonBck ? *in.LonBck : inner;
    if (!in.DoubleChart || in.AspectingMode == 'I') return {inner.at(row), inner.at(col)};
    if (in.AspectingMode == 'X') return {inner.at(row), outer.at(col)};
    return {outer.at(row), outer.at(col)};
}

bool ValidPoint(int p) {
    return p >= 0 && p <= 40;
}

} // namespace

int AspCellAspect(const AspectTableInputs& in, int rowPoint, int colPoint) {
    if (!in.Matrix || !ValidPoint(rowPoint) || !ValidPoint(colPoint)) return 0;
    // The matrix entry is kept only as far as the page goes: with no table, or an index past
    // Table->AspCount, the cell has no aspect.
    const int a = in.Matrix->AspMatrix[rowPoint][colPoint];
    return in.Table && a <= in.Table->AspCount ? a : 0;
}

std::string AspCellText(const AspectTableInputs& in, int rowPoint, int colPoint, bool glyphMode) {
    if (!in.Lon || !ValidPoint(rowPoint) || !ValidPoint(colPoint)) return {};
    // Across the two charts a point's cell with itself is not blank, since the point's inner and
    // outer positions have a real distance.
    if (!Across(in) && rowPoint == colPoint) return std::string(7, ' ');
    const auto [l1, l2] = Longitudes(in, rowPoint, colPoint);
    // Longitudes are in radians; dividing by kDegToRad gives degrees, and the fold keeps the
    // shorter arc, e.g. 350° and 10° give 340°, folded to 20°.
    double degrees = std::fabs(l1 - l2) / kDegToRad;
    if (degrees > 180) degrees = 360 - degrees;
    const int a = AspCellAspect(in, rowPoint, colPoint);
    double value = degrees;
    if (a != 0 && in.OrbBox && glyphMode) {
        // The orb: how far the separation lies from the aspect's angle, always positive (a
        // trine whose points lie 240° apart is as exact as one 120° apart).
        const double separation = std::fabs(AngleToPlusPi(l1 - l2));
        // e.g. a trine of 120° whose points lie 123° apart: 120 - 123 = -3, shown as 3.
        value = std::fabs(AngleToPlusPi(in.Table->Asp[a].AspAngle - separation)) / kDegToRad;
    }
    // The exact format hands FormatHoursDMS arcseconds (degrees times 3600); otherwise a decimal
    // number whose decimal point follows EnglishMode.
    const std::string text =
        in.Exact ? FormatHoursDMS(true, value * 3600) : ShownNumber(in.EnglishMode, 5, 1, value);
    // An unmarked text gets a blank on each side, so every cell text carries the same two extra
    // characters as a marked one.
    const bool marked = a != 0 && !(Across(in) && in.DynMethod != ' ');
    if (!marked) return " " + text + " ";
    return in.Matrix->AspApplying[rowPoint][colPoint] ? ">" + text + "<" : "<" + text + ">";
}

std::string AspHeaderText(ProgramState& s, int point, bool retrograde,
                          const std::function<std::string(int)>& bodyTableName) {
    std::string text;
    if (point >= 27) {
        static const char* const kAngles[4] = {"Asc", "IC", "Dsc", "MC"};
        const int h = point - 26;
        // Cusps 27..38 are houses 1..12; houses 1, 4, 7 and 10 take the angle names, the rest
        // their number, e.g. point 30 is house 4, (4-1)/3 = 1, "IC"; point 28 gives "2".
        text = (h - 1) % 3 == 0 ? kAngles[(h - 1) / 3] : std::to_string(h);
    } else {
        text = PointName(s, point, false, bodyTableName);
    }
    return retrograde ? text + "(R)" : text;
}

std::vector<std::string> AspectTableText(const std::string& caption,
                                         const std::vector<std::vector<std::string>>& cells,
                                         bool exact) {
    const int w = exact ? 14 : 10;
    // Names longer than a cell widen the header column instead of being cut.
    int first = w;
    // Row 0's first cell is not measured; the +1 keeps a blank after the longest row name, e.g. a
    // 12-letter name in the normal format makes the first column 13 wide.
    for (std::size_t r = 1; r < cells.size(); ++r)
        if (!cells[r].empty()) first = std::max(first, static_cast<int>(cells[r][0].size()) + 1);
    std::vector<std::string> out{caption};
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // Header cells are fitted one character short and followed by a blank, so each is still w
        // wide but never runs into the next.
        std::string line = r == 0 && exact ? "    " : "";
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            if (c == 0)
                line += FitTextLeft(cells[r][c], first);
            else if (r == 0)
                line += FitTextLeft(cells[r][c], w - 1) + " ";
            else
                line += FitTextLeft(cells[r][c], w);
        }
        out.push_back(line);
    }
    return out;
}

} // namespace qor::chart
