/*
 * Rates each day of a year's ephemeris against a natal chart, house by house, and renders the
 * result as text bars, a text file and a pixel graph. HouseRulerTable picks up to two significator
 * points for each house from sign rulership. RateCalendarDay finds aspects between those natal
 * points and each day's transiting bodies, adding body weight times aspect weight into a sum and a
 * signed harmony, and CalendarBar turns the two into a band of '!', '?' and '.' characters.
 * BuildCalendar does this for every record; CalendarFileLines and DrawCalendarGraph read the bars,
 * and CalendarAspectTexts reads the found aspects.
 */
#include "forecast/Calendar.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Text.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor::forecast {

namespace {

// By chart point 1..7 (index 0 unused).
constexpr std::array<int, 8> kBodyWeight = {0, 1, 0, 1, 1, 1, 2, 2};
constexpr std::array<int, 8> kBodyNature = {0, 0, 0, 0, 1, 2, 1, 2};
// By aspect number 1..14 (index 0 unused); the others weigh nothing.
constexpr std::array<int, 15> kAspWeight = {0, 6, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0, 0, 1, 6};
constexpr std::array<int, 15> kAspNature = {0, 0, 1, 0, 0, 2, 1, 0, 2, 0, 1, 2, 0, 2, 2};

// The balance by body nature (rows) and aspect nature (columns), in units of the weight.
constexpr int kHarmony[3][3] = {{0, 1, -1}, {1, 2, -1}, {-1, -1, -2}};

constexpr int kSigns = 12;
constexpr int kRulingBodies = 16;

const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kRed = qRgb(255, 0, 0);

// Index 0 and anything outside the table read as 0, so unlisted bodies and aspects weigh nothing
// and count as nature 0.
template <std::size_t N> int At(const std::array<int, N>& table, int i) {
    return i >= 1 && i < static_cast<int>(N) ? table[static_cast<std::size_t>(i)] : 0;
}

} // namespace

int CalendarBodyWeight(int body) {
    return At(kBodyWeight, body);
}
int CalendarBodyNature(int body) {
    return At(kBodyNature, body);
}
int CalendarAspectWeight(int aspect) {
    return At(kAspWeight, aspect);
}
int CalendarAspectNature(int aspect) {
    return At(kAspNature, aspect);
}

int CalendarHarmony(int bodyNature, int aspectNature, int w) {
    if (bodyNature < 0 || bodyNature > 2 || aspectNature < 0 || aspectNature > 2) return 0;
    // Example: body nature 1 with aspect nature 0 and w = 12 gives kHarmony[1][0] = 1, so +12;
    // natures 2 and 2 give -24.
    return kHarmony[bodyNature][aspectNature] * w;
}

int SignOfLongitude(double lon) {
    // The longitude in radians is normalised and turned into degrees, then divided at 30° per
    // sign: 45° gives 1, which is sign 2. The clamp keeps a value that rounds up to 360° in sign
    // 12.
    const double deg = Angle0To2Pi(lon) / kDegToRad;
    return std::clamp(static_cast<int>(deg / 30.0), 0, kSigns - 1) + 1;
}

HouseSignificators HouseRulerTable(const PointArray& lon, const SignRuledBy& ruled) {
    HouseSignificators sig;
    if (!ruled) return sig;
    for (int h = 1; h <= kCalendarHouses; ++h) {
        // Element 26 + h holds cusp h, so houses 1..12 read elements 27..38.
        const int cuspSign = SignOfLongitude(lon[static_cast<std::size_t>(26 + h)]);
        for (int k = 1; k <= kRulingBodies; ++k) {
            // Each match overwrites, so when several points rule a sign the highest k up to 16
            // stays. Slot 0 gets the ruler of the cusp's sign and slot 1 the ruler of sign h
            // itself; a sign with no ruler leaves 0.
            if (ruled(cuspSign, k)) sig.Rulers[h][0] = k;
            if (ruled(h, k)) sig.Rulers[h][1] = k;
        }
    }
    return sig;
}

std::string CalendarBar(int sum, int harmony) {
    // Example with sum 10, harmony -4 and a band of at least 10: m = -4 gives four '?' and six
    // '.', then blanks up to the band width. When sum exceeds the band, the marks are scaled with
    // round-half-even and points fill the rest.
    sum = std::max(sum, 0);
    const int m = std::clamp(harmony, -sum, sum);
    int marks = std::abs(m), points = sum - marks;
    if (sum > kCalendarBand) {
        marks = static_cast<int>(RoundEven(static_cast<double>(marks) * kCalendarBand / sum));
        points = kCalendarBand - marks;
    }
    std::string bar(static_cast<std::size_t>(marks), m < 0 ? '?' : '!');
    bar.append(static_cast<std::size_t>(points), '.');
    // Pads or cuts to exactly kCalendarBand characters; DrawCalendarGraph gives each house that
    // many pixels.
    bar.resize(kCalendarBand, ' ');
    return bar;
}

