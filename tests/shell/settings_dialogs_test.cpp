// The general settings, the colour dialog and the paragraph dialog driven through their
// controls and the command paths.
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
#include "support/SourceDirs.h"

#include "core/Text.h"
#include "support/QtApp.h"
#include "support/RecordingReport.h"
#include "support/TempDir.h"
#include "ui/EnglishTexts.h"
#include "ui/UICommands.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace qor::shell {
namespace settings_dialogs_test {
namespace {

using namespace ui;

// Test data sits under the source tree, so the tests do not depend on the working directory they
// run from.
const std::filesystem::path kData = std::filesystem::path(qor::test::SourceDir()) / "data";

class SettingsTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary program folder holding copies of the two text files; the
    // hooks only count calls or swap the font fields below, so tests can check which refresh or
    // save a control triggered.
    void SetUp() override {
        test::QtApp();
        for (const char* f : {"rtext.txt", "etext.txt"})
            std::filesystem::copy_file(kData / f, dir / f);
        s.ProgramFolder = dir.path();
        s.Report = &report;
        // Message and font dialogs go to the answering object instead of opening modally; TearDown
        // unhooks it again.
        Screen().SetDialogs(&dialogs);
        hooks.RefreshAll = [this] { ++refreshes; };
        hooks.RefreshAllWithStars = [this] { ++starRefreshes; };
        hooks.TableFont = [this] { return tableFont; };
        hooks.SetTableFont = [this](const FontSpec& f) { tableFont = f; };
        hooks.GraphFont = [this] { return graphFont; };
        hooks.SetGraphFont = [this](const FontSpec& f) { graphFont = f; };
        hooks.WindowFont = [this] { return windowFont; };
        hooks.SetWindowFont = [this](const FontSpec& f) { windowFont = f; };
        hooks.SaveFontSetting = [this] { ++fontSaves; };
    }
    void TearDown() override {
        // Windows created with new in the tests are not deleted there; they are found here by form
        // name and deleted until none is left, and posted deferred deletions are then flushed so
        // nothing reaches the next test.
        for (const char* n : {"GenSet", "Colorf", "Paragr", "Interp"})
            while (TForm* f = Screen().FindForm(n)) delete f;
        Screen().SetDialogs(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::TempDir dir;
    test::RecordingReport report;
    AnsweringDialogs dialogs;
    ProgramState s;
    ShellHooks hooks;
    int refreshes = 0, starRefreshes = 0, fontSaves = 0;
    // The table font starts fixed-pitch, so a refused choice in the font test leaves a valid one
    // in place.
    FontSpec tableFont{1, 0, "DejaVu Sans Mono", 10, 0};
    FontSpec graphFont{1, 0, "DejaVu Sans", 9, 0};
    FontSpec windowFont{1, 0, "DejaVu Sans", 8, 0};
};

TEST_F(SettingsTest, EveryOptionChangeRecomputes) {
    auto* g = new TGenSet(s, hooks);
    g->show();
    UICommands cmd(s);
    // Only later changes are counted; filling the controls while building must not call
    // RefreshAll.
    EXPECT_EQ(refreshes, 0); // building the window changed nothing
    GeneralOptions opt;
    g->CopyTo(opt);
    EXPECT_TRUE(opt.HorParallax);
    EXPECT_TRUE(opt.TrueNodes);
    EXPECT_FALSE(opt.UseEllipsoid);
    EXPECT_EQ(opt.RiseGroup, 0);

    cmd.RunUICommand("GenSet,MoonParall", "False");
    cmd.RunUICommand("GenSet,NodeCheckBox", "False");
    cmd.RunUICommand("GenSet,EEBox", "True");
    g->RiseGroup->SetItemIndex(2);
    // Three command-path changes plus the radio group change give four plain recomputations.
    EXPECT_EQ(refreshes, 4);
    g->CopyTo(opt);
    EXPECT_FALSE(opt.HorParallax);
    EXPECT_FALSE(opt.TrueNodes);
    EXPECT_TRUE(opt.UseEllipsoid);
    EXPECT_EQ(opt.RiseGroup, 2);

    // Light time: the state flag and a recomputation with the stars; while closing, a plain one.
    g->LightSpeed->SetChecked(false);
    EXPECT_FALSE(s.UseLightTime);
    EXPECT_EQ(starRefreshes, 1);
    // Once Closing answers true, the light-time box falls back to the plain refresh: starRefreshes
    // stays at 1 while refreshes goes from 4 to 5.
    hooks.Closing = [] { return true; };
    g->LightSpeed->SetChecked(true);
    EXPECT_TRUE(s.UseLightTime);
    EXPECT_EQ(starRefreshes, 1);
    EXPECT_EQ(refreshes, 5);

    g->SoundCheckBox->SetChecked(false);
    EXPECT_FALSE(s.SoundOn);
    g->PrecessGroup->SetItemIndex(2);
    // Item 2 of the precession group maps to Dynamic and item 1 of the printer font group maps to
    // WinStar.
    EXPECT_EQ(g->Precession(), StarPrecession::Dynamic);
    g->PrinterFontRadioGroup->SetItemIndex(1);
    EXPECT_EQ(g->PrinterFont(), PrinterGlyphFont::WinStar);
    EXPECT_EQ(HintOf(g->BckRealStartBox), GetMsgText(s, 149));
}

TEST_F(SettingsTest, TabsBringTheirPanelForward) {
    auto* g = new TGenSet(s, hooks);
    g->show();
    EXPECT_TRUE(g->Panel->isVisible());
    EXPECT_FALSE(g->FontPanel->isVisible());
    g->TabControl->Bar()->setCurrentIndex(1); // as the user's click does
    EXPECT_TRUE(g->FontPanel->isVisible());
    EXPECT_FALSE(g->Panel->isVisible());
}

TEST_F(SettingsTest, TheTableFontMustBeFixedPitch) {
    EXPECT_TRUE(IsFixedPitchFont({1, 0, "DejaVu Sans Mono", 10, 0}));
    EXPECT_FALSE(IsFixedPitchFont({1, 0, "DejaVu Sans", 10, 0}));
    auto* g = new TGenSet(s, hooks);
    s.EnglishMode = true;

    // Each queued answer is returned by the next font dialog; a proportional font for the table is
    // refused with error message 164, which names the font, and neither the font nor the save
    // count changes.
    dialogs.fontAnswers.push_back({1, 0, "DejaVu Sans", 12, 0});
    g->CourierButton->Click();
    EXPECT_EQ(tableFont.name, "DejaVu Sans Mono"); // refused
    EXPECT_EQ(fontSaves, 0);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], GetMsgText(s, 164, "DejaVu Sans"));
    EXPECT_EQ(dialogs.asked.back().kind, MsgKind::Error);

