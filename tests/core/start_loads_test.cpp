#include "core/Files.h"
#include "core/StartLoads.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace qor {
namespace {

using test::TempDir;

// A load of one file's text; what it says and whether it throws are the test's to choose.
struct TextLoad {
    std::string file = "a.txt";
    bool say = false, fail = false, raise = false;
    std::thread::id* ranOn = nullptr;
    bool operator()(ProgramState& s, std::string& text) const {
        if (ranOn) *ranOn = std::this_thread::get_id();
        if (raise) throw std::runtime_error("broken");
        if (say) IOCheck(s, 5, file);
        return !fail && ReadFileBytes(s.DataPath(file), text).ok();
    }
};

// The worker loads through the place it was given, away from the main thread, in the order the
// tasks were added; a result is taken once, and only for the folder and language it was
// loaded for.
TEST(StartLoads, ResultsComeFromTheWorkerOnceForTheirPlace) {
    TempDir d;
    d.Write("A.TXT", "alpha");
    d.Write("b.txt", "beta");
    ProgramState s;
    s.ProgramFolder = d.path();
    StartLoads loads;
    Preloaded<std::string> a, b;
    std::thread::id aOn, bOn;
    std::vector<char> order;
    loads.Add([&](const LoadPlace& at) {
        order.push_back('a');
        a.Run(at, TextLoad{"a.txt", false, false, false, &aOn});
    });
    loads.Add([&](const LoadPlace& at) {
        order.push_back('b');
        b.Run(at, TextLoad{"b.txt", false, false, false, &bOn});
    });
    loads.Start(LoadPlaceOf(s));
    EXPECT_EQ(a.Take(loads, s), "alpha"); // waits for its load
    loads.Wait();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    EXPECT_NE(aOn, std::this_thread::get_id());
    EXPECT_EQ(aOn, bOn);
    EXPECT_EQ(a.Take(loads, s), std::nullopt); // taken already
    ProgramState english = s;
    english.EnglishMode = true;
    EXPECT_EQ(b.Take(loads, english), std::nullopt); // loaded for the other language
}

// The loads run in the order their steps need them, and a step waits for its own load alone:
// its result is taken while a load after it still runs.
TEST(StartLoads, AStepWaitsForItsOwnLoadOnly) {
    TempDir d;
    d.Write("a.txt", "alpha");
    ProgramState s;
    s.ProgramFolder = d.path();
    StartLoads loads;
    Preloaded<std::string> a;
    std::vector<char> order;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> laterDone = false;
    loads.Add(
        [&](const LoadPlace&) {
            order.push_back('z');
            released.wait_for(std::chrono::seconds(20));
            laterDone = true;
        },
        5);
    loads.Add([&](const LoadPlace&) { order.push_back('y'); }); // needed last of all
    loads.Add(
        [&](const LoadPlace& at) {
            order.push_back('a');
            a.Run(at, TextLoad{});
        },
        2);
    loads.Start(LoadPlaceOf(s));
    EXPECT_EQ(a.Take(loads, s), "alpha");
    EXPECT_FALSE(laterDone) << "the step waited for a later load";
    release.set_value();
    loads.Wait();
    EXPECT_EQ(order, (std::vector<char>{'a', 'z', 'y'}));
    // A load that never ran (nothing added for it) is waited for until the worker ends.
    Preloaded<std::string> never;
    EXPECT_EQ(never.Take(loads, s), std::nullopt);
}

// A load with anything to say, one that fails and one that throws keep nothing (their steps
// load again where they can report), and the tasks after them still run.
TEST(StartLoads, ALoadThatSaysFailsOrThrowsKeepsNothing) {
    TempDir d;
    d.Write("a.txt", "alpha");
    ProgramState s;
    s.ProgramFolder = d.path();
    struct Case {
        const char* what;
        TextLoad load;
    };
    const Case cases[] = {
        {"reports", {"a.txt", true, false, false}},
        {"fails", {"a.txt", false, true, false}},
        {"throws", {"a.txt", false, false, true}},
        {"missing file", {"none.txt", false, false, false}},
    };
    for (const Case& c : cases) {
        StartLoads loads;
        Preloaded<std::string> bad, after;
        loads.Add([&](const LoadPlace& at) { bad.Run(at, c.load); });
        loads.Add([&](const LoadPlace& at) { after.Run(at, TextLoad{}); });
        loads.Start(LoadPlaceOf(s));
        EXPECT_EQ(bad.Take(loads, s), std::nullopt) << c.what;
        EXPECT_EQ(after.Take(loads, s), "alpha") << c.what;
    }
}

// Without a start nothing is loaded and nothing waits; a second start runs nothing again.
TEST(StartLoads, NoStartLoadsNothingAndASecondStartRunsNothing) {
    TempDir d;
    d.Write("a.txt", "alpha");
    ProgramState s;
    s.ProgramFolder = d.path();
    int runs = 0;
    StartLoads loads;
    Preloaded<std::string> a;
    loads.Add([&](const LoadPlace& at) {
        ++runs;
        a.Run(at, TextLoad{});
    });
    EXPECT_EQ(a.Take(loads, s), std::nullopt);
    loads.Start(LoadPlaceOf(s));
    loads.Start(LoadPlaceOf(s));
    loads.Wait();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(a.Take(loads, s), "alpha");
}

} // namespace
} // namespace qor
