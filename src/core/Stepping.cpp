#include "core/Stepping.h"

#include "core/AstroMath.h"
#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <tuple>

namespace qor {

namespace {

void IncYear1(AstroDat& s);
void DecYear1(AstroDat& s);

// A step that lands on a day the 1582 reform dropped goes on to the next day the calendar has,
// or, a day step backwards, back to the last day before the gap: the steppers reach only dates
// the date fields accept.
void LeaveReformGap(AstroDat& s, bool backwards = false) {
    if (InReformGap(s.ChartYear, s.ChartMonth, s.ChartDay)) s.ChartDay = backwards ? 4 : 15;
}

// After a year step: the calendar of the new year, and a 29 February that no longer exists
// becomes 1 March.
void YearBookkeeping(AstroDat& s) {
    UpdateCalendarForYear(s);
    if (s.ChartDay > s.MonthDays[s.ChartMonth]) {
        s.ChartDay = 1;
        ++s.ChartMonth;
    }
    LeaveReformGap(s);
}

void IncYear1(AstroDat& s) {
    ++s.ChartYear;
    YearBookkeeping(s);
}

void DecYear1(AstroDat& s) {
    --s.ChartYear;
    YearBookkeeping(s);
}

// After a month step: a day past the month's end moves to the 1st of the next month.
void MonthDayRule(AstroDat& s) {
    if (s.ChartDay > s.MonthDays[s.ChartMonth]) {
        s.ChartDay = 1;
        ++s.ChartMonth;
        if (s.ChartMonth > 12) {
            s.ChartMonth = 1;
            IncYear1(s);
        }
    }
    LeaveReformGap(s);
}

void IncMonth1(AstroDat& s) {
    ++s.ChartMonth;
    if (s.ChartMonth > 12) {
        s.ChartMonth = 1;
        IncYear1(s);
    }
    MonthDayRule(s);
}

void DecMonth1(AstroDat& s) {
    if (s.ChartMonth <= 1) {
        s.ChartMonth = 12;
        DecYear1(s);
    } else {
        --s.ChartMonth;
    }
    MonthDayRule(s);
}

// The day steppers cross a year without the day rule of the year steppers, but February
// must follow the new year.
void IncDay1(AstroDat& s) {
    ++s.ChartDay;
    if (s.ChartDay > s.MonthDays[s.ChartMonth]) {
        s.ChartDay = 1;
        ++s.ChartMonth;
        if (s.ChartMonth > 12) {
            s.ChartMonth = 1;
            ++s.ChartYear;
            UpdateCalendarForYear(s);
        }
    }
    LeaveReformGap(s);
}

void DecDay1(AstroDat& s) {
    --s.ChartDay;
    if (s.ChartDay < 1) {
        --s.ChartMonth;
        if (s.ChartMonth < 1) {
            s.ChartMonth = 12;
            --s.ChartYear;
            UpdateCalendarForYear(s);
        }
        s.ChartDay = s.MonthDays[s.ChartMonth];
    }
    LeaveReformGap(s, true);
}

void IncHour1(AstroDat& s) {
    ++s.ChartHour;
    if (s.ChartHour >= 24) {
        IncDay1(s);
        s.ChartHour = 0;
    }
}

void DecHour1(AstroDat& s) {
    if (s.ChartHour <= 0) {
        DecDay1(s);
        s.ChartHour = 24;
    }
    --s.ChartHour;
}

void IncMinute1(AstroDat& s) {
    ++s.ChartMinute;
    if (s.ChartMinute >= 60) {
        IncHour1(s);
        s.ChartMinute = 0;
    }
}

void DecMinute1(AstroDat& s) {
    if (s.ChartMinute <= 0) {
        DecHour1(s);
        s.ChartMinute = 60;
    }
    --s.ChartMinute;
}

void IncSecond1(AstroDat& s) {
    ++s.ChartSecond;
    if (s.ChartSecond >= 60) {
        IncMinute1(s);
        s.ChartSecond = 0;
    }
}

void DecSecond1(AstroDat& s) {
    if (s.ChartSecond <= 0) {
        DecMinute1(s);
        s.ChartSecond = 60;
    }
    --s.ChartSecond;
}

void Repeat(AstroDat& s, int n, void (*step)(AstroDat&)) {
    for (int i = 0; i < n; ++i) step(s);
}

// Two digits of a number, the tens digit 0 written as a blank when asked.
std::string TwoDigits(int v, bool blankTens) {
    std::string t = IntToStrZ(v, 2);
    if (blankTens && t[0] == '0') t[0] = ' ';
    return t;
}

} // namespace

void UpdateCalendarForYear(AstroDat& s) {
    const int y = s.ChartYear, m = s.ChartMonth, d = s.ChartDay;
    s.GregorianCal = IsGregorianDate(y, m, d);
    s.MonthDays[2] = DaysInMonth(y, 2);
}

void IncYear(AstroDat& s, int n) {
    Repeat(s, n, IncYear1);
}
void DecYear(AstroDat& s, int n) {
    Repeat(s, n, DecYear1);
}
void IncMonth(AstroDat& s, int n) {
    Repeat(s, n, IncMonth1);
}
void DecMonth(AstroDat& s, int n) {
    Repeat(s, n, DecMonth1);
}
void StepSeconds(AstroDat& s, long long seconds) {
    const long long a = seconds < 0 ? -seconds : seconds;
    const long long days = a / 86400;
    const int rest = static_cast<int>(a % 86400);
    for (long long done = 0; done < days;) {
        const int n = static_cast<int>(std::min<long long>(days - done, 1 << 30));
        seconds >= 0 ? IncDay(s, n) : DecDay(s, n);
        done += n;
    }
    seconds >= 0 ? IncSecond(s, rest) : DecSecond(s, rest);
}

void IncDay(AstroDat& s, int n) {
    Repeat(s, n, IncDay1);
}
void DecDay(AstroDat& s, int n) {
    Repeat(s, n, DecDay1);
}
void IncHour(AstroDat& s, int n) {
    Repeat(s, n, IncHour1);
}
void DecHour(AstroDat& s, int n) {
    Repeat(s, n, DecHour1);
}
void IncMinute(AstroDat& s, int n) {
    Repeat(s, n, IncMinute1);
}
void DecMinute(AstroDat& s, int n) {
    Repeat(s, n, DecMinute1);
}
void IncSecond(AstroDat& s, int n) {
    Repeat(s, n, IncSecond1);
}
void DecSecond(AstroDat& s, int n) {
    Repeat(s, n, DecSecond1);
}

long long UtcSecondsNow() {
    // The precise clock, as the widgets' clocks read it: glibc's time() reads a coarse clock
    // that can still show the last second for a few milliseconds after it has passed.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int ComputerZoneMinutes(long long utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    tzset(); // localtime_r alone keeps the zone it read first
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int>(tm.tm_gmtoff / 60);
}

LocalMoment LocalMomentAt(long long utcSeconds, int zoneMinutes) {
    const long long local = utcSeconds + zoneMinutes * 60LL;
    long long days = local / 86400, rest = local % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date of a day count from 1970-01-01 (H. Hinnant, "chrono-Compatible Low-Level Date
    // Algorithms", civil_from_days).
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year,
            month,
            day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

std::pair<std::string, std::string> LocalMomentTexts(const LocalMoment& m) {
    return {IntToStrZ(m.day, 2) + "." + IntToStrZ(m.month, 2) + "." + IntToStrZ(m.year, 4),
            IntToStrZ(m.hour, 2) + ":" + IntToStrZ(m.minute, 2) + ":" + IntToStrZ(m.second, 2)};
}

PresentMoment PresentMomentIn(const std::string& ownZone, long long utcSeconds) {
    PresentMoment p;
    if (const std::optional<int> own = ParseMomentZone(ownZone)) {
        p.zoneMinutes = *own;
        p.zoneText = ownZone;
    } else {
        p.zoneMinutes = ComputerZoneMinutes(utcSeconds);
        p.zoneText = MomentZoneText(p.zoneMinutes);
    }
    p.local = LocalMomentAt(utcSeconds, p.zoneMinutes);
    return p;
}

DatRec RealTimeRecord(const OwnPlace& place, long long utcSeconds) {
    const PresentMoment now = PresentMomentIn(place.zone, utcSeconds);
    DatRec rec{};
    rec[kRecSex] = "2";
    std::tie(rec[kRecDate], rec[kRecTime]) = LocalMomentTexts(now.local);
    rec[kRecZone] = now.zoneText;
    rec[kRecLat] = place.lat;
    rec[kRecLong] = place.lon;
    rec[kRecCity] = place.city;
    rec[kRecCountry] = place.country;
    return rec;
}

UniversalTimeTexts UniversalTimeOf(const AstroDat& s) {
    UniversalTimeTexts out;
    // Universal time = local time − zone, carried into a day shift of −1, 0 or +1.
    int total = s.ChartHour * 60 + s.ChartMinute - s.ChartZone;
    int dayShift = 0;
    while (total < 0) {
        total += 1440;
        --dayShift;
    }
    while (total >= 1440) {
        total -= 1440;
        ++dayShift;
    }
    out.time = TwoDigits(total / 60, true) + ":" + TwoDigits(total % 60, false) + ":" +
               TwoDigits(s.ChartSecond, false);

    int y = s.ChartYear, m = s.ChartMonth, d = s.ChartDay + dayShift;
    if (d < 1) {
        if (--m < 1) {
            m = 12;
            --y;
        }
        d = s.MonthDays[m];
    } else if (d > s.MonthDays[m]) {
        d = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    const std::string year = y < 1 ? IntToStrZ(1 - y, 4) + "B" : IntToStrZ(y, 4);
    out.date = IntToStrZ(d, 2) + "." + IntToStrZ(m, 2) + "." + year;
    return out;
}

void ShowUTLabels(ProgramState& s) {
    UniversalTimeTexts texts = UniversalTimeOf(s);
    s.UTTimeText = std::move(texts.time);
    s.UTDateText = std::move(texts.date);
}

} // namespace qor
