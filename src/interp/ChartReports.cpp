/*
 * Builds the natal interpretation report and the texts of single chart facts from the text bases,
 * all written through the ReportWriter. Each Int* reader opens one base, lets ReadSections choose
 * sections by their headers, and writes the first match. When a base was read but nothing matched,
 * the reader records the lookup in Misses. Natal walks houses 1..12 and runs the readers for each
 * shown point standing in the house. The aspect base is scanned once and cached in chartAspects_.
 * Pairs written are collected in aspectsFound_, so the walk can end by listing aspects that no
 * section told of. The star texts are kept from repeating by objectsTold_ and starSentencesTold_.
 * These caches live as long as the object, so each object serves one report.
 */
#include "interp/ChartReports.h"

#include "core/AstroMath.h"
#include "core/ChironTable.h"
#include "core/DegreeTexts.h"
#include "core/Formats.h"
#include "core/Ordinals.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "interp/TextBase.h"

#include <cmath>

namespace qor::interp {

namespace {

// A star or deep-sky object counts as joined with a point within one degree.
constexpr double kConjunctionArcsec = 3600;

std::string Magnitude(const Wording& s, double mag) {
    return ShownNumber(s, 0, 2, mag);
}

// "Name (designation  m 1,25)": the designation up to its first ":".
std::string StarTitle(const ProgramState& s, const StarCatalogue& stars, int i) {
    // When the designation has no ":", find gives npos and substr keeps the whole designation.
    const std::string designation = StarDesignation(s, stars, i, false);
    return StarName(stars, i) + " (" + Trim(designation.substr(0, designation.find(':'))) + "  m " +
           Magnitude(s, stars.YaleStars[static_cast<std::size_t>(i)].Mag) + ")";
}

std::string DeepTitle(ProgramState& s, const DeepCatalogue& deep, int i) {
    const DeepRec& d = deep.DeepObjs[static_cast<std::size_t>(i)];
    return DeepObjText(s, deep, i, 0) + " (" + Trim(d.Code) + "  m " + Magnitude(s, d.Mag) + ")";
}

// Star numbers are 1-based. The check runs against StarCount and both vectors, so a count larger
// than the loaded vectors cannot index past them.
bool ValidStar(const StarCatalogue* stars, int i) {
    return stars && i >= 1 && i <= stars->StarCount &&
           static_cast<std::size_t>(i) < stars->YaleStars.size() &&
           static_cast<std::size_t>(i) < stars->StarLon.size();
}

bool ValidDeep(const DeepCatalogue* deep, int i) {
    return deep && i >= 1 && i <= deep->DeepCount &&
           static_cast<std::size_t>(i) < deep->DeepObjs.size();
}

// The sentences of a line of text (code page 1251): each ends at ".", "!", "?" or "…" before a
// blank or the line's end, closing quotes and brackets kept with it; blanks between them go.
std::vector<std::string> SentencesOf(std::string_view line) {
    // Example: "Ok. 3.5 m" gives "Ok." and "3.5 m". The "." in "3.5" is followed by a digit, not a
    // blank, so it ends no sentence.
    std::vector<std::string> out;
    std::size_t from = 0;
    const auto ends = [](char c) { return c == '.' || c == '!' || c == '?' || c == '\x85'; };
    const auto closes = [](char c) { return c == '"' || c == ')' || c == '\xBB' || c == '\x94'; };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!ends(line[i])) continue;
        std::size_t end = i + 1;
        while (end < line.size() && (ends(line[end]) || closes(line[end]))) ++end;
        // A mark inside a word or a number is no sentence end, so scanning goes on from the next
        // character.
        if (end < line.size() && line[end] != ' ') continue;
        const std::string s = Trim(line.substr(from, end - from));
        if (!s.empty()) out.push_back(s);
        from = end;
        // Setting i to end makes the loop's ++i step over the blank after the sentence.
        i = end;
    }
    // The text after the last sentence end becomes a final sentence without an end mark. If there
    // is none, the trimmed rest is empty and nothing is added.
    const std::string rest = Trim(line.substr(std::min(from, line.size())));
    if (!rest.empty()) out.push_back(rest);
    return out;
}

