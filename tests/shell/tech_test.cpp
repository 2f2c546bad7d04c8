// The service form: the recompute hub against the core called directly, its order and guards,
// the display texts and title, the fonts, the small chart routines, the picture and help
// look-ups, the default layout and the diagnostic keys.
#include "shell/AspectPageModel.h"
#include "shell/HelpWindow.h"
#include "shell/Tech.h"
#include "support/SourceDirs.h"

#include "core/AstroMath.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "shell/MainForm.h"
#include "shell/MainLayout.h"
#include "shell/Settings.h"
#include "shell/StartForms.h"
#include "support/QtApp.h"
#include "support/RecordingReport.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>

namespace qor::shell {
namespace tech_test {
namespace {

using namespace ui;
namespace fs = std::filesystem;

// Shipped data folder in the source tree: SetUp copies the term and text files from it into each
// test's temporary folder, and some tests check its files in place.
const fs::path kData = fs::path(qor::test::SourceDir()) / "data";

// Each test gets a fresh temporary folder holding the planet files and both text files, a Program
// on that folder, the "Tech" service form wired in as p->Tech, a "KartForm", and a fixed chart
// moment and place.
class TechTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object is needed before any form or widget is created.
        test::QtApp();
        // The Program is built on the temporary folder, so every file it reads or writes there
        // belongs to this test alone and the source tree is never touched.
        for (const char* f : {"PLANETS.NDX", "PLANETS.DAT", "rtext.txt", "etext.txt"})
            fs::copy_file(kData / f, dir / f);
        // Modal dialogs go to the answering object, which keeps their messages;
        // DefaultLayoutByScreenWidth counts them.
        Screen().SetDialogs(&dialogs);
        p = std::make_unique<Program>(dir.path());
        // ASSERT inside SetUp stops the test at the first body, 0 through 9, whose terms fail to
        // load.
        for (int i = 0; i <= 9; ++i) ASSERT_TRUE(LoadPlanetTerms(p->s, i).ok);
        // dynamic_cast gives nullptr when the created form is not a TTech, and the next assertion
        // catches that.
        tech = dynamic_cast<TTech*>(Screen().CreateForm("Tech"));
        ASSERT_NE(tech, nullptr);
        p->Tech = tech;
        kart = Screen().CreateForm("KartForm");
        ProgramState& s = p->s;
        s.ChartYear = 2024, s.ChartMonth = 3, s.ChartDay = 4;
        s.ChartHour = 21, s.ChartMinute = 40, s.ChartSecond = 0;
        s.ChartZone = 180;
        // Latitude and longitude are kept in radians: 55.75° becomes 55.75 × kDegToRad.
        s.ChartLat = 55.75 * kDegToRad;
        s.ChartLong = 37.62 * kDegToRad;
        // RefreshAll does nothing until Ready is set (see NothingChangesBeforeTheStartUpIsReady);
        // 'V' is the screen mode the tests start from.
        p->Flags.Ready = true;
        p->Flags.ScreenMode = 'V';
    }
    // The Program goes first; then the screen-wide dialog pointer and size are cleared, because
    // the screen outlives the fixture and the next test must start without them.
    void TearDown() override {
        p.reset();
        Screen().SetDialogs(nullptr);
        Screen().SetSize(0, 0);
    }
    // A visible tool window of that name.
    TForm* OpenWindow(const std::string& name) {
        // Created shown, because a refresh pass skips hidden tool windows.
        auto* f = new PlaceholderForm(name, name);
        f->show();
        return f;
    }

