/*
 * Turns a chart snapshot into the text of the astronomical data grid and into the lines of its
 * text export. The Cells class holds references to the wording, the snapshot and the options, and
 * it builds one cell at a time. AstroCellText makes a short-lived Cells for each cell it is asked
 * for. AstroTextTable makes one Cells and fills a whole grid with it first, so that it can measure
 * every column's width before writing any line. AstroTimeLabels formats the time quantities that
 * both the window and the export show, PlanetAngDiam and DiamText feed the angular-diameter
 * column, and NextAstroFileName picks a free export file name.
 */
#include "chart/AstroTable.h"

#include "catalogue/BodyPoles.h"
#include "core/AstrClcs.h"
#include "core/AstroMath.h"
#include "core/BodyMotion.h"
#include "core/ChironTable.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/ProgramState.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor::chart {

namespace {

// Diameters in kilometres of chart points 0 (the Earth) .. 10 (Pluto).
constexpr std::array<double, 11> kDiameterKm = {12757, 1392000, 3476,   4700,  12400, 6900,
                                                142000, 120000, 51000, 55000, 5900};
// Kilometres in one astronomical unit; it turns the Moon's distance into kilometres and a body's
// diameter into AU.
constexpr double kKmPerAu = 149600000;
// Seconds of time to radians.
constexpr double kTimeSecondToRad = 4.84813681109536e-06;

// Column titles indexed by grid column; column 0, the name column, has an empty English title.
const char* const kTitlesEnglish[kAstroColumns] = {
    "",           "Longitude",  "Latitude ",  "R.Ascension", "Declination", "Hour angle",
    "Altitude ",  "Azimuth  ",  "From Earth", "Angle Speed", "Max. Speed",  " Speed(%)",
    "Angle Diam.", "     i    ", "   eks   ",  "     A    ",  "     O    ",  "     P    ",
    "     l    ", "     b    ", "     r    ", "     X     ", "     Y     ", "     Z     ",
    "Np Long.",   "Np Lat."};
const char* const kTitlesRussian[kAstroColumns] = {
    "               ", " Долгота  ",  "  Широта  ",  "Пр.восхождение", " Склонение",
    " Часовой угол ",  " Высота   ",  " Азимут   ",  "    От Земли ",  "Угл.скорость",
    " Макс.скор",      " Скор(%)",    "Угл.диам",    "     i    ",     "     e   ",
    "     A    ",      "     O    ",  "     P    ",  "     l    ",     "     b    ",
    "     r    ",      "     X     ", "     Y     ", "     Z     ",    "Долгота Np",
    " Широта Np"};

// Holds only references, so the wording, snapshot and options must outlive it; each Text call
// reads the snapshot afresh, and nothing is cached.
class Cells {
public:
    Cells(const Wording& w, const ChartSnapshot& snap, const AstroTableOptions& o)
        : w_(w), snap_(snap), o_(o) {}

