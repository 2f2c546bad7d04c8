/*
 * Tests the deep-sky catalogue. LoadDeepObj reads Deepobj.txt, and Deepobj-names.txt when present,
 * from a SkyState's directory into a DeepCatalogue whose records are used from index 1 up to
 * DeepCount, with problems going to t.report. The shipped catalogue is checked field by field.
 * Small files written in a TempDir then show how names, empty lines, long fields and more than
 * 1000 lines are handled. ParseDeepAngle, DeepObjText and DeepColumnTitle are checked on their
 * own, with EnglishMode choosing the language and the decimal comma or point.
 */
#include "sky/SkyTestSupport.h"

#include "catalogue/DeepSky.h"
#include "core/AstroMath.h"
#include "core/Text.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

double Hms(double h, double m, double s) {
    return (h + m / 60 + s / 3600) * 15 * kDegToRad;
}
// Takes no sign of its own, so a southern declination is negated by the caller, as for M2 below.
double Dms(double d, double m, double s) {
    return (d + m / 60 + s / 3600) * kDegToRad;
}

TEST(DeepSky, LoadsTheShippedCatalogue) {
    SkyState t;
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    // The shipped file fills exactly the 1000 records the loader keeps.
    EXPECT_EQ(d.DeepCount, 1000);
    EXPECT_TRUE(t.report.messages.empty());
    const DeepRec& m31 = d.DeepObjs[31];
    EXPECT_EQ(m31.Code, "M 31");
    EXPECT_EQ(m31.NameRus, Cp("Андромеда"));
    EXPECT_EQ(m31.NameEng, "Andromeda");
    // 0h42m44.4s +41°16'09" as written, to the file's 0.1 s and 1".
    EXPECT_NEAR(m31.RA2000, Hms(0, 42, 44.4), 1e-9);
    EXPECT_NEAR(m31.Dec2000, Dms(41, 16, 9), 1e-9);
    EXPECT_DOUBLE_EQ(m31.Mag, 3.4);
    EXPECT_EQ(m31.Distance, "2540");
    EXPECT_EQ(m31.Constellation, "And");
    // M2 lies just south of the equator: -0°49'24".
    EXPECT_NEAR(d.DeepObjs[2].Dec2000, -Dms(0, 49, 24), 1e-9);
}

