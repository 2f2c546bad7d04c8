// The values of the surface designer, the sphere's fixed Sun, the cosmos view states and the
// floating tool panel live in models: what they hold reaches the cosmos picture, the sphere, the
// state file and the main window with the windows that show them never made (plain windows of
// their names stand in), and the windows, when made, show and edit the same models.
#include "MainWindowFixture.h"

#include "core/Text.h"
#include "shell/Settings.h"
#include "sky/CosmosBodies.h"
#include "sky/CosmosScreen.h"
#include "sky/CosmosTools.h"
#include "sky/CosmosWindows.h"
#include "sky/SkyData.h"
#include "sky/SkyScreen.h"
#include "sky/SkySettings.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace qor::shell {
namespace {

class SkyModelsTest : public MainWindowTest {
protected:
    SkyData& Sky() { return *program->Find<SkyData>(); }
    fs::path MainIni() const { return program->s.DataPath(program->StateFiles.MainIniName()); }
    static std::vector<std::string> IniLines(const fs::path& ini) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadTextLines(ini, lines).ok());
        return lines;
    }
    // The session ended, the main state file's lines of `form` replaced by `own`.
    void WriteIni(const std::string& form, const std::vector<std::string>& own) {
        const fs::path ini = MainIni();
        Stop();
        std::vector<std::string> lines, kept;
        ASSERT_TRUE(ReadTextLines(ini, lines).ok());
        for (const std::string& l : lines)
            if (l.rfind(form + ",", 0) != 0) kept.push_back(l);
        kept.insert(kept.end(), own.begin(), own.end());
        ASSERT_TRUE(WriteTextFileAtomic(ini, kept).ok());
    }
};

// --- The surface designer's values ------------------------------------------------------------

struct DesignCase {
    std::string ring; // the ring colour's text
    bool number;
    int region;
    ui::Colour colour; // what the picture draws the rings with
};
const DesignCase kDesignCases[] = {
    {"255", true, 7, 255},            // as the designer writes it
    {"16777215", false, 0, 16777215}, // the largest colour, region none
    {" 42 ", true, 249, 42},          // spaces around; the last region
    {"", false, 3, 11189177},         // no colour: the rings' own
    {"blue", true, 1, 0},             // no number reads as 0, as the window's own reader does
};

TEST_F(SkyModelsTest, DesignerValuesReachTheCosmosPictureWithTheDesignerNeverMade) {
    SurfaceDesignSettings& design = program->Own<SurfaceDesignSettings>();
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.ring);
        design.Set(&SurfaceDesignValues::RingColour, c.ring);
        design.Set(&SurfaceDesignValues::ShowNumber, c.number);
        design.Set(&SurfaceDesignValues::Region, c.region);
        form1->SwitchScreen('S'); // draws, reading the options
        const CosmosDrawOptions o = GatherCosmosOptions(*program);
        EXPECT_EQ(o.SatRingColour, c.colour);
        EXPECT_EQ(o.ShowNumbBox, c.number);
        EXPECT_EQ(o.NumSpinValue, c.region);
    }
    // Reading them makes no window.
    EXPECT_EQ(Screen().LiveForm("ImgDes"), nullptr);
}

TEST_F(SkyModelsTest, SavedDesignerValuesCountFromTheStartAndTheDesignerShowsThem) {
    WriteIni("ImgDes", {"ImgDes,SatRingEdit,65280", "ImgDes,ShowNumbBox,True"});
    Start();
    EXPECT_EQ(Screen().LiveForm("ImgDes"), nullptr);
    CosmosDrawOptions o = GatherCosmosOptions(*program);
    EXPECT_EQ(o.SatRingColour, 65280u);
    EXPECT_TRUE(o.ShowNumbBox);

    // The designer made: its controls are the model's, both ways.
    auto* des = dynamic_cast<TImgDes*>(Screen().Ensure("ImgDes"));
    ASSERT_NE(des, nullptr);
    SurfaceDesignSettings& design = program->Own<SurfaceDesignSettings>();
    EXPECT_EQ(des->SatRingEdit->Text(), "65280");
    EXPECT_TRUE(des->ShowNumbBox->Checked());
    des->ShowNumbBox->SetChecked(false);
    EXPECT_FALSE(design->ShowNumber);
    design.Set(&SurfaceDesignValues::RingColour, std::string("128"));
    EXPECT_EQ(des->SatRingEdit->Text(), "128");
    EXPECT_EQ(GatherCosmosOptions(*program).SatRingColour, 128u);
    // the region box holds the model's number within the regions there are
    design.Set(&SurfaceDesignValues::Region, des->Regions().LastIndex + 5);
    EXPECT_LE(des->NumSpinEdit->Value(), des->Regions().LastIndex);
    EXPECT_EQ(design->Region, des->NumSpinEdit->Value());
}

