/*
 * Implements the helpers declared for the natal options: reading single positions of the point and
 * house flag strings, fixing a flag string's length, the coordinate-column names in two languages,
 * the wheel's paper colour, and text codecs for the chart colours and the dignity table. Every
 * KartOptions flag query goes through FlagAt, so a flag string shorter than the point number falls
 * back to a per-query default instead of failing. The colour memo is read by line position and
 * field position, never by the label before the colon. The status memo is one line per body,
 * indexed status-major.
 */
#include "shell/NatalOptions.h"

#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <cstdlib>

namespace qor::shell {

// Positions are 1-based, so p = 1 reads flags[0]. A p of 0, a negative p or one past the end
// returns otherwise. Any character other than kFlagOn, kFlagOff or a stray one alike, reads as
// off.
bool FlagAt(std::string_view flags, int p, bool otherwise) {
    if (p < 1 || p > static_cast<int>(flags.size())) return otherwise;
    return flags[p - 1] == kFlagOn;
}

// Carriage returns and line feeds are dropped before sizing, so a string kept in a multi-line edit
// keeps its positions. With n = 4 and pad kFlagOff, "||\r\n|" gives three kFlagOn and then one
// kFlagOff.
std::string FlagsOfLength(std::string_view flags, int n, char pad) {
    std::string out;
    for (char c : flags)
        if (c != '\r' && c != '\n') out += c;
    out.resize(n, pad);
    return out;
}

// Sixteen characters, fewer than kFlagPoints, so positions 17..26 fall past the end and FlagAt
// answers them with its otherwise value.
std::string DefaultPointFlags(bool on) {
    return std::string(16, on ? kFlagOn : kFlagOff);
}

std::string DefaultHouseFlags() {
    return std::string(kFlagHouses, kFlagOn);
}

// Both lists are function-local statics built once and returned by reference. The position in each
// list is the column index that CoordColumnOfText returns.
const std::vector<std::string>& CoordColumnNames(bool english) {
    static const std::vector<std::string> ru = {"Долгота"_cp,   "Широта"_cp, "Пр.восхожд."_cp,
                                                "Склонение"_cp, "Азимут"_cp, "Высота"_cp};
    static const std::vector<std::string> en = {"Longitude",   "Latitude", "Right ascension",
                                                "Declination", "Azimuth",  "Altitude"};
    return english ? en : ru;
}

// The Russian names are tried before the English ones, and a text must equal a whole name. For
// example "Azimuth" gives 4, while an unknown or empty text gives -1.
int CoordColumnOfText(std::string_view text) {
    for (bool english : {false, true}) {
        const auto& names = CoordColumnNames(english);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) return static_cast<int>(i);
    }
    return -1;
}

// Any Background other than Black or Colour, White included, gives 0xFFFFFF. The Colour case reads
// the decoded KartBck, so Colors must already hold the decoded memo.
uint32_t KartOptions::PaperColor() const {
    switch (Background) {
    case WheelBackground::Black:
        return 0x000000;
    case WheelBackground::Colour:
        return Colors.KartBck;
    default:
        return 0xFFFFFF;
    }
}

// The queries differ only in the string they read and in what a missing position means. Shown and
// aspected points default to true, table and element flags of points default to false, and all
// three house queries default to true.
bool KartOptions::PointShown(int p, bool outer) const {
    return FlagAt(outer ? Existing2 : Existing, p, true);
}
bool KartOptions::PointAspected(int p, bool outer) const {
    return FlagAt(outer ? Aspecting2 : Aspecting, p, true);
}
bool KartOptions::PointInTable(int p, bool outer) const {
    return FlagAt(outer ? TablAsp2 : TablAsp, p, false);
}
bool KartOptions::PointElements(int p) const {
    return FlagAt(Elements, p, false);
}
bool KartOptions::HouseShown(int h) const {
    return FlagAt(DomShow, h, true);
}
bool KartOptions::HouseAspected(int h) const {
    return FlagAt(DomAspecting, h, true);
}
bool KartOptions::HouseInTable(int h) const {
    return FlagAt(DomTablAsp, h, true);
}

// --- Colours ------------------------------------------------------------------------------------

