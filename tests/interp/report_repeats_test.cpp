// Every report kind (natal, transits, synastry, lunar and solar returns) of random charts, in
// both languages, from the shipped text bases, read as a reader reads it: no sentence of four
// words or more is told twice in one report, and at most 1 % of the sentences of a kind share a
// run of seven words with one read before them. The charts are births between 1900 and 2030
// anywhere on Earth, transits up to ninety years after them, a random partner, the returns the
// core finds from a random day; the generator's seed is fixed, the charts are not chosen.
//
// The sentences are cut here on their own terms, apart from the report writer: a line that
// starts with "*" (a heading) or holds no sentence end (a title, the head's name, date and
// place, the block rules, a degree's heading) is no reading text; a sentence ends at ".", "!",
// "?" or "…" before a blank or the line's end; words are runs of letters, digits, "'" and "-"
// (a number with its decimal point or comma is one word), compared in lower case.
#include "NatalReportSupport.h"
#include "support/SourceDirs.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/ChartEngine.h"
#include "core/ChartRecords.h"
#include "core/Directions.h"
#include "core/Stepping.h"
#include "interp/PairReports.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace qor::interp {
namespace report_repeats_test {
namespace {

using namespace test_support;

// Charts per kind and language. The sanitized build, which runs the suite again for memory
// faults at several times the cost, reads the same paths on fewer charts.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCharts = 40;
#else
constexpr int kCharts = 300;
#endif
// The share of sentences that may share a run of seven words with an earlier one, per cent.
constexpr double kMaxOverlapPercent = 1.0;

enum class Kind { Natal, Transits, Synastry, Lunar, Solar };
const char* const kKindNames[] = {"natal", "transits", "synastry", "lunar", "solar"};

bool IsWordByte(unsigned char c) {
    return std::isalnum(c) || c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == '\'' || c == 0x92 ||
           c == '-';
}

// The words of a sentence in lower case ("-" and "'" alone are none).
std::vector<std::string> Words(const std::string& sentence) {
    std::vector<std::string> out;
    std::string cur;
    const auto close = [&] {
        if (cur.find_first_not_of("-'\x92") != std::string::npos) out.push_back(LowerCaseCp(cur));
        cur.clear();
    };
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const char ch = sentence[i];
        const bool decimal = (ch == '.' || ch == ',') && !cur.empty() &&
                             std::isdigit(static_cast<unsigned char>(cur.back())) &&
                             i + 1 < sentence.size() &&
                             std::isdigit(static_cast<unsigned char>(sentence[i + 1]));
        if (decimal || IsWordByte(static_cast<unsigned char>(ch)))
            cur += ch;
        else
            close();
    }
    close();
    return out;
}

bool EndsSentence(char c) {
    return c == '.' || c == '!' || c == '?' || c == '\x85';
}

// The sentences of a report's reading text, in order.
std::vector<std::string> Sentences(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '*') continue;
        std::vector<std::string> here;
        std::string cur;
        bool ended = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            cur += line[i];
            if (EndsSentence(line[i]) && (i + 1 == line.size() || line[i + 1] == ' ')) {
                here.push_back(Trim(cur));
                cur.clear();
                ended = true;
            }
        }
        if (!ended) continue;
        if (!Trim(cur).empty()) here.push_back(Trim(cur));
        out.insert(out.end(), here.begin(), here.end());
    }
    return out;
}

struct Tally {
    long sentences = 0;   // of four words or more
    long repeated = 0;    // told before in the same report
    long overlapping = 0; // not told before, but sharing a run of seven words with one that was
    double worstRepeat = 0, worstOverlap = 0; // the worst report's shares, per cent
    std::string worstRepeatReport, example, overlapExample;
};

// Reads one report into the tally.
void Read(const std::vector<std::string>& lines, const std::string& name, Tally& t) {
    std::unordered_set<std::string> told;
    std::unordered_set<std::string> runs;
    long sentences = 0, repeated = 0, overlapping = 0;
    for (const std::string& s : Sentences(lines)) {
        const auto words = Words(s);
        if (words.size() < 4) continue;
        ++sentences;
        std::string key;
        for (const auto& w : words) key += w + " ";
        std::vector<std::string> mine;
        for (std::size_t i = 0; i + 7 <= words.size(); ++i) {
            std::string run;
            for (std::size_t k = i; k < i + 7; ++k) run += words[k] + " ";
            mine.push_back(run);
        }
        if (!told.insert(key).second) {
            ++repeated;
            if (t.example.empty()) t.example = name + ": " + Cp1251ToUtf8(s);
        } else if (std::any_of(mine.begin(), mine.end(),
                               [&](const std::string& r) { return runs.count(r) > 0; })) {
            ++overlapping;
            if (t.overlapExample.empty()) t.overlapExample = name + ": " + Cp1251ToUtf8(s);
        }
        runs.insert(mine.begin(), mine.end());
    }
    t.sentences += sentences;
    t.repeated += repeated;
    t.overlapping += overlapping;
    if (sentences == 0) return;
    const double share = 100.0 * repeated / sentences;
    if (share > t.worstRepeat) {
        t.worstRepeat = share;
        t.worstRepeatReport = name;
    }
    t.worstOverlap = std::max(t.worstOverlap, 100.0 * overlapping / sentences);
}

