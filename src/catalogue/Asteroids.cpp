/*
 * Reads the asteroid catalogue file into a 1-based table of orbital elements, and keeps the user's
 * list of extra bodies as lines of ';'-separated fields. LoadAsteroidCatalogue tidies each name
 * with NormalizeAstName, turns the angles to radians and the epoch to a Julian day, and refuses
 * lines without an elliptic orbit, reporting what it left out. GetAstField and SetAstField read
 * and write one field of a row, the row counted from 1 and the field from 0. The other list
 * functions all work through that layout: field 0 holds the enabled mark, field 4 the name, fields
 * 5 and 6 the shown places, and fields 7 to 13 the elements.
 */
#include "catalogue/Asteroids.h"

#include "catalogue/SkyFiles.h"
#include "core/AstroMath.h"
#include "core/DamagedFiles.h"
#include "core/Formats.h"
#include "core/Kepler.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool AllDigits(const std::string& w) {
    if (w.empty()) return false;
    for (char ch : w)
        if (!IsDigit(ch)) return false;
    return true;
}

// A word written all in capitals (it has letters, none of them small, and no digits).
bool AllCapitals(const std::string& w) {
    // A word with no letters has the same upper and lower case, so it does not count as capitals:
    // "CERES" passes, while "Ceres" and "2000" do not.
    for (char ch : w)
        if (IsDigit(ch)) return false;
    return UpperCaseCp(w) == w && LowerCaseCp(w) != w;
}

// Capital at the start and after "'" or "-", small letters elsewhere.
std::string TitleWord(const std::string& w) {
    // Characters are lowered one at a time, except the first and each one after "'" or "-", which
    // are kept as given: "O'BRIEN-SMITH" becomes "O'Brien-Smith".
    std::string out;
    bool start = true;
    for (char ch : w) {
        const std::string one(1, ch);
        out += start ? one : LowerCaseCp(one);
        start = ch == '\'' || ch == '-';
    }
    return out;
}

// Runs of spaces and tabs separate words and never yield an empty one.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string w;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += ch;
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

} // namespace

double AstMeanMotion(double axis) {
    return MeanMotionOf(axis);
}

// The number goes first in the result, whichever end it came from, and all-capital words are
// retitled: "  1  CERES" and "CERES 1" both give "1 Ceres". A text of digits only gives the digits
// run together and then a space, and an empty text gives " ".
std::string NormalizeAstName(std::string_view text) {
    std::vector<std::string> words = Words(text);
    bool onlyDigits = true;
    for (const auto& w : words) onlyDigits = onlyDigits && AllDigits(w);
    if (words.empty() || onlyDigits) {
        std::string digits;
        for (const auto& w : words) digits += w;
        return digits + " ";
    }
    std::string number;
    // When both ends are numbers, the last word is taken as the number.
    if (AllDigits(words.back())) {
        number = words.back();
        words.pop_back();
    } else if (AllDigits(words.front())) {
        number = words.front();
        words.erase(words.begin());
    }
    std::string name;
    for (const auto& w : words) {
        if (!name.empty()) name += ' ';
        name += AllCapitals(w) ? TitleWord(w) : w;
    }
    return number + " " + name;
}

// Trailing spaces and digits are cut from the stored name, so a name of digits only, such as "1234
// ", comes back empty. An index outside 1..AstCount also gives an empty name.
std::string GetCatalogueName(const AsteroidCatalogue& c, int i) {
    if (i < 1 || i > c.AstCount) return {};
    std::string name = c.AstCatalogue[i].Name;
    while (!name.empty() && (name.back() == ' ' || IsDigit(name.back()))) name.pop_back();
    return name;
}

