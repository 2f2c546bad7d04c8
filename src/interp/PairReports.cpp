/*
 * Writes the double chart's reports into a ReportWriter. Each reader opens one text base and picks
 * sections with ReadSections, deciding each header as Take, Skip or Stop. It then adds the
 * headings and text of the sections it took. Transits, Return and Synastry write their header
 * lines and call the readers in a fixed order. One PairReports serves one report: keyErrorShown_
 * lets the return readers' bad-key box appear at most once across them. Lookups that found nothing
 * in a read base are appended to Misses.
 */
#include "interp/PairReports.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Ordinals.h"
#include "core/ShownTexts.h"
#include "core/Text.h"

#include <array>
#include <functional>

namespace qor::interp {

namespace {

// The radix points 1..16; the arrays below are indexed by them and leave slot 0 unused.
constexpr int kRadixPoints = 16;

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// The sections of an aspect base that the passes k = 1..16 of a reader take, read in one pass:
// `pointOf` gives the pass (1..16) that takes a key, 0 none (keys of aspects the page lacks are
// passed by). Each pass's sections in file order. A header that is no aspect key is put into
// `bad`: the passes would have ended in the first one, so only its sections before the header
// are kept.
std::array<std::vector<Section>, kRadixPoints + 1>
AspectSectionsByPoint(std::string_view bytes, const AspDefTable& page,
                      const std::function<int(const AspKey&)>& pointOf, std::string& bad) {
    // Pushed only on each Take verdict, so passes[i] is the pass of sections[i].
    std::vector<int> passes;
    const auto sections = ReadSections(
        bytes,
        [&](std::string_view h) {
            AspKey key;
            const AspKeyResult r = ParseAspKey(h, page, key);
            if (r == AspKeyResult::Bad) {
                bad = std::string(h);
                return Verdict::Stop;
            }
            // A result other than Ok or Bad gives pass 0 and the header is skipped, as are passes
            // outside 1..16.
            const int k = r == AspKeyResult::Ok ? pointOf(key) : 0;
            if (k < 1 || k > kRadixPoints) return Verdict::Skip;
            passes.push_back(k);
            return Verdict::Take;
        },
        SectionScan{true, false});
    std::array<std::vector<Section>, kRadixPoints + 1> out;
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (bad.empty() || passes[i] == 1) out[At(passes[i])].push_back(sections[i]);
    return out;
}

} // namespace

// Example: 5 March 2001, 9:07:00 gives "  5-03-2001     9:07:00 (zone)   city".
std::string PairChartLine(int year, int month, int day, int hour, int minute, int second,
                          const std::string& zone, const std::string& city) {
    return IntToStrW(day, 3) + "-" + IntToStrZ(month, 2) + "-" + IntToStrW(year, 4) + "   " +
           IntToStrW(hour, 3) + ":" + IntToStrZ(minute, 2) + ":" + IntToStrZ(second, 2) + " (" +
           zone + ")   " + city;
}

PairReports::PairReports(ReportWriter& w, const PairChart& c) : w_(w), c_(c) {}

std::string PairReports::Word(int key) {
    return BodyNameWord(w_.State(), key);
}

void PairReports::TellOnce(const std::string& text) {
    if (keyErrorShown_) return;
    keyErrorShown_ = true;
    w_.Tell(MsgKind::Error, text);
}

// Reads "Error: " + header + " (first,second)", with the PlnKey that ParsePlnKey left for the bad
// header.
std::string PairReports::PointKeyError(const std::string& header, const PlnKey& k) {
    return Lang(w_.State(), "Ошибка: "_cp, "Error: ") + header + " (" + std::to_string(k.first) +
           "," + std::to_string(k.second) + ")";
}

// Without a radix page, or when the base is not read, nothing is written at all, not even the
// closing empty line.
void PairReports::IntCrossAspects(BaseId base, bool reverse) {
    if (!c_.radix.page) return;
    BaseBytes bytes;
    if (w_.OpenBase(base, bytes) != BaseOpen::Read) return;
    const AspDefTable& page = *c_.radix.page;
    ProgramState& s = w_.State();
    std::string bad;
    const auto byPoint = AspectSectionsByPoint(
        *bytes, page,
        [&](const AspKey& key) {
            // The pass is the radix point's text key itself, so only keys 1..16 can be taken. A
            // section is taken only when both keys map to points through the radix page and the
            // cross matrix holds exactly the key's aspect for them.
            const int radixKey = reverse ? key.p1 : key.p2;
            const int inner = c_.radix.PointOfKey(radixKey);
            const int outer = c_.radix.PointOfKey(reverse ? key.p2 : key.p1);
            return inner && outer && c_.cross[At(inner)][At(outer)] == key.aspect ? radixKey : 0;
        },
        bad);
    for (int k = 1; k <= kRadixPoints; ++k) {
        for (const Section& sec : byPoint[At(k)]) {
            std::string heading = HeaderTitle(sec.header);
            // For example, with reverse set, an untitled [3.a.5] is headed Word(5) + "(T) - " +
            // the aspect's name + " - " + Word(3) + "(R)".
            if (heading.empty()) {
                AspKey key;
                ParseAspKey(sec.header, page, key);
                const int radixKey = reverse ? key.p1 : key.p2;
                const int outerKey = reverse ? key.p2 : key.p1;
                heading = Word(outerKey) + "(T) - " +
                          AspectDisplayName(s, page.Asp[At(key.aspect)].AspName) + " - " +
                          Word(radixKey) + "(R)";
            }
            w_.AddLine("");
            w_.AddLine("* " + heading);
            for (const auto& l : sec.lines) w_.AddText(l);
        }
        // Because a bad key keeps only pass 1, this happens right after k = 1, and the closing
        // empty line is not written.
        if (!bad.empty()) {
            // Every block tells its own bad key and ends there.
            w_.Tell(MsgKind::Error, AspKeyErrorText(s, bad, page));
            return;
        }
    }
    w_.AddLine("");
}

void PairReports::Header(const std::string& title, const std::string& backLabel) {
    w_.AddLine("");
    w_.AddLine(title);
    w_.AddLine(c_.radix.name);
    w_.AddLine(c_.mainLine);
    w_.AddLine(backLabel);
    w_.AddLine(c_.backLine);
}

// Unlike Header, there is no leading empty line. Each block whose base setting is on gets a rule
// line and then the cross aspects with reverse set, so the radix point comes first in the keys.
void PairReports::Transits() {
    ProgramState& s = w_.State();
    w_.AddLine(GetMsgText(s, 146));
    w_.AddLine(c_.radix.name);
    w_.AddLine(c_.mainLine);
    w_.AddLine(GetMsgText(s, 147));
    w_.AddLine(c_.backLine);
    struct Block {
        BaseId base;
        const char* russian;
        const char* english;
        const char* rule;
    };
    static const Block kBlocks[] = {
        {BaseId::B, "БИЗНЕС", "BUSINESS", " ------------------"},
        {BaseId::H, "ЗДОРОВЬЕ", "HEALTH", " ----------------"},
        {BaseId::L, "ЛЮБОВЬ, СЕМЬЯ", "LOVE, FAMILY", " -----------"},
    };
    for (const Block& b : kBlocks) {
        if (!w_.Settings[b.base].on) continue;
        w_.AddLine("");
        w_.AddLine("------------- " + Lang(s, Cp(b.russian), b.english) + b.rule);
        IntCrossAspects(b.base, true);
    }
}

// The return's readers run in this order: return houses in the radix, the return's own aspects,
// for a lunar return also its cross aspects with the radix (LPAR), then the return's points in its
// houses.
void PairReports::Return(bool solar) {
    ProgramState& s = w_.State();
    Header(solar ? Lang(s, "Компьютерное описание Соляра"_cp, "Computer's Interpretation of Solar")
                 : Lang(s, "Компьютерное описание Лунара"_cp, "Computer's Interpretation of Lunar"),
           solar ? Lang(s, "Дата Соляра:"_cp, "Date of Solar:")
                 : Lang(s, "Дата Лунара:"_cp, "Date of Lunar:"));
    // The date above is the one typed, from which the return is sought; the return itself
    // comes at the moment found.
    if (!c_.returnLine.empty()) {
        w_.AddLine(solar ? Lang(s, "Момент возвращения Солнца:"_cp, "Moment of the Sun's return:")
                         : Lang(s, "Момент возвращения Луны:"_cp, "Moment of the Moon's return:"));
        w_.AddLine(c_.returnLine);
    }
    ReturnHousesInRadix(solar ? BaseId::SHHR : BaseId::LHHR);
    ReturnAspects(solar ? BaseId::SPA : BaseId::LPA, false);
    if (!solar) ReturnAspects(BaseId::LPAR, true);
    ReturnPointsInHouses(solar ? BaseId::SPH : BaseId::LPH, solar);
}

void PairReports::Synastry(bool reverse) {
    ProgramState& s = w_.State();
    w_.AddLine("");
    w_.AddLine(
        Lang(s, "Компьютерное описание Синастрии"_cp, "Computer's Interpretation of Synastry"));
    w_.AddLine(c_.radix.name);
    w_.AddLine(c_.mainLine);
    w_.AddLine("");
    w_.AddLine(c_.backLine);
    PartnerPointsInHouses();
    IntCrossAspects(BaseId::SynPAP, reverse);
}

// For each return house h, k is the radix house that holds its cusp (lonBck slot 26 + h), and the
// key sought is [100+h.k]. For example, a first-house cusp in radix house 7 looks up (101, 7). The
// base is scanned once per house.
void PairReports::ReturnHousesInRadix(BaseId base) {
    BaseBytes bytes;
    if (w_.OpenBase(base, bytes) != BaseOpen::Read) return;
    for (int h = 1; h <= 12; ++h) {
        const int k = HouseOfLongitude(c_.radix.lon, c_.lonBck[At(26 + h)]);
        std::string bad;
        PlnKey badKey;
        const auto sections = ReadSections(
            *bytes,
            [&](std::string_view hd) {
                PlnKey key;
                if (!ParsePlnKey(hd, key)) {
                    bad = std::string(hd);
                    badKey = key;
                    return Verdict::Stop;
                }
                return key.first == 100 + h && key.second == k ? Verdict::Take : Verdict::Skip;
            },
            SectionScan{true, false});
        // A miss is recorded only when no bad header cut the scan short.
        if (sections.empty() && bad.empty())
            Misses.push_back("ReturnHouses " + std::to_string(100 + h) + "." + std::to_string(k));
        for (const Section& sec : sections) {
            w_.SectionHeading(sec.header);
            for (const auto& l : sec.lines) w_.AddText(l);
        }
        // A bad key ends the houses still to come and the closing empty line; the box is shown
        // once per report.
        if (!bad.empty()) {
            TellOnce(PointKeyError(bad, badKey));
            return;
        }
    }
    w_.AddLine("");
}

void PairReports::ReturnAspects(BaseId base, bool cross) {
    if (!c_.radix.page) return;
    BaseBytes bytes;
    if (w_.OpenBase(base, bytes) != BaseOpen::Read) return;
    const AspDefTable& page = *c_.radix.page;
    // Both matrices are indexed through the radix page's point numbers, for the outer chart's keys
    // as well.
    const PairMatrix& m = cross ? c_.cross : c_.outer;
    std::string bad;
    const auto byPoint = AspectSectionsByPoint(
        *bytes, page,
        [&](const AspKey& key) {
            const int q1 = c_.radix.PointOfKey(key.p1), q2 = c_.radix.PointOfKey(key.p2);
            // Grouped by the key's first point, which is also the pass, so keys 1..16 only.
            return q1 && q2 && m[At(q1)][At(q2)] == key.aspect ? key.p1 : 0;
        },
        bad);
    for (int k = 1; k <= kRadixPoints; ++k) {
        for (const Section& sec : byPoint[At(k)]) {
            w_.SectionHeading(sec.header);
            for (const auto& l : sec.lines) w_.AddText(l);
        }
        if (!bad.empty()) {
            // Told once a report; the base is read no further.
            TellOnce(AspKeyErrorText(w_.State(), bad, page));
            return;
        }
    }
    w_.AddLine("");
}

// Each shown point with a text key is looked up in the return's own house h, the house of its
// outer longitude among the outer cusps. A house of 0 passes the point by. Only the first section
// taken is written, under a heading built here rather than the file's. No closing empty line is
// written.
void PairReports::ReturnPointsInHouses(BaseId base, bool solar) {
    BaseBytes bytes;
    if (w_.OpenBase(base, bytes) != BaseOpen::Read) return;
    ProgramState& s = w_.State();
    for (int p = 1; p <= kRadixPoints; ++p) {
        const int key = c_.radix.keyOf[At(p)];
        if (!key || !c_.radix.Shown(p)) continue;
        const int h = HouseOfLongitude(c_.lonBck, c_.lonBck[At(p)]);
        if (!h) continue;
        std::string bad;
        PlnKey badKey;
        // Default SectionScan here, unlike the readers above.
        const auto sections = ReadSections(*bytes, [&](std::string_view hd) {
            PlnKey k;
            if (!ParsePlnKey(hd, k)) {
                bad = std::string(hd);
                badKey = k;
                return Verdict::Stop;
            }
            return k.first == key && k.second == h ? Verdict::Take : Verdict::Skip;
        });
        if (!sections.empty()) {
            // "Solar-return Sun in the 11th house of the return"; "Солнце Соляра в XI доме
            // Соляра".
            const std::string of = solar ? " Соляра"_cp : " Лунара"_cp;
            const std::string heading =
                s.EnglishMode ? std::string(solar ? "Solar-return " : "Lunar-return ") + Word(key) +
                                    " in the " + EnglishOrdinal(h) + " house of the return"
                              : Word(key) + of + " в "_cp + RomanNumeral(h) + " доме"_cp + of;
            w_.AddLine("");
            w_.AddLine("* " + UpperCaseCp(heading));
            for (const auto& l : sections.front().lines) w_.AddText(l);
        } else if (bad.empty()) {
            Misses.push_back("ReturnPoints " + std::to_string(key) + "." + std::to_string(h));
        }
        if (!bad.empty()) {
            TellOnce(PointKeyError(bad, badKey));
            return;
        }
    }
}

// Each shown point with a key is looked up in the radix house that holds its outer longitude. The
// outer loop over houses orders the texts by house, and each point is read once, in its own house.
// A header that is no point key is skipped rather than told; only the first section taken is
// written.
void PairReports::PartnerPointsInHouses() {
    BaseBytes bytes;
    if (w_.OpenBase(BaseId::SynPH, bytes) != BaseOpen::Read) return;
    for (int h = 1; h <= 12; ++h)
        for (int p = 1; p <= kRadixPoints; ++p) {
            const int key = c_.radix.keyOf[At(p)];
            if (!key || !c_.radix.Shown(p)) continue;
            if (HouseOfLongitude(c_.radix.lon, c_.lonBck[At(p)]) != h) continue;
            const auto sections = ReadSections(*bytes, [&](std::string_view hd) {
                PlnKey k;
                return ParsePlnKey(hd, k) && k.first == key && k.second == h ? Verdict::Take
                                                                             : Verdict::Skip;
            });
            if (sections.empty()) {
                Misses.push_back("PartnerPoints " + std::to_string(key) + "." + std::to_string(h));
                continue;
            }
            w_.SectionHeading(sections.front().header);
            for (const auto& l : sections.front().lines) w_.AddText(l);
        }
}

} // namespace qor::interp