std::string Two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// A place as the birth record writes it: "55°45'N", " 37°37'E".
std::string Angle(int arcmin, char plus, char minus, int width) {
    const int a = std::abs(arcmin);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*d", width, a / 60);
    return buf + std::string(1, '\xB0') + Two(a % 60) + "'" + (arcmin < 0 ? minus : plus);
}

struct Moment {
    int year, month, day, hour, minute;
};

class ReportRepeatsTest : public ReportFrame, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ReportFrame::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadShippedPlanetTerms());
        const fs::path data = fs::path(qor::test::SourceDir()) / "data";
        fs::create_directory_symlink(data / "Txt", dir / "Txt");
        std::vector<std::string> pageLines;
        ASSERT_TRUE(ReadTextLines(ResolvePath(data, Cp("Aspects\\Натал.asp")), pageLines).ok());
        ReadAspectTable(page, pageLines);
        PrepareAspectWindows(page);
    }

    // The star catalogue reads its names in the program's language, as the program loads it.
    void LoadCatalogues() {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        ASSERT_TRUE(LoadYaleCatalogue(s, stars));
        ASSERT_TRUE(LoadDeepObj(s, deep));
        s.ProgramFolder = dir.path();
    }

    Moment RandomMoment(int fromYear, int toYear) {
        std::uniform_int_distribution<int> year(fromYear, toYear), month(1, 12), day(1, 28),
            hour(0, 23), minute(0, 59);
        return {year(rng), month(rng), day(rng), hour(rng), minute(rng)};
    }
    // A record of a moment (universal time) and place (arc-minutes, north and east positive).
    static DatRec Record(const Moment& m, int lat, int lon) {
        DatRec r;
        r[kRecName] = "Random";
        r[kRecDate] = Two(m.day) + "." + Two(m.month) + "." + std::to_string(m.year);
        r[kRecTime] = Two(m.hour) + ":" + Two(m.minute) + ":00";
        r[kRecZone] = "+00:00";
        r[kRecLat] = Angle(lat, 'N', 'S', 2);
        r[kRecLong] = Angle(lon, 'E', 'W', 3);
        return r;
    }
    // Anywhere on Earth, evenly by area.
    std::pair<int, int> RandomPlace() {
        std::uniform_real_distribution<double> u(-1, 1);
        const int lat = static_cast<int>(std::lround(std::asin(u(rng)) / kDegToRad * 60));
        const int lon = static_cast<int>(std::lround(u(rng) * 180 * 60));
        return {std::clamp(lat, -89 * 60, 89 * 60), lon};
    }
    double RandomLon() { return std::uniform_real_distribution<double>(0, 360)(rng); }

    // The birth in the chart of the state, Proserpine and Chiron set by chance.
    bool Birth(const DatRec& birth) {
        s.DatRec1 = birth;
        if (!UnpackDatRecToChart(s, s.DatRec1)) return false;
        UpdateCalendarForYear(s);
        s.NExtra = 0;
        CurrentChart e(s, opt, gen);
        e.CalcAstroTime();
        e.CalcChart(0);
        s.NExtra = 2;
        Put(15, RandomLon());
        Put(16, RandomLon());
        return true;
    }
    // The second chart of `method` (' ' transits and synastry, 'L', 'S') from `event`.
    bool Second(const DatRec& event, char method) {
        s.DatRec2 = event;
        s.DynMethod = method;
        s.NExtra = 0;
        CurrentChart e(s, opt, gen);
        const bool ok = DirectionsReport(s, e, {});
        s.NExtra = 2;
        s.PlanetLonBck[15] = Angle0To2Pi(RandomLon() * kDegToRad);
        s.PlanetLonBck[16] = Angle0To2Pi(RandomLon() * kDegToRad);
        return ok;
    }
    PairChart Pair() {
        PairChart c;
        c.radix = Natal();
        for (char mode : {'X', 'O'}) {
            AspectOptions o;
            o.AspectingMode = mode;
            AspectMatrix m;
            CalcAspects(page, o, AspectChartsOf(s, true, 0, false, false), m);
            (mode == 'X' ? c.cross : c.outer) = m.AspMatrix;
        }
        c.mainLine = "main";
        c.backLine = "back";
        c.lonBck = s.PlanetLonBck;
        return c;
    }
    ReportChart Natal() {
        ReportChart c = Chart();
        c.rules = nullptr; // the state's rulers
        c.stars = &stars;
        c.deep = &deep;
        return c;
    }

    // One report of a random chart of `kind`; false when its chart could not be made.
    bool Report(Kind kind) {
        const auto [lat, lon] = RandomPlace();
        const Moment born = RandomMoment(1900, 2030);
        if (!Birth(Record(born, lat, lon))) return false;
        if (kind == Kind::Natal) {
            s.DynMethod = ' ';
            ComputeStarPositions(s, stars, &deep);
            const ReportChart c = Natal();
            w->Run([&] { ChartReports(*w, c).Natal(); });
            return true;
        }
        DatRec event;
        bool reverse = true;
        char method = ' ';
        if (kind == Kind::Synastry) {
            const auto [plat, plon] = RandomPlace();
            event = Record(RandomMoment(1900, 2030), plat, plon);
            // The main chart's sex turns the reading: "0" reads the keys the other way.
            const bool woman = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
            reverse = !woman;
        } else {
            Moment later = RandomMoment(born.year, born.year + 90);
            event = Record(later, lat, lon);
            method = kind == Kind::Lunar ? 'L' : kind == Kind::Solar ? 'S' : ' ';
        }
        if (!Second(event, method)) return false;
        const PairChart c = Pair();
        w->Run([&] {
            PairReports r(*w, c);
            switch (kind) {
            case Kind::Transits:
                r.Transits();
                break;
            case Kind::Synastry:
                r.Synastry(reverse);
                break;
            default:
                r.Return(kind == Kind::Solar);
            }
        });
        return true;
    }

    ChartOptions opt;
    GeneralOptions gen{.HorParallax = false};
    StarCatalogue stars;
    DeepCatalogue deep;
    std::mt19937_64 rng;
};

