// The aspect table: its pages read, checked, converted and written, the aspects' names and
// the fields of an aspect line.

#include "core/Aspects.h"

#include "core/DamagedFiles.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/PageNames.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace qor {

namespace {

// The caller pads the line first, so a column inside the padded width is always there; for example
// Column(p, 22, 6) trims the characters at indexes 21..26.
std::string Column(const std::string& line, int from, int count) {
    // 1-based columns of a line padded to the full width.
    return Trim(std::string_view(line).substr(from - 1, count));
}

// A short line is filled with spaces up to kAspectLineWidth so that every fixed column can be
// read; a longer line is returned as it stands.
std::string Padded(std::string line) {
    if (line.size() < kAspectLineWidth) line.resize(kAspectLineWidth, ' ');
    return line;
}

// Text that is not a whole number, or lies outside the 32-bit range, reads as 0; a glyph code or
// colour that cannot be read therefore becomes 0 and is never an error.
int32_t IntField(const std::string& text) {
    const auto v = ParseWholeInteger(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return 0;
    return static_cast<int32_t>(*v);
}

} // namespace

namespace {

// Accepts 0 to 180 inclusive, the range of separations between two points.
bool AngleText(std::string_view text) {
    const auto v = ParseDecimalText(text);
    return v && *v >= 0 && *v <= 180;
}

// Only a field that is blank after trimming is let through unchecked; any other field goes to the
// checker exactly as it stands.
bool BlankOr(std::string_view text, bool (*ok)(std::string_view)) {
    return Trim(text).empty() || ok(text);
}

bool WholeNumber(std::string_view text) {
    return ParseWholeInteger(text).has_value();
}

// Accepts either one decimal or two decimals joined by a slash, such as "6.5/5"; neither value is
// range-checked here.
bool OrbText(std::string_view text) {
    const std::string t = Trim(text);
    const std::size_t slash = t.find('/');
    if (slash == std::string::npos) return ParseDecimalText(t).has_value();
    return ParseDecimalText(std::string_view(t).substr(0, slash)) &&
           ParseDecimalText(std::string_view(t).substr(slash + 1));
}

// A line of the field layout needs a ';' and a fourth field (index 3) that reads as an angle; no
// other field is checked at this stage.
bool ReadsAsFields(const std::string& line) {
    return line.find(';') != std::string::npos && AngleText(CutField(line, ';', 3));
}

// The old fixed layout: the kind at column 20 ('M', blank or '-'), the glyph code in columns
// 17-19, the angle in 22-27, five 8-wide orb columns starting at 28, 36, 44, 52 and 60, and the
// two colours in 68-76 and 77-84.
bool ReadsAsColumns(const std::string& line) {
    if (TrimRight(line).size() > static_cast<std::size_t>(kAspectLineWidth)) return false;
    const std::string p = Padded(line);
    const char kind = p[19];
    if (kind != 'M' && kind != ' ' && kind != '-') return false;
    if (!BlankOr(p.substr(16, 3), WholeNumber) || !AngleText(p.substr(21, 6))) return false;
    for (int col : {28, 36, 44, 52, 60})
        if (!BlankOr(p.substr(col - 1, 8), OrbText)) return false;
    return BlankOr(p.substr(67, 9), WholeNumber) && BlankOr(p.substr(76, 8), WholeNumber);
}

} // namespace

AspectPageCheck CheckAspectPage(const std::vector<std::string>& lines) {
    AspectPageCheck c;
    const bool anyField = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(';') != std::string::npos;
    });
    c.layout = anyField ? AspectLayout::Fields : AspectLayout::Columns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        if (anyField ? ReadsAsFields(lines[i]) : ReadsAsColumns(lines[i])) continue;
        c.layout = AspectLayout::Unreadable;
        c.badLine = static_cast<int>(i) + 1;
        break;
    }
    return c;
}

