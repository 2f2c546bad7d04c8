/*
 * Converts between base page files and grid rows. On reading, each line of a .qbs page is split
 * into nine ';' fields, and the older "name | comment" form is accepted too. A line with too few
 * fields keeps its exact text in AsRead, so saving writes it back unchanged. ReadBasePage and
 * WriteBasePage check the page name against the page rule before they form a path under DataPath.
 * The record operations (open, delete, paste, import, move, sort) change the row vector in place,
 * and reading, opening and deleting put a lone empty row where a page would have none. Sort keys,
 * the composite chart of the marked rows and the page-state text are built here as well.
 */
#include "chart/BasePages.h"

#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/PageNames.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

namespace qor::chart {

// Titles for grid columns 1..9. Column 4 is always "dT", and any other number, such as the mark
// column 0, gets an empty title.
std::string ColumnTitle(ProgramState& s, int c) {
    switch (c) {
    case 1:
        return GetMsgText(s, 38);
    case 2:
        return GetMsgText(s, 39);
    case 3:
        return GetMsgText(s, 40);
    case 4:
        return "dT";
    case 5:
        return GetMsgText(s, 41);
    case 6:
        return GetMsgText(s, 42);
    case 7:
        return GetMsgText(s, 43);
    case 8:
        return Lang(s, Cp("Пол"), "Sex");
    case 9:
        return Lang(s, Cp("Комментарий"), "Comment");
    default:
        return {};
    }
}

// The name is relative and uses a backslash; ReadBasePage and WriteBasePage resolve it through
// DataPath.
std::string PageFileName(const std::string& page) {
    return "DBase\\" + page + ".qbs";
}

// Cells 1..8 come from the first eight fields and cell 0 is left as constructed. When cell 1 holds
// a '|', the text after it is the comment and a ninth field is not read: "Ann | note;1.1.1990;..."
// gives cell 1 "Ann" and cell 9 "note". Otherwise the ninth field is the comment.
BaseRow BaseLineToRow(std::string_view line) {
    BaseRow row;
    std::string rest(line);
    for (int c = 1; c <= 8; ++c) row[c] = NextField(rest, ';');
    const std::size_t bar = row[1].find('|');
    if (bar != std::string::npos) {
        row[9] = Trim(row[1].substr(bar + 1));
        row[1] = Trim(row[1].substr(0, bar));
    } else {
        row[9] = NextField(rest, ';');
    }
    return row;
}

// Used so that cell text cannot split into extra fields when the line is read back.
std::string WithoutSemicolons(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ';') out += c;
    return out;
}

// A row that still carries AsRead (a line read short) is written byte for byte. Otherwise each of
// cells 1..9 is followed by "; ", so the line holds nine ';' and RecordLineWhole counts it as
// whole. The mark cell 0 is not written.
std::string RowToRecordLine(const BaseRow& row) {
    if (!row.AsRead.empty()) return row.AsRead;
    std::string line;
    for (int c = 1; c <= 9; ++c) {
        line += WithoutSemicolons(row[c]);
        line += "; ";
    }
    return line;
}

// Only cells 1..9 count, so a marked row with no text is still empty.
bool IsEmptyRow(const BaseRow& row) {
    for (int c = 1; c <= 9; ++c)
        if (!Trim(row[c]).empty()) return false;
    return true;
}

DatRec BaseRowRecord(const BaseRow& row) {
    DatRec rec;
    rec[kRecName] = BarsToLineBreaks(row[1]);
    rec[kRecDate] = row[2];
    rec[kRecTime] = row[3];
    rec[kRecZone] = row[4];
    // Cell 5 is "City, Country" split at its first comma. With no comma, substr(0, npos) takes the
    // whole text as the city and the country stays empty.
    const std::size_t comma = row[5].find(',');
    rec[kRecCity] = Trim(row[5].substr(0, comma));
    rec[kRecCountry] = comma == std::string::npos ? std::string() : Trim(row[5].substr(comma + 1));
    rec[kRecLat] = row[6];
    rec[kRecLong] = row[7];
    // Only the first character of cell 8 is passed on, or a space when the cell is empty.
    rec[kRecSex] = SexLetterToCode(row[8].empty() ? " " : row[8].substr(0, 1));
    rec[kRecComment] = BarsToLineBreaks(row[9]);
    return rec;
}