    test::TempDir dir;
    AnsweringDialogs dialogs;
    std::unique_ptr<Program> p;
    TTech* tech = nullptr;
    TForm* kart = nullptr;
};

// RefreshAll must produce exactly what CalcAstroTime followed by CalcChart produce on a separate
// state holding only the same folder, planet data and moment.
TEST_F(TechTest, RefreshAllGivesTheChartOfTheCoreCalledDirectly) {
    tech->RefreshAll();
    ASSERT_EQ(tech->RefreshCount, 1);

    // Only the folder, planets and moment are copied, and the options are defaults except
    // ComputeParts, so any difference points at the hub's own handling of the chart.
    ProgramState direct;
    direct.ProgramFolder = dir.path();
    direct.Planets = p->s.Planets;
    direct.Moment() = p->s.Moment();
    ChartOptions opt;
    opt.ComputeParts = p->ChartOpt.ComputeParts;
    const GeneralOptions gen;
    CalcAstroTime(direct, TimeOptionsFor(opt, gen));
    CalcChart(direct, opt, gen, 0);

    EXPECT_EQ(p->s.ChartJD, direct.ChartJD);
    EXPECT_EQ(p->s.SiderealTimeSec, direct.SiderealTimeSec);
    // Exact equality on doubles: the hub has to run the same routines in the same order, not
    // something merely close.
    for (int i = 0; i <= 38; ++i) {
        EXPECT_EQ(p->s.PlanetLon[i], direct.PlanetLon[i]) << "point " << i;
        EXPECT_EQ(p->s.PlanetSpeed[i], direct.PlanetSpeed[i]) << "point " << i;
    }
    // and a moment the chart had not seen: the Sun moves
    const double sun = p->s.PlanetLon[1];
    p->s.ChartDay = 5;
    tech->RefreshAll();
    // Longitudes are radians: the Sun's roughly 0.9856° a day is 0.0172 rad, checked to within
    // 0.001 rad.
    EXPECT_NEAR(p->s.PlanetLon[1] - sun, 0.0172, 0.001); // about a degree a day
}

// With Ready false, RefreshAll returns before any work: the count stays 0, DateText stays empty,
// the title is untouched and the Sun's longitude keeps its zero.
TEST_F(TechTest, NothingChangesBeforeTheStartUpIsReady) {
    p->Flags.Ready = false;
    p->s.MainTitle = "unchanged";
    tech->RefreshAll();
    EXPECT_EQ(tech->RefreshCount, 0);
    EXPECT_TRUE(tech->DateText.empty());
    EXPECT_EQ(p->s.MainTitle, "unchanged");
    EXPECT_EQ(p->s.PlanetLon[1], 0);
}

// The 'W' Draw hook runs inside a pass and calls RefreshAll twice; both calls fold into a single
// extra pass after the first, so there are 2 redraws, not 3, and the second pass sees day 9.
TEST_F(TechTest, ACallDuringARecomputeRunsOnceMoreAfterIt) {
    p->Flags.ScreenMode = 'W';
    int redraws = 0;
    std::vector<int> days;
    p->Svc.Screens['W'].Draw = [&] {
        ++redraws;
        days.push_back(p->s.ChartDay);
        if (redraws == 1) {
            // a handler changes the moment and asks again, twice, while the pass runs
            p->s.ChartDay = 9;
            tech->RefreshAll();
            tech->RefreshAll();
            // RefreshReady is false while a pass runs; that is the guard that defers the nested
            // calls.
            EXPECT_FALSE(p->Flags.RefreshReady);
        }
    };
    tech->RefreshAll();
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(tech->RefreshCount, 2);
    EXPECT_EQ(days, (std::vector<int>{4, 9}));
    EXPECT_TRUE(p->Flags.RefreshReady);
    // DateText starts with the day right-aligned in three characters and then a space, here "  9
    // ".
    EXPECT_NE(tech->DateText.find("  9 "), std::string::npos) << tech->DateText;
}

// The caption is the status, three spaces, then the title; with no status it begins with the three
// spaces alone, and a rebuilt title keeps the status in front.
TEST_F(TechTest, CaptionFollowsOneRuleForTitleAndStatus) {
    auto* form1 = new TForm1(*p);
    p->Form1 = form1;
    tech->RefreshAll();
    EXPECT_EQ(form1->Caption(), "   " + p->s.MainTitle);
    SetStatus(p->s, "Saved");
    EXPECT_EQ(form1->Caption(), "Saved   " + p->s.MainTitle);
    tech->RefreshAll(); // the title is rebuilt; the status stays in front, spaced alike
    EXPECT_EQ(form1->Caption(), "Saved   " + p->s.MainTitle);
}

// Years are astronomical: -43 shows as 0044B because 1 − (−43) = 44, year 0 as 0001B, and AD years
// carry a space where B stands.
TEST_F(TechTest, DateTextOfYearsAroundZero) {
    struct Case {
        int year;
        const char* shown;
    };
    for (const Case c : {Case{-43, " 0044B "}, Case{0, " 0001B "}, Case{2000, " 2000  "}}) {
        p->s.ChartYear = c.year;
        tech->RefreshAll();
        EXPECT_NE(tech->DateText.find(c.shown), std::string::npos)
            << c.year << ": " << tech->DateText;
    }
    // After the loop the year is 2000: day 4 gives "  4 " and the time is " hh:mm:ss" with a
    // leading space.
    EXPECT_EQ(tech->DateText.substr(0, 4), "  4 ");
    EXPECT_EQ(tech->TimeText, " 21:40:00");
}

// The title joins date, time, zone, latitude and longitude with three spaces each; the 'S' screen
// drops the place, and ProductTitle replaces the whole title with the product's name.
TEST_F(TechTest, TitleLeavesOutThePlaceOnTheCosmosScreenOnly) {
    tech->RefreshAll();
    EXPECT_TRUE(tech->TitleHasPlace);
    EXPECT_EQ(p->s.MainTitle, tech->DateText + "   " + tech->TimeText + "   " + tech->ZoneText +
                                  "   " + tech->LatText + "   " + tech->LongText);
    p->Flags.ScreenMode = 'S';
    tech->RefreshAll();
    EXPECT_FALSE(tech->TitleHasPlace);
    EXPECT_EQ(p->s.MainTitle.find(tech->LatText), std::string::npos);

    // the chart's data hidden: the product title
    p->View.ProductTitle = true;
    tech->SetMainTitle();
    EXPECT_EQ(p->s.MainTitle, "Астрология QOR"_cp);
}

// Per pass, the current screen's Recomputed hook runs before its Draw, then the visible tool
// windows follow in a fixed order, Star before MoonSgn, even though MoonSgn was opened first.
TEST_F(TechTest, ScreensAndToolWindowsAreRefreshedByMode) {
    std::vector<std::string> calls;
    auto record = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    p->Svc.Screens['C'].Draw = record("sky");
    p->Svc.Screens['S'].Draw = record("cosmos");
    p->Svc.Screens['G'].Draw = record("map");
    p->Svc.Screens['W'].Draw = record("wheel");
    p->Svc.Screens['A'].Recomputed = record("asteroids");
    p->Svc.Screens['A'].Draw = record("starastr");
    p->Svc.Screens['C'].Horizontal = [] { return true; };
    for (const char* name : {"StarConj", "Star", "MoonSgn"})
        p->Svc.RefreshWindow[name] = [&calls, name](TForm&) { calls.push_back(name); };
    OpenWindow("MoonSgn");
    OpenWindow("Star");
    OpenWindow("StarConj")->hide(); // hidden: not refreshed

    // 'V' has no hooks set here, so only the two visible windows are recorded.
    p->Flags.ScreenMode = 'V';
    tech->RefreshAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"Star", "MoonSgn"}));
    calls.clear();
    p->Flags.ScreenMode = 'A';
    tech->RefreshAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"asteroids", "starastr", "Star", "MoonSgn"}));
    calls.clear();
    // the sphere in horizontal coordinates: the star window is refreshed too (its places of
    // date follow the chart; the horizon it leaves to the sphere)
    p->Flags.ScreenMode = 'C';
    tech->RefreshAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"sky", "Star", "MoonSgn"}));
    calls.clear();
    p->Flags.ScreenMode = 'W';
    tech->RefreshAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"wheel", "Star", "MoonSgn"}));
}

