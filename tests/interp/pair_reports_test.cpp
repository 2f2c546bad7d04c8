// The reports of a double chart: transits, the lunar and solar returns and synastry, from the
// text window's menu. The charts are python3-ephem's places of two moments
// (tests/fixtures/interp/pair_charts.txt); "echo" bases written here give every key a section
// that says the key, so the aspects a report finds can be compared with those computed here
// from the same places.
#include "InterpWindowFixture.h"
#include "NatalReportSupport.h"
#include "shell/AspectPageModel.h"
#include "shell/Settings.h"
#include "shell/ChartKind.h"
#include "support/SourceDirs.h"

#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/Ordinals.h"
#include "core/Text.h"
#include "interp/PairTexts.h"
#include "support/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace qor::interp {
namespace {

using Key = std::tuple<int, int, int>; // p1, aspect, p2

class PairReportsTest : public InterpWindowTest {
protected:
    void SetUp() override {
        InterpWindowTest::SetUp();
        Charts("transit");
    }
    // The pair's charts; `swap` makes the fixture's outer chart the main (inner) one.
    void Charts(const std::string& pair, bool swap = false) {
        std::ifstream in(fs::path(qor::test::FixturesDir()) / "interp" / "pair_charts.txt");
        ASSERT_TRUE(in);
        std::string line, name, chart;
        double jd;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            if (!(f >> name >> chart >> jd) || name != pair) continue;
            const bool inner = (chart == "inner") != swap;
            PointArray& lon = inner ? S().PlanetLon : S().PlanetLonBck;
            for (int p = 1; p <= 10; ++p) {
                double deg;
                f >> deg;
                inner_outer[inner ? 0 : 1][p] = deg;
                lon[static_cast<std::size_t>(p)] = deg * kDegToRad;
            }
        }
        // Points 11..16 far from everything; equal houses, the outer chart's 45° on.
        for (int p = 11; p <= 16; ++p) S().PlanetLon[p] = S().PlanetLonBck[p] = -1000;
        for (int h = 1; h <= 12; ++h) {
            S().PlanetLon[static_cast<std::size_t>(26 + h)] = (h - 1) * 30 * kDegToRad;
            S().PlanetLonBck[static_cast<std::size_t>(26 + h)] =
                ((h - 1) * 30 + 45) % 360 * kDegToRad;
        }
        P().Own<shell::AspectPages>().Take(test_support::MajorPageLines(6));
        P().Flags.DoubleChart = true;
        S().DynMethod = ' ';
        S().DatRec1[kRecName] = "Native";
        S().DatRec1[kRecZone] = "+03:00";
        S().DatRec1[kRecCity] = "Moscow";
        S().DatRec2[kRecDate] = "01.06.2024";
        S().DatRec2[kRecTime] = "00:00:00";
        S().DatRec2[kRecZone] = "+00:00";
        S().DatRec2[kRecLat] = Cp("51°28'N");
        S().DatRec2[kRecLong] = Cp("  0°00'W");
        S().DatRec2[kRecCity] = "London";
        S().ChartYear = 1990;
        S().ChartMonth = 3;
        S().ChartDay = 15;
        S().ChartHour = 15;
        test::SnapshotAsPlaced(P());
    }
    // The aspect 1..5 of the page between two longitudes well inside its orb (4° of 6), 0 well
    // outside every orb (8° away), -1 in between.
    static int AspectOf(double a, double b) {
        double d = std::fabs(std::fmod(a - b + 720, 360));
        if (d > 180) d = 360 - d;
        const int angles[] = {0, 60, 90, 120, 180};
        double nearest = 999;
        for (int i = 0; i < 5; ++i) {
            if (std::fabs(d - angles[i]) < 4) return i + 1;
            nearest = std::min(nearest, std::fabs(d - angles[i]));
        }
        return nearest > 8 ? 0 : -1;
    }
    void Base(const std::string& rel, const std::string& text) { dir.Write(rel, test::CrLf(text)); }
    // Every aspect key [p1.a.p2] of points 1..10 with an echo line, p1 first, then a, then p2.
    void EchoAspects(const std::string& rel, const std::string& extra = {}) {
        std::string text = extra;
        for (int p1 = 1; p1 <= 10; ++p1)
            for (int a = 1; a <= 5; ++a)
                for (int p2 = 1; p2 <= 10; ++p2) {
                    const std::string k =
                        std::to_string(p1) + "." + std::to_string(a) + "." + std::to_string(p2);
                    text += "[" + k + "]\nEcho " + k + "\n";
                }
        Base(rel, text);
    }
    // The echoed keys of the window's text, in order.
    std::vector<Key> Echoes() {
        std::vector<Key> keys;
        for (const auto& l : interp->Memo->Lines()) {
            int p1, a, p2;
            if (std::sscanf(l.c_str(), "Echo %d.%d.%d", &p1, &a, &p2) == 3)
                keys.push_back({p1, a, p2});
        }
        return keys;
    }
    // The cross aspects of radix point i (inner) and outer point j: well inside (a) and well
    // outside (0).
    void CrossExpectations(std::map<std::pair<int, int>, int>& want) {
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j)
                want[{i, j}] = AspectOf(inner_outer[0][i], inner_outer[1][j]);
    }
    // The echoed keys match the expectations: each aspect well inside its orb once, none well
    // outside; grouped by the radix point in increasing order.
    void CheckCross(bool radixFirst) {
        std::map<std::pair<int, int>, int> want;
        CrossExpectations(want);
        const auto echoes = Echoes();
        std::map<std::pair<int, int>, int> seen;
        int lastRadix = 0;
        for (const auto& [p1, a, p2] : echoes) {
            const int radix = radixFirst ? p1 : p2, outer = radixFirst ? p2 : p1;
            EXPECT_GE(radix, lastRadix) << "grouped by the radix point";
            lastRadix = radix;
            const int expected = want[std::make_pair(radix, outer)];
            EXPECT_NE(expected, 0) << radix << " " << a << " " << outer;
            if (expected > 0) EXPECT_EQ(expected, a);
            ++seen[std::make_pair(radix, outer)];
        }
        int inside = 0;
        for (const auto& [pair, a] : want)
            if (a > 0) {
                ++inside;
                EXPECT_EQ(seen[pair], 1) << pair.first << " " << pair.second;
            }
        EXPECT_GT(inside, 5);
    }
    double inner_outer[2][11] = {};
};