// Rewrites one column line into fields: name, glyph code, the raw kind character (so a blank kind
// stays a single space), the angle, one orb field per point class taken from the column listed in
// kOrbColumns, then the two colours.
std::string ConvertAspectLine(const std::string& line) {
    const std::string p = Padded(line);
    // Class 1 takes column 28, class 2 takes 36, class 6 takes 44, class 7 takes 52, and every
    // other class takes 60; BuiltInAspectLines spreads its five orbs over the classes in the same
    // way.
    static constexpr int kOrbColumns[kPointClasses] = {28, 36, 60, 60, 60, 44, 52, 60, 60, 60, 60};
    std::string out = Column(p, 1, 16) + ";" + Column(p, 17, 3) + ";" + p.substr(19, 1) + ";" +
                      Column(p, 22, 6) + ";";
    for (int col : kOrbColumns) out += Column(p, col, 8) + ";";
    out += Column(p, 68, 9) + ";" + Column(p, 77, 8);
    return out;
}

// Lines past kMaxAspects are ignored, and a blank line within that count is read as an aspect
// whose fields are empty. Aspects are numbered from 1. Column lines are rewritten in place in the
// caller's vector, and a true result tells the caller to write them back.
bool ReadAspectTable(AspDefTable& table, std::vector<std::string>& lines) {
    // The layout is the whole page's: a line without ";" is converted only on a page of the
    // old layout, never a stray line of a page in fields.
    const bool columns = CheckAspectPage(lines).layout == AspectLayout::Columns;
    bool converted = false;
    table.AspCount = std::min<int>(static_cast<int>(lines.size()), kMaxAspects);
    for (int i = 1; i <= table.AspCount; ++i) {
        std::string& src = lines[i - 1];
        // A blank line is left blank rather than converted.
        if (columns && !Trim(src).empty()) {
            src = ConvertAspectLine(src);
            converted = true;
        }
        const std::string line = Padded(src);
        AspDef& a = table.Asp[i];
        a = AspDef{};
        a.AspName = CurrentAspectName(CutField(line, ';', 0));
        const int code = IntField(CutField(line, ';', 1));
        // The glyph is stored only for codes 1..255, the values a char can hold; for any other
        // code the slot is not assigned.
        if (code > 0 && code < 256) table.AspGlyph[i] = static_cast<char>(code);
        // The field is taken raw, not trimmed, so a kind of ' ' survives; an empty field also
        // becomes ' '.
        const std::string kind = CutFieldRaw(line, ';', 2);
        a.AspKind = kind.empty() ? ' ' : kind[0];
        a.AspAngle = StrToFloatHM(CutField(line, ';', 3)) * kDegToRad;
        // An orb "a/b" opens the window from angle−a to angle+a and the inner one from angle−b to
        // angle+b; a single value serves as both. For a trine at 120 with "10/8" the limits are
        // 110, 112, 130 and 128 degrees; for a conjunction with "12/12" both lower limits clamp to
        // 0; for an opposition both upper limits clamp to 180.
        for (int c = 1; c <= kPointClasses; ++c) {
            const std::string text = CutField(line, ';', 3 + c);
            a.AspOrbText[c] = text;
            const auto slash = text.find('/');
            const double orbA = StrToFloatHM(text.substr(0, slash)) * kDegToRad;
            const double orbB = slash == std::string::npos
                                    ? orbA
                                    : StrToFloatHM(text.substr(slash + 1)) * kDegToRad;
            a.Orb[c] = orbA;
            // The separation of two points runs from 0 to π: clamp the windows there, by angle,
            // whatever line the aspect stands on.
            a.Limits[c] = {std::max(0.0, a.AspAngle - orbA), std::max(0.0, a.AspAngle - orbB),
                           std::min(kPi, a.AspAngle + orbA), std::min(kPi, a.AspAngle + orbB)};
        }
        // Colours are read at fixed field indexes 15 and 16, where a line with four leading fields
        // and eleven orbs puts them.
        a.AspColorDark = IntField(CutField(line, ';', 15));
        a.AspColorLight = IntField(CutField(line, ';', 16));
    }
    // Runs once, after every aspect of the page has been filled.
    PrepareAspectWindows(table);
    return converted;
}

