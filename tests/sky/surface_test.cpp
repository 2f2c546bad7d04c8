/*
 * Tests the loading, saving and editing of a body's surface regions. LoadSurfaceRegions reads a
 * P<n>.img file of 15-byte records and its line-per-name .nme file into a SurfaceRegions.
 * SaveSurfaceRegions writes them back. The Create, Change, Delete and Multiply functions edit
 * records and names in memory. Each test builds its files in a TempDir, or reads the shipped ones
 * through a default SkyState, and checks both the result and the messages recorded in the state's
 * report.
 */
#include "SkyTestSupport.h"

#include "core/Files.h"
#include "core/Text.h"
#include "sky/Surface.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Builds one record in the file's order: shape byte, longitude and latitude as 16-bit values,
// radius byte and name number byte, then two fixed 32-bit values. That is 1+2+2+1+1+4+4 = 15
// bytes, the record size the loader's refusal message names.
std::string Region(uint8_t shape, int16_t lon, int16_t lat, uint8_t radius, uint8_t nameNo) {
    LeWriter w;
    w.u8(shape);
    w.i16(lon);
    w.i16(lat);
    w.u8(radius);
    w.u8(nameNo);
    w.u32(0x112233);
    w.u32(0x445566);
    return w.bytes();
}

TEST(Surface, LoadsTheShippedMarsFile) {
    SkyState t;
    SurfaceRegions r;
    // The first number picks the P5 files and the second becomes BodySlot. Record 1 is the first
    // region, because record 0 is loaded too.
    ASSERT_TRUE(LoadSurfaceRegions(t.s, 5, 6, r));
    EXPECT_EQ(r.LastIndex, 15);
    EXPECT_EQ(r.NameCount, 15);
    EXPECT_EQ(r.Names[1], Cp("Гора Олимп"));
    EXPECT_EQ(r.Records[1].Lon, -134);
    EXPECT_EQ(r.Records[1].Lat, 18);
    EXPECT_EQ(r.Records[1].NameNo, 1);
    EXPECT_EQ(r.BodySlot, 6);
    EXPECT_TRUE(t.report.messages.empty());
}

TEST(Surface, TheSunHasNoSurfaceFiles) {
    SkyState t;
    SurfaceRegions r;
    // Preset so that the unchanged LastIndex proves nothing was read for this body.
    r.LastIndex = 3;
    EXPECT_FALSE(LoadSurfaceRegions(t.s, 1, 1, r));
    EXPECT_EQ(r.BodySlot, 0);
    EXPECT_EQ(r.LastIndex, 3); // nothing read
}

TEST(Surface, MissingFilesMeanNoRegions) {
    TempDir dir;
    SkyState t(dir.path());
    SurfaceRegions r;
    // Missing files reset LastIndex to 0, but record 0's Fill keeps this value, and no message is
    // given.
    r.Records[0].Fill = 77;
    r.LastIndex = 4;
    EXPECT_FALSE(LoadSurfaceRegions(t.s, 6, 9, r));
    EXPECT_EQ(r.LastIndex, 0);
    EXPECT_EQ(r.Records[0].Fill, 77u);
    EXPECT_TRUE(t.report.messages.empty());
}

