/*
 * Checks the asteroid catalogue loader, the name normaliser, the semicolon-separated user-body
 * lines and the Chiron correction table. Most cases read the shipped files through a default
 * SkyState. The rest write small files into a TempDir and point a SkyState at that folder. Loaders
 * report problems as entries in t.report.messages, so tests count and search those entries. Fields
 * are addressed by a 0-based field index and a 1-based row number. Enabled rows map in order onto
 * the chart's extra bodies.
 */
#include "SkyTestSupport.h"

#include "catalogue/Asteroids.h"
#include "core/AstroMath.h"
#include "core/ChironTable.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "sky/AsteroidSlots.h"
#include "sky/CosmosBodies.h"
#include "sky/CosmosNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace qor::test {
namespace {

// One-character string that switches a row on when written into field 0 of a user-body line.
const std::string kMark(1, kAstEnabledMark);

// A trailing all-digit word moves to the front ("APOLLO 11 2000" gives "2000 Apollo 11"), while
// digits inside the name stay in place. All-caps words are title-cased, with letters after "-" and
// "'" capitalised too. Runs of spaces collapse. A name with no number still gets the leading
// space, so " Vesta" and even " " for empty input come out.
TEST(Asteroids, NormalizedNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"CERES 1", "1 Ceres"},
        {"1 Ceres", "1 Ceres"},
        {"ALPHA-BETA'X 12", "12 Alpha-Beta'X"},
        {"VESTA", " Vesta"},
        {"", " "},
        {"   ", " "},
        {"123 456", "123456 "},
        {"  2060   CHIRON  ", "2060 Chiron"},
        {"2001 QW322 12345", "12345 2001 QW322"}, // digits inside the name stay
        {"12345 2001 QW322", "12345 2001 QW322"},
        {"APOLLO 11 2000", "2000 Apollo 11"},
        {"3834 Zappafrank", "3834 Zappafrank"},
        {"4659 McNaught", "4659 McNaught"}, // mixed case stays as written
        {"9007 JAMES BOND", "9007 James Bond"},
        {"D'ARREST 2", "2 D'Arrest"},
    };
    // Streaming the input identifies which case failed.
    for (const auto& c : cases) EXPECT_EQ(NormalizeAstName(c.in), c.out) << c.in;
}

TEST(Asteroids, LoadsTheShippedCatalogue) {
    SkyState t;
    AsteroidCatalogue c;
    ASSERT_TRUE(LoadAsteroidCatalogue(t.s, c));
    EXPECT_TRUE(t.report.messages.empty());
    // The shipped catalogue holds more than 2000 records; records are indexed from 1.
    EXPECT_GT(c.AstCount, 2000);
    const AstRec& ceres = c.AstCatalogue[1];
    EXPECT_EQ(ceres.Name, "1 Ceres");
    EXPECT_NEAR(ceres.Axis, 2.7666190447, 1e-10);
    EXPECT_NEAR(ceres.Incl, 10.58679512 * kDegToRad, 1e-10);
    // The file stores the epoch as a modified Julian day; the loader adds 2400000.5, so 59800
    // becomes 2459800.5.
    EXPECT_DOUBLE_EQ(ceres.Epoch, 59800 + 2400000.5);
    // Mean motion is derived from the semi-major axis as kGaussK / a^1.5, not read from the file.
    EXPECT_NEAR(ceres.N, kGaussK / std::pow(2.7666190447, 1.5), 1e-15);
    EXPECT_EQ(GetCatalogueName(c, 1), "1 Ceres");
    bool chiron = false;
    for (int i = 1; i <= c.AstCount; ++i)
        chiron = chiron || c.AstCatalogue[i].Name == "2060 Chiron";
    EXPECT_TRUE(chiron);
}

