// The one writer of the models' state lines: on files of random make-up (foreign lines, damaged
// lines, memo blocks, the model's own entries in any order, some missing) every model writes
// the bytes the two earlier writers gave, which the test keeps as its references: the in-place
// writer of the state files and the merging writer of the settings files. Where they lost a
// value (an entry written twice in a file) the value now comes back.
#include "shell/StateLines.h"

#include "core/Files.h"
#include "shell/ChartKind.h"
#include "shell/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>

namespace qor::shell {
namespace {

using ui::ParseStateLines;
using ui::StateEntry;

// --- The references: the two writers as they were ------------------------------------------

// Each entry of `form` whose component `own` holds becomes own's lines, from the last back.
std::size_t ReferenceReplace(std::vector<std::string>& lines, const std::vector<std::string>& own) {
    const std::vector<StateEntry> mine = ParseStateLines(own);
    const auto ownOf = [&](const StateEntry& e) -> std::optional<std::vector<std::string>> {
        for (const StateEntry& o : mine)
            if (o.form == e.form && o.component == e.component)
                return std::vector<std::string>(own.begin() + static_cast<std::ptrdiff_t>(o.first),
                                                own.begin() +
                                                    static_cast<std::ptrdiff_t>(o.first + o.count));
        return std::nullopt;
    };
    const std::vector<StateEntry> entries = ParseStateLines(lines);
    std::size_t written = 0;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const auto o = ownOf(*e);
        if (!o) continue;
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(e->first);
        lines.erase(at, at + static_cast<std::ptrdiff_t>(e->count));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(e->first), o->begin(), o->end());
        ++written;
    }
    return written;
}

// The state file's save: in place; lines that name none of the values get them all.
void ReferenceStateFile(std::vector<std::string>& lines, const std::vector<std::string>& own) {
    if (ReferenceReplace(lines, own) == 0) lines.insert(lines.end(), own.begin(), own.end());
}

// The settings file's save: each entry replaces the first of its window and component, or goes
// to the end.
void ReferenceMerge(std::vector<std::string>& lines, const std::vector<std::string>& own) {
    for (const StateEntry& o : ParseStateLines(own)) {
        const std::vector<std::string> mine(own.begin() + static_cast<std::ptrdiff_t>(o.first),
                                            own.begin() +
                                                static_cast<std::ptrdiff_t>(o.first + o.count));
        bool replaced = false;
        for (const StateEntry& e : ParseStateLines(lines)) {
            if (e.form != o.form || e.component != o.component) continue;
            const auto at = lines.begin() + static_cast<std::ptrdiff_t>(e.first);
            lines.erase(at, at + static_cast<std::ptrdiff_t>(e.count));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(e.first), mine.begin(),
                         mine.end());
            replaced = true;
            break;
        }
        if (!replaced) lines.insert(lines.end(), mine.begin(), mine.end());
    }
}

// --- Files of random make-up ----------------------------------------------------------------

// The own entries of a model's lines, each as its lines.
std::vector<std::vector<std::string>> EntriesOf(const std::vector<std::string>& own) {
    std::vector<std::vector<std::string>> out;
    for (const StateEntry& e : ParseStateLines(own))
        out.emplace_back(own.begin() + static_cast<std::ptrdiff_t>(e.first),
                         own.begin() + static_cast<std::ptrdiff_t>(e.first + e.count));
    return out;
}

// A file: foreign lines and a random share of the model's entries (each at most once, with
// other values than the model's: a value changed in the file), shuffled.
std::vector<std::string> RandomFile(std::mt19937& rng, const std::string& form,
                                    const std::vector<std::string>& own) {
    std::vector<std::vector<std::string>> pieces = {
        {"ScreenSize,1280,1024"},
        {form + ",Size,140;80;590;420;"},
        {"no commas here"},
        {"Other," + form + ",True"},
        {form + ",NotAComponent,5"},
        {"Other,Memo,", "line one", "line; two", "//"},
        {"//"},
        {""},
    };
    std::shuffle(pieces.begin(), pieces.end(), rng);
    pieces.resize(std::uniform_int_distribution<std::size_t>(0, pieces.size())(rng));
    const int share = std::uniform_int_distribution<int>(0, 4)(rng); // 0 none .. 4 all
    for (std::vector<std::string> e : EntriesOf(own)) {
        if (std::uniform_int_distribution<int>(0, 3)(rng) >= share) continue;
        // a value of the file's own: the last field of the entry's line changed
        if (std::uniform_int_distribution<int>(0, 1)(rng)) e[0] += "x";
        pieces.push_back(e);
    }
    std::shuffle(pieces.begin(), pieces.end(), rng);
    std::vector<std::string> lines;
    for (const auto& p : pieces) lines.insert(lines.end(), p.begin(), p.end());
    return lines;
}

struct Model {
    const char* name;
    StateLinesModel* model;
    std::string form;
};

