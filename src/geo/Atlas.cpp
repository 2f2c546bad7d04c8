/*
 * Loads the city atlas and answers look-ups in it. The atlas is made of a coordinates file of
 * fixed records, a names file of fixed records (38 text bytes, then a 16-bit link back), a zones
 * text file with one line per name record, and two text tables of region and country names.
 * LoadAtlas reads the coordinates, checks that every link between the two record files leads back,
 * and loads the zones. The names themselves are read again from disk each time FilterAtlas builds
 * the visible list for the filter that SetAtlasFilter chose. The cell functions then turn rows
 * into text, and they name regions through the tables, which report once per run when they do not
 * read.
 */
#include "geo/Atlas.h"

#include "core/DamagedFiles.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

const std::string kCodRegFile = "codreg.ctm";
const std::string kCountryFile = "Country.atl";
constexpr std::size_t kCodRegFirstEntry = 5; // lines 1-5 are a header
// US state codes are the numbers in characters 2–4 of a code. For example, "R230" gives 230, which
// lies in 217..268.
constexpr int kUsFirst = 217;
constexpr int kUsLast = 268;

// The region code of a "codreg.ctm" line (characters 1-4) and of a "Country.atl" line
// (characters 34-36, the code without its "R").
std::string RegionCodeOf(std::string_view line) {
    return Trim(line.substr(0, std::min<std::size_t>(4, line.size())));
}
std::string CountryCodeOf(std::string_view line) {
    // A line of 34 or 35 characters gives a code shorter than three characters.
    return line.size() > 33 ? std::string(line.substr(33, 3)) : std::string();
}

// A table of names below the program folder, read once; its entries indexed by code.
AtlasNameTable LoadNameTable(const ProgramState& s, const std::string& file, std::size_t firstEntry,
                             std::string (*codeOf)(std::string_view)) {
    using State = AtlasNameTable::State;
    AtlasNameTable t;
    t.file = file;
    std::string bytes;
    // The read stops at a size limit. EFBIG is kept apart so that it can be reported as a table
    // too large rather than as an I/O error.
    const IoResult r = ReadFileBytes(s.DataPath(file), bytes, kAtlasNameTableMaxBytes);
    if (!r.ok()) {
        t.state = r.error == EFBIG ? State::TooLarge : State::IoError;
        t.error = r.error;
        return t;
    }
    t.lines = SplitTextLines(bytes);
    // A table cut short keeps its whole entries; bytes that are no text, or an entry line
    // (not blank, not a ";" remark) without a code or with control bytes, make it unused:
    // no garbage is shown as a name.
    t.damage = TextFileDamage(s, bytes);
    if (!t.damage.empty()) {
        // A NUL byte makes the whole table unused. Any other damage counts as a table cut short,
        // whose last, partial line is dropped.
        if (bytes.find('\0') != std::string::npos) {
            t.lines.clear();
            t.state = State::Damaged;
            return t;
        }
        t.lines.pop_back();
    }
    for (std::size_t i = firstEntry; i < t.lines.size(); ++i) {
        const std::string& line = t.lines[i];
        // Trim is checked first, so line[0] is only read on a non-blank line.
        if (Trim(line).empty() || line[0] == ';') continue;
        const std::string code = codeOf(line);
        // Control bytes other than tab mark a line that is not text.
        const bool text = std::none_of(line.begin(), line.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\t';
        });
        if (code.empty() || !text) {
            // The first bad entry empties the whole table, and the message names that entry's line
            // from 1.
            t.damage =
                Lang(s, "строка "_cp, "line ") + std::to_string(i + 1) +
                Lang(s, " не запись таблицы названий"_cp, " is no entry of the table of names");
            t.lines.clear();
            t.byCode.clear();
            t.state = State::Damaged;
            return t;
        }
        // emplace keeps the first line of a code that appears twice.
        t.byCode.emplace(code, i);
    }
    t.state = t.byCode.empty() ? State::NoEntry : State::Reads;
    return t;
}

