// The generated data files read back by readers written here from their formats alone (not the
// program's loaders): sizes, counts and known records.
#include "SkyTestSupport.h"

#include "catalogue/StarCatalogue.h"
#include "core/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qor::test {
namespace {

// These tests check the shipped data files by reading their raw layouts here. Slurp reads a whole
// file, At pulls a value from a byte offset, and Lines and Split break up text. Each test checks
// sizes, record counts, ordering and a few known records against astronomical values. The
// two-language star-name test alone goes through LoadYaleCatalogue and StarName, to show that the
// name offsets line up in both files.
constexpr double kPi = 3.141592653589793;

std::string Slurp(const std::string& name) {
    return TempDir::Read(ShippedData() / name);
}

// memcpy reads the value at any alignment, in host byte order, with no bounds check.
template <typename T> T At(const std::string& b, std::size_t off) {
    T v;
    std::memcpy(&v, b.data() + off, sizeof v);
    return v;
}

// getline drops the '\n' and the pop drops a CRLF's '\r'; a final newline adds no empty line, but
// a last line without one is still kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Starts with one empty field and never merges separators, so "" gives one field and "a;;b" gives
// three; field counts stay exact.
std::vector<std::string> Split(const std::string& s, char d) {
    std::vector<std::string> out(1);
    for (char ch : s) {
        if (ch == d)
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

TEST(DataFiles, YaleCatalogueHasEveryPositionedStarInHrOrder) {
    const std::string b = Slurp("yale.mdb");
    // Records are 54 bytes, so any remainder would mean a cut-off record.
    ASSERT_EQ(b.size() % 54, 0u);
    const std::size_t n = b.size() / 54;
    EXPECT_EQ(n, 9096u); // 9110 HR numbers less the 14 entries without a position
    int last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The HR number is a uint16 at offset 4; rising strictly proves both the order and that no
        // number repeats.
        const int hr = At<uint16_t>(b, i * 54 + 4);
        ASSERT_GT(hr, last);
        last = hr;
    }
}

TEST(DataFiles, YaleSiriusAndItsNames) {
    const std::string b = Slurp("yale.mdb");
    const std::string nme = Slurp("yale.nme");
    const std::string cmm = Slurp("yale.cmm");
    bool found = false;
    for (std::size_t off = 0; off + 54 <= b.size(); off += 54) {
        if (At<uint16_t>(b, off + 4) != 2491) continue;
        found = true;
        EXPECT_EQ(At<uint32_t>(b, off), 48915u); // HD
        EXPECT_FLOAT_EQ(At<float>(b, off + 42), -1.46f);
        // RA 6h45m08.9s, Dec -16°42'58" (catalogue precision 0.1 s, 1"; float adds ~0.1")
        EXPECT_NEAR(At<float>(b, off + 26), (6 + 45 / 60.0 + 8.9 / 3600) * 15 * kPi / 180, 1e-6);
        EXPECT_NEAR(At<float>(b, off + 30), -(16 + 42 / 60.0 + 58 / 3600.0) * kPi / 180, 1e-6);
        // Proper motion in Dec -1.205"/yr; in RA the catalogue's -0.553"/yr over cos(dec).
        EXPECT_NEAR(At<float>(b, off + 38), -1.205, 1e-6);
        const double dec = At<float>(b, off + 30);
        // Stored divided by cos(dec): dec is -16.716° with cos about 0.9577, so -0.553 becomes
        // about -0.5774.
        EXPECT_NEAR(At<float>(b, off + 34), -0.553 / std::cos(dec), 1e-4);
        // Stored as parsecs times 1000: 1 / 0.375 = 2.6667, which gives 2667.
        EXPECT_EQ(At<int32_t>(b, off + 50), 2667); // parallax 0.375": 2.667 pc
        // Designation: 9 alpha CMa
        EXPECT_EQ(b[off + 10], 6);
        EXPECT_EQ(b[off + 11], 9);
        EXPECT_EQ(b[off + 12], 1);
        EXPECT_EQ(b.substr(off + 14, 3), "CMa");
        // The name and comment offsets are uint16 at 6 and 8; the byte just before each offset
        // holds the length, so a usable offset is at least 1.
        const int nameOff = At<uint16_t>(b, off + 6);
        const int cmmOff = At<uint16_t>(b, off + 8);
        ASSERT_GT(nameOff, 0);
        ASSERT_GT(cmmOff, 0);
        EXPECT_EQ(nme.substr(nameOff, (unsigned char)nme[nameOff - 1]), Cp("Сириус"));
        EXPECT_EQ(cmm.substr(cmmOff, (unsigned char)cmm[cmmOff - 1]), "Sirius");
    }
    EXPECT_TRUE(found);
    EXPECT_LE(nme.size(), 12000u);
    EXPECT_LE(cmm.size(), 12000u);
}

TEST(DataFiles, EveryNamedStarIsNamedInBothLanguages) {
    // English mode reads yale.cmm at the name offsets: a star named in Russian has its English
    // name there, not a piece of another star's entry.
    const struct {
        int hr;
        const char* ru;
        const char* en;
    } cases[] = {{2491, "Сириус", "Sirius"},
                 {7001, "Вега", "Vega"},
                 {8728, "Фомальгаут", "Fomalhaut"},
                 {15, "Альферац", "Alpheratz"},
                 // a double's name on its bright component, the faint one unnamed
                 {4763, "Гакрукс", "Gacrux"},
                 {4764, "", ""},
                 {4915, "Сердце Карла", "Cor Caroli"},
                 {4914, "", ""},
                 {5054, "Мицар", "Mizar"},
                 {1948, "Альнитак", "Alnitak"},
                 {4785, "Хара", "Chara"}};
    // Both modes go through the real loader, so the offsets are exercised the way the program uses
    // them.
    for (bool english : {false, true}) {
        SkyState t;
        t.s.EnglishMode = english;
        StarCatalogue cat;
        ASSERT_TRUE(LoadYaleCatalogue(t.s, cat));
        int named = 0;
        for (int i = 1; i <= cat.StarCount; ++i) {
            // A zero NameOffset marks an unnamed star; exactly 323 stars must have one.
            if (!cat.YaleStars[i].NameOffset) continue;
            ++named;
            const std::string name = StarName(cat, i);
            EXPECT_FALSE(name.empty()) << cat.YaleStars[i].BS;
            // The language's own name: Cyrillic letters in Russian mode ("Хиадум I" keeps a
            // Roman numeral), nothing beyond ASCII in English.
            const bool cyrillic = std::any_of(name.begin(), name.end(),
                                              [](char ch) { return (unsigned char)ch >= 0xC0; });
            const bool ascii = std::all_of(name.begin(), name.end(),
                                           [](char ch) { return (unsigned char)ch < 0x80; });
            EXPECT_TRUE(english ? ascii : cyrillic) << cat.YaleStars[i].BS;
            for (const auto& c : cases)
                if (cat.YaleStars[i].BS == c.hr) EXPECT_EQ(name, english ? c.en : Cp(c.ru));
        }
        EXPECT_EQ(named, 323);
        for (const auto& c : cases) {
            const auto at = std::find_if(cat.YaleStars.begin(), cat.YaleStars.end(),
                                         [&](const YaleRec& y) { return y.BS == c.hr; });
            ASSERT_NE(at, cat.YaleStars.end()) << c.hr;
            // An empty English name in the table means the star must carry no name offset; any
            // other entry means it must have one.
            EXPECT_EQ(at->NameOffset == 0, *c.en == 0) << c.hr;
        }
    }
}

TEST(DataFiles, DeepObjectsMessierFirstThenBrightest) {
    const auto lines = Lines(Slurp("Deepobj.txt"));
    // Exactly 1000 lines, each with ten ';'-separated fields, so nine separators.
    ASSERT_EQ(lines.size(), 1000u);
    for (const auto& l : lines) ASSERT_EQ(Split(l, ';').size(), 10u) << l;
    // M31: RA 0h42m44.3s, Dec +41°16'09" (OpenNGC), 2540 kly.
    const auto m31 = Split(lines[30], ';');
    EXPECT_EQ(m31[2], "M 31");
    EXPECT_EQ(m31[3], "0\xB0"
                      "42'44.4\"");
    EXPECT_EQ(m31[4], "41\xB0"
                      "16'9\"");
    EXPECT_EQ(m31[5], "2540");
    EXPECT_EQ(m31[8], "And");
    for (int m = 1; m <= 110; ++m) EXPECT_EQ(Split(lines[m - 1], ';')[2], "M " + std::to_string(m));
    // The first three fields, which include the name, are at most 15 characters.
    for (const auto& l : lines)
        for (int f : {0, 1, 2}) EXPECT_LE(Split(l, ';')[f].size(), 15u) << l;
}

TEST(DataFiles, BodyFileHas71RecordsInTheFixedOrder) {
    const std::string b = Slurp("planets.mdb");
    // 71 records of 112 bytes with no header, so record k starts at (k - 1) * 112.
    ASSERT_EQ(b.size(), 71u * 112);
    // Names are length-prefixed: the record's first byte gives the length, and the text starts at
    // the next byte.
    auto name = [&](int slot) {
        const std::size_t off = (slot - 1) * 112;
        return b.substr(off + 1, (unsigned char)b[off]);
    };
    EXPECT_EQ(name(1), Cp("Солнце"));
    EXPECT_EQ(name(4), Cp("Земля"));
    EXPECT_EQ(name(46), Cp(" Корделия"));
    EXPECT_EQ(name(71), Cp(" Харон"));
    // The Earth: a = 1 AU, one turn a sidereal year; Io: 421800 km, 1.769 days.
    EXPECT_NEAR(At<double>(b, 3 * 112 + 24), 1.0, 1e-5);
    EXPECT_NEAR(2 * kPi / At<double>(b, 3 * 112 + 32), 365.256, 1e-3);
    // Io is record 14; its axis in AU times the kilometres per AU gives about 421800 km.
    EXPECT_NEAR(At<double>(b, 13 * 112 + 24) * 149597870.7, 421800, 1);
    EXPECT_NEAR(2 * kPi / At<double>(b, 13 * 112 + 32), 1.769138, 1e-6);
    for (int k = 0; k < 71; ++k) {
        // The eccentricity at offset 40 must lie in [0, 1) for all 71 records; the damaged-record
        // test has the loader refuse exactly 1.0.
        const double e = At<double>(b, k * 112 + 40);
        EXPECT_TRUE(e >= 0 && e < 1) << k + 1;
    }
}

TEST(DataFiles, AsteroidCatalogueLines) {
    const auto lines = Lines(Slurp("asteroid.csv"));
    ASSERT_GT(lines.size(), 2000u);
    EXPECT_EQ(Split(lines[0], ',')[0], "Name");
    const auto ceres = Split(lines[1], ',');
    ASSERT_EQ(ceres.size(), 10u);
    EXPECT_EQ(ceres[0], "1 Ceres");
    EXPECT_NEAR(std::stod(ceres[8]), 2.7666, 1e-4);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Split(lines[i], ',');
        ASSERT_EQ(f.size(), 10u) << lines[i];
        EXPECT_GT(std::stod(f[8]), 0) << lines[i];
    }
}

TEST(DataFiles, SurfaceFilesOfModes2To10) {
    for (int mode = 2; mode <= 10; ++mode) {
        const std::string img = Slurp("Img/P" + std::to_string(mode) + ".img");
        const auto names = Lines(Slurp("Img/P" + std::to_string(mode) + ".nme"));
        const auto english = Lines(Slurp("Img/P" + std::to_string(mode) + "-e.nme"));
        ASSERT_EQ(english.size(), names.size()) << mode;
        for (std::size_t k = 0; k < names.size(); ++k) {
            EXPECT_FALSE(english[k].empty()) << mode << " " << k;
            // the English names hold no Cyrillic letter (code page 1251: 0xA8, 0xB8, 0xC0..0xFF)
            EXPECT_TRUE(std::none_of(english[k].begin(), english[k].end(), [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return b >= 0xC0 || b == 0xA8 || b == 0xB8;
            })) << mode << " " << english[k];
        }
        // Surface files are 15-byte records. Record 0 has no name line, which is why there are n -
        // 1 names; byte 6 of record k must equal k, and n ≤ 256 keeps k within one byte.
        ASSERT_EQ(img.size() % 15, 0u) << mode;
        const std::size_t n = img.size() / 15;
        EXPECT_GE(n, 3u) << mode;
        EXPECT_LE(n, 256u) << mode;
        EXPECT_EQ(names.size(), n - 1) << mode;
        for (std::size_t k = 1; k < n; ++k) {
            // In each record, byte 0 is at most 1, the int16 at 1 is longitude (negative west) and
            // the int16 at 3 is latitude.
            EXPECT_LE(img[k * 15], 1) << mode;
            const int lat = At<int16_t>(img, k * 15 + 3);
            EXPECT_LE(std::abs(lat), 90);
            EXPECT_EQ((unsigned char)img[k * 15 + 6], k);
        }
    }
    // Mars: Olympus Mons at 18°N 134°W, 624 km on a 3389.5 km globe.
    const std::string mars = Slurp("Img/P5.img");
    EXPECT_EQ(At<int16_t>(mars, 15 + 1), -134);
    EXPECT_EQ(At<int16_t>(mars, 15 + 3), 18);
    // Byte 5 is 100 * tan(size / diameter): 624 / 6779 is 0.09205 rad, its tangent is 0.0923, and
    // that rounds to 9.
    EXPECT_EQ((unsigned char)mars[15 + 5], std::lround(std::tan(624 / (2 * 3389.5)) * 100));
}

TEST(DataFiles, ChironCorrectionsAreSmallAndSmooth) {
    const std::string b = Slurp("chiron.dat");
    // 852 doubles of 8 bytes each, with no header.
    ASSERT_EQ(b.size(), 852u * 8);
    double largest = 0;
    for (int k = 0; k < 852; ++k) {
        const double v = At<double>(b, k * 8);
        ASSERT_TRUE(std::isfinite(v));
        largest = std::max(largest, std::abs(v));
        // From one month to the next the correction moves by less than a degree.
        if (k > 0) EXPECT_LT(std::abs(v - At<double>(b, (k - 1) * 8)), kPi / 180) << k;
    }
    EXPECT_LT(largest, 15 * kPi / 180); // the 1992 elements are at most ~12° off (1945)
    // A lower bound of 5° shows the corrections are not all zero.
    EXPECT_GT(largest, 5 * kPi / 180);
}

} // namespace
} // namespace qor::test
