// The service form's timers: the main clock that runs the main tick, the deferred object search,
// the queue of posted command paths and the idle five-minute timer. They are components of the
// service form (their command paths are "Tech,MainClock" ...); the ticks themselves are plugged
// in by the main window.
#pragma once

#include "ui/Forms.h"

#include <functional>
#include <string>

namespace qor::shell {

class Program;

class ServiceClocks {
public:
    explicit ServiceClocks(Program& p) : p_(p) {}

    ui::TTimer* Timer2 = nullptr;    // queued command path (owned by the command paths)
    ui::TTimer* FindTimer = nullptr; // deferred object search, one shot
    ui::TTimer* Timer1 = nullptr;
    ui::TTimer* MainClock = nullptr; // the main clock, enabled at the end of the start-up

    std::string FindName; // the object FindTimer looks for

    // Runs the main tick (the main window fills it), and the part of it that still runs while
    // a tick waits in a modal window: the command link.
    std::function<void()> MainClockTick;
    std::function<void()> LinkTick;

    // Makes the timers on the service form.
    void Build(ui::TForm& tech);
    void MainClockTimer();
    void FindTimerTimer();
    void Timer1Timer() {}

private:
    Program& p_;
    bool ticking_ = false;
};

} // namespace qor::shell
