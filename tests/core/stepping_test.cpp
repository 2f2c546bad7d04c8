#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Stepping.h"

#include "support/ComputerZone.h"

#include <gtest/gtest.h>
#include <libnova/julian_day.h>

namespace qor {
namespace {

struct Moment {
    int y, mo, d, h, mi, s;
};

void Set(ProgramState& st, Moment m) {
    st.ChartYear = m.y;
    st.ChartMonth = m.mo;
    st.ChartDay = m.d;
    st.ChartHour = m.h;
    st.ChartMinute = m.mi;
    st.ChartSecond = m.s;
    UpdateCalendarForYear(st);
}

Moment Get(const ProgramState& st) {
    return {st.ChartYear, st.ChartMonth, st.ChartDay, st.ChartHour, st.ChartMinute, st.ChartSecond};
}

bool operator==(const Moment& a, const Moment& b) {
    return a.y == b.y && a.mo == b.mo && a.d == b.d && a.h == b.h && a.mi == b.mi && a.s == b.s;
}

std::ostream& operator<<(std::ostream& o, const Moment& m) {
    return o << m.y << "-" << m.mo << "-" << m.d << " " << m.h << ":" << m.mi << ":" << m.s;
}

TEST(Stepping, CarriesOfEveryStepper) {
    struct Case {
        const char* what;
        void (*step)(AstroDat&, int);
        int n;
        Moment from, to;
    } cases[] = {
        {"IncMonth 31 Jan", IncMonth, 1, {2023, 1, 31, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}},
        {"DecMonth 31 Mar", DecMonth, 1, {2023, 3, 31, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}},
        {"DecMonth Jan", DecMonth, 1, {2023, 1, 15, 0, 0, 0}, {2022, 12, 15, 0, 0, 0}},
        {"IncMonth 11 from 31 Jan", IncMonth, 11, {2023, 1, 31, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}},
        {"IncYear 29 Feb", IncYear, 1, {2024, 2, 29, 0, 0, 0}, {2025, 3, 1, 0, 0, 0}},
        {"DecYear 29 Feb", DecYear, 4, {2024, 2, 29, 0, 0, 0}, {2020, 3, 1, 0, 0, 0}},
        {"DecHour at 0", DecHour, 1, {2024, 3, 1, 0, 17, 0}, {2024, 2, 29, 23, 17, 0}},
        {"IncSecond at new year", IncSecond, 1, {2023, 12, 31, 23, 59, 59}, {2024, 1, 1, 0, 0, 0}},
        {"DecSecond at new year", DecSecond, 1, {2024, 1, 1, 0, 0, 0}, {2023, 12, 31, 23, 59, 59}},
        {"IncMinute 90", IncMinute, 90, {2024, 1, 1, 23, 0, 0}, {2024, 1, 2, 0, 30, 0}},
        {"DecMinute 61", DecMinute, 61, {2024, 1, 1, 1, 0, 0}, {2023, 12, 31, 23, 59, 0}},
        {"IncHour 25", IncHour, 25, {2024, 2, 28, 0, 0, 0}, {2024, 2, 29, 1, 0, 0}},
        {"DecDay Mar 1", DecDay, 1, {2023, 3, 1, 8, 0, 0}, {2023, 2, 28, 8, 0, 0}},
        {"zero steps", IncDay, 0, {2023, 3, 1, 8, 0, 0}, {2023, 3, 1, 8, 0, 0}},
        {"negative steps", DecDay, -5, {2023, 3, 1, 8, 0, 0}, {2023, 3, 1, 8, 0, 0}},
        {"IncYear into Gregorian", IncYear, 1, {1581, 12, 1, 0, 0, 0}, {1582, 12, 1, 0, 0, 0}},
        // The ten days 5..14 October 1582 do not exist: a step that would land on one goes
        // on to the day after the gap (a day step back: to the day before it).
        {"IncDay over the reform", IncDay, 1, {1582, 10, 4, 9, 0, 0}, {1582, 10, 15, 9, 0, 0}},
        {"DecDay over the reform", DecDay, 1, {1582, 10, 15, 9, 0, 0}, {1582, 10, 4, 9, 0, 0}},
        {"IncHour over the reform", IncHour, 1, {1582, 10, 4, 23, 5, 0}, {1582, 10, 15, 0, 5, 0}},
        {"DecSecond over it", DecSecond, 1, {1582, 10, 15, 0, 0, 0}, {1582, 10, 4, 23, 59, 59}},
        {"IncMonth into the gap", IncMonth, 1, {1582, 9, 7, 0, 0, 0}, {1582, 10, 15, 0, 0, 0}},
        {"DecMonth into the gap", DecMonth, 1, {1582, 11, 10, 0, 0, 0}, {1582, 10, 15, 0, 0, 0}},
        {"IncYear into the gap", IncYear, 1, {1581, 10, 10, 0, 0, 0}, {1582, 10, 15, 0, 0, 0}},
        {"DecYear into the gap", DecYear, 1, {1583, 10, 5, 0, 0, 0}, {1582, 10, 15, 0, 0, 0}},
        {"IncMonth beside the gap", IncMonth, 1, {1582, 9, 4, 0, 0, 0}, {1582, 10, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ProgramState s;
        Set(s, c.from);
        c.step(s, c.n);
        EXPECT_EQ(Get(s), c.to) << c.what;
    }
}

// Whole seconds either way: the days, then the rest with its carries.
TEST(Stepping, SecondsByDaysAndTheRest) {
    struct Case {
        long long seconds;
        Moment from, to;
    } cases[] = {
        {45, {2024, 12, 31, 23, 59, 30}, {2025, 1, 1, 0, 0, 15}},
        {-45, {2025, 1, 1, 0, 0, 15}, {2024, 12, 31, 23, 59, 30}},
        {2 * 86400 + 10, {2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 10}},
        {-(366LL * 86400), {2025, 3, 1, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}},
        {0, {2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ProgramState s;
        Set(s, c.from);
        StepSeconds(s, c.seconds);
        EXPECT_EQ(Get(s), c.to) << c.seconds;
    }
}

// Day steps across a year take the new year's February, without a recomputation between.
TEST(Stepping, DaysAcrossNewYearUseTheNewFebruary) {
    ProgramState s;
    Set(s, {2023, 12, 31, 12, 0, 0});
    ASSERT_EQ(s.MonthDays[2], 28);
    IncDay(s, 60);
    EXPECT_EQ(Get(s), (Moment{2024, 2, 29, 12, 0, 0}));
    Set(s, {2024, 1, 1, 12, 0, 0});
    ASSERT_EQ(s.MonthDays[2], 29);
    DecDay(s, 306); // back through 2023, a common year
    EXPECT_EQ(Get(s), (Moment{2023, 3, 1, 12, 0, 0}));
}

// Stepping a day at a time agrees with the Julian day over many years, leap days included.
TEST(Stepping, DayStepsFollowTheJulianDay) {
    ProgramState s;
    Set(s, {1899, 12, 25, 0, 0, 0});
    DateTimeRec r;
    r.Year = 1899;
    r.Month = 12;
    r.Day = 25;
    const double jd0 = JulianDayOf(r);
    for (int i = 1; i <= 3000; ++i) {
        IncDay(s, 37);
        const DateTimeRec c = CalendarFromJD(jd0 + 37.0 * i);
        ASSERT_EQ(Get(s), (Moment{c.Year, c.Month, static_cast<int>(c.Day), 0, 0, 0})) << i;
    }
}

// Across the calendar reform, day by day either way: every date the steppers reach is one the
// date fields accept, and each step is one Julian day, by libnova's Julian-day-to-date
// conversion (Julian calendar before JD 2299161, Gregorian after).
TEST(Stepping, DayStepsAcrossTheReformAgreeWithLibnova) {
    for (const bool forward : {true, false}) {
        ProgramState s;
        Set(s, forward ? Moment{1582, 9, 1, 12, 0, 0} : Moment{1582, 11, 30, 12, 0, 0});
        const double jd0 = forward ? 2299127.0 : 2299207.0; // noon of the start date
        ln_date start{};
        ln_get_date(jd0, &start);
        ASSERT_EQ(Get(s), (Moment{start.years, start.months, start.days, 12, 0, 0}));
        for (int i = 1; i <= 90; ++i) {
            forward ? IncDay(s, 1) : DecDay(s, 1);
            ln_date d{};
            ln_get_date(jd0 + (forward ? i : -i), &d);
            ASSERT_EQ(Get(s), (Moment{d.years, d.months, d.days, 12, 0, 0})) << forward << " " << i;
            ASSERT_TRUE(CalendarDateValid(s.ChartYear, s.ChartMonth, s.ChartDay)) << Get(s);
        }
    }
}

TEST(UTLabels, ZoneShiftsTheDay) {
    struct Case {
        Moment local;
        int zone;
        const char* time;
        const char* date;
    } cases[] = {
        {{2024, 3, 1, 3, 10, 0}, 330, "21:40:00", "29.02.2024"},
        {{2024, 3, 1, 3, 10, 5}, 0, " 3:10:05", "01.03.2024"},
        {{2023, 12, 31, 22, 0, 0}, -180, " 1:00:00", "01.01.2024"},
        {{-43, 3, 5, 12, 0, 0}, 0, "12:00:00", "05.03.0044B"},
    };
    for (const Case& c : cases) {
        ProgramState s;
        Set(s, c.local);
        s.ChartZone = c.zone;
        ShowUTLabels(s);
        EXPECT_EQ(s.UTTimeText, c.time);
        EXPECT_EQ(s.UTDateText, c.date);
    }
}

// Civil date and time of an instant in a zone; the instants' UTC from Python's datetime.
TEST(RealTime, LocalMomentOfAnInstant) {
    struct Case {
        long long utc;
        int zone;
        Moment local;
    } cases[] = {
        {1797063180, 180, {2026, 12, 12, 11, 13, 0}}, // 2026-12-12 08:13:00 UTC
        {1797063180, -600, {2026, 12, 11, 22, 13, 0}},
        {1719801000, -240, {2024, 6, 30, 22, 30, 0}}, // 2024-07-01 02:30:00 UTC
        {951858000, 345, {2000, 3, 1, 2, 45, 0}},     // 2000-02-29 21:00:00 UTC
        {-1, 0, {1969, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        const LocalMoment m = LocalMomentAt(c.utc, c.zone);
        EXPECT_EQ((Moment{m.year, m.month, m.day, m.hour, m.minute, m.second}), c.local)
            << c.utc << " " << c.zone;
    }
}

// "Now" is one instant: with an own place its zone tells it whatever the computer's zone is;
// without one (or with a zone that does not parse) the computer's zone, daylight saving
// included, tells it and fills the zone field.
TEST(RealTime, PresentMomentWhateverTheComputersZone) {
    const long long summer = 1719801000; // 2024-07-01 02:30:00 UTC
    const struct {
        const char* tz;
        int zone;
        const char* date;
        const char* time;
        const char* zoneText;
    } computers[] = {
        {"UTC0", 0, "01.07.2024", "02:30:00", "+00:00"},
        {"<-05>5", -300, "30.06.2024", "21:30:00", "-05:00"},
        {"<+0545>-5:45", 345, "01.07.2024", "08:15:00", "+05:45"},
        {"EST5EDT,M3.2.0,M11.1.0", -240, "30.06.2024", "22:30:00", "-04:00"},
    };
    for (const auto& c : computers) {
        test::ComputerZoneAs computer(c.tz);
        EXPECT_EQ(ComputerZoneMinutes(summer), c.zone) << c.tz;
        DatRec f = RealTimeRecord({"+03:00", "55N", "37E", "Moscow", "Russia"}, summer);
        EXPECT_EQ(f[kRecDate], "01.07.2024") << c.tz;
        EXPECT_EQ(f[kRecTime], "05:30:00") << c.tz;
        EXPECT_EQ(f[kRecZone], "+03:00") << c.tz;
        EXPECT_EQ(f[kRecLat], "55N");
        EXPECT_EQ(f[kRecLong], "37E");
        EXPECT_EQ(f[kRecCity], "Moscow");
        EXPECT_EQ(f[kRecCountry], "Russia");
        EXPECT_EQ(f[kRecName], "");
        EXPECT_EQ(f[kRecComment], "");
        EXPECT_EQ(f[kRecSex], "2");
        for (const char* own : {"", "+3"}) {
            f = RealTimeRecord({own, "", "", "", ""}, summer);
            EXPECT_EQ(f[kRecDate], c.date) << c.tz << " own \"" << own << "\"";
            EXPECT_EQ(f[kRecTime], c.time) << c.tz << " own \"" << own << "\"";
            EXPECT_EQ(f[kRecZone], c.zoneText) << c.tz << " own \"" << own << "\"";
        }
    }
}

} // namespace
} // namespace qor