// The lines of the first section whose header the rule takes.
std::vector<std::string> FirstLines(std::string_view bytes,
                                    const std::function<bool(std::string_view)>& take) {
    const auto sections = ReadSections(
        bytes, [&](std::string_view h) { return take(h) ? Verdict::Take : Verdict::Skip; });
    // Only the front section is used. No taken section gives empty lines, which callers read as
    // "no text".
    return sections.empty() ? std::vector<std::string>{} : sections.front().lines;
}

} // namespace

// --- The chart --------------------------------------------------------------------------------

int ReportChart::PointOfKey(int key) const {
    // Many points have key 0 in keyOf. Returning early keeps key 0 from matching the first of
    // them.
    if (key <= 0) return 0;
    for (int p = 1; p <= 40; ++p)
        if (keyOf[static_cast<std::size_t>(p)] == key) return p;
    return 0;
}

bool ReportChart::Shown(int point) const {
    if (point < 1) return false;
    const std::size_t i = static_cast<std::size_t>(point - 1);
    // Positions past the string's end count as shown, so an empty string shows every point.
    return i >= shown.size() || shown[i] == '|';
}

// Example: keys[3] = 3 and keys[30] = 30, while keys[20] stays 0. With NExtra = 1 only point 15
// gets key 15, and point 16 keeps 0.
std::array<int, 41> TextKeys(const AstroDat& s) {
    std::array<int, 41> keys{};
    for (int p = 1; p <= 14; ++p) keys[static_cast<std::size_t>(p)] = p;
    for (int p = 27; p <= 38; ++p) keys[static_cast<std::size_t>(p)] = p;
    // Bodies 15 and 16 are the first two user rows, which are always loaded and loaded first:
    // extra bodies 1 and 2, whatever they are called in the language of the moment.
    for (int k = 1; k <= std::min(2, s.NExtra); ++k)
        keys[static_cast<std::size_t>(14 + k)] = 14 + k;
    return keys;
}

std::string AspKeyErrorText(const Wording& s, const std::string& header, const AspDefTable& page) {
    const AspKey k = AspKeyFieldsRead(header, page);
    // The key's numbers come from AspKeyFieldsRead, which reads as many fields as the bad header
    // allows.
    return Lang(s, "Ошибка: "_cp, "Error: ") + header + " (" + std::to_string(k.p1) + "," +
           std::to_string(k.aspect) + "," + std::to_string(k.p2) + ")";
}

int SignOfLongitude(double lon) {
    // Counting degrees from 1, degrees 1..30 give sign 1, degree 31 gives sign 2 and degree 360
    // gives sign 12.
    return (DegreeOfLongitude(lon) - 1) / 30 + 1;
}

// --- The readers ------------------------------------------------------------------------------

ChartReports::ChartReports(ReportWriter& w, const ReportChart& c) : w_(w), c_(c) {}

std::string ChartReports::Word(int key) {
    return BodyNameWord(w_.State(), key);
}

std::string ChartReports::SignWord(int sign) {
    return Trim(SignNameWord(w_.State(), sign));
}

int ChartReports::HouseOf(int p) const {
    if (p < 1 || p > 40) return 0;
    // The whole longitude array is passed because the cusps sit at points 27..38 of the same
    // array.
    return HouseOfLongitude(c_.lon, c_.lon[static_cast<std::size_t>(p)]);
}

void ChartReports::WriteSection(const std::string& heading, const std::vector<std::string>& lines) {
    // The blank line keeps each section apart from the one before it.
    w_.AddLine("");
    w_.AddLine(heading);
    for (const auto& l : lines) w_.AddText(l);
}

void ChartReports::PointKeyReader(BaseId base, const char* reader, int first, int second,
                                  const std::function<std::string(const Section&)>& heading) {
    BaseBytes bytes;
    // A base that does not open gives no text and no Miss, so Misses lists only bases that were
    // read.
    if (w_.OpenBase(base, bytes) != BaseOpen::Read) return;
    const auto sections = ReadSections(*bytes, [&](std::string_view h) {
        PlnKey k;
        return ParsePlnKey(h, k) && k.first == first && k.second == second ? Verdict::Take
                                                                           : Verdict::Skip;
    });
    if (sections.empty()) {
        Misses.push_back(std::string(reader) + " " + std::to_string(first) + "." +
                         std::to_string(second));
        return;
    }
    const Section& sec = sections.front();
    // Without a heading function the section's own header is written through SectionHeading. With
    // one, the computed heading replaces it.
    if (heading)
        WriteSection(heading(sec), sec.lines);
    else {
        w_.SectionHeading(sec.header);
        for (const auto& l : sec.lines) w_.AddText(l);
    }
}