// Setting heliocentric through the natal settings makes the next pass close the open "Pars" window
// and set HelioMode.
TEST_F(TechTest, AHeliocentricChartClosesTheArabicParts) {
    TForm* pars = OpenWindow("Pars");
    tech->RefreshAll();
    EXPECT_TRUE(pars->isVisible());
    // the natal settings say heliocentric
    p->Own<NatalSettings>().Set(&NatalValues::HelioBox, true);
    tech->RefreshAll();
    EXPECT_FALSE(pars->isVisible());
    EXPECT_TRUE(p->Flags.HelioMode);
}

// Every screen's pass leaves the matrices for the readers, whichever windows are open: none
// waits for the wheel to draw.
TEST_F(TechTest, EveryPassTakesTheSnapshotWhateverTheScreen) {
    // The built-in "Натал" page is loaded so that the pass has aspects to put into the snapshot's
    // matrix.
    AspectPages& pages = p->Own<AspectPages>();
    pages.Take(BuiltInAspectLines());
    pages.SetPage("Натал"_cp);
    ASSERT_TRUE(pages.LoadPage(p->s));
    auto any = [&] {
        for (const auto& row : p->Snapshot.Aspects.AspMatrix)
            for (uint8_t a : row)
                if (a) return true;
        return false;
    };
    for (const char screen : {'V', 'W', 'S'}) {
        // The snapshot is cleared for each screen, so the matrix check cannot pass on a previous
        // screen's data and Pass must rise by exactly one.
        p->Snapshot = {};
        p->Flags.ScreenMode = screen;
        const uint64_t before = p->Snapshot.Pass;
        tech->RefreshAll();
        EXPECT_EQ(p->Snapshot.Pass, before + 1) << screen;
        EXPECT_TRUE(any()) << screen;
        EXPECT_EQ(p->Snapshot.First.Lon, p->s.PlanetLon) << screen;
    }
}