// Turns one aspect back into a field line; an index outside 1..AspCount gives an empty string. The
// orb texts are written exactly as they were read, so a "10/8" keeps both of its values.
std::string WriteAspectTable(const AspDefTable& table, int a) {
    if (a < 1 || a > table.AspCount) return {};
    const AspDef& d = table.Asp[a];
    std::string name;
    for (char ch : d.AspName) {
        if (ch == '\r' || ch == '\n') continue;
        name += ch == ';' ? ',' : ch; // a ";" would split the field on reading
    }
    // The glyph is cast to unsigned char so that codes above 127 are written as 128..255, never as
    // negative numbers.
    std::string line = name + ";" + IntToStrW(static_cast<unsigned char>(table.AspGlyph[a]), 3) +
                       ";" + std::string(1, d.AspKind) + ";" +
                       FloatToStrWD(1, 2, d.AspAngle / kDegToRad) + ";";
    for (int c = 1; c <= kPointClasses; ++c) line += d.AspOrbText[c] + ";";
    line += IntToStrW(d.AspColorDark, 1) + ";" + IntToStrW(d.AspColorLight, 1);
    return line;
}

namespace {

// The built-in aspects' names in each language, the words the interpretation texts use, and
// the names older versions wrote into pages, which are read as them.
struct BuiltInAspectName {
    const char* russian;
    const char* english;
    const char* oldRussian; // nullptr: unchanged
    const char* oldEnglish; // nullptr: unchanged
};
// Entries stand in the same order as the rows of BuiltInAspectLines, and an entry's position also
// sets its built-in glyph code.
constexpr BuiltInAspectName kBuiltInNames[] = {
    {"Соединение", "Conjunction", nullptr, nullptr},
    {"Полусекстиль", "Semisextile", nullptr, nullptr},
    {"Полуквинтиль", "Decile", nullptr, "Semiquintile"},
    {"Нонагон", "Novile", nullptr, "Nonagon"},
    {"Полуквадрат", "Semisquare", nullptr, nullptr},
    {"Секстиль", "Sextile", nullptr, nullptr},
    {"Квинтиль", "Quintile", nullptr, nullptr},
    {"Квадрат", "Square", "Квадратура", nullptr},
    {"Полуторный квинтиль", "Tredecile", "ПолутораКвинтил", "Sesquiquintile"},
    {"Трин", "Trine", "Тригон", nullptr},
    {"Сесквиквадрат", "Sesquiquadrate", nullptr, "Sesquisquare"},
    {"Биквинтиль", "Biquintile", nullptr, nullptr},
    {"Квинконс", "Quincunx", "Квинконция", nullptr},
    {"Оппозиция", "Opposition", nullptr, nullptr},
};

// The built-in aspect a page's name stands for, by any of its names; nullptr for another name.
const BuiltInAspectName* BuiltInByName(const std::string& trimmed) {
    // Every Russian form is tried before any English one, each as an exact match against the
    // trimmed name.
    for (const BuiltInAspectName& n : kBuiltInNames)
        for (const char* form : {n.russian, n.oldRussian})
            if (form && trimmed == Cp(form)) return &n;
    for (const BuiltInAspectName& n : kBuiltInNames)
        for (const char* form : {n.english, n.oldEnglish})
            if (form && trimmed == form) return &n;
    return nullptr;
}

} // namespace

// The name comes back untouched, untrimmed, unless it matches a superseded form, which is replaced
// by the current name in the same language; " Nonagon" becomes "Novile", while "Trine " is
// returned as given.
std::string CurrentAspectName(const std::string& name) {
    const std::string trimmed = Trim(name);
    const BuiltInAspectName* n = BuiltInByName(trimmed);
    if (!n) return name;
    if (n->oldRussian && trimmed == Cp(n->oldRussian)) return Cp(n->russian);
    if (n->oldEnglish && trimmed == n->oldEnglish) return n->english;
    return name;
}

