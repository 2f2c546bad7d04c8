// The catalogue loaders on damaged copies of the shipped files: a value no star or body can
// have (NaN, infinity, out of its range) refuses the file with the record named, garbage lines
// of the deep-sky catalogue are no objects, an empty catalogue is told, and a file far beyond
// its catalogue is refused by its size before it is read.
#include "SkyTestSupport.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstroMath.h"
#include "core/Files.h"
#include "core/Text.h"
#include "sky/CosmosBodies.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace qor::test {
namespace {

// Each case takes a shipped catalogue, copies its bytes, damages one field with Put or replaces
// the file outright, and writes the result into a fresh TempDir. The test then loads it through
// the program's loader and checks the return value, what was filled, and the report messages.
// Every case builds its own SkyState with EnglishMode set, so the single message can be compared
// to fixed English text. Size refusals use files grown with resize_file, and deep-sky cases write
// their text directly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Used negated as well (-kInf), so both signs of infinity are tried.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Reads the whole file on each call; callers copy the string before patching, so every case starts
// from undamaged bytes.
std::string Shipped(const std::string& name) {
    return TempDir::Read(ShippedData() / name);
}

// Copies the raw bytes of value in host byte order, 4 for a float and 8 for a double; nothing
// checks bounds, so at + sizeof value must lie inside bytes.
template <typename T> void Put(std::string& bytes, std::size_t at, T value) {
    std::memcpy(&bytes[at], &value, sizeof value);
}

TEST(DamagedCatalogues, StarRecordsOutOfRangeRefuseTheCatalogue) {
    struct Case {
        const char* what;
        std::size_t field; // byte offset in the record
        float value;
    };
    // Right ascension is in radians, so 7.0 is past a full turn of about 6.283; declination 1.7 is
    // past the pole at about 1.5708.
    const Case cases[] = {
        {"right ascension NaN", 26, static_cast<float>(kNaN)},
        {"right ascension infinite", 26, static_cast<float>(kInf)},
        {"right ascension beyond a turn", 26, 7.0f},
        {"right ascension negative", 26, -0.5f},
        {"declination beyond the pole", 30, 1.7f},
        {"declination NaN", 30, static_cast<float>(kNaN)},
        {"proper motion huge", 34, 1e30f},
        {"proper motion NaN", 38, static_cast<float>(kNaN)},
        {"magnitude infinite", 42, static_cast<float>(-kInf)},
        {"magnitude absurd", 42, 1e6f},
    };
    const std::string mdb = Shipped("yale.mdb");
    for (const Case& c : cases) {
        std::string bytes = mdb;
        // Records are 54 bytes and record 100 starts at 54 * 99 = 5346, so right ascension (field
        // 26) is written at 5372.
        Put(bytes, 54 * 99 + c.field, c.value); // record 100
        TempDir dir;
        dir.Write("yale.mdb", bytes);
        // The name and comment files stay undamaged, so only the patched record can cause the
        // refusal.
        dir.Write("yale.nme", Shipped("yale.nme"));
        dir.Write("yale.cmm", Shipped("yale.cmm"));
        SkyState t(dir.path());
        t.s.EnglishMode = true;
        StarCatalogue cat;
        EXPECT_FALSE(LoadYaleCatalogue(t.s, cat)) << c.what;
        // The refusal leaves no star behind, not even the 99 records that came before the bad one.
        EXPECT_EQ(cat.StarCount, 0) << c.what;
        // ASSERT ends the test before messages[0] is read if the count is wrong.
        ASSERT_EQ(t.report.messages.size(), 1u) << c.what;
        EXPECT_EQ(t.report.messages[0].text,
                  "yale.mdb: a value out of range in record 100; the catalogue was not loaded")
            << c.what;
    }
}

TEST(DamagedCatalogues, BodyRecordsOutOfRangeFillNothing) {
    struct Case {
        const char* what;
        int field; // double number k after the name: axis 0, motion 1, eccentricity 2 ...
        double value;
    };
    const Case cases[] = {
        {"axis NaN", 0, kNaN},           {"axis negative", 0, -1},
        {"motion infinite", 1, kInf},    {"eccentricity 1", 2, 1.0},
        {"eccentricity NaN", 2, kNaN},   {"inclination beyond", 3, 100},
        {"diameter infinite", 4, kInf},  {"diameter negative", 4, -5},
        {"node NaN", 5, kNaN},           {"mean longitude huge", 7, 1e300},
        {"rotation infinite", 9, -kInf}, {"mass NaN", 10, kNaN},
    };
    const std::string mdb = Shipped("planets.mdb");
    for (const Case& c : cases) {
        std::string bytes = mdb;
        // Body records are 112 bytes and their doubles start 24 bytes in; record 5 starts at 448,
        // so field k is written at 472 + 8k, and field 7 at 528.
        Put(bytes, 112 * 4 + 24 + 8 * c.field, c.value); // record 5, the Moon
        TempDir dir;
        dir.Write("planets.mdb", bytes);
        SkyState t(dir.path());
        t.s.EnglishMode = true;
        CosmosBodies b;
        // A preset name in slot 5 shows the refused load overwrote nothing; the empty slot 1 shows
        // no earlier record was stored either.
        b.PlanetsMdb[5].Name = "kept";
        EXPECT_EQ(LoadPlanetsMdb(t.s, b), 0) << c.what;
        EXPECT_EQ(b.PlanetsMdb[5].Name, "kept") << c.what;
        EXPECT_TRUE(b.PlanetsMdb[1].Name.empty()) << c.what;
        ASSERT_EQ(t.report.messages.size(), 1u) << c.what;
        EXPECT_EQ(t.report.messages[0].text,
                  "planets.mdb: a value out of range in record 5; the bodies were not read")
            << c.what;
    }
}

// Files far beyond their catalogue (sparse: quick to make) are refused by their size.
TEST(DamagedCatalogues, FilesFarTooLargeAreNotRead) {
    struct Case {
        const char* file;
        std::size_t size;
        std::function<bool(SkyState&)> load;
    };
    // Each size is just past its limit: one 54-byte star record, one 112-byte body record, or one
    // byte of text.
    const std::vector<Case> cases = {
        {"yale.mdb", kYaleMaxBytes + 54,
         [](SkyState& t) {
             StarCatalogue c;
             return LoadYaleCatalogue(t.s, c);
         }},
        {"planets.mdb", kPlanetsMdbMaxBytes + 112,
         [](SkyState& t) {
             CosmosBodies b;
             return LoadPlanetsMdb(t.s, b) > 0;
         }},
        {"Deepobj.txt", kDeepObjMaxBytes + 1,
         [](SkyState& t) {
             DeepCatalogue d;
             return LoadDeepObj(t.s, d);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // One byte is written, and resize_file pads the file with zeros up to the size, so the
        // content is not a catalogue either way.
        const fs::path file = dir.Write(c.file, "x");
        fs::resize_file(file, c.size);
        SkyState t(dir.path());
        t.s.EnglishMode = true;
        EXPECT_FALSE(c.load(t)) << c.file;
        ASSERT_EQ(t.report.messages.size(), 1u) << c.file;
        // rfind with position 0 only matches at the start, so this checks the message prefix and
        // leaves the rest of the text free.
        EXPECT_EQ(
            t.report.messages[0].text.rfind(std::string(c.file) + ": the file is too large", 0), 0u)
            << t.report.messages[0].text;
    }
}

TEST(DamagedCatalogues, DeepSkyLinesWithoutAPositionAreNoObjects) {
    // The literal is split after each \xB0 because a hex escape takes in every hex digit that
    // follows, so "\xB034" would be one escape; the line holds 5°34'32.0" and 22°00'52".
    const std::string good = "M 1;M 1;M 1;5\xB0"
                             "34'32.0\";22\xB0"
                             "00'52\";6.5;8;8.4;Tau;x\r\n";
    struct Case {
        const char* what;
        std::string text;
        int objects;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 0, {"Deepobj.txt: the catalogue holds no object"}},
        {"blank lines", "\r\n  \r\n", 0, {"Deepobj.txt: the catalogue holds no object"}},
        {"garbage only",
         "hello world\r\n@@@;###\r\n",
         0,
         {"Deepobj.txt: lines without a right ascension and declination left out: 2 (the first: "
          "line 1)",
          "Deepobj.txt: the catalogue holds no object"}},
        {"garbage among objects",
         good + "no;position;here\r\n" + good + "a;b;c;25\xB0" + "00'00\";0\xB0" + "00'00\"\r\n" +
             "a;b;c;1\xB0" + "70'00\";0\xB0" + "00'00\"\r\n" + "a;b;c;1\xB0" + "00'00\";91\r\n" +
             "a;b;c;1h;2h\r\n",
         2,
         {"Deepobj.txt: lines without a right ascension and declination left out: 5 (the first: "
          "line 2)"}},
        {"sound lines", good + good + good, 3, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("Deepobj.txt", c.text);
        SkyState t(dir.path());
        t.s.EnglishMode = true;
        DeepCatalogue d;
        // The loader reports success only when at least one object was read.
        EXPECT_EQ(LoadDeepObj(t.s, d), c.objects > 0) << c.what;
        EXPECT_EQ(d.DeepCount, c.objects) << c.what;
        std::vector<std::string> told;
        for (const auto& m : t.report.messages) told.push_back(m.text);
        EXPECT_EQ(told, c.told) << c.what;
        // Objects are indexed from 1, and each one kept must carry the good line's name.
        for (int k = 1; k <= d.DeepCount; ++k) EXPECT_EQ(d.DeepObjs[k].NameEng, "M 1");
    }
}

} // namespace
} // namespace qor::test
