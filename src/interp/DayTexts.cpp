/*
 * Writes the day texts of the chart's moment: the totems of the solar year, month and day, the day
 * of the Moon and the planetary hours. Each report writes a heading rule and gets its moments from
 * a calculator: SunYearStart, SunDayNumber, MoonDayCount or FindPlanetaryHours. It then writes
 * those moments as lines. When a count fails, the reason is written as a line and the report
 * stops. When a count works, NumberedSectionText adds the numbered section of the matching base.
 * RegisterDayTexts puts the reports under their menu item names. It also lets other code ask for
 * the lunar day through a hook.
 */
#include "interp/DayTexts.h"

#include "core/Ordinals.h"
#include "core/Formats.h"
#include "core/MoonSunDays.h"
#include "core/Text.h"
#include "core/ShownTexts.h"
#include "interp/TextBase.h"

namespace qor::interp {

namespace {

// The rule has a fixed run of dashes before the message text and a tail after it; the two tails
// differ by one dash.
std::string Rule(ProgramState& s, int message, const char* tail) {
    return "------------- " + GetMsgText(s, message) + tail;
}
constexpr const char* kRuleTail17 = " -----------------";
constexpr const char* kRuleTail18 = " ------------------";

std::string NotFound(const Wording& s) {
    return Lang(s, "не найден"_cp, "not found");
}

// "<label><moment>", or the label and "not found".
std::string MomentLine(const Wording& s, const std::string& label, const FoundMoment& m) {
    // Falls back to the "not found" wording whenever the moment's found flag is off.
    return label + (m.found ? m.text : NotFound(s));
}

// The equinox and the start of each year looked at (verbose), or only a failure.
bool SunYearLines(ReportWriter& w, const SunYear& y, bool verbose) {
    ProgramState& s = w.State();
    // Failure lines are written even when verbose is off; success lines only when it is on. The
    // first failed pass ends the loop with false.
    for (int i = 0; i < y.passCount; ++i) {
        const SunYearPass& p = y.passes[static_cast<std::size_t>(i)];
        if (!p.equinox.found) {
            w.AddLine(Lang(s, "Равноденствие "_cp, "Equinox ") +
                      Lang(s, "не найдено: поиск не сошёлся"_cp,
                           "not found: the search did not converge"));
            return false;
        }
        if (verbose) w.AddLine(Lang(s, "Равноденствие "_cp, "Equinox ") + p.equinox.text);
        // The "start of year" label is built before the check, so the failure line and the success
        // line share it.
        const std::string begin =
            Lang(s, "Начало "_cp + std::to_string(p.totem) + "-го Солнечного Года "_cp,
                 "Start of the " + EnglishOrdinal(p.totem) + " Sun Year ");
        if (!p.start.found) {
            w.AddLine(begin + Lang(s, "не найдено: Солнце не восходит"_cp,
                                   "not found: the Sun does not rise"));
            return false;
        }
        if (verbose) w.AddLine(begin + p.start.text);
    }
    // The overall result comes from y.found, which can be false even when every pass wrote only
    // success lines.
    return y.found;
}

// The year and the day of the solar calendar with the day's line; false (and said) when
// they cannot be counted.
bool SunDayLines(ReportWriter& w, const ChartOptions& opt, const GeneralOptions& gen, SunDay& d) {
    ProgramState& s = w.State();
    // The year lines here are not verbose, so only a failure in the year search shows up in the
    // output.
    const SunYear y = SunYearStart(s, opt, gen);
    if (!SunYearLines(w, y, false)) return false;
    // d is filled only after the year was found; callers read it only when the function returns
    // true.
    d = SunDayNumber(s, opt, gen, y);
    if (!d.found) {
        w.AddLine(Lang(s, "Последний восход Солнца "_cp, "Last sunrise ") + NotFound(s) +
                  Lang(s, ": день нельзя сосчитать"_cp, ": the day cannot be counted"));
        return false;
    }
    w.AddLine(Lang(s, "Начало "_cp + std::to_string(d.number) + "-го Солнечного Дня "_cp,
                   "Start of the " + EnglishOrdinal(d.number) + " Sun Day ") +
              d.lastRise.text);
    return true;
}

} // namespace

// Writes the lines of the first section whose header carries the number as its key. It writes
// nothing and returns false when the base does not open for reading or no header matches.
bool NumberedSectionText(ReportWriter& w, BaseId base, int number) {
    std::string bytes;
    if (w.OpenBase(base, bytes) != BaseOpen::Read) return false;
    const std::string key = IntToStrZ(number, 2);
    const auto rule = [&key](std::string_view h) {
        // A header matches when its second and third characters equal the key. For a key of "07",
        // the header "[07 text" matches. The length test rules out headers too short to hold the
        // key.
        return h.size() >= 3 && h.substr(1, 2) == key ? Verdict::Take : Verdict::Skip;
    };
    const std::vector<Section> found = ReadSections(bytes, rule);
    if (found.empty()) return false;
    for (const auto& l : found.front().lines) w.AddLine(l);
    return true;
}

void YearTotemText(ReportWriter& w, const ChartOptions& opt, const GeneralOptions& gen) {
    ProgramState& s = w.State();
    w.AddLine(Rule(s, 143, kRuleTail18));
    const SunYear y = SunYearStart(s, opt, gen);
    // The totem section is picked by the year's totem number, and only after every pass succeeded.
    if (SunYearLines(w, y, true)) NumberedSectionText(w, BaseId::Totem, y.totem);
}

void MonthTotemText(ReportWriter& w, const ChartOptions& opt, const GeneralOptions& gen) {
    ProgramState& s = w.State();
    w.AddLine(Rule(s, 142, kRuleTail18));
    SunDay d;
    if (!SunDayLines(w, opt, gen, d)) return;
    w.AddLine(Lang(s, std::to_string(d.month) + "-й Солнечный Месяц"_cp,
                   "The " + EnglishOrdinal(d.month) + " Sun Month"));
    // The month's section is numbered by d.month, the same number shown in the line above.
    NumberedSectionText(w, BaseId::TotemMes, d.month);
}

void DayTotemText(ReportWriter& w, const ChartOptions& opt, const GeneralOptions& gen) {
    ProgramState& s = w.State();
    w.AddLine(Rule(s, 141, kRuleTail18));
    SunDay d;
    if (!SunDayLines(w, opt, gen, d)) return;
    const std::string day = std::to_string(d.dayOfMonth), month = std::to_string(d.month);
    w.AddLine(Lang(s, day + "-й день "_cp + month + "-го Солнечного Месяца"_cp,
                   "The " + EnglishOrdinal(d.dayOfMonth) + " day of the " +
                       EnglishOrdinal(d.month) + " Sun Month"));
    // The day's section is numbered by the day of the month, not by the day number counted from
    // the year's start.
    NumberedSectionText(w, BaseId::TotemDay, d.dayOfMonth);
}

void MoonDayText(ReportWriter& w, const ChartOptions& opt, const GeneralOptions& gen) {
    ProgramState& s = w.State();
    w.AddLine(Rule(s, 144, kRuleTail17));
    const MoonDay d = MoonDayCount(s, opt, gen);
    // Without a converged new moon nothing else can be counted, so only the failure lines are
    // written.
    if (!d.newMoon.converged) {
        w.AddLine(GetMsgText(s, 121, NotFound(s)));
        w.AddLine("    " + Lang(s, "День Луны нельзя сосчитать"_cp,
                                "The day of the Moon cannot be counted"));
        return;
    }
    w.AddLine(GetMsgText(s, 121, d.newMoon.text));
    w.AddLine(MomentLine(s, Lang(s, "Первый восход "_cp, "First Rise "), d.firstRise));
    // The last-rise line appears only when the calculator searched for it.
    if (d.lastRiseSearched)
        w.AddLine(MomentLine(s, Lang(s, "Последний восход "_cp, "Last Rise "), d.lastRise));
    // A day of 0 means no rise was found; the moments above stay on screen, but no section is
    // added.
    if (d.day == 0) {
        w.AddLine("    " + Lang(s, "День Луны нельзя сосчитать: Луна не восходит"_cp,
                                "The day of the Moon cannot be counted: the Moon does not rise"));
        return;
    }
    w.AddLine("    " + Lang(s, std::to_string(d.day) + "-й день Луны"_cp,
                            "The " + EnglishOrdinal(d.day) + " day of the Moon"));
    NumberedSectionText(w, BaseId::Moon, d.day);
}

void PlanetaryHoursText(ReportWriter& w, const ChartOptions& opt, const GeneralOptions& gen) {
    ProgramState& s = w.State();
    w.AddLine(Rule(s, 136, kRuleTail17));
    const PlanetaryHours h = FindPlanetaryHours(s, opt, gen);
    // Both moments are formatted first. By day the sunset line comes first and by night the
    // sunrise line; a missing one reads "not found".
    const std::string sunset = GetMsgText(s, 115, h.sunset.found ? h.sunset.text : NotFound(s));
    const std::string sunrise = GetMsgText(s, 118, h.sunrise.found ? h.sunrise.text : NotFound(s));
    w.AddLine(h.isDay ? sunset : sunrise);
    w.AddLine(h.isDay ? sunrise : sunset);
    // When the hours cannot be counted, the two moment lines above still stand and the table is
    // skipped.
    if (!h.found) {
        w.AddLine(Lang(s, "Планетные часы нельзя сосчитать: Солнце не восходит или не заходит"_cp,
                       "The planetary hours cannot be counted: the Sun does not rise or set"));
        return;
    }
    w.AddLine(GetMsgText(s, h.isDay ? 137 : 138, ShownNumber(s, 0, 2, h.hourMinutes)));
    const std::string weekDay = WeekDayName(s, h.weekDay);
    std::string period =
        Lang(s, "Период: "_cp + (h.isDay ? "дневной"_cp : "ночной"_cp) + ", день недели: "_cp,
             std::string("Period: ") + (h.isDay ? "day" : "night") + ", weekday: ") +
        weekDay;
    // When the planetary weekday differs from the calendar one, the calendar day is named in
    // brackets with "!"; otherwise the line ends with a full stop.
    if (h.weekDay != h.calendarWeekDay)
        period += Lang(s, " (не "_cp, " (not ") + WeekDayName(s, h.calendarWeekDay) + "!)";
    else
        period += ".";
    w.AddLine(period);
    w.AddLine("");
    // Day rulers in the first column, night rulers in the second.
    const std::string nightColumn(12, ' ');
    for (int i = 1; i <= 12; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        // Each row is the hour number at width 3, the hour's start and its ruler. Row 3 by night,
        // for example, puts 12 spaces before the ruler's name.
        std::string line = IntToStrW(i, 3) + ".  " + h.starts[k] + "   " +
                           (h.isDay ? "" : nightColumn) + Trim(BodyName(w.Words(), h.rulers[k]));
        if (i == h.current) line += Lang(s, " - сейчас"_cp, " - now");
        w.AddLine(line);
    }
    w.AddLine("");
    // h.current - 1 indexes rulers, so this line relies on current lying in 1..12 once the hours
    // were found.
    w.AddLine(GetMsgText(s, 140, std::to_string(h.current)) + GetMsgText(s, 139, weekDay) +
              Trim(BodyName(w.Words(), h.rulers[static_cast<std::size_t>(h.current - 1)])));
}

void RegisterDayTexts(shell::Program& p, InterpReports& reports) {
    using Text = void (*)(ReportWriter&, const ChartOptions&, const GeneralOptions&);
    const std::pair<const char*, Text> items[] = {{"N13", YearTotemText},
                                                  {"N14", MonthTotemText},
                                                  {"N15", DayTotemText},
                                                  {"N17", MoonDayText},
                                                  {"N18", PlanetaryHoursText}};
    for (const auto& [item, text] : items)
        reports.ByItem[item] = [&p, text = text](TInterp& w) {
            ReportWriter& wr = w.Writer();
            wr.Run([&] { text(wr, p.ChartOpt, p.GeneralOpt); });
        };
    // The hook recomputes the moon day on each call and returns its number; 0 means it cannot be
    // counted.
    p.Hooks.LunarDay = [&p] { return MoonDayCount(p.s, p.ChartOpt, p.GeneralOpt).day; };
}

} // namespace qor::interp