// The file holds a CRLF header, a valid record, a blank line, a record with a = 0, and a record
// whose M is written "1:5".
TEST(Asteroids, EmptyLinesAndOrbitlessRecordsAreRefused) {
    TempDir dir;
    dir.Write("asteroid.csv",
              "Name,H,G,M,w,O,i,e,a,Epoch\r\nCERES 1,3.3,0.12,10,20,30,5,0.08,2.77,"
              "59800\r\n\r\nBAD 2,1,1,1,1,1,1,0.1,0,59800\r\nJUNO 3,5,0.3,1:5,2,3,4,"
              "0,2.67,59800\r\n");
    SkyState t(dir.path());
    AsteroidCatalogue c;
    ASSERT_TRUE(LoadAsteroidCatalogue(t.s, c));
    // The blank line is skipped silently and the a = 0 record is refused, leaving Ceres and Juno.
    ASSERT_EQ(c.AstCount, 2);
    EXPECT_EQ(c.AstCatalogue[2].Name, "3 Juno");
    EXPECT_NEAR(c.AstCatalogue[2].M, 1.5 * kDegToRad, 1e-15); // ":" as the decimal point
    // Only the refused record is reported; the message names the file and contains the record's
    // number.
    ASSERT_EQ(t.report.messages.size(), 1u);
    EXPECT_NE(t.report.messages[0].text.find("asteroid.csv"), std::string::npos);
    EXPECT_NE(t.report.messages[0].text.find("2"), std::string::npos);
}

// Writes five records more than kMaxAsteroids.
TEST(Asteroids, MoreThan10000RecordsAreCutAndReported) {
    TempDir dir;
    std::string text = "header\r\n";
    for (int i = 1; i <= kMaxAsteroids + 5; ++i)
        text += "A " + std::to_string(i) + ",1,0.15,1,2,3,4,0.1,2.5,59800\r\n";
    dir.Write("asteroid.csv", text);
    SkyState t(dir.path());
    AsteroidCatalogue c;
    ASSERT_TRUE(LoadAsteroidCatalogue(t.s, c));
    // The excess is dropped, and the cut produces a single message rather than one per dropped
    // record.
    EXPECT_EQ(c.AstCount, kMaxAsteroids);
    EXPECT_EQ(t.report.messages.size(), 1u);
}

// Without the file the loader fails, leaves the count at 0 and mentions the file name.
TEST(Asteroids, MissingCatalogueIsReported) {
    TempDir dir;
    SkyState t(dir.path());
    AsteroidCatalogue c;
    EXPECT_FALSE(LoadAsteroidCatalogue(t.s, c));
    EXPECT_EQ(c.AstCount, 0);
    EXPECT_TRUE(t.Said("asteroid.csv"));
}

// A catalogue cut to its header or to nothing is told once, with what the program does
// without it, in both languages.
TEST(Asteroids, AnEmptyCatalogueIsToldOnce) {
    // Both an empty file and a header-only file are tried, each in both languages: four runs, each
    // expected to give the same single message.
    for (const char* text : {"", "Name,H,G,M,Peri,Node,Incl,e,a,Epoch\r\n"}) {
        for (const bool english : {true, false}) {
            TempDir dir;
            dir.Write("asteroid.csv", text);
            SkyState t(dir.path());
            t.s.EnglishMode = english;
            AsteroidCatalogue c;
            EXPECT_FALSE(LoadAsteroidCatalogue(t.s, c));
            ASSERT_EQ(t.report.messages.size(), 1u);
            EXPECT_EQ(t.report.messages[0].text,
                      english ? "asteroid.csv: the catalogue holds no asteroid. No asteroids are "
                                "shown"
                              : Cp("asteroid.csv: в каталоге нет ни одного астероида. Астероиды не "
                                   "показываются"));
        }
    }
}

