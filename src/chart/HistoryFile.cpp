/*
 * Reads, writes and edits the chart history, which is a text file with one chart per line and 21
 * fields on each line, each field ended by ";". Writing runs FormatHistoryLine, which passes every
 * field through HistoryField, then AppendHistoryLine, which trims the list to the maximum, then
 * WriteHistory. Reading runs ReadHistory, then SplitHistoryLine, then HistoryFieldsToRec at index
 * 1 for the main set and, when HasBackFields finds anything, at index 11 for the second set.
 * HistoryKindWord writes the kind only in Russian, while ReadHistoryKind and HistoryKindCaption
 * also accept the English method items the caller gets from EnglishMethodItems. Grid rows count
 * back from the newest line through HistoryIndexOfRow.
 */
#include "chart/HistoryFile.h"

#include "core/BirthFields.h"
#include "core/ChartRecords.h"
#include "core/DamagedFiles.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace qor::chart {

namespace {

// The data set's fields in the order of a history line (name first, sex and comment last).
constexpr int kRecOrder[10] = {kRecName, kRecDate, kRecTime,    kRecZone, kRecLat,
                               kRecLong, kRecCity, kRecCountry, kRecSex,  kRecComment};

// Writes ten fields, each followed by ";", in kRecOrder, the order HistoryFieldsToRec reads back.
// The sex code becomes a letter in the language of `s`. Each field passes through HistoryField, so
// a stray ";" or line break cannot shift the fields after it.
void AppendSet(std::string& line, const Wording& s, const DatRec& rec) {
    for (const int k : kRecOrder) {
        line += HistoryField(k == kRecSex ? SexCodeToLetter(s, rec[k]) : rec[k]);
        line += ';';
    }
}

} // namespace

std::string HistoryKindWord(HistoryKind kind, int method) {
    switch (kind) {
    case HistoryKind::Natal:
        return "Натал"_cp;
    case HistoryKind::Horary:
        return "Хорар"_cp;
    case HistoryKind::Double:
        break;
    }
    const auto& items = MethodItems();
    // An out-of-range method, such as -1 passed with Double, writes item 0 instead of reading past
    // the list.
    return items[method >= 0 && method < static_cast<int>(items.size()) ? method : 0];
}

std::optional<HistoryKindOf> ReadHistoryKind(std::string_view word,
                                             const std::vector<std::string>& englishMethods) {
    const std::string w = Trim(word);
    if (w.empty()) return std::nullopt;
    // A single chart always gets Method -1, and the Russian and English words are both accepted.
    if (w == "Натал"_cp || w == "Natal") return HistoryKindOf{HistoryKind::Natal, -1};
    if (w == "Хорар"_cp || w == "Horar") return HistoryKindOf{HistoryKind::Horary, -1};
    const auto& ru = MethodItems();
    // The Russian and English items are matched at the same index, so the index returned works
    // with MethodItems in either language. Past the end of a shorter English list, only the
    // Russian item is compared.
    for (std::size_t i = 0; i < ru.size(); ++i)
        if (w == ru[i] || (i < englishMethods.size() && w == Trim(englishMethods[i])))
            return HistoryKindOf{HistoryKind::Double, static_cast<int>(i)};
    return std::nullopt;
}

std::vector<std::string> EnglishListOf(const std::vector<std::string>& lines, std::string_view form,
                                       std::string_view component) {
    bool inForm = false;
    for (const std::string& line : lines) {
        if (Trim(line).empty()) continue;
        // A line that starts with neither a space nor a tab opens a form section, named by its
        // text before the first ";". Each such line resets inForm, so a component is taken only
        // from the named form's section.
        const bool formLine = line[0] != ' ' && line[0] != '\t';
        const std::string name = CutField(line, ';', 0);
        if (formLine) {
            inForm = name == form;
            continue;
        }
        if (!inForm || name != component) continue;
        // Only the first matching component line counts: its text between the first and second ";"
        // is split on ",".
        return NextFields(CutField(CutFieldRaw(line, ';', 1), ';', 0), ',');
    }
    return {};
}

std::vector<std::string> EnglishMethodItems(const AstroDat& s) {
    std::vector<std::string> lines;
    // A missing or unreadable file gives an empty list, so only the Russian items are then
    // matched.
    if (!ReadTextLines(s.DataPath("English.txt"), lines).ok()) return {};
    return EnglishListOf(lines, "DataForm", "ComboBox");
}

