// The synastry, lunar return and solar return reports of six real charts, as the started
// program writes them from its shipped text bases in both languages, read as a reader reads
// them: no sentence of four words or more comes twice in one report (as tools/texts/check_pairs.py
// measures the same reports base by base). The partner of each chart
// is the next one; the returns are those of 2026 at the birth place (moments from
// python3-ephem, to the minute); one chart (London, 4 February 1962) holds the Aquarius stellium.
// With QOR_PAIR_REPORTS set to a folder the reports are written there as they are read.
#include "MainWindowFixture.h"

#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Text.h"
#include "interp/Interp.h"
#include "support/Snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace qor::shell {
namespace pair_report_texts_test {
namespace {

const std::string kDeg(1, '\xB0');

struct Place {
    const char* name;
    const char* date;
    const char* time;
    const char* zone;
    int latDeg, latMin;
    char ns;
    int lonDeg, lonMin;
    char ew;
    const char* solar; // the 2026 solar return, UT: date, time
    const char* solarTime;
    const char* lunar; // a lunar return of March 2026, UT
    const char* lunarTime;
};

const Place kCharts[] = {
    {"Moscow", "12.04.1961", "09:07:00", "+03:00", 55, 45, 'N', 37, 37, 'E', "12.04.2026",
     "00:05:00", "17.03.2026", "22:17:00"},
    {"Petersburg", "12.06.1985", "14:30:00", "+04:00", 59, 56, 'N', 30, 19, 'E', "12.06.2026",
     "08:22:00", "20.03.2026", "04:33:00"},
    {"NewYork", "03.09.1994", "08:15:00", "-04:00", 40, 43, 'N', 74, 0, 'W', "03.09.2026",
     "05:56:00", "01.03.2026", "04:04:00"},
    {"London", "04.02.1962", "12:00:00", "+00:00", 51, 30, 'N', 0, 7, 'W', "04.02.2026",
     "00:52:00", "15.03.2026", "06:43:00"},
    {"Novosibirsk", "20.11.1973", "06:40:00", "+07:00", 55, 2, 'N', 82, 55, 'E', "19.11.2026",
     "20:03:00", "04.03.2026", "21:23:00"},
    {"Sydney", "08.03.2001", "18:20:00", "+11:00", 33, 52, 'S', 151, 12, 'E', "08.03.2026",
     "08:55:00", "02.03.2026", "08:48:00"},
};

std::string Angle(int deg, int min, char side, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*d", width, deg);
    char mins[8];
    std::snprintf(mins, sizeof mins, "%02d", min);
    return buf + kDeg + mins + "'" + side;
}

// The sentences of a report's text, each with its words counted: headings ("* ...") and the
// report's head (the lines before the first heading) are no reading text.
std::vector<std::string> Sentences(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool body = false;
    for (const std::string& line : lines) {
        if (line.rfind("* ", 0) == 0 || (!line.empty() && line[0] == '*')) {
            body = true;
            continue;
        }
        if (!body) continue;
        std::string cur;
        for (std::size_t i = 0; i < line.size(); ++i) {
            cur += line[i];
            const char c = line[i];
            // '.', '!', '?' and the ellipsis (0x85) end a sentence before a blank or the end.
            if ((c == '.' || c == '!' || c == '?' || c == '\x85') &&
                (i + 1 == line.size() || line[i + 1] == ' ')) {
                out.push_back(Trim(cur));
                cur.clear();
            }
        }
        if (!Trim(cur).empty()) out.push_back(Trim(cur));
    }
    return out;
}

int WordCount(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    int n = 0;
    while (in >> w)
        if (w != "-" && w != "\x96" && w != "\x97") ++n;
    return n;
}

class PairReportTextsTest : public MainWindowTest {
protected:
    void Confirm(const Place& c, const std::string& date, const std::string& time,
                 const std::string& zone) {
        ConfirmChart(c.name, date, time, zone, Angle(c.latDeg, c.latMin, c.ns, 2),
                     Angle(c.lonDeg, c.lonMin, c.ew, 3));
    }
    // The chart `back` as the background of the natal chart `natal`, read by `method`.
    void Pair(const Place& natal, const std::function<void()>& back, char method,
              const std::string& sex = "", const std::string& partnerSex = "") {
        back();
        AstroDat& s = program->s;
        const PointArray lon = s.PlanetLon;
        const auto rec = s.DatRec1;
        Confirm(natal, natal.date, natal.time, natal.zone);
        for (int p = 1; p <= 40; ++p)
            s.PlanetLonBck[static_cast<std::size_t>(p)] = lon[static_cast<std::size_t>(p)];
        program->Flags.DoubleChart = true;
        s.DynMethod = method;
        s.DatRec2 = rec;
        s.DatRec1[kRecSex] = sex;
        s.DatRec2[kRecSex] = partnerSex;
        test::SnapshotAsPlaced(*program);
    }
    std::vector<std::string> Run(const std::string& item) {
        if (item == "N6") {
            TForm* data = Screen().FindForm("DataForm");
            EXPECT_NE(data, nullptr);
            if (auto* combo = data ? data->Find<TComboBox>("ComboBox") : nullptr)
                combo->SetItemIndex(1);
        }
        program->Commands.RunUICommand("Interp," + item, "");
        auto* w = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        EXPECT_NE(w, nullptr);
        return w ? w->Memo->Lines() : std::vector<std::string>{};
    }
    // Every report of every chart in the current language: name -> lines.
    std::map<std::string, std::vector<std::string>> Reports() {
        std::map<std::string, std::vector<std::string>> out;
        form1->RunItem("TextButton");
        const int n = static_cast<int>(std::size(kCharts));
        for (int i = 0; i < n; ++i) {
            const Place& c = kCharts[i];
            const Place& partner = kCharts[(i + 1) % n];
            Pair(c, [&] { Confirm(partner, partner.date, partner.time, partner.zone); }, ' ', "1",
                 "0");
            out[std::string(c.name) + "-synastry"] = Run("N6");
            Pair(c, [&] { Confirm(c, c.lunar, c.lunarTime, "+00:00"); }, 'L');
            out[std::string(c.name) + "-lunar"] = Run("N5");
            Pair(c, [&] { Confirm(c, c.solar, c.solarTime, "+00:00"); }, 'S');
            out[std::string(c.name) + "-solar"] = Run("NSolar");
        }
        return out;
    }
    void Check(const std::string& lang) {
        const char* dump = std::getenv("QOR_PAIR_REPORTS");
        const auto reports = Reports();
        ASSERT_EQ(reports.size(), 3 * std::size(kCharts));
        for (const auto& [name, lines] : reports) {
            if (dump && *dump) {
                std::ofstream f(fs::path(dump) / (name + "-" + lang + ".txt"), std::ios::binary);
                for (const auto& l : lines) f << l << "\r\n";
            }
            const auto sentences = Sentences(lines);
            EXPECT_GT(sentences.size(), 100u) << name << " " << lang;
            std::map<std::string, int> seen;
            int counted = 0, repeated = 0;
            for (const auto& s : sentences) {
                if (WordCount(s) < 4) continue;
                ++counted;
                if (seen[s]++) ++repeated;
            }
            EXPECT_EQ(repeated, 0) << name << " " << lang << ": " << repeated << " of " << counted;
            for (const auto& [s, times] : seen)
                EXPECT_LE(times, 1) << name << " " << lang << ": " << s;
        }
    }
};

TEST_F(PairReportTextsTest, FewSentencesTwiceInOneReport) {
    Check("ru");
    StartInEnglish();
    ASSERT_TRUE(form1 && form1->Started);
    program->Tech->Clocks.MainClock->SetEnabled(false);
    Check("en");
}

} // namespace
} // namespace pair_report_texts_test
} // namespace qor::shell
