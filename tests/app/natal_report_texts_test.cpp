// The natal report of three real charts in both languages, written by the started program from
// the shipped text bases: every planet's combination text is its own key's, under the title of
// that key, and read once. With QOR_NATAL_REPORTS set the six reports are written into that
// folder (code page 1251, one line a paragraph), where tools/check_texts.py --natal-reports
// measures the sentences they repeat.
#include "MainWindowFixture.h"

#include "core/Text.h"
#include "interp/Interp.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace qor::shell {
namespace natal_report_texts_test {
namespace {

const std::string kDeg(1, '\xB0');

struct BirthChart {
    const char* file; // the report's file name, without the language
    const char* date;
    const char* time;
    const char* zone;
    std::string lat, lon;
};

const BirthChart kCharts[] = {
    {"moscow-1961", "12.04.1961", "09:07:00", "+03:00", "55" + kDeg + "45'N", " 37" + kDeg + "37'E"},
    {"petersburg-1985", "23.07.1985", "14:30:00", "+04:00", "59" + kDeg + "56'N",
     " 30" + kDeg + "19'E"},
    {"new-york-1994", "03.11.1994", "08:15:00", "-05:00", "40" + kDeg + "43'N",
     " 74" + kDeg + "00'W"},
};

class NatalReportTextsTest : public MainWindowTest {
protected:
    std::vector<std::string> Report(const BirthChart& c) {
        ConfirmChart("Native", c.date, c.time, c.zone, c.lat, c.lon);
        form1->RunItem("TextButton");
        program->Commands.RunUICommand("Interp,Nnatal", "");
        auto* w = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        return w ? w->Memo->Lines() : std::vector<std::string>{};
    }
    // The sections of the combination base by title, as the report prints them ("* " title).
    std::map<std::string, std::vector<std::string>> Combinations(bool english) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadTextLines(kShippedData / (english ? "Txt/combin-e.txt" : "Txt/combin.txt"),
                                  lines)
                        .ok());
        std::map<std::string, std::vector<std::string>> out;
        std::vector<std::string>* body = nullptr;
        for (const std::string& l : lines) {
            if (!l.empty() && l[0] == '[') {
                body = &out["* " + Trim(l.substr(l.find(']') + 1))];
            } else if (body && !l.empty() && l[0] != '/') {
                body->push_back(l);
            }
        }
        return out;
    }
    void Write(const std::string& name, const std::vector<std::string>& lines) {
        const char* folder = std::getenv("QOR_NATAL_REPORTS");
        if (!folder || !*folder) return;
        std::ofstream out(fs::path(folder) / name, std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
        EXPECT_TRUE(out.good()) << name;
    }
    void Check(bool english) {
        const auto comb = Combinations(english);
        ASSERT_EQ(comb.size(), 16u * 12 * 12);
        for (const BirthChart& c : kCharts) {
            const auto lines = Report(c);
            ASSERT_GT(lines.size(), 100u) << c.file;
            Write(std::string(c.file) + (english ? "-en.txt" : "-ru.txt"), lines);
            // Each combination title of the report is followed by that key's own text, and no
            // combination text is printed twice.
            std::map<std::string, int> told;
            int titles = 0;
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                const auto it = comb.find(lines[i]);
                if (it == comb.end()) continue;
                ++titles;
                ASSERT_LE(i + it->second.size(), lines.size() - 1);
                for (std::size_t k = 0; k < it->second.size(); ++k)
                    EXPECT_EQ(lines[i + 1 + k], it->second[k]) << Cp1251ToUtf8(lines[i]);
                ++told[it->second.front()];
            }
            EXPECT_GE(titles, 10) << c.file; // the ten planets at least
            for (const auto& [text, n] : told) EXPECT_EQ(n, 1) << Cp1251ToUtf8(text);
        }
    }
};

TEST_F(NatalReportTextsTest, ThreeChartsInBothLanguages) {
    ASSERT_NO_FATAL_FAILURE(Check(false));
    StartInEnglish();
    ASSERT_TRUE(form1 && form1->Started);
    program->Tech->Clocks.MainClock->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(Check(true));
}

} // namespace
} // namespace natal_report_texts_test
} // namespace qor::shell