// Why a table of names does not read, told once per run (at the start, or at the first
// look-up when the start did not load it): the file, why, and that its names show "unknown".
void TellNameTable(ProgramState& s, const AtlasNameTable& t) {
    using State = AtlasNameTable::State;
    // The key (file, −1) makes this report once per run. A second call finds the key already there
    // and returns.
    if (!s.Messages.reportedMissing.insert({t.file, -1}).second) return;
    // Callers reach this with Reads only when the table was cut short, since a fully read table is
    // never told.
    if (t.state == State::Reads) { // cut short: its whole entries serve
        ReportDamagedFile(s, t.file, t.damage,
                          Lang(s, "Её последняя запись пропущена, остальные действуют"_cp,
                               "Its last entry is left out and the others are used"));
        return;
    }
    // NoEntry is the only state left for the last text.
    const std::string why =
        t.state == State::Damaged   ? t.damage
        : t.state == State::IoError ? ReadProblemText(s, IoResult::Fail(t.error, t.file))
        : t.state == State::TooLarge ? Lang(s, "файл слишком велик для таблицы названий"_cp,
                                            "the file is too large for a table of names")
                                     : Lang(s, "в таблице названий нет ни одной записи"_cp,
                                            "the table of names holds no entry");
    ReportDamagedFile(s, t.file, why,
                      Lang(s, "Названия из неё показываются как «неизвестно»"_cp,
                           "Its names are shown as \"unknown\""));
}

// The text of a look-up in a table that does not read: told once per run, "unknown" always.
std::string UnknownName(ProgramState& s, const AtlasNameTable& t) {
    TellNameTable(s, t);
    return Lang(s, "неизвестно"_cp, "unknown");
}

std::string Column(std::string_view line, std::size_t from, std::size_t width) {
    // A start past the end gives an empty text, and substr cuts a width that runs past the end.
    if (from > line.size()) return {};
    return std::string(line.substr(from, width));
}

void ReportDamaged(ProgramState& s, const std::string& what) {
    ReportOf(s).ShowMessage(MsgKind::Error,
                            Lang(s, "Атлас повреждён: "_cp, "The atlas is damaged: ") + what);
}

// The names file's bytes, whole records only; false (reported) on an I/O error or a damaged
// file.
bool ReadCityNameBytes(ProgramState& s, const Atlas& a, std::string& bytes) {
    const IoResult read =
        ReadFileBytes(s.DataPath(a.files.names), bytes, kAtlasMaxLinked * kCityNameSize);
    // EFBIG is left out of IOCheck so that an oversized file is reported as a damaged atlas rather
    // than as a read error.
    if (read.error != EFBIG && IOCheck(s, read, a.files.names)) return false;
    // The file must hold whole records and no more of them than the links can address.
    if (read.error == EFBIG || bytes.size() % kCityNameSize != 0 ||
        bytes.size() / kCityNameSize > kAtlasMaxLinked) {
        ReportDamaged(s, a.files.names);
        return false;
    }
    return true;
}

std::string CoordText(int arcmin, int degWidth, char plus, char minus) {
    const int a = std::abs(arcmin);
    // For example, −125 arcminutes of latitude gives 2 degrees, "05" minutes and 'S'.
    return IntToStrW(a / 60, degWidth) + kDegreeSign + IntToStrZ(a % 60, 2) + "'" +
           (arcmin < 0 ? minus : plus);
}

bool IsCapitalOfEdition(bool english, unsigned char c) {
    // The Russian edition also accepts bytes 192..223, the range UpperCaseRus maps the bytes
    // 224..255 onto.
    return english ? (c >= 'A' && c <= 'Z') : (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 223);
}

} // namespace

AtlasFileSet AtlasFileNames(bool english) {
    if (english) return {"geoc.atl", "geon.atl", "geoz.atl", "Wrk\\Atlas_e.txt"};
    return {"geocr.atl", "geonr.atl", "geozr.atl", "Wrk\\Atlas.txt"};
}

// --- Records ------------------------------------------------------------------------------

std::vector<CityCoordRec> DecodeCityCoords(std::string_view bytes) {
    std::vector<CityCoordRec> out;
    out.reserve(bytes.size() / kCityCoordSize);
    LeReader r(bytes);
    // Each record holds four little-endian 16-bit fields: lat, lon, mapCode, nameIndex. A partial
    // record left at the end is ignored.
    for (std::size_t i = 0; i + kCityCoordSize <= bytes.size(); i += kCityCoordSize) {
        CityCoordRec c;
        c.lat = r.i16();
        c.lon = r.i16();
        c.mapCode = r.u16();
        c.nameIndex = r.u16();
        out.push_back(c);
    }
    return out;
}