    dialogs.fontAnswers.push_back({1, 0, "Liberation Mono", 11, 0});
    g->CourierButton->Click();
    EXPECT_EQ(tableFont.name, "Liberation Mono");
    EXPECT_EQ(fontSaves, 1);

    // A cancelled dialog changes nothing; the graph font redraws.
    g->FontButton->Click();
    EXPECT_EQ(windowFont.name, "DejaVu Sans");
    dialogs.fontAnswers.push_back({1, 0, "Liberation Serif", 9, fsBold});
    g->GraphButton->Click();
    EXPECT_EQ(graphFont.name, "Liberation Serif");
    EXPECT_EQ(fontSaves, 2);
    // Only the graph font change redraws; the accepted table font saved but did not call
    // RefreshAll.
    EXPECT_EQ(refreshes, 1);
}

// The floating tool panel is a setting: the settings window edits it and leaves the main
// window's panel to the main window (which follows the model).
TEST_F(SettingsTest, ToolPanelBoxLeavesTheMainWindowAlone) {
    auto* main = new TForm("Form1");
    auto* panel = main->Add<TPanel>("ToolPanel", {0, 0, 300, 28});
    int resizes = 0;
    main->show();
    main->OnResize = [&] { ++resizes; };
    GeneralSettings model;
    auto* g = new TGenSet(s, hooks);
    model.Bind(*g);
    // Toggling the box in either direction changes only the bound model: the main window's panel
    // stays visible and no resize is sent.
    g->ToolCheckBox->SetChecked(true);
    EXPECT_TRUE(model->ToolPanelFloating);
    EXPECT_TRUE(panel->isVisible());
    g->ToolCheckBox->SetChecked(false);
    EXPECT_FALSE(model->ToolPanelFloating);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(resizes, 0);
    delete g;
    delete main;
}

TEST_F(SettingsTest, ColourValueIsBlueGreenRed) {
    // Red is the low byte and blue the high one: {0, 128, 255} joins to 0xFF8000.
    EXPECT_EQ(JoinColorValue({0, 128, 255}), 0xFF8000u);
    const RgbParts p = SplitColorValue(0xFF8000);
    EXPECT_EQ(p.red, 0);
    EXPECT_EQ(p.green, 128);
    EXPECT_EQ(p.blue, 255);

    // The dialog starts from spins that differ in every part: the loading never computes a
    // colour from half-loaded values.
    TColorf::ColorValue = 0x0A141E;
    // From 0x0A141E the parts are red 0x1E, green 0x14 and blue 0x0A, so a spin showing 0x1E
    // proves red was loaded into the right spin.
    auto* c = CreateColorForm();
    c->show();
    EXPECT_EQ(c->SpinEdit1->Value(), 0x1E);
    TColorf::ColorValue = 0xFF8000;
    c->ResButton->Click(); // loads SavedColor (0): remember first
    // The restore above overwrote ColorValue with the saved 0, so it is set again before saving
    // 0xFF8000 as the remembered colour.
    TColorf::ColorValue = 0xFF8000;
    c->SaveButton->Click();
    // Hiding and showing again reloads every spin and track bar from ColorValue.
    c->hide();
    c->show();
    EXPECT_EQ(c->SpinEdit1->Value(), 0);
    EXPECT_EQ(c->SpinEdit2->Value(), 128);
    EXPECT_EQ(c->SpinEdit3->Value(), 255);
    EXPECT_EQ(c->TrackBar1->Position(), 0);
    EXPECT_EQ(c->TrackBar2->Position(), 128);
    EXPECT_EQ(c->TrackBar3->Position(), 255);
    EXPECT_EQ(TColorf::ColorValue, 0xFF8000u);

    // The user moves a track bar: its spin and the colour follow.
    c->TrackBar2->SetPosition(10);
    EXPECT_EQ(c->SpinEdit2->Value(), 10);
    // Green 10 (0x0A) replaces 0x80 in the middle byte: 0xFF8000 becomes 0xFF0A00; red 200 (0xC8)
    // then gives 0xFF0AC8.
    EXPECT_EQ(TColorf::ColorValue, 0xFF0A00u);
    // and a spin: its track bar follows.
    c->SpinEdit1->SetValue(200);
    EXPECT_EQ(c->TrackBar1->Position(), 200);
    EXPECT_EQ(TColorf::ColorValue, 0xFF0AC8u);
    // The remembered colour comes back.
    c->ResButton->Click();
    EXPECT_EQ(TColorf::ColorValue, 0xFF8000u);
    EXPECT_EQ(c->SpinEdit2->Value(), 128);
    // The swatch shows the colour inside a white outline.
    const QImage img = c->PaintBox1->grab().toImage();
    // The centre pixel is the colour in red, green, blue order, while the corner belongs to the
    // white outline.
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(0, 128, 255));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
}