// Font texts are fields split by ';', the name third, the size fourth and the style last as bits:
// 3 reads as bold|italic, 1 as bold, 4 as underline.
TEST_F(TechTest, FontsAreReadFromTheirTextsAndGivenToTheWindows) {
    tech->Fonts.FontEdit->SetText("204;0;Arial;12;3");
    tech->Fonts.CourierFontEdit->SetText("204;255;Courier New;11;0");
    tech->Fonts.LoadFontSetting();
    EXPECT_EQ(tech->Fonts.WindowFont, (FontSpec{204, 0, "Arial", 12, fsBold | fsItalic}));
    EXPECT_EQ(tech->Fonts.TableFont, (FontSpec{204, 255, "Courier New", 11, 0}));
    // an empty text keeps the font; a field that is no number reads 0
    const FontSpec graph = tech->Fonts.GraphFont;
    // GraphEdit is still empty at this point, so GraphFont must come out unchanged.
    tech->Fonts.LoadFontSetting();
    EXPECT_EQ(tech->Fonts.GraphFont, graph);
    tech->Fonts.GraphEdit->SetText("x;0;Arial;nine;1");
    tech->Fonts.LoadFontSetting();
    // "x" and "nine" each read as 0, while the name and style fields are still taken.
    EXPECT_EQ(tech->Fonts.GraphFont, (FontSpec{0, 0, "Arial", 0, fsBold}));

    // Tag 8 marks a label for the table font; an untagged label takes the window font, and the
    // service form keeps its own font.
    auto* table = kart->Add<TLabel>("TableLabel");
    SetTag(table, 8);
    auto* plain = kart->Add<TLabel>("PlainLabel");
    tech->Fonts.ApplyFontToAllForms();
    EXPECT_EQ(kart->font().family(), "Arial");
    EXPECT_TRUE(kart->font().bold() && kart->font().italic());
    EXPECT_EQ(table->font().family(), "Courier New");
    EXPECT_EQ(plain->font().family(), "Arial");
    EXPECT_NE(tech->font().family(), "Arial"); // the service form keeps its own

    tech->Fonts.WindowFont = FontSpec{204, 0, "Tahoma", 9, fsUnderline};
    tech->Fonts.SaveFontSetting();
    // Saving writes the same field layout back: underline alone becomes style 4.
    EXPECT_EQ(tech->Fonts.FontEdit->Text(), "204;0;Tahoma;9;4");
}

// With three parts, points 17 to 19 are labelled by the byte "\x12" plus the part's glyph; point
// 16 before them and point 20 after them fall back to BodyName.
TEST_F(TechTest, PointLabelOfArabicPartsAndBodies) {
    ProgramState& s = p->s;
    s.NExtra = 2;
    s.ParsCount = 3;
    s.ParsGlyphs[1] = 'F';
    s.ParsGlyphs[3] = 'S';
    EXPECT_EQ(tech->PointLabel(17), "\x12"
                                    "F");
    EXPECT_EQ(tech->PointLabel(19), "\x12"
                                    "S");
    EXPECT_EQ(tech->PointLabel(20), BodyName(s, 20));
    EXPECT_EQ(tech->PointLabel(16), BodyName(s, 16));
    EXPECT_EQ(tech->PointLabel(1), BodyName(s, 1));
}

