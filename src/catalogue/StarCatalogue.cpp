/*
 * Loads the fixed-size binary star records and their name texts into the StarCatalogue tables, and
 * builds the texts that name a star. Loading runs LoadYaleCatalogue → ReadYaleRecords, which fills
 * YaleStars and the J2000 tables → AllocatePerStarTables → the optional short-catalogue filter →
 * ReadStarText for the names. Every per-star table is 1-based with an unused index 0, so
 * LoadShortCatalogue and ReorderStars must compact or permute all of them together. The name
 * functions find a star's entry in StarNames through its NameOffset (via StarTextEntry) and join
 * it with rows from the fixed-column Greek-letter and constellation tables.
 */
#include "catalogue/StarCatalogue.h"

#include "catalogue/SkyFiles.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

// Greek letters 1..24: symbol-font letter, abbreviation, Russian name, English name.
const std::array<std::string, 25>& GreekLetters() {
    // Built once, on the first call, as a function-local static and then shared. Every row is 21
    // characters in fixed columns: the letter at 0, the abbreviation at 2..4, the Russian name at
    // 6..12 and the English name at 14..20. GreekLetterLocal and StarCatalogueCode slice rows by
    // these positions.
    static const std::array<std::string, 25> t = [] {
        const char* rows[25][4] = {{" ", "   ", "", ""},
                                   {"A", "alf", "альфа", "alpha"},
                                   {"B", "bet", "бета", "beta"},
                                   {"G", "gam", "гамма", "gamma"},
                                   {"D", "dlt", "дельта", "delta"},
                                   {"E", "eps", "эпсилон", "epsilon"},
                                   {"Z", "zet", "дзета", "zeta"},
                                   {"H", "eta", "эта", "eta"},
                                   {"Q", "tht", "тета", "theta"},
                                   {"I", "iot", "йота", "iota"},
                                   {"K", "kap", "каппа", "kappa"},
                                   {"L", "lam", "лямбда", "lambda"},
                                   {"M", "mu ", "мю", "mu"},
                                   {"N", "nu ", "ню", "nu"},
                                   {"X", "xi ", "кси", "xi"},
                                   {"O", "omi", "омикрон", "omicron"},
                                   {"P", "pi ", "пи", "pi"},
                                   {"R", "rho", "ро", "rho"},
                                   {"S", "sig", "сигма", "sigma"},
                                   {"T", "tau", "тау", "tau"},
                                   {"U", "ups", "ипсилон", "upsilon"},
                                   {"J", "phi", "фи", "phi"},
                                   {"C", "chi", "хи", "chi"},
                                   {"Y", "psi", "пси", "psi"},
                                   {"W", "omg", "омега", "omega"}};
        std::array<std::string, 25> out;
        // Row 0 is all blanks of the same width, so an index outside 1..24 still yields a
        // 21-character text that can be sliced like the others.
        out[0] = std::string(21, ' ');
        for (int i = 1; i <= 24; ++i) {
            std::string rus = Cp(rows[i][2]);
            std::string eng = rows[i][3];
            // Padding or cutting each name to 7 keeps the columns fixed; "epsilon" and "omicron"
            // fill the field exactly.
            rus.resize(7, ' ');
            eng.resize(7, ' ');
            out[i] = std::string(rows[i][0]) + " " + rows[i][1] + " " + rus + " " + eng;
        }
        return out;
    }();
    return t;
}

// Merges each run of blanks into its first blank, and a single leading or trailing blank stays.
// Example: " alpha  Canis Majoris" becomes " alpha Canis Majoris".
std::string CollapseBlanks(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == ' ' && !out.empty() && out.back() == ' ') continue;
        out += ch;
    }
    return out;
}

// Only A..Z are changed; every other byte, including non-ASCII ones, passes through unchanged.
char LowerAscii(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch;
}

// What a star record can hold; a value beyond is a damaged file. Proper motions in
// arc-seconds a year (the fastest star, Barnard's, moves 10.4); magnitudes from the brightest
// star to far below the naked eye.
constexpr double kMaxStarProperMotion = 100;
constexpr double kMinStarMag = -30, kMaxStarMag = 30;

