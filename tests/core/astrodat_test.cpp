/*
 * Tests the text lookups that depend on the language and display flags: sign, body, cusp, month,
 * weekday and data-file names, numbered messages read from the program folder, built-in texts, the
 * status caption, error checks and sounds. Each test builds its own ProgramState. Where output
 * must be seen, `s.Report` points at a RecordingReport, which collects messages, notices, captions
 * and sounds so the tests can count them.
 */
#include "core/ProgramState.h"
#include "core/Stepping.h"
#include "core/Text.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(Names, SignNamesByFlags) {
    ProgramState s;
    s.ShortNames = true;
    s.GlyphNames = true;
    // Both flags are set here. Turning off ShortNames alone must switch the result to the glyph.
    EXPECT_EQ(SignName(s, 1), "Ari"); // abbreviations win over glyphs
    s.ShortNames = false;
    EXPECT_EQ(SignName(s, 1), "@");
    EXPECT_EQ(SignName(s, 12), "K");
    s.GlyphNames = false;
    EXPECT_EQ(SignName(s, 3), Cp(" Близнецы"));
    // A number past the last sign, or below the first, still gives a sign's text rather than an
    // empty one.
    EXPECT_EQ(SignName(s, 13), SignName(s, 1));
    EXPECT_EQ(SignName(s, -1), Cp(" Овен    "));
    s.EnglishMode = true;
    // The comparisons are exact, so the blank padding of each name is part of what is checked.
    EXPECT_EQ(SignName(s, 9), " Sagittarius");
    EXPECT_EQ(SignName(s, 5), " Leo     ");
}

TEST(Names, BodyNamesAndCusps) {
    ProgramState s;
    EXPECT_EQ(BodyName(s, 0), std::string(1, '\x10'));
    EXPECT_EQ(BodyName(s, 1), " "); // the Sun's glyph is a blank: never trim glyph strings
    EXPECT_EQ(BodyName(s, 16), "/");
    EXPECT_EQ(BodyName(s, 30), "5");
    s.GlyphNames = false;
    s.EnglishMode = true;
    EXPECT_EQ(BodyName(s, 30), "cusp of the 4th house");
    EXPECT_EQ(BodyName(s, 3), "Mercury   ");
    // In English text mode, bodies 17 and 20 have ten blanks as their names.
    EXPECT_EQ(BodyName(s, 17), std::string(10, ' '));
    EXPECT_EQ(BodyName(s, 20), std::string(10, ' '));
    EXPECT_EQ(BodyName(s, 21), "cusp of  house");
    s.EnglishMode = false;
    EXPECT_EQ(BodyName(s, 11), Cp("Раху      "));
    EXPECT_EQ(BodyName(s, 27), Cp("куспид I-го дома"));

    // The short title "IC" is the same in both languages. With `true`, the full title is given,
    // and house 1 has its own name.
    EXPECT_EQ(CuspTitle(s, 4, false), "IC");
    EXPECT_EQ(CuspTitle(s, 10, true), Cp("Медиум Цели"));
    EXPECT_EQ(CuspTitle(s, 2, true), Cp("Куспид 2-го дома"));
    s.EnglishMode = true;
    EXPECT_EQ(CuspTitle(s, 4, false), "IC");
    EXPECT_EQ(CuspTitle(s, 2, true), "Cusp of the 2nd house");
    EXPECT_EQ(CuspTitle(s, 11, true), "Cusp of the 11th house");
    EXPECT_EQ(CuspTitle(s, 1, true), "Ascendant");
}

TEST(Names, MonthsWeekdaysAndFiles) {
    ProgramState s;
    EXPECT_EQ(MonthName(s, 1), Cp("января  "));
    EXPECT_EQ(MonthName(s, 13), "");
    EXPECT_EQ(WeekDayShortName(s, 0), Cp("Вс"));
    EXPECT_EQ(WeekDayName(s, 6), Cp("Суббота"));
    // Data file names differ by language: number 12 exists only in Russian mode, and 19 only in
    // English mode.
    EXPECT_EQ(DataFileName(s, 12), "codreg.ctm");
    EXPECT_EQ(DataFileName(s, 19), "");
    s.EnglishMode = true;
    EXPECT_EQ(MonthName(s, 9), "September");
    EXPECT_EQ(WeekDayShortName(s, 7), "");
    EXPECT_EQ(DataFileName(s, 12), "");
    EXPECT_EQ(DataFileName(s, 15), "geoc.atl");
    EXPECT_EQ(DataFileName(s, 19), "country.atl");
}

// Each test gets a fresh temporary program folder holding both message files. rtext.txt has CRLF
// line ends and etext.txt has LF, so the reader must handle both.
class MessageFile : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = home.path();
        s.Report = &report;
        home.Write("rtext.txt", "### heading\r\n  7 seven\r\n7 not this\r\n007 nor this\r\n"
                                " 42 a % and % end_\r\n123 " +
                                    Cp("Ошибка: %") + "\r\n  7 second seven\r\n");
        home.Write("etext.txt", "  7 seven in English\n 42 b %\n");
    }
    test::TempDir home;
    test::RecordingReport report;
    ProgramState s;
};

TEST_F(MessageFile, FindsTheRightAlignedNumberOnly) {
    // "  7 seven" matches because the number sits right-aligned in the first three columns. "7 not
    // this" and "007 nor this" do not match, and the later "  7 second seven" is never reached.
    EXPECT_EQ(GetMsgText(s, 7), "seven");
    // The argument fills only the first %. The second % stays, and the trailing underscore becomes
    // a blank.
    EXPECT_EQ(GetMsgText(s, 42, "X"), "a X and % end ");
    EXPECT_EQ(GetMsgText(s, 123, "5"), Cp("Ошибка: 5"));
    EXPECT_TRUE(report.messages.empty());
}

