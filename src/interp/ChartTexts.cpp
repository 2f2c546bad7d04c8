/*
 * Builds a snapshot of the current chart for the report code and runs the chart's reports and
 * object texts into the text window's writer. CurrentReportChart gathers each input from the
 * program's last pass into one ReportChart. The entry points refresh the window's base settings
 * and run one report or text. ShowLines shows a single object's text and stops the window from
 * following a chart point. RegisterChartTexts puts these into the window's report map and into
 * Services. Each Services entry looks the window up again on every call and does nothing when it
 * cannot be made.
 */
#include "interp/ChartTexts.h"

#include "catalogue/Catalogues.h"
#include "core/ChartRecords.h"
#include "core/Text.h"
#include "shell/Settings.h"
#include "shell/StarsAtChart.h"

namespace qor::interp {

namespace {

// Ensure makes the "Interp" window when it is not there yet; a null result makes the Services
// wrappers drop the call.
TInterp* TextWindow() {
    return ui::Screen().Ensure<TInterp>("Interp");
}

// Shows lines collected for one object as the window's text.
bool ShowLines(shell::Program& p, TInterp& w, const std::vector<std::string>& lines) {
    // An empty list means no section was found, so the window keeps its text and InterpPoint keeps
    // its value.
    if (lines.empty()) return false;
    w.Writer().Run(
        [&] {
            for (const auto& l : lines) w.Writer().AddLine(l);
        },
        false);
    w.ShowAskedText();
    p.Flags.InterpPoint = 0; // the window no longer follows a chart point
    return true;
}

} // namespace

// The result holds pointers to the snapshot's page and to the catalogues, so it is only good while
// those live.
ReportChart CurrentReportChart(shell::Program& p) {
    AstroDat& s = p.s;
    ReportChart c;
    c.page = p.Snapshot.Page.get();
    // The first chart with itself, whatever pairs a double chart's wheel shows.
    c.aspects = p.Snapshot.Inner.AspMatrix;
    c.keyOf = TextKeys(s);
    c.shown = p.Own<shell::NatalSettings>()->Existing;
    c.rules = p.Svc.SignRuledBy;
    // Without a catalogue object, stars and deep keep their defaults in ReportChart.
    if (const Catalogues* cat = p.Find<Catalogues>()) {
        c.stars = &cat->Stars;
        c.deep = &cat->Deep;
    }
    // The chart as the last pass took it: its name and city as applied, not what the
    // birth-data window is editing.
    c.name = p.Snapshot.FirstData[kRecName];
    c.city = p.Snapshot.FirstData[kRecCity];
    c.lon = p.Snapshot.First.Lon;
    c.moment = p.Snapshot.Moment;
    // The Chiron point is passed only when the first chart marks it approximate; otherwise 0.
    c.approximatePoint = p.Snapshot.First.ChironApproximate ? p.Snapshot.ChironPoint : 0;
    return c;
}

void IntNatal(shell::Program& p, TInterp& w) {
    ReportWriter& wr = w.Writer();
    ReportWriter::BusyScope busy(wr);
    // Star places are brought to the chart's moment before the chart is read, so the natal report
    // sees them there.
    shell::BringStarsToChartMoment(p);
    const ReportChart c = CurrentReportChart(p);
    wr.Run([&] { ChartReports(wr, c).Natal(); });
}

bool IntPlanetReport(shell::Program& p, TInterp& w, int n) {
    const ReportChart c = CurrentReportChart(p);
    // The range test comes before keyOf is indexed, so a cusp number such as 27 returns false
    // without reading keyOf.
    if (n < 1 || n > 26 || !c.keyOf[static_cast<std::size_t>(n)]) return false;
    // The writer gets the bases as the setup window holds them before it opens any of them.
    w.RefreshBaseSettings();
    ReportWriter& wr = w.Writer();
    wr.Run([&] { ChartReports(wr, c).PlanetReport(n); }, false);
    w.ShowAskedText();
    return true;
}

void IntHouseReport(shell::Program& p, TInterp& w, int h) {
    if (h < 1 || h > 12) return;
    const ReportChart c = CurrentReportChart(p);
    w.RefreshBaseSettings();
    ReportWriter& wr = w.Writer();
    wr.Run([&] { ChartReports(wr, c).HouseReport(h); }, false);
    w.ShowAskedText();
}

// The point is stored before the range checks, so a point outside 1..38 is still followed but
// shows nothing; point 30 gives house 30 - 26 = 4. The reports here do not go through ShowLines,
// so the window keeps following the point.
void N57Click(shell::Program& p, TInterp& w, int point) {
    p.Flags.InterpPoint = point;
    if (point >= 1 && point <= 26)
        IntPlanetReport(p, w, point);
    else if (point >= 27 && point <= 38)
        IntHouseReport(p, w, point - 26);
}

bool IntStarText(shell::Program& p, TInterp& w, int star) {
    const Catalogues* cat = p.Find<Catalogues>();
    if (!cat) return false;
    w.RefreshBaseSettings();
    ReportWriter::BusyScope busy(w.Writer());
    return ShowLines(p, w, StarText(w.Writer(), cat->Stars, star));
}

bool IntDeepSkyText(shell::Program& p, TInterp& w, int object) {
    const Catalogues* cat = p.Find<Catalogues>();
    if (!cat) return false;
    w.RefreshBaseSettings();
    ReportWriter::BusyScope busy(w.Writer());
    return ShowLines(p, w, DeepSkyText(w.Writer(), cat->Deep, object));
}

// No base refresh is needed: the text file comes from the language mode alone.
bool IntPlanetText(shell::Program& p, TInterp& w, int planet) {
    ReportWriter::BusyScope busy(w.Writer());
    return ShowLines(p, w, NumberedText(w.Writer(), PlanetTextFile(p.s.EnglishMode), planet));
}

bool IntSignText(shell::Program& p, TInterp& w, int sign) {
    ReportWriter::BusyScope busy(w.Writer());
    return ShowLines(p, w, NumberedText(w.Writer(), SignTextFile(p.s.EnglishMode), sign));
}

bool IntAspectText(shell::Program& p, TInterp& w, int a, int b) {
    const ReportChart c = CurrentReportChart(p);
    w.RefreshBaseSettings();
    ReportWriter::BusyScope busy(w.Writer());
    // An aspect with no section gives an empty list, so the status line explains why nothing
    // changed.
    if (ShowLines(p, w, ChartReports(w.Writer(), c).AspectText(a, b))) return true;
    SetStatus(p.s, Lang(p.s, "Нет интерпретации этого аспекта"_cp,
                        "No text for reading of this aspect"));
    return false;
}

void RegisterChartTexts(shell::Program& p, InterpReports& reports) {
    reports.ByItem["Nnatal"] = [&p](TInterp& w) { IntNatal(p, w); };
    shell::Services& svc = p.Svc;
    // Wraps an action that takes the window first into a callable that takes only the remaining
    // arguments; the window is looked up on each call.
    const auto onWindow = [](auto action) {
        return [action](auto... args) {
            if (TInterp* w = TextWindow()) action(*w, args...);
        };
    };
    svc.N57Click = onWindow([&p](TInterp& w, int point) { N57Click(p, w, point); });
    svc.IntStarText = onWindow([&p](TInterp& w, int i) { IntStarText(p, w, i); });
    svc.IntDeepSkyText = onWindow([&p](TInterp& w, int i) { IntDeepSkyText(p, w, i); });
    svc.IntPlanetText = onWindow([&p](TInterp& w, int n) { IntPlanetText(p, w, n); });
    svc.IntSignText = onWindow([&p](TInterp& w, int n) { IntSignText(p, w, n); });
    svc.IntAspectText = onWindow([&p](TInterp& w, int a, int b) { IntAspectText(p, w, a, b); });
    // The window that follows a chart point shows its report for the new chart.
    svc.RefreshWindow["Interp"] = [&p](ui::TForm& form) {
        // The form must really be a TInterp, and it must be following a point; after a star or
        // sign text InterpPoint is 0, so nothing is repeated.
        if (auto* w = dynamic_cast<TInterp*>(&form); w && p.Flags.InterpPoint > 0)
            N57Click(p, *w, p.Flags.InterpPoint);
    };
}

} // namespace qor::interp