namespace {

// A colour field: a decimal integer, or hexadecimal after "$"; 0 when not a number.
uint32_t ColorField(std::string_view field) {
    // The text is trimmed first. A "$" text takes 1 to 8 hex digits. "$" alone, more than 8
    // digits, or any character that strtoul stops on gives 0, so "$FF00" gives 65280 but "$FFG"
    // gives 0.
    const std::string t = Trim(field);
    if (t.empty()) return 0;
    if (t[0] == '$') {
        if (t.size() == 1 || t.size() > 9) return 0;
        char* end = nullptr;
        const unsigned long v = std::strtoul(t.c_str() + 1, &end, 16);
        return *end ? 0 : static_cast<uint32_t>(v);
    }
    // Decimal values outside 0..4294967295 read as 0 instead of wrapping.
    const auto v = ParseWholeInteger(t);
    if (!v || *v < 0 || *v > 0xFFFFFFFFLL) return 0;
    return static_cast<uint32_t>(*v);
}

// The ";"-separated fields after the first ":" of a line.
std::vector<std::string> ColorFields(const std::string& line) {
    std::vector<std::string> out;
    // A line without a colon yields one empty field, which decodes to colour 0.
    const std::size_t colon = line.find(':');
    std::string rest = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    std::size_t start = 0;
    while (true) {
        // Empty fields are kept, so "A:1;;3" gives three fields and the empty middle one decodes
        // to 0.
        const std::size_t semi = rest.find(';', start);
        out.push_back(
            rest.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

std::string Color8(uint32_t c) {
    return IntToStrZ(c, 8);
}

} // namespace

ChartColors DecodeColorMemo(const std::vector<std::string>& lines, ChartColors c) {
    // A missing line returns early and leaves the colour as the base has it. A present line with
    // too few fields sets the colour to 0, not to the base value: a ZodiacBelt line with only two
    // fields zeroes Earth, Air and Water.
    auto field = [&](std::size_t line, std::size_t k, uint32_t& out) {
        if (line >= lines.size()) return;
        const std::vector<std::string> f = ColorFields(lines[line]);
        out = k < f.size() ? ColorField(f[k]) : 0;
    };
    field(0, 0, c.HouseBelt);
    field(1, 0, c.ZodiacContour);
    field(1, 1, c.Fire);
    field(1, 2, c.Earth);
    field(1, 3, c.Air);
    field(1, 4, c.Water);
    field(2, 0, c.KartBck);
    field(3, 0, c.HouseContour);
    return c;
}

std::vector<std::string> EncodeColorMemo(const ChartColors& c) {
    return {"HouseBelt:" + Color8(c.HouseBelt),
            "ZodiacBelt:" + Color8(c.ZodiacContour) + ";" + Color8(c.Fire) + ";" + Color8(c.Earth) +
                ";" + Color8(c.Air) + ";" + Color8(c.Water),
            "BckGround:" + Color8(c.KartBck), "Contur:" + Color8(c.HouseContour)};
}

std::vector<std::string> DefaultColorMemo() {
    return {"HouseBelt:16777183", "ZodiacBelt:16766886;13545727;12910532;12582911;16770560",
            "BckGround:15925247", "Contur:0"};
}

// --- Dignities
// ------------------------------------------------------------------------------------

bool Dignities::InRange(int status, int sign, int body) {
    // Index 0 of each dimension of t_ is never read or written, since this check rejects zero.
    // Out-of-range arguments make Has false and make Set do nothing.
    return status >= 1 && status <= 4 && sign >= 1 && sign <= 12 && body >= 1 &&
           body <= kDignityBodies;
}

bool Dignities::Has(int status, int sign, int body) const {
    return InRange(status, sign, body) && t_[status][sign][body];
}

void Dignities::Set(int status, int sign, int body, bool on) {
    if (InRange(status, sign, body)) t_[status][sign][body] = on;
}

std::array<int, 13> Dignities::SignRulers() const {
    std::array<int, 13> r{};
    // The inner loop stops at the first body found, so when two bodies rule a sign the
    // lower-numbered one wins. r[0] and any sign without a ruler stay 0.
    for (int sign = 1; sign <= 12; ++sign)
        for (int body = 1; body <= kDignityBodies && !r[sign]; ++body)
            if (Has(kRulership, sign, body)) r[sign] = body;
    return r;
}

Dignities DecodeStatusMemo(const std::vector<std::string>& lines) {
    Dignities d;
    // Line i holds body i + 1. Lines beyond kDignityBodies are ignored, and missing lines leave
    // their bodies empty.
    for (int body = 1; body <= kDignityBodies && body <= static_cast<int>(lines.size()); ++body) {
        const std::string& line = lines[body - 1];
        for (int status = 1; status <= 4; ++status)
            for (int sign = 1; sign <= 12; ++sign) {
                // The index is status-major: status 2, sign 3 reads index 14. Only '1' sets an
                // entry; any other character, or a line too short for the index, leaves it unset.
                const std::size_t i = (status - 1) * 12 + sign - 1;
                if (i < line.size() && line[i] == '1') d.Set(status, sign, body, true);
            }
    }
    return d;
}

// Writes exactly kDignityBodies lines of 48 characters in the order DecodeStatusMemo reads, so
// decoding the result gives back an equal Dignities.
std::vector<std::string> EncodeStatusMemo(const Dignities& d) {
    std::vector<std::string> lines;
    for (int body = 1; body <= kDignityBodies; ++body) {
        std::string line;
        for (int status = 1; status <= 4; ++status)
            for (int sign = 1; sign <= 12; ++sign) line += d.Has(status, sign, body) ? '1' : '0';
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DefaultStatusMemo() {
    std::vector<std::string> lines = {"000010000000000000000010100000000000000000100000",
                                      "000100000000000000000100010000000000000000010000",
                                      "001001000000000000001001000001000000000000000001",
                                      "010000100000100000010000000000000001000001000000",
                                      "100000010000010000100000000000000100000100000000",
                                      "000000001001001001000000000100000000000000000100",
                                      "000000000110000110000000000000100000100000000000"};
    // The given lines are padded to kDignityBodies lines with all-'0' lines, so the remaining
    // bodies start with no dignities.
    lines.resize(kDignityBodies, std::string(48, '0'));
    return lines;
}

} // namespace qor::shell
