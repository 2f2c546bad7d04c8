// Stepping the local civil date and time of the current chart, with carries into the larger
// units, and the texts of the present moment and of the chart's universal time.
#pragma once

#include "core/ProgramState.h"

#include <string>
#include <utility>

namespace qor {

// Each applies n single steps to the chart moment; n < 1 does nothing.
void IncYear(AstroDat& s, int n);
void DecYear(AstroDat& s, int n);
void IncMonth(AstroDat& s, int n);
void DecMonth(AstroDat& s, int n);
void IncDay(AstroDat& s, int n);
void DecDay(AstroDat& s, int n);
void IncHour(AstroDat& s, int n);
void DecHour(AstroDat& s, int n);
void IncMinute(AstroDat& s, int n);
void DecMinute(AstroDat& s, int n);
void IncSecond(AstroDat& s, int n);
void DecSecond(AstroDat& s, int n);

// Moves the chart moment by whole seconds, forwards or back: whole days, then the rest.
void StepSeconds(AstroDat& s, long long seconds);

// Sets GregorianCal and February's length for the chart's year, month and day.
void UpdateCalendarForYear(AstroDat& s);

// A civil date and time.
struct LocalMoment {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The computer's clock: seconds since 1970-01-01 0h UTC.
long long UtcSecondsNow();
// The computer's own offset from UTC at that moment, minutes east, daylight saving included
// (the TZ setting and the system's zone rules, read afresh at each call).
int ComputerZoneMinutes(long long utcSeconds);
// The civil date and time `zoneMinutes` east of UTC at that moment (Gregorian calendar).
LocalMoment LocalMomentAt(long long utcSeconds, int zoneMinutes);
// "dd.mm.yyyy" and "hh:nn:ss" of a moment, as the birth-data window's fields take them.
std::pair<std::string, std::string> LocalMomentTexts(const LocalMoment& m);

// "Now", wherever the program takes it: the one instant of the computer's UTC clock, told in
// the own place's zone ("+03:00"), or in the computer's own zone when the own place names
// none that parses.
struct PresentMoment {
    LocalMoment local;
    int zoneMinutes = 0;
    std::string zoneText; // the own place's text as it stands, else the computer's zone
};
PresentMoment PresentMomentIn(const std::string& ownZone, long long utcSeconds);

// The user's own place, texts as the own-place window keeps them, and whether the start checks
// the computer's zone against it.
struct OwnPlace {
    std::string zone, lat, lon, city, country;
    bool checkZoneAtStart = true;
};

// The chart record of the present moment at the own place: no name, sex unknown ("2"), the
// local date "dd.mm.yyyy" and time "hh:nn:ss", the own place's zone (else the computer's),
// latitude, longitude, city and country as the own place keeps them (empty where it keeps
// none), no comment.
DatRec RealTimeRecord(const OwnPlace& place, long long utcSeconds);

// The universal time and date of the chart ("21:40:00", "04.03.2024"; a tens digit 0 of the
// hour as a blank, years below 1 as "0044B").
struct UniversalTimeTexts {
    std::string time, date;
};
UniversalTimeTexts UniversalTimeOf(const AstroDat& s);
// Those texts kept in the status line's UTTimeText and UTDateText. Only the recompute of the
// current chart writes them.
void ShowUTLabels(ProgramState& s);

} // namespace qor