CalendarDay RateCalendarDay(const EphemerisRecord& record, const PointArray& natal,
                            const HouseSignificators& sig, const AspDefTable& table) {
    CalendarDay day;
    day.Day = record.Day;
    day.Month = record.Month;
    for (int h = 1; h <= kCalendarHouses; ++h) {
        int sum = 0, harmony = 0;
        auto& found = day.Aspects[static_cast<std::size_t>(h - 1)];
        for (const int p : sig.Rulers[h]) {
            // A zero in slot 0 stops the loop before slot 1, so the house then has no
            // significators even if slot 1 is set.
            if (p == 0) break; // no cusp ruler: the house has no significators
            for (const int k : kCalendarBodies) {
                // A body without a place (Pluto outside its years) makes no aspect.
                const double from = natal[static_cast<std::size_t>(p)];
                // record.Lon is indexed from 0, while the bodies in kCalendarBodies are numbered
                // from 1.
                const double to = record.Lon[static_cast<std::size_t>(k - 1)];
                if (!HasPlace(from) || !HasPlace(to)) continue;
                const int a = AspectTestHit(table, 1, from, to);
                if (a == 0 || CalendarAspectWeight(a) == 0) continue;
                found.push_back({p, a, k});
                // Example: a body of weight 2 in aspect 1, which has weight 6, adds 12 to sum.
                const int w = CalendarBodyWeight(k) * CalendarAspectWeight(a);
                sum += w;
                harmony += CalendarHarmony(CalendarBodyNature(k), CalendarAspectNature(a), w);
            }
        }
        day.Bars[static_cast<std::size_t>(h - 1)] = CalendarBar(sum, harmony);
    }
    return day;
}

CalendarForecast BuildCalendar(int year, const std::vector<EphemerisRecord>& records,
                               const PointArray& natal, const HouseSignificators& sig,
                               const AspDefTable& table) {
    CalendarForecast f;
    f.Year = year;
    f.Days.reserve(records.size());
    for (const EphemerisRecord& r : records)
        f.Days.push_back(RateCalendarDay(r, natal, sig, table));
    return f;
}

std::string CalendarDayLabel(const CalendarDay& d) {
    return IntToStrW(d.Day, 2) + "." + IntToStrZ(d.Month, 2);
}

std::string CompressMarks(std::string_view part, char c) {
    const auto n = std::count(part.begin(), part.end(), c);
    // Every five marks add one character, and any mark gives at least one: 1..4 marks give one,
    // 5..9 give two, and none gives an empty string.
    return n > 0 ? std::string(static_cast<std::size_t>(n / 5 + 1), c) : std::string();
}

std::vector<std::string> CalendarAspectTexts(const ProgramState& s, const AspDefTable& table,
                                             const std::vector<CalendarAspect>& aspects) {
    std::vector<std::string> texts;
    for (const CalendarAspect& a : aspects) {
        std::string t = BodyName(s, a.significator);
        const char glyph = a.aspect >= 1 && a.aspect <= kMaxAspects
                               ? table.AspGlyph[static_cast<std::size_t>(a.aspect)]
                               : 0;
        // An aspect without a glyph is written by its number, never as character 0.
        t += glyph != 0 ? std::string(1, glyph) : std::to_string(a.aspect);
        t += BodyName(s, a.body);
        texts.push_back(t);
    }
    return texts;
}

std::vector<std::string> CalendarFileLines(ProgramState& s, const CalendarForecast& f,
                                           const CalendarHeader& h) {
    std::vector<std::string> lines;
    // Messages 81..87 carry the year and the natal data, and 88..104 are fixed lines.
    lines.push_back(GetMsgText(s, 81));
    lines.push_back(GetMsgText(s, 82, std::to_string(f.Year)));
    lines.push_back(GetMsgText(s, 83, h.Name));
    lines.push_back(GetMsgText(s, 84, h.Date));
    lines.push_back(GetMsgText(s, 85, h.Time) + GetMsgText(s, 86, h.Zone));
    lines.push_back(GetMsgText(s, 87, h.City));
    for (int m = 88; m <= 104; ++m) lines.push_back(GetMsgText(s, m));
    for (const CalendarDay& d : f.Days) {
        // Each month's first day is preceded by a blank line and messages 105 and 106.
        if (d.Day == 1) {
            lines.emplace_back();
            lines.push_back(GetMsgText(s, 105));
            lines.push_back(GetMsgText(s, 106));
        }
        std::string line = CalendarDayLabel(d) + "  ";
        for (const std::string& bar : d.Bars) {
            std::string cell =
                CompressMarks(bar, '?') + CompressMarks(bar, '!') + CompressMarks(bar, '.');
            // Each house cell takes at least six characters so the columns line up; a longer cell
            // pushes the rest of the line to the right.
            if (cell.size() < 6) cell.resize(6, ' ');
            line += cell;
        }
        lines.push_back(line);
    }
    return lines;
}

void DrawCalendarGraph(QImage& image, const CalendarForecast& f, int n) {
    const int count = static_cast<int>(f.Days.size());
    if (n < 1 || n > count) return;
    const CalendarDay& d = f.Days[static_cast<std::size_t>(n - 1)];
    // One pixel row per day, below the header strip that ends at kGraphTop.
    const int y = n + kGraphTop;
    if (y >= image.height()) return;
    auto pixel = [&image, y](int x, QRgb c) {
        if (x >= 0 && x < image.width()) image.setPixel(x, y, c);
    };
    // Day 1 also paints the house numbers, one per band-wide column, at y = 8.
    if (n == 1) {
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int h = 1; h <= kCalendarHouses; ++h)
            painter.drawText(QPoint((h - 1) * kCalendarBand + kGraphBarLeft, 8),
                             QString::number(h));
    }
    // A full silver line marks each month's first day and the last record.
    if (d.Day == 1 || n == count)
        for (int x = kGraphLeft; x <= kGraphRight; ++x) pixel(x, kSilver);
    pixel(kGraphLeft, kSilver);
    int x = kGraphBarLeft;
    for (const std::string& bar : d.Bars)
        for (const char c : bar) {
            // x advances before each character, so the first pixel lands at kGraphBarLeft + 1 and
            // each house takes kCalendarBand pixels; blanks leave the background.
            ++x;
            if (c == '!') pixel(x, kGreen);
            if (c == '.') pixel(x, kSilver);
            if (c == '?') pixel(x, kRed);
        }
    pixel(kGraphRight, kSilver);
}

} // namespace qor::forecast