// Takes the raw file values, before the proper motions are scaled. The 1e-6 slack lets through a
// right ascension or declination that the file rounded just past 2π or ±π/2.
bool StarRecordInRange(float ra, float dec, float pmRA, float pmDec, float mag) {
    // Written so that NaN fails every comparison.
    return ra >= 0 && ra <= kTwoPi + 1e-6 && std::fabs(dec) <= kPi / 2 + 1e-6 &&
           std::fabs(pmRA) <= kMaxStarProperMotion && std::fabs(pmDec) <= kMaxStarProperMotion &&
           mag >= kMinStarMag && mag <= kMaxStarMag;
}

// Reads the records of "yale.mdb" into the catalogue (steps 1-3 of the loading).
bool ReadYaleRecords(ProgramState& s, StarCatalogue& c) {
    const std::string fileName = "yale.mdb";
    // StarCount is reset first, so any early return leaves an empty catalogue.
    c.StarCount = 0;
    std::string bytes;
    // Every failure leaves each table with a single unused index-0 entry, which keeps the 1-based
    // layout that AllocatePerStarTables and the name functions rely on.
    const auto none = [&c] {
        c.StarCount = 0;
        c.YaleStars.assign(1, {});
        c.StarRA2000.assign(1, 0);
        c.StarDec2000.assign(1, 0);
        return false;
    };
    const IoResult read = ReadFileBytes(s.DataPath(fileName), bytes, kYaleMaxBytes);
    // A file over kYaleMaxBytes loads nothing. A file that only exceeds kMaxStars records is still
    // read up to that limit.
    if (read.error == EFBIG) {
        ReportDataFault(s, fileName, "файл слишком велик для каталога; каталог не загружен",
                        "the file is too large for the catalogue; the catalogue was not loaded");
        return none();
    }
    // Any other read error, such as a missing file, returns an empty catalogue without a message.
    if (!read.ok()) return none();
    // Each record is 54 bytes: 4 for HD, 2 for BS, 2+2 for the offsets, 8 for the designation, 8
    // for the spectrum, five 4-byte floats, 4 skipped and 4 for the distance. A 1000-byte file
    // gives 18 records with 28 bytes left over, which are reported and ignored.
    std::size_t records = bytes.size() / kYaleRecordSize;
    if (bytes.size() % kYaleRecordSize != 0)
        ReportDataFault(s, fileName, "неполная последняя запись не прочитана",
                        "an incomplete last record was not read");
    // Records past kMaxStars are counted in the report and never read.
    if (records > static_cast<std::size_t>(kMaxStars)) {
        ReportRecordsBeyondLimit(s, fileName, static_cast<long long>(records - kMaxStars),
                                 kMaxStars);
        records = kMaxStars;
    }
    const int n = static_cast<int>(records);
    // Sized n+1 so that star i sits at index i; index 0 keeps its default value.
    c.YaleStars.assign(n + 1, {});
    c.StarRA2000.assign(n + 1, 0);
    c.StarDec2000.assign(n + 1, 0);
    LeReader r(bytes);
    // Fields are read in file order, so changing the order of these reads shifts every later
    // field.
    for (int i = 1; i <= n; ++i) {
        YaleRec& y = c.YaleStars[i];
        y.HD = r.u32();
        y.BS = r.u16();
        y.NameOffset = r.u16();
        y.CommentOffset = r.u16();
        const std::string desig = r.bytes(8);
        // The first of the 8 bytes is a length, capped at 7 so the substring stays inside the
        // field. A length byte of 0 gives an empty designation, which StarDesignation and
        // StarMapLabel treat as no designation.
        y.Designation = desig.substr(1, std::min<std::size_t>((unsigned char)desig[0], 7));
        const std::string spec = r.bytes(8);
        y.Spectrum = spec.substr(1, std::min<std::size_t>((unsigned char)spec[0], 7));
        const float ra = r.f32(), dec = r.f32(), pmRA = r.f32(), pmDec = r.f32();
        y.Mag = r.f32();
        r.skip(4);
        y.Distance = r.i32();
        // One bad record rejects the whole file instead of skipping that star, so star numbers
        // always match record numbers in the file.
        if (!StarRecordInRange(ra, dec, pmRA, pmDec, y.Mag)) {
            ReportDataFault(s, fileName,
                            "значение вне допустимых пределов в записи " + std::to_string(i) +
                                "; каталог не загружен",
                            "a value out of range in record " + std::to_string(i) +
                                "; the catalogue was not loaded");
            return none();
        }
        c.StarRA2000[i] = ra;
        c.StarDec2000[i] = dec;
        // Converts arc-seconds a year to radians a century: 1"/yr becomes 100 × 4.848e-6 ≈ 4.85e-4
        // rad/cy.
        y.PmRA = pmRA * kStarPmToRadPerCentury;
        y.PmDec = pmDec * kStarPmToRadPerCentury;
        // In English mode the comment offset takes the name slot. Every name lookup, and the short
        // catalogue's filter, then uses offsets into the English text, which LoadYaleCatalogue
        // reads into StarNames.
        if (s.EnglishMode) y.NameOffset = y.CommentOffset;
    }
    c.StarCount = n;
    // A file with no complete record leaves StarCount at 0 and returns false, with the tables at
    // size 1.
    return n > 0;
}