BaseRow RecordBaseRow(const Wording& s, const DatRec& rec) {
    BaseRow row;
    // A "|" in the name field would read back as the start of a comment.
    row[1] = WithoutSemicolons(LineBreaksToBars(rec[kRecName]));
    // Line breaks in the name became '|' above, so here they end up as '/'.
    std::replace(row[1].begin(), row[1].end(), '|', '/');
    row[2] = rec[kRecDate];
    row[3] = rec[kRecTime];
    row[4] = rec[kRecZone];
    row[5] = rec[kRecCity];
    // The ", " separator is what BaseRowRecord splits at, so a comma inside the city itself would
    // move that split.
    if (!rec[kRecCountry].empty()) row[5] += ", " + rec[kRecCountry];
    row[5] = WithoutSemicolons(row[5]);
    row[6] = rec[kRecLat];
    row[7] = rec[kRecLong];
    row[8] = SexCodeToLetter(s, rec[kRecSex]);
    // This cell is not stripped of semicolons here; RowToRecordLine drops them when the line is
    // written.
    row[9] = LineBreaksToBars(rec[kRecComment]);
    // A comment that ends with a line break: the last one is no part of it.
    while (!row[9].empty() && row[9].back() == '|') row[9].pop_back();
    return row;
}

namespace {

// A line that holds letters beyond ASCII and reads whole as UTF-8 text of letters code page
// 1251 has: a page written in UTF-8 (Russian text in code page 1251 almost never reads so).
bool LooksLikeUtf8(const std::string& line) {
    const bool beyondAscii = std::any_of(line.begin(), line.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    });
    std::string converted;
    // Both conditions must hold; the converted text is only a probe and is thrown away.
    return beyondAscii && Utf8ToCp1251(line, converted);
}

} // namespace

// A line is whole with nine or more ';'. Eight are enough when the first field holds '|', because
// then the comment rides in the name field: "Ann|note;d;t;z;c;la;lo;s;" has eight.
bool RecordLineWhole(std::string_view line) {
    const auto fields = std::count(line.begin(), line.end(), ';');
    if (fields >= 9) return true;
    const std::size_t firstEnd = line.find(';');
    return fields == 8 && line.substr(0, firstEnd).find('|') != std::string_view::npos;
}

// Gives an empty string when there is neither a cut line nor a UTF-8 line, so the caller can test
// it for emptiness.
std::string PageLineProblemText(const Wording& s, const std::string& fileName,
                                const PageLineProblems& problems) {
    std::string text;
    if (!problems.Cut.empty()) {
        // The first few line numbers say enough.
        constexpr std::size_t kNamed = 5;
        std::string numbers;
        for (std::size_t i = 0; i < problems.Cut.size() && i < kNamed; ++i)
            numbers += (i ? ", " : "") + std::to_string(problems.Cut[i]);
        if (problems.Cut.size() > kNamed)
            numbers += Lang(s, Cp(" и ещё "), " and ") +
                       std::to_string(problems.Cut.size() - kNamed) +
                       Lang(s, Cp(""), " more");
        // One cut line takes the singular wording, more than one the plural.
        const bool one = problems.Cut.size() == 1;
        text += fileName +
                Lang(s,
                     Cp(one ? ": строка " : ": строки ") + numbers +
                         Cp(one ? " прочитана не целиком: в записи меньше полей, чем должно быть "
                                  "(файл обрезан?). Запись показана так, как прочитана, и "
                                  "сохраняется в файле как была, пока вы её не измените."
                                : " прочитаны не целиком: в записях меньше полей, чем должно "
                                  "быть (файл обрезан?). Записи показаны так, как прочитаны, и "
                                  "сохраняются в файле как были, пока вы их не измените."),
                     std::string(one ? ": line " : ": lines ") + numbers +
                         (one ? " could not be read whole: the record has fewer fields than it "
                                "should (was the file cut short?). It is shown as read and kept in "
                                "the file as it stands until you change it."
                              : " could not be read whole: the records have fewer fields than "
                                "they should (was the file cut short?). They are shown as read "
                                "and kept in the file as they stand until you change them."));
    }
    // Utf8 is the 1-based number of the first such line, and 0 means there is none.
    if (problems.Utf8 != 0) {
        if (!text.empty()) text += "\n";
        text += fileName +
                Lang(s,
                     Cp(": строка ") + std::to_string(problems.Utf8) +
                         Cp(" похожа на текст в UTF-8, а страницы базы пишутся в кодировке 1251: "
                            "русские буквы будут показаны искажёнными. Байты файла остаются как "
                            "есть; перекодируйте файл в 1251, чтобы буквы читались."),
                     ": line " + std::to_string(problems.Utf8) +
                         " looks like UTF-8 text, but base pages are written in code page 1251: "
                         "its letters show garbled. The file's bytes are kept as they are; "
                         "convert the file to code page 1251 to read them.");
    }
    return text;
}