// Each refusal names the file and the record that failed.
TEST(Surface, BrokenFilesAreRefusedAndLeaveTheRegions) {
    // This one text serves the empty file, a 17-byte file (15 plus 2 stray bytes), and 257 records
    // (3855 bytes).
    const std::string size = "Img\\P5.img: the file was not read: 1 to 256 records of 15 bytes "
                             "are needed";
    struct Case {
        const char* what;
        std::string img;
        std::string nme;
        std::string told;
    } cases[] = {
        {"no record", "", "", size},
        {"broken record", Region(0, 0, 0, 0, 0) + "xx", "", size},
        {"257 records",
         [] {
             std::string s;
             for (int k = 0; k < 257; ++k) s += Region(0, 0, 0, 10, 0);
             return s;
         }(),
         "", size},
        {"latitude 91", Region(0, 0, 0, 0, 0) + Region(0, 10, 91, 10, 0), "",
         "Img\\P5.img: the file was not read: the latitude of record 1 is out of range"},
        {"shape 2", Region(0, 0, 0, 0, 0) + Region(2, 10, 10, 10, 0), "",
         "Img\\P5.img: the file was not read: the shape of record 1 is out of range"},
        {"longitude 400",
         Region(0, 0, 0, 0, 0) + Region(0, 1, 1, 10, 0) + Region(0, 400, 10, 10, 0), "",
         "Img\\P5.img: the file was not read: the longitude of record 2 is out of range"},
        {"name 2 of 1", Region(0, 0, 0, 0, 0) + Region(0, 1, 1, 10, 2), "One\r\n",
         "Img\\P5.nme: the files were not read: it holds 1 names, and record 1 of Img\\P5.img "
         "names line 2"},
        {"names file missing", Region(0, 0, 0, 0, 0) + Region(0, 1, 1, 10, 1), "",
         "Img\\P5.nme: the files were not read: it holds 0 names, and record 1 of Img\\P5.img "
         "names line 1"},
    };
    // Record numbers in the expected texts count from 0, so "record 1" is the second Region
    // written. Each refusal must leave the preset LastIndex 2 and Records[1].Lon 33 as they were.
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("Img/P5.img", c.img);
        // An empty nme leaves the names file unwritten, which is how the "names file missing" case
        // reads 0 names.
        if (!c.nme.empty()) dir.Write("Img/P5.nme", c.nme);
        SkyState t(dir.path());
        // English mode is set so the messages come in the English texts listed above.
        t.s.EnglishMode = true;
        SurfaceRegions r;
        r.LastIndex = 2;
        r.Records[1].Lon = 33;
        EXPECT_FALSE(LoadSurfaceRegions(t.s, 5, 6, r)) << c.what;
        EXPECT_EQ(r.LastIndex, 2) << c.what;
        EXPECT_EQ(r.Records[1].Lon, 33) << c.what;
        ASSERT_EQ(t.report.messages.size(), 1u) << c.what;
        EXPECT_EQ(t.report.messages[0].text, c.told) << c.what;
    }
}

TEST(Surface, SaveAndLoadAgain) {
    TempDir dir;
    SkyState t(dir.path());
    SurfaceRegions r;
    r.Mode = 7;
    r.LastIndex = 2;
    r.Records[0].Fill = 0x00ABCDEF;
    // Fields in the record's file order; the last two are Fill and the second 32-bit value.
    r.Records[1] = {1, -170, 45, 200, 1, 1, 2};
    r.Records[2] = {0, 10, -80, 5, 0, 3, 4};
    r.NameCount = 2;
    r.Names[1] = Cp("Кольцо");
    // An empty name still writes its line, giving the two CRLFs checked below.
    r.Names[2] = ""; // a deleted name keeps its line
    ASSERT_TRUE(SaveSurfaceRegions(t.s, r));
    // Three records (0 to 2) of 15 bytes each: 45.
    EXPECT_EQ(TempDir::Read(dir / "Img/P7.img").size(), 45u);
    EXPECT_EQ(TempDir::Read(dir / "Img/P7.nme"), Cp("Кольцо") + "\r\n\r\n");
    SurfaceRegions back;
    // Mode 7 names the P7 files; the body slot passed here is 26.
    ASSERT_TRUE(LoadSurfaceRegions(t.s, 7, 26, back));
    EXPECT_EQ(back.LastIndex, 2);
    // Record 0's Fill survives the round trip like the region records.
    EXPECT_EQ(back.Records[0].Fill, 0x00ABCDEFu);
    EXPECT_EQ(back.Records[1].Lon, -170);
    EXPECT_EQ(back.Records[1].Radius, 200);
    EXPECT_EQ(back.Records[2].Lat, -80);
    EXPECT_EQ(back.Names[1], Cp("Кольцо"));
}