// --- The sphere's fixed Sun -----------------------------------------------------------------

TEST_F(SkyModelsTest, TheSunSwitchReachesTheSphereWithOrWithoutItsWindow) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "no window");
        if (window)
            Start();
        else
            Start({"sky"});
        SkySettings& settings = program->Own<SkySettings>();
        ASSERT_EQ(settings.Bound(), window);
        SkyView& v = Sky().Sphere->view;
        // The Sun drawn is fixed where it is; entering the sphere leaves it.
        form1->SwitchScreen('C');
        v.SunX = 300;
        v.SunY = 200;
        dialogs.asked.clear();
        settings.Set(&SkyValues::FixSun, true);
        EXPECT_TRUE(v.FixedSun);
        EXPECT_EQ(v.SunFixX, 300);
        EXPECT_EQ(v.SunFixY, 200);
        EXPECT_TRUE(dialogs.Messages().empty());
        if (window) EXPECT_TRUE(Screen().Ensure<qor::Tsky>("sky")->SunBox->Checked());
        form1->SwitchScreen('W');
        form1->SwitchScreen('C');
        EXPECT_FALSE(settings->FixSun);
        EXPECT_FALSE(v.FixedSun);
        if (window) EXPECT_FALSE(Screen().Ensure<qor::Tsky>("sky")->SunBox->Checked());
        // The Sun off the screen: refused once, with the reason, and the switch goes back.
        v.SunX = v.SunY = 0;
        settings.Set(&SkyValues::FixSun, true);
        EXPECT_FALSE(v.FixedSun);
        EXPECT_FALSE(settings->FixSun);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0], GetMsgText(program->s, 73, ""));
    }
}

// --- The cosmos view states -------------------------------------------------------------------

// View states of the 23 modes away from the defaults, from a seeded generator (scales within
// what a view may take: the Sun's at least 1, a planet's at least 0.001).
void RandomViews(CosmosBodies& b, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> angle(-3.14, 3.14);
    for (int mode = 0; mode <= kMaxCosmosMode; ++mode) {
        const double least = mode == 1 ? 0.0 : mode >= 2 && mode <= 10 ? -2.9 : -7.0;
        b.CosmosScale(mode) =
            std::pow(10.0, std::uniform_real_distribution<double>(least, 0.9)(rng));
        b.ModeAngleX(mode) = angle(rng);
        b.ModeAngleZ(mode) = angle(rng);
    }
}

