#include "core/BirthFields.h"

#include "core/AstroMath.h"
#include "core/ChartMoment.h"
#include "core/Formats.h"
#include "core/KeyCodes.h"
#include "core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace qor {

int MaskLength(FieldShape f) {
    switch (f) {
    case FieldShape::Date:
        return 10;
    case FieldShape::Time:
        return 8;
    case FieldShape::Zone:
        return 6;
    case FieldShape::Latitude:
        return 7;
    case FieldShape::Longitude:
        return 8;
    case FieldShape::Angle:
        return 0;
    }
    return 0;
}

namespace {

// The digit of a key of the main keyboard or the numeric pad, else -1.
int DigitOfKey(int key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return key - vk::Numpad0;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number of 1..n columns: digits with blanks before them only; nothing when empty or when
// anything else is there (a letter never reads as 0).
std::optional<int> Columns(std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) return std::nullopt;
    int value = 0;
    bool digits = false;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c == ' ' && !digits) continue;
        if (!IsDigit(c)) return std::nullopt;
        digits = true;
        value = value * 10 + (c - '0');
    }
    if (!digits) return std::nullopt;
    return value;
}

// Leading zeros of the text that stand before another digit become blanks.
std::string BlankLeadingZeros(std::string text) {
    for (std::size_t i = 0; i + 1 < text.size() && (text[i] == '0' || text[i] == ' '); ++i)
        if (text[i] == '0' && IsDigit(text[i + 1])) text[i] = ' ';
    return text;
}

FieldCheck CheckDate(std::string_view text, bool beforeEra) {
    FieldCheck r;
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return r;
    const auto d = Columns(text, 0, 2), m = Columns(text, 3, 2), y = Columns(text, 6, 4);
    if (!d || !m || !y) return r;
    if (!ParseMomentDate(std::string(text) + (beforeEra ? "B" : ""))) return r;
    std::string out(text);
    if (*y == 0) out.replace(6, 4, "0001");
    r.ok = true;
    r.text = BlankLeadingZeros(out);
    return r;
}

FieldCheck CheckTime(std::string_view text) {
    FieldCheck r;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return r;
    const auto h = Columns(text, 0, 2), m = Columns(text, 3, 2), s = Columns(text, 6, 2);
    if (!h || !m || !s || !ParseMomentTime(text)) return r;
    r.ok = true;
    r.text = BlankLeadingZeros(std::string(text));
    return r;
}

FieldCheck CheckCoordinate(std::string_view text, bool latitude) {
    FieldCheck r;
    const std::size_t w = latitude ? 2 : 3; // degree columns
    const int maxDeg = latitude ? 90 : 180;
    if (text.size() != w + 5 || text[w] != kDegreeSign || text[w + 3] != '\'') return r;
    const char hemi = text[w + 4];
    if (latitude ? (hemi != 'N' && hemi != 'S') : (hemi != 'E' && hemi != 'W')) return r;
    const auto d = Columns(text, 0, w), m = Columns(text, w + 1, 2);
    if (!d || !m || *d > maxDeg || *m > 59 || (*d == maxDeg && *m != 0)) return r;
    r.ok = true;
    r.text = BlankLeadingZeros(std::string(text));
    return r;
}

FieldCheck CheckZone(std::string_view text) {
    FieldCheck r;
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return r;
    const auto h = Columns(text, 1, 2), m = Columns(text, 4, 2);
    if (!h || !m || *m > 59) return r;
    if (!ParseMomentZone(text)) return r;
    r.ok = true;
    r.text = std::string(text);
    return r;
}

} // namespace

namespace {

// Where a digit may stand in a field: the fixed shapes by position, an angle by its present
// characters (digits, blanks and a sign are places; the marks between them are not).
bool IsDigitPlace(FieldShape f, const std::string& text, int pos) {
    switch (f) {
    case FieldShape::Date:
    case FieldShape::Time:
        return pos != 3 && pos != 6;
    case FieldShape::Zone:
        return pos == 2 || pos == 3 || pos == 5 || pos == 6;
    case FieldShape::Latitude:
        return pos == 1 || pos == 2 || pos == 4 || pos == 5;
    case FieldShape::Longitude:
        return pos == 1 || pos == 2 || pos == 3 || pos == 5 || pos == 6;
    case FieldShape::Angle: {
        const char c = text[pos - 1];
        return IsDigit(c) || c == ' ' || c == '-' || c == '+';
    }
    }
    return false;
}

// The first digit place at or after `pos`, or 0 when the field has none there.
int DigitPlaceFrom(FieldShape f, const std::string& text, int pos, int len) {
    for (int p = pos; p <= len; ++p)
        if (IsDigitPlace(f, text, p)) return p;
    return 0;
}

// The keys of the marks a person types between the parts of a date, a time or an angle.
bool IsMarkKey(int key) {
    return key == vk::OemPeriod || key == vk::Decimal || key == vk::OemComma ||
           key == vk::OemSemicolon || key == vk::OemSlash || key == vk::OemQuote;
}

} // namespace

int FieldLength(FieldShape f, std::string_view text) {
    return f == FieldShape::Angle ? static_cast<int>(text.size()) : MaskLength(f);
}