TEST_F(PairReportsTest, TransitsFindEveryCrossAspectOnceUnderItsRadixPoint) {
    EchoAspects("Txt/Transit/B_trans.txt");
    Cmd("Interp,Ntrans", "");
    const auto lines = interp->Memo->Lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], GetMsgText(S(), 146));
    EXPECT_EQ(lines[1], "Native");
    EXPECT_EQ(lines[2], " 15-03-1990    15:00:00 (+03:00)   Moscow");
    EXPECT_EQ(lines[3], GetMsgText(S(), 147));
    EXPECT_EQ(lines[4], "  1-06-2024     0:00:00 (+00:00)   London");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], Cp("------------- БИЗНЕС ------------------"));
    CheckCross(true);
    // Health and love are off by default: one block.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("-------------", 0) == 0; }),
              1);
}

// Health and love blocks when switched on, in English; a missing base writes only its title.
TEST_F(PairReportsTest, TheThreeBlocksInEnglish) {
    Make(true);
    Charts("transit");
    EchoAspects("Txt/Transit/B_trans-e.txt");
    EchoAspects("Txt/Transit/L_trans-e.txt");
    intSet->Switches[static_cast<std::size_t>(BaseId::H)]->setChecked(true);
    intSet->Switches[static_cast<std::size_t>(BaseId::L)]->setChecked(true);
    Cmd("Interp,Ntrans", "");
    const auto lines = interp->Memo->Lines();
    std::vector<std::string> rules;
    for (const auto& l : lines)
        if (l.rfind("-------------", 0) == 0) rules.push_back(l);
    EXPECT_EQ(rules, (std::vector<std::string>{"------------- BUSINESS ------------------",
                                               "------------- HEALTH ----------------",
                                               "------------- LOVE, FAMILY -----------"}));
    EXPECT_EQ(lines[0], "Computer's interpretation of transits");
    EXPECT_EQ(lines[3], "Transits for:");
    ASSERT_EQ(dialogs.Messages().size(), 1u); // the health base is missing
    EXPECT_NE(dialogs.Messages()[0].find("H_trans-e.txt"), std::string::npos);
}