// English mode reads the English names; a save there writes them and keeps the Russian file in
// step, line for line: an unchanged name keeps its Russian line, a changed or new one takes the
// typed name in both, a cleared one is cleared in both.
TEST(Surface, EachLanguageReadsItsNamesAndASaveKeepsBothInStep) {
    // A default SkyState reads the shipped files, so this checks the shipped English Mars names.
    SkyState shipped;
    shipped.s.EnglishMode = true;
    SurfaceRegions mars;
    ASSERT_TRUE(LoadSurfaceRegions(shipped.s, 5, 6, mars));
    EXPECT_EQ(mars.Names[1], "Olympus Mons");
    EXPECT_EQ(mars.Names[14], "Planum Australe");
    EXPECT_TRUE(shipped.report.messages.empty());

    TempDir dir;
    dir.Write("Img/P7.img", Region(0, 0, 0, 0, 0) + Region(0, 1, 2, 3, 1) + Region(0, 4, 5, 6, 2) +
                                Region(0, 7, 8, 9, 3));
    dir.Write("Img/P7.nme", Cp("Шестиугольник\r\nВихрь\r\nПятно\r\n"));
    dir.Write("Img/P7-e.nme", "Hexagon\r\nVortex\r\nSpot\r\n");
    SkyState t(dir.path());
    t.s.EnglishMode = true;
    SurfaceRegions r;
    ASSERT_TRUE(LoadSurfaceRegions(t.s, 7, 26, r));
    ASSERT_EQ(r.NameCount, 3);
    EXPECT_EQ(r.Names[2], "Vortex");
    // Changing name 1 to "Storm" must write it into both files.
    ASSERT_TRUE(ChangeSurfaceRegion(r, 1, 0, {1, 2, 3}, "Storm"));
    ASSERT_TRUE(ChangeSurfaceRegion(r, 2, 0, {4, 5, 6}, ""));
    ASSERT_EQ(CreateSurfaceRegion(r, 1, {10, 11, 12}, 0, 0, "Ring"), 4);
    ASSERT_TRUE(SaveSurfaceRegions(t.s, r));
    EXPECT_EQ(TempDir::Read(dir / "Img/P7-e.nme"), "Storm\r\n\r\nSpot\r\nRing\r\n");
    EXPECT_EQ(TempDir::Read(dir / "Img/P7.nme"), Cp("Storm\r\n\r\nПятно\r\nRing\r\n"));
    // Russian mode reads the Russian names, and a save there leaves the English ones in step.
    t.s.EnglishMode = false;
    SurfaceRegions ru;
    ASSERT_TRUE(LoadSurfaceRegions(t.s, 7, 26, ru));
    EXPECT_EQ(ru.Names[3], Cp("Пятно"));
    EXPECT_EQ(ru.Names[4], "Ring");
    ASSERT_TRUE(ChangeSurfaceRegion(ru, 4, 1, {10, 11, 12}, Cp("Кольцо")));
    ASSERT_TRUE(SaveSurfaceRegions(t.s, ru));
    EXPECT_EQ(TempDir::Read(dir / "Img/P7-e.nme"), Cp("Storm\r\n\r\nSpot\r\nКольцо\r\n"));
    EXPECT_TRUE(t.report.messages.empty());
}

// Without an English names file (a folder of an older version) English mode reads the Russian
// one and saves there alone.
TEST(Surface, WithoutEnglishNamesTheRussianOnesServe) {
    TempDir dir;
    dir.Write("Img/P7.img", Region(0, 0, 0, 0, 0) + Region(0, 1, 2, 3, 1));
    dir.Write("Img/P7.nme", Cp("Кольцо\r\n"));
    SkyState t(dir.path());
    t.s.EnglishMode = true;
    SurfaceRegions r;
    ASSERT_TRUE(LoadSurfaceRegions(t.s, 7, 26, r));
    EXPECT_EQ(r.Names[1], Cp("Кольцо"));
    ASSERT_TRUE(ChangeSurfaceRegion(r, 1, 0, {1, 2, 3}, "Ring"));
    ASSERT_TRUE(SaveSurfaceRegions(t.s, r));
    EXPECT_EQ(TempDir::Read(dir / "Img/P7.nme"), "Ring\r\n");
    // The save must not create an English names file that did not exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "Img/P7-e.nme"));
}

TEST(Surface, FailedSaveLeavesTheOldFilesAndSaysSo) {
    TempDir dir;
    dir.Write("Img/P7.img", Region(0, 0, 0, 0, 0));
    dir.Write("Img/P7.nme", "old\r\n");
    // A directory where the temporary file would go makes the save fail before either old file is
    // replaced.
    std::filesystem::create_directories(dir / "Img/P7.img.tmp"); // the temporary cannot be made
    SkyState t(dir.path());
    SurfaceRegions r;
    r.Mode = 7;
    r.LastIndex = 1;
    r.NameCount = 1;
    r.Names[1] = "new";
    EXPECT_FALSE(SaveSurfaceRegions(t.s, r));
    EXPECT_EQ(TempDir::Read(dir / "Img/P7.img"), Region(0, 0, 0, 0, 0));
    EXPECT_EQ(TempDir::Read(dir / "Img/P7.nme"), "old\r\n");
    // The failure must be reported with the image file's name.
    EXPECT_TRUE(t.Said("P7.img"));
}

TEST(Surface, TypedPlacesOutOfRangeAreRefused) {
    // The radius is typed with a decimal comma and stored in hundredths: "2,00" gives 200.
    EXPECT_TRUE(ParseRegionPlace("-170", "45", "2,00"));
    EXPECT_EQ(ParseRegionPlace("-170", "45", "2,00")->Radius, 200);
    EXPECT_EQ(ParseRegionPlace("10", "0", "0")->Radius, 0);
    // A longitude of 40000, a latitude of 91, radii of 2.56 and -0.1, and text that is not a
    // number or is empty are each refused.
    EXPECT_FALSE(ParseRegionPlace("40000", "0", "1"));
    EXPECT_FALSE(ParseRegionPlace("0", "91", "1"));
    EXPECT_FALSE(ParseRegionPlace("0", "0", "2.56"));
    EXPECT_FALSE(ParseRegionPlace("0", "0", "-0.1"));
    EXPECT_FALSE(ParseRegionPlace("x", "0", "1"));
    EXPECT_FALSE(ParseRegionPlace("0", "0", "abc"));
    EXPECT_FALSE(ParseRegionPlace("0", "0", ""));
}