// The index follows the item whose text matches; an unknown text resets the box to item 0 and that
// item's text.
TEST_F(TechTest, SyncComboIndex) {
    auto* combo = kart->Add<TComboBox>("HouseComboBox");
    combo->SetItems({"Placidus", "Koch", "Equal"});
    combo->SetText("Equal");
    TTech::SyncComboIndex(*combo);
    EXPECT_EQ(combo->ItemIndex(), 2);
    combo->SetText("Nowhere");
    TTech::SyncComboIndex(*combo);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "Placidus");
}

// Names are trimmed (" M31 "), looked for in JPG and then in Pictures, and returned relative to
// the folder with backslashes; a miss leaves PictureFileName empty.
TEST_F(TechTest, FindPictureFileLooksInTheFoldersThenTheList) {
    dir.Write("JPG/M31.jpg", "x");
    dir.Write("Pictures/Saturn.jpg", "x");
    dir.Write("Pictures/alpha_cma.jpg", "x");
    struct Case {
        const char* name;
        bool found;
        const char* file;
    };
    const Case withoutList[] = {{" M31 ", true, "JPG\\M31.jpg"},
                                {"Saturn", true, "Pictures\\Saturn.jpg"},
                                {"Sirius", false, ""}};
    for (const Case& c : withoutList) {
        EXPECT_EQ(tech->FindPictureFile(c.name), c.found) << c.name;
        EXPECT_EQ(tech->PictureFileName, c.file) << c.name;
    }
    // pictures.txt maps a name to a picture's base name, one "name;file" pair per CRLF line, with
    // the file part trimmed.
    dir.Write("pictures.txt", "Vega;alpha_lyr\r\nsirius; alpha_cma \r\n");
    EXPECT_TRUE(tech->FindPictureFile("Sirius")); // names compared in upper case
    EXPECT_EQ(tech->PictureFileName, "Pictures\\alpha_cma.jpg");
    // Vega is listed, but alpha_lyr.jpg does not exist, so the search fails.
    EXPECT_FALSE(tech->FindPictureFile("Vega")); // listed, but no such picture
    EXPECT_FALSE(tech->FindPictureFile("Deneb"));
}