// The shipped transit bases through the real report with their blocks on, in both languages,
// for two pairs of charts and a page of the fourteen aspects with a 2° orb: every cross
// aspect well inside its orb (1°) has its section, heading and text, in each block, read
// from the base of the report's language; none well outside every orb (3°) has one.
TEST_F(PairReportsTest, ShippedTransitBasesTellEveryCrossAspect) {
    struct Theme {
        BaseId base;
        const char* file;
    };
    const Theme themes[] = {{BaseId::B, "B_trans"}, {BaseId::H, "H_trans"}, {BaseId::L, "L_trans"}};
    const int angles[] = {0, 30, 36, 40, 45, 60, 72, 90, 108, 120, 135, 144, 150, 180};
    std::vector<std::string> page;
    for (int i = 0; i < 14; ++i) {
        std::string line = "A" + std::to_string(angles[i]) + "; " + std::to_string(48 + i) + ";M;" +
                           std::to_string(angles[i]) + ".00;";
        for (int c = 0; c < kPointClasses; ++c) line += "2;";
        page.push_back(line + "0;0");
    }
    int told = 0;
    for (const bool english : {false, true})
        for (const char* pair : {"transit", "transit2"}) {
            Make(english);
            Charts(pair);
            fs::create_directory_symlink(fs::path(qor::test::SourceDir()) / "data" / "Txt",
                                         dir / "Txt");
            P().Own<shell::AspectPages>().Take(page);
            test::SnapshotAsPlaced(P());
            for (const Theme& t : themes)
                intSet->Switches[static_cast<std::size_t>(t.base)]->setChecked(true);
            Cmd("Interp,Ntrans", "");
            fs::remove(dir / "Txt");
            // the report's lines block by block, each block after its rule line
            std::vector<std::vector<std::string>> blocks;
            for (const auto& l : interp->Memo->Lines()) {
                if (l.rfind("-------------", 0) == 0)
                    blocks.emplace_back();
                else if (!blocks.empty())
                    blocks.back().push_back(l);
            }
            ASSERT_EQ(blocks.size(), std::size(themes)) << pair;
            EXPECT_TRUE(dialogs.Messages().empty());
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                const std::string file = std::string(qor::test::SourceDir()) +
                                         "/data/Txt/Transit/" + std::string(themes[b].file) +
                                         (english ? "-e" : "") + ".txt";
                const std::string base = test::TempDir::Read(file);
                ASSERT_FALSE(base.empty()) << file;
                const auto& lines = blocks[b];
                // the headings of the sections between points 1..10 (the fixture's points)
                std::set<std::string> titles;
                for (std::size_t at = base.find("\r\n["); at != std::string::npos;
                     at = base.find("\r\n[", at + 2)) {
                    int k = 0, a = 0, q = 0, n = 0;
                    if (std::sscanf(base.c_str() + at + 3, "%d.%d.%d] %n", &k, &a, &q, &n) == 3 &&
                        n > 0 && k <= 10 && q <= 10)
                        titles.insert("* " + base.substr(at + 3 + static_cast<std::size_t>(n),
                                                         base.find("\r\n", at + 2) - at - 3 -
                                                             static_cast<std::size_t>(n)));
                }
                ASSERT_EQ(titles.size(), 10u * 14u * 10u);
                int headings = 0, inside = 0, between = 0;
                for (const auto& l : lines) headings += titles.count(l) > 0;
                for (int k = 1; k <= 10; ++k)
                    for (int q = 1; q <= 10; ++q) {
                        double d =
                            std::fabs(std::fmod(inner_outer[0][k] - inner_outer[1][q] + 720, 360));
                        if (d > 180) d = 360 - d;
                        int a = 0;
                        double nearest = 999;
                        for (int i = 0; i < 14; ++i)
                            if (std::fabs(d - angles[i]) < nearest) {
                                nearest = std::fabs(d - angles[i]);
                                a = angles[i];
                            }
                        if (nearest > 3) continue;
                        if (nearest > 1) {
                            ++between;
                            continue;
                        }
                        ++inside;
                        // the section [k.aaa.q] of the shipped file: its title and its text
                        char key[32];
                        std::snprintf(key, sizeof key, "\r\n[%d.%03d.%d] ", k, a, q);
                        const std::size_t at = base.find(key);
                        ASSERT_NE(at, std::string::npos) << file << key + 2;
                        const std::size_t title = at + std::strlen(key);
                        const std::size_t eol = base.find("\r\n", title);
                        const std::string heading = "* " + base.substr(title, eol - title);
                        const std::string text =
                            base.substr(eol + 2, base.find("\r\n", eol + 2) - eol - 2);
                        const auto h = std::find(lines.begin(), lines.end(), heading);
                        ASSERT_NE(h, lines.end()) << file << " " << heading;
                        ASSERT_NE(h + 1, lines.end());
                        // The section's own sentences as written; a shared one (a wording of
                        // a set of the base) may have given way to another wording.
                        for (std::string_view sentence : SplitSentences(text)) {
                            const std::string one(sentence);
                            if (base.find("\r\n/= " + one + "\r\n") != std::string::npos ||
                                base.find("\r\n/+ " + one + "\r\n") != std::string::npos)
                                continue;
                            EXPECT_NE((h + 1)->find(one), std::string::npos) << heading;
                        }
                        const bool cyrillic = std::any_of(text.begin(), text.end(), [](char c) {
                            return static_cast<unsigned char>(c) >= 0xC0;
                        });
                        EXPECT_EQ(cyrillic, !english) << heading;
                        ++told;
                    }
                // no section of a pair of points 1..10 well outside every orb
                EXPECT_GE(headings, inside) << file;
                EXPECT_LE(headings, inside + between) << file;
                EXPECT_GT(inside, 10) << pair;
            }
        }
    EXPECT_GT(told, 40);
}