// Row 1 ends in ";" and row 2 does not; both must read and write the same way.
TEST(Asteroids, FieldAccessOnBothLineForms) {
    std::vector<std::string> lines = {"a;b;c;", "a;b;c", "only"};
    // Field 1 of row 1 in "a;b;c;" is "b".
    EXPECT_EQ(GetAstField(lines, 1, 1), "b");
    EXPECT_EQ(GetAstField(lines, 2, 2), "c");
    ASSERT_TRUE(SetAstField(lines, 2, 1, "X"));
    EXPECT_EQ(lines[0], "a;b;X;");
    ASSERT_TRUE(SetAstField(lines, 2, 2, "X")); // last field without a trailing ";"
    EXPECT_EQ(lines[1], "a;b;X");
    ASSERT_TRUE(SetAstField(lines, 0, 2, " "));
    EXPECT_EQ(lines[1], " ;b;X");
    // Setting field 3 of "only" pads with empty fields, giving "only;;;Z".
    ASSERT_TRUE(SetAstField(lines, 3, 3, "Z")); // fewer fields: empty ones are added
    EXPECT_EQ(lines[2], "only;;;Z");
    // This set is refused and returns false.
    EXPECT_FALSE(SetAstField(lines, 1, 4, "Z"));
    // Reading a field past the end of a row gives an empty string, not a failure.
    EXPECT_EQ(GetAstField(lines, 1, 9), "");
}

TEST(Asteroids, AddingACatalogueAsteroidThenEditingItsEpoch) {
    SkyState t;
    AsteroidCatalogue c;
    ASSERT_TRUE(LoadAsteroidCatalogue(t.s, c));
    std::vector<std::string> lines = DefaultUserBodies();
    const std::size_t before = lines.size();
    // A second add of the same catalogue record is refused, so the list grows by exactly one.
    EXPECT_TRUE(AddAsteroidFromCatalogue(lines, c, 1));
    EXPECT_FALSE(AddAsteroidFromCatalogue(lines, c, 1));
    ASSERT_EQ(lines.size(), before + 1);
    // The appended row is the last one, and its 1-based number equals the list size.
    const int row = static_cast<int>(lines.size());
    EXPECT_EQ(GetAstField(lines, 4, row), "1 Ceres");
    // Field 1 of the added row carries kAstOrbitMark.
    EXPECT_EQ(GetAstField(lines, 1, row), std::string(1, kAstOrbitMark));
    // Field 13 holds the epoch as a Julian day in text.
    EXPECT_EQ(GetAstField(lines, 13, row), "2459800.5");
    EXPECT_NEAR(StrToFloatHM(GetAstField(lines, 12, row)), 2.7666190, 1e-7);
    // The appended line has no trailing ";": its epoch, the last field, can still be set.
    ASSERT_TRUE(SetAstField(lines, 13, row, "2451545.0"));
    EXPECT_EQ(GetAstField(lines, 13, row), "2451545.0");
    EXPECT_EQ(GetAstField(lines, 4, row), "1 Ceres");
}

// Every number of the predefined lines is written one way, with the decimal point, in both
// languages (the Chiron line's epoch had a comma).
TEST(Asteroids, DefaultUserBodiesWriteEveryNumberWithThePoint) {
    // Splitting keeps only the pieces before each ";", so a last field without a trailing ";" is
    // not checked.
    for (bool english : {false, true})
        for (const std::string& line : DefaultUserBodies(english)) {
            std::vector<std::string> fields;
            std::string rest = line;
            for (std::size_t at; (at = rest.find(';')) != std::string::npos; rest.erase(0, at + 1))
                fields.push_back(rest.substr(0, at));
            // Fields 0 to 6 may hold text; from field 7 on every field is numeric.
            for (std::size_t k = 7; k < fields.size(); ++k)
                EXPECT_EQ(fields[k].find(','), std::string::npos) << line;
        }
}