// Any form of a built-in aspect, in either language, is shown in the language the program is set
// to; "Sesquisquare" on a page read in Russian mode is shown under the Russian name. Any other
// name is shown trimmed.
std::string AspectDisplayName(const Wording& s, const std::string& name) {
    const std::string trimmed = Trim(name);
    if (const BuiltInAspectName* n = BuiltInByName(trimmed))
        return s.EnglishMode ? std::string(n->english) : Cp(n->russian);
    return trimmed;
}

// Each line is in the field layout. The glyph code is '0' + i, so 48 for the first row. Five orb
// texts are spread over the point classes through kColumnOfClass.
std::vector<std::string> BuiltInAspectLines(bool english) {
    struct Row {
        char kind;
        int angle;
        const char* orbs[5]; // Sun, Moon, Jupiter, Saturn, the rest
        int32_t dark, light;
    };
    static constexpr Row kRows[] = {
        {'M', 0, {"12/12", "10/10", "8/8", "5/5", "5"}, 16776960, 16711680},
        {' ', 30, {"1.5", "1", "1", "1", "1"}, 16777215, 255},
        {' ', 36, {"1.5", "1", "1", "1", "1"}, 65280, 51200},
        {' ', 40, {"1.5", "1", "1", "1", "1"}, 65535, 33023},
        {' ', 45, {"1.5", "1", "1", "1", "1"}, 255, 0},
        {'M', 60, {"6.5/5", "6/5", "5", "5", "5"}, 16777215, 255},
        {'M', 72, {"2", "1.5", "1", "1", "1"}, 65280, 51200},
        {'M', 90, {"10/8", "8/5", "7/5", "5", "5"}, 255, 0},
        {' ', 108, {"1", "1", "1", "1", "1"}, 65280, 51200},
        {'M', 120, {"10/8", "8/6", "7/5", "5", "5"}, 16777215, 255},
        {' ', 135, {"1", "1", "1", "1", "1"}, 255, 0},
        {' ', 144, {"1", "1", "1", "1", "1"}, 65280, 51200},
        {' ', 150, {"1", "1", "1", "1", "1"}, 16777215, 0},
        {'M', 180, {"12/12", "10/10", "8/8", "5/5", "5"}, 255, 0},
    };
    // Adding a built-in aspect takes both a row here and a name entry, in the same position.
    static_assert(std::size(kRows) == std::size(kBuiltInNames));
    // Which of the five orb columns serves each point class 1..11.
    static constexpr int kColumnOfClass[kPointClasses] = {0, 1, 4, 4, 4, 2, 3, 4, 4, 4, 4};
    std::vector<std::string> lines;
    int i = 0;
    for (const Row& r : kRows) {
        const BuiltInAspectName& n = kBuiltInNames[i];
        std::string line = (english ? std::string(n.english) : Cp(n.russian)) + ";" +
                           IntToStrW('0' + i, 3) + ";" + std::string(1, r.kind) + ";" +
                           FloatToStrWD(1, 2, r.angle) + ";";
        for (int col : kColumnOfClass) line += std::string(r.orbs[col]) + ";";
        line += std::to_string(r.dark) + ";" + std::to_string(r.light);
        lines.push_back(line);
        ++i;
    }
    return lines;
}

// The folder and the backslash separator are part of the name; DataPath resolves it against the
// data folder.
std::string AspectFileName(const std::string& pageName) {
    return "Aspects\\" + pageName + ".asp";
}

