// The text bases' model: what it saves into a state file without its window reads back equal,
// every other line of the file kept as it was; the setup window and the model follow each other
// both ways, and the readers take the model.
#include "InterpWindowFixture.h"

#include "core/Files.h"
#include "core/Text.h"
#include "interp/TextBaseModel.h"
#include "shell/StateLines.h"

#include <algorithm>

namespace qor::interp {
namespace {

// Settings away from the defaults: files of their own, the default switches turned over.
TextBaseSettings Changed(bool english) {
    TextBaseSettings t = TextBaseSettings::Defaults(english);
    int n = 0;
    for (const BaseInfo& b : Bases()) {
        if (++n % 3 == 0)
            t[b.id].file = "Txt\\Own\\base" + std::to_string(n) + (english ? "-e" : "") + ".txt";
        if (b.box && n % 2 == 0) t[b.id].on = !b.on;
    }
    t[BaseId::Sign].file = "nofile";
    t[BaseId::Aspect].file = "Txt\\Своя папка\\аспекты.txt"_cp;
    return t;
}

// A state file as a session leaves it: other windows' values and blocks, the window's own place
// line, a line that is no state line; the model's lines either all there (a session that made
// the window, old values) or none (one that did not).
std::vector<std::string> StateFile(bool held, bool english) {
    std::vector<std::string> lines = {
        "ScreenSize,1280,1024",
        "KartForm,HouseComboBox," + "Кох"_cp,
        "IntSet,Size,120;80;884;650;",
        "GeoSet,Memo,",
        "255",
        "//",
        "no state line at all",
        "Interp,FontEdit,Courier New;10;",
    };
    if (held) {
        const std::vector<std::string> old = TextBaseModel(english).Lines();
        lines.insert(lines.begin() + 3, old.begin(), old.end());
    }
    return lines;
}

TEST(TextBaseModel, SavedWithoutItsWindowReadsBackEqualAndKeepsForeignLines) {
    for (const bool english : {false, true})
        for (const bool held : {true, false}) {
            SCOPED_TRACE(std::string(english ? "English" : "Russian") +
                         (held ? ", held" : ", none"));
            test::TempDir dir;
            const std::vector<std::string> before = StateFile(held, english);
            const fs::path file = dir / "main.ini";
            ASSERT_TRUE(WriteTextFileAtomic(file, before).ok());

            TextBaseModel model(english);
            const TextBaseSettings want = Changed(english);
            for (const BaseInfo& b : Bases()) model.SetBase(b.id, want[b.id]);
            ASSERT_TRUE(model.Get() == want);
            ASSERT_TRUE(model.SaveFile(file).ok());

            std::vector<std::string> after;
            ASSERT_TRUE(ReadTextLines(file, after).ok());
            // every foreign line once, in its order
            const auto foreign = [](const std::vector<std::string>& lines) {
                std::vector<std::string> out;
                for (const ui::StateEntry& e : ui::ParseStateLines(lines))
                    if (e.form != "IntSet" || e.component == "Size")
                        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(e.first),
                                   lines.begin() + static_cast<std::ptrdiff_t>(e.first + e.count));
                return out;
            };
            EXPECT_EQ(foreign(after), foreign(before));
            // the model's lines, once each, where the old ones stood or after the others
            const std::vector<std::string> own = model.Lines();
            const auto at = std::search(after.begin(), after.end(), own.begin(), own.end());
            ASSERT_NE(at, after.end());
            EXPECT_EQ(at - after.begin(), held ? 3 : static_cast<std::ptrdiff_t>(before.size()));
            EXPECT_EQ(after.size(),
                      (held ? before.size() - own.size() : before.size()) + own.size());

            // read back by a model of either language's defaults: the saved values win
            for (const bool readerEnglish : {false, true}) {
                TextBaseModel back(readerEnglish);
                ASSERT_TRUE(back.LoadFile(file).ok());
                EXPECT_TRUE(back.Get() == want) << readerEnglish;
            }
        }
}

TEST(TextBaseModel, ABaseWithoutASwitchStaysOnAndItsDefaultsFollowTheLanguage) {
    TextBaseModel model(false);
    model.SetBase(BaseId::Moon, {"Txt\\moon2.txt", false});
    EXPECT_EQ(model->bases[static_cast<std::size_t>(BaseId::Moon)].file, "Txt\\moon2.txt");
    EXPECT_TRUE(model->bases[static_cast<std::size_t>(BaseId::Moon)].on);
    // no line for a switch the window does not have
    for (const std::string& l : model.Lines()) EXPECT_EQ(l.find("MoonBox"), std::string::npos) << l;
    int changes = 0;
    model.Changed.Listen([&changes] { ++changes; });
    model.TakeDefaults(true);
    EXPECT_TRUE(model.Get() == TextBaseSettings::Defaults(true));
    EXPECT_GT(changes, 0);
    changes = 0;
    model.TakeDefaults(true);
    EXPECT_EQ(changes, 0);
}

TEST_F(InterpWindowTest, TheSetupWindowAndTheModelFollowEachOther) {
    TextBaseModel& model = TextBases(P());
    ASSERT_TRUE(model.Bound());
    intSet->show(); // the command link sets the controls of a shown window
    struct Case {
        BaseId id;
        BaseSetting set;
    };
    const Case kCases[] = {
        {BaseId::Sign, {"Txt\\Own\\sign.txt", false}},
        {BaseId::H, {"Txt\\Transit\\H_trans.txt", true}},
        {BaseId::MoonMed, {"nofile", true}},
        {BaseId::Ggradus, {"Txt\\Gradus\\mine.txt", false}},
    };
    for (const Case& c : kCases) {
        const std::size_t i = static_cast<std::size_t>(c.id);
        // the model into the window
        model.SetBase(c.id, c.set);
        EXPECT_EQ(intSet->Edits[i]->Text(), c.set.file);
        if (intSet->Switches[i]) EXPECT_EQ(intSet->Switches[i]->Checked(), c.set.on);
        EXPECT_TRUE(BaseSettingsOf(P())[c.id] == c.set);
        // the window into the model, as the command link and the user change it
        const std::string back = DefaultBaseFile(c.id, false);
        Cmd(std::string("IntSet,") + BaseOf(c.id).edit, back);
        EXPECT_EQ(model->bases[i].file, back);
        if (intSet->Switches[i]) {
            intSet->Switches[i]->setChecked(!c.set.on);
            EXPECT_EQ(model->bases[i].on, !c.set.on);
        }
        EXPECT_TRUE(BaseSettingsOf(P())[c.id] == model->bases[i]);
    }
    // the degree window's files are the model's too
    model.SetBase(BaseId::Rgradus, {"Txt\\Gradus\\first.txt", true});
    ASSERT_TRUE(P().Svc.DegreeTextFiles);
    const std::pair<std::string, std::string> degreeFiles("Txt\\Gradus\\first.txt",
                                                          "Txt\\Gradus\\GFirnel.txt");
    EXPECT_EQ(P().Svc.DegreeTextFiles(), degreeFiles);
}

} // namespace
} // namespace qor::interp