    std::string Text(int col, int row) {
        // A column or row outside the grid gives empty text instead of failing, so callers may ask
        // for any cell.
        if (col < 0 || col >= kAstroColumns || row < 0 || row >= AstroRowCount(snap_)) return {};
        if (row == 0) return w_.EnglishMode ? kTitlesEnglish[col] : Cp(kTitlesRussian[col]);
        // Row 1 is chart point 0, so body index b is the row minus one.
        const int b = row - 1;
        // A row that AstroRowCount counts but that has no stored body record stays empty.
        if (b >= kBodyRecords) return {};
        const BodyRec& r = snap_.Bodies[b];
        if (col == 0) return Name(b, r);
        // With ExterrBody 0 every body except point 0 is observed. With ExterrBody 4, for example,
        // points 4, 2 and 11..14 are not observed, so their columns 1..12 stay empty.
        const bool observed =
            b != o_.ExterrBody && !(o_.ExterrBody != 0 && (b == 2 || (b >= 11 && b <= 14)));
        // Only the observer-dependent columns 1..12 are blanked; the orbital and heliocentric
        // columns from 13 on are still shown.
        if (col <= 12 && !observed) return {};
        // Points 1 and 11..14 have no orbital elements; helio also leaves out point 2.
        const bool orbit = b != 1 && (b <= 10 || b >= 15);
        const bool helio = b != 1 && b != 2 && (b <= 10 || b >= 15);
        switch (col) {
        case 1:
        case 2: {
            // an approximate Chiron is marked
            const std::string mark = SnapshotPlaceMark(snap_, b);
            // Longitude comes from r[11] and latitude from r[12], each followed by the place mark
            // from SnapshotPlaceMark.
            return Angle(r[col == 1 ? 11 : 12]) + mark;
        }
        case 3:
            return Hours(r[13]);
        case 4:
            return Angle(r[14]);
        case 5:
            // The hour angle is the local sidereal time minus the right ascension r[13], wrapped
            // into 0..2π. For example, 21600 sidereal seconds × 15 × 4.848e-6 ≈ 1.5708 rad; with a
            // right ascension of 1.0 rad this leaves 0.5708 rad, about 2h11m.
            return Hours(Angle0To2Pi(snap_.First.SiderealTimeSec * 15 * kTimeSecondToRad - r[13]));
        case 6:
            return Angle(r[16]);
        case 7:
            return Angle(r[15]);
        case 8:
            // Point 2, and point 13 while BlackMoonFocus is set, show the distance r[7] in
            // kilometres. Points 0..10 and 15 on show it in AU, and the rest stay empty.
            if (b == 2 || (b == 13 && o_.BlackMoonFocus))
                return ShownNumber(w_, 13, 3, r[7] * kKmPerAu);
            if (b <= 10 || b >= 15) return ShownNumber(w_, 13, 3, r[7]);
            return {};
        case 9:
            return "  " + Angle(r[17]);
        case 10: {
            if (b > 10) return {};
            // In decimal mode the maximum-speed text is parsed back to radians and shown in
            // degrees; otherwise the text is shown as MaxSpeedText gives it.
            const std::string max = MaxSpeedText(b);
            return o_.DecimalMode ? ShownNumber(w_, 10, 5, StrToAngle(max) / kDegToRad) : max;
        }
        case 11: {
            if (b > 10) return {};
            const double max = StrToAngle(MaxSpeedText(b));
            // Shows the speed as a percentage of the maximum, 100 × r[17] / max; a retrograde body
            // gives a negative value. A zero maximum gives an empty cell instead of a division by
            // zero.
            return max == 0 ? std::string() : ShownNumber(w_, 8, 1, 100 * r[17] / max);
        }
        case 12:
            // Converts radians to arc-seconds for DiamText; points above 10 stay empty.
            return b <= 10 ? DiamText(PlanetAngDiam(snap_, b) * kRadToArcSec, o_.DecimalMode,
                                      w_.EnglishMode)
                           : std::string();
        case 13: return orbit ? Angle(r[0]) : std::string();
        case 14: return orbit ? ShownNumber(w_, 9, 7, r[1]) : std::string();
        case 15: return orbit ? ShownNumber(w_, 10, 7, r[2]) : std::string();
        case 16: return orbit ? Angle(r[3]) : std::string();
        case 17: return orbit ? Angle(r[5]) : std::string();
        case 18: return helio ? Angle(r[6]) : std::string();
        case 19:
            // The heliocentric latitude is asin(Z / r), with Z from r[10] and r from r[4]; the
            // clamp keeps rounding from leaving asin's domain. For example, Z 0.1 and r 1.0 give
            // about 5.74°.
            return helio ? Angle(std::asin(std::clamp(r[10] / NonZeroGuard(r[4]), -1.0, 1.0)))
                         : std::string();
        case 20: return helio ? ShownNumber(w_, 10, 7, r[4]) : std::string();
        case 21:
        case 22:
        // Columns 21, 22 and 23 read r[8], r[9] and r[10].
        case 23: return helio ? ShownNumber(w_, 11, 7, r[8 + col - 21]) : std::string();
        case 24:
        case 25: {
            // Only points 0..9 have an equator pole; from point 10 on the cells are empty.
            if (b >= 10) return {};
            const auto k = static_cast<std::size_t>(b);
            return Angle(col == 24 ? snap_.EquatorPoleLon[k] : snap_.EquatorPoleLat[k]);
        }
        default: return {};
        }
    }

private:
    std::string Angle(double rad) const {
        if (o_.DecimalMode) return ShownNumber(w_, 10, 5, rad / kDegToRad);
        // Drops the first character of FormatDMS's text.
        return FormatDMS(w_, rad * kRadToArcSec).substr(1);
    }
    std::string Hours(double rad) const {
        if (o_.DecimalMode) return ShownNumber(w_, 14, 7, rad / kDegToRad / 15);
        return FormatHMSRadSpaced(true, w_.EnglishMode, rad);
    }
    std::string Name(int b, const BodyRec& r) const {
        // A body is retrograde when its angular speed r[17] is negative.
        const bool retro = r[17] < 0;
        // Glyph names are returned without trimming or the 15-wide padding.
        if (w_.GlyphNames) return BodyName(w_, b) + (retro ? "\x11" : "");
        std::string name;
        if (b <= 14) {
            name = Trim(BodyName(w_, b));
        } else if (o_.BodyTableName) {
            name = Trim(o_.BodyTableName(b + 57));
        }
        if (name.empty()) name = Trim(BodyName(w_, b));
        // The name is padded or cut to 15 characters.
        return FitTextLeft(name + (retro ? "(R)" : ""), 15);
    }

