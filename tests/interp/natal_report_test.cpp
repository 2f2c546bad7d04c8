// The natal report against facts computed apart from it: "echo" bases whose every section
// names its own key, read for charts whose planets' signs and aspects come from python3-ephem
// (tools/make_natal_report_charts.py), houses from the core's cusps and rulers from the
// classical table. Each fact must be told once, under its house, and nothing else.
#include "NatalReportSupport.h"
#include "support/SourceDirs.h"

#include "core/Chart.h"
#include "core/ChartMoment.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/Ordinals.h"
#include "core/Planets.h"
#include "core/TimeStep.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace qor::interp {
namespace {

using namespace test_support;

struct EphemChart {
    double jd = 0, lat = 0, lon = 0;
    double planet[11] = {}; // degrees, 1..10
};

std::vector<EphemChart> FixtureCharts() {
    std::ifstream in(fs::path(qor::test::FixturesDir()) / "interp" / "natal_charts.txt");
    std::vector<EphemChart> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        if (line.rfind("chart", 0) == 0) {
            std::string word;
            out.emplace_back();
            f >> word >> out.back().jd >> out.back().lat >> out.back().lon;
            continue;
        }
        int p = 0;
        double deg = 0;
        f >> p >> deg;
        if (!out.empty() && p >= 1 && p <= 10) out.back().planet[p] = deg;
    }
    return out;
}

