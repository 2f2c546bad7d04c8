#include "core/StartLoads.h"

#include <system_error>

namespace qor {

LoadPlace LoadPlaceOf(const AstroDat& s) {
    return {s.ProgramFolder, s.EnglishMode};
}

void StartLoads::Start(const LoadPlace& place) {
    if (started_) {
        Wait();
        return;
    }
    started_ = true;
    std::vector<Task> tasks = std::move(tasks_);
    tasks_.clear();
    try {
        worker_ = std::thread([tasks = std::move(tasks), place] {
            for (const Task& task : tasks) {
                try {
                    if (task) task(place);
                } catch (...) {
                    // Nothing kept: the step that needs it loads on the main thread.
                }
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: every step loads on the main thread.
    }
}

void StartLoads::Wait() {
    if (worker_.joinable()) worker_.join();
}

} // namespace qor
