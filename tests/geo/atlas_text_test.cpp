// The atlas's text form: export, import, and the map-code change of one city.
#include "core/Files.h"
#include "core/ProgramState.h"
#include "core/Text.h"
#include "geo/AtlasText.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qor {
namespace atlas_text_test {
namespace {

using test::RecordingReport;
using test::TempDir;

// The shipped atlas files in the source tree; tests copy them into a temporary folder so that
// writes never reach them.
const fs::path kData = fs::path(qor::test::SourceDir()) / "data";

// The bool parameter picks the edition, true for English and false for Russian, and AtlasFileNames
// gives that edition's file names.
struct AtlasText : ::testing::TestWithParam<bool> {
    TempDir dir;
    ProgramState s;
    RecordingReport report;
    Atlas a;
    AtlasFileSet files;
    void SetUp() override {
        s.ProgramFolder = dir.path();
        s.Report = &report;
        s.EnglishMode = GetParam();
        files = AtlasFileNames(s.EnglishMode);
        // Only the three binary files are copied, and ExportAtlasTxt creates the text file.
        for (const auto& f : {files.coords, files.names, files.zones})
            fs::copy_file(kData / f, dir / f);
        ASSERT_TRUE(LoadAtlas(s, a));
    }
    // Text reads the exported text through DataPath, and File reads a binary file from the
    // temporary program folder.
    std::string Text() { return TempDir::Read(s.DataPath(files.text)); }
    std::string File(const std::string& name) { return TempDir::Read(dir / name); }
};

TEST_P(AtlasText, ExportImportExportGivesTheSameTextAndFiles) {
    ASSERT_TRUE(ExportAtlasTxt(s, a));
    const std::string first = Text();
    // Each record is written as one line, so the line count equals the record count.
    const auto lines = SplitTextLines(first);
    // The English edition's 17 older spellings ("Kiev") fill its 65,535 records.
    const std::string records = s.EnglishMode ? "65535" : "65518";
    ASSERT_EQ(std::to_string(lines.size()), records);
    // The status text gives the record count in the edition's language.
    EXPECT_NE(s.StatusText.find(s.EnglishMode ? " is created. " + records + " cities"
                                              : " создан. "_cp + records + " городов"_cp),
              std::string::npos);
    // Import rebuilds the binary files from the text that was just exported.
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    EXPECT_EQ(s.StatusText, "OK " + records + " items");
    EXPECT_TRUE(a.ready);
    // The shipped files are what the import makes of their text: coordinates west to east.
    for (const auto& f : {files.coords, files.names, files.zones})
        EXPECT_EQ(File(f), TempDir::Read(kData / f)) << f;
    // A second export from the reimported atlas must match the first text exactly.
    ASSERT_TRUE(ExportAtlasTxt(s, a));
    EXPECT_EQ(Text(), first);
    EXPECT_TRUE(report.messages.empty());
}

// The name generator gives the readable suffixes English and Russian in place of parameter
// indices.
INSTANTIATE_TEST_SUITE_P(Editions, AtlasText, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "English" : "Russian"; });

// A small English atlas made from text.
struct SmallText : ::testing::Test {
    TempDir dir;
    ProgramState s;
    RecordingReport report;
    Atlas a;
    void SetUp() override {
        s.ProgramFolder = dir.path();
        s.Report = &report;
        s.EnglishMode = true;
        a.files = AtlasFileNames(true);
    }
    // Import reads the text from Wrk/Atlas_e.txt under the program folder in English mode.
    void WriteText(const std::vector<std::string>& lines) {
        dir.Write("Wrk/Atlas_e.txt", JoinTextLines(lines));
    }
};

TEST_F(SmallText, ImportBuildsLinkedFilesOrderedByLongitude) {
    // The fields are name, latitude, longitude, code, a field kept in the name record, map code
    // and an optional zone; a line without a zone gets an empty zone entry.
    WriteText({"Zeta;10\xB0"
               "00'N;  5\xB0"
               "00'E;R001; 6; 1;Europe/Moscow",
               "Alpha;20\xB0"
               "30'S; 70\xB0"
               "15'W; 229;  ; 3;America/New_York",
               "Mid;0\xB0"
               "00'N;  0\xB0"
               "00'E;R002;  ;19"});
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    ASSERT_EQ(a.coords.size(), 3u);
    // Coordinates are sorted west to east: Alpha at 70 degrees 15' W gives -(4200 + 15) = -4215
    // and comes first, then Mid at 0, then Zeta at 5 degrees E. Latitude uses the same minutes
    // with south negative.
    EXPECT_EQ(a.coords[0].lon, -(70 * 60 + 15));
    EXPECT_EQ(a.coords[0].lat, -(20 * 60 + 30));
    // nameIndex is 1-based into the names in text order, so Alpha is name 2, Mid is name 3 and
    // Zeta is name 1.
    EXPECT_EQ(a.coords[0].nameIndex, 2);
    EXPECT_EQ(a.coords[1].nameIndex, 3);
    EXPECT_EQ(a.coords[1].mapCode, 19);
    EXPECT_EQ(a.coords[2].nameIndex, 1);
    std::vector<CityNameRec> names;
    ASSERT_TRUE(LoadAllCityNames(s, a, names));
    // A name record pads the name to 31 characters (4 + 27), then holds a blank, the code, a blank
    // and the fifth field. coordIndex links back, and Zeta's sorted coordinate is number 3.
    EXPECT_EQ(names[0].text, "Zeta" + std::string(27, ' ') + " R001 6");
    EXPECT_EQ(names[0].coordIndex, 3);
    // The code keeps a blank first character (the Russian edition's mark of a foreign city).
    EXPECT_EQ(names[1].Code(), " 229");
    // Zones stay in text order, and Mid's missing zone becomes an empty string.
    EXPECT_EQ(a.zones, (std::vector<std::string>{"Europe/Moscow", "America/New_York", ""}));
}

TEST_F(SmallText, LongNamesAreCutToTheirThirtyOneCharacters) {
    const std::string longName(40, 'N');
    WriteText({longName + ";10\xB0"
                          "00'N;  5\xB0"
                          "00'E;R001;  ; 1"});
    // The 40-character name is cut to 31, and position 31 keeps its separating blank before the
    // code.
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    std::vector<CityNameRec> names;
    ASSERT_TRUE(LoadAllCityNames(s, a, names));
    EXPECT_EQ(names[0].Name(), std::string(31, 'N'));
    EXPECT_EQ(names[0].text[31], ' ');
    EXPECT_EQ(names[0].Code(), "R001");
}

TEST_F(SmallText, BadLinesAreReportedWithTheirNumberAndChangeNothing) {
    WriteText({"Good;10\xB0"
               "00'N;  5\xB0"
               "00'E;R001;  ; 1"});
    // A first good import writes the files that each bad import must leave untouched.
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    const std::string coords = TempDir::Read(dir / "geoc.atl"),
                      names = TempDir::Read(dir / "geon.atl");
    const std::string good = "Good;10\xB0"
                             "00'N;  5\xB0"
                             "00'E;R001;  ; 1";
    struct Case {
        std::string line, what;
    };
    // Each case breaks one thing: a latitude without its marker, a wrong hemisphere letter, 91
    // degrees, a longitude with blanks as separators, 190 degrees, semicolons inside the name, too
    // few fields, a non-numeric map code, and a map code of 70000.
    const Case cases[] = {{"Bad;1000'N;  5\xB0"
                           "00'E;R001;  ; 1",
                           "latitude"},
                          {"Bad;10\xB0"
                           "00'X;  5\xB0"
                           "00'E;R001;  ; 1",
                           "latitude"},
                          {"Bad;91\xB0"
                           "00'N;  5\xB0"
                           "00'E;R001;  ; 1",
                           "latitude"},
                          {"Bad;10\xB0"
                           "00'N;  5 00 E;R001;  ; 1",
                           "longitude"},
                          {"Bad;10\xB0"
                           "00'N;190\xB0"
                           "00'E;R001;  ; 1",
                           "longitude"},
                          {"B;a;d;10\xB0"
                           "00'N;  5\xB0"
                           "00'E;R001;  ; 1",
                           "fields"},
                          {"Bad;10\xB0"
                           "00'N;  5\xB0"
                           "00'E;R001",
                           "fields"},
                          {"Bad;10\xB0"
                           "00'N;  5\xB0"
                           "00'E;R001;  ;x1",
                           "map code"},
                          {"Bad;10\xB0"
                           "00'N;  5\xB0"
                           "00'E;R001;  ;70000",
                           "map code"}};
    for (const auto& c : cases) {
        report.messages.clear();
        WriteText({good, good, c.line});
        EXPECT_FALSE(ImportAtlasTxt(s, a)) << c.line;
        ASSERT_EQ(report.messages.size(), 1u) << c.line;
        EXPECT_NE(report.messages[0].text.find("line 3"), std::string::npos)
            << report.messages[0].text;
        EXPECT_NE(report.messages[0].text.find(c.what), std::string::npos)
            << report.messages[0].text;
        EXPECT_EQ(TempDir::Read(dir / "geoc.atl"), coords);
        EXPECT_EQ(TempDir::Read(dir / "geon.atl"), names);
    }
}

// A text without a single city (empty, blank lines only) would wipe the atlas: it is refused
// and the three files stay as they were.
TEST_F(SmallText, TextWithoutACityIsRefusedAndTheAtlasStays) {
    WriteText({"Good;10\xB0"
               "00'N;  5\xB0"
               "00'E;R001;  ; 1;Europe/Berlin"});
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    const std::string coords = TempDir::Read(dir / "geoc.atl"),
                      names = TempDir::Read(dir / "geon.atl"),
                      zones = TempDir::Read(dir / "geoz.atl");
    // Three texts with no city: empty, a single blank line, and lines of blanks and tabs only.
    for (const std::string& text :
         {std::string(), std::string("\r\n"), std::string("  \r\n\t\r\n")}) {
        report.messages.clear();
        s.StatusText.clear();
        dir.Write("Wrk/Atlas_e.txt", text);
        EXPECT_FALSE(ImportAtlasTxt(s, a));
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_EQ(report.messages[0].text,
                  "Wrk\\Atlas_e.txt: no city in the file; the atlas is unchanged");
        // The status must not report OK for a refused import.
        EXPECT_EQ(s.StatusText.find("OK"), std::string::npos) << s.StatusText;
        EXPECT_EQ(TempDir::Read(dir / "geoc.atl"), coords);
        EXPECT_EQ(TempDir::Read(dir / "geon.atl"), names);
        EXPECT_EQ(TempDir::Read(dir / "geoz.atl"), zones);
        // The atlas in memory also keeps its one city from the first import.
        EXPECT_EQ(a.coords.size(), 1u);
    }
}

TEST_F(SmallText, MoreCitiesThanTheLinksAddressAreRefused) {
    std::string text;
    const std::string line = "C;10\xB0"
                             "00'N;  5\xB0"
                             "00'E;R001;  ; 1\r\n";
    // This gives 65536 lines, one more than the 65535 records the links can address.
    for (int i = 0; i < 65536; ++i) text += line;
    dir.Write("Wrk/Atlas_e.txt", text);
    EXPECT_FALSE(ImportAtlasTxt(s, a));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_NE(report.messages[0].text.find("65535"), std::string::npos);
    // With no earlier import the coordinates file never appears, so the refusal comes before any
    // write.
    EXPECT_FALSE(fs::exists(dir / "geoc.atl"));
}

TEST_F(SmallText, FailedSaveLeavesEveryFileAsItWas) {
    WriteText({"One;10\xB0"
               "00'N;  5\xB0"
               "00'E;R001;  ; 1"});
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    const std::string coords = TempDir::Read(dir / "geoc.atl"),
                      names = TempDir::Read(dir / "geon.atl");
    // The second import must fail while the first import's files remain.
    WriteText({"Two;20\xB0"
               "00'N;  5\xB0"
               "00'E;R001;  ; 1"});
    fs::create_directory(dir / "geon.atl.tmp"); // the names file cannot be written
    report.messages.clear();
    // geoc.atl must also stay as it was, so an error writing the names file leaves the coordinates
    // file unreplaced as well.
    EXPECT_FALSE(ImportAtlasTxt(s, a));
    EXPECT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(TempDir::Read(dir / "geoc.atl"), coords);
    EXPECT_EQ(TempDir::Read(dir / "geon.atl"), names);
}

TEST_F(SmallText, SemicolonInANameIsRefusedOnExport) {
    // Binary files are written directly because a name containing a semicolon cannot come in
    // through import, where it would split into extra fields.
    const std::vector<CityCoordRec> coords{{0, 0, 1, 1}};
    const std::vector<CityNameRec> names{{"Semi;colon" + std::string(21, ' ') + " R001  ", 1}};
    dir.Write("geoc.atl", EncodeCityCoords(coords));
    dir.Write("geon.atl", EncodeCityNames(names));
    // The zones file holds one empty line.
    dir.Write("geoz.atl", "\r\n");
    ASSERT_TRUE(LoadAtlas(s, a));
    EXPECT_FALSE(ExportAtlasTxt(s, a));
    EXPECT_EQ(report.messages.size(), 1u);
    // A refused export must not leave a text file behind.
    EXPECT_FALSE(fs::exists(dir / "Wrk" / "Atlas_e.txt"));
}

TEST_F(SmallText, MapCodeIsSavedAtomically) {
    WriteText({"One;10\xB0"
               "00'N;  5\xB0"
               "00'E;R001;  ; 1",
               "Two;20\xB0"
               "00'N;  6\xB0"
               "00'E;R001;  ; 0"});
    ASSERT_TRUE(ImportAtlasTxt(s, a));
    // Index 2 is 1-based and addresses coords[1], the city "Two", which lies east of "One".
    // Loading a second Atlas shows that the new code reached the disk.
    ASSERT_TRUE(SetCityMapCode(s, a, 2, 23));
    Atlas again;
    ASSERT_TRUE(LoadAtlas(s, again));
    EXPECT_EQ(again.coords[1].mapCode, 23);
    // Pressing OK without a change writes the same code back.
    const std::string before = TempDir::Read(dir / "geoc.atl");
    ASSERT_TRUE(SetCityMapCode(s, a, 2, 23));
    EXPECT_EQ(TempDir::Read(dir / "geoc.atl"), before);
    // A failed save keeps the old code in memory and on disk.
    fs::create_directory(dir / "geoc.atl.tmp");
    // With geoc.atl.tmp taken by a directory the save fails, and coords[0] keeps map code 1 in
    // memory while the file stays as it was.
    EXPECT_FALSE(SetCityMapCode(s, a, 1, 35));
    EXPECT_EQ(a.coords[0].mapCode, 1);
    EXPECT_EQ(TempDir::Read(dir / "geoc.atl"), before);
    // Index 3 is past the two cities and is refused.
    EXPECT_FALSE(SetCityMapCode(s, a, 3, 1));
}

} // namespace
} // namespace atlas_text_test
} // namespace qor