// A section's title is its heading; without one the transiting point comes first with "(T)".
TEST_F(PairReportsTest, HeadingsFromTheTitleOrBuilt) {
    // The radix Sun (354.6°) and the transiting Moon (357.9°) in conjunction.
    Base("Txt/Transit/B_trans.txt", Cp("[1.1.2] Солнце и транзитная Луна\nx\n[1.1.2]\ny\n"));
    Cmd("Interp,Ntrans", "");
    const auto lines = interp->Memo->Lines();
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 13),
              (std::vector<std::string>{"", Cp("* Солнце и транзитная Луна"), "x", "",
                                        Cp("* Луна(T) - Соединение - Солнце(R)"), "y"}));
}

// A header that is no aspect key: its box, and the block ends there.
TEST_F(PairReportsTest, ABadKeyEndsTheBlock) {
    Base("Txt/Transit/B_trans.txt", "[1.1.2]\nbefore\n[1.x.2]\nbad\n[1.1.2] again\nafter\n");
    Cmd("Interp,Ntrans", "");
    const auto lines = interp->Memo->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "before"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "after"), lines.end());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].rfind(Cp("Ошибка: [1.x.2]"), 0), 0u) << dialogs.Messages()[0];
}

// Without a double chart, or without the return chart asked for, the report says so and the
// window and its work file stay as they were.
TEST_F(PairReportsTest, WithoutItsChartNothingIsWritten) {
    interp->Memo->SetLines({"old text"});
    dir.Write("text.tmp", "old work file");
    struct Case {
        const char* item;
        bool doubleChart;
        char method;
        const char* said;
    };
    for (const Case c :
         {Case{"Ntrans", false, ' ', "двойную карту"},
          Case{"N5", true, ' ', "Установите карту Лунара"},
          Case{"N5", true, 'S', "Установите карту Лунара"},
          Case{"NSolar", true, 'L', "Установите карту Соляра"}, Case{"N6", true, ' ', ""}}) {
        P().Flags.DoubleChart = c.doubleChart;
        S().DynMethod = c.method;
        dialogs.asked.clear();
        Cmd(std::string("Interp,") + c.item, "");
        EXPECT_EQ(interp->Memo->Lines(), std::vector<std::string>{"old text"}) << c.item;
        EXPECT_EQ(test::TempDir::Read(dir / "text.tmp"), "old work file") << c.item;
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.item;
        const std::string said = *c.said ? Cp(c.said) : GetMsgText(S(), 9);
        EXPECT_NE(dialogs.Messages()[0].find(said), std::string::npos) << c.item;
    }
}