std::vector<BaseRow> LinesToRows(const std::vector<std::string>& lines,
                                 PageLineProblems* problems) {
    std::size_t n = lines.size();
    // The closing empty line is no record; a last line that holds a record (a file written
    // elsewhere) is one.
    if (n > 0 && Trim(lines[n - 1]).empty()) --n;
    std::vector<BaseRow> rows;
    rows.reserve(std::max<std::size_t>(n, 1));
    for (std::size_t i = 0; i < n; ++i) {
        rows.push_back(BaseLineToRow(lines[i]));
        // A blank line is an empty row, not a record cut short.
        if (!RecordLineWhole(lines[i]) && !Trim(lines[i]).empty()) {
            rows.back().AsRead = lines[i];
            if (problems) problems->Cut.push_back(i + 1);
        }
        // Only the first line that looks like UTF-8 is recorded.
        if (problems && problems->Utf8 == 0 && LooksLikeUtf8(lines[i])) problems->Utf8 = i + 1;
    }
    // An empty file still yields one empty row, so the grid always has row 1.
    if (rows.empty()) rows.emplace_back();
    return rows;
}

std::string PageFileBytes(const std::vector<BaseRow>& rows) {
    std::string out;
    // 96 bytes per row is only a reserve estimate; longer rows just grow the string.
    out.reserve(rows.size() * 96 + 2);
    for (const BaseRow& r : rows) {
        out += RowToRecordLine(r);
        out += "\r\n";
    }
    // This extra CRLF is the closing empty line, which LinesToRows drops again when the page is
    // read.
    out += "\r\n";
    return out;
}

BasePageLoad ReadBaseFile(const fs::path& path) {
    BasePageLoad load;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // A status error counts as no file and gives Missing. Missing and Unreadable both return one
    // empty row, so the window always has a row to show.
    if (!fs::exists(st)) {
        load.rows.emplace_back();
        load.state = PageRead::Missing;
        return load;
    }
    std::string bytes;
    // A folder fails with EISDIR without being opened, and ReadFileBytes caps the read at
    // kBasePageMaxBytes.
    load.io = fs::is_directory(st) ? IoResult::Fail(EISDIR, "a folder, not a file")
                                   : ReadFileBytes(path, bytes, kBasePageMaxBytes);
    if (!load.io.ok()) {
        load.rows.emplace_back();
        load.state = PageRead::Unreadable;
        return load;
    }
    load.rows = LinesToRows(SplitTextLines(bytes), &load.problems);
    load.state = PageRead::Read;
    return load;
}