double Separation(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// A hand-set chart beside the fixture ones: equal houses from 20° Libra (so Scorpio, Aquarius
// and Pisces stand on cusps), the sixteen points clear of the cusps and the sign boundaries.
constexpr double kHandSetAsc = 200;
constexpr double kHandSetLon[17] = {0,   15,  47,  23,  347, 203, 95, 265, 310,
                                    130, 293, 178, 358, 243, 61,  75, 128};

const int kAngles[] = {0, 60, 90, 120, 180};
constexpr int kOrb = 6;

class NatalEchoTest : public ReportFrame {
protected:
    void SetUp() override {
        ReportFrame::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadShippedPlanetTerms());
        charts = FixtureCharts();
        ASSERT_EQ(charts.size(), 2u);
    }
    // The program's chart of a fixture moment (first house system, no parallax).
    void Compute(const EphemChart& c) {
        s.ChartLat = c.lat * kDegToRad;
        s.ChartLong = c.lon * kDegToRad;
        s.GeocLat = s.ChartLat;
        s.GeocRadius = 1;
        s.ChartJD = c.jd;
        CalcTimeScales(s);
        ChartOptions opt;
        GeneralOptions gen{.HorParallax = false};
        CalcChart(s, opt, gen, 0);
        s.Moment() = MomentAtJD(s.Moment(), c.jd);
    }
    // Echo bases of one language: each section's body is "ECHO <lang> <reader> <key>".
    void WriteEchoBases(bool english) {
        const TextBaseSettings files = TextBaseSettings::Defaults(english);
        const std::string tag = english ? "en" : "ru";
        const auto echo = [&](const std::string& reader, const std::string& key) {
            return "ECHO " + tag + " " + reader + " " + key + "\n";
        };
        std::string sign, house, comb, aspect, sunAsc, ruler;
        for (int p = 1; p <= 16; ++p)
            for (int z = 1; z <= 12; ++z) {
                const std::string k = std::to_string(p) + "." + std::to_string(z);
                sign += "[" + k + "] sign title " + k + "\n" + echo("sign", k);
                house += "[" + k + "] house title " + k + "\n" + echo("house", k);
                for (int h = 1; h <= 12; ++h) {
                    const std::string k3 = k + "." + std::to_string(h);
                    comb += "[" + k3 + "] comb title " + k3 + "\n" + echo("comb", k3);
                }
            }
        for (int h = 1; h <= 12; ++h)
            for (int z = 1; z <= 12; ++z) {
                const std::string k = std::to_string(h) + "." + std::to_string(z);
                sign += "[" + std::to_string(100 + h) + "." + std::to_string(z) + "] cusp title " +
                        k + "\n" + echo("cusp", k);
                char header[40];
                std::snprintf(header, sizeof header, "[H%2d H%2d] ruler title %d.%d", h, z, h, z);
                ruler += std::string(header) + "\n" + echo("ruler", k);
            }
        for (int p = 1; p <= 16; ++p)
            for (int q = p + 1; q <= 16; ++q)
                for (int a = 1; a <= 5; ++a) {
                    const std::string k =
                        std::to_string(p) + "." + std::to_string(a) + "." + std::to_string(q);
                    aspect += "[" + k + "]\n" + echo("aspect", k);
                }
        for (int z = 1; z <= 12; ++z) {
            if (z == 1 || z == 7) sunAsc += z == 1 ? "{Fire and earth}\n" : "{Air and water}\n";
            for (int y = 1; y <= 12; ++y) {
                const std::string k = std::to_string(z) + "." + std::to_string(y);
                sunAsc += "[" + k + "] sun asc " + k + "\n" + echo("sunasc", k);
            }
        }
        Base(files[BaseId::Sign].file, "/ echo base\n" + sign);
        Base(files[BaseId::House].file, house);
        Base(files[BaseId::Combin].file, comb);
        Base(files[BaseId::Aspect].file, aspect);
        Base(files[BaseId::SunAsc].file, sunAsc);
        Base(files[BaseId::UD].file, ruler);
    }
    // The facts of a fixture chart, house by house, as the echo bases say them.
    std::map<int, std::vector<std::string>> Expected(const EphemChart& c, const std::string& tag) {
        std::map<int, std::vector<std::string>> facts;
        const auto cusp = [&](int h) {
            return s.PlanetLon[static_cast<std::size_t>(26 + h)] / kDegToRad;
        };
        const auto signOf = [](double deg) { return static_cast<int>(std::floor(deg / 30)) + 1; };
        const auto houseOf = [&](double deg) {
            for (int h = 1; h <= 12; ++h) {
                const double from = cusp(h), to = cusp(h % 12 + 1);
                const double span = std::fmod(to - from + 360, 360);
                if (std::fmod(deg - from + 360, 360) < span) return h;
            }
            return 0;
        };
        const auto fact = [&](int h, const std::string& reader, const std::string& key) {
            facts[h].push_back("ECHO " + tag + " " + reader + " " + key);
        };
        int house[11] = {};
        for (int p = 1; p <= 10; ++p) {
            const double deg = c.planet[p];
            // The fixture keeps every planet clear of sign boundaries and cusps.
            const double inSign = std::fmod(deg, 30);
            EXPECT_TRUE(inSign > 2 && inSign < 28) << p;
            for (int h = 1; h <= 12; ++h) EXPECT_GT(Separation(deg, cusp(h)), 2) << p << " " << h;
            house[p] = houseOf(deg);
            const std::string ps = std::to_string(p) + "." + std::to_string(signOf(deg));
            fact(house[p], "sign", ps);
            fact(house[p], "house", std::to_string(p) + "." + std::to_string(house[p]));
            fact(house[p], "comb", ps + "." + std::to_string(house[p]));
        }
        for (int p = 1; p <= 10; ++p)
            for (int q = p + 1; q <= 10; ++q) {
                const double sep = Separation(c.planet[p], c.planet[q]);
                for (int a = 0; a < 5; ++a) {
                    const double off = std::fabs(sep - kAngles[a]);
                    EXPECT_GT(std::fabs(off - kOrb), 0.5)
                        << p << " " << q; // clear of the orb's edge
                    if (off <= kOrb)
                        fact(house[p], "aspect",
                             std::to_string(p) + "." + std::to_string(a + 1) + "." +
                                 std::to_string(q));
                }
            }
        for (int h = 1; h <= 12; ++h) {
            const int z = signOf(cusp(h));
            fact(h, "cusp", std::to_string(h) + "." + std::to_string(z));
            fact(h, "ruler", std::to_string(h) + "." + std::to_string(house[ClassicalRuler(z)]));
        }
        fact(1, "sunasc",
             std::to_string(signOf(c.planet[1])) + "." + std::to_string(signOf(cusp(1))));
        for (auto& [h, v] : facts) std::sort(v.begin(), v.end());
        return facts;
    }
    // The report's "ECHO" lines by house, and the lines of each house.
    void Told(std::map<int, std::vector<std::string>>& echo,
              std::map<int, std::vector<std::string>>& lines) {
        int h = 0;
        const std::string word = s.EnglishMode ? " HOUSE" : Cp(" ДОМ");
        for (const std::string& l : Lines()) {
            for (int k = 1; k <= 12; ++k)
                if (l == RomanNumeral(k) + word) {
                    // the empty line before a heading is the heading's
                    if (!lines[h].empty() && lines[h].back().empty()) lines[h].pop_back();
                    h = k;
                }
            lines[h].push_back(l);
            if (l.rfind("ECHO", 0) == 0) echo[h].push_back(l);
        }
        for (auto& [k, v] : echo) std::sort(v.begin(), v.end());
    }

    // The shipped text bases under the program folder and the shipped natal aspect page.
    void UseShippedBasesAndPage() {
        fs::create_directory_symlink(fs::path(qor::test::SourceDir()) / "data" / "Txt",
                                     dir / "Txt");
        std::vector<std::string> pageLines;
        ASSERT_TRUE(ReadTextLines(ResolvePath(fs::path(qor::test::SourceDir()) / "data",
                                              Cp("Aspects\\Натал.asp")),
                                  pageLines)
                        .ok());
        ReadAspectTable(page, pageLines);
        PrepareAspectWindows(page);
    }

    // Fixture chart c, or past the fixture charts a hand-set one (equal houses from `asc`
    // degrees, the sixteen points at `lon`), with Proserpine and Chiron as the first two extra
    // bodies.
    void ChartOrHandSet(std::size_t c, double asc, const double (&lon)[17]) {
        if (c < charts.size()) {
            Compute(charts[c]);
        } else {
            EqualHouses(asc);
            for (int p = 1; p <= 16; ++p) Put(p, lon[p]);
        }
        s.NExtra = 2;
        Put(15, c == charts.size() ? lon[15] : 123.4);
        Put(16, c == charts.size() ? lon[16] : 301.7);
    }

    std::vector<EphemChart> charts;
};