// Reads a names text whole; a text beyond the addressable size is cut and reported.
bool ReadStarText(ProgramState& s, const std::string& fileName, std::string& out) {
    out.clear();
    const IoResult r = ReadFileBytes(s.DataPath(fileName), out, kYaleMaxBytes);
    if (r.error == EFBIG)
        ReportDataFault(s, fileName, "файл слишком велик; названия не прочитаны",
                        "the file is too large; the names were not read");
    else if (!r.ok())
        ReportDataFault(s, fileName, "файл не читается; звёзды показываются без его названий",
                        "the file cannot be read; the stars are shown without its names");
    else if (out.empty())
        ReportDataFault(s, fileName, "файл пуст; звёзды показываются без его названий",
                        "the file is empty; the stars are shown without its names");
    // On any read failure the text is cleared, so no partly read bytes are used as names. An empty
    // file still returns true, with an empty text in which every lookup yields nothing.
    if (!r.ok()) {
        out.clear();
        return false;
    }
    // Name offsets are 16-bit, so no entry can start beyond 65535 bytes; the cut keeps the text
    // within that reach.
    if (out.size() > kStarTextMaxBytes) {
        ReportDataFault(s, fileName, "текст длиннее 65535 байт обрезан",
                        "the text is longer than 65535 bytes and was cut");
        out.resize(kStarTextMaxBytes);
    }
    return true;
}

// Sizes from StarCount, so it must run after the records are read. The date tables start as copies
// of J2000, so positions are usable before ComputeStarPositions runs. Longitudes of 0 mark stars
// not yet computed, and BrightestNear skips them.
void AllocatePerStarTables(StarCatalogue& c) {
    const std::size_t n = static_cast<std::size_t>(c.StarCount) + 1;
    c.StarRADate = c.StarRA2000;
    c.StarDecDate = c.StarDec2000;
    c.StarLon.assign(n, 0);
    c.StarLat.assign(n, 0);
    c.StarAzimuth.assign(n, 0);
    c.StarAltitude.assign(n, 0);
}

} // namespace

bool LoadYaleCatalogue(ProgramState& s, StarCatalogue& c) {
    const bool any = ReadYaleRecords(s, c);
    // Runs even when nothing was read, so every per-star table has at least its index-0 entry.
    AllocatePerStarTables(c);
    if (!any) return false;
    // The short filter runs before the texts are read; it looks only at NameOffset, so it does not
    // need them.
    if (c.ShortStarCatalogue) LoadShortCatalogue(s, c);
    c.StarNames.clear();
    c.StarComments.clear();
    // English mode reads the English text into StarNames and leaves StarComments empty. Russian
    // mode reads the comments only when the names were read.
    if (s.EnglishMode) {
        ReadStarText(s, "yale.cmm", c.StarNames);
    } else if (ReadStarText(s, "yale.nme", c.StarNames)) {
        ReadStarText(s, "yale.cmm", c.StarComments);
    }
    return true;
}