TEST_F(MessageFile, FollowsTheLanguage) {
    EXPECT_EQ(GetMsgText(s, 7), "seven");
    // Switching EnglishMode alone makes the next lookup read etext.txt.
    s.EnglishMode = true;
    EXPECT_EQ(GetMsgText(s, 7), "seven in English");
    EXPECT_EQ(GetMsgText(s, 42, "arg"), "b arg");
}

// A text the file lacks is told once on the status line and as a notice, never in a box:
// timers and the command link read the texts, and nothing they run may wait on a person.
TEST_F(MessageFile, MissingNumberGivesEmptyTextToldOnceWithoutABox) {
    EXPECT_EQ(GetMsgText(s, 8), "");
    EXPECT_EQ(s.StatusText, Cp("В файле rtext.txt нет сообщения номер 8"));
    // Asking again for the same missing number adds no second notice, as the count of two below
    // shows.
    EXPECT_EQ(GetMsgText(s, 8), "");
    EXPECT_EQ(GetMsgText(s, 1000), "");
    EXPECT_TRUE(report.messages.empty());
    ASSERT_EQ(report.notices.size(), 2u);
    EXPECT_EQ(report.notices[0], Cp("В файле rtext.txt нет сообщения номер 8"));
    EXPECT_EQ(report.notices[1], Cp("В файле rtext.txt нет сообщения номер 1000"));
    s.EnglishMode = true;
    home.Write("etext.txt", "");
    // Clearing the cache makes the emptied etext.txt be read anew. The repeated 26 adds one
    // notice, so there are four in all, and the status line keeps the last miss.
    s.Messages.byFile.clear();
    for (int n : {26, 26, 165}) EXPECT_EQ(GetMsgText(s, n), "");
    ASSERT_EQ(report.notices.size(), 4u);
    EXPECT_EQ(report.notices[2], "Message 26 is missing from etext.txt");
    EXPECT_EQ(s.StatusText, "Message 165 is missing from etext.txt");
}

TEST_F(MessageFile, MissingFileIsToldOnceWithItsName) {
    std::filesystem::remove(home / "rtext.txt");
    EXPECT_EQ(GetMsgText(s, 7), "");
    // A second lookup in the missing file adds no further notice.
    EXPECT_EQ(GetMsgText(s, 42), "");
    EXPECT_TRUE(report.messages.empty());
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_EQ(report.notices[0], std::string(std::strerror(ENOENT)) + ": rtext.txt");
    // The file put back is read again.
    home.Write("rtext.txt", "  7 back\r\n");
    EXPECT_EQ(GetMsgText(s, 7), "back");
}

TEST_F(MessageFile, ShippedFilesHaveTheStartUpTexts) {
    // Points the folder at the source tree's data directory, so the files that ship with the
    // program are checked in both languages.
    s.ProgramFolder = std::filesystem::path(qor::test::SourceDir()) / "data";
    for (bool english : {false, true}) {
        s.EnglishMode = english;
        EXPECT_FALSE(GetMsgText(s, 1).empty());
        EXPECT_NE(GetMsgText(s, 70, "Wrk").find("Wrk"), std::string::npos);
    }
    EXPECT_TRUE(report.messages.empty());
}

TEST(BuiltInTexts, WorkWithoutFiles) {
    ProgramState s;
    const std::string t = BuiltInMsgText(s, 2, "a.txt");
    // `rfind(..., 0) == 0` tests for a prefix: the text must begin with its heading, then CRLF and
    // the missing file's name.
    EXPECT_EQ(t.rfind(Cp("Отсутствуют следующие файлы: ") + "\r\na.txt\r\n", 0), 0u);
    s.EnglishMode = true;
    EXPECT_NE(BuiltInMsgText(s, 2, "b").find("Impossible to run QOR"), std::string::npos);
    EXPECT_FALSE(BuiltInMsgText(s, 1).empty());
    EXPECT_EQ(BuiltInMsgText(s, 6), "");
}

TEST(StatusAndSound, CaptionIOCheckAndWav) {
    test::TempDir home;
    test::RecordingReport report;
    ProgramState s;
    s.Report = &report;
    s.ProgramFolder = home.path();
    s.MainTitle = "QOR 5.12";
    SetStatus(s, "busy");
    // The caption is the status, three blanks, then the main title.
    EXPECT_EQ(report.captions.back(), "busy   QOR 5.12");

    // A zero error code returns false and reports nothing. A nonzero code returns true and raises
    // a warning of the form "strerror: name".
    EXPECT_FALSE(IOCheck(s, 0, "x"));
    EXPECT_TRUE(report.messages.empty());
    EXPECT_TRUE(IOCheck(s, ENOENT, "yale.mdb"));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text, std::string(std::strerror(ENOENT)) + ": yale.mdb");
    EXPECT_EQ(report.messages[0].kind, MsgKind::Warning); // a failure, not a piece of news

    PlayDing(s); // no file: nothing
    EXPECT_TRUE(report.sounds.empty());
    home.Write("Ding.wav", "RIFF");
    PlayWav(s, "ding.WAV"); // found without regard to case
    EXPECT_EQ(report.sounds.size(), 1u);
    // With sound off, PlayDing stays silent even though the file now exists.
    s.SoundOn = false;
    PlayDing(s);
    EXPECT_EQ(report.sounds.size(), 1u);
}

} // namespace
} // namespace qor
