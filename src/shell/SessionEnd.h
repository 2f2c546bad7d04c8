// The end of the session from outside the program: SIGTERM (log-out, shutdown, `kill`) and
// SIGHUP (the terminal that started the program went away). The signal handler only writes a
// byte into a pipe; a notifier on the pipe runs `onEnd` on the user-interface thread, where
// the program may do anything a close does.
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace qor::shell {

class TermSignals {
public:
    explicit TermSignals(std::function<void()> onEnd);
    // The signals' default dispositions again.
    ~TermSignals();
    TermSignals(const TermSignals&) = delete;
    TermSignals& operator=(const TermSignals&) = delete;

private:
    std::function<void()> onEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace qor::shell