std::string EncodeCityCoords(const std::vector<CityCoordRec>& coords) {
    LeWriter w;
    for (const auto& c : coords) {
        w.i16(c.lat);
        w.i16(c.lon);
        w.u16(c.mapCode);
        w.u16(c.nameIndex);
    }
    return w.bytes();
}

void AtlasZones::push_back(std::string_view zone) {
    // The records of one place follow each other: most repeat the zone before.
    if (!of_.empty() && names_[of_.back()] == zone) {
        of_.push_back(of_.back());
        return;
    }
    auto at = index_.find(zone);
    if (at == index_.end()) {
        at = index_.emplace(std::string(zone), static_cast<uint32_t>(names_.size())).first;
        names_.emplace_back(zone);
    }
    of_.push_back(at->second);
}

bool AtlasZones::operator==(const AtlasZones& o) const {
    // The comparison goes by each record's zone text, not by the indexes. Two sets built in
    // different orders are equal when their texts are.
    if (size() != o.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] != o[i]) return false;
    return true;
}

std::vector<CityNameRec> DecodeCityNames(std::string_view bytes) {
    std::vector<CityNameRec> out;
    out.reserve(bytes.size() / kCityNameSize);
    LeReader r(bytes);
    for (std::size_t i = 0; i + kCityNameSize <= bytes.size(); i += kCityNameSize) {
        CityNameRec n;
        // The record holds 38 text bytes, then the 16-bit coordinate link.
        n.text = r.bytes(38);
        n.coordIndex = r.u16();
        out.push_back(std::move(n));
    }
    return out;
}

std::string EncodeCityNames(const std::vector<CityNameRec>& names) {
    LeWriter w;
    for (const auto& n : names) {
        // The text is written into 38 bytes, with blanks as fill.
        w.bytes(n.text.view(), 38, ' ');
        w.u16(n.coordIndex);
    }
    return w.bytes();
}

namespace {

// The check of the cross-indexes, given each name record's coordinate index (what the check
// reads of a name record).
template <class CoordIndexOf>
std::string CheckLinks(const Wording& s, const AtlasFileSet& files,
                       const std::vector<CityCoordRec>& coords, std::size_t nameCount,
                       CoordIndexOf coordIndexOf) {
    const std::string nc = std::to_string(coords.size()), nn = std::to_string(nameCount);
    // Each city has one record in each file: the counts first, so that an empty or cut file
    // is named as such rather than by the first link it breaks.
    if (coords.size() != nameCount)
        return files.coords + Lang(s, ": записей "_cp, ": ") + nc +
               Lang(s, ", а в "_cp, " records, but ") + files.names + Lang(s, " — "_cp, " holds ") +
               nn;
    const auto link = [&](const std::string& file, std::size_t rec, std::size_t to,
                          const std::string& other, bool outside) {
        return file + Lang(s, ", запись "_cp, ", record ") + std::to_string(rec) +
               Lang(s, ": ссылка на запись "_cp, ": its link to record ") + std::to_string(to) +
               Lang(s, " файла "_cp, " of ") + other +
               (outside ? Lang(s, " вне файла"_cp, " lies outside the file")
                        : Lang(s, " не ведёт обратно"_cp, " does not lead back"));
    };
    // Links count from 1. For example, coords[0].nameIndex = 3 requires names[2] to link back to
    // 1.
    for (std::size_t i = 0; i < coords.size(); ++i) {
        const std::size_t n = coords[i].nameIndex;
        if (n < 1 || n > nameCount) return link(files.coords, i + 1, n, files.names, true);
        if (coordIndexOf(n - 1) != i + 1) return link(files.coords, i + 1, n, files.names, false);
    }
    // The same check runs from the names side, so each broken link is named by the file it starts
    // in.
    for (std::size_t i = 0; i < nameCount; ++i) {
        const std::size_t c = coordIndexOf(i);
        if (c < 1 || c > coords.size()) return link(files.names, i + 1, c, files.coords, true);
        if (coords[c - 1].nameIndex != i + 1)
            return link(files.names, i + 1, c, files.coords, false);
    }
    return {};
}

} // namespace

std::string CheckAtlasLinks(const Wording& s, const AtlasFileSet& files,
                            const std::vector<CityCoordRec>& coords,
                            const std::vector<CityNameRec>& names) {
    return CheckLinks(s, files, coords, names.size(),
                      [&names](std::size_t i) { return std::size_t{names[i].coordIndex}; });
}

