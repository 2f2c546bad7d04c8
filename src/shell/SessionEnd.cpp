#include "shell/SessionEnd.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qor::shell {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

// The pipe from the handler to the notifier: made once, kept for the process.
int gSignalPipe[2] = {-1, -1};

void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: losing this byte loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TermSignals::TermSignals(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
    if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // A request left from an earlier program of this process is not this one's.
    char drain[64];
    while (::read(gSignalPipe[0], drain, sizeof drain) > 0) {}
    notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {}
        if (onEnd_) onEnd_();
    });
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int sig : kEndSignals) ::sigaction(sig, &sa, nullptr);
}

TermSignals::~TermSignals() {
    if (!notifier_) return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (const int sig : kEndSignals) ::sigaction(sig, &sa, nullptr);
    notifier_.reset();
}

} // namespace qor::shell