class PairReturnTest : public PairReportsTest {
protected:
    void SetUp() override {
        PairReportsTest::SetUp();
        S().DynMethod = 'L';
        std::string hhr, ph;
        for (int h = 1; h <= 12; ++h)
            for (int k = 1; k <= 12; ++k)
                hhr += "[" + std::to_string(100 + h) + "." + std::to_string(k) + "] Houses " +
                       std::to_string(100 + h) + "." + std::to_string(k) + "\n";
        for (int p = 1; p <= 16; ++p)
            for (int h = 1; h <= 12; ++h)
                ph += "[" + std::to_string(p) + "." + std::to_string(h) + "]\nIn house " +
                      std::to_string(p) + "." + std::to_string(h) + "\n";
        for (const char* kind : {"Lunar/L", "Solar/S"}) {
            const std::string k = kind;
            Base("Txt/" + k + "HHR.txt", hhr);
            Base("Txt/" + k + "PH.txt", ph);
            EchoAspects("Txt/" + k + "PA.txt");
        }
        EchoAspects("Txt/Lunar/LPAR.txt");
    }
    std::vector<std::string> Lines() { return interp->Memo->Lines(); }
    std::vector<std::string> HouseHeadings() {
        std::vector<std::string> out;
        for (const auto& l : Lines())
            if (l.rfind("* Houses ", 0) == 0) out.push_back(l.substr(9));
        return out;
    }
};

// The return's houses among the radix houses, its own aspects ("O": the outer chart with
// itself), its aspects to the radix ("X") and its points in its own houses.
TEST_F(PairReturnTest, LunarReturn) {
    Cmd("Interp,N5", "");
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], Cp("Компьютерное описание Лунара"));
    EXPECT_EQ(lines[4], Cp("Дата Лунара:"));
    // The keys of the houses from the core's rule on both charts' cusps.
    std::vector<std::string> want;
    for (int h = 1; h <= 12; ++h)
        want.push_back(std::to_string(100 + h) + "." +
                       std::to_string(HouseOfLongitude(S().PlanetLon, S().PlanetLonBck[26 + h])));
    EXPECT_EQ(HouseHeadings(), want);
    EXPECT_EQ(want[0], "101.2");
    // Own aspects: every echoed key of the first aspect block is an aspect of the outer chart
    // with itself; the second block's are cross aspects with the radix point first.
    const auto echoes = Echoes();
    std::set<Key> own, cross;
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) {
            const int o = AspectOf(inner_outer[1][i], inner_outer[1][j]);
            if (i != j && o > 0) own.insert({i, o, j});
            const int x = AspectOf(inner_outer[0][i], inner_outer[1][j]);
            if (x > 0) cross.insert({i, x, j});
        }
    std::set<Key> seen(echoes.begin(), echoes.end());
    for (const Key& k : own) EXPECT_TRUE(seen.count(k)) << std::get<0>(k) << "." << std::get<2>(k);
    for (const Key& k : cross)
        EXPECT_TRUE(seen.count(k)) << std::get<0>(k) << "." << std::get<2>(k);
    // The return's points in its houses, headed in capitals.
    const std::string moon = Cp("* ЛУНА ЛУНАРА В ") +
                             RomanNumeral(HouseOfLongitude(S().PlanetLonBck, S().PlanetLonBck[2])) +
                             Cp(" ДОМЕ ЛУНАРА");
    EXPECT_NE(std::find(lines.begin(), lines.end(), moon), lines.end()) << Cp1251ToUtf8(moon);
}

// The solar return has no aspects to the radix; English headings are English.
TEST_F(PairReturnTest, SolarReturnInEnglish) {
    Make(true);
    Charts("transit");
    S().DynMethod = 'S';
    std::string ph;
    for (int h = 1; h <= 12; ++h)
        ph += "[2." + std::to_string(h) + "]\nMoon " + std::to_string(h) + "\n";
    Base("Txt/Solar/SPH-e.txt", ph);
    EchoAspects("Txt/Solar/SPA-e.txt");
    EchoAspects("Txt/Lunar/LPAR-e.txt");
    Cmd("Interp,NSolar", "");
    const auto lines = Lines();
    EXPECT_EQ(lines[1], "Computer's Interpretation of Solar");
    EXPECT_EQ(lines[4], "Date of Solar:");
    const int h = HouseOfLongitude(S().PlanetLonBck, S().PlanetLonBck[2]);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "* SOLAR-RETURN MOON IN THE " + UpperCaseCp(EnglishOrdinal(h)) +
                            " HOUSE OF THE RETURN"),
              lines.end());
    // Only the return's own aspects: no echoed key pairs two points the outer chart does not
    // hold in aspect.
    for (const auto& [p1, a, p2] : Echoes())
        EXPECT_NE(AspectOf(inner_outer[1][p1], inner_outer[1][p2]), 0) << p1 << "." << p2;
}

