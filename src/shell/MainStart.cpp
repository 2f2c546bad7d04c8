// The main window's ordered start-up: each step named on the splash and in the start log,
// from the planetary series to the running main clock. The steps read the settings models
// and the chart's values; no window's controls.
#include "shell/MainForm.h"

#include "core/AstroMath.h"
#include "core/BirthData.h"
#include "core/ChironTable.h"
#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/DamagedFiles.h"
#include "core/Formats.h"
#include "core/Parses.h"
#include "core/Planets.h"
#include "core/ProgramFolder.h"
#include "core/StartLoads.h"
#include "core/Stepping.h"
#include "core/SymbolFont.h"
#include "core/Text.h"
#include "shell/BirthApply.h"
#include "shell/CommLink.h"
#include "shell/MainLayout.h"
#include "shell/ScreenSaver.h"
#include "shell/SessionEnd.h"
#include "shell/ChartKind.h"
#include "shell/AspectPageModel.h"
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/Sound.h"
#include "shell/StartFailure.h"
#include "shell/StartReport.h"
#include "shell/Tech.h"
#include "ui/GlyphFonts.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSessionManager>
#include <QSettings>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace qor::shell {

using namespace ui;

namespace {
constexpr uint32_t kDefaultOceanColor = 0x804000; // the map's sea until the map says otherwise

// The planet series files a failed load names in its message; both when it names neither.
std::vector<std::string> SeriesFilesNamed(const std::string& message) {
    std::vector<std::string> named;
    for (const char* file : {"PLANETS.NDX", "PLANETS.DAT"})
        if (message.find(file) != std::string::npos) named.push_back(file);
    if (named.empty()) named = {"PLANETS.NDX", "PLANETS.DAT"};
    return named;
}
} // namespace

// --- The ordered start-up ----------------------------------------------------------------

void TForm1::FormShow() {
    if (ShowDone) return;
    ShowDone = true;
    ProgramState& s = p_.s;
    UserReport* shown = s.Report;
    StartReport startReport(
        ReportOf(s),
        [this](MsgKind kind, const std::string& text) {
            WriteStartLog(LogLineOf(kind, text));
            deferred_.emplace_back(kind, text);
        },
        [this](const std::string& text) { WriteStartLog(LogLineOf(MsgKind::Warning, text)); });
    s.Report = &startReport;
    // Whatever ends the start-up: the log is complete before any dialog shows.
    const auto endStart = [&] {
        log_.close();
        s.Report = shown;
        QGuiApplication::restoreOverrideCursor();
        ShowDeferredMessages();
    };
    try {
        RunStartSteps();
        s.Report = shown;
        ShowDeferredMessages();
    } catch (const StartCancelled&) {
        p_.Flags.Ready = false;
        WriteStartLog("Start cancelled");
        endStart();
    } catch (const StartLogFailed&) {
        StartFailed = true;
        p_.Flags.Ready = false;
        if (TForm* splash = Screen().FindForm("Form2")) splash->hide();
        endStart();
        ReportLogFailure();
    } catch (const std::exception& e) {
        // A step that fails leaves no half-started window: log it, say so, end with failure.
        StartFailed = true;
        p_.Flags.Ready = false;
        WriteStartLog(std::string("Start failed: ") + e.what());
        if (TForm* splash = Screen().FindForm("Form2")) splash->hide();
        endStart();
        const auto* damaged = dynamic_cast<const DamagedFilesError*>(&e);
        if (damaged && !damaged->files.empty())
            OfferShippedCopies(p_, *this, damaged->files);
        else
            Screen().Dlg().Message(MsgKind::Error, BuiltInMsgText(s, 1), MsgButtons::Ok);
    }
}

namespace {

int RegisterFontFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return 0;
    const int id = AddApplicationFontFile(file);
    return id < 0 ? 0 : static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

} // namespace

