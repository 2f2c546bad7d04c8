/*
 * Turns chart numbers and dates into display text in Russian or English, according to a Wording
 * value: month and weekday names, names of required data files, sign names, chart point names and
 * house cusp titles. The names live in function-local static tables built on first use; the
 * Russian strings pass through Cp, and body names are padded to ten characters. SignName and
 * BodyName pick an abbreviation, glyph or word form according to the Wording flags, while
 * SignNameWord and BodyNameWord always give the word. WithNames lets a caller get another form for
 * one call by working from a copy.
 */
#include "core/Wording.h"

#include "core/Formats.h"
#include "core/Ordinals.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <array>

namespace qor {

// Returns a changed copy, so the Wording passed in keeps its own flags.
Wording WithNames(const Wording& w, bool glyphNames, bool shortNames) {
    Wording named = w;
    named.GlyphNames = glyphNames;
    named.ShortNames = shortNames;
    return named;
}

namespace {

using Names13 = std::array<std::string, 13>;

const Names13& SignNamesEng() {
    // Index 0 is the blank entry for sign 0; most entries are padded to nine characters, and the
    // longer names are kept whole.
    static const Names13 t = {"         ",  " Aries   ", " Taurus  ", " Gemini  ", " Cancer  ",
                              " Leo     ",  " Virgo   ", " Libra   ", " Scorpio ", " Sagittarius",
                              " Capricorn", " Aquarius", " Pisces  "};
    return t;
}

const Names13& SignNamesRus() {
    static const Names13 t = {"         ",     Cp(" Овен    "), Cp(" Телец   "), Cp(" Близнецы"),
                              Cp(" Рак     "), Cp(" Лев     "), Cp(" Дева    "), Cp(" Весы    "),
                              Cp(" Скорпион"), Cp(" Стрелец "), Cp(" Козерог "), Cp(" Водолей "),
                              Cp(" Рыбы    ")};
    return t;
}

const Names13& SignAbbrTable() {
    static const Names13 t = {"   ", "Ari", "Tau", "Gem", "Cnc", "Leo", "Vir",
                              "Lib", "Sco", "Sgr", "Cap", "Aqr", "Psc"};
    return t;
}

// Symbol-font characters of the signs: "@" then "A".."K".
char SignGlyph(int n) {
    return n == 0 ? ' ' : static_cast<char>(63 + n);
}

// Blank-padded to 10, as the body-name tables store them.
std::string Pad10(const std::string& s) {
    // Longer strings come back unchanged, not cut; "Proserpine" is exactly 10 characters and gets
    // no blanks.
    return s.size() >= 10 ? s : s + std::string(10 - s.size(), ' ');
}

const std::array<std::string, 21>& BodyNames(bool english) {
    // Built once by an immediately called lambda. Slots 18..20 are empty names that pad to ten
    // blanks, and BodyTableName maps points 20, 23 and 26 onto them.
    static const std::array<std::string, 21> eng = [] {
        const char* n[] = {"Earth",      "Sun",    "Moon",   "Mercury",    "Venus",  "Mars",
                           "Jupiter",    "Saturn", "Uranus", "Neptune",    "Pluto",  "North Node",
                           "South Node", "Lilith", "Selena", "Proserpine", "Chiron", "Skyship",
                           "",           "",       ""};
        std::array<std::string, 21> t;
        for (int i = 0; i < 21; ++i) t[i] = Pad10(n[i]);
        return t;
    }();
    static const std::array<std::string, 21> rus = [] {
        const char* n[] = {"Земля",  "Солнце",     "Луна",   "Меркурий", "Венера", "Марс", "Юпитер",
                           "Сатурн", "Уран",       "Нептун", "Плутон",   "Раху",   "Кету", "Лилит",
                           "Селена", "Прозерпина", "Хирон",  "Корабль",  "",       "",     ""};
        std::array<std::string, 21> t;
        for (int i = 0; i < 21; ++i) t[i] = Pad10(Cp(n[i]));
        return t;
    }();
    return english ? eng : rus;
}

// Rows 1..19 of required data files: Russian name, English name (empty: not required).
const std::array<std::array<const char*, 2>, 21> kDataFiles = {{
    {"", ""},
    {"planets.ndx", "planets.ndx"},
    {"planets.dat", "planets.dat"},
    {"planets.mdb", "planets.mdb"},
    {"yale.mdb", "yale.mdb"},
    {"yale.nme", "yale.nme"},
    {"coast.dat", "coast.dat"},
    {"coast.ptr", "coast.ptr"},
    {"chiron.dat", "chiron.dat"},
    {"font16.fnt", "font16.fnt"},
    {"ijtitul1.qor", "ijtitul1.qor"},
    {"ijtitul2.qor", "ijtitul2.qor"},
    {"codreg.ctm", ""},
    {"correc.ctm", ""},
    {"variat.ctm", ""},
    {"geocr.atl", "geoc.atl"},
    {"geonr.atl", "geon.atl"},
    {"yale.cmm", "yale.cmm"}, // the star comments, and the star names in English mode
    {"rtext.txt", "etext.txt"},
    {"", "country.atl"},
    {"", ""},
}};

} // namespace

// Symbol-font characters of the chart points 0..26.
char BodyGlyph(int n) {
    // Point 0 has its own character, points 1..16 follow in sequence, and every other point shares
    // '/'.
    if (n == 0) return 16;
    if (n <= 16) return static_cast<char>(31 + n);
    return '/';
}

// The result refers to one of the arguments, so it stays valid only as long as that argument does;
// a temporary passed in must not be held past the full expression.
const std::string& Lang(const Wording& w, const std::string& russian, const std::string& english) {
    return w.EnglishMode ? english : russian;
}

std::string MonthName(const Wording& w, int m) {
    static const std::array<std::string, 12> eng = {
        "January ", "February", "March   ",  "April   ", "May     ", "June    ",
        "July    ", "August  ", "September", "October ", "November", "December"};
    // Russian names are fitted to 8 by FitTextLeft, the width most English entries have;
    // "September" has 9 characters.
    static const std::array<std::string, 12> rus = [] {
        const char* n[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                           "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
        std::array<std::string, 12> t;
        for (int i = 0; i < 12; ++i) t[i] = FitTextLeft(Cp(n[i]), 8);
        return t;
    }();
    // An out-of-range month gives an empty string.
    if (m < 1 || m > 12) return {};
    return w.EnglishMode ? eng[m - 1] : rus[m - 1];
}

std::string WeekDayShortName(const Wording& w, int d) {
    static const std::array<std::string, 7> eng = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    static const std::array<std::string, 7> rus = {Cp("Вс"), Cp("Пн"), Cp("Вт"), Cp("Ср"),
                                                   Cp("Чт"), Cp("Пт"), Cp("Сб")};
    if (d < 0 || d > 6) return {};
    return w.EnglishMode ? eng[d] : rus[d];
}

std::string WeekDayName(const Wording& w, int d) {
    static const std::array<std::string, 7> eng = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
    static const std::array<std::string, 7> rus = {
        Cp("Воскресенье"), Cp("Понедельник"), Cp("Вторник"), Cp("Среда"),
        Cp("Четверг"),     Cp("Пятница"),     Cp("Суббота")};
    if (d < 0 || d > 6) return {};
    return w.EnglishMode ? eng[d] : rus[d];
}

std::string DataFileName(const Wording& w, int i) {
    // kDataFiles has 21 rows, so indexes 1..20 are read. Row 20 is empty in both languages, and
    // Russian rows without a file also give an empty name.
    if (i < 1 || i > 20) return {};
    return kDataFiles[i][w.EnglishMode ? 1 : 0];
}

const std::string& SignAbbr(int n) {
    // An out-of-range n reads row 0, the three blanks.
    return SignAbbrTable()[(n < 0 || n > 12) ? 0 : n];
}

std::string SignNameWord(const Wording& w, int n) {
    // Unlike SignAbbr, which gives blanks, this turns an out-of-range sign into sign 1.
    if (n < 0 || n > 12) n = 1;
    return w.EnglishMode ? SignNamesEng()[n] : SignNamesRus()[n];
}

std::string SignName(const Wording& w, int n) {
    if (n < 0 || n > 12) n = 1;
    // ShortNames is tested first, so with both flags set the abbreviation wins over the glyph.
    if (w.ShortNames) return SignAbbrTable()[n];
    if (w.GlyphNames) return std::string(1, SignGlyph(n));
    return SignNameWord(w, n);
}

namespace {
// The point's name as the tables store it, padded to 10.
std::string BodyTableName(const Wording& w, int n) {
    const auto& t = BodyNames(w.EnglishMode);
    // Points 0..16 come straight from the table, 17..19 are blank, and 20, 23 and 26 take slots
    // 18..20, which are also blanks. Every other n is treated as a house cusp numbered n - 26.
    if (n >= 0 && n <= 16) return t[n];
    if (n >= 17 && n <= 19) return std::string(10, ' ');
    if (n == 20) return t[18];
    if (n == 23) return t[19];
    if (n == 26) return t[20];
    // The Russian form builds a Roman numeral for any remaining n. The English form spells an
    // ordinal only for 27..38, so n = 30 gives "cusp of the " + EnglishOrdinal(4) + " house", and
    // any other n gives the fixed text.
    if (!w.EnglishMode) return Cp("куспид ") + RomanNumeral(n - 26) + Cp("-го дома");
    return n >= 27 && n <= 38 ? "cusp of the " + EnglishOrdinal(n - 26) + " house"
                              : "cusp of  house";
}
} // namespace

std::string BodyName(const Wording& w, int n) {
    if (w.GlyphNames) {
        // In glyph mode, every point up to 26 is one BodyGlyph character and anything else, cusps
        // included, is "5"; the table names are used only outside glyph mode.
        if (n >= 0 && n <= 26) return std::string(1, BodyGlyph(n));
        return "5";
    }
    return BodyTableName(w, n);
}

std::string BodyNameWord(const Wording& w, int n) {
    // Russian nodes get their full names here instead of the table entries that BodyName uses.
    if (!w.EnglishMode && (n == 11 || n == 12)) return Cp(n == 11 ? "Северный узел" : "Южный узел");
    // Trim removes the ten-character padding, so a blank point gives an empty string.
    return Trim(BodyTableName(w, n));
}

std::string CuspTitle(const Wording& w, int n, bool longForm) {
    static const std::array<std::string, 4> shortAngles = {"Asc", "IC", "Dsc", "MC"};
    static const std::array<std::string, 4> longRus = {Cp("Асцендент"), Cp("Имум Цели"),
                                                       Cp("Десцендент"), Cp("Медиум Цели")};
    static const std::array<std::string, 4> longEng = {"Ascendant", "Imum Coeli", "Descendant",
                                                       "Medium Coeli"};
    // The four angle cusps: k = (n - 1) / 3 maps 1, 4, 7 and 10 to 0..3, so n = 10 gives k = 3 and
    // "MC" or its long name.
    if (n == 1 || n == 4 || n == 7 || n == 10) {
        const int k = (n - 1) / 3;
        return longForm ? Lang(w, longRus[k], longEng[k]) : shortAngles[k];
    }
    // num is used only by the Russian text; the English text spells the ordinal of n instead.
    const std::string num = std::to_string(n);
    return w.EnglishMode ? "Cusp of the " + EnglishOrdinal(n) + " house"
                         : Cp("Куспид ") + num + Cp("-го дома");
}

} // namespace qor