namespace {

// A page whose name the page rule refuses has no file (it might lead out of the folder).
IoResult RefusedPageName(const Wording& s, const std::string& page) {
    if (const auto why = PageNameProblem(s, page)) return IoResult::Fail(EINVAL, *why);
    return IoResult::Ok();
}

} // namespace

BasePageLoad ReadBasePage(const ProgramState& s, const std::string& page) {
    // A refused name reads as Unreadable, carrying the rule's reason, which the window shows
    // read-only so no save can follow.
    if (IoResult refused = RefusedPageName(s, page); !refused.ok()) {
        BasePageLoad load;
        load.rows.emplace_back();
        load.state = PageRead::Unreadable;
        load.io = std::move(refused);
        return load;
    }
    return ReadBaseFile(s.DataPath(PageFileName(page)));
}

IoResult WriteBasePage(const ProgramState& s, const std::string& page,
                       const std::vector<BaseRow>& rows) {
    if (IoResult refused = RefusedPageName(s, page); !refused.ok()) return refused;
    const fs::path path = s.DataPath(PageFileName(page));
    std::error_code ec;
    // The error code from create_directories is not checked; the result returned is the one from
    // SaveFileAtomic.
    fs::create_directories(path.parent_path(), ec);
    return SaveFileAtomic(path, PageFileBytes(rows));
}

// --- Record operations ----------------------------------------------------------------------

std::size_t OpenRecordRow(std::vector<BaseRow>& rows, std::size_t at) {
    // A lone empty row is reused: the function returns 0 and inserts nothing. Otherwise at is
    // clamped to the row count, so with 3 rows and at 7 the new row goes in at 3.
    if (rows.empty()) rows.emplace_back();
    if (rows.size() == 1 && IsEmptyRow(rows[0])) return 0;
    at = std::min(at, rows.size());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), BaseRow{});
    return at;
}

// top and bottom are inclusive and may come in either order, and bottom is clamped. With 5 rows,
// deleting 3..10 erases rows 3 and 4. The result is false when there is nothing to delete,
// including the lone empty row.
bool DeleteRecordRows(std::vector<BaseRow>& rows, std::size_t top, std::size_t bottom) {
    if (top > bottom) std::swap(top, bottom);
    if (rows.empty() || top >= rows.size()) return false;
    if (rows.size() == 1 && IsEmptyRow(rows[0])) return false;
    bottom = std::min(bottom, rows.size() - 1);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(top),
               rows.begin() + static_cast<std::ptrdiff_t>(bottom) + 1);
    // Deleting every row leaves one empty row in their place.
    if (rows.empty()) rows.emplace_back();
    return true;
}

// Every cell is copied, the mark cell 0 included, each followed by ';'. Semicolons are removed
// first so that ClipboardEntryToRow splits the entry back into the same cells.
std::string RowToClipboardEntry(const BaseRow& row) {
    std::string entry;
    for (const std::string& cell : row) {
        entry += WithoutSemicolons(cell);
        entry += ';';
    }
    return entry;
}

BaseRow ClipboardEntryToRow(std::string_view entry) {
    BaseRow row;
    std::string rest(entry);
    // One field per cell of the row, in the order RowToClipboardEntry wrote them.
    for (std::string& cell : row) cell = NextField(rest, ';');
    return row;
}

void PasteRecordRows(std::vector<BaseRow>& rows, std::size_t at,
                     const std::vector<std::string>& entries) {
    // Last entry first, each at the same row: the pasted rows keep their order.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Each insert at the same index pushes the rows inserted before it down. The first insert
        // may reuse a lone empty row instead of adding one.
        const std::size_t r = OpenRecordRow(rows, at);
        rows[r] = ClipboardEntryToRow(*it);
    }
}

void ImportRecordRows(std::vector<BaseRow>& rows, const std::vector<BaseRow>& imported) {
    std::vector<BaseRow> records;
    for (const BaseRow& r : imported)
        if (!(imported.size() == 1 && IsEmptyRow(r))) records.push_back(r);
    if (records.empty()) return;
    // One trailing empty row of the target is replaced by the imported records.
    if (!rows.empty() && IsEmptyRow(rows.back())) rows.pop_back();
    rows.insert(rows.end(), records.begin(), records.end());
}