void LoadShortCatalogue(ProgramState& s, StarCatalogue& c) {
    // Clearing the flag restores the full set by reading the file again, since compacting
    // discarded the unnamed stars. StarNames and StarComments are left as they are.
    if (!c.ShortStarCatalogue) {
        ReadYaleRecords(s, c);
        AllocatePerStarTables(c);
        return;
    }
    // order[0] is a placeholder, so order[k] is the source index of kept star k.
    std::vector<int> order(1, 0);
    for (int i = 1; i <= c.StarCount; ++i)
        if (c.YaleStars[i].NameOffset != 0) order.push_back(i);
    const int kept = static_cast<int>(order.size()) - 1;
    // Copying in place works because order rises with order[k] >= k, so each source is read before
    // any later write reaches it. Example: if stars 2 and 5 are kept, v[1]=v[2] and then
    // v[2]=v[5].
    auto compact = [&](auto& v) {
        for (int k = 1; k <= kept; ++k) v[k] = v[order[k]];
        v.resize(kept + 1);
    };
    // Every per-star table is compacted with the same order; otherwise index i would no longer be
    // the same star across the tables.
    compact(c.YaleStars);
    compact(c.StarRA2000);
    compact(c.StarDec2000);
    compact(c.StarRADate);
    compact(c.StarDecDate);
    compact(c.StarLon);
    compact(c.StarLat);
    compact(c.StarAzimuth);
    compact(c.StarAltitude);
    c.StarCount = kept;
}

void ReorderStars(StarCatalogue& c, const std::vector<int>& order) {
    // An order that takes every star once (a sort's) moves the records along their cycles in
    // place; any other copies from a snapshot of the tables.
    const int n = c.StarCount;
    // seen marks source indices, to check that each of 1..n appears exactly once.
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
    bool permutation = true;
    for (int k = 1; k <= n && permutation; ++k) {
        const int from = order[k];
        // A source outside 1..n, or one already seen, ends the check and selects the copying path.
        permutation = from >= 1 && from <= n && !seen[from];
        if (permutation) seen[from] = 1;
    }
    auto apply = [&](auto& v) {
        if (!permutation) {
            // The fallback copies the whole table once and gathers from the copy, giving v[k] =
            // old[order[k]].
            auto old = v;
            for (int k = 1; k <= n; ++k) v[k] = old[order[k]];
            return;
        }
        // seen is reused by each table's pass, so it is cleared at the start of every one.
        std::fill(seen.begin(), seen.end(), 0);
        // Follows each cycle once. It holds the cycle's first value, pulls each slot's source into
        // that slot, and puts the held value into the slot whose source is the start. Example:
        // order 3,1,2 gives v[1]=old v[3], v[3]=old v[2], v[2]=old v[1], which is
        // v[k]=old[order[k]], as in the copying path.
        for (int start = 1; start <= n; ++start) {
            if (seen[start]) continue;
            auto held = std::move(v[start]);
            int k = start;
            for (;;) {
                seen[k] = 1;
                const int from = order[k];
                if (from == start) break;
                v[k] = std::move(v[from]);
                k = from;
            }
            v[k] = std::move(held);
        }
    };
    // The same list of tables as in LoadShortCatalogue; a new per-star table must be added to
    // both.
    apply(c.YaleStars);
    apply(c.StarRA2000);
    apply(c.StarDec2000);
    apply(c.StarRADate);
    apply(c.StarDecDate);
    apply(c.StarLon);
    apply(c.StarLat);
    apply(c.StarAzimuth);
    apply(c.StarAltitude);
}

// --- Names ---------------------------------------------------------------------------------------

std::string NameHead(std::string_view text) {
    // Cuts at the first '.', then at the first ',', then at the first ';', trimming each time.
    // Example: "Sirius, Canicula; Dog Star" gives "Sirius".
    std::string s = Trim(text.substr(0, text.find('.')));
    s = Trim(std::string_view(s).substr(0, s.find(',')));
    return Trim(std::string_view(s).substr(0, s.find(';')));
}

std::string NameTail(std::string_view text) {
    // Returns everything after the first separator of any kind, or the whole text when there is
    // none. The same example gives "Canicula; Dog Star".
    const std::size_t p = text.find_first_of(",.;");
    if (p == std::string_view::npos) return Trim(text);
    return Trim(text.substr(p + 1));
}

