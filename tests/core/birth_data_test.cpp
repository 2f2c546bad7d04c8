// Birth data as a value: the one codec between a chart record and the value (the window's own
// forms out, every accepted form in), its refusals in the moment parser's words, and the data
// made the chart's.
#include "core/BirthData.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/Text.h"

#include <gtest/gtest.h>

namespace qor {
namespace birth_data_test {
namespace {

// The degree sign as a one-character string, joined into latitude and longitude texts such as
// "55°45'N" in the cases below.
const std::string kDeg(1, kDegreeSign);

// Builds a full chart record from the five moment fields given, with fixed name, sex, place and
// comment that the tests expect to pass through unchanged.
DatRec Record(std::string date, std::string time, std::string zone, std::string lat,
              std::string lon) {
    DatRec r;
    r[kRecName] = "Anna";
    r[kRecSex] = "1";
    r[kRecDate] = std::move(date);
    r[kRecTime] = std::move(time);
    r[kRecZone] = std::move(zone);
    r[kRecLat] = std::move(lat);
    r[kRecLong] = std::move(lon);
    r[kRecCity] = "Kazan";
    r[kRecCountry] = "Russia";
    // The comment carries a CR LF pair, so a round trip must keep line breaks inside this field.
    r[kRecComment] = "born at dawn\r\nfirst child";
    return r;
}

TEST(BirthData, RecordsReadInEveryFormAndWriteTheWindowsForms) {
    struct Case {
        DatRec in;
        // The texts expected after a read and a write back: a leading zero of day, hour or
        // longitude degrees is written as a blank, so "05.03.1990" returns as " 5.03.1990" and
        // "049" as " 49".
        std::string date, time, zone, lat, lon; // as written back
    };
    const Case cases[] = {
        {Record("05.03.1990", "04:07:09", "+03:00", "55" + kDeg + "45'N", "049" + kDeg + "08'E"),
         " 5.03.1990", " 4:07:09", "+03:00", "55" + kDeg + "45'N", " 49" + kDeg + "08'E"},
        {Record(" 5.03.0044B", "23:59:59", "-05:30", "33" + kDeg + "52'S", "151" + kDeg + "12'W"),
         " 5.03.0044B", "23:59:59", "-05:30", "33" + kDeg + "52'S", "151" + kDeg + "12'W"},
        {Record("01.01.0000", "00:00:00", "+14:00", "90" + kDeg + "00'N", "180" + kDeg + "00'E"),
         " 1.01.0001", " 0:00:00", "+14:00", "90" + kDeg + "00'N", "180" + kDeg + "00'E"},
        {Record("15.10.1582", "12:00:00", "-12:00", " 0" + kDeg + "01'S", "  0" + kDeg + "01'W"),
         "15.10.1582", "12:00:00", "-12:00", " 0" + kDeg + "01'S", "  0" + kDeg + "01'W"},
    };
    ProgramState s;
    for (const Case& c : cases) {
        const BirthDataParse d = ParseBirthData(s, c.in);
        // A refused parse converts to false, and its Problem text is printed beside the date that
        // caused it.
        ASSERT_TRUE(d) << c.in[kRecDate] << ": " << d.Problem;
        const DatRec out = BirthRecordOf(*d.Data);
        EXPECT_EQ(out[kRecDate], c.date);
        EXPECT_EQ(out[kRecTime], c.time);
        EXPECT_EQ(out[kRecZone], c.zone);
        EXPECT_EQ(out[kRecLat], c.lat);
        EXPECT_EQ(out[kRecLong], c.lon);
        // Fields outside the moment must come back byte for byte as they were read.
        for (int f : {kRecName, kRecSex, kRecCity, kRecCountry, kRecComment})
            EXPECT_EQ(out[f], c.in[f]) << f;
        // What was written reads back as the same value.
        const BirthDataParse again = ParseBirthData(s, out);
        ASSERT_TRUE(again);
        // Comparing the parsed values rather than the texts shows that the written forms lose
        // nothing the value holds.
        EXPECT_EQ(*again.Data, *d.Data) << c.date;
    }
}

// Each case spoils one field of an otherwise good record; the refusal must name that field and
// carry exactly MomentProblem's wording for the same field and text.
TEST(BirthData, ARefusedRecordSaysWhichFieldAsEveryWayInSaysIt) {
    const DatRec good =
        Record("15.06.1990", "14:30:00", "+03:00", "55" + kDeg + "45'N", " 37" + kDeg + "37'E");
    struct Case {
        int field;
        std::string text;
        MomentField refused;
    };
    const Case cases[] = {
        {kRecDate, "31.02.1990", MomentField::Date},
        {kRecDate, "10.10.1582", MomentField::Date}, // dropped by the Gregorian reform
        {kRecTime, "24:00:00", MomentField::Time},
        {kRecZone, "+14:30", MomentField::Zone},
        {kRecLat, "91" + kDeg + "00'N", MomentField::Latitude},
        {kRecLong, "", MomentField::Longitude},
    };
    ProgramState s;
    // Both the refusal and the expected text are built under this one state, so they share its
    // language.
    s.EnglishMode = true;
    for (const Case& c : cases) {
        DatRec r = good;
        // The record is indexed by size_t, so the int field code is cast.
        r[static_cast<std::size_t>(c.field)] = c.text;
        const BirthDataParse d = ParseBirthData(s, r);
        EXPECT_FALSE(d) << c.text;
        EXPECT_EQ(d.Refused, c.refused) << c.text;
        EXPECT_EQ(d.Problem, MomentProblem(s, c.refused, c.text));
    }
}

TEST(BirthData, FreeFieldsNeverCarryTheRecordSeparator) {
    BirthData d;
    d.Name = "Doe; John";
    d.City = "A;B";
    d.Country = "C";
    d.Comment = "one; two\r\nthree";
    d.Sex = 7; // no item of the window: male, as the radio group takes it
    const DatRec r = BirthRecordOf(d);
    EXPECT_EQ(r[kRecName], "Doe, John");
    EXPECT_EQ(r[kRecCity], "A,B");
    EXPECT_EQ(r[kRecComment], "one, two\r\nthree");
    // A sex outside the window's items is written as "0", the same code as male.
    EXPECT_EQ(r[kRecSex], "0");
    DatRec in =
        Record("15.06.1990", "14:30:00", "+03:00", "55" + kDeg + "45'N", " 37" + kDeg + "37'E");
    // Codes "0", "1" and "2" read as themselves; any other, such as "3" or "x", reads as 0.
    for (const auto& [code, sex] : {std::pair{"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"x", 0}}) {
        in[kRecSex] = code;
        // Data is dereferenced unchecked, which relies on every other field of the record being
        // valid.
        EXPECT_EQ(ParseBirthData(ProgramState{}, in).Data->Sex, sex) << code;
    }
}

// SetBirthData fills the chart's name, moment, year, zone, record and short date, but leaves the
// background record alone until SetBackBirthData is called.
TEST(BirthData, SetMakesItTheChartsMomentNameAndRecord) {
    ProgramState s;
    const DatRec in =
        Record("05.03.0044B", "14:30:15", "-05:30", "33" + kDeg + "52'S", "151" + kDeg + "12'W");
    BirthData d = *ParseBirthData(s, in).Data;
    d.Name = "  Anna  ";
    s.DatRec2 = in;
    SetBirthData(s, d);
    // The name was padded with blanks above, so this checks that it is trimmed.
    EXPECT_EQ(s.ChartName, "Anna");
    EXPECT_EQ(s.Moment(), d.Moment);
    // "0044B" is held as -43, since year 0 stands for 1 BC.
    EXPECT_EQ(s.ChartYear, -43);
    // "-05:30" becomes -330, the zone in minutes.
    EXPECT_EQ(s.ChartZone, -330);
    EXPECT_EQ(s.DatRec1, BirthRecordOf(d));
    // The short date keeps the day's blank but drops the era letter.
    EXPECT_EQ(s.DateShort1, " 5.03.0044");
    EXPECT_EQ(s.DatRec2, in); // the background set is another call's
    SetBackBirthData(s, d);
    EXPECT_EQ(s.DatRec2, BirthRecordOf(d));
    EXPECT_EQ(s.DateShort2, " 5.03.0044");
}

} // namespace
} // namespace birth_data_test
} // namespace qor
