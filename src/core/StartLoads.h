// The start-up's file loads that need no window: they run on one worker thread while the
// splash window pauses, in the order the steps need them, and the start step that needs a
// result waits for that load alone (not for the loads after it) and takes it. A load that has
// anything to say (a damaged or missing file) keeps no result: its step loads again on the main
// thread, where the message goes to the start log in its place.
#pragma once

#include "core/ProgramState.h"
#include "core/UserReport.h"

#include <atomic>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace qor {

// What a load away from the main thread reads of the program: its folder and its language.
struct LoadPlace {
    std::filesystem::path folder;
    bool english = false;
    bool operator==(const LoadPlace&) const = default;
};

LoadPlace LoadPlaceOf(const ProgramState& s);

class StartLoads {
public:
    using Task = std::function<void(const LoadPlace&)>;

    StartLoads() = default;
    ~StartLoads() { Wait(); }
    StartLoads(const StartLoads&) = delete;
    StartLoads& operator=(const StartLoads&) = delete;

    // Before Start: the tasks run in the order of neededAt (the start step that takes the
    // result; the earliest first), in the order added where that is the same.
    void Add(Task task, int neededAt = INT_MAX) { tasks_.push_back({neededAt, std::move(task)}); }
    // Runs every task once on a worker thread; a task that throws ends alone. A second call
    // waits for the first worker and starts nothing.
    void Start(const LoadPlace& place);
    // Until the worker has finished (at once when none runs).
    void Wait();
    // Until done() holds or the worker has finished; done() is checked after each task.
    void WaitFor(const std::function<bool()>& done);

private:
    struct Queued {
        int neededAt;
        Task task;
    };
    std::vector<Queued> tasks_;
    std::thread worker_;
    bool started_ = false;
    std::mutex m_;
    std::condition_variable taskDone_;
    bool running_ = false; // the worker has tasks left
};

// One load's result: made on the worker by Run, taken once on the main thread.
template <class T> class Preloaded {
public:
    // load(s, t): reads into t through s (the place's folder and language); true when it
    // loaded. The result is kept only when it loaded and reported nothing.
    template <class Load> void Run(const LoadPlace& place, Load&& load) {
        NotingReport report;
        ProgramState s;
        s.ProgramFolder = place.folder;
        s.EnglishMode = place.english;
        s.Report = &report;
        T loaded{};
        // Done however the load ends, so that its step waits no longer than the load.
        struct MarkDone {
            std::atomic<bool>& done;
            ~MarkDone() { done.store(true, std::memory_order_release); }
        } mark{done_};
        if (!load(s, loaded) || report.said) return;
        value_ = std::move(loaded);
        place_ = place;
    }
    // Waits for this load (or for the worker, where the load never ran); then the result when
    // it was loaded for the state's folder and language, empty after the first call.
    std::optional<T> Take(StartLoads& loads, const ProgramState& s) {
        loads.WaitFor([this] { return done_.load(std::memory_order_acquire); });
        std::optional<T> v = std::exchange(value_, std::nullopt);
        if (v && !(place_ == LoadPlaceOf(s))) v.reset();
        return v;
    }

private:
    // Notes that something was said; keeps nothing.
    class NotingReport : public UserReport {
    public:
        void CaptionChanged(const std::string&) override { said = true; }
        void ShowMessage(MsgKind, const std::string&) override { said = true; }
        void PlaySound(const std::filesystem::path&) override { said = true; }
        void Notice(const std::string&) override { said = true; }
        bool said = false;
    };
    std::optional<T> value_;
    LoadPlace place_;
    std::atomic<bool> done_{false};
};

} // namespace qor