void ChartReports::IntHouseSign(int h) {
    if (h < 1 || h > 12) return;
    // The cusp of house h is point 26 + h. Example: house 3 uses point 29, and with the cusp in
    // sign 2 the key looked for is 103.2.
    const int sign = SignOfLongitude(c_.lon[static_cast<std::size_t>(26 + h)]);
    PointKeyReader(BaseId::Hsign, "HouseSign", 100 + h, sign, nullptr);
}

void ChartReports::IntSunAsc() {
    const int sun = SignOfLongitude(c_.lon[1]);
    // Point 27 is the first cusp, the Ascendant.
    const int asc = SignOfLongitude(c_.lon[27]);
    BaseBytes bytes;
    if (w_.OpenBase(BaseId::SunAsc, bytes) != BaseOpen::Read) return;
    SectionScan scan;
    // endAtGroup is set only for this base, whose sections are grouped and whose group name is
    // appended to the heading.
    scan.endAtGroup = true;
    const auto sections = ReadSections(
        *bytes,
        [&](std::string_view h) {
            PlnKey k;
            return ParsePlnKey(h, k) && k.first == sun && k.second == asc ? Verdict::Take
                                                                          : Verdict::Skip;
        },
        scan);
    if (sections.empty()) {
        Misses.push_back("SunAsc " + std::to_string(sun) + "." + std::to_string(asc));
        return;
    }
    const Section& sec = sections.front();
    // TrimRight drops the trailing blank when the section has no group.
    WriteSection(TrimRight("* " + HeaderTitle(sec.header) + " " + sec.group), sec.lines);
}

void ChartReports::IntPlanetHouse(int p, int h) {
    const int key = c_.keyOf[static_cast<std::size_t>(p)];
    // A point without a text key, such as an Arabic part, gets no section and no Miss.
    if (!key) return;
    const std::string heading = w_.State().EnglishMode
                                    ? "* " + Word(key) + " in the " + EnglishOrdinal(h) + " house"
                                    : "* " + Word(key) + " в "_cp + RomanNumeral(h) +
                                          " доме"_cp; // no ending after a Roman numeral
    PointKeyReader(BaseId::House, "PlanetHouse", key, h, [&](const Section&) { return heading; });
}

void ChartReports::IntPlanetSign(int p) {
    const int key = c_.keyOf[static_cast<std::size_t>(p)];
    if (!key) return;
    const int sign = SignOfLongitude(c_.lon[static_cast<std::size_t>(p)]);
    const std::string heading =
        "* " + Word(key) + Lang(w_.State(), " в знаке "_cp, " in ") + SignWord(sign);
    PointKeyReader(BaseId::Sign, "PlanetSign", key, sign, [&](const Section&) { return heading; });
}

void ChartReports::IntCombination(int p, int h) {
    const int key = c_.keyOf[static_cast<std::size_t>(p)];
    if (!key) return;
    const int sign = SignOfLongitude(c_.lon[static_cast<std::size_t>(p)]);
    BaseBytes bytes;
    if (w_.OpenBase(BaseId::Combin, bytes) != BaseOpen::Read) return;
    // The key must match all three parts: the body's key, its sign and its house.
    const auto sections = ReadSections(*bytes, [&](std::string_view hd) {
        CombKey k;
        return ParseCombKey(hd, k) && k.a == key && k.b == sign && k.c == h ? Verdict::Take
                                                                            : Verdict::Skip;
    });
    if (sections.empty()) {
        Misses.push_back("Combination " + std::to_string(key) + "." + std::to_string(sign) + "." +
                         std::to_string(h));
        return;
    }
    w_.SectionHeading(sections.front().header);
    for (const auto& l : sections.front().lines) w_.AddText(l);
}