// Russian mode opens the page under Manual and English mode the one under EManual; a missing page
// returns false without calling ShowHelpPage and puts the path it tried into the status text.
TEST_F(TechTest, HelpTopicOpensThePageOfTheLanguage) {
    std::vector<fs::path> opened;
    // The shipped handler is kept so that the second half of the test can restore it.
    const auto shown = tech->Help.ShowHelpPage;
    tech->Help.ShowHelpPage = [&](const fs::path& page) {
        opened.push_back(page);
        return true;
    };
    dir.Write("Manual/birth_data.html",
              "<html><head><title>Данные рождения</title></head><body><p>текст</p></body></html>");
    dir.Write("EManual/birth_data.html",
              "<html><head><title>Birth data</title></head><body><p>text</p></body></html>");
    EXPECT_TRUE(tech->Help.ShowHelpTopic("birth_data.html"));
    p->s.EnglishMode = true;
    EXPECT_TRUE(tech->Help.ShowHelpTopic("birth_data.html"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], dir / "Manual/birth_data.html");
    EXPECT_EQ(opened[1], dir / "EManual/birth_data.html");
    EXPECT_FALSE(tech->Help.ShowHelpTopic("nothing.html"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_NE(p->s.StatusText.find("EManual\\nothing.html"), std::string::npos);

    // As shipped the page is shown in the program's own window, titled by the page: no
    // browser is needed.
    tech->Help.ShowHelpPage = shown;
    EXPECT_TRUE(tech->Help.ShowHelpTopic("birth_data.html"));
    auto* help = dynamic_cast<THelpWindow*>(Screen().FindForm("HelpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Caption(), "Birth data");
    EXPECT_EQ(help->Page(), dir / "EManual/birth_data.html");
    p->s.EnglishMode = false;
    EXPECT_TRUE(tech->Help.ShowHelpTopic("birth_data.html"));
    // A later topic reuses the existing window, which takes the new page's title as its caption.
    EXPECT_EQ(Screen().FindForm("HelpWindow"), help); // one window, the next page in it
    EXPECT_EQ(help->Caption(), Cp("Данные рождения"));
    // The test deletes the window that its own help call created.
    delete help;
}

// The shipped .qor pictures must load as BMP images of exactly these sizes.
TEST_F(TechTest, ShippedPicturesAreBitmaps) {
    struct Case {
        const char* file;
        int width, height;
    };
    for (const Case c : {Case{"ijtitul1.qor", 480, 300}, Case{"ijtitul2.qor", 480, 300},
                         Case{"bor6.qor", 32, 32}}) {
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromStdString((kData / c.file).string()), "BMP"))
            << c.file;
        EXPECT_EQ(picture.size(), QSize(c.width, c.height)) << c.file;
    }
}

TEST_F(TechTest, HelpIndexPagesAreShipped) {
    for (const char* page : {"Manual/index.html", "EManual/index.html"})
        EXPECT_TRUE(fs::is_regular_file(kData / page)) << page;
}

// The 1000×700 screen has no layout, so the form keeps its bounds and nothing is reported;
// 1024×768 gives 804×548, wheel layout (1, 0, 14) and a graph font of size 10.
TEST_F(TechTest, DefaultLayoutByScreenWidth) {
    auto* form1 = new TForm1(*p);
    p->Form1 = form1;
    // The natal-chart settings take the wheel's layout through their own call.
    std::vector<std::array<int, 3>> layouts;
    p->Svc.SetWheelLayout = [&](int exactField, int coordStart, int size) {
        layouts.push_back({exactField, coordStart, size});
    };
    form1->SetBounds(1, 2, 300, 200);
    Screen().SetSize(1000, 700); // no layout for this width
    LayoutMainControls(*p, true);
    EXPECT_EQ(form1->Width(), 300);
    EXPECT_TRUE(layouts.empty());
    EXPECT_TRUE(dialogs.Messages().empty());

    Screen().SetSize(1024, 768);
    LayoutMainControls(*p, true);
    EXPECT_EQ(form1->Width(), 804);
    EXPECT_EQ(form1->Height(), 548);
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0], (std::array<int, 3>{1, 0, 14}));
    EXPECT_EQ(tech->Fonts.GraphFont.size, 10);
    EXPECT_TRUE(dialogs.Messages().empty());

    // A wider screen: two thirds of it, centred, and told that the layout may change.
    struct Wide {
        int screenWidth, screenHeight, width, height;
    } wide[] = {{1920, 1080, 1280, 720}, {1280, 1024, 853, 682}, {1100, 700, 804, 548}};
    for (const Wide& c : wide) {
        Screen().SetSize(c.screenWidth, c.screenHeight);
        LayoutMainControls(*p, true);
        EXPECT_EQ(form1->Width(), c.width) << c.screenWidth;
        EXPECT_EQ(form1->Height(), c.height) << c.screenWidth;
        // Centred by integer halving of the space left over: (1920 − 1280) / 2 = 320.
        EXPECT_EQ(form1->Left(), (c.screenWidth - c.width) / 2) << c.screenWidth;
        EXPECT_EQ(form1->Top(), (c.screenHeight - c.height) / 2) << c.screenWidth;
        EXPECT_EQ(layouts.back(), (std::array<int, 3>{1, 0, 14}));
    }
    // One message per wide screen, three in all, the first being message 154.
    ASSERT_EQ(dialogs.Messages().size(), 3u);
    EXPECT_EQ(dialogs.Messages()[0], GetMsgText(p->s, 154));

    Screen().SetSize(640, 480);
    LayoutMainControls(*p, true); // narrow screens are not told
    EXPECT_EQ(form1->Width(), 605);
    ASSERT_EQ(layouts.size(), 5u);
    // 640×480 gives width 605 and wheel layout (10, −4, −4), the fifth layout recorded (1 + 3 +
    // 1).
    EXPECT_EQ(layouts[4], (std::array<int, 3>{10, -4, -4}));
    EXPECT_EQ(dialogs.Messages().size(), 3u);
}