// Each refusal warns and rebuilds the table from the lines already shown, then returns false. On
// success the file's lines replace `lines`. A missing file is created from the lines shown. A page
// converted from columns is written back as fields.
bool LoadAspectPage(ProgramState& s, const std::string& pageName, AspDefTable& table,
                    std::vector<std::string>& lines) {
    // A refused page leaves the lines shown in force.
    const auto refuse = [&](const std::string& text) {
        ReportOf(s).ShowMessage(MsgKind::Warning, text);
        ReadAspectTable(table, lines);
        return false;
    };
    // The page name is checked before anything on disk is touched.
    if (const auto why = PageNameProblem(s, pageName))
        return refuse(Lang(s, Cp("Страница аспектов \""), "Aspect page \"") + pageName +
                      "\": " + *why);
    const std::string name = AspectFileName(pageName);
    const fs::path path = s.DataPath(name);
    std::error_code ec;
    // symlink_status counts a link as existing even when its target is gone; is_regular_file then
    // follows the link, finds no file, and the page is refused instead of being written through
    // the link.
    const bool exists = fs::exists(fs::symlink_status(path, ec));
    // Something of that name that is not a file (a folder) is never written over.
    if (exists && !fs::is_regular_file(path, ec))
        return refuse(name + Lang(s, Cp(": не файл страницы аспектов; не прочитан"),
                                  ": not an aspect page file; it was not read"));
    if (exists) {
        std::string bytes;
        const IoResult r = ReadFileBytes(path, bytes, kAspectPageMaxBytes);
        std::vector<std::string> read = SplitTextLines(bytes);
        // Checked before IOCheck, so an oversized file gets its own message instead of a general
        // read error.
        if (r.error == EFBIG)
            return refuse(name + Lang(s, Cp(": файл слишком велик для страницы аспектов"),
                                      ": the file is too large for an aspect page"));
        // IOCheck returns true when it has reported a failure.
        if (IOCheck(s, r, name)) {
            ReadAspectTable(table, lines);
            return false;
        }
        // A page keeps at least one aspect: an empty file is one cut short or overwritten.
        if (std::all_of(read.begin(), read.end(),
                        [](const std::string& l) { return Trim(l).empty(); }))
            return refuse(name + Lang(s,
                                      Cp(": в файле нет ни одного аспекта; действуют аспекты, "
                                         "показанные до него"),
                                      ": the file holds no aspect; the aspects shown before it "
                                      "stay in force"));
        // A page the program wrote ends its every line: one cut short would lose the aspects
        // after the cut and change the numbers of the last line (a colour 51200 read as 5120).
        // It is kept beside, since the page in force is written over it at the next save.
        // (A few bytes without a single line end are no page at all: refused below.)
        if (const std::string why =
                bytes.find('\n') == std::string::npos ? std::string() : TextFileDamage(s, bytes);
            !why.empty()) {
            SetAsideDamagedFile(s, path, name, why,
                                Lang(s, Cp("Действуют аспекты, показанные до него"),
                                     "The aspects shown before it stay in force"));
            ReadAspectTable(table, lines);
            return false;
        }
        // The file's lines replace the shown ones only after every check has passed.
        if (const AspectPageCheck c = CheckAspectPage(read); c.layout == AspectLayout::Unreadable)
            return refuse(name + Lang(s, Cp(", строка "), ", line ") + std::to_string(c.badLine) +
                          Lang(s, Cp(": не строка страницы аспектов; файл не прочитан"),
                               ": not a line of an aspect page; the file was not read"));
        lines = std::move(read);
    }
    const bool converted = ReadAspectTable(table, lines);
    // Reached with a new or converted page; if the write fails the result is false, even though
    // the table has already been loaded from `lines`.
    if (!exists || converted) {
        std::error_code mk;
        fs::create_directories(path.parent_path(), mk);
        if (IOCheck(s, WriteTextFileAtomic(path, lines), name)) return false;
    }
    return true;
}

// Creates the folder if needed; an error there is not reported separately, because the write that
// follows reports it. True when the write reported no error.
bool SaveAspectPage(ProgramState& s, const std::string& pageName,
                    const std::vector<std::string>& lines) {
    const std::string name = AspectFileName(pageName);
    const fs::path path = s.DataPath(name);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return !IOCheck(s, WriteTextFileAtomic(path, lines), name);
}