std::vector<ChartReports::FoundAspect> ChartReports::ScanAspects(bool switched) {
    std::vector<FoundAspect> out;
    if (!c_.page) return out;
    BaseBytes bytes;
    BaseSetting base = w_.Settings[BaseId::Aspect];
    // With switched false the base is read whatever its switch, because only the copy of the
    // setting is changed.
    if (!switched) base.on = true;
    if (w_.OpenBaseFile(base, bytes) != BaseOpen::Read) return out;
    // The flag is set only after the base opened. Natal relies on it to skip its missing-aspect
    // check when no aspect base was read.
    aspectBaseRead_ = true;
    ProgramState& s = w_.State();
    std::string badHeader;
    const auto sections = ReadSections(
        *bytes,
        [&](std::string_view h) {
            AspKey k;
            const AspKeyResult r = ParseAspKey(h, *c_.page, k);
            if (r == AspKeyResult::Bad) {
                badHeader = std::string(h);
                // Stop ends the whole scan, so sections taken before the bad header are kept and
                // later ones are lost.
                return Verdict::Stop;
            }
            if (r != AspKeyResult::Ok) return Verdict::Skip;
            const int q1 = c_.PointOfKey(k.p1), q2 = c_.PointOfKey(k.p2);
            // A key naming a body the chart lacks is skipped, not treated as an error.
            if (!q1 || !q2) return Verdict::Skip;
            return c_.aspects[static_cast<std::size_t>(q1)][static_cast<std::size_t>(q2)] ==
                           k.aspect
                       ? Verdict::Take
                       : Verdict::Skip;
        },
        SectionScan{true, false});
    for (const Section& sec : sections) {
        AspKey k;
        // Only headers the predicate parsed as Ok were taken, so this second parse refills the
        // key's fields.
        ParseAspKey(sec.header, *c_.page, k);
        const int q1 = c_.PointOfKey(k.p1), q2 = c_.PointOfKey(k.p2);
        const std::string& name = c_.page->Asp[static_cast<std::size_t>(k.aspect)].AspName;
        out.push_back(
            {k.p1,
             k.p2,
             q1,
             q2,
             {"* " + AspectDisplayName(s, name) + " " + Word(k.p1) + " - " + Word(k.p2) + "   (" +
                  SeparationText(s, c_.lon[static_cast<std::size_t>(q1)],
                                 c_.lon[static_cast<std::size_t>(q2)]) +
                  ")",
              sec.lines}});
    }
    // A key that is no aspect key ends the base here; the user hears of it once a report.
    if (!badHeader.empty() && !aspectErrorShown_) {
        // The flag lives on the object, so later scans in the same report stay silent.
        aspectErrorShown_ = true;
        w_.Tell(MsgKind::Error, AspKeyErrorText(s, badHeader, *c_.page));
    }
    return out;
}

void ChartReports::IntAspects(int p, bool either) {
    const int key = c_.keyOf[static_cast<std::size_t>(p)];
    if (!key) return;
    // The base is read once a report; each point takes its sections from what was found.
    if (!chartAspects_) chartAspects_ = ScanAspects(true);
    for (const FoundAspect& a : *chartAspects_) {
        // Without either, an aspect is written only under the point its key names first, so the
        // natal walk tells each aspect once.
        if (a.key1 != key && !(either && a.key2 == key)) continue;
        // The pair is stored lowest point first, the order Natal's a < b check looks up.
        aspectsFound_.insert({std::min(a.point1, a.point2), std::max(a.point1, a.point2)});
        WriteSection(a.text.heading, a.text.lines);
    }
}

std::vector<std::string> ChartReports::AspectText(int p, int q) {
    std::vector<std::string> lines;
    if (p < 1 || p > 40 || q < 1 || q > 40) return lines;
    const int kp = c_.keyOf[static_cast<std::size_t>(p)],
              kq = c_.keyOf[static_cast<std::size_t>(q)];
    if (!kp || !kq) return lines;
    // Each call scans the base afresh with the switch ignored and does not touch the report's
    // cache.
    for (const FoundAspect& a : ScanAspects(false)) {
        if (!((a.key1 == kp && a.key2 == kq) || (a.key1 == kq && a.key2 == kp))) continue;
        lines.push_back("");
        lines.push_back(a.text.heading);
        lines.insert(lines.end(), a.text.lines.begin(), a.text.lines.end());
    }
    return lines;
}

std::vector<std::string>
ChartReports::FirstSectionLines(std::string_view bytes,
                                const std::function<bool(const std::string&)>& key) {
    return FirstLines(bytes, [&](std::string_view h) { return key(StarBaseKey(h)); });
}