// The names the 15-character fields hold in short are shown whole, in both languages; every
// shipped English name is whole (no cut word, no abbreviating point at its end).
TEST(DeepSky, ShippedNamesAreWhole) {
    SkyState t;
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    const struct {
        int n;
        const char* russian;
        const char* english;
    } kCases[] = {
        {13, "Геркулес", "Hercules Cluster"},
        {42, "Туманность Ориона", "Orion Nebula"},
        {43, "Туманность де Мерана", "De Mairan's Nebula"},
        {6, "Бабочка", "Butterfly Cluster"},
        {24, "Облако Стрельца", "Sagittarius Star Cloud"},
        {31, "Андромеда", "Andromeda"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(d.DeepObjs[c.n].NameRus, Cp(c.russian)) << c.n;
        EXPECT_EQ(d.DeepObjs[c.n].NameEng, c.english) << c.n;
        // EnglishMode picks which of the two names column 0 of DeepObjText gives.
        t.s.EnglishMode = true;
        EXPECT_EQ(DeepObjText(t.s, d, c.n, 0), c.english) << c.n;
        t.s.EnglishMode = false;
        EXPECT_EQ(DeepObjText(t.s, d, c.n, 0), Cp(c.russian)) << c.n;
    }
    // Records start at index 1, so the loop runs up to DeepCount inclusive.
    for (int n = 1; n <= d.DeepCount; ++n) {
        const std::string& name = d.DeepObjs[n].NameEng;
        EXPECT_NE(name.back(), '.') << name;
        // These two shortened names end in no point, so the check on the last character alone
        // would let them through.
        EXPECT_FALSE(name == "String of Pearl" || name == "Eta Carinae Neb") << name;
    }
    EXPECT_TRUE(t.report.messages.empty());
}

// A name changed in the catalogue stays as written; without the names file the short names stay.
TEST(DeepSky, WholeNamesOnlyWhereTheCatalogueHoldsTheShortOnes) {
    TempDir dir;
    const std::string place = ";1\xB0"
                              "0'0\";2\xB0"
                              "0'0\"\r\n";
    // The record with code M 13 holds the short English name that the names file lists for M 13,
    // so both of its names are replaced. The record with code M 42 holds "Mine", not the listed
    // "Orion Nebula", so it stays as written.
    dir.Write("Deepobj.txt", "A;Hercules Clust.;M 13" + place + "B;Mine;M 42" + place);
    SkyState t(dir.path());
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    EXPECT_EQ(d.DeepObjs[1].NameEng, "Hercules Clust.");
    dir.Write("Deepobj-names.txt", "M 13;A;Ah;Hercules Clust.;Hercules Cluster\r\n"
                                   "M 42;Z;Zed;Orion Nebula;Great Orion Nebula\r\n");
    // Loads again into the same catalogue, now with the names file beside it.
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    EXPECT_EQ(d.DeepObjs[1].NameRus, "Ah");
    EXPECT_EQ(d.DeepObjs[1].NameEng, "Hercules Cluster");
    EXPECT_EQ(d.DeepObjs[2].NameRus, "B");
    EXPECT_EQ(d.DeepObjs[2].NameEng, "Mine");
    EXPECT_TRUE(t.report.messages.empty());
}

// "-0°30'" must stay negative although its degrees read zero. "12,5" and "12.5" are decimal
// degrees, 12.5 × 3600 = 45000 arcseconds. A comma also works in the seconds, and an empty text
// gives 0.
TEST(DeepSky, AngleTextsKeepTheSignOfZeroDegrees) {
    struct Case {
        const char* text;
        double arcsec;
    } cases[] = {
        {"-0\xB0"
         "30'",
         -1800},
        {"-0\xB0"
         "30'15\"",
         -1815},
        {"0\xB0"
         "30'",
         1800},
        {"+41\xB0"
         "16'9\"",
         148569},
        {"-16\xB0"
         "42'58\"",
         -60178},
        {"12,5", 45000},
        {"12.5", 45000},
        {"5\xB0"
         "34'31,9\"",
         20071.9},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ParseDeepAngle(c.text) / kArcsecToRad, c.arcsec, 1e-6) << c.text;
}

TEST(DeepSky, EmptyLinesUseNoRecordsAndLongFieldsAreCut) {
    TempDir dir;
    // The blank lines take no record, and the leading spaces of "A" are dropped. The distance is
    // cut to its first seven characters and "Andromeda" to three. A right ascension of 1 hour,
    // written with the degree sign, becomes 15 degrees.
    dir.Write("Deepobj.txt", "\r\n  A;B;C;1\xB0"
                             "0'0\";2\xB0"
                             "0'0\";123456789;7;8:5;Andromeda;c\r\n\r\n"
                             "Second;Object;;0\xB0"
                             "0'0\";0\xB0"
                             "0'0\"\r\n");
    SkyState t(dir.path());
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    ASSERT_EQ(d.DeepCount, 2);
    EXPECT_EQ(d.DeepObjs[1].NameRus, "A");
    EXPECT_NEAR(d.DeepObjs[1].RA2000, 15 * kDegToRad, 1e-12);
    EXPECT_EQ(d.DeepObjs[1].Distance, "1234567");
    EXPECT_EQ(d.DeepObjs[1].Constellation, "And");
    EXPECT_DOUBLE_EQ(d.DeepObjs[1].Mag, 8.5);
    EXPECT_EQ(d.DeepObjs[2].NameEng, "Object");
    // The second record's empty code stays empty, and its missing magnitude reads as 0.
    EXPECT_EQ(d.DeepObjs[2].Code, "");
    EXPECT_DOUBLE_EQ(d.DeepObjs[2].Mag, 0);
}

TEST(DeepSky, MoreThan1000ObjectsAreCutAndReported) {
    TempDir dir;
    std::string text;
    // With 1003 lines only the first 1000 are kept, so record 1000 is N999. The single message
    // names the file and holds a 3, for the three lines cut.
    for (int i = 0; i < 1003; ++i) text += "N" + std::to_string(i) + ";E;C;1.5;-2\r\n";
    dir.Write("Deepobj.txt", text);
    SkyState t(dir.path());
    DeepCatalogue d;
    ASSERT_TRUE(LoadDeepObj(t.s, d));
    EXPECT_EQ(d.DeepCount, 1000);
    EXPECT_EQ(d.DeepObjs[1000].NameRus, "N999");
    ASSERT_EQ(t.report.messages.size(), 1u);
    EXPECT_NE(t.report.messages[0].text.find("Deepobj.txt"), std::string::npos);
    EXPECT_NE(t.report.messages[0].text.find("3"), std::string::npos);
}

TEST(DeepSky, MissingFileIsReported) {
    TempDir dir;
    SkyState t(dir.path());
    DeepCatalogue d;
    // Without Deepobj.txt the load fails, the count stays 0, and the file's name is in what is
    // said.
    EXPECT_FALSE(LoadDeepObj(t.s, d));
    EXPECT_EQ(d.DeepCount, 0);
    EXPECT_TRUE(t.Said("Deepobj.txt"));
}

TEST(DeepSky, ColumnTexts) {
    SkyState t;
    DeepCatalogue d;
    // One record at index 1 with index 0 unused, so index 2 lies past DeepCount and gives an empty
    // text.
    d.DeepCount = 1;
    d.DeepObjs.resize(2);
    DeepRec& r = d.DeepObjs[1];
    r.NameRus = Cp("Рус");
    r.NameEng = "Eng";
    r.Mag = 8.5;
    // A declination just under 2π reads as -5°30'.
    r.Dec = kTwoPi - Dms(5, 30, 0); // stored above π: shown negative
    r.Dec2000 = Dms(41, 16, 9);
    r.Lon = Dms(45, 0, 0);
    r.Distance = "2.5";
    r.Constellation = "And";
    t.s.DMSFormat = 1;
    EXPECT_EQ(DeepObjText(t.s, d, 1, 0), Cp("Рус"));
    // Column 12 is the magnitude and column 10 the distance, both right-aligned, with a comma in
    // Russian mode and a point in English.
    EXPECT_EQ(DeepObjText(t.s, d, 1, 12), "  8,5");
    EXPECT_EQ(DeepObjText(t.s, d, 1, 10), "    2,5");
    t.s.EnglishMode = true;
    EXPECT_EQ(DeepObjText(t.s, d, 1, 12), "  8.5");
    EXPECT_EQ(DeepObjText(t.s, d, 1, 10), "    2.5");
    t.s.EnglishMode = false;
    EXPECT_EQ(DeepObjText(t.s, d, 1, 13), "  And");
    EXPECT_EQ(Trim(DeepObjText(t.s, d, 1, 5))[0], '-');
    // DMSFormat and ShortNames are checked after the calls to show that DeepObjText leaves them as
    // they were.
    EXPECT_EQ(t.s.DMSFormat, 1);
    EXPECT_FALSE(t.s.ShortNames);
    EXPECT_NE(DeepObjText(t.s, d, 1, 2).find("Tau"), std::string::npos);
    EXPECT_FALSE(t.s.ShortNames);
    // Column 15 lies past the last column and gives empty text, as does title 15.
    EXPECT_EQ(DeepObjText(t.s, d, 1, 15), "");
    EXPECT_EQ(DeepObjText(t.s, d, 2, 0), "");
    t.s.EnglishMode = true;
    EXPECT_EQ(DeepObjText(t.s, d, 1, 0), "Eng");
    EXPECT_EQ(DeepColumnTitle(t.s, 4), "Right|Ascension");
    t.s.EnglishMode = false;
    EXPECT_EQ(DeepColumnTitle(t.s, 10), Cp("Расстояние|(тыс.св.лет)"));
    EXPECT_EQ(DeepColumnTitle(t.s, 15), "");
}

} // namespace
} // namespace qor::test