// Bad keys in two aspect bases: one box a report, each base stopped.
TEST_F(PairReturnTest, ABadAspectKeyIsToldOnce) {
    EchoAspects("Txt/Lunar/LPA.txt", "[1.x.2]\nbad\n");
    EchoAspects("Txt/Lunar/LPAR.txt", "[1..2]\nbad\n");
    Cmd("Interp,N5", "");
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(Echoes().empty());
    EXPECT_FALSE(HouseHeadings().empty());
}

// Synastry: the sexes choose the reading direction of the aspect keys, so that every key
// reads [woman's point.aspect.man's point]; equal sexes or an unknown one stop it while the
// aspect base is on.
TEST_F(PairReportsTest, SynastryBySex) {
    Charts("synastry");
    ui::TForm data("DataForm");
    auto* combo = data.Add<ui::TComboBox>("ComboBox");
    P().Own<shell::ChartKind>().Choose({shell::ChartType::Double, 1});
    combo->addItems({"Transit", "Synastry"});
    combo->setCurrentIndex(1);
    data.show();
    EchoAspects("Txt/Brandor.txt");
    struct Case {
        const char *sex, *partner;
        bool aspectsOn;
        int result; // 0 radix point second, 1 radix point first, -1 message 4
    };
    for (const Case c :
         {Case{"0", "1", true, 0}, Case{"1", "0", true, 1}, Case{"2", "1", true, -1},
          Case{"1", "1", true, -1}, Case{"0", "2", true, -1}, Case{"1", "1", false, 1}}) {
        S().DatRec1[kRecSex] = c.sex;
        S().DatRec2[kRecSex] = c.partner;
        intSet->Switches[static_cast<std::size_t>(BaseId::SynPAP)]->setChecked(c.aspectsOn);
        interp->Memo->SetLines({"old"});
        dialogs.asked.clear();
        Cmd("Interp,N6", "");
        const std::string what = std::string(c.sex) + "/" + c.partner;
        if (c.result < 0) {
            EXPECT_EQ(interp->Memo->Lines(), std::vector<std::string>{"old"}) << what;
            ASSERT_EQ(dialogs.Messages().size(), 1u) << what;
            EXPECT_EQ(dialogs.Messages()[0], GetMsgText(S(), 4));
            continue;
        }
        EXPECT_EQ(interp->Memo->Lines()[1], Cp("Компьютерное описание Синастрии")) << what;
        if (!c.aspectsOn) {
            EXPECT_TRUE(Echoes().empty());
            continue;
        }
        CheckCross(c.result == 1);
    }
    EXPECT_FALSE(data.isVisible()); // the birth-data window is closed
}

// The partner's points in the native's houses, by house, first section each.
TEST_F(PairReportsTest, PartnerPointsInTheNativesHouses) {
    ui::TForm data("DataForm");
    auto* combo = data.Add<ui::TComboBox>("ComboBox");
    P().Own<shell::ChartKind>().Choose({shell::ChartType::Double, 1});
    combo->addItems({"Transit", "Synastry"});
    combo->setCurrentIndex(1);
    std::string text;
    for (int p = 1; p <= 16; ++p)
        for (int h = 1; h <= 12; ++h)
            text += "[" + std::to_string(p) + "." + std::to_string(h) + "] P" + std::to_string(p) +
                    " H" + std::to_string(h) + "\nbody\n";
    Base("Txt/Verlin/Synastry.txt", text);
    intSet->Switches[static_cast<std::size_t>(BaseId::SynPAP)]->setChecked(false);
    Cmd("Interp,N6", "");
    std::vector<std::string> want;
    for (int h = 1; h <= 12; ++h)
        for (int p = 1; p <= 10; ++p)
            if (HouseOfLongitude(S().PlanetLon, S().PlanetLonBck[p]) == h)
                want.push_back("* P" + std::to_string(p) + " H" + std::to_string(h));
    std::vector<std::string> got;
    for (const auto& l : interp->Memo->Lines())
        if (l.rfind("* P", 0) == 0) got.push_back(l);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.size(), 10u);
}

