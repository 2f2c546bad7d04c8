// The aspect pages as the program's model: the start's page names in either language, the
// binding of the tabs and the page edit (the state lines as the window writes them), the page
// in force shared with the snapshots and replaced whole, the page of the chart kind.
#include "shell/AspectPageModel.h"

#include "core/ChartSnapshot.h"
#include "core/Files.h"
#include "core/Text.h"
#include "support/QtApp.h"
#include "support/TempDir.h"
#include "ui/WindowState.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qor::shell {
namespace {

using namespace ui;

class AspectPageModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        s.ProgramFolder = dir.path();
    }
    void TearDown() override {
        while (TForm* f = Screen().FindForm("KartForm")) delete f;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    fs::path PageFile(const std::string& page) const { return s.DataPath(AspectFileName(page)); }
    static std::vector<std::string> TableLines(const AspDefTable& t) {
        std::vector<std::string> out;
        for (int a = 1; a <= t.AspCount; ++a) out.push_back(WriteAspectTable(t, a));
        return out;
    }
    // The built-in page with the orb of aspect `a` for the Sun (class 1) made `orb`.
    static std::vector<std::string> WithSunOrb(int a, const std::string& orb) {
        std::vector<std::string> lines = BuiltInAspectLines();
        AspDefTable t;
        ReadAspectTable(t, lines);
        t.Asp[a].AspOrbText[1] = orb;
        return TableLines(t);
    }
    test::TempDir dir;
    ProgramState s;
};

// The start names the pages of its language: a default page kept from the other language (in
// any letter case) is this language's, whether it is the page chosen or a page of the chart
// kind; a page of the user's own keeps its name. The page chosen is read, a missing one made
// from the lines in force.
TEST_F(AspectPageModelTest, TheStartNamesThePagesOfItsLanguage) {
    struct Case {
        bool english;
        const char *page, *natalTab, *transTab;
        const char *pageAfter, *natalAfter, *transAfter;
    };
    const Case cases[] = {
        {false, "Натал", "Натал", "Транзит", "Натал", "Натал", "Транзит"},
        {true, "Натал", "Натал", "Транзит", "Natal", "Natal", "Transit"},
        {true, "НАТАЛ", "натал", "", "Natal", "Natal", ""},
        {false, "natal", "Transit", "Horary", "Натал", "Транзит", "Хорар"},
        {true, "Mine", "Mine", "Транзит", "Mine", "Mine", "Transit"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.page) + (c.english ? " en" : " ru");
        test::TempDir home;
        s.ProgramFolder = home.path();
        s.EnglishMode = c.english;
        AspectPages pages;
        NatalSettings natal;
        pages.SetPage(Cp(c.page));
        natal.Set(&NatalValues::NatalTabEdit, Cp(c.natalTab));
        natal.Set(&NatalValues::TransTabEdit, Cp(c.transTab));
        pages.Take(BuiltInAspectLines(c.english));
        pages.Start(s, natal);
        EXPECT_EQ(pages.Tabs(), AspectPages::DefaultPages(c.english)) << label;
        EXPECT_EQ(pages.Page(), Cp(c.pageAfter)) << label;
        EXPECT_EQ(natal->NatalTabEdit, Cp(c.natalAfter)) << label;
        EXPECT_EQ(natal->TransTabEdit, Cp(c.transAfter)) << label;
        EXPECT_TRUE(pages.PageRead()) << label;
        std::vector<std::string> file;
        ASSERT_TRUE(ReadTextLines(s.DataPath(AspectFileName(pages.Page())), file).ok()) << label;
        EXPECT_EQ(file, BuiltInAspectLines(c.english)) << label;
        EXPECT_EQ(pages.Table().AspCount, 14) << label;
    }
}

// The tabs and the page edit follow the model and the model them; their state lines are the
// lines the window state writes for those controls, byte for byte.
TEST_F(AspectPageModelTest, TheTabsAndThePageEditAreBoundBothWays) {
    auto* f = new TForm("KartForm");
    auto* tabs = f->Add<TTabControl>("AspTabControl");
    SetTag(tabs, 1); // as the window's: its tabs are state
    tabs->SetTabs(AspectPages::DefaultPages(false));
    auto* edit = f->Add<TEdit>("AspectLetterEdit");
    edit->SetText("Натал"_cp);
    AspectPages pages;
    pages.Bind(*f);
    int changes = 0;
    pages.Changed.Listen([&] { ++changes; });

    tabs->SetTab(1, "Mine");
    EXPECT_EQ(pages.Tabs()[1], "Mine");
    EXPECT_EQ(changes, 1);
    tabs->AddTab("More");
    EXPECT_EQ(pages.Tabs().size(), 4u);
    edit->SetText("Mine");
    EXPECT_EQ(pages.Page(), "Mine");
    EXPECT_EQ(changes, 3);

    pages.SetTabs({"A", "B"});
    EXPECT_EQ(tabs->Tabs(), (std::vector<std::string>{"A", "B"}));
    pages.SetPage("B");
    EXPECT_EQ(edit->Text(), "B");
    EXPECT_EQ(changes, 5);

    std::vector<std::string> windowLines, one;
    for (const char* name : {"AspTabControl", "AspectLetterEdit"}) {
        WindowStateFiles::EncodeComponentState("KartForm", *f->FindComponent(name), one);
        windowLines.insert(windowLines.end(), one.begin(), one.end());
    }
    EXPECT_EQ(pages.Lines(), windowLines);
    // ... and they load back
    AspectPages again;
    again.Load(ParseStateLines(windowLines));
    EXPECT_EQ(again.Tabs(), pages.Tabs());
    EXPECT_EQ(again.Page(), "B");
}

