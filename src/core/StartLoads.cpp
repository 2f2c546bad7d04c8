#include "core/StartLoads.h"

#include <algorithm>
#include <system_error>

namespace qor {

LoadPlace LoadPlaceOf(const ProgramState& s) {
    return {s.ProgramFolder, s.EnglishMode};
}

void StartLoads::Start(const LoadPlace& place) {
    if (started_) {
        Wait();
        return;
    }
    started_ = true;
    std::vector<Queued> tasks = std::move(tasks_);
    tasks_.clear();
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Queued& a, const Queued& b) { return a.neededAt < b.neededAt; });
    running_ = true;
    try {
        worker_ = std::thread([this, tasks = std::move(tasks), place] {
            for (const Queued& q : tasks) {
                try {
                    if (q.task) q.task(place);
                } catch (...) {
                    // Nothing kept: the step that needs it loads on the main thread.
                }
                // A step waiting for this load goes on (the lock orders its check after it).
                { std::lock_guard lock(m_); }
                taskDone_.notify_all();
            }
            {
                std::lock_guard lock(m_);
                running_ = false;
            }
            taskDone_.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: every step loads on the main thread.
        running_ = false;
    }
}

void StartLoads::Wait() {
    if (worker_.joinable()) worker_.join();
}

void StartLoads::WaitFor(const std::function<bool()>& done) {
    std::unique_lock lock(m_);
    taskDone_.wait(lock, [&] { return !running_ || done(); });
}

} // namespace qor