// What the steps of one start-up hand on to the later ones.
struct TForm1::StartRun {
    // The blank off-screen page the worker makes for the main window's size at the start.
    struct BlankPage {
        std::atomic<bool> ready{false};
        QImage page;
    };
    std::shared_ptr<BlankPage> page = std::make_shared<BlankPage>();
    int pageWidth = 16, pageHeight = 16;
    bool freshState = false; // no saved window state was found
    std::string prefer;      // the preferences' text (first screen, table accuracy)
};

void TForm1::RunStartSteps() {
    // The start-up in order: each step's splash caption (also its line of the start log; none
    // where the step has none or says its own) and its work.
    struct NamedStep {
        const char* caption;
        void (TForm1::*run)(StartRun&);
    };
    static constexpr NamedStep kSteps[] = {
        {nullptr, &TForm1::StepBegin},
        {"Loading ...", &TForm1::StepSeriesAndWindows},
        {"Loading Fonts ...", &TForm1::StepFonts},
        {"Loading Forms ...", &TForm1::StepForms},
        {"Aspect data ... ", &TForm1::StepAspects},
        {"Init GeoMap ...", &TForm1::StepMap},
        {"Cities database ...", &TForm1::StepAtlas},
        {"Planet database ...", &TForm1::StepBodies},
        {"Init orbites ...", &TForm1::StepOrbits},
        {"Asteroids ...", &TForm1::StepAsteroids},
        {"Set real time ...", &TForm1::StepRealTime},
        {"Calculation ...", &TForm1::StepFirstChart},
        {nullptr, &TForm1::StepSound},
        {"QOR start OK", &TForm1::StepScreen},
        {nullptr, &TForm1::StepRunning},
    };
    StartRun run;
    for (const NamedStep& step : kSteps) {
        if (step.caption) StartStep(step.caption);
        (this->*step.run)(run);
    }
}

// Nothing recomputes until the end; the splash window shows the steps. The subsystems' file
// loads start on the worker.
void TForm1::StepBegin(StartRun& run) {
    ProgramState& s = p_.s;
    p_.Flags.Ready = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (TForm* splash = Screen().CreateForm("Form2")) splash->show();
    // The subsystems' file loads run meanwhile; their steps below take the results. The
    // worker also makes the blank off-screen page for the main window's present size (taken
    // below when it is ready and still of that size).
    run.pageWidth = std::max(PaintBox->width(), 16);
    run.pageHeight = std::max(PaintBox->height(), 16);
    if (StartLoads* loads = p_.Find<StartLoads>()) {
        // First of all: the next step takes it.
        loads->Add(
            [page = run.page, w = run.pageWidth, h = run.pageHeight](const LoadPlace&) {
                page->page = OffscreenBitmap::BlankPage(w, h);
                page->ready.store(true, std::memory_order_release);
            },
            -1);
        loads->Start(LoadPlaceOf(s));
    }
    Delay(s, 100);
}