std::string HistoryKindCaption(const Wording& s, std::string_view word,
                               const std::vector<std::string>& englishMethods) {
    const auto kind = ReadHistoryKind(word, englishMethods);
    if (!kind) return std::string(word);
    switch (kind->Kind) {
    case HistoryKind::Natal:
        return Lang(s, "Натал"_cp, "Natal");
    case HistoryKind::Horary:
        return Lang(s, "Хорар"_cp, "Horar");
    case HistoryKind::Double:
        break;
    }
    // Method is an index that ReadHistoryKind found in MethodItems, so MethodItems()[i] is in
    // range. The English item is used only when the English list reaches that index.
    const auto i = static_cast<std::size_t>(kind->Method);
    if (s.EnglishMode && i < englishMethods.size()) return englishMethods[i];
    return MethodItems()[i];
}

// "a;b\r\nc" becomes "ab|c": the ";" is dropped, and CR LF counts as one break because the LF
// after a CR is skipped.
std::string HistoryField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';') continue;
        if (c == '\r') {
            out += '|';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += '|';
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormatHistoryLine(const Wording& s, const HistoryEntry& e) {
    // The kind word and the main set give 11 fields. For a single chart, or a double one without
    // HasBack, ten bare ";" still bring the line to 21, so the second set reads back empty.
    std::string line = HistoryField(HistoryKindWord(e.Kind.Kind, e.Kind.Method)) + ';';
    AppendSet(line, s, e.Main);
    if (e.Kind.Kind == HistoryKind::Double && e.HasBack)
        AppendSet(line, s, e.Back);
    else
        line.append(10, ';');
    return line;
}

HistoryFields SplitHistoryLine(std::string_view line) {
    HistoryFields f;
    std::size_t start = 0;
    // Stops after 21 fields or at the line's end, so the ";" ending the last field opens no extra
    // field. "A;B;" gives f[0] "A", f[1] "B" and the rest empty.
    for (int k = 0; k < kHistoryFields && start < line.size(); ++k) {
        std::size_t end = line.find(';', start);
        if (end == std::string_view::npos) end = line.size();
        f[static_cast<std::size_t>(k)] = std::string(line.substr(start, end - start));
        start = end + 1;
    }
    return f;
}

DatRec HistoryFieldsToRec(const HistoryFields& f, int first) {
    DatRec rec{};
    for (int i = 0; i < 10; ++i) {
        // `first` must be 1 or 11 so that first + 9 stays below 21, reading indices 1..10 or
        // 11..20.
        const std::string& field = f[static_cast<std::size_t>(first + i)];
        const int k = kRecOrder[i];
        if (k == kRecSex)
            rec[k] = SexLetterToCode(field);
        else if (k == kRecName || k == kRecComment)
            rec[k] = BarsToLineBreaks(field);
        else
            rec[k] = field;
    }
    return rec;
}

bool HasBackFields(const HistoryFields& f) {
    // Indices 11..20 hold the second set; fields of blanks alone do not count.
    for (int k = 11; k < kHistoryFields; ++k)
        if (!Trim(f[static_cast<std::size_t>(k)]).empty()) return true;
    return false;
}

HistoryMax HistoryMaximum(std::string_view text) {
    const auto n = ParseWholeInteger(text);
    // Zero, a negative value or text that is no whole number gives 100 with Corrected set. A value
    // above INT_MAX is clamped without being marked corrected.
    if (!n || *n <= 0) return {kHistoryDefaultMax, true};
    return {*n > INT_MAX ? INT_MAX : static_cast<int>(*n), false};
}

void AppendHistoryLine(std::vector<std::string>& lines, std::string line, int max) {
    // A `max` of zero or less counts as 1. With 100 lines and max 100, all but the newest 99 go,
    // and the push brings the count back to 100. With max 1 the list is emptied first. An empty
    // list loses nothing, because keep is at least 1.
    const std::size_t keep = static_cast<std::size_t>(max > 0 ? max : 1);
    if (lines.size() >= keep) lines.erase(lines.begin(), lines.end() - (keep - 1));
    lines.push_back(std::move(line));
}

std::optional<std::size_t> HistoryIndexOfRow(std::size_t count, int row) {
    if (row <= 0 || static_cast<std::size_t>(row) > count) return std::nullopt;
    // Row 1 maps to index count - 1, the newest line, and row `count` maps to index 0, the oldest.
    return count - static_cast<std::size_t>(row);
}

bool DeleteHistoryRow(std::vector<std::string>& lines, int& row) {
    const auto at = HistoryIndexOfRow(lines.size(), row);
    if (!at) return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    // Deleting the bottom row leaves `row` past the end, so it moves up one: 3 lines with row 3
    // deleted leaves 2 lines and row 2.
    if (lines.size() < static_cast<std::size_t>(row)) --row;
    return true;
}

std::array<std::string, 7> HistoryGridCells(std::string_view line) {
    const HistoryFields f = SplitHistoryLine(line);
    // Indices 0..3 are the kind and the main set's name, date and time; indices 11..13 are the
    // second set's name, date and time.
    return {f[0], f[1], f[2], f[3], f[11], f[12], f[13]};
}

bool IsHistoryLine(std::string_view line) {
    // Every field ends with ";", so more than 21 of them means more than 21 fields.
    if (line.empty() || std::count(line.begin(), line.end(), ';') > kHistoryFields) return false;
    // the fields are typed text: no control byte but the tab
    return std::none_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

IoResult ReadHistory(ProgramState& s, std::vector<std::string>& lines) {
    lines.clear();
    const fs::path path = s.DataPath(kHistoryFileName);
    std::error_code ec;
    // If existence cannot be checked, exists with an error code also gives false, so the history
    // then starts empty.
    if (!fs::exists(path, ec)) return IoResult::Ok();
    std::string bytes;
    // On a failed or over-large read the failure is returned, and `lines` stays empty.
    if (IoResult r = ReadFileBytes(path, bytes, kHistoryMaxBytes); !r.ok()) return r;
    lines = SplitTextLines(bytes);
    // A damaged history (cut short, bytes that are no text, lines that are no entries) shows
    // its whole entries only; the file is kept beside before the history is written again.
    std::string why = TextFileDamage(s, bytes);
    // A NUL byte in the file drops every line.
    if (bytes.find('\0') != std::string::npos) lines.clear();
    // Only when damage was found and the file does not end with a newline is the last line
    // dropped, because it may be cut short.
    if (!why.empty() && !lines.empty() && bytes.back() != '\n') lines.pop_back();
    std::vector<std::string> whole;
    // Lines that fail IsHistoryLine are dropped. If no other damage was named, the first of them
    // is named by its 1-based number.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsHistoryLine(lines[i]))
            whole.push_back(std::move(lines[i]));
        else if (why.empty())
            why = Lang(s, "строка "_cp, "line ") + std::to_string(i + 1) +
                  Lang(s, " не запись истории"_cp, " is no entry of the history");
    }
    lines = std::move(whole);
    // An undamaged file returns here without being written.
    if (why.empty()) return IoResult::Ok();
    const std::string count = std::to_string(lines.size());
    const std::string without =
        lines.empty() ? Lang(s, "История начинается пустой"_cp, "The history starts empty")
                      : Lang(s, "История показывает его целые записи ("_cp,
                             "The history shows its whole entries (") +
                            count + ")";
    // If the damaged file cannot be set aside, the read fails before WriteHistory, so the damaged
    // file is not overwritten.
    if (!SetAsideDamagedFile(s, path, kHistoryFileName, why, without))
        return IoResult::Fail(EIO, "the damaged history could not be kept beside");
    // Writing the whole entries back means the same damage is not reported again at the next read.
    return WriteHistory(s, lines);
}

IoResult WriteHistory(const AstroDat& s, const std::vector<std::string>& lines) {
    return WriteTextFileAtomic(s.DataPath(kHistoryFileName), lines);
}

IoResult EnsureHistoryFile(const AstroDat& s) {
    const fs::path path = s.DataPath(kHistoryFileName);
    std::error_code ec;
    // An existing file is never touched; only a missing one is created, with empty content.
    if (fs::exists(path, ec)) return IoResult::Ok();
    return SaveFileAtomic(path, "");
}

} // namespace qor::chart