TEST_F(SkyModelsTest, ViewStatesSaveIntoTheStateFileAndReadBackWithForeignLinesKept) {
    const test::TempDir tmp;
    const fs::path file = tmp.path() / "main.ini";
    for (const unsigned seed : {1u, 2u, 77u}) {
        SCOPED_TRACE(seed);
        CosmosBodies views;
        RandomViews(views, seed);
        const std::vector<std::string> memo = SaveCosmosSettings(views);
        CosmosViewStates saved;
        saved.Set(&CosmosViewValues::OrbitMemo, memo);
        const std::vector<std::string> before = {"Form1,Left,10", "mStar,Left,300",
                                                 "ImgDes,NoSuchControl,kept; as typed;",
                                                 "OrbitSet,EqatorBox,True"};
        ASSERT_TRUE(WriteTextFileAtomic(file, before).ok());
        ASSERT_TRUE(saved.SaveFile(file).ok());
        ASSERT_TRUE(saved.SaveFile(file).ok()); // a second save replaces, never adds
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTextLines(file, lines).ok());
        // the foreign lines first, as they were; the memo's block after them, once
        ASSERT_GT(lines.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), lines.begin()));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + before.size(), lines.end()),
                  saved.Lines());
        CosmosViewStates read;
        ASSERT_TRUE(read.LoadFile(file).ok());
        EXPECT_EQ(read->OrbitMemo, memo);
        // and the views they stand for, to the digits kept
        CosmosBodies again;
        LoadCosmosSettings(again, read->OrbitMemo);
        for (int mode = 0; mode <= kMaxCosmosMode; ++mode) {
            EXPECT_NEAR(again.ModeAngleX(mode), views.ModeAngleX(mode), 0.0005) << mode;
            EXPECT_NEAR(again.ModeAngleZ(mode), views.ModeAngleZ(mode), 0.0005) << mode;
        }
    }
}

TEST_F(SkyModelsTest, ViewStatesGoThroughTheModelWithOrWithoutTheLegend) {
    // With the legend: its hidden memo is the model's, and a session writes the same file
    // again when nothing changed.
    RandomViews(Sky().Cosmos, 5);
    const std::vector<std::string> memo = SaveCosmosSettings(Sky().Cosmos);
    Start();
    CosmosViewStates& states = program->Own<CosmosViewStates>();
    EXPECT_EQ(states->OrbitMemo, memo);
    auto* legend = dynamic_cast<TmStar*>(Screen().FindForm("mStar"));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->OrbitMemo->Lines(), memo);
    const fs::path ini = MainIni();
    const std::vector<std::string> once = IniLines(ini);
    const std::vector<std::string> own = states.Lines();
    EXPECT_NE(std::search(once.begin(), once.end(), own.begin(), own.end()), once.end());
    Start();
    Stop();
    EXPECT_EQ(IniLines(ini), once);

    // Without it: the start takes the saved states all the same, the default ones where none.
    Start({"mStar"});
    EXPECT_FALSE(program->Own<CosmosViewStates>().Bound());
    EXPECT_EQ(program->Own<CosmosViewStates>()->OrbitMemo, memo);
    EXPECT_EQ(SaveCosmosSettings(Sky().Cosmos), memo);
    WriteIni("mStar", {});
    Start({"mStar"});
    CosmosBodies defaults;
    LoadCosmosSettings(defaults, DefaultOrbitMemo());
    EXPECT_EQ(SaveCosmosSettings(Sky().Cosmos), SaveCosmosSettings(defaults));
}

// --- The floating tool panel ------------------------------------------------------------------

TEST_F(SkyModelsTest, TheToolPanelFollowsTheGeneralSettingsWithTheirWindowNeverMade) {
    // saved floating, the start hides the panel; the model's changes move it both ways
    program->Own<GeneralSettings>().Set(&GeneralValues::ToolPanelFloating, true);
    Start(); // saved by the window bound to the model
    ASSERT_TRUE(program->Own<GeneralSettings>()->ToolPanelFloating);
    Start({"GenSet"});
    GeneralSettings& general = program->Own<GeneralSettings>();
    ASSERT_FALSE(general.Bound());
    EXPECT_TRUE(general->ToolPanelFloating);
    EXPECT_FALSE(form1->ToolPanel->isVisible());
    for (const bool floating : {false, true, false}) {
        general.Set(&GeneralValues::ToolPanelFloating, floating);
        EXPECT_EQ(form1->ToolPanel->isVisible(), !floating);
        // the screen takes the room the panel leaves
        EXPECT_EQ(form1->PaintBox->y(), floating ? 0 : form1->ToolPanel->height());
    }
    // another general setting leaves the panel as it is
    general.Set(&GeneralValues::TrueNodes, !general->TrueNodes);
    EXPECT_TRUE(form1->ToolPanel->isVisible());
}

} // namespace
} // namespace qor::shell