bool LoadAsteroidCatalogue(ProgramState& s, AsteroidCatalogue& c) {
    const std::string fileName = "asteroid.csv";
    c.AstCount = 0;
    // Slot 0 stays an empty record so that the entries are numbered 1..AstCount, which is how
    // every reader here indexes them.
    c.AstCatalogue.assign(1, {});
    std::vector<std::string> lines;
    if (const IoResult r = ReadTextLines(s.DataPath(fileName), lines); !r.ok()) {
        ReportDamagedFile(s, fileName, ReadProblemText(s, r),
                          Lang(s, "Астероиды не показываются"_cp, "No asteroids are shown"));
        return false;
    }
    long long refused = 0, beyond = 0;
    int firstRefusedLine = 0;
    for (std::size_t li = 1; li < lines.size(); ++li) {
        std::string rest = lines[li];
        if (Trim(rest).empty()) {
            if (li + 1 == lines.size()) continue; // a final empty line is only the file's end
            if (++refused == 1) firstRefusedLine = static_cast<int>(li) + 1;
            continue;
        }
        AstRec r;
        // The fields come in this order: name, H, G, then M, perihelion, node and inclination in
        // degrees (turned to radians here), then e, a, and the epoch as a modified Julian date,
        // which plus 2400000.5 becomes a Julian day. The name is cut to 23 characters.
        r.Name = NormalizeAstName(NextField(rest, ',')).substr(0, 23);
        r.H = StrToFloatHM(NextField(rest, ','));
        r.G = StrToFloatHM(NextField(rest, ','));
        r.M = StrToFloatHM(NextField(rest, ',')) * kDegToRad;
        r.Peri = StrToFloatHM(NextField(rest, ',')) * kDegToRad;
        r.Node = StrToFloatHM(NextField(rest, ',')) * kDegToRad;
        r.Incl = StrToFloatHM(NextField(rest, ',')) * kDegToRad;
        r.Ecc = StrToFloatHM(NextField(rest, ','));
        r.Axis = StrToFloatHM(NextField(rest, ','));
        r.Epoch = StrToFloatHM(NextField(rest, ',')) + 2400000.5;
        // Only an elliptic orbit is kept, with a > 0 and 0 ≤ e < 1, so a line with e = 1 is
        // refused.
        if (r.Axis <= 0 || r.Ecc < 0 || r.Ecc >= 1) {
            if (++refused == 1) firstRefusedLine = static_cast<int>(li) + 1;
            continue;
        }
        // Lines past the limit are counted apart from the refused ones and reported in a message
        // of their own.
        if (c.AstCount == kMaxAsteroids) {
            ++beyond;
            continue;
        }
        r.N = AstMeanMotion(r.Axis);
        c.AstCatalogue.push_back(std::move(r));
        ++c.AstCount;
    }
    if (refused > 0) {
        const std::string n = std::to_string(refused), l = std::to_string(firstRefusedLine);
        ReportDataFault(s, fileName,
                        "пропущено строк без орбиты (пустых или с неверными элементами): " + n +
                            ", первая - строка " + l,
                        "lines without an orbit (empty or with wrong elements) left out: " + n +
                            ", the first is line " + l);
    }
    if (beyond > 0) ReportRecordsBeyondLimit(s, fileName, beyond, kMaxAsteroids);
    // A catalogue with no line after its header (empty, cut to nothing) is damaged as well.
    if (c.AstCount == 0 && refused == 0)
        ReportDamagedFile(
            s, fileName,
            Lang(s, "в каталоге нет ни одного астероида"_cp, "the catalogue holds no asteroid"),
            Lang(s, "Астероиды не показываются"_cp, "No asteroids are shown"));
    // Returns false when nothing was kept. When every line was refused, only the refusal message
    // is given, not the damaged-file one.
    return c.AstCount > 0;
}

// Of all the Chiron entries, the one with the latest epoch wins; an equal epoch keeps the earlier
// entry, and with no Chiron entry HaveLater stays false.
void KeepLaterChironElements(const AsteroidCatalogue& c, ChironTable& table) {
    table.HaveLater = false;
    for (int i = 1; i <= c.AstCount && i < static_cast<int>(c.AstCatalogue.size()); ++i) {
        const AstRec& r = c.AstCatalogue[i];
        if (!IsChironName(r.Name) || (table.HaveLater && r.Epoch <= table.Later.epoch)) continue;
        table.Later = EllipseElements(r.Epoch, r.Axis, r.Ecc, r.M, r.Peri, r.Node, r.Incl);
        table.HaveLater = true;
    }
}