// --- Loading and filtering ----------------------------------------------------------------

void LoadAtlasNameTables(const ProgramState& s, Atlas& a) {
    a.regions = LoadNameTable(s, kCodRegFile, kCodRegFirstEntry, RegionCodeOf);
    // The region table's entries start after its five header lines, and the country table's start
    // at its first line.
    a.countries = LoadNameTable(s, kCountryFile, 0, CountryCodeOf);
}

bool LoadAtlas(ProgramState& s, Atlas& a) {
    // TakeLoadedAtlas follows what this sets.
    a.ready = false;
    a.files = AtlasFileNames(s.EnglishMode);
    LoadAtlasNameTables(s, a);
    // A table that is there but does not read is told at the start (one that is not there is
    // a file this language does without, or one the check of the required files named).
    for (const AtlasNameTable* t : {&a.regions, &a.countries})
        if ((t->state != AtlasNameTable::State::Reads || !t->damage.empty()) &&
            !(t->state == AtlasNameTable::State::IoError && t->error == ENOENT))
            TellNameTable(s, *t);
    // These are emptied before any read, so a failure leaves no data from the atlas loaded before.
    a.list.clear();
    a.coords.clear();
    a.coordBytes = 0;
    a.zones = {};

    std::string bytes;
    // More records than the cross-indexes address: damaged, and not read at all.
    const IoResult read =
        ReadFileBytes(s.DataPath(a.files.coords), bytes, kAtlasMaxLinked * kCityCoordSize);
    if (read.error == EFBIG) {
        ReportDamaged(s, a.files.coords + ": > " + std::to_string(kAtlasMaxLinked));
        return false;
    }
    if (IOCheck(s, read, a.files.coords)) return false;
    if (bytes.size() % kCityCoordSize != 0) {
        ReportDamaged(s, a.files.coords);
        return false;
    }
    if (bytes.size() / kCityCoordSize > kAtlasMaxLinked) {
        ReportDamaged(s, a.files.coords + ": " + std::to_string(bytes.size() / kCityCoordSize) +
                             " > " + std::to_string(kAtlasMaxLinked));
        return false;
    }
    // The check reads each name record's link alone (the names are read when a list needs them).
    std::string nameBytes;
    if (!ReadCityNameBytes(s, a, nameBytes)) return false;
    const std::size_t nameCount = nameBytes.size() / kCityNameSize;
    std::vector<CityCoordRec> coords = DecodeCityCoords(bytes);
    // Only the two link bytes at offset 38 of each record are read, little-endian, so the names
    // are not decoded for the check.
    const auto coordIndexOf = [&nameBytes](std::size_t i) {
        const std::size_t at = i * kCityNameSize + 38; // the 16-bit link after the 38 characters
        return std::size_t{static_cast<unsigned char>(nameBytes[at])} |
               std::size_t{static_cast<unsigned char>(nameBytes[at + 1])} << 8;
    };
    if (const std::string bad = CheckLinks(s, a.files, coords, nameCount, coordIndexOf);
        !bad.empty()) {
        ReportDamaged(s, bad);
        return false;
    }

    // The zones of the cities: one line per name record. Without them the cities outside the
    // zone-history regions fall back to their longitude's zone.
    std::string zoneBytes;
    const IoResult zr = ReadFileBytes(s.DataPath(a.files.zones), zoneBytes);
    // A zones file that does not read leaves a.zones empty, and the load still succeeds.
    if (!IOCheck(s, zr, a.files.zones)) {
        AtlasZones zones;
        ForEachTextLine(zoneBytes, [&zones](std::string_view z) {
            // Only a line with a blank or control byte at either end is trimmed, so the other
            // lines go in as they are.
            if (!z.empty() && (static_cast<unsigned char>(z.front()) <= ' ' ||
                               static_cast<unsigned char>(z.back()) <= ' '))
                zones.push_back(Trim(z));
            else
                zones.push_back(z);
        });
        // A zone count that differs from the count of name records is reported and the zones are
        // dropped, but the load goes on.
        if (zones.size() == nameCount) {
            a.zones = std::move(zones);
        } else {
            ReportDamaged(s, a.files.zones + ": " + std::to_string(zones.size()) + " / " +
                                 std::to_string(nameCount));
        }
    }
    a.coords = std::move(coords);
    a.coordBytes = bytes.size();
    a.ready = true;
    // The generation count rises on every successful load, so holders of data derived from an
    // atlas can tell that a new one is in place.
    ++a.generation;
    return true;
}

