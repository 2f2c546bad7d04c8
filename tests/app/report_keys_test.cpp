// Every interpretation report of one chart reads the same keys of its text bases in both
// languages, the points 15 (Proserpine) and 16 (Chiron) among them: the started program, its
// user bodies loaded as the user-body window loads them, "echo" bases at each base's default file of the language
// whose every section says its base and its key, and the natal report, the one-planet reports
// of the wheel's menu, the transits, the solar and lunar returns and the synastry.
#include "MainWindowFixture.h"

#include "catalogue/Asteroids.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Text.h"
#include "interp/Interp.h"
#include "interp/TextBases.h"
#include "sky/AsteridWindow.h"
#include "sky/SkyData.h"
#include "support/Snapshot.h"

#include <cstdio>
#include <map>
#include <set>

namespace qor::shell {
namespace report_keys_test {
namespace {

using interp::BaseId;
using Keys = std::map<std::string, std::set<std::string>>; // report -> "ECHO base key" lines

const std::string kDeg(1, '\xB0');

class ReportKeysTest : public MainWindowTest {
protected:
    // A natal chart of a fixed moment: 12.04.1961 09:07 +03:00, Moscow.
    void Natal() {
        ConfirmChart("Native", "12.04.1961", "09:07:00", "+03:00", "55" + kDeg + "45'N",
                     " 37" + kDeg + "37'E");
        ASSERT_GE(program->s.NExtra, 2); // Proserpine and Chiron, as at every start
    }
    // The background chart: the natal one with its cusps turned by 15°, so that every body
    // stands on itself across the charts.
    void Background(char method) {
        AstroDat& s = program->s;
        for (int p = 1; p <= 40; ++p) {
            const double turn = (p >= 27 && p <= 38 ? 15 : 0) * kDegToRad;
            s.PlanetLonBck[static_cast<std::size_t>(p)] =
                Angle0To2Pi(s.PlanetLon[static_cast<std::size_t>(p)] + turn);
        }
        program->Flags.DoubleChart = true;
        s.DynMethod = method;
        s.DatRec2 = s.DatRec1;
        s.DatRec1[kRecSex] = "1";
        s.DatRec2[kRecSex] = "0";
        // The reports read the snapshot; without it they would read whichever pass last ran
        // (a deferred repaint lands there only on a slow machine).
        test::SnapshotAsPlaced(*program);
    }
    // Echo bases of the language: every section's body is "ECHO <base> <key>", the base named
    // by its Russian file so that both languages echo alike.
    void WriteEchoBases(bool english) {
        const AspDefTable& page = program->Own<AspectPages>().Table();
        ASSERT_GT(page.AspCount, 4);
        const auto line = [](const std::string& tag, const std::string& key) {
            return "[" + key + "] title\r\nECHO " + tag + " " + key + "\r\n";
        };
        std::map<std::string, std::string> files; // program name -> text
        for (const interp::BaseInfo& b : interp::Bases()) {
            const std::string file = interp::DefaultBaseFile(b.id, english);
            const std::string tag = interp::DefaultBaseFile(b.id, false);
            std::string& text = files[file];
            if (!text.empty()) continue; // a file two bases share holds one kind of key
            switch (b.id) {
            case BaseId::Sign:
            case BaseId::House:
            case BaseId::SunAsc:
            case BaseId::LHHR:
            case BaseId::SHHR:
            case BaseId::LPH:
            case BaseId::SPH:
            case BaseId::SynPH:
                for (int first = 1; first <= 112; first = first == 16 ? 101 : first + 1)
                    for (int second = 1; second <= 12; ++second)
                        text += line(tag, std::to_string(first) + "." + std::to_string(second));
                break;
            case BaseId::Combin:
                for (int p = 1; p <= 16; ++p)
                    for (int z = 1; z <= 12; ++z)
                        for (int h = 1; h <= 12; ++h)
                            text += line(tag, std::to_string(p) + "." + std::to_string(z) + "." +
                                                  std::to_string(h));
                break;
            case BaseId::Aspect:
            case BaseId::B:
            case BaseId::H:
            case BaseId::L:
            case BaseId::LPA:
            case BaseId::LPAR:
            case BaseId::SPA:
            case BaseId::SynPAP:
                for (int p1 = 1; p1 <= 16; ++p1)
                    for (int a = 1; a <= page.AspCount && a <= 99; ++a)
                        for (int p2 = 1; p2 <= 112; p2 = p2 == 16 ? 101 : p2 + 1)
                            text += line(tag, std::to_string(p1) + "." + std::to_string(a) +
                                                  "." + std::to_string(p2));
                break;
            case BaseId::UD:
                for (int h = 1; h <= 12; ++h)
                    for (int k = 1; k <= 12; ++k) {
                        char header[32];
                        std::snprintf(header, sizeof header, "[H%2d H%2d] title", h, k);
                        text += std::string(header) + "\r\nECHO " + tag + " " +
                                std::to_string(h) + "." + std::to_string(k) + "\r\n";
                    }
                break;
            default:
                text = "/ no sections\r\n"; // the other bases: there, and empty
                break;
            }
        }
        for (const auto& [file, text] : files) {
            std::string rel = file;
            for (char& ch : rel)
                if (ch == '\\') ch = '/';
            dir.Write(rel, text);
        }
    }
    std::set<std::string> Echoes() {
        auto* w = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp"));
        std::set<std::string> out;
        if (!w) return out;
        for (const std::string& l : w->Memo->Lines())
            if (l.rfind("ECHO ", 0) == 0) out.insert(l);
        return out;
    }
    Keys AllReports(bool english) {
        Keys keys;
        // The first user row under a name of neither language's body table, as lists saved by
        // earlier versions call it in English: the reports know the body by its number.
        std::vector<std::string> lines = form1->Memo->Lines();
        SetAstField(lines, 4, 1, "Proserpina");
        LoadUserBodies(*program, *program->Find<SkyData>(), lines);
        form1->Memo->SetLines(lines);
        Natal();
        WriteEchoBases(english);
        UICommands& c = program->Commands;
        form1->RunItem("TextButton");
        c.RunUICommand("Interp,Nnatal", "");
        keys["natal"] = Echoes();
        for (int point : {15, 16}) {
            program->Svc.N57Click(point);
            keys["point " + std::to_string(point)] = Echoes();
        }
        const struct {
            const char* name;
            const char* item;
            char method;
        } pairs[] = {{"transits", "Ntrans", ' '},
                     {"solar", "NSolar", 'S'},
                     {"lunar", "N5", 'L'},
                     {"synastry", "N6", ' '}};
        for (const auto& r : pairs) {
            Background(r.method);
            if (std::string(r.item) == "N6") {
                TForm* data = Screen().FindForm("DataForm");
                EXPECT_NE(data, nullptr);
                if (auto* combo = data ? data->Find<TComboBox>("ComboBox") : nullptr)
                    combo->SetItemIndex(1);
            }
            c.RunUICommand(std::string("Interp,") + r.item, "");
            keys[r.name] = Echoes();
        }
        return keys;
    }
};

TEST_F(ReportKeysTest, BothLanguagesReadTheSameKeysWithProserpineAndChiron) {
    const Keys russian = AllReports(false);
    StartInEnglish();
    ASSERT_TRUE(form1 && form1->Started);
    program->Tech->Clocks.MainClock->SetEnabled(false);
    const Keys english = AllReports(true);

    // The keys a report reads of point 15 and 16 (first or last number of the key).
    const auto of = [](const std::set<std::string>& lines, int point) {
        int n = 0;
        const std::string p = std::to_string(point);
        for (const std::string& l : lines) {
            const std::string key = l.substr(l.rfind(' ') + 1);
            if (key.rfind(p + ".", 0) == 0 || key.size() > p.size() &&
                                                  key.compare(key.size() - p.size() - 1,
                                                              p.size() + 1, "." + p) == 0)
                ++n;
        }
        return n;
    };
    ASSERT_EQ(russian.size(), 7u);
    for (const auto& [report, lines] : russian) {
        const auto e = english.find(report);
        ASSERT_NE(e, english.end()) << report;
        EXPECT_FALSE(lines.empty()) << report;
        EXPECT_EQ(lines, e->second) << report;
        // Each report reads keys of both bodies (a one-planet report those of its own).
        for (int point : {15, 16}) {
            if (report.rfind("point", 0) == 0 && report != "point " + std::to_string(point))
                continue;
            EXPECT_GT(of(lines, point), 0) << report << ": " << point;
            EXPECT_GT(of(e->second, point), 0) << report << ": " << point << " in English";
        }
    }
}

} // namespace
} // namespace report_keys_test
} // namespace qor::shell
