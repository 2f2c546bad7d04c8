// The report writer's memory of what a report has told: sentences cut as a reader cuts them, a
// sentence told again left out, a shared sentence given another wording of its set, a
// section's own sentence kept, and a report that starts afresh.
#include "NatalReportSupport.h"

#include "interp/ToldSentences.h"

#include <optional>

namespace qor::interp {
namespace told_sentences_test {
namespace {

using namespace test_support;

// Each case's line is cut into sentence views and copied to strings for comparison. Going by the
// cases, a stop mark ends a sentence only before a blank or the line's end, so "3.5" and "..."
// stay inside their sentences. A closing quote after the stop stays with its sentence, and outer
// blanks are dropped. A line without a stop is one sentence, and an empty line gives none.
TEST(SplitSentences, EndsBeforeABlankOrTheLineEnd) {
    const struct {
        const char* line;
        std::vector<std::string> sentences;
    } kCases[] = {
        {"One two three. Four five six!", {"One two three.", "Four five six!"}},
        {"Is it so? Yes\x85 it is", {"Is it so?", "Yes\x85", "it is"}},
        {"At 3.5 degrees it acts. Next.", {"At 3.5 degrees it acts.", "Next."}},
        {"He said \"go.\" Then left.", {"He said \"go.\"", "Then left."}},
        {"\xAB\xC4\xE0.\xBB \xCD\xE5\xF2.", {"\xAB\xC4\xE0.\xBB", "\xCD\xE5\xF2."}}, // «Да.» Нет.
        {"  Indented text.  ", {"Indented text."}},
        {"No end at all", {"No end at all"}},
        {"Wait... and see.", {"Wait...", "and see."}},
        {"", {}},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> got;
        for (std::string_view s : SplitSentences(c.line)) got.emplace_back(s);
        EXPECT_EQ(got, c.sentences) << c.line;
    }
}

// Words are expected split at blanks, commas and full stops. A hyphen or apostrophe inside a word
// stays, digits make a word of their own, and the lone dash is no word.
TEST(LowerWords, LettersOfBothAlphabetsInLowerCase) {
    EXPECT_EQ(
        LowerWords(Cp("Её ЁЖ, well-known — Mars' 12 гр.")),
        (std::vector<std::string>{Cp("её"), Cp("ёж"), "well-known", "mars'", "12", Cp("гр")}));
}

// Base bytes in code page 1251 from UTF-8 lines.
std::string Wordings(const std::string& utf8) {
    return test::CrLf(Cp(utf8));
}

// The lines go in order to one ToldSentences, so each Tell sees what the earlier lines told. A
// nullopt in the result marks a line left out whole.
std::vector<std::optional<std::string>> TellAll(ToldSentences& t,
                                                const std::vector<std::string>& lines) {
    std::vector<std::optional<std::string>> out;
    for (const auto& l : lines) out.push_back(t.Tell(l));
    return out;
}

TEST(ToldSentences, AnOwnSentenceToldAgainIsLeftOut) {
    ToldSentences t;
    const auto got = TellAll(t, {"The Sun gives warmth and light. It shines.",
                                 "  Short one. The sun GIVES warmth, and light!", "It shines.",
                                 "The Sun gives warmth and light."});
    EXPECT_EQ(got[0], "The Sun gives warmth and light. It shines.");
    // The same words whatever their case and punctuation; a sentence under four words stays.
    EXPECT_EQ(got[1], "  Short one.");
    EXPECT_EQ(got[2], "It shines.");
    EXPECT_EQ(got[3], std::nullopt);
    EXPECT_EQ(t.LeftOut(), 2);
}

// The two sentences differ only in the first word and share a run of ten words. The second still
// stays, because an own sentence goes only when its words were all told.
TEST(ToldSentences, AnOwnSentenceSharingSevenWordsStays) {
    ToldSentences t;
    t.Tell("Mars gives drive, courage and a quick temper in all things.");
    EXPECT_EQ(t.Tell("Venus gives drive, courage and a quick temper in all things."),
              "Venus gives drive, courage and a quick temper in all things.");
}

TEST(ToldSentences, ASharedSentenceTakesTheNextFreshWordingOrGoes) {
    ToldSentences t;
    // "/=" opens a set with its shared sentence and "/+" adds wordings. The "/ a comment" line
    // ends the set, so the last "/+" belongs to none.
    t.AddWordings(Wordings("[1] x\n"
                           "First wording of the shared place. Own one.\n"
                           "/= First wording of the shared place.\n"
                           "/+ Second wording of the shared place here.\n"
                           "/+ Third wording that repeats an earlier run of seven words now.\n"
                           "/+ Fourth and last wording of that place.\n"
                           "/ a comment\n"
                           "/+ not of the set: the comment ended it\n"));
    const auto got = TellAll(t, {"Before: an earlier run of seven words now told.",
                                 "First wording of the shared place. Own two.",
                                 "Pair text. First wording of the shared place.",
                                 "First wording of the shared place.",
                                 "First wording of the shared place. Own three.",
                                 "Second wording of the shared place here."});
    EXPECT_EQ(got[1], "First wording of the shared place. Own two.");
    EXPECT_EQ(got[2], "Pair text. Second wording of the shared place here.");
    // The third shares "an earlier run of seven words now" with the first line.
    EXPECT_EQ(got[3], "Fourth and last wording of that place.");
    EXPECT_EQ(got[4], "Own three.");
    EXPECT_EQ(got[5], std::nullopt);
    EXPECT_EQ(t.Replaced(), 2);
}

TEST(ToldSentences, AnOwnSetGivesAnotherWordingButNeverLeavesItsSentenceOut) {
    ToldSentences t;
    // "/~" marks an own set. Its sentence is never dropped, but it may take another wording of its
    // set.
    t.AddWordings(Wordings("/~ Aldebaran is a star of the first magnitude and red.\n"
                           "/+ Aldebaran shines red among the first magnitude stars.\n"
                           "/~ Elnath is a star of the first magnitude and red.\n"));
    // The Antares sentence shares a nine-word run with both "/~" sentences. Aldebaran's therefore
    // takes its "/+" wording, while Elnath's, having none, is kept as it is.
    t.Tell("Antares is a star of the first magnitude and red.");
    EXPECT_EQ(t.Tell("Aldebaran is a star of the first magnitude and red."),
              "Aldebaran shines red among the first magnitude stars.");
    EXPECT_EQ(t.Tell("Elnath is a star of the first magnitude and red."),
              "Elnath is a star of the first magnitude and red.");
}

TEST(ToldSentences, AWordingOfSeveralSentencesGoesAsOne) {
    ToldSentences t;
    // The two-sentence wording counts only as a whole. The first Tell tells it, and the second
    // swaps both sentences for the "/+" pair, keeping "Own end here."
    t.AddWordings(Wordings("/= Saturn weighs on the point. The load is heavy for months.\n"
                           "/+ Saturn asks for patience with this point. Work slowly.\n"));
    EXPECT_EQ(t.Tell("Own text here. Saturn weighs on the point. The load is heavy for months."),
              "Own text here. Saturn weighs on the point. The load is heavy for months.");
    EXPECT_EQ(t.Tell("Saturn weighs on the point. The load is heavy for months. Own end here."),
              "Saturn asks for patience with this point. Work slowly. Own end here.");
}

TEST(ToldSentences, ClearForgetsTheToldAndTheSets) {
    ToldSentences t;
    t.AddWordings(Wordings("/= One shared wording of a place.\n/+ Another wording of it.\n"));
    t.Tell("One shared wording of a place.");
    // After Clear the sentence is fresh again, and the set is gone too. The repeat then gives
    // nullopt rather than "Another wording of it."
    t.Clear();
    EXPECT_EQ(t.Tell("One shared wording of a place."), "One shared wording of a place.");
    EXPECT_EQ(t.Tell("One shared wording of a place."), std::nullopt);
}

// Through the report writer: the wording sets come from the bases a report reads, what one
// report told does not reach the next, and a section left without a line keeps its heading.
class ToldReportTest : public ReportFrame {};

TEST_F(ToldReportTest, TwoSectionsOfOneReportAndTheNextReport) {
    Base("Txt\\Verlin\\sign.txt", "[1.1] Sun in Aries\n"
                                  "The Sun in Aries acts at once. Fire leads the way forward.\n"
                                  "/= Fire leads the way forward.\n"
                                  "/+ The element of fire goes first.\n"
                                  "[2.1] Moon in Aries\n"
                                  "The Moon in Aries feels quickly. Fire leads the way forward.\n"
                                  "[3.1] Mercury in Aries\n"
                                  "Fire leads the way forward.\n");
    // Each call runs the writer over the sign base with every section taken and returns the lines
    // it wrote.
    const auto report = [&] {
        w->Run([&] {
            BaseBytes bytes;
            ASSERT_EQ(w->OpenBase(BaseId::Sign, bytes), BaseOpen::Read);
            for (const Section& sec : ReadSections(
                     *bytes, [](std::string_view) { return Verdict::Take; }, {.every = true})) {
                w->SectionHeading(sec.header);
                for (const auto& l : sec.lines) w->AddText(l);
            }
        });
        return Lines();
    };
    // The Moon section gets the other wording. The Mercury section's one line is the shared
    // sentence with no fresh wording left, so only its heading remains.
    const std::vector<std::string> want = {
        "", "* Sun in Aries",    "The Sun in Aries acts at once. Fire leads the way forward.",
        "", "* Moon in Aries",   "The Moon in Aries feels quickly. The element of fire goes first.",
        "", "* Mercury in Aries"};
    EXPECT_EQ(report(), want);
    // The second report giving the same lines shows that nothing told in the first carries over.
    EXPECT_EQ(report(), want);
}

} // namespace
} // namespace told_sentences_test
} // namespace qor::interp