TEST_F(NatalEchoTest, EveryFactOnceUnderItsHouseInBothLanguages) {
    const std::string notShown(6, '\x97');
    for (int i = 0; i < 2; ++i) {
        const bool english = i == 1;
        s.EnglishMode = english;
        MakeWriter();
        w->Settings[BaseId::Stars].on = false; // no star catalogue here
        WriteEchoBases(false);
        WriteEchoBases(true);
        const EphemChart& c = charts[static_cast<std::size_t>(i)];
        Compute(c);
        ReportChart chart = Chart(std::string(10, '|') + notShown);
        // The facts of the fixture are the ten planets': no other point takes part.
        for (std::size_t a = 11; a <= 40; ++a)
            for (std::size_t b = 1; b <= 40; ++b) chart.aspects[a][b] = chart.aspects[b][a] = 0;
        ChartReports r(*w, chart);
        w->Run([&] { r.Natal(); });
        EXPECT_TRUE(r.Misses.empty()) << r.Misses.front();
        EXPECT_TRUE(Messages().empty()) << Messages().front();

        const std::string tag = english ? "en" : "ru";
        auto expected = Expected(c, tag);
        std::map<int, std::vector<std::string>> echo, lines;
        Told(echo, lines);
        EXPECT_TRUE(echo[0].empty()); // nothing before the first house
        for (int h = 1; h <= 12; ++h) EXPECT_EQ(echo[h], expected[h]) << "house " << h;

        // The header: the messages with the name, the moment and the place.
        const auto head = lines[0];
        ASSERT_GE(head.size(), 4u);
        EXPECT_EQ(head[0], GetMsgText(s, 126));
        EXPECT_EQ(head[1], GetMsgText(s, 127, "Name"));
        EXPECT_EQ(head[3], GetMsgText(s, 130, "City"));
        EXPECT_NE(head[2].find(IntToStrW(s.ChartDay, 3) + "-" + IntToStrZ(s.ChartMonth, 2) + "-" +
                               std::to_string(s.ChartYear)),
                  std::string::npos);

        // A house without planets: its heading, the cusp's text and the ruler's, nothing more.
        int emptyHouses = 0;
        for (int h = 1; h <= 12; ++h) {
            const auto& e = expected[h];
            const bool planets = std::any_of(e.begin(), e.end(), [](const std::string& f) {
                return f.find(" house ") != std::string::npos;
            });
            if (planets || h == 1) continue;
            ++emptyHouses;
            const auto& l = lines[h];
            ASSERT_EQ(l.size(), 7u) << "house " << h;
            EXPECT_EQ(l[1], "") << "house " << h;
            EXPECT_EQ(l[2].rfind("* cusp title", 0), 0u) << l[2];
            EXPECT_EQ(l[5].rfind("* ", 0), 0u) << l[5];
            EXPECT_NE(l[5].find(" - ruler title " + std::to_string(h) + "."), std::string::npos)
                << l[5];
        }
        EXPECT_GT(emptyHouses, 0);
    }
}

