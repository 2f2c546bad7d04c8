/*
 * Reads a chart's moment and place from five texts and writes it back as texts. ParseChartMoment
 * tries the fields in the order date, time, zone, latitude, longitude, and stops at the first one
 * refused, keeping that field and the words from MomentProblem. JulianDayUT turns the zone's civil
 * time into UT. The text writers give the forms the parsers accept, so a moment written out can be
 * read back.
 */
#include "core/ChartMoment.h"

#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

namespace qor {

namespace {

// A whole number of digits with blanks around; nothing for anything else (a sign too).
std::optional<int> Digits(std::string_view text, int maxValue) {
    const std::string t = Trim(text);
    // Seven digits at most keep std::stoi within an int. An empty or blank text is refused before
    // stoi could throw.
    if (t.empty() || t.size() > 7) return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    const int v = std::stoi(t);
    if (v > maxValue) return std::nullopt;
    return v;
}

} // namespace

MomentTexts MomentTextsOf(const DatRec& rec) {
    return {rec[kRecDate], rec[kRecTime], rec[kRecZone], rec[kRecLat], rec[kRecLong]};
}

std::optional<MomentDate> ParseMomentDate(std::string_view text) {
    std::string rest = Trim(text);
    bool beforeEra = false;
    // A trailing "B" or "b" marks a year before the era. It is removed before the dots are looked
    // for.
    if (!rest.empty() && (rest.back() == 'B' || rest.back() == 'b')) {
        beforeEra = true;
        rest.pop_back();
    }
    const std::size_t dot1 = rest.find('.');
    // The second dot is searched for only after a first one, so a text with fewer than two dots,
    // such as "1.2", is refused.
    const std::size_t dot2 = dot1 == std::string::npos ? dot1 : rest.find('.', dot1 + 1);
    if (dot2 == std::string::npos) return std::nullopt;
    const auto d = Digits(std::string_view(rest).substr(0, dot1), 31);
    const auto m = Digits(std::string_view(rest).substr(dot1 + 1, dot2 - dot1 - 1), 12);
    // The date field holds four digits of year: a longer year would be cut when shown.
    const auto y = Digits(std::string_view(rest).substr(dot2 + 1), 9999);
    if (!d || !m || !y) return std::nullopt;
    const int shown = *y == 0 ? 1 : *y; // the year 0000 is shown as 0001
    // This gives astronomical numbering: "0001B" becomes year 0 and "0044B" becomes −43. "0000B"
    // is also taken as 1, so it gives year 0 too.
    const MomentDate date{beforeEra ? 1 - shown : shown, *m, *d};
    if (!CalendarDateValid(date.Year, date.Month, date.Day)) return std::nullopt;
    return date;
}

std::optional<MomentTime> ParseMomentTime(std::string_view text) {
    std::string rest(text);
    const auto h = Digits(NextField(rest, ':'), 23);
    const auto m = Digits(NextField(rest, ':'), 59);
    // Seconds may be left out ("12:30").
    const std::string sec = Trim(rest);
    // Missing seconds count as zero, while a present but bad seconds field refuses the whole time.
    const auto s = sec.empty() ? std::optional<int>(0) : Digits(sec, 59);
    if (!h || !m || !s) return std::nullopt;
    return MomentTime{*h, *m, *s};
}

std::optional<int> ParseMomentZone(std::string_view text) {
    const auto zone = ParseZoneOffset(text);
    // The zone is refused outside −720..+840 minutes east.
    if (!zone || *zone < kZoneMinMinutes || *zone > kZoneMaxMinutes) return std::nullopt;
    return zone;
}

std::string MomentProblem(const Wording& s, MomentField f, const std::string& text) {
    struct Name {
        const char* ru;
        const char* en;
    };
    static const Name kNames[] = {
        {"", ""},         {"дата", "date"},       {"время", "time"},
        {"пояс", "zone"}, {"широта", "latitude"}, {"долгота", "longitude"}};
    // The table is indexed by the enumerator's value, so its rows must keep MomentField's order.
    // None has empty names.
    const Name& n = kNames[static_cast<int>(f)];
    return Lang(s, Cp("Данные не приняты: неверное поле «") + Cp(n.ru) + Cp("»: "),
                std::string("Data refused: a wrong ") + n.en + ": ") +
           "\"" + text + "\"";
}

MomentParse ParseChartMoment(const Wording& s, const MomentTexts& t) {
    MomentParse r;
    // Each refusal returns a copy of r with Moment still empty.
    auto refuse = [&](MomentField f, const std::string& text) {
        r.Refused = f;
        r.Problem = MomentProblem(s, f, text);
        return r;
    };
    const auto date = ParseMomentDate(t.Date);
    if (!date) return refuse(MomentField::Date, t.Date);
    const auto time = ParseMomentTime(t.Time);
    if (!time) return refuse(MomentField::Time, t.Time);
    const auto zone = ParseMomentZone(t.Zone);
    if (!zone) return refuse(MomentField::Zone, t.Zone);
    const auto lat = ParseLatitude(t.Lat);
    if (!lat) return refuse(MomentField::Latitude, t.Lat);
    const auto lon = ParseLongitude(t.Long);
    if (!lon) return refuse(MomentField::Longitude, t.Long);
    r.Moment = ChartMoment{date->Year,   date->Month, date->Day, time->Hour, time->Minute,
                           time->Second, *zone,       *lat,      *lon};
    return r;
}

double JulianDayUT(const ChartMoment& m) {
    DateTimeRec rec;
    rec.Year = m.ChartYear;
    rec.Month = m.ChartMonth;
    rec.Day = m.ChartDay;
    // Subtracting the zone gives UT hours. For example, 12:30:00 at zone +180 gives 12.5 − 3 =
    // 9.5. The result may fall below 0 or above 24, and adding it to the day's Julian day carries
    // it over.
    const double ut = m.ChartHour + m.ChartMinute / 60.0 + m.ChartSecond / 3600.0 - m.ChartZone / 60.0;
    return JulianDayOf(rec) + ut / 24.0;
}

ChartMoment MomentAtJD(ChartMoment m, double jd) {
    const DateTimeRec r = CalendarFromJD(jd);
    m.ChartYear = r.Year;
    m.ChartMonth = r.Month;
    // The calendar day and the seconds are cut to whole numbers, not rounded.
    m.ChartDay = static_cast<int>(r.Day);
    m.ChartHour = r.Hour;
    m.ChartMinute = r.Minute;
    m.ChartSecond = static_cast<int>(r.Second);
    return m;
}

std::string MomentDateText(const ChartMoment& m) {
    std::string date = IntToStrW(m.ChartDay, 2) + "." + IntToStrZ(m.ChartMonth, 2) + ".";
    // This is the inverse of the parse. Year 0 is written "0001B" and −43 is written "0044B".
    date += m.ChartYear <= 0 ? IntToStrZ(1 - m.ChartYear, 4) + "B" : IntToStrZ(m.ChartYear, 4);
    return date;
}

DateField MomentDateField(const ChartMoment& m) {
    // The first ten characters are "dd.mm.yyyy" without the "B", which goes to the flag instead.
    return {MomentDateText(m).substr(0, 10), m.ChartYear <= 0};
}

std::string MomentTimeText(const ChartMoment& m) {
    return IntToStrW(m.ChartHour, 2) + ":" + IntToStrZ(m.ChartMinute, 2) + ":" + IntToStrZ(m.ChartSecond, 2);
}

std::string MomentZoneText(int zoneMinutes) {
    // The sign and the size of the zone are written apart. For example, −330 gives "-05:30".
    const int a = zoneMinutes < 0 ? -zoneMinutes : zoneMinutes;
    return std::string(1, zoneMinutes < 0 ? '-' : '+') + IntToStrZ(a / 60, 2) + ":" +
           IntToStrZ(a % 60, 2);
}

} // namespace qor
