#include "chart/KartScreen.h"

#include "catalogue/BodyPoles.h"
#include "catalogue/Catalogues.h"
#include "chart/ChartWindows.h"
#include "chart/DataForm.h"
#include "chart/KartForm.h"
#include "chart/PrnKart.h"
#include "chart/WheelMouse.h"
#include "core/Directions.h"
#include "core/Houses.h"
#include "shell/MainForm.h"
#include "shell/ChartKind.h"
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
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

// The settings window's options, or its defaults while it is not there.
KartOptions KartOptionsOf(const TKartForm* kart) {
    if (kart) return kart->Options();
    KartOptions o;
    o.Existing = o.Aspecting = DefaultPointFlags(true);
    o.Existing2 = o.Aspecting2 = DefaultPointFlags(true);
    o.Elements = DefaultPointFlags(false);
    o.DomShow = o.DomAspecting = DefaultHouseFlags();
    o.Status = DecodeStatusMemo(DefaultStatusMemo());
    return o;
}

// The chart kind and frame the drawing and the snapshot read of the shell.
void ReadChartKind(const shell::Program& p, KartChartState& c) {
    const shell::ShellFlags& f = p.Flags;
    c.Ready = f.Ready;
    c.DoubleChart = f.DoubleChart;
    c.HoraryChart = f.HoraryChart;
    c.HelioMode = f.HelioMode;
    c.RealTimeMode = f.RealTimeMode;
    c.ExterrBody = f.ExterrBody;
}

// Before the pass takes the snapshot: the aspect page of the chart kind and the second chart.
SnapshotRules ReadySnapshot(shell::Program& p) {
    TKartForm* kart = KartFormOf();
    const KartOptions o = KartOptionsOf(kart);
    KartChartState c;
    ReadChartKind(p, c);
    const DirectionOptions dir{o.KoeffCheckBox, kart ? kart->KoeffEdit->Text() : std::string("1.0"),
                               o.HorizontalBox, nullptr};
    return ReadyKartSnapshot(
        o, c,
        [](bool doubleChart) {
            if (TKartForm* k = KartFormOf()) k->SelectAspectPageByKind(doubleChart);
        },
        [&p, &dir] {
            CurrentChart engine(p.s, p.ChartOpt, p.GeneralOpt);
            return DirectionsReport(p.s, engine, dir);
        });
}

} // namespace

KartInputs GatherKartInputs(shell::Program& p) {
    KartInputs in;
    TKartForm* kart = KartFormOf();
    in.Options = KartOptionsOf(kart);
    KartChartState& c = in.Chart;
    ReadChartKind(p, c);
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
    sv.Aspects = &p.AspTable;
    sv.Snapshot = &p.Snapshot;
    if (const Catalogues* cat = p.Find<Catalogues>()) {
        // The table names the bright object nearest each point: the places must be those of
        // the chart's moment (fifty years move them by 0.7 degrees).
        if (in.Options.StarsCheck) shell::StarsToChartMoment(p);
        sv.Stars = &cat->Stars;
        sv.Deep = &cat->Deep;
    }
    sv.BodyFileName = p.Svc.BodyTableName;
    sv.EquatorPoleLon = [&p](int k) { return BodyEquatorPole(p.s, k).lon; };
    in.Screen = KartScreenOf(p);
    return in;
}

namespace {

// A hint left showing is checked against the new drawing: it stays only while the pointer is
// still on a spot of the wheel, with that spot's text.
void RefreshHoverHint(shell::Program& p, TKartForm& kart) {
    if (!p.Form1 || !p.Form1->GeoNameLabel->isVisibleTo(p.Form1)) return;
    ui::TPaintBox* box = p.Form1->PaintBox;
    const QPoint at = box->mapFromGlobal(ui::Screen().Cursor().Pos());
    if (!box->rect().contains(at) || !kart.ShowChartHint(at.x(), at.y()))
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
        if (TKartForm* kart = KartFormOf()) {
            kart->KartSpots = wheel->KartSpots;
            for (int i = 1; i <= 26; ++i) {
                kart->PointRow[i] = wheel->PointRow[i];
                kart->RowPoint[i] = wheel->RowPoint[i];
            }
            kart->PlnGrid->SetRowCount(wheel->RowCount);
            if (!kart->OnClearLabelOffsets)
                kart->OnClearLabelOffsets = [wheel] { wheel->ClearLabelOffsets(); };
            RefreshHoverHint(p, *kart);
        }
    };
    shell::ScreenHandler& screen = svc.Screens['W'];
    screen.Draw = draw;
    // The mouse: the hint, the drags, the protractor, the marker and the menus.
    RegisterWheelMouse(p, wheel);
    // The start-up's colour of the screen: the settings window's background.
    screen.Background = []() -> uint32_t {
        const TKartForm* kart = KartFormOf();
        if (!kart) return 0xFFFFFF;
        if (kart->ColorButton->Checked()) return kart->Colors.KartBck;
        return kart->BlackButton->Checked() ? 0 : 0xFFFFFF;
    };
    screen.Spots = [wheel] { return wheel->KartSpots; };
    // The chart's name as the birth-data window shows it goes into the title first.
    screen.Switch = [&p] {
        shell::TForm1* main = p.Form1;
        if (!main) return;
        main->HelpContext = 200;
        if (const TDataForm* d = DataFormOf()) p.s.ChartName = d->NameEdit->Text();
        if (p.Tech) p.Tech->SetMainTitle();
        const shell::ScreenHandler* wheel = p.Svc.ScreenOf('W');
        main->BlankScreen(wheel && wheel->Background ? wheel->Background() : 0xFFFFFF, 100);
        p.TakeSnapshot();
        p.Flags.ScreenMode = 'W';
        main->RedrawNatal();
    };
    // The wheel is drawn once after the first chart, whatever screen the start-up ends on.
    svc.ReadySnapshot = [&p] { return ReadySnapshot(p); };
    svc.AddStartStep(shell::StartStage::FirstChart, "DrawKart", [&p, draw] {
        p.TakeSnapshot();
        draw();
    });
    const auto clearOffsets = [wheel] { wheel->ClearLabelOffsets(); };
    svc.ClearLabelOffsets = clearOffsets;
    if (TKartForm* kart = KartFormOf()) kart->OnClearLabelOffsets = clearOffsets;
    svc.KartPointRange = [wheel] { return std::pair{wheel->KartFirstPln, wheel->KartLastPln}; };
    // The printed page reads what the screen reads and keeps the screen's state as it is.
    svc.PrintPage = [&p](QPaintDevice& device) {
        KartInputs in = GatherKartInputs(p);
        const auto* gen = dynamic_cast<const shell::TGenSet*>(ui::Screen().FindForm("GenSet"));
        const bool winstar = gen && gen->PrinterFont() == shell::PrinterGlyphFont::WinStar;
        return PrintKart(p.s, in.Options, in.Chart, in.Services, PrintGlyphFace(p.s, winstar),
                         device);
    };
    return wheel;
}

} // namespace qor::chart