std::vector<std::string> ChartReports::StarTextNotTold(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        std::string kept;
        for (const std::string& sentence : SentencesOf(l)) {
            // insert returns false for a sentence already told, so only whole trimmed sentences
            // are compared.
            if (!starSentencesTold_.insert(sentence).second) continue;
            if (!kept.empty()) kept += ' ';
            kept += sentence;
        }
        if (!kept.empty()) out.push_back(kept);
    }
    return out;
}

void ChartReports::IntStarConj(int p) {
    const int key = c_.keyOf[static_cast<std::size_t>(p)];
    if (!key) return;
    BaseBytes bytes;
    if (w_.OpenBase(BaseId::Stars, bytes) != BaseOpen::Read) return;
    ProgramState& s = w_.State();
    const double lon = c_.lon[static_cast<std::size_t>(p)];
    const std::string conjunction = Lang(s, "* Соединение: "_cp, "* Conjunction: ");
    const auto orbText = [&](double sep) {
        return Word(key) + Lang(s, " (орбис "_cp, " (orb ") +
               RemoveBlanks(FormatDMS(s, sep * kRadToArcSec)) + "), ";
    };
    if (c_.stars) {
        const StarCatalogue& stars = *c_.stars;
        for (int i = 1; i <= stars.StarCount; ++i) {
            // The validity tests only grow stricter as i rises, so the first invalid index ends
            // the loop.
            if (!ValidStar(&stars, i)) break;
            const double starLon = stars.StarLon[static_cast<std::size_t>(i)];
            const YaleRec& y = stars.YaleStars[static_cast<std::size_t>(i)];
            // A zero longitude or a name offset of 0 leaves the star out of the search.
            if (starLon == 0 || y.NameOffset == 0) continue;
            const double sep = AngleToPlusPi(starLon - lon);
            // AngleToPlusPi wraps the difference first, so 359.5° against 0.2° counts as 0.7°
            // apart and is a conjunction.
            if (std::fabs(sep) * kRadToArcSec >= kConjunctionArcsec) continue;
            std::string told;
            const auto lines = FirstSectionLines(*bytes, [&](const std::string& k) {
                // The comma expression records the key of the taken section, so objectsTold_
                // counts a section shared by several stars once.
                return StarKeyLists(k, y.BS) && (told = k, true);
            });
            if (lines.empty()) continue;
            // An object met again, in conjunction with a second point, gets its heading and orb
            // without its text.
            const bool again = !objectsTold_.insert(told).second;
            WriteSection(conjunction + StarTitle(s, stars, i) + " - " + orbText(sep),
                         again ? std::vector<std::string>{} : StarTextNotTold(lines));
        }
    }
    if (c_.deep) {
        const DeepCatalogue& deep = *c_.deep;
        for (int i = 1; i <= deep.DeepCount; ++i) {
            if (!ValidDeep(&deep, i)) break;
            const DeepRec& d = deep.DeepObjs[static_cast<std::size_t>(i)];
            const std::string code = Trim(d.Code);
            // Objects without a code or without a shown name are left out, since the base is keyed
            // by code.
            if (d.Lon == 0 || code.empty() || DeepObjText(s, deep, i, 0).empty()) continue;
            const double sep = AngleToPlusPi(d.Lon - lon);
            if (std::fabs(sep) * kRadToArcSec >= kConjunctionArcsec) continue;
            const auto lines =
                FirstSectionLines(*bytes, [&](const std::string& k) { return k == code; });
            if (lines.empty()) continue;
            const bool again = !objectsTold_.insert(code).second;
            WriteSection(conjunction + DeepTitle(s, deep, i) + " - " + orbText(sep),
                         again ? std::vector<std::string>{} : StarTextNotTold(lines));
        }
    }
}