TEST_F(NatalEchoTest, HeadingsOfThePlanetsInEachLanguage) {
    struct Case {
        bool english;
        std::vector<std::string> want;
    };
    // Chart 1 (the Sun at 11° Cancer): names, signs and houses as words.
    const Case cases[] = {
        {false, {"СОЛНЦЕ", "* Солнце в знаке Рак", "* Солнце в IX доме"}},
        {true, {"SUN", "* Sun in Cancer", "* Sun in the IX house"}},
    };
    for (const Case& c : cases) {
        s.EnglishMode = c.english;
        MakeWriter();
        WriteEchoBases(c.english);
        Compute(charts[0]);
        const ReportChart chart = Chart(std::string(10, '|'));
        ChartReports r(*w, chart);
        const int h = r.HouseOf(1);
        w->Run([&] { r.Natal(); });
        const auto lines = Lines();
        std::vector<std::string> want;
        for (const auto& x : c.want) want.push_back(Cp(x));
        // the house of the Sun from the core's cusps, in the heading
        const std::string houseHeading = want[2];
        ASSERT_NE(houseHeading.find("IX"), std::string::npos);
        want[2].replace(want[2].find("IX"), 2, c.english ? EnglishOrdinal(h) : RomanNumeral(h));
        for (const auto& x : want)
            EXPECT_NE(std::find(lines.begin(), lines.end(), x), lines.end()) << Cp1251ToUtf8(x);
        // an aspect heading: its name in the report's language, the two points and their distance
        const std::vector<std::string> names =
            c.english ? std::vector<std::string>{"Trine", "Square", "Sextile", "Conjunction",
                                                 "Opposition"}
                      : std::vector<std::string>{Cp("Трин"), Cp("Квадрат"), Cp("Секстиль"),
                                                 Cp("Соединение"), Cp("Оппозиция")};
        const auto aspect = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return l.rfind("* " + n + " ", 0) == 0;
            });
        });
        ASSERT_NE(aspect, lines.end());
        EXPECT_NE(aspect->find(" - "), std::string::npos);
        EXPECT_EQ(aspect->substr(aspect->size() - 2), std::string(1, kDegreeSign) + ")");
    }
}

