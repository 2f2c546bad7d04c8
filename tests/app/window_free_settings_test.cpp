// Settings that live in models the program owns, read with their windows never made or gone:
// the text bases saved in the state file reach a report, and the degree window, while the
// text-bases window was never made, to the same lines as with the window; the map's colours
// come from the map settings model, with the map settings window or without it.
#include "MainWindowFixture.h"

#include "core/Text.h"
#include "geo/GeoMap.h"
#include "geo/GeoSet.h"
#include "interp/IntSet.h"
#include "interp/Interp.h"
#include "interp/TextBaseModel.h"
#include "shell/Settings.h"
#include "shell/StateLines.h"

#include <algorithm>
#include <functional>

namespace qor::shell {
namespace {

class WindowFreeSettingsTest : public MainWindowTest {
protected:
    std::vector<std::string> NatalReport() {
        form1->RunItem("TextButton");
        program->Commands.RunUICommand("Interp,Nnatal", "");
        auto* w = dynamic_cast<interp::TInterp*>(Screen().LiveForm("Interp"));
        return w ? w->Memo->Lines() : std::vector<std::string>{};
    }
    fs::path MainIni() const { return program->s.DataPath(program->StateFiles.MainIniName()); }
};

std::size_t CountHaving(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST_F(WindowFreeSettingsTest, AReportTakesTheSavedBasesWithTheirWindowNeverMade) {
    // A base of the planets in the signs of its own, every point in every sign.
    std::string base;
    for (int point = 1; point <= 16; ++point)
        for (int sign = 1; sign <= 12; ++sign) {
            const std::string key = std::to_string(point) + "." + std::to_string(sign);
            base += "[" + key + "] " + "Своя база"_cp + " " + key + "\r\n" +
                    "Собственный текст"_cp + " " + key + ".\r\n";
        }
    dir.Write("Txt/Own/sign.txt", base);
    const fs::path ini = MainIni();
    Stop();
    // The bases as a session with the window saved them: the signs from that base, the houses
    // and the aspects switched off, the degree texts from other files.
    const std::vector<std::string> saved = {
        "IntSet,SignEdit,Txt\\Own\\sign.txt", "IntSet,PlnHouseBox,False", "IntSet,AspectBox,False",
        "IntSet,RgradusEdit,Txt\\Own\\first.txt", "IntSet,GgradusEdit,Txt\\Own\\second.txt"};
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(ini, lines).ok());
    WriteStateLines(lines, saved, UnheldLines::Added);
    ASSERT_TRUE(WriteTextFileAtomic(ini, lines).ok());

    Start();
    ASSERT_EQ(Screen().LiveForm("IntSet"), nullptr);
    const std::vector<std::string> withoutWindow = NatalReport();
    // the report neither needed nor made the window
    EXPECT_EQ(Screen().LiveForm("IntSet"), nullptr);
    EXPECT_GT(CountHaving(withoutWindow, "Собственный текст"_cp), 0u);
    ASSERT_TRUE(program->Svc.DegreeTextFiles);
    const std::pair<std::string, std::string> degreeFiles("Txt\\Own\\first.txt",
                                                          "Txt\\Own\\second.txt");
    EXPECT_EQ(program->Svc.DegreeTextFiles(), degreeFiles);

    // The window made: it shows what was saved, and the report is the same to the line.
    auto* set = dynamic_cast<interp::TIntSet*>(Screen().Ensure("IntSet"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Edits[static_cast<std::size_t>(interp::BaseId::Sign)]->Text(),
              "Txt\\Own\\sign.txt");
    EXPECT_FALSE(set->Switches[static_cast<std::size_t>(interp::BaseId::House)]->Checked());
    EXPECT_EQ(NatalReport(), withoutWindow);

    // The saved bases made the difference: the defaults give another report.
    interp::TextBases(*program).TakeDefaults(false);
    const std::vector<std::string> defaults = NatalReport();
    EXPECT_EQ(CountHaving(defaults, "Собственный текст"_cp), 0u);
    EXPECT_NE(defaults, withoutWindow);
}

TEST_F(WindowFreeSettingsTest, TheMapColoursComeFromTheModelWithOrWithoutTheWindow) {
    MapSettings& settings = program->Own<MapSettings>();
    GeoMapState& map = program->Own<GeoMapState>();
    const std::vector<std::vector<std::string>> kLines = {
        {},
        {"1193046", "65280", "255", "0", "16711680", "8421504"},
        {"blue", "", "-5", "16777216", "65535"},
        {" 4660 ", "32768"},
    };
    for (const auto& colourLines : kLines) {
        SCOPED_TRACE(colourLines.empty() ? std::string("none") : colourLines.front());
        const GeoColors want = GeoColorsFromLines(colourLines);
        // with the window: the model set, the window's memo shows it, the map takes it
        ASSERT_NE(dynamic_cast<geo::TGeoSet*>(Screen().FindForm("GeoSet")), nullptr);
        settings.Set(&MapValues::ColourLines, colourLines);
        geo::LoadGeoColors(*program, map);
        const GeoColors withWindow = map.colors;
        EXPECT_EQ(withWindow, want);
        // without it: the same colours from the same lines
        delete Screen().FindForm("GeoSet");
        ASSERT_EQ(Screen().LiveForm("GeoSet"), nullptr);
        ASSERT_FALSE(settings.Bound());
        map.colors = GeoColors{};
        settings.Set(&MapValues::ColourLines, std::vector<std::string>{"1"});
        settings.Set(&MapValues::ColourLines, colourLines);
        geo::LoadGeoColors(*program, map);
        EXPECT_EQ(map.colors, withWindow);
        // a colour chosen goes into the model as its six lines, window or not
        map.colors.acg = 0x00AB12;
        geo::StoreMapColours(*program, map);
        EXPECT_EQ(settings->ColourLines, GeoColorLines(map.colors));
        // a window made again shows the model's colours in its memo
        auto* again = dynamic_cast<geo::TGeoSet*>(Screen().Ensure("GeoSet"));
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(settings.Bound());
        EXPECT_EQ(again->Memo->Lines(), GeoColorLines(map.colors));
        EXPECT_EQ(settings->ColourLines, GeoColorLines(map.colors));
    }
}

// The map's grid, cities, planets and A*C*G switches are the map model's: what the settings
// window's controls are set to reaches the map through the model, the same with the window gone,
// and a value set in the model with no window reaches the map too.
TEST_F(WindowFreeSettingsTest, TheMapOptionsComeFromTheModelWithOrWithoutTheWindow) {
    MapSettings& settings = program->Own<MapSettings>();
    // the values the cases change, set through the model alone
    const auto setAll = [&settings](const MapValues& v) {
        settings.Set(&MapValues::Grid, v.Grid);
        settings.Set(&MapValues::CityNames, v.CityNames);
        settings.Set(&MapValues::NameFontAdd, v.NameFontAdd);
        settings.Set(&MapValues::PlanetShown, v.PlanetShown);
        settings.Set(&MapValues::GridSteps, v.GridSteps);
        settings.Set(&MapValues::Acg, v.Acg);
        settings.Set(&MapValues::AcgAspects, v.AcgAspects);
        settings.Set(&MapValues::AcgHouses, v.AcgHouses);
    };
    const GeoMapOptions defaults;
    {
        const GeoMapOptions o = geo::ReadGeoOptions(*program);
        EXPECT_EQ(o.grid, defaults.grid);
        EXPECT_EQ(o.planetMask, defaults.planetMask);
        EXPECT_EQ(o.gridSteps, defaults.gridSteps);
    }
    struct Case {
        const char* what;
        std::function<void(geo::TGeoSet&)> set;
        std::function<bool(const GeoMapOptions&)> shows;
    };
    const std::vector<Case> cases = {
        {"grid off", [](geo::TGeoSet& w) { w.GreedBox->SetChecked(false); },
         [](const GeoMapOptions& o) { return !o.grid; }},
        {"city names", [](geo::TGeoSet& w) { w.CityNameBox->SetChecked(true); },
         [](const GeoMapOptions& o) { return o.cityNames; }},
        {"name size", [](geo::TGeoSet& w) { w.SpinEdit1->SetValue(4); },
         [](const GeoMapOptions& o) { return o.nameFontAdd == 4; }},
        {"Mercury drawn", [](geo::TGeoSet& w) { w.CheckBox3->SetChecked(true); },
         [](const GeoMapOptions& o) { return o.planetMask == "|||-------"; }},
        {"grid step", [](geo::TGeoSet& w) { w.Edit2->SetText(Cp(" 7°30'")); },
         [](const GeoMapOptions& o) { return o.gridSteps[1] == Cp(" 7°30'"); }},
        {"A*C*G, major aspects, houses",
         [](geo::TGeoSet& w) {
             w.ACGBox->SetChecked(true);
             w.AspectsGroup->SetItemIndex(1);
             w.RealHouseBox->SetChecked(true);
         },
         [](const GeoMapOptions& o) { return o.acg && o.acgMajor && o.acgHouses; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = dynamic_cast<geo::TGeoSet*>(Screen().Ensure("GeoSet"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(settings.Bound());
        c.set(*w);
        EXPECT_TRUE(c.shows(geo::ReadGeoOptions(*program)));
        const MapValues held = settings.Get();
        delete Screen().FindForm("GeoSet");
        ASSERT_EQ(Screen().LiveForm("GeoSet"), nullptr);
        EXPECT_TRUE(c.shows(geo::ReadGeoOptions(*program)));
        // back to the defaults through the model alone, then the case's value again
        setAll(MapValues{});
        EXPECT_FALSE(c.shows(geo::ReadGeoOptions(*program)));
        setAll(held);
        EXPECT_TRUE(c.shows(geo::ReadGeoOptions(*program)));
        setAll(MapValues{});
    }
}

} // namespace
} // namespace qor::shell