void ChartReports::IntHouseRuler(int h) {
    if (h < 1 || h > 12) return;
    const AstroDat& s = w_.State();
    const int sign = SignOfLongitude(c_.lon[static_cast<std::size_t>(26 + h)]);
    for (int j = 1; j <= kReportPoints; ++j) {
        const bool rules =
            c_.rules ? c_.rules(sign, j) : s.SignRuler[static_cast<std::size_t>(sign)] == j;
        if (!rules) continue;
        const int point = c_.PointOfKey(j);
        const int k = HouseOf(point);
        // A ruler without a chart point, or outside every house, is skipped.
        if (!point || !k) continue;
        BaseBytes bytes;
        // One closed base ends the reader for every ruler, not only this one.
        if (w_.OpenBase(BaseId::UD, bytes) != BaseOpen::Read) return;
        const auto column = [](std::string_view line, std::size_t from) {
            return line.size() > from ? StrToIntDef0(line.substr(from, 2)) : 0;
        };
        const auto sections = ReadSections(
            *bytes,
            [&](std::string_view hd) {
                // The header holds the house in the two characters from column 2 and the ruler's
                // house in the two from column 6.
                return column(hd, 2) == h && column(hd, 6) == k ? Verdict::Take : Verdict::Skip;
            },
            SectionScan{true, false});
        if (sections.empty()) {
            Misses.push_back("HouseRuler " + std::to_string(h) + "." + std::to_string(k));
            continue;
        }
        const std::string ruler = UpperCaseCp(Word(j));
        for (const Section& sec : sections) {
            // The title is the header from column 10 on, at most 71 characters.
            const std::string title = sec.header.size() > 10 ? sec.header.substr(10, 71) : "";
            WriteSection("* " + ruler + " - " + title, sec.lines);
        }
    }
}

// --- The reports ------------------------------------------------------------------------------