// Planet series, per-window settings, the off-screen bitmap, the long-lived windows, the empty
// screen's tile.
void TForm1::StepSeriesAndWindows(StartRun& run) {
    ProgramState& s = p_.s;
    if (const PlanetLoadResult r = LoadPlanetSeries(s); !r.ok)
        throw DamagedFilesError("planet series: " + r.message, SeriesFilesNamed(r.message));
    ApplyPendingRestore(s, p_.StateFiles);
    p_.StateFiles.LoadFormIni();
    p_.Flags.AuPerParsec = 1.0 / std::sin(kArcsecToRad);
    p_.BufBitmap = std::make_unique<OffscreenBitmap>(p_.Font);
    {
        const int w = std::max(PaintBox->width(), 16), h = std::max(PaintBox->height(), 16);
        if (w == run.pageWidth && h == run.pageHeight &&
            run.page->ready.load(std::memory_order_acquire))
            p_.BufBitmap->Resize(w, h, std::move(run.page->page));
        else
            p_.BufBitmap->Resize(w, h);
    }
    PlacePanButtons();

    // The long-lived windows, in this order. Those whose controls hold what the start-up and
    // the computation read (the birth data, the settings objects they are bound to, the
    // option readers) are made now; the others are made on first use, with the state they
    // would have had from the start.
    struct LongLived {
        const char* name;
        bool atStart;
    };
    static constexpr LongLived kWindows[] = {
        {"DataForm", true},  {"Tech", true},     {"KartForm", true}, {"sky", true},
        {"GeoSet", true},    {"Interp", false},  {"GenSet", true},   {"ImgDes", false},
        {"OrbitSet", false}, {"mStar", true},    {"SetBase", false}, {"Pars", true},
        {"Intxt", false},    {"ExctAsp", false}, {"IntSet", false},  {"Paragr", true},
        {"QorLoc", true}};
    for (const LongLived& w : kWindows) {
        if (!w.atStart) {
            Screen().DeferForm(w.name);
            continue;
        }
        TForm* form = CreateStartForm(w.name);
        if (std::string(w.name) == "Tech") p_.Tech = dynamic_cast<TTech*>(form);
    }
    if (!p_.Tech) throw StartError("no service form");
    p_.Tech->Clocks.MainClockTick = [this] {
        // The main tick proper belongs to the main window's clock code; before the start-up
        // finished there is nothing to tick.
        if (!Started) return;
        if (MainClockTick) MainClockTick();
    };
    p_.Tech->Clocks.LinkTick = [this] {
        if (Started && p_.Flags.Ready) LinkTickRun();
    };

    // The empty screen's tile; the chart starts at 1 January 2000.
    if (!p_.BackTile.load(QString::fromStdString(s.DataPath("bor6.qor").string()), "BMP"))
        throw DamagedFilesError("bor6.qor cannot be read", {"bor6.qor"});
    s.ChartDay = 1;
    s.ChartMonth = 1;
    s.ChartYear = 2000;
    s.CosEps = 1.0;
    SetStatus(s, "");
}

// The symbol font and the glyph font files.
void TForm1::StepFonts(StartRun&) {
    ProgramState& s = p_.s;
    if (!LoadSymbolFont(s, p_.Font.Glyphs))
        throw DamagedFilesError("font16.fnt cannot be read", {"font16.fnt"});
    WriteStartLog("Loading WinstarTT result = " +
                  std::to_string(RegisterFontFile(s.DataPath("wstartt.ttf"))));
    WriteStartLog("Loading Winstar result = " +
                  std::to_string(RegisterFontFile(s.DataPath("wstar.fon"))));
    WriteStartLog("Loading QOR.TTF result = " +
                  std::to_string(RegisterFontFile(s.DataPath("qor.ttf"))));
}

// Window texts and state, fonts, paragraphs.
void TForm1::StepForms(StartRun& run) {
    ProgramState& s = p_.s;
    if (s.EnglishMode) {
        p_.English.LoadEnglishTexts();
        N94->setVisible(false);
    }
    p_.RunStartSteps(StartStage::Captions);
    run.freshState = !p_.StateFiles.LoadMainIni();
    if (run.freshState) {
        // No saved state (first start, or lost): the default layout for this screen.
        LayoutMainControls(p_, true);
    }
    if (!run.freshState) {
        // The settings models take the saved state themselves, whether or not their windows
        // are made (a window bound to its model has it already).
        const fs::path mainIni = s.DataPath(p_.StateFiles.MainIniName());
        p_.Own<NatalSettings>().LoadFile(mainIni);
        p_.Own<AspectPages>().LoadFile(mainIni);
        p_.Own<GeneralSettings>().LoadFile(mainIni);
        p_.Own<MapSettings>().LoadFile(mainIni);
        p_.Own<OwnPlaceSettings>().LoadFile(mainIni);
        p_.Own<ChartKind>().LoadFile(mainIni);
    }
    if (!p_.Own<GeneralSettings>()->LastChartRun) p_.Own<ChartKind>().ChooseType(ChartType::Natal);
    p_.Tech->Fonts.LoadFontSetting();
    p_.Tech->Fonts.ApplyFontToAllForms();
    p_.RunStartSteps(StartStage::Fonts);
    ApplyParagraphSettings();
}