bool IsHypotheticalBodyName(const std::string& name) {
    // The list is built once from the default lists of both languages: field 4 of each row,
    // trimmed and in capitals, leaving out blank names and Chiron. A name therefore matches in
    // either language and in any case.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const bool english : {false, true}) {
            const std::vector<std::string> lines = DefaultUserBodies(english);
            for (int r = 1; r <= static_cast<int>(lines.size()); ++r) {
                const std::string n = UpperCaseCp(Trim(GetAstField(lines, 4, r)));
                if (!n.empty() && !IsChironName(n)) out.push_back(n);
            }
        }
        return out;
    }();
    const std::string n = UpperCaseCp(Trim(name));
    return std::find(names.begin(), names.end(), n) != names.end();
}

std::vector<std::string> DefaultUserBodies(bool english) {
    // the fictitious bodies under their names of the language (the ship's name makes it the
    // space ship in either)
    const auto name = [english](const char* russian, const char* latin) {
        return english ? std::string(latin) : Cp(russian);
    };
    return {" ;;46;155;" + name("Прозерпина", "Proserpine") +
                ";;;187.502320;319.538004;63.696644;3.000799;0.08550236;77.926077235;2445375.5;",
            " ;;47;156;Chiron;;;334.49016;339.15565;209.39125;6.927748;0.384554;13.751385;"
            "2448800.5;",
            " ;;55;178;" + name("Корабль", "SkyShip") +
                ";;; 30.0; 90.0; 25.0; 12.33; 0.1; 1.2; 2451544.5;",
            " ;;;;" + name("Купидон", "Cupido") + ";;; 104.5959;;;;; 40.998370; 2415020.5;",
            " ;;;;" + name("Гадес", "Hades") + ";;;   337.4517;;;;; 50.667443; 2415020.5;",
            " ;;;;" + name("Зевс", "Zeus") + ";;;    104.0904;;;;; 59.214362; 2415020.5;",
            " ;;;;" + name("Кронос", "Kronos") + ";;;   17.7346;;;;; 64.816896; 2415020.5;",
            " ;;;;" + name("Аполлон", "Apollon") + ";;; 138.0354;;;;; 70.361652; 2415020.5;",
            " ;;;;" + name("Адметос", "Admetos") + ";;; 351.3202;;;;; 73.736476; 2415020.5;",
            " ;;;;" + name("Вулкан", "Vulkanus") + ";;;   55.9826;;;;; 77.445895; 2415020.5;",
            " ;;;;" + name("Посейдон", "Poseidon") + ";;;165.3595;;;;; 83.493733; 2415020.5;",
            "",
            "",
            ""};
}

std::string GetAstField(const std::vector<std::string>& lines, int n, int row) {
    // Fields are split at ';'. A row outside the list, or a negative n, gives an empty field.
    if (row < 1 || row > static_cast<int>(lines.size()) || n < 0) return {};
    return CutFieldRaw(lines[row - 1], ';', n);
}

bool SetAstField(std::vector<std::string>& lines, int n, int row, const std::string& text) {
    if (row < 1 || row > static_cast<int>(lines.size()) || n < 0) return false;
    std::string line = lines[row - 1];
    // Start of field n: after the n-th ";" (the line's start for n = 0).
    std::size_t start = 0;
    // Walking to field n appends a ';' wherever one is missing: setting field 3 of "a;b" to "x"
    // gives "a;b;;x".
    for (int k = 0; k < n; ++k) {
        const std::size_t p = line.find(';', start);
        if (p == std::string::npos) {
            line += ';'; // the line has fewer fields: add empty ones up to n
            start = line.size();
        } else {
            start = p + 1;
        }
    }
    std::size_t end = line.find(';', start);
    if (end == std::string::npos) end = line.size();
    line.replace(start, end - start, text);
    lines[row - 1] = line;
    return true;
}