// The silent reader: a bad page name, something that is not a regular file (including a missing
// one), a read error, too many bytes, or an unreadable layout each give nullopt with no message. A
// column page is returned unconverted.
std::optional<std::vector<std::string>> ReadAspectPageFile(const ProgramState& s,
                                                           const std::string& pageName) {
    if (PageNameProblem(s, pageName)) return std::nullopt;
    const fs::path path = s.DataPath(AspectFileName(pageName));
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines, kAspectPageMaxBytes).ok()) return std::nullopt;
    if (CheckAspectPage(lines).layout == AspectLayout::Unreadable) return std::nullopt;
    return lines;
}

// --- Writing aspects ------------------------------------------------------------------------

WholeAndHundredths SplitHundredths(double degrees) {
    WholeAndHundredths r;
    // The whole part truncates toward zero and the remainder is rounded to hundredths; a remainder
    // that rounds up to 100 is carried, so 29.996 becomes 30 and 0.
    r.whole = static_cast<long long>(std::trunc(degrees));
    r.hundredths = static_cast<int>(std::nearbyint((degrees - static_cast<double>(r.whole)) * 100));
    if (r.hundredths >= 100) {
        r.whole += 1;
        r.hundredths = 0;
    }
    return r;
}

// Hundredths are written only when nonzero: 45.5 gives whole 45 and ".50", and 120.0 gives 120
// with no fraction.
std::string AspectAngleText(double degrees) {
    const WholeAndHundredths a = SplitHundredths(degrees);
    std::string text = IntToStrW(a.whole, 4);
    if (a.hundredths > 0) text += "." + IntToStrZ(a.hundredths, 2);
    return text + "\xB0";
}

std::string AspectLineAngle(double degrees) {
    const WholeAndHundredths a = SplitHundredths(degrees);
    // The three spaces fill the place of '.' and two digits, so the field has the same width with
    // or without hundredths.
    return IntToStrW(a.whole, 3) + (a.hundredths > 0 ? "." + IntToStrZ(a.hundredths, 2) : "   ");
}

// Angles are compared as they would be written, in hundredths, so 72.004 matches an aspect stored
// at 72; the first match wins and 0 means none.
int AspectAtAngle(const AspDefTable& table, double degrees) {
    const auto written = [](double d) {
        const WholeAndHundredths a = SplitHundredths(d);
        return a.whole * 100 + a.hundredths;
    };
    const long long wanted = written(degrees);
    for (int a = 1; a <= table.AspCount; ++a)
        if (written(table.Asp[a].AspAngle / kDegToRad) == wanted) return a;
    return 0;
}

// A ';' is dropped here, whereas WriteAspectTable turns it into ','; the result is padded or cut
// to exactly kAspectNameWidth.
std::string AspectNameField(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '\r' && c != '\n' && c != ';') out += c;
    out.resize(kAspectNameWidth, ' ');
    return out;
}

// Spaces and tabs are removed anywhere, so "6.5 / 5" comes back as "6.5/5"; empty text, a sign, or
// a value outside 0..180 on either side gives nullopt.
std::optional<std::string> OrbFieldText(std::string_view typed) {
    std::string text;
    for (char c : typed)
        if (c != ' ' && c != '\t') text += c;
    const auto orb = [](std::string_view t) {
        // A plain number of degrees: no sign, 0..180.
        if (t.empty() || t[0] == '+' || t[0] == '-') return false;
        const auto v = ParseDecimalText(t);
        return v && *v >= 0 && *v <= 180;
    };
    const std::size_t slash = text.find('/');
    const bool ok = slash == std::string::npos ? orb(text)
                                               : orb(std::string_view(text).substr(0, slash)) &&
                                                     orb(std::string_view(text).substr(slash + 1));
    if (!ok) return std::nullopt;
    return text;
}

// f.orbs is pasted in directly before the dark colour, so it must already end every orb with ';';
// the line itself ends with a ';' after the light colour.
std::string BuildAspectLine(const AspectLineFields& f) {
    return AspectNameField(f.name) + ";" + IntToStrW(f.glyph, 3) + ";" + std::string(1, f.kind) +
           ";" + AspectLineAngle(f.angle) + ";" + f.orbs + std::to_string(f.dark) + ";" +
           std::to_string(f.light) + ";";
}

} // namespace qor