// Every member LoadAtlas sets on success.
void TakeLoadedAtlas(Atlas& a, Atlas&& loaded) {
    a.files = std::move(loaded.files);
    a.regions = std::move(loaded.regions);
    a.countries = std::move(loaded.countries);
    // The list is emptied because it held the previous atlas's names. a.filter is kept.
    a.list.clear();
    a.coords = std::move(loaded.coords);
    a.coordBytes = loaded.coordBytes;
    a.zones = std::move(loaded.zones);
    a.ready = true;
    ++a.generation;
}

bool LoadAllCityNames(ProgramState& s, const Atlas& a, std::vector<CityNameRec>& names) {
    std::string bytes;
    if (!ReadCityNameBytes(s, a, bytes)) return false;
    names = DecodeCityNames(bytes);
    return true;
}

std::size_t FilterAtlas(ProgramState& s, Atlas& a) {
    // The list is emptied first, so a failed read returns 0 with an empty list.
    a.list.clear();
    std::string bytes;
    if (!ReadCityNameBytes(s, a, bytes)) return 0;
    // Each record is judged in place; only the kept ones are copied into the list.
    const std::string_view all(bytes);
    a.list.reserve(std::min(all.size() / kCityNameSize, kAtlasMaxRecords));
    for (std::size_t at = 0; at + kCityNameSize <= all.size(); at += kCityNameSize) {
        const std::string_view rec = all.substr(at, kCityNameSize);
        bool keep = false;
        // "ALL" keeps every record. In English, "USA" keeps records whose four code characters at
        // 32..35 are a state code, and any other filter keeps records with exactly that code. In
        // Russian, "SSSR" keeps records with a character at 32 and "F" keeps those with a blank
        // there, while any other filter keeps nothing.
        if (a.filter == "ALL")
            keep = true;
        else if (s.EnglishMode)
            keep = (a.filter == "USA" && IsUsStateCode(rec.substr(32, 4))) ||
                   rec.substr(32, 4) == a.filter;
        else if (a.filter == "SSSR")
            keep = rec[32] != ' ';
        else if (a.filter == "F")
            keep = rec[32] == ' ';
        if (!keep) continue;
        // The list stops at kAtlasMaxRecords kept records, and the rest of the file is not looked
        // at.
        if (a.list.size() >= kAtlasMaxRecords) break;
        CityNameRec& n = a.list.emplace_back();
        n.text.assign(rec.substr(0, 38));
        // The link is built from bytes 38 and 39, low byte first.
        n.coordIndex = static_cast<uint16_t>(static_cast<unsigned char>(rec[38]) |
                                             static_cast<unsigned char>(rec[39]) << 8);
    }
    return a.list.size();
}

void SetAtlasFilter(ProgramState& s, Atlas& a, std::string_view comboText) {
    static const std::string all = "ALL", usa = "USA", ussr = "SSSR", foreign = "F";
    if (s.EnglishMode) {
        if (comboText == "All")
            a.filter = all;
        else if (comboText == "USA")
            a.filter = usa;
        else
            a.filter = CountryCodeOfName(s, a, comboText);
        return;
    }
    const std::string t(comboText);
    // The choice is made by the first letter, as the three Russian choices of AtlasFilterChoices
    // begin. Any text that does not begin with the first two letters counts as "foreign".
    if (t.starts_with("В"_cp))
        a.filter = all;
    else if (t.starts_with("Т"_cp))
        a.filter = ussr;
    else
        a.filter = foreign;
}

std::vector<std::string> AtlasFilterChoices(ProgramState& s, const Atlas& a) {
    if (!s.EnglishMode) return {"Все"_cp, "Территория СССР"_cp, "Иностранные"_cp};
    std::vector<std::string> out = {"All"};
    if (a.countries.state != AtlasNameTable::State::Reads) {
        UnknownName(s, a.countries);
        return out;
    }
    bool usa = false;
    // Every line whose third field is not "1" gives its trimmed first 31 columns. The first line
    // marked "1" gives a single "USA", and the later marked lines give nothing.
    for (const auto& line : a.countries.lines) {
        if (CutField(line, ';', 2) != "1")
            out.push_back(Trim(Column(line, 0, 31)));
        else if (!usa) {
            out.push_back("USA");
            usa = true;
        }
    }
    return out;
}