// And back: the three parts typed through the command paths give $FF8000.
TEST_F(SettingsTest, ColourFromThePartsThroughTheCommandPaths) {
    TColorf::ColorValue = 0x123456;
    auto* c = CreateColorForm();
    c->show();
    UICommands cmd(s);
    // Spins and track bars are equally reachable as commands; each sets one part, and the linked
    // control follows.
    cmd.RunUICommand("Colorf,SpinEdit1", "0");
    cmd.RunUICommand("Colorf,SpinEdit3", "255");
    cmd.RunUICommand("Colorf,TrackBar2", "128");
    EXPECT_EQ(TColorf::ColorValue, 0xFF8000u);
    EXPECT_EQ(c->SpinEdit2->Value(), 128);
    // The timer after showing takes the colour from the spins once more.
    TColorf::ColorValue = 0;
    // The timer is run by hand: it rebuilds the colour from the spins and switches itself off, so
    // it acts only once after showing.
    c->Timer1->OnTimer();
    EXPECT_EQ(TColorf::ColorValue, 0xFF8000u);
    EXPECT_FALSE(c->Timer1->Enabled());
}

TEST_F(SettingsTest, ColourDialogModalResult) {
    // ChooseColorValue runs a modal loop, so the dialog is driven from a zero-delay timer that
    // fires inside that loop; setting blue from 255 to 0 turns 0xFF8000 into 0x008000.
    QTimer::singleShot(0, [] {
        auto* c = dynamic_cast<TColorf*>(Screen().FindForm("Colorf"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->SpinEdit3->Value(), 255);
        c->SpinEdit3->SetValue(0);
        c->Button1->Click();
    });
    const std::optional<uint32_t> chosen = ChooseColorValue(0xFF8000);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, 0x008000u);
}

class ParagraphTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        interp = new TForm("Interp");
        text = new QTextEdit(interp->Client());
        interp->Register(text, Kind::Memo, "Memo");
        text->setPlainText("One paragraph of some length.\nAnd another.");
        interp->show();
        // The dialog reaches the text through the callback and applies its paragraph format to
        // that widget.
        p = new TParagr([this]() -> QWidget* { return text; });
    }
    TForm* interp = nullptr;
    QTextEdit* text = nullptr;
    TParagr* p = nullptr;
};

