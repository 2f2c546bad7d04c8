// The atlas window as the user meets it, with the whole English atlas (65,535 records): opening
// it from the main menu (the window, the filter and the search for the edit's text), the first
// search typed into it, and a change of the country filter (which searches again). Each should
// stay under 50 ms. The grid is painted in each step (the events are processed offscreen).
#include "app/Subsystems.h"
#include "core/ProgramFolder.h"
#include "geo/AtlasWindow.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"

#include "BenchApplication.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

// A started program in English mode in a program folder of its own, kept for the run.
struct StartedProgram {
    fs::path home;
    qor::ui::AnsweringDialogs dialogs;
    std::unique_ptr<qor::shell::Program> program;

    StartedProgram() {
        qor::bench::EnsureOffscreenApplication();
        home = fs::temp_directory_path() / ("qor-bench-atlas-" + std::to_string(std::random_device{}()));
        qor::SeedProgramFolder(fs::path(QOR_SOURCE_DIR) / "data", home);
        qor::ui::Screen().SetDialogs(&dialogs);
        program = std::make_unique<qor::shell::Program>(home);
        qor::app::RegisterSubsystems(*program);
        qor::shell::EntryOptions o;
        o.runLoop = false;
        o.args = {"/e"};
        qor::shell::ProgramEntry(*program, o);
    }
    qor::geo::TCities* Atlas() const {
        return dynamic_cast<qor::geo::TCities*>(qor::ui::Screen().FindForm("Cities"));
    }
    qor::geo::TCities* Open() {
        if (!Atlas()) program->Form1->RunItem("AtlasMenu");
        QApplication::processEvents();
        return Atlas();
    }
    void Close() {
        if (qor::geo::TCities* a = Atlas()) a->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void Run(const std::string& target, const std::string& command) {
        program->Commands.RunUICommand(target, command);
        QApplication::processEvents();
    }
};

// Made once and never taken down: the program's windows would outlive the statics they use at
// the process's end. Only its folder is removed.
StartedProgram& Started() {
    static StartedProgram* p = new StartedProgram;
    static const struct Remove {
        fs::path home;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(home, ec);
        }
    } remove{p->home};
    return *p;
}

// Each step timed by hand: the closing and opening around it would outweigh it many times.
double Seconds(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e9; }

void BM_AtlasWindowOpen(benchmark::State& st) {
    StartedProgram& p = Started();
    for (auto _ : st) {
        QElapsedTimer clock;
        clock.start();
        if (!p.Open()) st.SkipWithError("the atlas did not open");
        st.SetIterationTime(Seconds(clock));
        p.Close();
    }
}
BENCHMARK(BM_AtlasWindowOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The first letters typed into a freshly opened atlas.
void BM_AtlasWindowFirstSearch(benchmark::State& st) {
    StartedProgram& p = Started();
    for (auto _ : st) {
        p.Open();
        QElapsedTimer clock;
        clock.start();
        p.Run("Cities,CityEdit", "Mosc");
        st.SetIterationTime(Seconds(clock));
        p.Run("Cities,CityEdit", "");
        p.Close();
    }
}
BENCHMARK(BM_AtlasWindowFirstSearch)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A country chosen in the drop-down with a name typed: the list is filtered and searched.
void BM_AtlasWindowFilterByCountry(benchmark::State& st) {
    StartedProgram& p = Started();
    p.Open();
    p.Run("Cities,CityEdit", "San");
    bool india = false;
    for (auto _ : st) {
        india = !india;
        p.Run("Cities,ComboBox", india ? "India" : "All");
    }
    p.Run("Cities,CityEdit", "");
    p.Run("Cities,ComboBox", "All");
    p.Close();
}
BENCHMARK(BM_AtlasWindowFilterByCountry)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