bool OvertypeKey(FieldShape f, FieldEdit& e, int key) {
    const int len = FieldLength(f, e.text);
    e.caret = std::clamp(e.caret, 1, len + 1);
    switch (key) {
    case vk::Left:
        e.caret = std::max(1, e.caret - 1);
        return true;
    case vk::Right:
    case vk::Space:
        e.caret = std::min(len + 1, e.caret + 1);
        return true;
    case vk::Home:
        e.caret = 1;
        return true;
    case vk::End:
        e.caret = len + 1;
        return true;
    default:
        break;
    }
    const int digit = DigitOfKey(key);
    const bool letter = key >= 'A' && key <= 'Z';
    const bool plus = key == vk::OemPlus || key == vk::Add;
    const bool minus = key == vk::OemMinus || key == vk::Subtract;
    if (e.caret > len) return digit >= 0 || letter || plus || minus || IsMarkKey(key);
    if (e.text.size() < static_cast<std::size_t>(len)) {
        // a short field is filled out to its shape, with the marks of a date or a time
        const std::size_t had = e.text.size();
        e.text.resize(len, ' ');
        const char sep = f == FieldShape::Date ? '.' : f == FieldShape::Time ? ':' : 0;
        for (std::size_t i : {2u, 5u})
            if (sep && i >= had) e.text[i] = sep;
    }
    // A mark typed where the field has its mark steps over it, as a person types "12.04.1961"
    // or "06h00m00s".
    const bool markLetter = f == FieldShape::Angle && letter && !IsDigitPlace(f, e.text, e.caret) &&
                            (e.text[e.caret - 1] & ~0x20) == key;
    if (IsMarkKey(key) || markLetter) {
        if (!IsDigitPlace(f, e.text, e.caret) && (f != FieldShape::Zone || e.caret != 1)) {
            const int next = DigitPlaceFrom(f, e.text, e.caret, len);
            e.caret = next ? next : len + 1;
        }
        return true;
    }
    // A digit typed on a mark goes past it into the next place; the marks never change.
    if (digit >= 0) {
        const int at = DigitPlaceFrom(f, e.text, e.caret, len);
        if (!at) return true;
        if (f == FieldShape::Zone && at == 2 && digit > 1) return true;
        e.text[at - 1] = static_cast<char>('0' + digit);
        e.caret = at + 1;
        return true;
    }
    char& at = e.text[e.caret - 1];
    switch (f) {
    case FieldShape::Date:
    case FieldShape::Time:
        return letter;
    case FieldShape::Latitude:
    case FieldShape::Longitude: {
        if (!letter) return false;
        // the hemisphere letter is the last place; typed on the "'" before it, it goes there
        int pos = e.caret;
        while (pos < len && !IsDigitPlace(f, e.text, pos)) ++pos;
        if (pos != len) return true;
        char& hemisphere = e.text[len - 1];
        const char k = static_cast<char>(key);
        const bool lat = f == FieldShape::Latitude;
        if ((lat && ((hemisphere == 'N' && k == 'S') || (hemisphere == 'S' && k == 'N'))) ||
            (!lat && ((hemisphere == 'E' && k == 'W') || (hemisphere == 'W' && k == 'E')))) {
            hemisphere = k;
            e.caret = len + 1;
        }
        return true;
    }
    case FieldShape::Zone:
        if (e.caret == 1 && (plus || minus)) {
            at = plus ? '+' : '-';
            ++e.caret;
        }
        return plus || minus || letter;
    case FieldShape::Angle:
        // A sign stands only in the first place, where the degrees' blank or sign is.
        if (minus && e.caret == 1 && IsDigitPlace(f, e.text, 1)) {
            at = '-';
            ++e.caret;
        }
        return plus || minus || letter;
    }
    return false;
}

FieldCheck CheckField(FieldShape f, std::string_view text, bool beforeEra) {
    switch (f) {
    case FieldShape::Date:
        return CheckDate(text, beforeEra);
    case FieldShape::Time:
        return CheckTime(text);
    case FieldShape::Zone:
        return CheckZone(text);
    case FieldShape::Latitude:
        return CheckCoordinate(text, true);
    case FieldShape::Longitude:
        return CheckCoordinate(text, false);
    case FieldShape::Angle:
        return {true, std::string(text)};
    }
    return {};
}

std::string RecordSafeText(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';')
            out += ',';
        else if ((c == '\r' || c == '\n') && !keepLineBreaks) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else
            out += c;
    }
    return out;
}

const std::vector<std::string>& MethodItems() {
    static const std::vector<std::string> items = {
        "Транзит"_cp,
        "Синастрия"_cp,
        "Дирекция экваториальная: 1градус/год"_cp,
        "Дирекция зодиакальная: 1градус/год"_cp,
        "Дирекция солнечной дуги экваториальная"_cp,
        "Дирекция солнечной дуги зодиакальная"_cp,
        "Дирекция персидская: 1градус/год (дома неподвижны)"_cp,
        "Прогрессия: 1день=1году"_cp,
        "Прогрессия MC: 1день=1году"_cp,
        "Соляр"_cp,
        "Лунар"_cp,
        "Фазовый лунар"_cp,
        "Фазовая прогрессия: 1синодический месяц=1году"_cp,
        "Прогрессия лунара: 1сидерический месяц=1году"_cp};
    return items;
}

char MethodLetter(int i) {
    static const char letters[] = "  DZEAzPpSLFfl";
    return i >= 0 && i < 14 ? letters[i] : 0;
}

} // namespace qor