// A snapshot shares the page in force (no copy at each pass); a saved edit puts a new page in
// force and leaves the page of a snapshot taken before as it was.
TEST_F(AspectPageModelTest, ASnapshotKeepsThePageItWasTakenWith) {
    AspectPages pages;
    pages.Take(BuiltInAspectLines());
    pages.SetPage("Натал"_cp);
    ASSERT_TRUE(pages.LoadPage(s));
    const SnapshotRules rules;
    ChartSnapshot first, second;
    TakeChartSnapshot(first, s, pages.SharedTable(), rules, false, 0, false);
    TakeChartSnapshot(second, s, pages.SharedTable(), rules, false, 0, false);
    EXPECT_EQ(first.Page.get(), second.Page.get());
    const std::vector<std::string> before = TableLines(*first.Page);

    ASSERT_TRUE(pages.SaveLines(s, WithSunOrb(5, "12")));
    EXPECT_EQ(TableLines(*first.Page), before);
    EXPECT_EQ(pages.Table().Asp[5].AspOrbText[1], "12");
    TakeChartSnapshot(second, s, pages.SharedTable(), rules, false, 0, false);
    EXPECT_EQ(second.Page->Asp[5].AspOrbText[1], "12");
    EXPECT_NE(first.Page.get(), second.Page.get());
}

// An edit is saved only into the page whose file was read: with another page chosen and not
// read it is refused, no file is written, and what the read page's file holds stays in force.
TEST_F(AspectPageModelTest, AnEditGoesOnlyIntoThePageRead) {
    AspectPages pages;
    pages.Take(BuiltInAspectLines());
    pages.SetPage("Натал"_cp);
    ASSERT_TRUE(pages.LoadPage(s));
    std::string natalBytes;
    ASSERT_TRUE(ReadFileBytes(PageFile("Натал"_cp), natalBytes).ok());

    pages.SetPage("Other");
    EXPECT_FALSE(pages.PageRead());
    EXPECT_FALSE(pages.SaveLines(s, WithSunOrb(5, "12")));
    EXPECT_FALSE(fs::exists(PageFile("Other")));
    std::string after;
    ASSERT_TRUE(ReadFileBytes(PageFile("Натал"_cp), after).ok());
    EXPECT_EQ(after, natalBytes);
    EXPECT_EQ(pages.PageLines(), BuiltInAspectLines());
}

// The page the chart kind asks for: nothing while the choice is off, while it names the page
// chosen or no readable file; else its table, read once and again only after its file changed.
TEST_F(AspectPageModelTest, ThePageOfTheChartKindIsReadWhenItsFileChanges) {
    AspectPages pages;
    pages.Take(BuiltInAspectLines());
    pages.SetPage("Натал"_cp);
    ASSERT_TRUE(pages.LoadPage(s));
    NatalValues o;
    o.DfOrbBox = true;
    EXPECT_EQ(pages.PageOfKind(s, o, false), nullptr); // the natal page is the page chosen
    EXPECT_EQ(pages.PageOfKind(s, o, true), nullptr);  // no transit page yet
    ASSERT_TRUE(SaveAspectPage(s, "Транзит"_cp, WithSunOrb(5, "7")));
    const auto transit = pages.PageOfKind(s, o, true);
    ASSERT_NE(transit, nullptr);
    EXPECT_EQ(transit->Asp[5].AspOrbText[1], "7");
    EXPECT_EQ(pages.PageOfKind(s, o, true).get(), transit.get());

    // a file of another size (or time) is read again; the table handed out before stays
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(SaveAspectPage(s, "Транзит"_cp, WithSunOrb(5, "8")));
    const auto again = pages.PageOfKind(s, o, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Asp[5].AspOrbText[1], "8");
    EXPECT_EQ(transit->Asp[5].AspOrbText[1], "7");

    o.DfOrbBox = false;
    EXPECT_EQ(pages.PageOfKind(s, o, true), nullptr);
    o.DfOrbBox = true;
    o.TransTabEdit = "Nowhere";
    EXPECT_EQ(pages.PageOfKind(s, o, true), nullptr);
}

} // namespace
} // namespace qor::shell
