/*
 * Writes, reads, builds and dumps the ephemeris cache files. EphemerisBuilder computes one record
 * per date at 0h UT and place zero, with light time forced on for each step, and serialises every
 * record through WriteEphemerisRecord into its LeWriter. BuildEphemeris checks the year, makes an
 * engine with the fixed options, runs the builder to the end and saves the bytes atomically.
 * ReadEphemerisFile checks the file size before decoding records with ReadEphemerisRecord, in the
 * same field order the writer uses. The text dump reads a file back and formats each point's
 * longitude, or a run of dashes where the body has no place.
 */
#include "forecast/EphemerisFiles.h"

#include "core/AstroMath.h"
#include "core/ContextStack.h"
#include "core/Formats.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qor::forecast {

namespace {

// The fixed options of the files (see the header): geocentric, no parallax.
ChartOptions FixedChartOptions() {
    return ChartOptions{};
}

GeneralOptions FixedGeneralOptions() {
    GeneralOptions g;
    // These four switches are set here whatever the settings hold, so every file is computed
    // alike.
    g.HorParallax = false;
    g.UseEllipsoid = false;
    g.TrueNodes = true;
    g.BlackMoonFocus = true;
    return g;
}

int FloorDiv(int a, int b) {
    // C++ division truncates toward zero, so one is taken off when there is a remainder and the
    // signs differ; this gives floor division. For example, −50 / 100 is 0 with remainder −50, so
    // the result is −1, and CenturyOfYear(−50) is 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Keeps the light-time switch of the state for the life of a scope.
class LightTimeOn {
public:
    // Saves the current switch and forces light time on.
    explicit LightTimeOn(AstroDat& s) : s_(s), was_(s.UseLightTime) { s.UseLightTime = true; }
    // The destructor restores the saved value, so any way of leaving the scope puts the switch
    // back.
    ~LightTimeOn() { s_.UseLightTime = was_; }
    LightTimeOn(const LightTimeOn&) = delete;
    LightTimeOn& operator=(const LightTimeOn&) = delete;

private:
    AstroDat& s_;
    bool was_;
};

} // namespace

// Three int16 fields and 16 doubles: 6 + 128 = 134 bytes, which is kEphemerisRecordSize. The
// reader must use exactly this order.
void WriteEphemerisRecord(LeWriter& out, const EphemerisRecord& r) {
    out.i16(r.Day);
    out.i16(r.Month);
    out.i16(r.Third);
    for (double lon : r.Lon) out.f64(lon);
}

EphemerisRecord ReadEphemerisRecord(LeReader& in) {
    EphemerisRecord r;
    r.Day = in.i16();
    r.Month = in.i16();
    r.Third = in.i16();
    for (double& lon : r.Lon) lon = in.f64();
    return r;
}

PointArray PlacedPoints(const AstroDat& s, PointArray lon) {
    // Index 10 is chart point 10, Pluto in the header's order of points.
    if (s.PlutoMissing) lon[10] = kNoPlace;
    return lon;
}

int CenturyOfYear(int year) {
    return FloorDiv(year, 100) + 1;
}

bool EphemerisYearFits(EphemerisKind kind, int year) {
    if (kind == EphemerisKind::Annual) return year >= -kAnnualYearLimit && year <= kAnnualYearLimit;
    // The century of the most extreme int years still computes without overflow in 64 bits.
    const long long c = static_cast<long long>(FloorDiv(year, 100)) + 1;
    // Both ends of the century must fit int16, because a century record keeps its year in Third.
    // Year 32699 is century 327, ending at 32700, and fits; year 32767 is century 328, ending at
    // 32800, and does not.
    return (c - 1) * 100 >= std::numeric_limits<int16_t>::min() &&
           c * 100 <= std::numeric_limits<int16_t>::max();
}

std::string EphemerisYearText(int year) {
    // The year is negated in long long so that even INT_MIN negates without overflow; −44 gives
    // "-0044".
    return year < 0 ? "-" + IntToStrZ(-static_cast<long long>(year), 4) : IntToStrZ(year, 4);
}

std::string EphemerisFileName(EphemerisKind kind, int year) {
    if (kind == EphemerisKind::Annual) return "Wrk\\Tab" + EphemerisYearText(year) + ".wrk";
    // The century number is not padded: "Cen21", "Cen0", "Cen-1".
    return "Wrk\\Cen" + std::to_string(CenturyOfYear(year)) + ".wrk";
}

double JulianDayOfDate(int year, int month, int day) {
    DateTimeRec r;
    r.Year = year;
    r.Month = month;
    r.Day = day;
    return JulianDayOf(r);
}

int EphemerisWeekdayCode(double jd0h) {
    // jd0h ends in .5, so floor gives the whole day number. C++ % can be negative, so 7 is added
    // back to keep the code in 0..6.
    const long long day = static_cast<long long>(std::floor(jd0h));
    const long long code = day % 7;
    return static_cast<int>(code < 0 ? code + 7 : code);
}

int AnnualRecordIndex(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return -1;
    const double jd = JulianDayOfDate(year, month, day);
    const DateTimeRec back = CalendarFromJD(jd);
    // A date the calendar lacks does not convert back to the same year, month and day, and is
    // refused here.
    if (back.Year != year || back.Month != month || static_cast<int>(back.Day) != day) return -1;
    // The index is the difference from 1 January, rounded so floating error cannot drop a day. For
    // example, 1 February gives 31.
    return static_cast<int>(std::lround(jd - JulianDayOfDate(year, 1, 1)));
}

int CenturyRecordIndex(int year, int month) {
    // For example, March 2024: century 21 begins in 2000, so (24 × 12) + 2 = 290.
    return (year - CenturyFirstYear(CenturyOfYear(year))) * 12 + (month - 1);
}

IoResult ReadEphemerisFile(const fs::path& path, std::vector<EphemerisRecord>& records) {
    records.clear();
    std::string bytes;
    // No file holds more records than a century's: a larger one is not read at all.
    IoResult r = ReadFileBytes(path, bytes, kEphemerisMaxRecords * kEphemerisRecordSize);
    if (!r.ok()) return r;
    // A trailing partial record fails the whole read.
    if (bytes.size() % kEphemerisRecordSize != 0)
        return IoResult::Fail(EINVAL, path.string() + ": " + std::to_string(bytes.size()) +
                                          " bytes are not whole records of 134 bytes");
    LeReader in(bytes);
    records.reserve(bytes.size() / kEphemerisRecordSize);
    while (in.remaining() > 0) records.push_back(ReadEphemerisRecord(in));
    return r;
}

// --- Building ----------------------------------------------------------------------------------

std::unique_ptr<ChartEngine> EphemerisChart(AstroDat& s) {
    return std::make_unique<CurrentChart>(s, FixedChartOptions(), FixedGeneralOptions());
}

// The fields for both kinds are set whatever the kind. The annual walk starts at 0h of 1 January;
// the century walk starts at the first year of the year's century.
EphemerisBuilder::EphemerisBuilder(EphemerisKind kind, int year)
    : kind_(kind), fileYear_(year), lastYear_(CenturyLastYear(CenturyOfYear(year))),
      nextJd_(JulianDayOfDate(year, 1, 1)), nextYear_(CenturyFirstYear(CenturyOfYear(year))) {}

void EphemerisBuilder::Record(AstroDat& s, ChartEngine& chart, int year, int month, int day) {
    s.ChartYear = year;
    s.ChartMonth = month;
    s.ChartDay = day;
    // The record's moment is 0h UT, zone 0, at latitude and longitude 0, whatever the chart held
    // before.
    s.ChartHour = s.ChartMinute = s.ChartSecond = 0;
    s.ChartZone = 0;
    s.ChartLat = s.ChartLong = 0;
    chart.CalcAstroTime();
    chart.CalcBodyPlaces();
    EphemerisRecord r;
    r.Day = static_cast<int16_t>(day);
    r.Month = static_cast<int16_t>(month);
    r.Third = static_cast<int16_t>(
        kind_ == EphemerisKind::Annual ? EphemerisWeekdayCode(chart.ChartJD()) : year);
    // Points beyond 14 + NExtra are written as 0. For example, with NExtra = 1, points 1..15 come
    // from the chart and point 16 is 0.
    const int last = 14 + s.NExtra;
    const PointArray& lon = chart.PlanetLon();
    for (int i = 1; i <= kEphemerisPoints; ++i)
        r.Lon[i - 1] = i == 10 && s.PlutoMissing ? kNoPlace : i <= last ? lon[i] : 0.0;
    WriteEphemerisRecord(out_, r);
    ++records_;
    // Kept for DayReached, MonthReached and YearReached, so a window can show progress between
    // steps.
    day_ = day;
    month_ = month;
    year_ = year;
}

void EphemerisBuilder::Step(AstroDat& s, ChartEngine& chart) {
    if (done_) return;
    // The guard and light are destroyed in reverse order when Step returns: light time is restored
    // first, then the chart context.
    ChartContextGuard guard(s);
    LightTimeOn light(s);
    if (kind_ == EphemerisKind::Annual) {
        int month = 0;
        // Walks day by day. month is 0 only on the first day, so the loop stops when the month
        // changes. The day after 31 December falls in another year and sets done_ within
        // December's own step.
        for (;;) {
            const DateTimeRec d = CalendarFromJD(nextJd_);
            if (d.Year != fileYear_) {
                done_ = true;
                break;
            }
            if (month != 0 && d.Month != month) break;
            month = d.Month;
            Record(s, chart, d.Year, d.Month, static_cast<int>(d.Day));
            nextJd_ += 1;
        }
    } else {
        // A century step writes twelve records, the 1st of each month. After year c × 100, done_
        // is set; 101 years give 1212 records.
        for (int m = 1; m <= 12; ++m) Record(s, chart, nextYear_, m, 1);
        ++nextYear_;
        done_ = nextYear_ > lastYear_;
    }
}

void EphemerisBuilder::Run(AstroDat& s, ChartEngine& chart) {
    while (!done_) Step(s, chart);
}

std::string ComputeEphemeris(AstroDat& s, ChartEngine& chart, EphemerisKind kind, int year) {
    EphemerisBuilder b(kind, year);
    // Run drives Step until done_ is set; the bytes are then copied out of the builder.
    b.Run(s, chart);
    return b.Bytes();
}

IoResult SaveEphemerisFile(const AstroDat& s, EphemerisKind kind, int year,
                           const std::string& bytes) {
    const fs::path path = s.DataPath(EphemerisFileName(kind, year));
    std::error_code ec;
    // The folder is made first. Its error code is not read here; the result returned is the
    // save's.
    fs::create_directories(path.parent_path(), ec);
    return SaveFileAtomic(path, bytes);
}

namespace {
IoResult BuildEphemeris(AstroDat& s, EphemerisKind kind, int year) {
    // Refuses before any computing or engine is made.
    if (!EphemerisYearFits(kind, year))
        return IoResult::Fail(ERANGE, "no ephemeris file for the year " + std::to_string(year));
    // The engine lives only for this one build.
    const std::unique_ptr<ChartEngine> chart = EphemerisChart(s);
    return SaveEphemerisFile(s, kind, year, ComputeEphemeris(s, *chart, kind, year));
}
} // namespace

IoResult BuildAnnualEphemeris(AstroDat& s, int year) {
    return BuildEphemeris(s, EphemerisKind::Annual, year);
}

IoResult BuildCenturyEphemeris(AstroDat& s, int year) {
    return BuildEphemeris(s, EphemerisKind::Century, year);
}

// --- Text dumps --------------------------------------------------------------------------------

std::vector<std::string> EphemerisTextLines(const Wording& s, EphemerisKind kind,
                                            const std::vector<EphemerisRecord>& records) {
    const bool annual = kind == EphemerisKind::Annual;
    std::string header(annual ? 4 : 9, ' ');
    {
        // The names as words.
        const Wording words = WithNames(s, false, s.ShortNames);
        for (int i = 1; i <= kEphemerisPoints; ++i) header += "   " + BodyName(words, i);
    }
    std::vector<std::string> lines;
    lines.reserve(records.size() + 1);
    lines.push_back(header);
    for (const EphemerisRecord& r : records) {
        std::string line = IntToStrW(r.Day, 2) + "." + IntToStrZ(r.Month, 2);
        if (!annual) line += "." + EphemerisYearText(r.Third);
        for (double lon : r.Lon) {
            // A missing place is formatted as 0.0 only to take its width, so the dash run is as
            // wide as a real place.
            const std::string place = FormatZodiacAbbr(true, HasPlace(lon) ? lon : 0.0);
            line += " " + (HasPlace(lon) ? place : std::string(place.size(), '-'));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {
IoResult EphemerisToText(const Wording& s, EphemerisKind kind, const fs::path& wrk,
                         const fs::path& txt) {
    std::vector<EphemerisRecord> records;
    IoResult r = ReadEphemerisFile(wrk, records);
    // A failed read is returned as it stands, and no text file is written.
    if (!r.ok()) return r;
    return WriteTextFileAtomic(txt, EphemerisTextLines(s, kind, records));
}
} // namespace

IoResult AnnualEphemerisToText(const Wording& s, const fs::path& wrk, const fs::path& txt) {
    return EphemerisToText(s, EphemerisKind::Annual, wrk, txt);
}

IoResult CenturyEphemerisToText(const Wording& s, const fs::path& wrk, const fs::path& txt) {
    return EphemerisToText(s, EphemerisKind::Century, wrk, txt);
}

} // namespace qor::forecast