void ChartReports::Natal() {
    ProgramState& s = w_.State();
    w_.AddLine(GetMsgText(s, 126));
    w_.AddLine(GetMsgText(s, 127, c_.name));
    const ChartMoment& m = c_.moment;
    const std::string date = IntToStrW(m.ChartDay, 3) + "-" + IntToStrZ(m.ChartMonth, 2) + "-" +
                             IntToStrW(m.ChartYear, 4);
    const std::string time = IntToStrW(m.ChartHour, 3) + ":" + IntToStrZ(m.ChartMinute, 2) + ":" +
                             IntToStrZ(m.ChartSecond, 2);
    w_.AddLine(GetMsgText(s, 128, date) + GetMsgText(s, 129, time));
    w_.AddLine(GetMsgText(s, 130, c_.city));

    // The points written are collected so the missing aspects check after the walk covers only
    // them.
    std::vector<int> walked;
    for (int h = 1; h <= 12; ++h) {
        w_.AddLine("");
        w_.AddLine(RomanNumeral(h) + Lang(s, " ДОМ"_cp, " HOUSE"));
        // The house heading is followed by the cusp's degree, which is point 26 + h.
        w_.DegreeMark(c_.lon[static_cast<std::size_t>(26 + h)]);
        IntHouseSign(h);
        if (h == 1) IntSunAsc();
        for (int p = 1; p <= kReportPoints; ++p) {
            const int key = c_.keyOf[static_cast<std::size_t>(p)];
            // A point is told under the house it stands in, so each shown point with a key is
            // written once.
            if (!key || !c_.Shown(p) || HouseOf(p) != h) continue;
            walked.push_back(p);
            w_.AddLine("");
            w_.AddLine(UpperCaseCp(Word(key)));
            // This line marks the one point placed by an approximation.
            if (p == c_.approximatePoint) w_.AddLine(ChironApproximateNote(s));
            w_.DegreeMark(c_.lon[static_cast<std::size_t>(p)]);
            IntPlanetHouse(p, h);
            IntPlanetSign(p);
            IntCombination(p, h);
            IntAspects(p, false);
            IntStarConj(p);
        }
        IntHouseRuler(h);
    }
    // Aspects between walked points that no section told of.
    if (!aspectBaseRead_) return;
    for (int a : walked)
        for (int b : walked) {
            const int aspect = c_.aspects[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            // The check a < b covers each pair once, in the same order IntAspects stores it.
            if (a < b && aspect != 0 && !aspectsFound_.count({a, b}))
                Misses.push_back("Aspects " +
                                 std::to_string(c_.keyOf[static_cast<std::size_t>(a)]) + "." +
                                 std::to_string(aspect) + "." +
                                 std::to_string(c_.keyOf[static_cast<std::size_t>(b)]));
        }
}

bool ChartReports::PlanetReport(int n) {
    // Single-planet reports take any point 1..26, not only the 16 the natal walk covers.
    if (n < 1 || n > 26) return false;
    const int key = c_.keyOf[static_cast<std::size_t>(n)];
    if (!key) return false;
    w_.AddLine(UpperCaseCp(Word(key)));
    if (n == c_.approximatePoint) w_.AddLine(ChironApproximateNote(w_.State()));
    const int h = HouseOf(n);
    IntPlanetHouse(n, h);
    IntPlanetSign(n);
    IntCombination(n, h);
    // With either true, the one-planet report also tells aspects whose key names the planet
    // second.
    IntAspects(n, true);
    return true;
}

void ChartReports::HouseReport(int h) {
    IntHouseSign(h);
}

// --- Texts of single objects ------------------------------------------------------------------

std::string StarBaseKey(std::string_view header) {
    // Example: "[12,7001] Name" gives "12,7001". A header not starting with "[" gives an empty
    // key.
    if (header.empty() || header[0] != '[') return {};
    const std::size_t close = header.find(']');
    if (close == std::string_view::npos) return {};
    return Trim(header.substr(1, close - 1));
}

bool StarKeyLists(std::string_view key, int bs) {
    if (bs <= 0) return false;
    std::size_t from = 0;
    // The condition allows from to equal the size, so a trailing comma yields a last, empty piece
    // that matches nothing.
    while (from <= key.size()) {
        const std::size_t comma = key.find(',', from);
        const std::string_view piece = key.substr(
            from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        const auto n = ParseWholeInteger(piece);
        // Example: with key "424,7001" and bs 7001, the second piece matches. Numbers 0 and below
        // are refused before the scan.
        if (n && *n == bs) return true;
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return false;
}

namespace {
// The star base with its switch not asked.
BaseOpen OpenStarBase(ReportWriter& w, BaseBytes& bytes) {
    BaseSetting base = w.Settings[BaseId::Stars];
    // Only the copy is switched on, so the star texts read here ignore the user's switch for the
    // base.
    base.on = true;
    return w.OpenBaseFile(base, bytes);
}

std::vector<std::string> WithHeading(std::string heading, std::vector<std::string> lines) {
    // No heading is added to empty lines, so callers can test the result for emptiness to know
    // that no text was found.
    if (lines.empty()) return lines;
    lines.insert(lines.begin(), std::move(heading));
    return lines;
}
} // namespace

std::vector<std::string> StarText(ReportWriter& w, const StarCatalogue& stars, int i) {
    if (!ValidStar(&stars, i)) return {};
    BaseBytes bytes;
    if (OpenStarBase(w, bytes) != BaseOpen::Read) return {};
    const int bs = stars.YaleStars[static_cast<std::size_t>(i)].BS;
    auto lines =
        FirstLines(*bytes, [&](std::string_view h) { return StarKeyLists(StarBaseKey(h), bs); });
    return WithHeading(StarTitle(w.State(), stars, i), std::move(lines));
}

std::vector<std::string> DeepSkyText(ReportWriter& w, const DeepCatalogue& deep, int i) {
    if (!ValidDeep(&deep, i)) return {};
    const std::string code = Trim(deep.DeepObjs[static_cast<std::size_t>(i)].Code);
    if (code.empty()) return {};
    BaseBytes bytes;
    if (OpenStarBase(w, bytes) != BaseOpen::Read) return {};
    // Deep-sky keys must equal the trimmed code exactly; no list of keys is read.
    auto lines = FirstLines(*bytes, [&](std::string_view h) { return StarBaseKey(h) == code; });
    return WithHeading(DeepTitle(w.State(), deep, i), std::move(lines));
}

std::vector<std::string> NumberedText(ReportWriter& w, const std::string& file, int n) {
    BaseBytes bytes;
    if (w.OpenBaseFile(BaseSetting{file, true}, bytes) != BaseOpen::Read) return {};
    return FirstLines(*bytes, [&](std::string_view h) {
        const std::string key = StarBaseKey(h);
        // The empty test keeps a header without a bracketed key from being taken even when n is 0.
        return !key.empty() && StrToIntDef0(key) == n;
    });
}

std::string PlanetTextFile(bool english) {
    return english ? "Txt\\Planet-e.txt" : "Txt\\Planet.txt";
}

std::string SignTextFile(bool english) {
    return english ? "Txt\\Sign-e.txt" : "Txt\\Sign.txt";
}

} // namespace qor::interp