// An entry is a length byte followed by that many bytes. The 1-based offset points at the length
// byte, which makes it the 0-based index of the entry's first text byte. Example: offset 5 with
// text[4] = 6 gives text[5..10].
std::string StarTextEntry(const std::string& text, int offset) {
    if (offset < 1 || offset > kStarTextMaxOffset || static_cast<std::size_t>(offset) > text.size())
        return {};
    const std::size_t len = static_cast<unsigned char>(text[offset - 1]);
    // The end is clamped, so an entry whose length runs past the text is cut short.
    const std::size_t end = std::min(text.size(), static_cast<std::size_t>(offset) + len);
    return text.substr(offset, end - offset);
}

namespace {
bool ValidStar(const StarCatalogue& c, int n) {
    return n >= 1 && n <= c.StarCount;
}
} // namespace

std::string StarName(const StarCatalogue& c, int n) {
    // A zero offset means the star has no entry in the names text.
    if (!ValidStar(c, n) || c.YaleStars[n].NameOffset == 0) return {};
    return NameHead(StarTextEntry(c.StarNames, c.YaleStars[n].NameOffset));
}

std::string StarOtherNames(const StarCatalogue& c, int n) {
    if (!ValidStar(c, n) || c.YaleStars[n].NameOffset == 0) return {};
    return NameTail(StarTextEntry(c.StarNames, c.YaleStars[n].NameOffset));
}

const std::string& GreekLetterName(int n) {
    // An index out of range gives the blank row 0, not an empty string.
    return GreekLetters()[(n < 1 || n > 24) ? 0 : n];
}

std::string GreekLetterLocal(const ProgramState& s, int n) {
    if (n < 1 || n > 24) return {};
    const std::string& row = GreekLetters()[n];
    // Takes the English name from columns 14..20 or the Russian from 6..12, then trims the
    // padding.
    return Trim(s.EnglishMode ? row.substr(14, 7) : row.substr(6, 7));
}

