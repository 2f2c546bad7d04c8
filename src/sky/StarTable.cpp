/*
 * Turns each star of the catalogue into sixteen column texts, builds a sort key per column,
 * reorders the catalogue by those keys, and writes the whole table as the lines of a text file.
 * StarCellText is the one source of cell text. StarCellShown reformats its numeric cells for the
 * window, and StarsTxtLines lays the same texts out in fixed widths for the file. StarKey feeds
 * StarSortOrder, which sorts star indices 1..n stably, and SortStarsAll passes that order to
 * ReorderStars. Stars are numbered from 1, and index 0 of every per-star vector and order is left
 * in place.
 */
#include "sky/StarTable.h"

#include "core/AstroMath.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/ProgramState.h"
#include "core/ShownTexts.h"
#include "core/Text.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <numeric>
#include <optional>

namespace qor {

namespace {

// Widths of the columns in "wrk\Stars.txt" (the comment, column 4, goes last, unpadded).
constexpr int kStarsTxtWidths[kStarColumns] = {20, 5,  9,  14, 0,  10, 12, 8,
                                               14, 12, 16, 12, 12, 12, 7,  7};

// The wording of the cells: the program's, with the angle format of the table.
Wording CellWording(const Wording& s) {
    // The change is made on a copy, so the caller's Wording keeps its own angle format and only
    // the table's cells use this one.
    Wording cell = s;
    cell.DMSFormat = 1;
    return cell;
}

// An index outside the vector reads as 0 rather than past the end, so a star whose position
// vectors are shorter than the catalogue shows zero; for example, with size 5 and n = 7 the result
// is 0.0.
double At(const std::vector<double>& v, int n) {
    return n >= 0 && n < static_cast<int>(v.size()) ? v[n] : 0.0;
}

// The comment of star n in Russian mode, one trailing "." taken off.
std::string CommentText(const StarCatalogue& c, int n) {
    std::string text = StarTextEntry(c.StarComments, c.YaleStars[n].CommentOffset);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The key of a name or comment text: cut before its first ";", ".", ","; a star without one
// as "zzz"; the first 7 bytes, blank-padded, as one number (the first byte most significant).
uint64_t TextKey(std::string text, bool none) {
    if (none) {
        text = "zzz";
    } else {
        // find gives npos when the stop is absent, and substr(0, npos) keeps the whole text, so
        // the three cuts together stop at the earliest of ';', '.' and ','; for example,
        // "Alpheratz; Sirrah" becomes "Alpheratz".
        for (char stop : {';', '.', ','}) text = text.substr(0, text.find(stop));
    }
    // Shorter texts are padded with blanks and longer ones cut; a blank is below every letter, so
    // "Vega" padded as "Vega   " sorts before "Vegas".
    text.resize(7, ' ');
    uint64_t key = 0;
    // Seven bytes take 56 bits and fit the 64-bit key; with the first byte most significant,
    // numeric order is byte-by-byte order, so byte values above 'z' (such as code-page 1251
    // letters) sort after "zzz".
    for (int k = 0; k < 7; ++k) key = key * 256 + static_cast<unsigned char>(text[k]);
    return key;
}

// Only ASCII a–z are folded to upper case, so constellation codes compare without regard to case;
// every other byte is kept as it is.
uint64_t UpperAscii(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return static_cast<unsigned char>(ch);
}

// A numeric column's value with its width and decimals (distance, magnitude, proper motions).
struct StarFigure {
    int w;
    int d;
    double x;
};

// Shared by StarCellText for the file's text and by StarCellShown for the window's number format,
// so the two agree on width and decimals; a distance that is not positive gives no figure and so
// an empty cell.
std::optional<StarFigure> StarFigureOf(const YaleRec& r, int column) {
    switch (column) {
    case 6:
        if (r.Distance > 0) return StarFigure{8, 3, r.Distance / 1000.0};
        return std::nullopt;
    case 7: return StarFigure{5, 2, r.Mag};
    case 14: return StarFigure{6, 3, r.PmRA / kStarPmToRadPerCentury};
    case 15: return StarFigure{6, 3, r.PmDec / kStarPmToRadPerCentury};
    default: return std::nullopt;
    }
}

} // namespace

std::string StarColumnTitle(const Wording& s, int column, bool j2000) {
    static const char* const titles[kStarColumns][2] = {
        {"Название", "Name"},
        {"BS", "BS"},
        {"HD", "HD"},
        {"Код Флемстеда|- Байера", "Flamsteed -|Bayer code"},
        {"Английский|комментарий", "Comment"},
        {"Спектр", "Spectrum"},
        {"Расстояние|в парсеках", "Distance|in parsecs"},
        {"Яркость", "Magni-|tude"},
        {"Долгота", "Longitude"},
        {"Широта", "Latitude"},
        {"Прямое|восхождение", "Right|Ascension"},
        {"Склонение", "Declination"},
        {"Азимут", "Azimuth"},
        {"Высота", "Altitude"},
        {"mRA|\"/год", "mRA|\"/year"},
        {"mDecl|\"/год", "mDecl|\"/year"}};
    // Both an out-of-range column and a date column under J2000 give an empty title, which
    // StarsTxtLines writes as blank header cells.
    if (column < 0 || column >= kStarColumns || (j2000 && StarColumnOfDate(column))) return {};
    return s.EnglishMode ? std::string(titles[column][1]) : Cp(titles[column][0]);
}

std::string StarCellText(ProgramState& s, const StarCatalogue& c, int n, int column, bool j2000) {
    // Star 0 and stars beyond either StarCount or the loaded records have no text.
    if (n < 1 || n > c.StarCount || n >= static_cast<int>(c.YaleStars.size())) return {};
    if (j2000 && StarColumnOfDate(column)) return {};
    const YaleRec& r = c.YaleStars[n];
    const Wording cell = CellWording(s);
    std::string text;
    switch (column) {
    case 0:
        text = StarName(c, n);
        break;
    case 1:
        text = IntToStrW(r.BS, 4);
        break;
    case 2:
        text = IntToStrW(r.HD, 6);
        break;
    case 3:
        text = StarCatalogueCode(r.Designation);
        break;
    case 4:
        text = s.EnglishMode ? StarOtherNames(c, n) : CommentText(c, n);
        break;
    case 5:
        text = " " + r.Spectrum;
        break;
    case 6:
    case 7:
    case 14:
    case 15:
        if (const auto f = StarFigureOf(r, column)) text = FloatToStrWD(f->w, f->d, f->x);
        break;
    case 8:
        // The longitude of date goes to the zodiac formatter in arcseconds, written with the glyph
        // names.
        text = FormatZodiacDMS(WithNames(cell, cell.GlyphNames, true),
                               At(c.StarLon, n) * kRadToArcSec);
        break;
    case 9:
        text = FormatDMSRad(cell, AngleFromMinusPi(At(c.StarLat, n)));
        break;
    case 10:
        text = FormatHMSRadSpaced(true, s.EnglishMode,
                                  j2000 ? At(c.StarRA2000, n) : At(c.StarRADate, n));
        break;
    case 11:
        text = FormatDMSRad(cell,
                            AngleFromMinusPi(j2000 ? At(c.StarDec2000, n) : At(c.StarDecDate, n)));
        break;
    case 12:
        text = FormatDMSRad(cell, At(c.StarAzimuth, n));
        break;
    case 13:
        text = FormatDMSRad(cell, At(c.StarAltitude, n));
        break;
    default:
        return {};
    }
    // The fixed-width formatters may leave trailing blanks; they are cut here because
    // StarsTxtLines and the window do their own padding.
    return TrimRight(text);
}

std::string StarCellShown(ProgramState& s, const StarCatalogue& c, int n, int column, bool j2000) {
    std::string text = StarCellText(s, c, n, column, j2000);
    // English mode keeps StarCellText's numbers; otherwise only the columns with a StarFigure are
    // written again through ShownNumber.
    if (text.empty() || s.EnglishMode) return text;
    if (const auto f = StarFigureOf(c.YaleStars[n], column))
        return TrimRight(ShownNumber(s, f->w, f->d, f->x));
    return text;
}

// Text and code columns fill only Whole, and value columns fill only Value with Whole left at 0,
// so each comparison is decided by the field that column fills.
StarSortKey StarKey(const Wording& s, const StarCatalogue& c, int column, int n) {
    const YaleRec& r = c.YaleStars[n];
    StarSortKey key;
    switch (column) {
    case 0:
        key.Whole = TextKey(StarTextEntry(c.StarNames, r.NameOffset), r.NameOffset == 0);
        break;
    case 4:
        // English mode has no comment texts: the column's own text.
        if (s.EnglishMode) {
            const std::string other = StarOtherNames(c, n);
            key.Whole = TextKey(other, other.empty());
        } else {
            key.Whole =
                TextKey(StarTextEntry(c.StarComments, r.CommentOffset), r.CommentOffset == 0);
        }
        break;
    case 1:
        key.Whole = r.BS;
        break;
    case 2:
        key.Whole = r.HD;
        break;
    case 3:
        if (r.Designation.empty()) {
            // The largest 5-byte value, so a star with no designation sorts after the designated
            // ones.
            key.Whole = 0xFFFFFFFFFFull;
        } else {
            // The three blanks ensure that code[0..2] exist for a short code. For example, "Cas"
            // with Bayer 1 and Flamsteed 18 gives the bytes 'C','A','S',1,18.
            const std::string code = r.ConstellationCode() + "   ";
            key.Whole =
                (((UpperAscii(code[0]) * 256 + UpperAscii(code[1])) * 256 + UpperAscii(code[2])) *
                     256 +
                 static_cast<uint64_t>(r.Bayer())) *
                    256 +
                static_cast<uint64_t>(r.Flamsteed());
        }
        break;
    case 5:
        // The first three spectrum bytes are used, with missing ones as 0, so "K0" sorts before
        // "K0I".
        for (int k = 0; k < 3; ++k)
            key.Whole = key.Whole * 256 + (k < static_cast<int>(r.Spectrum.size())
                                               ? static_cast<unsigned char>(r.Spectrum[k])
                                               : 0u);
        break;
    case 6:
        // an unknown distance after every known one, however far
        key.Whole = r.Distance > 0 ? static_cast<uint64_t>(r.Distance)
                                   : std::numeric_limits<uint64_t>::max();
        break;
    case 7:
        key.Value = r.Mag;
        break;
    case 8:
        key.Value = At(c.StarLon, n);
        break;
    case 9:
        key.Value = At(c.StarLat, n);
        break;
    case 10:
        // Rounded to float before comparing, so values that differ only below float precision tie
        // and keep their order.
        key.Value = static_cast<float>(At(c.StarRADate, n));
        break;
    case 11:
        key.Value = static_cast<float>(At(c.StarDecDate, n));
        break;
    case 12:
        key.Value = At(c.StarAzimuth, n);
        break;
    case 13:
        key.Value = At(c.StarAltitude, n);
        break;
    case 14:
        key.Value = static_cast<float>(r.PmRA / kStarPmToRadPerCentury);
        break;
    case 15:
        key.Value = static_cast<float>(r.PmDec / kStarPmToRadPerCentury);
        break;
    default:
        break;
    }
    return key;
}

bool StarLess(const Wording& s, const StarCatalogue& c, int column, int a, int b) {
    return StarKey(s, c, column, a) < StarKey(s, c, column, b);
}

std::vector<int> StarSortOrder(const Wording& s, const StarCatalogue& c, int column) {
    // n is bounded by the records actually loaded; for example, StarCount 3 with 4 records gives n
    // = 3 and keys 0..3, with key 0 unused.
    const int n = std::min<int>(c.StarCount, static_cast<int>(c.YaleStars.size()) - 1);
    std::vector<StarSortKey> keys(static_cast<std::size_t>(std::max(n, 0)) + 1);
    for (int i = 1; i <= n; ++i) keys[i] = StarKey(s, c, column, i);
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (n < 2) return order;
    // The sort starts at position 1, so order[0] stays 0; being stable, equal keys keep the
    // catalogue's current order.
    std::stable_sort(order.begin() + 1, order.end(),
                     [&keys](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

std::vector<int> SortStarsAll(const Wording& s, StarCatalogue& c, int column) {
    std::vector<int> order = StarSortOrder(s, c, column);
    // Only an order with at least two stars is applied.
    if (order.size() > 2) ReorderStars(c, order);
    return order;
}

std::vector<std::string> StarsTxtLines(ProgramState& s, const StarCatalogue& c, bool j2000,
                                       const StarsTxtMoment& moment) {
    std::vector<std::string> lines;
    lines.push_back(Lang(s, "Каталог звезд"_cp, "Star Catalog"));
    lines.emplace_back();
    if (j2000) {
        lines.emplace_back("J2000");
    } else {
        lines.push_back(Lang(s, "Дата: "_cp, "Date: ") + moment.Date);
        lines.push_back(Lang(s, "Время: "_cp, "Time: ") + moment.Time);
        lines.push_back(Lang(s, "Временная зона: "_cp, "Time Zone: ") + moment.Zone);
        lines.push_back(Lang(s, "Место: "_cp, "Place: ") + moment.Lat + " " + moment.Long);
    }
    lines.emplace_back();
    // One line of the table from the sixteen cell texts.
    auto tableLine = [j2000](const std::vector<std::string>& cells) {
        std::string line;
        for (int col = 0; col < kStarColumns; ++col) {
            if (col == 4) continue;
            const int w = j2000 && StarColumnOfDate(col) ? 0 : kStarsTxtWidths[col];
            const std::string& t = cells[col];
            // A text wider than its column gets no padding and pushes the later columns to the
            // right.
            const std::string pad(std::max<int>(0, w - static_cast<int>(t.size())), ' ');
            line += col == 0 ? t + pad : pad + t;
        }
        return line + " " + cells[4];
    };
    // The two header lines come from the titles split at '|'; a title without '|' leaves its
    // second-line cell empty.
    for (int part = 0; part < 2; ++part) {
        std::vector<std::string> cells(kStarColumns);
        for (int col = 0; col < kStarColumns; ++col) {
            const std::string title = StarColumnTitle(s, col, j2000);
            const std::size_t bar = title.find('|');
            if (part == 0)
                cells[col] = title.substr(0, bar);
            else if (bar != std::string::npos)
                cells[col] = title.substr(bar + 1);
        }
        lines.push_back(tableLine(cells));
    }
    std::vector<std::string> cells(kStarColumns);
    for (int n = 1; n <= c.StarCount; ++n) {
        for (int col = 0; col < kStarColumns; ++col) cells[col] = StarCellText(s, c, n, col, j2000);
        lines.push_back(tableLine(cells));
    }
    return lines;
}

bool WriteStarsTxt(ProgramState& s, const StarCatalogue& c, bool j2000,
                   const StarsTxtMoment& moment) {
    const std::filesystem::path file = s.DataPath(kStarsTxtFile);
    std::error_code ec;
    // A failure to create the folder is held in ec and not reported here; it surfaces when the
    // write fails.
    std::filesystem::create_directories(file.parent_path(), ec);
    const IoResult r = WriteTextFileAtomic(file, StarsTxtLines(s, c, j2000, moment));
    // IOCheck reports the failure and answers true for it, so a failed write returns false.
    return !IOCheck(s, r, kStarsTxtFile);
}

} // namespace qor
