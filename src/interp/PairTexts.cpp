/*
 * Builds a PairChart from the program's snapshot and hooks the four pair reports to their menu
 * items. Each Int* entry first checks that the program holds the right kind of double chart,
 * refusing with a message otherwise. On success, RunPair builds the chart once and runs the report
 * body inside the writer's Run, under a BusyScope held for the whole report.
 */
#include "interp/PairTexts.h"

#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/Text.h"
#include "interp/ChartTexts.h"
#include "shell/CommLink.h"
#include "shell/MainForm.h"
#include "shell/ChartKind.h"
#include "shell/Settings.h"

namespace qor::interp {

namespace {

std::string BackLine(shell::Program& p) {
    const DatRec& r = p.Snapshot.SecondChart.Data;
    const std::string zone = Trim(r[kRecZone]), city = r[kRecCity];
    const MomentParse m = ParseChartMoment(p.s, r);
    // A moment that does not parse falls back to the record's trimmed date and time texts as
    // typed.
    if (!m) return Trim(r[kRecDate]) + "   " + Trim(r[kRecTime]) + " (" + zone + ")   " + city;
    const ChartMoment& c = *m.Moment;
    return PairChartLine(c.ChartYear, c.ChartMonth, c.ChartDay, c.ChartHour, c.ChartMinute, c.ChartSecond, zone, city);
}

// The moment of the solar or lunar return found, in the zone and at the place of the second
// data set; empty when the second chart is no such return.
std::string ReturnLine(shell::Program& p) {
    const SecondChartKept& second = p.Snapshot.SecondChart;
    // Only a solar ('S') or lunar ('L') method with a found return moment; a ReturnJD of 0 gives
    // no line.
    if ((second.Method != 'S' && second.Method != 'L') || second.ReturnJD == 0) return {};
    const DatRec& r = second.Data;
    const MomentParse m = ParseChartMoment(p.s, r);
    if (!m) return {};
    // The return is found to the whole second: half a second keeps it from falling a second
    // short in the conversion.
    const ChartMoment c =
        MomentAtJD(*m.Moment, second.ReturnJD + m.Moment->ChartZone / 1440.0 + 0.5 / 86400);
    return PairChartLine(c.ChartYear, c.ChartMonth, c.ChartDay, c.ChartHour, c.ChartMinute, c.ChartSecond, Trim(r[kRecZone]),
                         r[kRecCity]);
}

// Runs a report of the pair.
void RunPair(shell::Program& p, TInterp& w, const std::function<void(PairReports&)>& body) {
    ReportWriter& wr = w.Writer();
    ReportWriter::BusyScope busy(wr);
    const PairChart c = CurrentPairChart(p);
    wr.Run([&] {
        PairReports r(wr, c);
        body(r);
    });
}

// The report is not made: the box, or over the command link its "Error;" answer.
void Refuse(shell::Program& p, TInterp& w, const std::string& text) {
    w.Writer().Tell(MsgKind::Information, text);
    // The "Error;" answer goes out only while a command link is active and the main form holds
    // one.
    if (p.Flags.LinkCommand && p.Form1 && p.Form1->Link)
        p.Form1->Link->MsgWriteLine(shell::MsgFile::Send, "Error;" + text);
}

} // namespace

PairChart CurrentPairChart(shell::Program& p) {
    PairChart c;
    c.radix = CurrentReportChart(p);
    c.cross = p.Snapshot.Cross.AspMatrix;
    c.outer = p.Snapshot.Outer.AspMatrix;
    c.lonBck = p.Snapshot.Second.Lon;
    const ChartMoment& m = p.Snapshot.Moment;
    const DatRec& main = p.Snapshot.FirstData;
    c.mainLine = PairChartLine(m.ChartYear, m.ChartMonth, m.ChartDay, m.ChartHour, m.ChartMinute,
                               m.ChartSecond, Trim(main[kRecZone]), main[kRecCity]);
    c.backLine = BackLine(p);
    c.returnLine = ReturnLine(p);
    return c;
}

void IntTransits(shell::Program& p, TInterp& w) {
    if (!p.Flags.DoubleChart)
        return Refuse(
            p, w,
            Lang(p.s, "Установите двойную карту: транзиты на фоновой карте"_cp,
                 "Please establish a double chart: the transits are its background chart"));
    RunPair(p, w, [](PairReports& r) { r.Transits(); });
}

void IntLunar(shell::Program& p, TInterp& w) {
    // DynMethod must be 'L' here and 'S' for the solar report.
    if (!p.Flags.DoubleChart || p.s.DynMethod != 'L')
        return Refuse(p, w,
                      Lang(p.s, "Установите карту Лунара"_cp, "Please establish Lunar Chart"));
    RunPair(p, w, [](PairReports& r) { r.Return(false); });
}

void IntSolar(shell::Program& p, TInterp& w) {
    if (!p.Flags.DoubleChart || p.s.DynMethod != 'S')
        return Refuse(p, w,
                      Lang(p.s, "Установите карту Соляра"_cp, "Please establish Solar Chart"));
    RunPair(p, w, [](PairReports& r) { r.Return(true); });
}

void IntSynastry(shell::Program& p, TInterp& w) {
    ProgramState& s = p.s;
    // The birth-data window's method list: "Транзит", "Синастрия", ...
    if (!p.Flags.DoubleChart || s.DynMethod != ' ' ||
        p.Own<shell::ChartKind>().Chosen().Method != 1)
        return Refuse(p, w, GetMsgText(s, 9));
    if (ui::TForm* data = ui::Screen().FindForm("DataForm")) data->Close();
    w.RefreshBaseSettings();
    const BaseSetting& aspects = w.Writer().Settings[BaseId::SynPAP];
    const std::string file = Trim(aspects.file);
    // The aspect base counts only when it is on, has a file name, and that name does not resolve
    // to the data path's "nofile".
    const bool aspectsOn =
        aspects.on && !file.empty() &&
        BasePath(s, file).lexically_normal() != s.DataPath("nofile").lexically_normal();
    const std::string sex = Trim(s.DatRec1[kRecSex]), partner = Trim(s.DatRec2[kRecSex]);
    // The sexes are checked only when the aspect base will be read; equal values or a "2" on
    // either side refuse the report.
    if (aspectsOn && (sex == partner || sex == "2" || partner == "2"))
        return Refuse(p, w, GetMsgText(s, 4));
    // Every aspect key reads [woman's point.aspect.man's point].
    const bool reverse = sex != "0";
    RunPair(p, w, [reverse](PairReports& r) { r.Synastry(reverse); });
}

// The menu item names the report runs under; each handler captures the program by reference.
void RegisterPairTexts(shell::Program& p, InterpReports& reports) {
    reports.ByItem["Ntrans"] = [&p](TInterp& w) { IntTransits(p, w); };
    reports.ByItem["N5"] = [&p](TInterp& w) { IntLunar(p, w); };
    reports.ByItem["NSolar"] = [&p](TInterp& w) { IntSolar(p, w); };
    reports.ByItem["N6"] = [&p](TInterp& w) { IntSynastry(p, w); };
}

} // namespace qor::interp
