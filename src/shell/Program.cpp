#include "shell/Program.h"

#include "core/Parses.h"
#include "core/StartLoads.h"
#include "shell/AspectPageModel.h"
#include "shell/FontEd.h"
#include "shell/MainForm.h"
#include "shell/ScreenSaver.h"
#include "shell/ShellWindows.h"
#include "shell/Sound.h"
#include "shell/StartForms.h"
#include "shell/Tech.h"

#include <QPrinter>

namespace qor::shell {

using namespace ui;

namespace {
Program* gProgram = nullptr;
} // namespace

Program* TheProgram() {
    return gProgram;
}

Program::Program(const fs::path& programFolder)
    : Commands(s), StateFiles(s), English(s), Sound(std::make_unique<SoundOutput>()),
      ScreenSaver(std::make_unique<ScreenSaverInhibitor>()) {
    gProgram = this;
    s.ProgramFolder = programFolder;
    s.Report = &Report;
    Report.OnCaption = [this](const std::string& caption) {
        if (Form1) Form1->SetCaption(caption);
    };
    StateFiles.English = &English;
    StateFiles.ApplyWindowFont = [this](TForm& f) {
        if (Tech && f.Name() != "Tech") f.SetFormFont(Tech->Fonts.WindowFont);
    };
    StateFiles.ApplyFormFonts = [this](TForm& f) {
        if (Tech) Tech->Fonts.ApplyFormFonts(f);
    };
    FormScreen& screen = Screen();
    screen.ApplySettings = [this](TForm& f) {
        // The start-up windows take their state from the main file, read after them.
        if (Form1 && !Form1->Started) return;
        StateFiles.ApplyFormSettings(f);
    };
    // A long-lived window made on first use takes the state it would have had from the start.
    screen.FirstUse = [this](TForm& f) {
        StateFiles.ApplyDeferredState(f);
        if (const auto it = Svc.FirstUse.find(f.Name()); it != Svc.FirstUse.end() && it->second)
            it->second(f);
    };
    screen.StoreSettings = [this](TForm& f) { StateFiles.StoreFormSettings(f); };
    // A window closed has its settings confirmed: they go to the files at once.
    screen.Closed = [this](TForm& f) {
        if (Form1 && &f != Form1) Form1->SaveSettingsNow();
    };
    screen.ShowHelp = [this](TForm&, const std::string& topic) {
        if (Tech) Tech->Help.ShowHelpTopic(topic);
    };
    screen.PlaySound = [this](const fs::path& wav) { Sound->Play(wav); };
    // While the program lives the forms layer makes its windows from the program's classes.
    screen.SetFormClasses(&FormClasses);
    RegisterPlaceholderForms(FormClasses);
    FormClasses.Register("Tech", [this] { return new TTech(*this); });
    FormClasses.Register("FontEd", [this] { return new TFontEd(s, Font); });
    FormClasses.Register("ViewFont", [this] { return new TViewFont(s); });
    RegisterShellWindows(*this);
    ListenToSettingsModels(*this);
    ChartOpt.ComputeParts = &ParsComputeChart;
}

Program::~Program() {
    // A worker still loading writes into what the subsystems keep: it ends first.
    if (StartLoads* loads = Find<StartLoads>()) loads->Wait();
    FormScreen& screen = Screen();
    // No window is made any more, not even by a closing one that looks another up.
    screen.ClearDeferred();
    screen.FirstUse = nullptr;
    // Every window of the run goes with it.
    while (!screen.Forms().empty()) delete screen.Forms().front();
    screen.ApplySettings = nullptr;
    screen.StoreSettings = nullptr;
    screen.Closed = nullptr;
    screen.ShowHelp = nullptr;
    screen.PlaySound = nullptr;
    // The classes that made windows of this program make none after it.
    screen.SetFormClasses(nullptr);
    // What the subsystems registered goes before the data they keep (Own).
    Svc = {};
    FormClasses = {};
    Hooks = {};
    if (gProgram == this) gProgram = nullptr;
}

void Program::DrawScreen(char mode) {
    if (Flags.ScreenMode == ' ') return;
    const auto it = Svc.Screens.find(mode);
    if (it != Svc.Screens.end() && it->second.Draw) it->second.Draw();
    if (Form1) Form1->PaintBox->update();
}

void Program::RunStartSteps(StartStage stage) {
    // A step may register more steps; they run at their own stage.
    for (std::size_t i = 0; i < Svc.StartSteps.size(); ++i) {
        if (Svc.StartSteps[i].stage != stage) continue;
        const auto run = Svc.StartSteps[i].run;
        if (run) run();
    }
}

void Program::TakeSnapshot() {
    SnapshotRules rules{AspectOpt, ChartOpt.HorizontalBox, false};
    if (Svc.ReadySnapshot) rules = Svc.ReadySnapshot();
    TakeChartSnapshot(Snapshot, s, Own<AspectPages>().SharedTable(), rules, Flags.DoubleChart,
                      Flags.ExterrBody, Flags.HelioMode);
    if (Svc.CompleteSnapshot) Svc.CompleteSnapshot(Snapshot);
}

} // namespace qor::shell