// The shipped house-ruler texts through the natal report, both languages, both fixture charts
// and the hand-set one, with a dignity grid that gives Scorpio, Aquarius and Pisces their modern
// co-rulers: each house gets one ruler text per ruler of its cusp's sign, titled for that house.
TEST_F(NatalEchoTest, ShippedRulerTextsForEveryRulerOfTheHouse) {
    fs::create_directory_symlink(fs::path(qor::test::SourceDir()) / "data" / "Txt", dir / "Txt");
    const auto rules = [](int sign, int body) {
        return ClassicalRuler(sign) == body || (sign == 8 && body == 10) ||
               (sign == 11 && body == 8) || (sign == 12 && body == 9);
    };
    const char* ord[] = {"",    "1st", "2nd", "3rd",  "4th",  "5th", "6th",
                         "7th", "8th", "9th", "10th", "11th", "12th"};
    int twoRulers = 0;
    for (bool english : {false, true})
        for (std::size_t c = 0; c <= charts.size(); ++c) {
            s.EnglishMode = english;
            MakeWriter();
            ChartOrHandSet(c, kHandSetAsc, kHandSetLon);
            ReportChart chart = Chart(std::string(10, '|'));
            chart.rules = rules;
            ChartReports r(*w, chart);
            w->Run([&] { r.Natal(); });
            for (const std::string& miss : r.Misses)
                EXPECT_NE(miss.rfind("HouseRuler", 0), 0u) << miss;
            const auto lines = Lines();
            for (int h = 1; h <= 12; ++h) {
                const double cusp = s.PlanetLon[static_cast<std::size_t>(26 + h)] / kDegToRad;
                const int sign = static_cast<int>(std::floor(cusp / 30)) + 1;
                int rulers = 0;
                for (int body = 1; body <= 16; ++body) rulers += rules(sign, body) ? 1 : 0;
                twoRulers += rulers == 2;
                const std::string title =
                    english ? " - Ruler of the " + std::string(ord[h]) + " house in the "
                            : Cp(" - Управитель ") + RomanNumeral(h) + Cp(" дома в ");
                const auto told = std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
                    return l.rfind("* ", 0) == 0 && l.find(title) != std::string::npos;
                });
                EXPECT_EQ(told, rulers) << "house " << h << (english ? " (English)" : "");
            }
        }
    EXPECT_GE(twoRulers, 6); // the hand-set chart alone has three in each language
}

// The keys whose sections a base being written does not have yet: the numbers its sources
// mark "pending", by the base's file ("Txt/Verlin/house.txt").
std::map<std::string, std::set<int>> PendingKeys() {
    std::map<std::string, std::set<int>> out;
    const fs::path texts = fs::path(qor::test::SourceDir()) / "tools" / "texts";
    for (const auto& entry : fs::directory_iterator(texts)) {
        const fs::path json = entry.path() / "base.json";
        if (!fs::exists(json)) continue;
        const std::string text = TempDir::Read(json);
        std::smatch m;
        if (!std::regex_search(text, m, std::regex("\"file\"\\s*:\\s*\"([^\"]+)\""))) continue;
        std::set<int>& pending = out[m[1].str()];
        const std::regex list("\"pending\"\\s*:\\s*\\[([^\\]]*)\\]");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), list);
             it != std::sregex_iterator(); ++it) {
            std::istringstream numbers(std::regex_replace((*it)[1].str(), std::regex(","), " "));
            for (int n; numbers >> n;) pending.insert(n);
        }
    }
    return out;
}