const std::vector<std::string>& Constellations() {
    // Each row holds the 3-letter code at 0..2, a blank, the Russian genitive padded to 19 at
    // 4..22, and the Latin name from 23. ConstellationName slices these columns.
    static const std::vector<std::string> t = [] {
        const char* rows[88][3] = {{"And", "Андромеды", "Andromeda"},
                                   {"Ant", "Насоса", "Antlia"},
                                   {"Aps", "Райской Птицы", "Apus"},
                                   {"Aqr", "Водолея", "Aquarius"},
                                   {"Aql", "Орла", "Aquila"},
                                   {"Ari", "Овна", "Aries"},
                                   {"Ara", "Жертвенника", "Ara"},
                                   {"Aur", "Возничего", "Auriga"},
                                   {"Boo", "Волопаса", "Bootes"},
                                   {"Cae", "Резца", "Caelum"},
                                   {"Cam", "Жирафа", "Camelopardalis"},
                                   {"Cnc", "Рака", "Cancer"},
                                   {"CMa", "Большого Пса", "Canis Major"},
                                   {"CMi", "Малого Пса", "Canis Minor"},
                                   {"Cap", "Козерога", "Capricornus"},
                                   {"Car", "Киля", "Carina"},
                                   {"Cas", "Кассиопеи", "Cassiopeia"},
                                   {"Cen", "Центавра", "Centaurus"},
                                   {"Cep", "Цефея", "Cepheus"},
                                   {"Cet", "Кита", "Cetus"},
                                   {"Cha", "Хамелеона", "Chamaeleon"},
                                   {"Cir", "Циркуля", "Circinus"},
                                   {"Col", "Голубя", "Columba"},
                                   {"Com", "Волос Вероники", "Coma Berenices"},
                                   {"CrA", "Южной Короны", "Corona Australis"},
                                   {"CrB", "Северной Короны", "Corona Borealis"},
                                   {"Cru", "Южного Креста", "Crux"},
                                   {"Crv", "Ворона", "Corvus"},
                                   {"Crt", "Чаши", "Crater"},
                                   {"CVn", "Гончих Псов", "Canes Venatici"},
                                   {"Cyg", "Лебедя", "Cygnus"},
                                   {"Del", "Дельфина", "Delphinus"},
                                   {"Dor", "Золотой Рыбы", "Dorado"},
                                   {"Dra", "Дракона", "Draco"},
                                   {"Equ", "Малого Коня", "Equuleus"},
                                   {"Eri", "Эридана", "Eridanus"},
                                   {"For", "Печи", "Fornax"},
                                   {"Gem", "Близнецов", "Gemini"},
                                   {"Gru", "Журавля", "Grus"},
                                   {"Her", "Геркулеса", "Hercules"},
                                   {"Hor", "Часов", "Horologium"},
                                   {"Hyi", "Южной Гидры", "Hydrus"},
                                   {"Hya", "Гидры", "Hydra"},
                                   {"Ind", "Индейца", "Indus"},
                                   {"Lac", "Ящерицы", "Lacerta"},
                                   {"Leo", "Льва", "Leo"},
                                   {"LMi", "Малого Льва", "Leo Minor"},
                                   {"Lep", "Зайца", "Lepus"},
                                   {"Lib", "Весов", "Libra"},
                                   {"Lup", "Волка", "Lupus"},
                                   {"Lyn", "Рыси", "Lynx"},
                                   {"Lyr", "Лиры", "Lyra"},
                                   {"Men", "Столовой Горы", "Mensa"},
                                   {"Mic", "Микроскопа", "Microscopium"},
                                   {"Mon", "Единорога", "Monoceros"},
                                   {"Mus", "Мухи", "Musca"},
                                   {"Nor", "Наугольника", "Norma"},
                                   {"Oct", "Октанта", "Octans"},
                                   {"Oph", "Змееносца", "Ophiuchus"},
                                   {"Ori", "Ориона", "Orion"},
                                   {"Pav", "Павлина", "Pavo"},
                                   {"Peg", "Пегаса", "Pegasus"},
                                   {"Per", "Персея", "Perseus"},
                                   {"Phe", "Феникса", "Phoenix"},
                                   {"Pic", "Живописца", "Pictor"},
                                   {"Psc", "Рыб", "Pisces"},
                                   {"PsA", "Южной Рыбы", "Piscis Austrinus"},
                                   {"Pup", "Кормы", "Puppis"},
                                   {"Pyx", "Компаса", "Pyxis"},
                                   {"Ret", "Сетки", "Reticulum"},
                                   {"Sco", "Скорпиона", "Scorpius"},
                                   {"Scl", "Скульптора", "Sculptor"},
                                   {"Sct", "Щита", "Scutum"},
                                   {"Ser", "Змеи", "Serpens"},
                                   {"Sge", "Стрелы", "Sagitta"},
                                   {"Sgr", "Стрельца", "Sagittarius"},
                                   {"Sex", "Секстана", "Sextans"},
                                   {"Tau", "Тельца", "Taurus"},
                                   {"Tel", "Телескопа", "Telescopium"},
                                   {"TrA", "Южн.Треугольника", "Triangulum Australe"},
                                   {"Tri", "Треугольника", "Triangulum"},
                                   {"Tuc", "Тукана", "Tucana"},
                                   {"UMa", "Б.Медведицы", "Ursa Major"},
                                   {"UMi", "М.Медведицы", "Ursa Minor"},
                                   {"Vel", "Парусов", "Vela"},
                                   {"Vir", "Девы", "Virgo"},
                                   {"Vol", "Летучей Рыбы", "Volans"},
                                   {"Vul", "Лисички", "Vulpecula"}};
        std::vector<std::string> out;
        for (const auto& row : rows) {
            std::string rus = Cp(row[1]);
            // The padding makes the Latin name start at column 23.
            rus.resize(19, ' ');
            out.push_back(std::string(row[0]) + " " + rus + row[2]);
        }
        return out;
    }();
    return t;
}