// Aspects, map colours, the sphere.
void TForm1::StepAspects(StartRun&) {
    ProgramState& s = p_.s;
    // The built-in page is in force until the page the settings name is read (the first
    // step of the stage below); a missing page file starts from it.
    AspectPages& pages = p_.Own<AspectPages>();
    if (pages.PageLines().empty()) pages.Take(BuiltInAspectLines(s.EnglishMode));
    p_.RunStartSteps(StartStage::Views);
}

// The map, the atlas, the body table, the catalogues, the parts, the asteroids.
void TForm1::StepMap(StartRun&) {
    p_.RunStartSteps(StartStage::Map);
}

void TForm1::StepAtlas(StartRun&) {
    p_.RunStartSteps(StartStage::Atlas);
}

void TForm1::StepBodies(StartRun&) {
    p_.RunStartSteps(StartStage::Bodies);
}

void TForm1::StepOrbits(StartRun&) {
    p_.RunStartSteps(StartStage::Orbits);
    RestoreActiveParts(p_);
}

void TForm1::StepAsteroids(StartRun& run) {
    p_.RunStartSteps(StartStage::Asteroids);
    if (Link) Link->InitMsgFiles();
    run.prefer = Prefer->Text();
    p_.Flags.AspTablAccur = run.prefer.size() >= 4 ? run.prefer[3] : 'Y';
}

// The computer's moment in the birth data.
void TForm1::StepRealTime(StartRun&) {
    AstroDat& s = p_.s;
    SetRealTimeAtStart();
    s.DatRecStart = s.DatRec1;
}

// The first chart, with the star positions; then the saved screen.
void TForm1::StepFirstChart(StartRun& run) {
    ShellFlags& f = p_.Flags;
    f.ScreenMode = 'A';
    f.Ready = true;
    f.StarsRecalc = true;
    p_.Tech->RefreshAll();
    f.StarsRecalc = false;
    p_.RunStartSteps(StartStage::FirstChart);
    const char c = (run.prefer + "W")[0];
    f.ScreenMode = std::string("ACGSVW").find(c) != std::string::npos ? c : 'W';
}

// The start sound decides whether sounds stay on.
void TForm1::StepSound(StartRun&) {
    ProgramState& s = p_.s;
    const std::string wav = "Oracl.wav";
    MediaPlayer->FileName = s.DataPath(wav).string();
    const bool exists = ProgramFileExists(s.ProgramFolder, wav);
    if (exists && p_.Sound && p_.Sound->CanOpen(s.DataPath(wav))) {
        if (s.SoundOn) MediaPlayer->Play();
        StartStep("Player OK");
        return;
    }
    p_.Own<GeneralSettings>().Set(&GeneralValues::Sound, false);
    if (auto* g = dynamic_cast<TGenSet*>(Screen().FindForm("GenSet"))) g->SoundUnavailable();
    StartStep(exists ? "Player Error" : "No file " + wav);
}

// The background chart starts as a copy of the first; the screen's colour and help topic, real
// time, the last double chart, panel hints, the tool panel, menu captions.
void TForm1::StepScreen(StartRun&) {
    ProgramState& s = p_.s;
    ShellFlags& f = p_.Flags;
    s.PlanetLonSavedBck = s.PlanetLonSaved;
    s.PlanetLonBck = s.PlanetLon;
    s.PlanetLatBck = s.PlanetLat;
    s.PlanetSpeedBck = s.PlanetSpeed;
    s.SiderealTimeSecBck = s.SiderealTimeSec;
    s.ChironApproximateBck = ChironApproximateAt(s, s.ChartT);

    // Screen colour and help topic by screen: the colour the screen gives, else its default.
    {
        const ScreenHandler* screen = p_.Svc.ScreenOf(f.ScreenMode);
        uint32_t colour = 0xFFFFFF; // the natal chart and the stars screen
        if (f.ScreenMode == 'C' || f.ScreenMode == 'S') colour = 0;
        if (f.ScreenMode == 'G') colour = kDefaultOceanColor;
        if (screen && screen->Background) colour = screen->Background();
        if (f.ScreenMode == 'V') {
            SetColor(0xF0F0F0);
        } else {
            if (p_.BufBitmap) ClearBuffer(*p_.BufBitmap, Colour(colour));
            SetColor(colour);
        }
        if (f.ScreenMode == 'C') HelpContext = 400;
        if (f.ScreenMode == 'G') HelpContext = 500;
        if (f.ScreenMode == 'S') HelpContext = 300;
        if (f.ScreenMode == 'W') HelpContext = 200;
    }

    // Real time, the last double chart, panel hints, the tool panel, menu captions.
    f.RealTimeMode = p_.Own<GeneralSettings>()->StartAsClock;
    const ChartKindValue& kind = p_.Own<ChartKind>().Chosen();
    if (kind.Double() && p_.Own<GeneralSettings>()->LastChartRun) {
        // The last chart of the history again, unless the method chosen is a synastry.
        if (kind.Method != 1 && p_.Svc.RunChartHistory) {
            const bool stars = f.StarsRecalc;
            f.StarsRecalc = true;
            p_.Svc.RunChartHistory(1, p_.Own<GeneralSettings>()->BackRealStart);
            f.StarsRecalc = stars;
        }
    }
    SetHint(Panel2, GetMsgText(s, 152));
    SetHint(PrecessPanel, GetMsgText(s, 153));
    FollowToolPanelSetting();
    SetIngressMenuCaptions();
}

