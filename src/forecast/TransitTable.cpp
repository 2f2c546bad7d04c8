/*
 * Builds the text lines of transit tables: each entry names a natal point or house, the aspect a
 * transiting body makes to it, and the orb in signed minutes of arc. TransitGlyphTable picks each
 * point's and aspect's characters for the WinStar or QOR face, using an aspect's angle as text
 * where the face has no character for it. TransitTableLines gives a line per ephemeris record for
 * one working body, while MoonTransitTable steps a chart through one month for body 2; both put
 * the left-out note first when a chosen point has no place.
 */
#include "forecast/TransitTable.h"

#include "core/AstroMath.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/Stepping.h"
#include "core/Text.h"

#include <cmath>

namespace qor::forecast {

namespace {

constexpr int kTableAspects = 14;
// The "WinStar" face's characters of points 1..16 and aspects 1..14 (0: none).
constexpr unsigned char kWinStarPoints[16] = {0xA2, 0xA1, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8,
                                              0xA9, 0xAA, 0xAB, 0xC1, 0xE9, 0x53, 0x50, 0xB1};
constexpr unsigned char kWinStarAspects[14] = {0xC2, 0xC8, 0,    0,    0xC7, 0xC6, 0xCA,
                                               0xC5, 0,    0xC4, 0xCB, 0,    0xC9, 0xC3};

std::string Char(unsigned char c) {
    return std::string(1, static_cast<char>(c));
}

// An aspect's angle as text: "36°", "22,5°".
std::string AngleText(double rad) {
    return Trim(AspectAngleText(rad / kDegToRad));
}

// Minutes of arc in two digits with their sign: "05", "-05", "30".
std::string SignedMinutes(long long m) {
    return (m < 0 ? "-" : "") + IntToStrZ(std::llabs(m), 2);
}

} // namespace

TransitGlyphs TransitGlyphTable(bool winStar, const AspDefTable& table) {
    TransitGlyphs g;
    g.fontName = winStar ? "Winstar" : "QOR";
    // The WinStar face gets charset 2, the QOR face 0.
    g.charset = winStar ? 2 : 0;
    for (int p = 1; p <= 16; ++p)
        g.point[static_cast<std::size_t>(p)] =
            Char(winStar ? kWinStarPoints[p - 1] : static_cast<unsigned char>(0x8D + p - 1));
    for (int p = 17; p <= 26; ++p)
        g.point[static_cast<std::size_t>(p)] = winStar ? Char(0xC6) : "5";
    // Points 27..38 are numbered 1..12, with 27 and 36 given letters instead.
    for (int p = 27; p <= 38; ++p) g.point[static_cast<std::size_t>(p)] = std::to_string(p - 26);
    g.point[27] = winStar ? Char(0xAD) : "A";
    g.point[36] = winStar ? Char(0xAC) : "M";
    for (int a = 1; a <= kTableAspects; ++a) {
        const unsigned char c =
            winStar ? kWinStarAspects[a - 1] : static_cast<unsigned char>(0xAB + a - 1);
        g.aspect[static_cast<std::size_t>(a)] =
            c != 0 ? Char(c) : AngleText(table.Asp[static_cast<std::size_t>(a)].AspAngle);
    }
    return g;
}

bool AspectAllowed(const AspDefTable& table, int a, int aspMode) {
    // Mode 1 allows only kind 'M', mode 2 only kind ' ', mode 3 any kind but '-'; any other mode
    // allows none.
    if (a < 1 || a > table.AspCount) return false;
    const char kind = table.Asp[static_cast<std::size_t>(a)].AspKind;
    return (kind == 'M' && aspMode == 1) || (kind == ' ' && aspMode == 2) ||
           (kind != '-' && aspMode == 3);
}

std::string TransitTableEntries(const TransitTableInput& in, int w, double transitLon) {
    std::string out;
    if (!in.table || w < 1 || w > 38 || !HasPlace(transitLon)) return out;
    for (int p = 1; p <= 38; ++p) {
        // Only natal points 1..15 and houses 27..38 can be chosen, each unless marked '*' in its
        // string; points 16..26 never appear.
        const bool chosen = (p <= 15 && p <= static_cast<int>(in.natal.size()) &&
                             in.natal[static_cast<std::size_t>(p - 1)] != '*') ||
                            (p >= 27 && p - 26 <= static_cast<int>(in.houses.size()) &&
                             in.houses[static_cast<std::size_t>(p - 27)] != '*');
        if (!chosen) continue;
        const double natal = in.natalLon[static_cast<std::size_t>(p)];
        if (!HasPlace(natal)) continue;
        const int a = AspectTestHit(*in.table, 1, natal, transitLon);
        // Aspects beyond the fourteen that have glyphs, or not allowed in the current mode, are
        // skipped.
        if (a < 1 || a > kTableAspects || !AspectAllowed(*in.table, a, in.aspMode)) continue;
        const double dev = AngleFromMinusPi(in.table->Asp[static_cast<std::size_t>(a)].AspAngle -
                                           std::abs(AngleFromMinusPi(natal - transitLon)));
        // Worked example: an aspect of 120° and a separation of 119.5° give 0.5°, 30 minutes,
        // shown as "(30)"; separations wider than the aspect give a negative orb.
        const long long minutes = RoundEven(dev / kDegToRad * 60.0);
        out += in.glyphs.point[static_cast<std::size_t>(p)] +
               in.glyphs.aspect[static_cast<std::size_t>(a)] +
               in.glyphs.point[static_cast<std::size_t>(w)] + " (" + SignedMinutes(minutes) +
               ")   ";
    }
    return out;
}

int WorkingBody(const std::string& workPicker) {
    // The working body is the first '.' among the picker's first 16 characters, 1-based: "*.**"
    // gives body 2; with no '.' it is body 1.
    for (std::size_t i = 0; i < workPicker.size() && i < 16; ++i)
        if (workPicker[i] == '.') return static_cast<int>(i) + 1;
    return 1;
}

namespace {
// Whether a chosen natal body (1..15) has no place.
bool NatalLeftOut(const TransitTableInput& in) {
    for (int p = 1; p <= 15 && p <= static_cast<int>(in.natal.size()); ++p)
        if (in.natal[static_cast<std::size_t>(p - 1)] != '*' &&
            !HasPlace(in.natalLon[static_cast<std::size_t>(p)]))
            return true;
    return false;
}
} // namespace

std::vector<std::string> TransitTableLines(const TransitTableInput& in, int w,
                                           const std::vector<EphemerisRecord>& year) {
    std::vector<std::string> lines;
    lines.reserve(year.size() + 1);
    bool leftOut = NatalLeftOut(in);
    for (const EphemerisRecord& r : year) {
        const double lon =
            w >= 1 && w <= kEphemerisPoints ? r.Lon[static_cast<std::size_t>(w - 1)] : 0;
        leftOut = leftOut || !HasPlace(lon);
        lines.push_back(IntToStrZ(r.Day, 2) + "." + IntToStrZ(r.Month, 2) + "   " +
                        TransitTableEntries(in, w, lon));
    }
    // The note goes on top once, whether the natal side or any record's transit lacked a place.
    if (leftOut) lines.insert(lines.begin(), in.leftOutNote);
    return lines;
}

std::vector<std::string> MoonTransitTable(AstroDat& s, ChartEngine& chart,
                                          const TransitTableInput& in, int month, int year) {
    std::vector<std::string> lines;
    const ChartContextGuard keep(s);
    s.ChartYear = year;
    s.ChartMonth = month;
    s.ChartDay = 1;
    // The scan starts at 00:00 on the 1st and runs until stepping leaves the month.
    s.ChartHour = s.ChartMinute = s.ChartSecond = 0;
    UpdateCalendarForYear(s);
    while (s.ChartMonth == month) {
        chart.CalcAstroTime();
        chart.CalcChart(2);
        lines.push_back(IntToStrZ(s.ChartDay, 2) + "  " + IntToStrZ(s.ChartHour, 2) + "   " +
                        TransitTableEntries(in, 2, chart.PlanetLon()[2]));
        // Steps are taken with IncHour by 2, so each day gets a line for every step that falls in
        // it.
        IncHour(s, 2);
    }
    if (NatalLeftOut(in)) lines.insert(lines.begin(), in.leftOutNote);
    return lines;
}

} // namespace qor::forecast