void MoveRecordRow(std::vector<BaseRow>& rows, std::size_t from, std::size_t to) {
    // Out-of-range indexes do nothing. The row is removed before it is reinserted, so to is its
    // final index.
    if (from >= rows.size() || to >= rows.size() || from == to) return;
    BaseRow moving = std::move(rows[from]);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(from));
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
}

// --- Sorting and the composite chart --------------------------------------------------------

namespace {

// A sort key: texts by their code page 1251 bytes, numbers as numbers; a field the parsers
// cannot read sorts after every field they can.
struct SortKey {
    bool unread = false;
    double number = 0;
    std::string text;
};

std::string TextKey(const std::string& text) {
    // "яяя": an empty name or city after all others ("я" is the last letter of the code page).
    return Trim(text).empty() ? Cp("яяя") : text;
}

// Columns 2, 3, 4, 6 and 7 give number keys, while columns 1, 5 and 8 give text keys. A date
// becomes (Y*12+M)*31+D, so 15.03.1990 gives 740388, and a time becomes seconds since midnight.
// Any other column leaves every key equal.
SortKey KeyOf(const BaseRow& r, int col) {
    SortKey k;
    const std::string& f = r[static_cast<std::size_t>(col)];
    const auto number = [&k](std::optional<double> v) {
        if (v)
            k.number = *v;
        else
            k.unread = true;
    };
    switch (col) {
    case 1:
        k.text = TextKey(f);
        break;
    case 2: {
        const auto d = ParseMomentDate(f);
        number(d ? std::optional<double>((d->Year * 12.0 + d->Month) * 31 + d->Day) : std::nullopt);
        break;
    }
    case 3: {
        const auto t = ParseMomentTime(f);
        number(t ? std::optional<double>((t->Hour * 60.0 + t->Minute) * 60 + t->Second)
                 : std::nullopt);
        break;
    }
    case 4: {
        const auto z = ParseMomentZone(f);
        number(z ? std::optional<double>(*z) : std::nullopt);
        break;
    }
    case 5:
        // Only the city before the comma counts, and an empty city sorts last through TextKey.
        k.text = TextKey(Trim(f.substr(0, f.find(','))));
        break;
    case 6:
        number(ParseLatitude(f));
        break;
    case 7:
        number(ParseLongitude(f));
        break;
    case 8:
        k.text = SexLetterToCode(f);
        break;
    default:
        break;
    }
    return k;
}

bool KeyLess(const SortKey& a, const SortKey& b) {
    // A text key keeps number 0 and a number key keeps empty text, so only one of the two
    // comparisons below decides.
    if (a.unread != b.unread) return b.unread;
    if (a.number != b.number) return a.number < b.number;
    return a.text < b.text; // std::string compares its bytes as unsigned characters
}

} // namespace

bool RecordLess(const BaseRow& a, const BaseRow& b, int col) {
    return KeyLess(KeyOf(a, col), KeyOf(b, col));
}

bool SortRecordRows(std::vector<BaseRow>& rows, int col) {
    // Returns false and leaves the rows alone when col is outside 1..8 or there are fewer than two
    // rows.
    if (col < 1 || col > 8 || rows.size() < 2) return false;
    std::vector<std::pair<SortKey, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(KeyOf(rows[i], col), i);
    // The sort is stable, so rows with equal keys keep their order. Each key is computed once per
    // row rather than in every comparison.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
    std::vector<BaseRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
    return true;
}