// Alt+L lists the part after the last comma of each atlas name, trimmed; "none" has no comma and
// is left out, "Russia" appears once, and the list comes out in the order shown.
TEST_F(TechTest, AtlasNamesAreListedOnceAndSortedWithoutBlanks) {
    dir.Write("Wrk/Atlas.txt",
              Cp("Moscow, Russia;1\r\nLyon,Abb;2\r\nParis, Ab c;3\r\n"
                 "Tula, Russia;4\r\nKiev, Ямайка;5\r\nnone;6\r\nTalca, Chile;7\r\n"));
    int key = 'L';
    tech->FormKeyDown(key, ssAlt);
    EXPECT_EQ(tech->Memo->Lines(),
              (std::vector<std::string>{"Abb", "Ab c", "Chile", "Russia", Cp("Ямайка")}));
    // The caption shows the key's code: 'L' is 76.
    EXPECT_EQ(tech->Caption(), "Key=76");
}

// With Alt, C dumps each visible form as name and "caption", then its controls indented by two
// spaces as name, two spaces, class and "caption".
TEST_F(TechTest, DiagnosticDumpListsTheVisibleWindows) {
    TForm* w = OpenWindow("StarConj");
    w->Add<TLabel>("Label1")->SetCaption("Hello");
    int key = 'C';
    tech->FormKeyDown(key, 0); // without Alt only the caption changes
    EXPECT_TRUE(tech->Memo->Lines().empty());
    tech->FormKeyDown(key, ssAlt);
    const auto lines = tech->Memo->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "StarConj \"StarConj\"");
    EXPECT_EQ(lines[1], "  Label1  TLabel \"Hello\"");
}

// Each tick disables the timer and calls Find on the current screen's hook; 'W' has no Find set,
// so nothing is recorded for it.
TEST_F(TechTest, FindTimerSearchesOnTheScreenOfTheMoment) {
    std::vector<std::string> found;
    p->Svc.Screens['S'].Find = [&](const std::string& n) { found.push_back("S " + n); };
    p->Svc.Screens['C'].Find = [&](const std::string& n) { found.push_back("C " + n); };
    tech->Clocks.FindName = "Mars";
    tech->Clocks.FindTimer->SetEnabled(true);
    p->Flags.ScreenMode = 'S';
    tech->Clocks.FindTimerTimer();
    EXPECT_FALSE(tech->Clocks.FindTimer->Enabled());
    p->Flags.ScreenMode = 'W';
    tech->Clocks.FindTimerTimer();
    p->Flags.ScreenMode = 'C';
    tech->Clocks.FindTimerTimer();
    EXPECT_EQ(found, (std::vector<std::string>{"S Mars", "C Mars"}));
}

TEST_F(TechTest, ATickWaitingInAModalWindowLetsOnlyTheLinkRun) {
    // A tick that opens a modal window re-enters the clock: the nested ticks run only the
    // command link, never the whole tick again.
    int ticks = 0, linkTicks = 0;
    tech->Clocks.LinkTick = [&] { ++linkTicks; };
    tech->Clocks.MainClockTick = [&] {
        ++ticks;
        tech->Clocks.MainClockTimer();
        tech->Clocks.MainClockTimer();
    };
    tech->Clocks.MainClockTimer();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(linkTicks, 2);
    tech->Clocks.MainClockTimer(); // the guard is down after the tick
    EXPECT_EQ(ticks, 2);
    // The replaced tick captures this test's locals by reference, so the clock is stopped before
    // they go out of scope.
    tech->Clocks.MainClock->SetEnabled(false);
}

// Point n is record 71 + n; in Russian mode the Cyrillic name (trailing space included) matches
// point 1, and in English mode "Chiron" matches point 2.
TEST_F(TechTest, ChironIsFoundByItsNameInTheBodyTable) {
    p->Svc.BodyTableName = [](int n) { // record n, points from record 71 on
        return n == 72 ? Cp("Хирон ") : n == 73 ? std::string("Chiron") : std::string("Ceres");
    };
    EXPECT_TRUE(tech->IsChironBody(1));
    EXPECT_FALSE(tech->IsChironBody(2));
    EXPECT_FALSE(tech->IsChironBody(3));
    EXPECT_FALSE(tech->IsChironBody(13)); // outside the table
    p->s.EnglishMode = true;
    EXPECT_TRUE(tech->IsChironBody(2));
}

