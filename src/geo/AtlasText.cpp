/*
 * Converts the atlas between its binary tables (coordinates, names, per-city zones) and a text
 * with one city per line and ";" between fields, and changes one city's map code on disk. Export
 * loads every name record, joins it to its coordinate record through the 1-based coordIndex and
 * writes the text atomically. Import parses every line into new tables, sorts the coordinates by
 * longitude, links the names back to their new positions, saves the three files together and loads
 * the atlas again from them. A parse error is reported and stops the import before any file is
 * written.
 */
#include "geo/AtlasText.h"

#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <numbers>

namespace qor {

namespace {

void ReportLine(ProgramState& s, const std::string& fileName, std::size_t line,
                const std::string& what) {
    // The message reads "file, line N: what" in the chosen language.
    ReportOf(s).ShowMessage(MsgKind::Error, fileName + Lang(s, ", строка "_cp, ", line ") +
                                                std::to_string(line) + ": " + what);
}

int ArcMinutes(double rad) {
    // Radians become whole arc minutes through RoundEven: 55.75 degrees, about 0.97302 rad, gives
    // 3345.
    return static_cast<int>(RoundEven(rad / (std::numbers::pi / 180) * 60));
}

std::string PathText(const fs::path& p) {
    std::string out;
    // Path text is converted from UTF-8 for the program's status messages.
    Utf8ToCp1251(p.string(), out);
    return out;
}

// Saves several files so that either all change or none: each is saved atomically, and when
// one fails the ones already saved get their old bytes back.
bool SaveFilesTogether(ProgramState& s,
                       const std::vector<std::pair<std::string, std::string>>& files) {
    // Each file already written, with its earlier bytes, or nothing when it could not be read
    // before the save.
    std::vector<std::pair<fs::path, std::optional<std::string>>> saved;
    for (const auto& [name, bytes] : files) {
        const fs::path path = s.DataPath(name);
        std::optional<std::string> old;
        std::string oldBytes;
        // A file that cannot be read is treated as absent, so a rollback removes it instead of
        // restoring it.
        if (ReadFileBytes(path, oldBytes).ok()) old = std::move(oldBytes);
        const IoResult r = SaveFileAtomic(path, bytes);
        if (!r.ok()) {
            // Files are undone newest first; the file whose save failed is not in saved, because
            // it was never replaced.
            for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
                std::error_code ec;
                if (it->second)
                    SaveFileAtomic(it->first, *it->second);
                else
                    fs::remove(it->first, ec);
            }
            // IOCheck reports the failed save under the file's name only after the earlier files
            // are back.
            IOCheck(s, r, name);
            return false;
        }
        saved.emplace_back(path, std::move(old));
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> AtlasTextLines(ProgramState& s,
                                                       const std::vector<CityCoordRec>& coords,
                                                       const std::vector<CityNameRec>& names,
                                                       const AtlasZones& zones) {
    std::vector<std::string> lines;
    lines.reserve(names.size());
    const bool withZones = !zones.empty();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const CityNameRec& n = names[i];
        // coordIndex is 1-based, so 0 or anything past the end of coords marks damage; the message
        // gives the record's 1-based position.
        const std::size_t c = n.coordIndex;
        if (c < 1 || c > coords.size()) {
            ReportOf(s).ShowMessage(MsgKind::Error,
                                    Lang(s, "Атлас повреждён: "_cp, "The atlas is damaged: ") +
                                        std::to_string(i + 1));
            return std::nullopt;
        }
        // A ";" would split the line into other fields: such a record cannot be exported.
        if (n.text.find(';') != std::string::npos ||
            (withZones && i < zones.size() && zones[i].find(';') != std::string::npos)) {
            ReportOf(s).ShowMessage(MsgKind::Error, Lang(s, "Знак \";\" в записи атласа: "_cp,
                                                         "A \";\" in an atlas record: ") +
                                                        TrimRight(n.Name()));
            return std::nullopt;
        }
        // Field order: name, latitude, longitude, code, zone region, map code; the zone, when
        // present, is a seventh field.
        std::string line = n.Name() + ";" + AtlasLatText(coords[c - 1].lat) + ";" +
                           AtlasLonText(coords[c - 1].lon) + ";" + n.Code() + ";" + n.ZoneRegion() +
                           ";" + IntToStrW(coords[c - 1].mapCode, 2);
        // When the zone list is shorter than the name list, the missing zones give an empty
        // seventh field, so every line has the same number of fields.
        if (withZones) line += ";" + (i < zones.size() ? zones[i] : std::string());
        lines.push_back(std::move(line));
    }
    return lines;
}

bool ExportAtlasTxt(ProgramState& s, const Atlas& a) {
    std::vector<CityNameRec> names;
    // All name records are read, not only those in the filtered list.
    if (!LoadAllCityNames(s, a, names)) return false;
    const auto lines = AtlasTextLines(s, a.coords, names, a.zones);
    if (!lines) return false;
    const fs::path path = s.DataPath(a.files.text);
    std::error_code ec;
    // A failure here is not reported; the write below reports its own failure.
    fs::create_directories(path.parent_path(), ec);
    // IOCheck is true when the result is an error, having reported it.
    if (IOCheck(s, WriteTextFileAtomic(path, *lines), a.files.text)) return false;
    const std::string n = std::to_string(lines->size());
    SetStatus(s, Lang(s, "Файл "_cp + PathText(path) + " создан. "_cp + n + " городов"_cp,
                      "File " + PathText(path) + " is created. " + n + " cities"));
    return true;
}

std::optional<AtlasTables> ParseAtlasText(ProgramState& s, const std::vector<std::string>& lines,
                                          const std::string& fileName) {
    AtlasTables t;
    // Blank lines are skipped but still counted, so lineNo matches the line in the file.
    for (std::size_t ln = 0; ln < lines.size(); ++ln) {
        const std::string& line = lines[ln];
        if (Trim(line).empty()) continue;
        const std::size_t lineNo = ln + 1;
        // Checked before adding, so the tables never hold more than kAtlasMaxLinked cities, the
        // most the 16-bit links can address.
        if (t.names.size() == kAtlasMaxLinked) {
            ReportOf(s).ShowMessage(MsgKind::Error, fileName +
                                                        Lang(s, ": больше "_cp, ": more than ") +
                                                        std::to_string(kAtlasMaxLinked) +
                                                        Lang(s, " городов"_cp, " cities"));
            return std::nullopt;
        }
        // Fields are the ";" count plus one: "A;1;2;X;3;5" has five semicolons and so six fields.
        const auto fields = std::count(line.begin(), line.end(), ';') + 1;
        if (fields != 6 && fields != 7) {
            ReportLine(
                s, fileName, lineNo,
                Lang(s, "нужно 6 полей через \";\""_cp, "6 fields separated by \";\" expected"));
            return std::nullopt;
        }
        // CutField counts from 0: 0 name, 1 latitude, 2 longitude, 3 code, 4 zone region, 5 map
        // code, 6 zone.
        const auto lat = ParseLatitude(CutField(line, ';', 1));
        if (!lat) {
            ReportLine(s, fileName, lineNo,
                       Lang(s, "неверная широта"_cp, "bad latitude") + " \"" +
                           CutField(line, ';', 1) + "\"");
            return std::nullopt;
        }
        const auto lon = ParseLongitude(CutField(line, ';', 2));
        if (!lon) {
            ReportLine(s, fileName, lineNo,
                       Lang(s, "неверная долгота"_cp, "bad longitude") + " \"" +
                           CutField(line, ';', 2) + "\"");
            return std::nullopt;
        }
        const auto map = ParseWholeInteger(CutField(line, ';', 5));
        const std::string mapText = CutField(line, ';', 5);
        // An empty map code is allowed and stored as 0; a number must fit the record's 16-bit
        // field, 0..65535.
        if ((map && (*map < 0 || *map > 65535)) || (!map && !mapText.empty())) {
            ReportLine(s, fileName, lineNo,
                       Lang(s, "неверный код размера"_cp, "bad map code") + " \"" + mapText + "\"");
            return std::nullopt;
        }
        // The name takes characters 1-31 (cut there), character 32 stays blank; the code keeps
        // its first character, which marks the edition's own territory when it is not blank.
        const std::string name = FitTextLeft(CutField(line, ';', 0), kCityNameLen);
        const std::string code = FitTextLeft(TrimRight(CutFieldRaw(line, ';', 3)), 4);
        // The zone region is right-aligned in two characters.
        const std::string zone = FitTextRight(CutField(line, ';', 4), 2);
        // n is this city's 1-based name position, kept in the coordinate record as nameIndex so
        // the link survives the sort.
        const std::size_t n = t.names.size() + 1;
        // coordIndex stays 0 until the coordinates are sorted below.
        t.names.push_back({name + " " + code + zone, 0});
        t.coords.push_back({static_cast<int16_t>(ArcMinutes(*lat)),
                            static_cast<int16_t>(ArcMinutes(*lon)),
                            static_cast<uint16_t>(map.value_or(0)), static_cast<uint16_t>(n)});
        // A line without a zone leaves the city to the zone history or its longitude.
        t.zones.push_back(fields == 7 ? CutField(line, ';', 6) : std::string());
    }
    // A text without a city would rebuild the atlas empty.
    if (t.names.empty()) {
        ReportOf(s).ShowMessage(MsgKind::Error,
                                fileName + Lang(s, ": нет ни одного города; атлас не изменён"_cp,
                                                ": no city in the file; the atlas is unchanged"));
        return std::nullopt;
    }
    // Example: three cities read with longitudes 30, -10 and 5 sort as names 2, 3, 1, so name 2
    // gets coordIndex 1, name 3 gets 2 and name 1 gets 3.
    SortCityCoords(t.coords);
    for (std::size_t i = 0; i < t.coords.size(); ++i)
        t.names[t.coords[i].nameIndex - 1].coordIndex = static_cast<uint16_t>(i + 1);
    return t;
}

bool ImportAtlasTxt(ProgramState& s, Atlas& a) {
    // The file names follow the current language; they are set even when the import then fails.
    a.files = AtlasFileNames(s.EnglishMode);
    SetStatus(s, Lang(s, "Подождите..."_cp, "Wait..."));
    std::vector<std::string> lines;
    if (IOCheck(s, ReadTextLines(s.DataPath(a.files.text), lines), a.files.text)) return false;
    const auto t = ParseAtlasText(s, lines, a.files.text);
    if (!t) return false;
    std::vector<std::pair<std::string, std::string>> files = {
        {a.files.coords, EncodeCityCoords(t->coords)}, {a.files.names, EncodeCityNames(t->names)}};
    // The zone file holds one line per name, empty for a city without a zone, so line i stays with
    // name i.
    files.emplace_back(a.files.zones, JoinTextLines(t->zones));
    if (!SaveFilesTogether(s, files)) return false;
    // LoadAtlas reads the new files back, so the atlas in memory matches what was saved.
    if (!LoadAtlas(s, a)) return false;
    SetStatus(s, "OK " + std::to_string(t->names.size()) + " items");
    return true;
}

void SortCityCoords(std::vector<CityCoordRec>& coords) {
    std::stable_sort(coords.begin(), coords.end(),
                     [](const CityCoordRec& x, const CityCoordRec& y) { return x.lon < y.lon; });
}

bool SetCityMapCode(ProgramState& s, Atlas& a, int city, uint16_t mapCode) {
    // city is a 1-based position in coords.
    if (city < 1 || static_cast<std::size_t>(city) > a.coords.size()) return false;
    // The old code is kept so a failed save can restore memory; the atomic save leaves the file as
    // it was.
    const uint16_t old = a.coords[city - 1].mapCode;
    a.coords[city - 1].mapCode = mapCode;
    if (IOCheck(s, SaveFileAtomic(s.DataPath(a.files.coords), EncodeCityCoords(a.coords)),
                a.files.coords)) {
        a.coords[city - 1].mapCode = old;
        return false;
    }
    return true;
}

} // namespace qor
