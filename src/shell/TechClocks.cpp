#include "shell/TechClocks.h"

#include "shell/Program.h"

namespace qor::shell {

using namespace ui;

void ServiceClocks::Build(TForm& tech) {
    Timer2 = tech.Add<TTimer>("Timer2");
    Timer2->SetInterval(100);
    FindTimer = tech.Add<TTimer>("FindTimer");
    FindTimer->SetInterval(500);
    FindTimer->OnTimer = [this] { FindTimerTimer(); };
    Timer1 = tech.Add<TTimer>("Timer1");
    Timer1->SetInterval(300000);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    MainClock = tech.Add<TTimer>("MainClock");
    MainClock->SetInterval(500);
    MainClock->OnTimer = [this] { MainClockTimer(); };
}

void ServiceClocks::MainClockTimer() {
    // A tick never overlaps the next: while one waits in a modal window it opened, the clock
    // runs only the command link, so that a peer can see and close that window.
    if (ticking_) {
        if (LinkTick) LinkTick();
        return;
    }
    ticking_ = true;
    struct Done {
        ServiceClocks& c;
        ~Done() {
            c.ticking_ = false;
            // the 500 ms count starts again after each tick
            if (c.MainClock->Enabled()) c.MainClock->start();
        }
    } done{*this};
    if (MainClockTick) MainClockTick();
}

void ServiceClocks::FindTimerTimer() {
    FindTimer->SetEnabled(false);
    const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
    if (screen && screen->Find) screen->Find(FindName);
}

} // namespace qor::shell