    const Wording& w_; // the language and the names
    const ChartSnapshot& snap_;
    const AstroTableOptions& o_;
};

} // namespace

AstroTimeTexts AstroTimeLabels(const Wording& s, const ChartSnapshot& snap) {
    const SnapshotTime& time = snap.Time;
    // These are converted once, on the first call, and reused afterwards.
    static const std::string leapRu = Cp("Високосный"), gregRu = Cp("Григорианский"),
                             julRu = Cp("Юлианский");
    AstroTimeTexts t;
    t.LeapLabel = time.LeapYear ? Lang(s, leapRu, "Leap") : std::string();
    t.GregLabel = time.Gregorian ? Lang(s, gregRu, "Gregorian") : Lang(s, julRu, "Julian");
    t.JdLabel = ShownNumber(s, 13, 5, time.JD);
    t.TeLabel = ShownNumber(s, 1, 1, time.DeltaTSec);
    // Degrees, minutes and seconds whatever format the wheel last drew with.
    const std::string eo = FormatDMSAs(1, time.EpsMean * kRadToArcSec);
    // Keeps at most 20 characters after the first one; a result of one character or less gives an
    // empty label.
    t.EoLabel = eo.size() > 1 ? eo.substr(1, 20) : std::string();
    t.dELabel = ShownNumber(s, 4, 1, time.NutEps * kRadToArcSec) + "\"";
    t.dFLabel = ShownNumber(s, 4, 1, time.NutPsi * kRadToArcSec) + "\"";
    t.StLabel = FormatSecondsHMS(false, snap.First.SiderealTimeSec);
    t.SVPLabel = SVPText(s, time.SVP);
    t.UTDLabel = time.UTDateText;
    t.UTCLabel = time.UTTimeText;
    return t;
}

std::string AstroCellText(const Wording& names, const ChartSnapshot& snap,
                          const AstroTableOptions& o, int col, int row) {
    return Cells(names, snap, o).Text(col, row);
}