// Millimetres become pixels at the text's resolution (25.4 mm to the inch): at 96 dpi
// "20;10;10" is 76 pixels left, 38 right and 38 for the first line; at 120 dpi 94, 47, 47.
TEST_F(ParagraphTest, IndentsAtNinetySixAndOneHundredTwentyDpi) {
    // 254 mm is ten inches, so 960 pixels at 96 dpi.
    EXPECT_EQ(MillimetresToPixels(254, 96), 960);
    struct Case {
        double dpi;
        int left, right, first;
    } cases[] = {{96, 76, 38, 38}, {120, 94, 47, 47}, {144, 113, 57, 57}};
    for (const Case& c : cases) {
        p->Dpi = c.dpi;
        // The edit holds the saved indents as left;right;first in millimetres; switching wrap off
        // and on again loads the spins from it.
        p->Edit->SetText("20;10;10");
        p->WrapBox->SetChecked(false);
        p->WrapBox->SetChecked(true); // the spins take the saved indents
        EXPECT_EQ(p->LeftSpin->Value(), 20);
        EXPECT_EQ(p->FirstSpin->Value(), 10);
        p->Button1->Click();
        const ParagraphPixels px = ParagraphFormatOf(text);
        EXPECT_EQ(px.left, c.left) << c.dpi;
        EXPECT_EQ(px.right, c.right) << c.dpi;
        EXPECT_EQ(px.first, c.first) << c.dpi;
        EXPECT_TRUE(px.wrap);
        // The margin is checked on the last block as well, so the format reaches every paragraph,
        // not just the first one.
        EXPECT_EQ(text->document()->lastBlock().blockFormat().leftMargin(), c.left);
    }
}

TEST_F(ParagraphTest, UnwrappingClearsTheIndentsAndKeepsTheSavedNumbers) {
    p->Dpi = 96;
    p->WrapBox->SetChecked(true);
    p->LeftSpin->SetValue(15);
    p->Button1->Click();
    // Applying with wrap on writes the spins back into the saved text.
    EXPECT_EQ(p->Edit->Text(), "15;10;10");
    // Switching wrap off only zeroes the spins; the saved text stays, so wrapping again can
    // restore 15;10;10.
    p->WrapBox->SetChecked(false);
    EXPECT_EQ(p->LeftSpin->Value(), 0);
    p->Button1->Click();
    const ParagraphPixels px = ParagraphFormatOf(text);
    EXPECT_EQ(px.left, 0);
    EXPECT_EQ(px.right, 0);
    EXPECT_EQ(px.first, 0);
    EXPECT_FALSE(px.wrap);
    EXPECT_EQ(p->Edit->Text(), "15;10;10");

    // At start-up the text's word wrap decides: off, so the spins are 0.
    ApplyParagraphSettings(*p);
    EXPECT_FALSE(p->WrapBox->Checked());
    EXPECT_EQ(p->RightSpin->Value(), 0);
    // on: the saved numbers are applied.
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    ApplyParagraphSettings(*p);
    EXPECT_TRUE(p->WrapBox->Checked());
    EXPECT_EQ(p->LeftSpin->Value(), 15);
    // 15 mm at 96 dpi is 56.7 pixels, rounded to 57.
    EXPECT_EQ(ParagraphFormatOf(text).left, 57);
    // Fields that are no numbers read as 0.
    const ParagraphIndents bad = ParseIndentText("x;12;");
    EXPECT_EQ(bad.left, 0);
    EXPECT_EQ(bad.right, 12);
    EXPECT_EQ(bad.first, 0);
}

TEST_F(SettingsTest, HelpTopicPagesExistInBothLanguages) {
    // Each topic page must exist in both manual folders and be linked from that folder's index.
    for (const char* topic : {"general_setup.html", "parses.html", "astro_calculator.html"}) {
        for (const char* folder : {"Manual", "EManual"}) {
            const std::filesystem::path page = kData / folder / topic;
            EXPECT_TRUE(std::filesystem::exists(page)) << page;
            const std::string index = test::TempDir::Read(kData / folder / "index.html");
            EXPECT_NE(index.find(std::string("href=\"") + topic), std::string::npos) << folder;
        }
    }
    // The settings window opens the general setup page as its help topic.
    EXPECT_EQ(TGenSet(s, hooks).HelpTopic(), "general_setup.html");
}

TEST_F(SettingsTest, EnglishLinesCoverTheDialogs) {
    // An empty problem list means the English text lines cover every one of the three dialogs.
    std::vector<TForm*> forms = {new TGenSet(s, hooks), new TColorf, new TParagr};
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(kData / "English.txt", lines).ok());
    EXPECT_EQ(EnglishCoverageProblems(forms, lines, true), std::vector<std::string>{});
}

} // namespace
} // namespace settings_dialogs_test
} // namespace qor::shell