namespace {

// The Latin genitive of each constellation, which follows a star's letter or number in English
// ("gamma Cancri"); after the IAU's list of constellation names and abbreviations.
const char* LatinGenitive(const std::string& code) {
    static const std::pair<const char*, const char*> kGenitives[88] = {
        {"And", "Andromedae"}, {"Ant", "Antliae"}, {"Aps", "Apodis"},
        {"Aqr", "Aquarii"}, {"Aql", "Aquilae"}, {"Ara", "Arae"},
        {"Ari", "Arietis"}, {"Aur", "Aurigae"}, {"Boo", "Bootis"},
        {"Cae", "Caeli"}, {"Cam", "Camelopardalis"}, {"Cnc", "Cancri"},
        {"CVn", "Canum Venaticorum"}, {"CMa", "Canis Majoris"}, {"CMi", "Canis Minoris"},
        {"Cap", "Capricorni"}, {"Car", "Carinae"}, {"Cas", "Cassiopeiae"},
        {"Cen", "Centauri"}, {"Cep", "Cephei"}, {"Cet", "Ceti"},
        {"Cha", "Chamaeleontis"}, {"Cir", "Circini"}, {"Col", "Columbae"},
        {"Com", "Comae Berenices"}, {"CrA", "Coronae Australis"}, {"CrB", "Coronae Borealis"},
        {"Crv", "Corvi"}, {"Crt", "Crateris"}, {"Cru", "Crucis"},
        {"Cyg", "Cygni"}, {"Del", "Delphini"}, {"Dor", "Doradus"},
        {"Dra", "Draconis"}, {"Equ", "Equulei"}, {"Eri", "Eridani"},
        {"For", "Fornacis"}, {"Gem", "Geminorum"}, {"Gru", "Gruis"},
        {"Her", "Herculis"}, {"Hor", "Horologii"}, {"Hya", "Hydrae"},
        {"Hyi", "Hydri"}, {"Ind", "Indi"}, {"Lac", "Lacertae"},
        {"Leo", "Leonis"}, {"LMi", "Leonis Minoris"}, {"Lep", "Leporis"},
        {"Lib", "Librae"}, {"Lup", "Lupi"}, {"Lyn", "Lyncis"},
        {"Lyr", "Lyrae"}, {"Men", "Mensae"}, {"Mic", "Microscopii"},
        {"Mon", "Monocerotis"}, {"Mus", "Muscae"}, {"Nor", "Normae"},
        {"Oct", "Octantis"}, {"Oph", "Ophiuchi"}, {"Ori", "Orionis"},
        {"Pav", "Pavonis"}, {"Peg", "Pegasi"}, {"Per", "Persei"},
        {"Phe", "Phoenicis"}, {"Pic", "Pictoris"}, {"Psc", "Piscium"},
        {"PsA", "Piscis Austrini"}, {"Pup", "Puppis"}, {"Pyx", "Pyxidis"},
        {"Ret", "Reticuli"}, {"Sge", "Sagittae"}, {"Sgr", "Sagittarii"},
        {"Sco", "Scorpii"}, {"Scl", "Sculptoris"}, {"Sct", "Scuti"},
        {"Ser", "Serpentis"}, {"Sex", "Sextantis"}, {"Tau", "Tauri"},
        {"Tel", "Telescopii"}, {"Tri", "Trianguli"}, {"TrA", "Trianguli Australis"},
        {"Tuc", "Tucanae"}, {"UMa", "Ursae Majoris"}, {"UMi", "Ursae Minoris"},
        {"Vel", "Velorum"}, {"Vir", "Virginis"}, {"Vol", "Volantis"},
        {"Vul", "Vulpeculae"},
    };
    // Linear search of the 88 pairs. Codes are compared case-sensitively, so "CMa" matches and
    // "Cma" does not.
    for (const auto& [c, genitive] : kGenitives)
        if (code == c) return genitive;
    // No match returns null, and ConstellationName then falls back to the table.
    return nullptr;
}

} // namespace

std::string ConstellationName(const ProgramState& s, const std::string& code) {
    // English mode prefers the genitive; only a code missing from it falls through to the Latin
    // name in Constellations.
    if (s.EnglishMode)
        if (const char* genitive = LatinGenitive(code)) return genitive;
    for (const std::string& row : Constellations()) {
        // Compares only the first 3 characters of the row and requires a code of exactly 3, so a
        // longer or shorter code finds nothing.
        if (row.compare(0, 3, code) != 0 || code.size() != 3) continue;
        // 19 characters from column 23 cover the longest Latin name, "Triangulum Australe".
        return Trim(s.EnglishMode ? row.substr(23, 19) : row.substr(4, 19));
    }
    return {};
}