TEST(Asteroids, LoadingUserBodiesIntoTheExtraSlots) {
    SkyState t;
    CosmosBodies b;
    std::vector<std::string> lines = DefaultUserBodies();
    // Field 1 of row 2 gets the scheme mark, which shows up below in OrbitSchemeFlags.
    SetAstField(lines, 1, 2, std::string(1, kAstSchemeMark));
    UserBodySlots u = LoadAsteroidSlots(t.s, lines, 0, b);
    ASSERT_EQ(u.NExtra, 2); // rows 1 and 2 are always on
    // Loading writes the enabled mark back into row 1's field 0.
    EXPECT_EQ(GetAstField(lines, 0, 1), kMark);
    // The first two loaded bodies land in PlanetsMdb slots 72 and 73.
    EXPECT_EQ(b.PlanetsMdb[72].Name, Cp("Прозерпина"));
    EXPECT_EQ(b.PlanetsMdb[73].Name, Cp("Хирон"));
    EXPECT_EQ(u.Slots[2].Glyph, 47);
    EXPECT_EQ(u.Slots[2].Fields[6], "2448800.5");
    EXPECT_DOUBLE_EQ(StrToFloatHM(u.Slots[2].Fields[6]), 2448800.5);
    EXPECT_DOUBLE_EQ(StrToFloatHM("2448800,5"),
                     2448800.5); // a line stored with a comma still reads
    // Row 1 maps to OrbitFlags[1][10] and row 2 to OrbitFlags[1][11]; only row 2 had a mark.
    EXPECT_EQ(b.OrbitFlags[1][10], 0);
    EXPECT_EQ(b.OrbitFlags[1][11], 1);
    EXPECT_EQ(b.OrbitSchemeFlags[1][11], 1);

    // Reloading in English renames the same slot to "Chiron".
    t.s.EnglishMode = true;
    u = LoadAsteroidSlots(t.s, lines, 0, b);
    EXPECT_EQ(b.PlanetsMdb[73].Name, "Chiron");
}

TEST(Asteroids, TheDefaultListIsNamedInTheLanguageAndKeepsItsShip) {
    const std::vector<std::string> russian = DefaultUserBodies(false),
                                   english = DefaultUserBodies(true);
    ASSERT_EQ(russian.size(), 14u);
    ASSERT_EQ(english.size(), russian.size());
    // Tests for bytes of Cyrillic letters in the Windows-1251 single-byte code page, where 0xA8
    // and 0xB8 are Ё and ё.
    auto cyrillic = [](const std::string& t) {
        for (unsigned char c : t)
            if (c >= 0xC0 || c == 0xA8 || c == 0xB8) return true;
        return false;
    };
    for (int row = 1; row <= 14; ++row) {
        const std::string ru = GetAstField(russian, 4, row), en = GetAstField(english, 4, row);
        EXPECT_FALSE(cyrillic(en)) << row << " " << en;
        // only the names differ, and each body but Chiron has a Russian name of its own
        std::vector<std::string> a = russian, b = english;
        SetAstField(a, 4, row, "");
        SetAstField(b, 4, row, "");
        EXPECT_EQ(a[row - 1], b[row - 1]) << row;
        // Rows 12 to 14 and Chiron's row 2 are excluded from needing a Cyrillic name.
        if (row <= 11 && row != 2) EXPECT_TRUE(cyrillic(ru)) << row << " " << ru;
    }
    // the third body is the space ship in either language
    EXPECT_TRUE(IsShipName(GetAstField(russian, 4, 3)));
    EXPECT_TRUE(IsShipName(GetAstField(english, 4, 3)));
    // the first is body 15 under the name the rest of the program gives it (the second,
    // "Chiron", is renamed on loading in Russian)
    SkyState t;
    for (bool inEnglish : {false, true}) {
        t.s.EnglishMode = inEnglish;
        const Wording words = WithNames(t.s, false, false);
        // Row 1's name must equal the trimmed name the program gives body 15 in the same language.
        EXPECT_EQ(GetAstField(inEnglish ? english : russian, 4, 1), Trim(BodyName(words, 15)))
            << inEnglish;
    }
}

TEST(Asteroids, NoMoreBodiesThanRoomBesideTheArabicParts) {
    SkyState t;
    CosmosBodies b;
    std::vector<std::string> lines = DefaultUserBodies();
    for (int r = 1; r <= 11; ++r) SetAstField(lines, 0, r, kMark);
    // With 3 as the third argument only 9 of the 11 enabled rows are loaded, and status message
    // 131 is set.
    UserBodySlots u = LoadAsteroidSlots(t.s, lines, 3, b);
    EXPECT_EQ(u.NExtra, 9);
    EXPECT_EQ(t.s.StatusText, GetMsgText(t.s, 131));
    EXPECT_FALSE(t.s.StatusText.empty());
}