std::string AtlasCaption(std::string_view caption, std::size_t count) {
    // The caption's text before the first '-' is kept, and a caption without '-' is kept whole.
    // For example, "Atlas - 120" with count 5 gives "Atlas - 5".
    return Trim(caption.substr(0, caption.find('-'))) + " - " + std::to_string(count);
}

std::optional<std::size_t> FindAtlasRow(const ProgramState& s, const Atlas& a,
                                        std::string_view typed) {
    const std::string text = s.EnglishMode ? UpperCaseCp(std::string(typed)) : UpperCaseRus(typed);
    // Text that does not begin with a capital letter of the edition matches nothing.
    if (text.empty() || !IsCapitalOfEdition(s.EnglishMode, static_cast<unsigned char>(text[0])))
        return std::nullopt;
    // A typed text longer than a name's 31 characters matches nothing.
    if (text.size() > std::size_t(kCityNameLen)) return std::nullopt;
    // The edition's upper case of every byte, so that each name is compared in place.
    std::array<unsigned char, 256> upper{};
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        upper[c] =
            static_cast<unsigned char>((s.EnglishMode ? UpperCaseCp(one) : UpperCaseRus(one))[0]);
    }
    const std::size_t n = text.size();
    // The search is linear, and the first row whose name begins with the text wins. Only the name
    // side is upper-cased here, since the text already is.
    for (std::size_t i = 0; i < a.list.size(); ++i) {
        const std::string_view name = a.list[i].text;
        if (name.size() < n) continue;
        std::size_t k = 0;
        while (k < n &&
               upper[static_cast<unsigned char>(name[k])] == static_cast<unsigned char>(text[k]))
            ++k;
        if (k == n) return i;
    }
    return std::nullopt;
}

// --- Cells --------------------------------------------------------------------------------

const CityCoordRec* AtlasRowCoord(const Atlas& a, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= a.list.size()) return nullptr;
    const std::size_t c = a.list[row].coordIndex;
    // The link counts from 1, so 0 or a link beyond the coordinates gives no record.
    if (c < 1 || c > a.coords.size()) return nullptr;
    return &a.coords[c - 1];
}

std::string AtlasRowZoneName(const Atlas& a, int row) {
    const CityCoordRec* c = AtlasRowCoord(a, row);
    // Zones are indexed by name record through the coordinate's name link. An empty text comes
    // back when no zones were loaded or the link is out of range.
    if (!c || c->nameIndex < 1 || c->nameIndex > a.zones.size()) return {};
    return a.zones[c->nameIndex - 1];
}

std::string AtlasSizeMark(uint16_t mapCode) {
    // Only the map code's last decimal digit counts. For example, 1 gives "|||", and any digit
    // without a mark gives an empty text.
    switch (mapCode % 10) {
    case 1:
        return "|||";
    case 2:
        return "||";
    case 3:
        return "|";
    case 9:
        return "\x97"; // em dash
    default:
        return {};
    }
}

std::string AtlasLatText(int arcmin) {
    return CoordText(arcmin, 2, 'N', 'S');
}
std::string AtlasLonText(int arcmin) {
    return CoordText(arcmin, 3, 'E', 'W');
}

const std::string& RegionTextCache::Of(ProgramState& s, const Atlas& a, std::string_view code) {
    // A computed text is kept for as long as the cache lives and is never recomputed, even if the
    // atlas or its tables change.
    if (const auto it = texts_.find(code); it != texts_.end()) return it->second;
    return texts_.emplace(std::string(code), CodeRegionText(s, a, code)).first->second;
}

std::string CodeRegionText(ProgramState& s, const Atlas& a, std::string_view code) {
    const std::string c = Trim(code);
    // A blank code, or one beginning with 'L', has no region text. A code beginning with 'R' names
    // a country, and any other code is looked up in the region table.
    if (c.empty() || c[0] == 'L') return {};
    return c[0] == 'R' ? CountryOfCode(s, a, c) : RegionName(s, a, c);
}