// Running: the main clock starts.
void TForm1::StepRunning(StartRun& run) {
    if (SavedAndClosed) throw StartCancelled{};
    WriteStartLog("Ready");
    if (LogFailed) throw StartLogFailed{};
    // A start without saved state shows the windows as they come: kept as the default copies
    // that "restore all settings" puts back (only where there are none yet).
    if (run.freshState) p_.StateFiles.WriteDefaultCopies();
    log_.close();
    // The splash goes before the start counts as finished: its closing confirms no settings
    // (the files hold what the start has just read; writing them again cost the start
    // several milliseconds).
    if (TForm* splash = Screen().FindForm("Form2"))
        if (splash->isVisible()) splash->Close();
    QGuiApplication::restoreOverrideCursor();
    FirstTick = true;
    Started = true;
    std::srand(static_cast<unsigned>(std::random_device{}()));
    p_.Tech->Clocks.MainClock->SetEnabled(true);
    if (p_.ScreenSaver) p_.ScreenSaver->Inhibit();
}

// The computer's moment at the user's own place is the start's birth data, both data sets. A
// place the own place does not hold yet is the computer's zone and the chart's place so far.
void TForm1::SetRealTimeAtStart() {
    ProgramState& s = p_.s;
    const long long now = UtcSecondsNow();
    DatRec rec = RealTimeRecord(p_.Own<OwnPlaceSettings>().Get(), now);
    auto orElse = [](std::string& text, std::string otherwise) {
        if (Trim(text).empty()) text = std::move(otherwise);
    };
    orElse(rec[kRecZone], MomentZoneText(ComputerZoneMinutes(now)));
    orElse(rec[kRecLat], FormatLatitude(s.ChartLat));
    orElse(rec[kRecLong], FormatLongitude(s.ChartLong));
    const BirthDataParse data = ParseBirthData(s, rec);
    if (data) {
        ApplyStartBirthData(p_, *data.Data);
        return;
    }
    // An own place that does not read leaves the chart where it was, and both data sets are
    // that moment at the own place's city; the start goes on.
    SetStatus(s, data.Problem);
    const ChartMoment m = s.Moment();
    DatRec& r = s.DatRec1;
    r = DatRec{};
    r[kRecSex] = "2";
    r[kRecDate] = MomentDateText(m);
    r[kRecTime] = MomentTimeText(m);
    r[kRecZone] = MomentZoneText(m.ChartZone);
    r[kRecLat] = FormatLatitude(s.ChartLat);
    r[kRecLong] = FormatLongitude(s.ChartLong);
    r[kRecCity] = rec[kRecCity];
    r[kRecCountry] = rec[kRecCountry];
    s.DatRec2 = r;
    if (p_.Svc.DatRecToDataForm) p_.Svc.DatRecToDataForm();
}

} // namespace qor::shell