// The shipped synastry texts through the report, for two couples, in both languages: with the
// man's chart as the main one and then the woman's, every aspect well inside its orb between
// her point and his (1..10) is told once under the title of its key [her.angle.his], both
// directions tell the same aspect sections, and each of the partner's points in the native's
// houses is told under its title.
// The titles of a shipped base by key.
std::map<std::string, std::string> Titles(const std::string& rel) {
    std::ifstream file(fs::path(qor::test::SourceDir()) / "data" / "Txt" / rel);
    EXPECT_TRUE(file) << rel;
    std::map<std::string, std::string> titleOf;
    for (std::string l; std::getline(file, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const auto close = l.find("] ");
        if (l.rfind("[", 0) == 0 && close != std::string::npos)
            titleOf[l.substr(1, close - 1)] = l.substr(close + 2);
    }
    return titleOf;
}

TEST_F(PairReportsTest, ShippedSynastryTextsReadTheSameWhicheverChartIsTheMainOne) {
    fs::create_directory_symlink(fs::path(qor::test::SourceDir()) / "data" / "Txt", dir / "Txt");
    const int angles[] = {0, 0, 60, 90, 120, 180}; // the test page's aspects 1..5 by number
    for (const char* couple : {"synastry", "synastry2"})
        for (bool english : {false, true}) {
            SCOPED_TRACE(std::string(couple) + (english ? " en" : " ru"));
            const std::map<std::string, std::string> titleOf =
                Titles(english ? "Brandor-e.txt" : "Brandor.txt");
            const std::map<std::string, std::string> houseTitleOf =
                Titles(english ? "Verlin/Synastry-e.txt" : "Verlin/Synastry.txt");
            ASSERT_EQ(titleOf.size(), 16u * 14 * 16);
            std::set<std::string> beyondTen;
            for (const auto& [key, title] : titleOf) {
                int w = 0, angle = 0, m = 0;
                std::sscanf(key.c_str(), "%d.%d.%d", &w, &angle, &m);
                if (w > 10 || m > 10) beyondTen.insert("* " + title);
            }
            std::multiset<std::string> told[2];
            std::set<std::string> wanted, borderline;
            for (bool womanMain : {false, true}) {
                Make(english);
                ui::TForm data("DataForm");
                auto* combo = data.Add<ui::TComboBox>("ComboBox");
                P().Own<shell::ChartKind>().Choose({shell::ChartType::Double, 1});
                combo->addItems({"Transit", "Synastry"});
                combo->setCurrentIndex(1);
                data.show();
                // The fixture's inner chart is the man's.
                Charts(couple, womanMain);
                S().DatRec1[kRecSex] = womanMain ? "1" : "0";
                S().DatRec2[kRecSex] = womanMain ? "0" : "1";
                const double* her = inner_outer[womanMain ? 0 : 1];
                const double* his = inner_outer[womanMain ? 1 : 0];
                wanted.clear();
                for (int w = 1; w <= 10; ++w)
                    for (int m = 1; m <= 10; ++m) {
                        const int a = AspectOf(her[w], his[m]);
                        if (a == 0) continue;
                        for (int b = 1; b <= 5; ++b) {
                            if (a > 0 && a != b) continue;
                            char key[16];
                            std::snprintf(key, sizeof key, "%d.%03d.%d", w, angles[b], m);
                            (a > 0 ? wanted : borderline).insert("* " + titleOf.at(key));
                        }
                    }
                Cmd("Interp,N6", "");
                const std::string herWord = english ? "* Her " : Cp("* Её ");
                for (const auto& l : interp->Memo->Lines())
                    if (l.rfind(herWord, 0) == 0) told[womanMain].insert(l);
                for (const std::string& h : wanted)
                    EXPECT_EQ(told[womanMain].count(h), 1u) << Cp1251ToUtf8(h);
                // The partner's points 1..10 in the native's houses: each one's section.
                const auto lines = interp->Memo->Lines();
                int written = 0;
                for (int p = 1; p <= 10; ++p) {
                    const int h = HouseOfLongitude(S().PlanetLon, S().PlanetLonBck[p]);
                    const auto title =
                        houseTitleOf.find(std::to_string(p) + "." + std::to_string(h));
                    ASSERT_NE(title, houseTitleOf.end()) << p << "." << h;
                    ++written;
                    EXPECT_EQ(std::count(lines.begin(), lines.end(), "* " + title->second), 1)
                        << Cp1251ToUtf8(title->second);
                }
                EXPECT_EQ(written, 10);
                // Of points 1..10 on both sides nothing well outside every orb is told (the
                // fixture leaves the other points where the test does not follow them).
                for (const std::string& h : told[womanMain])
                    EXPECT_TRUE(wanted.count(h) || borderline.count(h) || beyondTen.count(h))
                        << Cp1251ToUtf8(h);
            }
            EXPECT_GT(wanted.size(), 5u);
            EXPECT_EQ(told[0], told[1]);
        }
}

} // namespace
} // namespace qor::interp
