/*
 * Turns the asteroid catalogue's records into the window's texts and order. Each column has a
 * two-language header and a cell formatter, and the search walks the records for a prefix match
 * that ignores ASCII case. The sort reorders the catalogue vector itself, using a key that
 * AsteroidBefore picks per column. Every loop limits the record count to both AstCount and the
 * vector's size less one, since index 0 is not a record. The file writer renders longitude and
 * latitude through the grid's own cell formatter, so the file and the table agree.
 */
#include "sky/AsteroidTable.h"

#include "core/AstroMath.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Text.h"

#include <system_error>
#include <utility>

namespace qor {

namespace {

struct ColumnHeader {
    const char* ru; // UTF-8
    const char* en;
};

const ColumnHeader kHeaders[kAsteridColumns] = {
    {"Название, Номер", "Name, Number"},
    {" Долгота", "Longitude"},
    {" Широта", "Latitude"},
    {" mH", " mH"},
    {" mG", " mG"},
    {"Ср.аномалия", "Mean Anomaly"},
    {"Арг.перигелия", "Arg.Perihelion"},
    {"Долгота узла", "Long.Node"},
    {"Наклон орбиты", "Orb.Inclination"},
    {"Эксцентриситет", "Eccentricity"},
    {"Большая полуось", "Semimajor axis"},
    {"Эпоха (JD)", "Epoch (JD)"},
};

// Only ASCII letters are folded; any other byte compares as it is.
char UpperAscii(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

std::string AngleText(double rad) {
    return FormatDMSAs(1, rad * kRadToArcSec);
}

std::string LongitudeText(const Wording& s, double rad) {
    // The angle is first brought into 0..2π, so -0.1 rad is shown as about 354.3 degrees within
    // its sign.
    return FormatZodiacDMS(WithNames(s, s.GlyphNames, true), Angle0To2Pi(rad) * kRadToArcSec);
}

// Column 0 has no numeric value here and yields 0; AsteroidBefore sorts it by the name instead.
double ColumnValue(const AstRec& r, int col) {
    switch (col) {
    case 1: return r.Lon;
    case 2: return r.Lat;
    case 3: return r.H;
    case 4: return r.G;
    case 5: return r.M;
    case 6: return r.Peri;
    case 7: return r.Node;
    case 8: return r.Incl;
    case 9: return r.Ecc;
    case 10: return r.Axis;
    case 11: return r.Epoch;
    default: return 0;
    }
}

void QuickSort(std::vector<AstRec>& v, int l, int r, int col, bool byName) {
    // Hoare's partition about a copy of the middle record, the smaller side first so that the
    // depth of the recursion stays logarithmic.
    while (l < r) {
        // The pivot is a copy, because the swaps below move the record it was taken from.
        const AstRec pivot = v[(l + r) / 2];
        int i = l, j = r;
        do {
            while (AsteroidBefore(v[i], pivot, col, byName)) ++i;
            while (AsteroidBefore(pivot, v[j], col, byName)) --j;
            if (i <= j) {
                std::swap(v[i], v[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The shorter side is sorted by a call and the loop goes on with the longer one. With l =
        // 1, r = 10 and the split ending at j = 3, i = 4, records 1..3 are sorted by recursion and
        // the loop continues with 4..10.
        if (j - l < r - i) {
            if (l < j) QuickSort(v, l, j, col, byName);
            l = i;
        } else {
            if (i < r) QuickSort(v, i, r, col, byName);
            r = j;
        }
    }
}

} // namespace

std::string AsteridHeader(const Wording& s, int col) {
    if (col < 0 || col >= kAsteridColumns) return {};
    return s.EnglishMode ? std::string(kHeaders[col].en) : Cp(kHeaders[col].ru);
}

std::string AsteridCell(ProgramState& s, const AstRec& r, int col) {
    switch (col) {
    case 0: return r.Name;
    case 1: return LongitudeText(s, r.Lon);
    case 2: return AngleText(r.Lat);
    case 3: return ShownNumber(s, 5, 2, r.H);
    case 4: return ShownNumber(s, 5, 2, r.G);
    case 5: return AngleText(r.M);
    case 6: return AngleText(r.Peri);
    case 7: return AngleText(r.Node);
    case 8: return AngleText(r.Incl);
    case 9: return ShownNumber(s, 10, 7, r.Ecc);
    case 10: return ShownNumber(s, 10, 7, r.Axis);
    case 11: return ShownNumber(s, 3, 1, r.Epoch);
    default: return {};
    }
}

int FindAsteroidRow(const AsteroidCatalogue& c, const std::string& text) {
    // Records are 1-based; the bound keeps the scan inside the vector even when AstCount exceeds
    // its size.
    const int n = std::min<int>(c.AstCount, static_cast<int>(c.AstCatalogue.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const std::string& name = c.AstCatalogue[i].Name;
        // A name shorter than the text cannot start with it. An empty text matches the first
        // record, and an empty catalogue gives 0.
        if (name.size() < text.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < text.size() && same; ++k)
            same = UpperAscii(name[k]) == UpperAscii(text[k]);
        if (same) return i;
    }
    return 0;
}

std::string NameWithoutDigits(const std::string& name) {
    std::string t;
    for (char ch : name)
        if (ch < '0' || ch > '9') t += ch;
    return t;
}

long long NumberOfName(const std::string& name) {
    long long n = 0;
    for (char ch : name)
        if (ch >= '0' && ch <= '9' && n < 100000000000000LL) n = n * 10 + (ch - '0');
    return n;
}

bool AsteroidBefore(const AstRec& a, const AstRec& b, int col, bool byName) {
    if (col == 0) {
        // The name order compares the names with their digits removed, byte by byte; two records
        // that differ only in their digits compare equal.
        if (byName) return NameWithoutDigits(a.Name) < NameWithoutDigits(b.Name);
        return NumberOfName(a.Name) < NumberOfName(b.Name);
    }
    return ColumnValue(a, col) < ColumnValue(b, col);
}

void SortAsteroids(AsteroidCatalogue& c, int col, bool byName) {
    const int n = std::min<int>(c.AstCount, static_cast<int>(c.AstCatalogue.size()) - 1);
    if (n > 1) QuickSort(c.AstCatalogue, 1, n, col, byName);
}

std::string SortCaption(const ProgramState& s, int col, bool byName) {
    std::string header = Trim(AsteridHeader(s, col));
    if (col == 0) {
        // For column 0 the two-part header ("Name, Number" in English) is split at the comma. With
        // byName on, the part after the comma is used, otherwise the part before it, giving Sort
        // by "Number" or Sort by "Name".
        const std::size_t comma = header.find(',');
        if (comma != std::string::npos)
            header = Trim(byName ? header.substr(comma + 1) : header.substr(0, comma));
    }
    return Lang(s, Cp("Сортировать по"), "Sort by") + " \"" + header + "\"";
}

std::vector<std::string> AsteroidFileLines(ProgramState& s, const AsteroidCatalogue& c) {
    std::vector<std::string> lines{GetMsgText(s, 135), s.AsteroidTimeText};
    const int n = std::min<int>(c.AstCount, static_cast<int>(c.AstCatalogue.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const AstRec& r = c.AstCatalogue[i];
        // The name is cut or padded to exactly 23 characters so that the longitude and latitude
        // texts line up.
        std::string name = r.Name.substr(0, 23);
        name.resize(23, ' ');
        lines.push_back(name + AsteridCell(s, r, 1) + AsteridCell(s, r, 2));
    }
    return lines;
}

bool WriteAsteroidFile(ProgramState& s, const AsteroidCatalogue& c) {
    const fs::path path = s.DataPath(kAsteroidFileName);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec); // a failure shows in the writing below
    const IoResult r = WriteTextFileAtomic(path, AsteroidFileLines(s, c));
    return !IOCheck(s, r, kAsteroidFileName);
}

} // namespace qor