// The shipped combination texts through the natal report, both languages, for both fixture
// charts and a hand-set chart holding all sixteen points: every point gets the one text of its
// own sign and house, titled with its name, sign and house in the report's language.
TEST_F(NatalEchoTest, ShippedCombinationTextsForEveryPoint) {
    fs::create_directory_symlink(fs::path(qor::test::SourceDir()) / "data" / "Txt", dir / "Txt");
    const std::set<int> pending = PendingKeys()["Txt/combin.txt"];
    const char* enPoint[] = {"",           "Sun",        "Moon",       "Mercury",    "Venus",
                             "Mars",       "Jupiter",    "Saturn",     "Uranus",     "Neptune",
                             "Pluto",      "North Node", "South Node", "Black Moon", "White Moon",
                             "Proserpine", "Chiron"};
    const char* ruPoint[] = {
        "",           "Солнце",      "Луна",       "Меркурий",   "Венера", "Марс",
        "Юпитер",     "Сатурн",      "Уран",       "Нептун",     "Плутон", "Северный узел",
        "Южный узел", "Чёрная Луна", "Белая Луна", "Прозерпина", "Хирон"};
    const char* enSign[] = {"",          "Aries",    "Taurus", "Gemini",  "Cancer",
                            "Leo",       "Virgo",    "Libra",  "Scorpio", "Sagittarius",
                            "Capricorn", "Aquarius", "Pisces"};
    const char* ruSign[] = {"",           "в Овне",    "в Тельце", "в Близнецах", "в Раке",
                            "во Льве",    "в Деве",    "в Весах",  "в Скорпионе", "в Стрельце",
                            "в Козероге", "в Водолее", "в Рыбах"};
    const char* ord[] = {"",    "1st", "2nd", "3rd",  "4th",  "5th", "6th",
                         "7th", "8th", "9th", "10th", "11th", "12th"};
    std::set<int> pointsTold;
    for (bool english : {false, true})
        for (std::size_t c = 0; c <= charts.size(); ++c) {
            s.EnglishMode = english;
            MakeWriter();
            ChartOrHandSet(c, kHandSetAsc, kHandSetLon);
            const ReportChart chart = Chart();
            ChartReports r(*w, chart);
            w->Run([&] { r.Natal(); });
            for (const std::string& miss : r.Misses)
                if (miss.rfind("Combination", 0) == 0)
                    EXPECT_TRUE(pending.count(std::stoi(miss.substr(12)))) << miss;
            const auto lines = Lines();
            for (int p = 1; p <= 16; ++p) {
                const int key = chart.keyOf[static_cast<std::size_t>(p)];
                if (!key || pending.count(key)) continue;
                ASSERT_EQ(key, p);
                const int sign = static_cast<int>(std::floor(
                                     s.PlanetLon[static_cast<std::size_t>(p)] / kDegToRad / 30)) +
                                 1;
                const int h = r.HouseOf(p);
                const std::string title = english
                                              ? "* " + std::string(enPoint[p]) + " in " +
                                                    enSign[sign] + " in the " + ord[h] + " house"
                                              : "* " + Cp(ruPoint[p]) + " " + Cp(ruSign[sign]) +
                                                    Cp(" в ") + RomanNumeral(h) + Cp(" доме");
                EXPECT_EQ(std::count(lines.begin(), lines.end(), title), 1)
                    << Cp1251ToUtf8(title) << " chart " << c;
                pointsTold.insert(p);
            }
        }
    // every point not pending was told at least once
    for (int p = 1; p <= 16; ++p)
        if (!pending.count(p)) EXPECT_TRUE(pointsTold.count(p)) << p;
    EXPECT_FALSE(pointsTold.empty());
}

