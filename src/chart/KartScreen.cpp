#include "chart/KartScreen.h"

#include "catalogue/BodyPoles.h"
#include "catalogue/Catalogues.h"
#include "chart/ChartWindows.h"
#include "chart/PrnKart.h"
#include "chart/WheelMouse.h"
#include "core/BirthData.h"
#include "core/Directions.h"
#include "core/Houses.h"
#include "shell/AspectPageModel.h"
#include "shell/MainForm.h"
#include "shell/ChartKind.h"
#include "shell/Settings.h"
#include "shell/StarsAtChart.h"
#include "shell/Tech.h"

namespace qor::chart {

KartScreen KartScreenOf(const shell::Program& p) {
    // The drawing area is the off-screen bitmap; the scale follows the layer's screen (tests
    // fix both).
    const ui::FormScreen& screen = ui::Screen();
    KartScreen scr;
    scr.ScreenWidth = screen.Width();
    scr.ScreenHeight = screen.Height();
    if (p.BufBitmap) {
        scr.ScrWidth = p.BufBitmap->Width() - 5;
        scr.ScrHeight = p.BufBitmap->Height();
    }
    if (p.Tech) scr.GraphFont = p.Tech->Fonts.GraphFont;
    return scr;
}

namespace {

// The chart kind and frame the drawing and the snapshot read of the shell's flags.
void CopyChartFlags(const shell::Program& p, KartChartState& c) {
    const shell::ShellFlags& f = p.Flags;
    c.Ready = f.Ready;
    c.DoubleChart = f.DoubleChart;
    c.HoraryChart = f.HoraryChart;
    c.HelioMode = f.HelioMode;
    c.RealTimeMode = f.RealTimeMode;
    c.ExterrBody = f.ExterrBody;
}

// Before the pass takes the snapshot: the second chart, and the aspect page of the chart kind
// (read beside the page chosen, which stays as it is).
SnapshotRules ReadySnapshot(shell::Program& p) {
    const shell::NatalSettings& natal = p.Own<shell::NatalSettings>();
    const KartOptions& o = natal.Get();
    KartChartState c;
    CopyChartFlags(p, c);
    const DirectionOptions dir{o.KoeffCheckBox, natal.Text("KoeffEdit"), o.HorizontalBox, nullptr};
    std::shared_ptr<const AspDefTable> page;
    SnapshotRules rules = ReadyKartSnapshot(
        o, c,
        [&p, &o, &page](bool doubleChart) {
            page = p.Own<shell::AspectPages>().PageOfKind(p.s, o, doubleChart);
        },
        [&p, &dir] {
            CurrentChart engine(p.s, p.ChartOpt, p.GeneralOpt);
            return DirectionsReport(p.s, engine, dir);
        });
    rules.Page = page;
    return rules;
}

// What the snapshot takes of the other subsystems for the wheel: the equator poles, and the
// catalogues when the table lists the nearest objects (`stars`), their places brought to the
// chart's moment first.
KartServices SnapshotSources(shell::Program& p, const KartOptions& o, const KartChartState& c,
                             bool stars) {
    KartServices sv;
    const Catalogues* cat = p.Find<Catalogues>();
    if (cat && stars && o.StarsCheck && !c.DoubleChart) {
        // fifty years move the stars by 0.7 degrees: the table names those of the chart's moment
        shell::StarsToChartMoment(p);
        sv.Stars = &cat->Stars;
        sv.Deep = &cat->Deep;
    }
    sv.EquatorPoleLon = [&p](int k) { return BodyEquatorPole(p.s, k).lon; };
    sv.EquatorPoleLat = [&p](int k) { return BodyEquatorPole(p.s, k).lat; };
    return sv;
}

// The nearest objects cost a computation of the star places at every pass: they are taken while
// the wheel is the screen, and by a print from another screen.
void CompleteSnapshot(shell::Program& p, ChartSnapshot& snap, bool stars) {
    const KartOptions& o = p.Own<shell::NatalSettings>().Get();
    KartChartState c;
    CopyChartFlags(p, c);
    CompleteKartSnapshot(snap, p.s, o, c, SnapshotSources(p, o, c, stars));
}

} // namespace

KartInputs GatherKartInputs(shell::Program& p) {
    KartInputs in;
    in.Options = p.Own<shell::NatalSettings>().Get();
    KartChartState& c = in.Chart;
    CopyChartFlags(p, c);
    c.HorParallax = p.GeneralOpt.HorParallax;
    if (const WheelMouse* mouse = p.Find<WheelMouse>()) {
        c.DraggedBody = mouse->DragTimeBody;
        c.PickInner = mouse->PickInner;
    }
    if (p.Tech) {
        c.DateText = p.Tech->DateText;
        c.TimeText = p.Tech->TimeText;
        c.LatText = p.Tech->LatText;
        c.LongText = p.Tech->LongText;
    }
    c.HouseSystemName = HouseSystemName(p.s.HouseSystem, p.s.EnglishMode);
    c.MethodText = p.Own<shell::ChartKind>().MethodText();

    KartServices& sv = in.Services;
    sv.Snapshot = &p.Snapshot;
    sv.BodyFileName = p.Svc.BodyTableName;
    in.Screen = KartScreenOf(p);
    return in;
}

namespace {

// A hint left showing is checked against the new drawing: it stays only while the pointer is
// still on a spot of the wheel, with that spot's text.
void RefreshHoverHint(shell::Program& p) {
    if (!p.Form1 || !p.Form1->GeoNameLabel->isVisibleTo(p.Form1)) return;
    ui::TPaintBox* box = p.Form1->PaintBox;
    const QPoint at = box->mapFromGlobal(ui::Screen().Cursor().Pos());
    if (!box->rect().contains(at) || !ShowChartHint(p, at.x(), at.y()))
        p.Form1->GeoNameLabel->hide();
}

} // namespace

std::shared_ptr<NatalWheel> RegisterKartScreen(shell::Program& p) {
    auto wheel = std::make_shared<NatalWheel>();
    shell::Services& svc = p.Svc;
    auto draw = [&p, wheel] {
        if (!p.BufBitmap) return;
        KartInputs in = GatherKartInputs(p);
        if (in.Chart.Ready && p.Form1) {
            // the hover hint in the wheel's font, black on the note colour
            ui::FontSpec f = in.Screen.GraphFont;
            f.color = ui::kBlack;
            ui::SetFontSpec(p.Form1->GeoNameLabel, f);
            ui::SetColor(p.Form1->GeoNameLabel, kKartNoteColor);
        }
        wheel->DrawKart(p.s, in.Options, in.Chart, in.Services, in.Screen, *p.BufBitmap);
        RefreshHoverHint(p);
    };
    shell::ScreenHandler& screen = svc.Screens['W'];
    screen.Draw = draw;
    // The mouse: the hint, the drags, the protractor, the marker and the menus.
    RegisterWheelMouse(p, wheel);
    // The start-up's colour of the screen: the settings window's background.
    screen.Background = [&p] { return p.Own<shell::NatalSettings>()->PaperColor(); };
    screen.Spots = [wheel] { return wheel->KartSpots; };
    // The name of the chart as applied goes into the title first (another screen may have
    // named its own object there; a name typed but not applied is not the chart's).
    screen.Switch = [&p] {
        shell::TForm1* main = p.Form1;
        if (!main) return;
        main->HelpContext = 200;
        p.s.ChartName = AppliedChartName(p.s);
        if (p.Tech) p.Tech->SetMainTitle();
        const shell::ScreenHandler* wheel = p.Svc.ScreenOf('W');
        main->BlankScreen(wheel && wheel->Background ? wheel->Background() : 0xFFFFFF, 100);
        p.TakeSnapshot();
        CompleteSnapshot(p, p.Snapshot, true); // the wheel's nearest objects
        p.Flags.ScreenMode = 'W';
        main->RedrawNatal();
    };
    // The wheel is drawn once after the first chart, whatever screen the start-up ends on.
    svc.ReadySnapshot = [&p] { return ReadySnapshot(p); };
    svc.CompleteSnapshot = [&p](ChartSnapshot& snap) {
        CompleteSnapshot(p, snap, p.Flags.ScreenMode == 'W');
    };
    svc.AddStartStep(shell::StartStage::FirstChart, "DrawKart", [&p, draw] {
        p.TakeSnapshot();
        CompleteSnapshot(p, p.Snapshot, true);
        draw();
    });
    svc.ClearLabelOffsets = [wheel] { wheel->ClearLabelOffsets(); };
    svc.KartPointRange = [wheel] { return std::pair{wheel->KartFirstPln, wheel->KartLastPln}; };
    // The printed page reads what the screen reads and keeps the screen's state as it is.
    svc.PrintPage = [&p](QPaintDevice& device) {
        KartInputs in = GatherKartInputs(p);
        if (in.Options.StarsCheck && !in.Chart.DoubleChart && !p.Snapshot.NearTaken)
            CompleteSnapshot(p, p.Snapshot, true);
        const bool winstar = p.Own<shell::GeneralSettings>()->PrinterFont == 1;
        return PrintKart(p.s, in.Options, in.Chart, in.Services, PrintGlyphFace(p.s, winstar),
                         device);
    };
    return wheel;
}

} // namespace qor::chart
