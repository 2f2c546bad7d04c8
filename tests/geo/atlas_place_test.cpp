// Handing an atlas place on: the split of the name text, the zone, the map place, size codes.
#include "core/ProgramState.h"
#include "core/Text.h"
#include "geo/AtlasPlace.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::RecordingReport;

// The split cuts only at the first comma, so "Springfield, Illinois, USA" leaves "Illinois, USA"
// as the country, and the blank after the comma is dropped. Text without a comma is all city with
// an empty country, and empty text gives two empty parts.
TEST(AtlasPlace, NameTextSplitsAtTheFirstComma) {
    struct Case {
        const char *text, *city, *country;
    };
    const Case cases[] = {{"Moscow, Russian Federation", "Moscow", "Russian Federation"},
                          {"Springfield, Illinois, USA", "Springfield", "Illinois, USA"},
                          {"Lonely", "Lonely", ""},
                          {"", "", ""}};
    for (const auto& c : cases) {
        const auto [city, country] = SplitCityCountry(c.text);
        EXPECT_EQ(city, c.city);
        EXPECT_EQ(country, c.country);
    }
}

// Loads the shipped atlas from the source tree's data folder in English mode; FilterAtlas runs
// after the load, so Row searches the filtered list.
struct ShippedPlaces : ::testing::Test {
    ProgramState s;
    RecordingReport report;
    Atlas a;
    void SetUp() override {
        s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
        s.Report = &report;
        s.EnglishMode = true;
        // An ASSERT in SetUp ends the test when loading fails, before FilterAtlas can run on an
        // empty atlas.
        ASSERT_TRUE(LoadAtlas(s, a));
        FilterAtlas(s, a);
    }
    // A row matches only when its right-trimmed name and its zone name both match, so the zone
    // picks one row among rows that share a name; -1 means no match.
    int Row(const std::string& name, const std::string& zone) {
        for (std::size_t r = 0; r < a.list.size(); ++r)
            if (TrimRight(a.list[r].Name()) == name &&
                AtlasRowZoneName(a, static_cast<int>(r)) == zone)
                return static_cast<int>(r);
        return -1;
    }
};

TEST_F(ShippedPlaces, TakenPlacesCarryTheirZoneAtTheMoment) {
    struct Case {
        const char *city, *zone, *country, *winter, *summer;
    };
    const Case cases[] = {{"Moscow", "Europe/Moscow", "Russian Federation", "+03:00", "+03:00"},
                          {"Madrid", "Europe/Madrid", "Spain", "+01:00", "+02:00"},
                          {"Kolkata", "Asia/Kolkata", "India", "+05:30", "+05:30"},
                          {"New York", "America/New_York", "New York, USA", "-05:00", "-04:00"}};
    for (const auto& c : cases) {
        const int r = Row(c.city, c.zone);
        ASSERT_GE(r, 0) << c.city;
        // Noon on 15 January and 15 July 2020 give the winter and summer offsets: Moscow and
        // Kolkata keep one offset, while Madrid and New York move by one hour.
        const AtlasPlace jan = TakeAtlasPlace(s, a, r, {2020, 1, 15, 12});
        EXPECT_EQ(jan.city, c.city);
        EXPECT_EQ(jan.country, c.country);
        EXPECT_EQ(jan.dT, c.winter) << c.city;
        EXPECT_EQ(TakeAtlasPlace(s, a, r, {2020, 7, 15, 12}).dT, c.summer) << c.city;
    }
    // Moscow in 1985 summer: the zone history, with summer time.
    const AtlasPlace m = TakeAtlasPlace(s, a, Row("Moscow", "Europe/Moscow"), {1985, 7, 15, 12});
    // The same Moscow row in 1985 takes its offset from the zone history, so it gives +04:00
    // rather than the +03:00 of 2020.
    EXPECT_EQ(m.zone.source, ZoneSource::History);
    EXPECT_EQ(m.dT, "+04:00");
    EXPECT_EQ(m.lat, "55\xB0"
                     "45'N");
    // None of the lookups above may write to the report.
    EXPECT_TRUE(report.messages.empty());
}

TEST_F(ShippedPlaces, MapPlaceOfARow) {
    const int r = Row("Sydney", "Australia/Sydney");
    ASSERT_GE(r, 0);
    // The map place is kept in minutes of arc with south negative: 33 degrees 52' S gives -(1980 +
    // 52) = -2032, and 151 degrees 12' E gives 9060 + 12 = 9072.
    ASSERT_TRUE(SetAtlasMapPlace(a, r));
    EXPECT_EQ(a.AtlasMapLat, -(33 * 60 + 52));
    EXPECT_EQ(a.AtlasMapLong, 151 * 60 + 12);
    EXPECT_EQ(a.AtlasMapPending, 1);
    // A negative row is refused with false.
    EXPECT_FALSE(SetAtlasMapPlace(a, -1));
}

// Label writes the side digit before the class digit: side 2 with class 3 gives "23", and side 3
// with class 1 gives "31". Codes 0 and 30 both come out as class 5.
TEST(CitySize, CodesOfTheSizeEditor) {
    struct Case {
        uint16_t code;
        int sizeClass, side;
        const char* label;
    };
    const Case cases[] = {
        {0, 5, 0, "05"}, {23, 3, 2, "23"}, {9, 9, 0, "09"}, {71, 1, 3, "31"}, {30, 5, 3, "35"}};
    for (const auto& c : cases) {
        const CitySizeCode z = CitySizeOf(c.code);
        EXPECT_EQ(z.sizeClass, c.sizeClass) << c.code;
        EXPECT_EQ(z.side, c.side) << c.code;
        EXPECT_EQ(z.Label(), c.label) << c.code;
    }
}

} // namespace
} // namespace qor