// The shipped bases through the real report for both fixture charts in both languages, every
// point shown, the shipped aspect page: no lookup in a base that exists finds nothing (but
// for the keys a base being written marks pending).
TEST_F(NatalEchoTest, ShippedBasesHaveEveryKeyTheReportLooksUp) {
    ASSERT_NO_FATAL_FAILURE(UseShippedBasesAndPage());
    const auto pending = PendingKeys();
    const std::map<std::string, BaseId> baseOf = {
        {"PlanetSign", BaseId::Sign},   {"HouseSign", BaseId::Hsign},
        {"PlanetHouse", BaseId::House}, {"Combination", BaseId::Combin},
        {"SunAsc", BaseId::SunAsc},     {"HouseRuler", BaseId::UD},
        {"Aspects", BaseId::Aspect}};
    int basesRead = 0;
    for (bool english : {false, true})
        for (const EphemChart& c : charts) {
            s.EnglishMode = english;
            MakeWriter();
            Compute(c);
            const ReportChart chart = Chart();
            ChartReports r(*w, chart);
            w->Run([&] { r.Natal(); });
            for (const std::string& miss : r.Misses) {
                const std::string reader = miss.substr(0, miss.find(' '));
                const int first = std::stoi(miss.substr(miss.find(' ') + 1));
                ASSERT_TRUE(baseOf.count(reader)) << miss;
                std::string file = TextBaseSettings::Defaults(false)[baseOf.at(reader)].file;
                std::replace(file.begin(), file.end(), '\\', '/');
                const auto p = pending.find(file);
                if (p != pending.end() && p->second.count(first)) continue;
                ADD_FAILURE() << miss << (english ? " (English)" : "");
            }
            for (BaseId id : {BaseId::Sign, BaseId::House, BaseId::Combin, BaseId::Aspect,
                              BaseId::SunAsc, BaseId::UD})
                basesRead += fs::exists(BasePath(s, w->Settings[id].file));
        }
    EXPECT_GT(basesRead, 0); // at least the signs are shipped
}

// The shipped aspect base through the aspect text of every aspected pair of a chart, the
// Ascendant and the MC included, in both languages: the fixture charts and a hand-set one that
// holds the rare aspects the default orbs still allow (Mercury on the Sun, Venus a semisquare
// from it) and the Ascendant a square from the MC. A pair the orbs let happen without its
// section, or a section read in the other language, fails.
TEST_F(NatalEchoTest, ShippedAspectBaseTellsEveryAspectOfTheChart) {
    ASSERT_NO_FATAL_FAILURE(UseShippedBasesAndPage());
    // the hand-set chart: the Ascendant at 0° Aries, the MC at 270°
    const double lon[17] = {0,   100, 200, 108, 145, 10,  250, 300, 40,
                            330, 220, 60,  240, 160, 183, 75,  128};
    const std::vector<int> keyed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 27, 36};
    int told = 0;
    for (bool english : {false, true})
        for (std::size_t c = 0; c <= charts.size(); ++c) {
            s.EnglishMode = english;
            MakeWriter();
            ChartOrHandSet(c, 0, lon);
            minorAspects = true; // every aspect of the page, the minor ones too
            const ReportChart chart = Chart();
            ASSERT_EQ(chart.keyOf[15], 15);
            ASSERT_EQ(chart.keyOf[16], 16);
            if (c == charts.size()) {
                EXPECT_EQ(chart.aspects[1][3], 1);   // Mercury on the Sun
                EXPECT_EQ(chart.aspects[1][4], 5);   // Venus a semisquare from the Sun
                EXPECT_EQ(chart.aspects[27][36], 8); // the Ascendant square the MC
                EXPECT_EQ(chart.aspects[11][12], 14);
            }
            ChartReports r(*w, chart);
            for (std::size_t i = 0; i < keyed.size(); ++i)
                for (std::size_t j = i + 1; j < keyed.size(); ++j) {
                    const int p = keyed[i], q = keyed[j];
                    if (!chart.aspects[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)])
                        continue;
                    std::vector<std::string> lines;
                    w->Run([&] { lines = r.AspectText(q, p); });
                    ASSERT_GE(lines.size(), 3u) << p << "-" << q << (english ? " (English)" : "");
                    const bool cyrillic =
                        std::any_of(lines[2].begin(), lines[2].end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) >= 0xC0; });
                    EXPECT_EQ(cyrillic, !english) << p << "-" << q;
                    ++told;
                }
        }
    EXPECT_GT(told, 100);
}

} // namespace
} // namespace qor::interp