CompositeChart CompositeOfMarked(const Wording& s, const std::vector<BaseRow>& rows) {
    CompositeChart c;
    double jdSum = 0, latSum = 0, cosSum = 0, sinSum = 0;
    int count = 0;
    for (const BaseRow& r : rows) {
        // A row is marked when cell 0 holds "|".
        if (r[0] != "|") continue;
        const MomentParse m = ParseChartMoment(s, MomentTexts{r[2], r[3], r[4], r[6], r[7]});
        if (!m) {
            // The first marked row that does not parse stops the work, and the problem text names
            // that row.
            c.Problem = "\"" + r[1] + "\": " + m.Problem;
            return c;
        }
        // Names end with ", " after the last one.
        c.Names += BarsToLineBreaks(r[1]) + ", ";
        jdSum += JulianDayUT(*m.Moment);
        latSum += m.Moment->ChartLat;
        // Longitudes are averaged as unit vectors, so 179° and -179° give 180° rather than 0°.
        cosSum += std::cos(m.Moment->ChartLong);
        sinSum += std::sin(m.Moment->ChartLong);
        ++count;
    }
    if (count == 0) {
        c.Problem = Lang(s, Cp("Ни одна запись не отмечена"), "No record is marked");
        return c;
    }
    // The mean moment to the whole second (the calendar carries a rounded 60 s on).
    const DateTimeRec t = CalendarFromJD(jdSum / count);
    ChartMoment& m = c.Moment;
    m.ChartYear = t.Year;
    m.ChartMonth = t.Month;
    // The calendar day may carry a fraction, and only its whole part is kept.
    m.ChartDay = static_cast<int>(std::floor(t.Day));
    m.ChartHour = t.Hour;
    m.ChartMinute = t.Minute;
    m.ChartSecond = static_cast<int>(std::lround(t.Second));
    // The mean moment is built from Julian days in UT, so the zone is 0.
    m.ChartZone = 0;
    m.ChartLat = AngleFromMinusPi(latSum / count);
    m.ChartLong = AngleFromMinusPi(ArcTan2Pos(sinSum / count, cosSum / count));
    c.Ok = true;
    return c;
}

// --- Pages ----------------------------------------------------------------------------------

PageStateFields ParsePageState(const std::string& text, int tabCount) {
    PageStateFields f;
    std::string rest = text;
    const auto tab = ParseWholeInteger(NextField(rest, ';'));
    // An unreadable or out-of-range tab index gives 0. There is one row field per tab, and an
    // empty field becomes "1": "2;5;;3;" with 4 tabs gives tab 2 and rows 5, 1, 3, 1. Extra fields
    // are ignored.
    f.Tab = tab && *tab >= 0 && *tab < tabCount ? static_cast<int>(*tab) : 0;
    for (int i = 0; i < tabCount; ++i) {
        std::string row = NextField(rest, ';');
        f.Rows.push_back(row.empty() ? "1" : row);
    }
    return f;
}

std::string FormatPageState(int tab, const std::vector<std::string>& rows) {
    // This is the text ParsePageState reads back; each field, the last included, ends with ';'.
    std::string out = std::to_string(tab) + ";";
    for (const std::string& r : rows) out += r + ";";
    return out;
}

// Lists the .qbs files in DBase whose names no tab has, compared case-insensitively. Names that do
// not convert to code page 1251 are skipped, names differing only in case are kept once, and the
// result is sorted by bytes. An error while listing simply ends the scan.
std::vector<std::string> NewPageFiles(const AstroDat& s, const std::vector<std::string>& tabs) {
    std::vector<std::string> found;
    std::error_code ec;
    const fs::path folder = s.DataPath("DBase");
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name;
        if (!Utf8ToCp1251(it->path().filename().string(), name)) continue;
        // Names of four characters or fewer, such as ".qbs" alone, are skipped; "x.qbs" becomes
        // "x".
        if (name.size() <= 4 || UpperCaseCp(name.substr(name.size() - 4)) != ".QBS") continue;
        name.resize(name.size() - 4);
        const std::string upper = UpperCaseCp(name);
        const auto same = [&](const std::string& t) { return UpperCaseCp(t) == upper; };
        if (std::none_of(tabs.begin(), tabs.end(), same) &&
            std::none_of(found.begin(), found.end(), same))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace qor::chart