std::string StarDesignation(const ProgramState& s, const StarCatalogue& c, int n, bool whole) {
    if (!ValidStar(c, n)) return {};
    const YaleRec& y = c.YaleStars[n];
    if (y.Designation.empty()) return {};
    const int f = y.Flamsteed();
    const int g = y.Bayer();
    const int sup = y.Superscript();
    const std::string code = y.ConstellationCode();

    // Empty parts still get their separating blanks, and CollapseBlanks merges them afterwards.
    const std::string flamsteed = f != 0 ? IntToStrW(f, 3) : std::string();
    std::string greek, superscript;
    if (g != 0) {
        greek = GreekLetterLocal(s, g);
        // A superscript is shown only together with a Bayer letter.
        if (sup != 0) superscript = std::to_string(sup);
    }
    const std::string constellation = ConstellationName(s, code);
    std::string namePart;
    // With whole set the full entry is kept. Otherwise NameHead keeps the text up to the first
    // '.', ',' or ';', so ": Sirius, Canicula" becomes ": Sirius".
    if (y.NameOffset != 0) {
        namePart = ": " + StarTextEntry(c.StarNames, y.NameOffset);
        if (!whole) namePart = NameHead(namePart);
    }
    return CollapseBlanks(flamsteed + " " + greek + " " + superscript + " " + constellation +
                          namePart);
}

std::string StarMapLabel(const StarCatalogue& c, int n, bool whole) {
    if (!ValidStar(c, n)) return {};
    const YaleRec& y = c.YaleStars[n];
    if (y.Designation.empty()) return {};
    std::string label;
    if (const int g = y.Bayer(); g != 0) {
        // Uses the first character of the letter's row, lowered, so Bayer 1 gives "a".
        label = std::string(1, LowerAscii(GreekLetterName(g)[0]));
        if (y.Superscript() != 0) label += std::to_string(y.Superscript());
    } else if (y.Flamsteed() != 0) {
        label = std::to_string(y.Flamsteed());
    }
    label += " " + y.ConstellationCode();
    if (y.NameOffset != 0) {
        label += " " + StarTextEntry(c.StarNames, y.NameOffset);
        // NameHead is applied to the whole label, so "a CMa Sirius, Canicula" becomes "a CMa
        // Sirius".
        if (!whole) label = NameHead(label);
    }
    return label;
}

int StarCatalogue::BrightestNear(double lon, double limit, double brighterThan) const {
    int found = 0;
    double best = brighterThan;
    // Bounded by both StarCount and StarLon's size, so only stars that have a longitude entry are
    // searched.
    const int count = std::min<int>(StarCount, static_cast<int>(StarLon.size()) - 1);
    for (int n = 1; n <= count && n < static_cast<int>(YaleStars.size()); ++n) {
        // The place first: it is in a table of its own, and rejects nearly every star.
        if (StarLon[n] == 0 || !(std::fabs(AngleToPlusPi(StarLon[n] - lon)) < limit)) continue;
        // Only named stars count. The strict less-than keeps the first star found among equal
        // magnitudes.
        if (YaleStars[n].NameOffset != 0 && YaleStars[n].Mag < best) {
            found = n;
            best = YaleStars[n].Mag;
        }
    }
    return found;
}

// Turns raw designation bytes, laid out like YaleRec::Designation, into a fixed-width code. The
// code holds the Flamsteed field or 3 blanks, the Greek abbreviation or 3 blanks, the superscript
// or one blank, and then the constellation code.
std::string StarCatalogueCode(const std::string& d) {
    if (d.empty()) return {};
    const int f = static_cast<unsigned char>(d[0]);
    const int g = d.size() > 1 ? static_cast<unsigned char>(d[1]) : 0;
    const int sup = d.size() > 2 ? static_cast<unsigned char>(d[2]) : 0;
    const std::string code = d.size() > 3 ? d.substr(3, 3) : std::string();
    const std::string flamsteed = f != 0 ? IntToStrW(f, 3) : std::string(3, ' ');
    // Columns 2..4 of the Greek row hold the 3-letter abbreviation.
    const std::string abbr = (g >= 1 && g <= 24) ? GreekLetterName(g).substr(2, 3) : "   ";
    const std::string digit = sup != 0 ? std::to_string(sup) : std::string(" ");
    return flamsteed + " " + abbr + digit + " " + code;
}

} // namespace qor