class StateLinesTest : public ::testing::Test {
protected:
    StateLinesTest() {
        general.Set(&GeneralValues::Precession, 2);
        general.Set(&GeneralValues::Sound, true);
        place.Set(&OwnPlace::zone, std::string()); // an empty value is an empty block
        place.Set(&OwnPlace::city, std::string("Moscow"));
        kind.Choose({ChartType::Double, 9});
        natal.Set(&NatalValues::House, HouseSystem::Koch);
        natal.Set(&NatalValues::ColorMemo, std::vector<std::string>{"HouseBelt:1", "Contur:8"});
    }
    GeneralSettings general;
    OwnPlaceSettings place;
    ChartKind kind;
    NatalSettings natal;
    const std::vector<Model> models = {{"general", &general, "GenSet"},
                                       {"own place", &place, "QorLoc"},
                                       {"chart kind", &kind, ChartKind::kForm},
                                       {"natal", &natal, "KartForm"}};
    test::TempDir dir;
};

TEST_F(StateLinesTest, EveryModelWritesTheBytesOfTheEarlierWritersOnRandomFiles) {
    std::mt19937 rng(20261213);
    for (const Model& m : models) {
        const std::vector<std::string> own = m.model->Lines();
        ASSERT_FALSE(own.empty()) << m.name;
        for (int round = 0; round < 100; ++round) {
            const std::vector<std::string> file = RandomFile(rng, m.form, own);
            const std::string label = std::string(m.name) + " round " + std::to_string(round);

            // in place
            std::vector<std::string> lines = file, expected = file;
            const std::size_t n = ReferenceReplace(expected, own);
            EXPECT_EQ(m.model->SaveInto(lines), n) << label;
            EXPECT_EQ(lines, expected) << label;

            // the state file's save
            const fs::path path = dir.path() / "state.ini";
            ASSERT_TRUE(WriteTextFileAtomic(path, file).ok());
            ASSERT_TRUE(m.model->SaveFile(path).ok());
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(path, bytes).ok());
            expected = file;
            ReferenceStateFile(expected, own);
            const fs::path want = dir.path() / "want.ini";
            ASSERT_TRUE(WriteTextFileAtomic(want, expected).ok());
            std::string wantBytes;
            ASSERT_TRUE(ReadFileBytes(want, wantBytes).ok());
            EXPECT_EQ(bytes, wantBytes) << label;

            // the merge of a settings file, with lines of the window beside the model's
            const std::vector<std::string> window = {m.form + ",PlnGrid,80;38;38;",
                                                     m.form + ",AspPage,Main"};
            lines = file;
            std::vector<std::string> both = window;
            both.insert(both.end(), own.begin(), own.end());
            WriteStateLines(lines, both, UnheldLines::Added);
            expected = file;
            ReferenceMerge(expected, window);
            ReferenceMerge(expected, own);
            EXPECT_EQ(lines, expected) << label;
        }
    }
}

// The cases the writers were built for, spelled out.
TEST_F(StateLinesTest, ForeignLinesStayInPlaceAndUnheldEntriesGoAsTold) {
    const std::vector<std::string> own = {"F,A,1", "F,M,", "x", "y", "//", "F,B,2"};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        UnheldLines unheld;
        std::vector<std::string> expected;
        std::size_t written;
    };
    const Case cases[] = {
        {"none held, left", {"G,A,0", "junk"}, UnheldLines::Left, {"G,A,0", "junk"}, 0},
        {"none held, all added",
         {"G,A,0", "junk"},
         UnheldLines::AllWhenNoneHeld,
         {"G,A,0", "junk", "F,A,1", "F,M,", "x", "y", "//", "F,B,2"},
         0},
        {"one held, the state file's rule adds none",
         {"F,B,old", "G,B,kept"},
         UnheldLines::AllWhenNoneHeld,
         {"F,B,2", "G,B,kept"},
         1},
        {"one held, the settings file's rule adds the others in order",
         {"F,B,old", "G,B,kept"},
         UnheldLines::Added,
         {"F,B,2", "G,B,kept", "F,A,1", "F,M,", "x", "y", "//"},
         1},
        {"a memo held as one line becomes its block; a block becomes a line",
         {"F,A,", "p", "//", "mid", "F,M,plain"},
         UnheldLines::Left,
         {"F,A,1", "mid", "F,M,", "x", "y", "//"},
         2},
        {"an entry written twice is written twice",
         {"F,A,old", "mid", "F,A,older"},
         UnheldLines::Left,
         {"F,A,1", "mid", "F,A,1"},
         2},
        {"empty lines", {}, UnheldLines::Added, own, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.lines;
        EXPECT_EQ(WriteStateLines(lines, own, c.unheld), c.written) << c.what;
        EXPECT_EQ(lines, c.expected) << c.what;
    }
}

// A settings file with an entry written twice (a hand edit, two saves joined): the value saved
// is the value read back, whichever of the two the reader takes.
TEST_F(StateLinesTest, ASettingsFileWithAnEntryTwiceGivesTheSavedValueBack) {
    const fs::path file = dir.path() / "twice.nch";
    ASSERT_TRUE(WriteTextFileAtomic(file, {"KartForm,HouseComboBox,Placidus", "KartForm,Other,1",
                                           "KartForm,HouseComboBox,Campanus"})
                    .ok());
    natal.Set(&NatalValues::House, HouseSystem::Koch);
    ASSERT_TRUE(natal.SaveSettingsFile(file).ok());
    NatalSettings again;
    ASSERT_TRUE(again.LoadSettingsFile(file).ok());
    EXPECT_EQ(again->House, HouseSystem::Koch);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(file, lines).ok());
    EXPECT_EQ(lines[1], "KartForm,Other,1");
}

} // namespace
} // namespace qor::shell
