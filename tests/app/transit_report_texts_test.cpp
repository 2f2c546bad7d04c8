// The shipped transit bases read through the program's own transit report: six natal charts
// (one with a stellium) under the sky of one fixed moment, the three blocks on, in both
// languages. The three blocks never tell one key in the same sentence, and the keys it reads
// are those of tests/fixtures/interp/transit_report_keys.txt, from which tools/check_texts.py
// rebuilds the same reports on every run of the check.
#include "MainWindowFixture.h"
#include "support/SourceDirs.h"

#include "core/ChartRecords.h"
#include "core/Text.h"
#include "interp/IntSet.h"
#include "interp/Interp.h"
#include "interp/TextBases.h"
#include "support/Snapshot.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace qor::shell {
namespace transit_report_texts_test {
namespace {

const std::string kDeg(1, '\xB0');

struct Birth {
    std::string name, date, time, zone, lat, lon;
};

// The fixture's charts: name date time zone latitude longitude, the transit moment first.
std::vector<Birth> FixtureCharts(std::map<std::string, std::vector<std::string>>& keys) {
    std::vector<Birth> out;
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "interp" / "transit_report_keys.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string tag;
        if (!(f >> tag) || tag[0] == '#') continue;
        if (tag == "chart" || tag == "sky") {
            std::string n, d, t, z, la, lo;
            f >> n >> d >> t >> z >> la >> lo;
            const auto deg = [](std::string v) {
                const std::size_t at = v.find('d');
                return at == std::string::npos ? v : v.replace(at, 1, kDeg);
            };
            out.push_back({n, d, t, z, deg(la), deg(lo)});
        } else if (tag == "keys") {
            std::string chart, k;
            f >> chart;
            while (f >> k) keys[chart].push_back(k);
        }
    }
    return out;
}

// The sentences of a body line: split after . ! ? … followed by a blank.
std::vector<std::string> Sentences(const std::string& body) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < body.size(); ++i) {
        cur += body[i];
        const char c = body[i];
        const bool end = c == '.' || c == '!' || c == '?' || c == '\x85';
        if (end && (i + 1 == body.size() || body[i + 1] == ' ')) {
            out.push_back(Trim(cur));
            cur.clear();
        }
    }
    if (!Trim(cur).empty()) out.push_back(Trim(cur));
    return out;
}

int WordCount(const std::string& s) {
    std::istringstream f(s);
    std::string w;
    int n = 0;
    while (f >> w) n += w.find_first_not_of("-\x96\x97") != std::string::npos;
    return n;
}

class TransitReportTextsTest : public MainWindowTest {
protected:
    void Confirm(const Birth& b) { ConfirmChart(b.name, b.date, b.time, b.zone, b.lat, b.lon); }
    // The report of `natal` under the sky of `sky`: its lines, and the keys it read per block.
    std::vector<std::string> Report(const Birth& sky, const Birth& natal) {
        AstroDat& s = program->s;
        Confirm(sky);
        const PointArray lon = s.PlanetLon, speed = s.PlanetSpeed;
        const DatRec rec = s.DatRec1;
        Confirm(natal);
        s.PlanetLonBck = lon;
        s.PlanetSpeedBck = speed;
        s.DatRec2 = rec;
        program->Flags.DoubleChart = true;
        s.DynMethod = ' ';
        test::SnapshotAsPlaced(*program);
        Screen().Ensure("IntSet");
        auto* set = dynamic_cast<interp::TIntSet*>(Screen().FindForm("IntSet"));
        EXPECT_NE(set, nullptr);
        for (auto id : {interp::BaseId::B, interp::BaseId::H, interp::BaseId::L})
            if (set && set->Switches[static_cast<std::size_t>(id)])
                set->Switches[static_cast<std::size_t>(id)]->setChecked(true);
        form1->RunItem("TextButton");
        program->Commands.RunUICommand("Interp,Ntrans", "");
        auto* w = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        return w ? w->Memo->Lines() : std::vector<std::string>{};
    }
    // The key of a section by its title in the business base the program read.
    std::string KeyOf(const std::string& title, bool english) {
        auto& keys = titles[english];
        if (keys.empty()) {
            std::istringstream in(test::TempDir::Read(
                dir / "Txt" / "Transit" / (english ? "B_trans-e.txt" : "B_trans.txt")));
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const std::size_t end = line.find("] ");
                if (line.rfind("[", 0) == 0 && end != std::string::npos)
                    keys[line.substr(end + 2)] = line.substr(1, end - 1);
            }
        }
        const auto k = keys.find(title);
        return k == keys.end() ? "?" : k->second;
    }
    std::map<std::string, std::string> titles[2];
    void CheckReports(bool english) {
        std::map<std::string, std::vector<std::string>> keys;
        const auto charts = FixtureCharts(keys);
        ASSERT_EQ(charts.size(), 7u);
        int sections = 0;
        for (std::size_t c = 1; c < charts.size(); ++c) {
            const auto lines = Report(charts[0], charts[c]);
            // Headings and the rule lines are the report's fixed formulas; every other line is
            // a section's text. The three blocks tell each key in sentences of their own (the
            // timing sentence the themes share is told in another variant by each), and the
            // share of sentences of four words or more that repeat one already read is
            // measured (tools/check_texts.py reports it from the same keys).
            std::map<std::string, int> seen;
            std::map<std::string, std::vector<std::string>> byKey;
            int blocks = 0, told = 0, sentences = 0, repeated = 0;
            std::string found, key;
            for (std::size_t i = 5; i < lines.size(); ++i) {
                const std::string& l = lines[i];
                if (l.rfind("-------------", 0) == 0) {
                    ++blocks;
                    continue;
                }
                if (l.empty()) continue;
                if (l.rfind("* ", 0) == 0) {
                    key = KeyOf(l.substr(2), english);
                    if (blocks == 1) found += " " + key;
                    continue;
                }
                ++told;
                for (const std::string& s : Sentences(l)) {
                    if (WordCount(s) < 4) continue;
                    ++sentences;
                    repeated += ++seen[s] > 1;
                    for (const std::string& other : byKey[key])
                        if (other == s)
                            ADD_FAILURE() << charts[c].name << " [" << key << "] "
                                          << (english ? "(en) " : "") << "twice in one key: "
                                          << Cp1251ToUtf8(s);
                    byKey[key].push_back(s);
                }
            }
            std::cout << charts[c].name << (english ? " (en)" : "") << ": " << repeated << " of "
                      << sentences << " sentences repeat one already read\n";
            EXPECT_EQ(blocks, 3) << charts[c].name;
            // the fixture's keys are the report's: one section per key and block
            std::string want;
            for (const auto& k : keys[charts[c].name]) want += " " + k;
            EXPECT_EQ(want, found) << "keys " << charts[c].name << found;
            EXPECT_EQ(told, 3 * static_cast<int>(keys[charts[c].name].size())) << charts[c].name;
            sections += told;
        }
        EXPECT_GT(sections, 300);
    }
};

TEST_F(TransitReportTextsTest, SixChartsInRussianTellEachKeyInFreshSentences) { CheckReports(false); }

TEST_F(TransitReportTextsTest, SixChartsInEnglishTellEachKeyInFreshSentences) {
    StartInEnglish();
    ASSERT_TRUE(form1 && form1->Started);
    program->Tech->Clocks.MainClock->SetEnabled(false);
    CheckReports(true);
}

} // namespace
} // namespace transit_report_texts_test
} // namespace qor::shell