// The diameter in AU divided by the distance gives the tangent of the angle. For the Moon, 3476 /
// 149600000 = 2.3235e-5 AU; at 0.00257 AU this gives atan(0.009041) ≈ 0.009041 rad ≈ 1865".
// NonZeroGuard keeps a zero distance from dividing.
double PlanetAngDiam(const ChartSnapshot& snap, int point) {
    if (point < 0 || point > 10) return 0;
    const double d = NonZeroGuard(snap.Bodies[point][kBodyDistance]);
    return std::atan(kDiameterKm[point] / kKmPerAu / d);
}

std::string DiamText(double arcsec, bool decimal, bool english) {
    if (decimal) return ShownNumber(english, 8, 5, arcsec / 60);
    // Tenths of a second first, so that 59.96" carries into the minute.
    const long long tenths = RoundEven(std::fabs(arcsec) * 10);
    const long long m = tenths / 600;
    const std::string sec =
        ShownNumber(english, 4, 1, static_cast<double>(tenths % 600) / 10) + "\"";
    // Below one minute, three blanks fill the place of the minutes field so the seconds line up.
    return m <= 0 ? "   " + sec : IntToStrW(m, 2) + "'" + sec;
}

std::vector<std::string> AstroTextTable(const Wording& s, const ChartSnapshot& snap,
                                        AstroTableOptions o,
                                        const std::string& caption,
                                        const AstroLabelCaptions& labels,
                                        const std::string& flags) {
    // Flags are counted from 1; a character beyond the end of flags counts as off.
    const auto flag = [&](std::size_t i) { return i <= flags.size() && flags[i - 1] == '1'; };
    o.DecimalMode = flag(1);
    const Wording words = WithNames(s, false, s.ShortNames);

    std::vector<std::string> out{caption};
    const auto degrees = [&s](double rad) { return ShownNumber(s, 10, 5, rad / kDegToRad); };
    const AstroTimeTexts t = AstroTimeLabels(s, snap);
    const SnapshotTime& time = snap.Time;
    // The order must match labels.Captions. In decimal mode the four angles become degrees, and
    // the SVP is parsed back from its text first.
    const std::array<std::string, 9> values = {
        t.JdLabel,
        t.StLabel,
        o.DecimalMode ? degrees(time.EpsMean) : t.EoLabel,
        o.DecimalMode ? degrees(StrToAngle(t.SVPLabel)) : t.SVPLabel,
        o.DecimalMode ? degrees(time.NutEps) : t.dELabel,
        o.DecimalMode ? degrees(time.NutPsi) : t.dFLabel,
        t.UTDLabel,
        t.UTCLabel,
        t.TeLabel};
    for (std::size_t i = 0; i < values.size(); ++i)
        out.push_back(Trim(labels.Captions[i]) + " " + Trim(values[i]));

    // Every column as wide as its widest cell, so that empty cells keep the columns aligned.
    Cells cells(words, snap, o);
    const int rows = AstroRowCount(snap);
    // The whole grid is built before any line is written, because each column's width depends on
    // every row.
    std::vector<std::vector<std::string>> grid(rows, std::vector<std::string>(kAstroColumns));
    std::array<std::size_t, kAstroColumns> width{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kAstroColumns; ++c) {
            grid[r][c] = cells.Text(c, r);
            width[c] = std::max(width[c], grid[r][c].size());
        }
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < kAstroColumns; ++c)
            if (flag(static_cast<std::size_t>(c) + 2))
                line += FitTextLeft(grid[r][c], static_cast<int>(width[c])) + " ";
        out.push_back(line);
    }
    return out;
}

std::string NextAstroFileName(const AstroDat& s) {
    // Names are checked against the data path; the first one that does not exist is returned.
    for (int n = 1; n <= 999; ++n) {
        const std::string name = "Wrk\\Astro" + std::to_string(n) + ".txt";
        std::error_code ec;
        if (!fs::exists(s.DataPath(name), ec)) return name;
    }
    return {};
}

} // namespace qor::chart