TEST(Asteroids, PositionsGoIntoTheEnabledRows) {
    SkyState t;
    std::vector<std::string> lines = DefaultUserBodies();
    // Rows 1, 3 and 4 are enabled, with two bodies loaded; lon and lat are indexed from 1.
    SetAstField(lines, 0, 1, kMark);
    SetAstField(lines, 0, 3, kMark);
    SetAstField(lines, 0, 4, kMark);
    SetAstField(lines, 5, 2, "old");
    const std::vector<double> lon = {0, 10 * kDegToRad, 45.5 * kDegToRad};
    const std::vector<double> lat = {0, 1 * kDegToRad, -2 * kDegToRad};
    UpdateAsteroidPositions(t.s, lines, lon, lat, 2);
    // Enabled rows take the bodies in order: row 1 gets body 1 at 10° (Aries) and row 3 gets body
    // 2 at 45.5° (Taurus).
    EXPECT_NE(GetAstField(lines, 5, 1).find("Ari"), std::string::npos);
    EXPECT_EQ(GetAstField(lines, 5, 2), ""); // not enabled
    EXPECT_NE(GetAstField(lines, 5, 3).find("Tau"), std::string::npos);
    // Body 2's latitude of -2° is written with its sign.
    EXPECT_NE(GetAstField(lines, 6, 3).find("-"), std::string::npos);
    EXPECT_EQ(GetAstField(lines, 5, 4), ""); // enabled beyond the loaded bodies
    EXPECT_FALSE(t.s.ShortNames);
    // lines[12] is row 13.
    EXPECT_EQ(lines[12], ""); // blank rows stay blank
    // The epoch of row 3 comes out with a leading space.
    EXPECT_EQ(GetAstField(lines, 13, 3), " 2451544.5");
}

TEST(ChironTableFile, ShortOrDamagedFilesAreRefused) {
    TempDir dir;
    SkyState t(dir.path());
    ChironTable table;
    EXPECT_FALSE(ReadChironTable(t.s, table)); // missing
    EXPECT_TRUE(t.Said("chiron.dat"));

    LeWriter w;
    // Writes kChironEntries little-endian doubles, entry k holding k·1e-5.
    for (int k = 0; k < kChironEntries; ++k) w.f64(k * 1e-5);
    // Only the first 851 entries are kept, so the file is too short and is refused.
    dir.Write("chiron.dat", w.bytes().substr(0, 851 * 8));
    t.report.messages.clear();
    EXPECT_FALSE(ReadChironTable(t.s, table));
    EXPECT_FALSE(table.Loaded);
    EXPECT_EQ(t.report.messages.size(), 1u);
    // An unloaded table gives a correction of 0.
    EXPECT_EQ(ChironCorrection(table, 1950, 1), 0);

    std::string bad = w.bytes();
    const double nan = std::nan("");
    // A single NaN at entry 100 makes an otherwise full file refused.
    std::memcpy(bad.data() + 100 * 8, &nan, 8);
    dir.Write("chiron.dat", bad);
    EXPECT_FALSE(ReadChironTable(t.s, table));

    dir.Write("chiron.dat", w.bytes());
    t.report.messages.clear();
    ASSERT_TRUE(ReadChironTable(t.s, table));
    EXPECT_TRUE(t.report.messages.empty());
    // Entries are monthly from January 1930: index = (year - 1930)·12 + month - 1. So 1931/2 gives
    // 13 and 2000/12 gives 851.
    EXPECT_DOUBLE_EQ(ChironCorrection(table, 1930, 1), 0);
    EXPECT_DOUBLE_EQ(ChironCorrection(table, 1931, 2), 13 * 1e-5);
    EXPECT_DOUBLE_EQ(ChironCorrection(table, 2000, 12), 851 * 1e-5);
    // Months outside 1930 to 2000 give 0.
    EXPECT_EQ(ChironCorrection(table, 1929, 12), 0);
    EXPECT_EQ(ChironCorrection(table, 2001, 1), 0);
}

} // namespace
} // namespace qor::test