// StopDynamics clears DinamicRun whether or not a "Dinamic" window is open.
TEST_F(TechTest, DynamicsSourceAndStop) {
    tech->SetDynamicsSource(true);
    EXPECT_TRUE(p->Flags.SourceData);
    tech->SetDynamicsSource(false);
    EXPECT_FALSE(p->Flags.SourceData);
    p->Flags.DinamicRun = true;
    tech->StopDynamics();
    EXPECT_FALSE(p->Flags.DinamicRun);
    OpenWindow("Dinamic");
    p->Flags.DinamicRun = true;
    tech->StopDynamics();
    EXPECT_FALSE(p->Flags.DinamicRun);
}

// A path "Form,Control" reaches the control by name: UICommand sets its text, and both UIValue and
// QueryUIValue read it back.
TEST_F(TechTest, CommandPathShortcutsReachTheWindows) {
    auto* edit = kart->Add<TEdit>("SLng");
    kart->show();
    UICommand("KartForm,SLng", "250.5");
    EXPECT_EQ(edit->Text(), "250.5");
    EXPECT_EQ(UIValue("KartForm,SLng"), "250.5");
    EXPECT_EQ(tech->QueryUIValue("KartForm,SLng"), "250.5");
}

// The buttons are laid out from the right edge, each one button width plus 1 pixel further left:
// RightPan at 800 − 10 − w − 1, then UpPan, LeftPan and PanIn, with DownPan under UpPan and PanOut
// under PanIn.
TEST_F(TechTest, PanButtonsFromTheRightEdge) {
    auto* form1 = new TForm1(*p);
    form1->SetBounds(0, 0, 800, 500);
    form1->PlacePanButtons();
    const int w = form1->RightPan->width();
    EXPECT_EQ(form1->RightPan->x(), 800 - 10 - w - 1);
    EXPECT_EQ(form1->UpPan->x(), form1->RightPan->x() - w - 1);
    EXPECT_EQ(form1->DownPan->x(), form1->UpPan->x());
    EXPECT_GT(form1->DownPan->y(), form1->UpPan->y());
    EXPECT_EQ(form1->LeftPan->x(), form1->UpPan->x() - w - 1);
    EXPECT_EQ(form1->PanIn->x(), form1->LeftPan->x() - w - 1);
    EXPECT_EQ(form1->PanOut->x(), form1->PanIn->x());
}

// As built, every timer is off; FindTimer and MainClock run at 500 ms and Timer1 at 300000 ms;
// FormExists compares names case-sensitively.
TEST_F(TechTest, TheServiceFormAsBuilt) {
    EXPECT_EQ(tech->Caption(), "Технология"_cp);
    EXPECT_EQ(TagOf(tech->Memo), 1);
    EXPECT_EQ(TagOf(tech->Fonts.GraphEdit), 16);
    for (TTimer* t :
         {tech->Clocks.Timer2, tech->Clocks.FindTimer, tech->Clocks.Timer1, tech->Clocks.MainClock})
        EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(tech->Clocks.FindTimer->Interval(), 500);
    EXPECT_EQ(tech->Clocks.MainClock->Interval(), 500);
    EXPECT_EQ(tech->Clocks.Timer1->Interval(), 300000);
    EXPECT_TRUE(tech->FormExists("KartForm"));
    EXPECT_FALSE(tech->FormExists("kartform")); // names are compared exactly
}

// Delay waits at least the given milliseconds on the steady clock and pumps events while it waits,
// which the report counts.
TEST(Waiting, DelayPumpsEventsOnAMonotonicClock) {
    test::RecordingReport report;
    ProgramState s;
    s.Report = &report;
    const auto start = std::chrono::steady_clock::now();
    Delay(s, 20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_GT(report.eventPumps, 0);
}

} // namespace
} // namespace tech_test
} // namespace qor::shell