SurfaceRegions ThreeRegions() {
    SurfaceRegions r;
    CreateSurfaceRegion(r, 0, {10, 20, 50}, 1, 2, "A");
    CreateSurfaceRegion(r, 1, {30, 40, 60}, 3, 4, "B");
    CreateSurfaceRegion(r, 0, {50, 60, 70}, 5, 6, "C");
    return r;
}

TEST(SurfaceEditing, CreateUpTo256Records) {
    SurfaceRegions r = ThreeRegions();
    EXPECT_EQ(r.LastIndex, 3);
    EXPECT_EQ(r.NameCount, 3);
    EXPECT_EQ(r.Records[2].NameNo, 2);
    // An empty name gives NameNo 0 and adds no name line.
    EXPECT_EQ(CreateSurfaceRegion(r, 0, {}, 0, 0, ""), 4);
    EXPECT_EQ(r.Records[4].NameNo, 0);
    while (r.LastIndex < 255) CreateSurfaceRegion(r, 0, {}, 0, 0, "");
    // Indices 0 to 255 make 256 records; at that point a create returns 0 and adds nothing.
    EXPECT_EQ(CreateSurfaceRegion(r, 0, {}, 0, 0, "x"), 0);
    EXPECT_EQ(r.LastIndex, 255);
}

TEST(SurfaceEditing, ChangeAndDeleteKeepNamesInPlace) {
    SurfaceRegions r = ThreeRegions();
    ASSERT_TRUE(ChangeSurfaceRegion(r, 2, 0, {1, 2, 3}, "")); // a name from the middle
    EXPECT_EQ(r.Records[2].NameNo, 0);
    EXPECT_EQ(r.NameCount, 3);
    EXPECT_EQ(r.Names[2], "");
    ASSERT_TRUE(ChangeSurfaceRegion(r, 2, 1, {1, 2, 3}, "New"));
    EXPECT_EQ(r.Records[2].NameNo, 4);
    EXPECT_EQ(r.Records[2].Fill, 3u);
    ASSERT_TRUE(ChangeSurfaceRegion(r, 2, 1, {1, 2, 3}, "")); // the last number: count shrinks
    EXPECT_EQ(r.NameCount, 3);
    // Record 0 cannot be changed.
    EXPECT_FALSE(ChangeSurfaceRegion(r, 0, 1, {}, "body"));
    // Deleting the last region makes the one before current.
    EXPECT_EQ(DeleteSurfaceRegion(r, 3), 2);
    EXPECT_EQ(r.LastIndex, 2);
    EXPECT_EQ(r.NameCount, 2);
    EXPECT_EQ(DeleteSurfaceRegion(r, 1), 1);
    EXPECT_EQ(r.Records[1].Lon, 1); // region 2 moved down
    EXPECT_EQ(r.Names[1], "");      // its name line stays, emptied
}

TEST(SurfaceEditing, MultiplyStopsAt256Records) {
    SurfaceRegions r = ThreeRegions();
    while (r.LastIndex < 249) CreateSurfaceRegion(r, 0, {}, 0, 0, "");
    int calls = 0;
    auto random = [&](int n) { return (calls++ * 7) % n; };
    // Records 0 to 249 make 250, so only 6 copies of record 2 fit (indices 250 to 255). The return
    // value is the last index. Copies keep shape and Fill, get no name, and have radii from 6 to
    // 60*99/100+1 = 60 for the source radius 60.
    EXPECT_EQ(MultiplySurfaceRegion(r, 2, random), 255); // 250 records: 6 copies
    EXPECT_EQ(r.LastIndex, 255);
    for (int k = 250; k <= 255; ++k) {
        EXPECT_EQ(r.Records[k].Shape, 1);
        EXPECT_EQ(r.Records[k].Fill, 3u);
        EXPECT_EQ(r.Records[k].NameNo, 0);
        EXPECT_LE(r.Records[k].Radius, 60 * 99 / 100 + 1);
        EXPECT_GE(r.Records[k].Radius, 6);
    }
    // With no room left, no copy is made and the source index 2 comes back.
    EXPECT_EQ(MultiplySurfaceRegion(r, 2, random), 2);
}

} // namespace
} // namespace qor::test