std::string AtlasCellText(ProgramState& s, const Atlas& a, int column, int row,
                          RegionTextCache* regions) {
    if (row < 0 || static_cast<std::size_t>(row) >= a.list.size()) return {};
    const CityNameRec& n = a.list[row];
    const CityCoordRec* c = AtlasRowCoord(a, row);
    switch (column) {
    case 0:
        return c ? AtlasSizeMark(c->mapCode) : std::string();
    case 1: {
        std::string text = TrimRight(n.Name());
        const std::string code = Trim(n.Code());
        // When the English list shows a single country, the region is not added after each name.
        const bool oneCountry = s.EnglishMode && a.filter != "ALL" && a.filter != "USA";
        if (!code.empty() && code[0] != 'L' && !oneCountry)
            text += ", " + (regions ? regions->Of(s, a, n.Code()) : CodeRegionText(s, a, n.Code()));
        return text;
    }
    case 2:
        return c ? AtlasLatText(c->lat) : std::string();
    case 3:
        return c ? AtlasLonText(c->lon) : std::string();
    case 4:
        return n.Code();
    case 5:
        return n.ZoneRegion();
    default:
        return {};
    }
}

// --- Regions and countries ----------------------------------------------------------------

std::string RegionName(ProgramState& s, const Atlas& a, std::string_view code) {
    // A table that does not read gives "unknown", which is reported once. A code not in the table
    // gives an empty text.
    if (a.regions.state != AtlasNameTable::State::Reads) return UnknownName(s, a.regions);
    const auto it = a.regions.byCode.find(Trim(code));
    if (it == a.regions.byCode.end()) return {};
    const std::string& line = a.regions.lines[it->second];
    // The name is taken from columns 7..34. A second name from columns 35..52 is added when it
    // differs from the first.
    std::string name = Trim(Column(line, 7, 28));
    const std::string second = Trim(Column(line, 35, 18));
    if (!second.empty() && second != name) name += ", " + second;
    return name;
}

std::string CountryOfCode(ProgramState& s, const Atlas& a, std::string_view code) {
    if (code.empty()) return {};
    if (a.countries.state != AtlasNameTable::State::Reads) return UnknownName(s, a.countries);
    // The leading 'R' is taken off, so "R230" is looked up as "230".
    const auto it = a.countries.byCode.find(std::string(code.substr(1)));
    if (it == a.countries.byCode.end()) return {};
    const std::string& line = a.countries.lines[it->second];
    std::string name = CutField(line, ';', 0);
    if (CutField(line, ';', 2) == "1") name += ", USA";
    return name;
}

std::string CountryCodeOfName(ProgramState& s, const Atlas& a, std::string_view name) {
    if (a.countries.state != AtlasNameTable::State::Reads) {
        UnknownName(s, a.countries);
        return {};
    }
    // The first line whose first field equals the name gives its second field as the code.
    for (const auto& line : a.countries.lines)
        if (CutField(line, ';', 0) == name) return CutField(line, ';', 1);
    return {};
}

bool IsUsStateCode(std::string_view code) {
    // Characters 2–4 of the code are read as a number, and text that is not a number counts as 0.
    const int n = StrToIntDef0(std::string(code.substr(1, 3)));
    return n >= kUsFirst && n <= kUsLast;
}

bool IsUsStateRecord(const CityNameRec& rec) {
    return IsUsStateCode(rec.Code());
}

// --- Small helpers ------------------------------------------------------------------------

std::optional<int> ZoneFromLongitude(std::string_view longitudeText) {
    const auto rad = ParseLongitude(longitudeText);
    if (!rad) return std::nullopt;
    // The longitude is turned from radians to arcminutes, with halves rounded to even.
    const long long arcmin = RoundEven(*rad / (std::numbers::pi / 180) * 60);
    // Zones are 900 arcminutes (15°) wide, and a longitude is rounded away from 0 at the half. For
    // example, 2257′ E gives (2257 + 450)/900 = 3, that is +180 minutes, and 2257′ W gives −180.
    // Exactly 450′ gives 60 minutes.
    const long long hours = arcmin >= 0 ? (arcmin + 450) / 900 : (arcmin - 450) / 900;
    return static_cast<int>(hours * 60);
}

std::string UpperCaseRus(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 224..255 move down 32, and ASCII a..z become A..Z. All other bytes stay as they
        // are.
        if (c >= 224)
            ch = static_cast<char>(c - 32);
        else if (c >= 'a' && c <= 'z')
            ch = static_cast<char>(c - 32);
    }
    return out;
}

} // namespace qor