UserBodySlots EnabledUserBodies(ProgramState& s, std::vector<std::string>& lines, int parsCount) {
    // Rows 1 and 2 are marked enabled whatever their field 0 held, so whenever they exist they
    // take the first slots, numbered from 1.
    const std::string mark(1, kAstEnabledMark);
    SetAstField(lines, 0, 1, mark);
    SetAstField(lines, 0, 2, mark);
    UserBodySlots out;
    int k = 0;
    for (int r = 1; r <= static_cast<int>(lines.size()); ++r) {
        if (GetAstField(lines, 0, r) != mark) continue;
        // The extra bodies share the limit with parsCount. With parsCount = kMaxExtraBodies − 2,
        // two rows get slots, and the third stops the loop with message 131 in the status line.
        if (parsCount + k >= kMaxExtraBodies) {
            SetStatus(s, GetMsgText(s, 131));
            break;
        }
        ++k;
        ExtraBodySlot& slot = out.Slots[k];
        slot.Row = r;
        for (int f = 0; f < 7; ++f) slot.Fields[f] = GetAstField(lines, 7 + f, r);
        slot.Name = GetAstField(lines, 4, r).substr(0, 23);
        if (slot.Name == "Chiron" && !s.EnglishMode) slot.Name = Cp("Хирон");
        // Field 2 gives the glyph as a number, of which only the low byte is kept: 300 gives 44.
        slot.Glyph = static_cast<char>(StrToIntDef0(GetAstField(lines, 2, r)) & 0xFF);
        // A non-blank field 1 means the row has an orbit; the scheme mark in that field also makes
        // it a scheme.
        const std::string orbit = Trim(GetAstField(lines, 1, r));
        slot.Orbit = !orbit.empty();
        slot.Scheme = orbit == std::string(1, kAstSchemeMark);
    }
    out.NExtra = k;
    return out;
}

std::string CatalogueAsteroidLine(const AsteroidCatalogue& c, int i) {
    if (i < 1 || i > c.AstCount) return {};
    const AstRec& a = c.AstCatalogue[i];
    auto deg = [](double rad) { return FloatToStrWD(10, 7, rad / kDegToRad); };
    // The user list's elements are of the ecliptic and equinox of J2000, as the catalogue's;
    // e and a as precisely as the catalogue gives them (seven decimals of a move an asteroid by
    // 2" in a century).
    const double incl = a.Incl, node = a.Node, peri = a.Peri;
    // Fields 5 and 6 are left empty for the places. The elements go in the order EnabledUserBodies
    // reads from fields 7 to 13, with the angles back in degrees.
    return " ;" + std::string(1, kAstOrbitMark) + ";53;198;" + GetCatalogueName(c, i) + ";;;" +
           deg(a.M) + ";" + deg(peri) + ";" + deg(node) + ";" + deg(incl) + ";" +
           FloatToStrWD(12, 10, a.Ecc) + ";" + FloatToStrWD(13, 10, a.Axis) + ";" +
           FloatToStrWD(3, 1, a.Epoch);
}

bool AddAsteroidFromCatalogue(std::vector<std::string>& lines, const AsteroidCatalogue& c, int i) {
    if (i < 1 || i > c.AstCount) return false;
    const std::string name = GetCatalogueName(c, i);
    // A row whose field 4 equals the catalogue name exactly blocks the adding, so the same name is
    // not added twice.
    for (int r = 1; r <= static_cast<int>(lines.size()); ++r)
        if (GetAstField(lines, 4, r) == name) return false;
    lines.push_back(CatalogueAsteroidLine(c, i));
    return true;
}

void UpdateAsteroidPositions(ProgramState& s, std::vector<std::string>& lines,
                             const std::vector<double>& lon, const std::vector<double>& lat,
                             int nExtra) {
    const Wording abbreviated = WithNames(s, s.GlyphNames, true);
    const std::string mark(1, kAstEnabledMark);
    // k numbers the enabled rows in the same order EnabledUserBodies gave them slots, so lon[k]
    // and lat[k] belong to that row's body; index 0 is not read.
    int k = 0;
    for (int r = 1; r <= static_cast<int>(lines.size()); ++r) {
        // Rows that are not enabled, or that lie past nExtra or past the ends of the arrays, have
        // fields 5 and 6 cleared.
        std::string lonText, latText;
        if (GetAstField(lines, 0, r) == mark) {
            ++k;
            if (k <= nExtra && k < static_cast<int>(lon.size()) &&
                k < static_cast<int>(lat.size())) {
                lonText = FormatZodiacDMS(abbreviated, lon[k] * kRadToArcSec);
                lonText += ChironPlaceMark(s, 14 + k);
                latText = FormatDMS(s, lat[k] * kRadToArcSec);
            }
        }
        // Without this skip, SetAstField would turn a blank row into a row of bare separators.
        if (Trim(lines[r - 1]).empty()) continue; // blank rows stay blank
        SetAstField(lines, 5, r, lonText);
        SetAstField(lines, 6, r, latText);
    }
}

} // namespace qor