TEST_P(ReportRepeatsTest, NoSentenceTwiceInAnyReport) {
    const Kind kind = static_cast<Kind>(GetParam() / 2);
    const bool english = GetParam() % 2 == 1;
    rng.seed(0x5eed0000u + static_cast<unsigned>(GetParam()));
    // One writer for the reports of a language, as the text window keeps one, with the bases as
    // the program has them: the degree texts on, and every block of the transits (the setup
    // window switches the health and love blocks on).
    s.EnglishMode = english;
    ASSERT_NO_FATAL_FAILURE(LoadCatalogues());
    MakeWriter();
    for (BaseId id : {BaseId::Rgradus, BaseId::Ggradus, BaseId::H, BaseId::L})
        w->Settings[id].on = true;
    Tally t;
    int made = 0;
    long replaced = 0, leftOut = 0;
    for (int i = 0; i < kCharts; ++i) {
        if (!Report(kind)) continue;
        ++made;
        replaced += w->Told().Replaced();
        leftOut += w->Told().LeftOut();
        ASSERT_TRUE(Messages().empty()) << Messages().front();
        const std::string name = kKindNames[static_cast<int>(kind)];
        Read(Lines(), name + " #" + std::to_string(i), t);
        // With QOR_RANDOM_REPORTS set, the first reports of each kind go into that folder as
        // the writer made them, to be read.
        if (const char* folder = std::getenv("QOR_RANDOM_REPORTS"); folder && *folder && i < 3) {
            std::ofstream out(fs::path(folder) /
                                  (name + (english ? "-en-" : "-ru-") + std::to_string(i) + ".txt"),
                              std::ios::binary);
            out << shown;
        }
    }
    EXPECT_GE(made, kCharts * 9 / 10);
    const double overlap = t.sentences ? 100.0 * t.overlapping / t.sentences : 0;
    std::printf("%s %s: %d reports, %ld sentences, %ld told twice (%.2f %%, worst report "
                "%.2f %% %s), %ld share seven words (%.2f %%, worst %.2f %%); the writer gave "
                "%ld sentences another wording and left %ld out\n",
                kKindNames[static_cast<int>(kind)], english ? "en" : "ru", made, t.sentences,
                t.repeated, t.sentences ? 100.0 * t.repeated / t.sentences : 0, t.worstRepeat,
                t.worstRepeatReport.c_str(), t.overlapping, overlap, t.worstOverlap, replaced,
                leftOut);
    EXPECT_EQ(t.repeated, 0) << t.example;
    EXPECT_LE(overlap, kMaxOverlapPercent) << t.overlapExample;
}

INSTANTIATE_TEST_SUITE_P(KindsAndLanguages, ReportRepeatsTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kKindNames[info.param / 2]) +
                                    (info.param % 2 ? "_en" : "_ru");
                         });

} // namespace
} // namespace report_repeats_test
} // namespace qor::interp
