// The run loop's ceiling over short windows: whatever happens during a paced
// run (nothing, a pause, statements that stall it), no 10 ms holds more than
// 400 steps, plus the 40 that the schedule's margin allows and one chunk. A
// loop that caught up after falling behind, or slept too seldom, breaks it.
// A load only slows the loop, so the bound holds on any machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using PacingClock = std::chrono::steady_clock;

struct ChunkStart {
    PacingClock::time_point at;
    int steps;
};

// The most steps of chunks that started within 10 ms of the first of them.
std::int64_t most_steps_in_any_window(const std::vector<ChunkStart>& chunks) {
    std::int64_t most = 0;
    std::int64_t inside = 0;
    std::size_t next = 0;
    for (std::size_t first = 0; first < chunks.size(); ++first) {
        while (next < chunks.size() && chunks[next].at < chunks[first].at + 10ms) inside += chunks[next++].steps;
        most = std::max(most, inside);
        inside -= chunks[first].steps;
    }
    return most;
}

enum class Disturbance { None, Pause, SlowOutput };

struct PacingCase {
    const char* name;
    const char* program;
    Disturbance disturbance;
};

TEST(RunPacingTest, NoTenMillisecondsOfARunHoldMoreStepsThanTheCeilingAndItsMargin) {
    set_language("en");
    const std::int64_t bound = 400 + 40 + TolvanInterpreter::CHUNK_SIZE;
    const PacingCase cases[] = {
        {"steady", "10 I=I+1: IF I<6000 THEN 10", Disturbance::None},
        // After the pause the schedule is far behind: catching up would run
        // the steps of the whole pause at once.
        {"paused", "10 I=I+1: IF I<6000 THEN 10", Disturbance::Pause},
        {"slow output", "10 I=I+1: IF I-INT(I/1000)*1000=0 THEN PRINT I\n20 IF I<6000 THEN 10",
         Disturbance::SlowOutput},
    };
    for (const PacingCase& c : cases) {
        test::TestHost h(test::TestHost::Config{.with_memory = false});
        test::use_run_loop(h, true);
        h.load_program_text(c.program);
        TolvanInterpreter& in = h.interp();
        std::vector<ChunkStart> chunks;
        chunks.reserve(20000);
        std::atomic<std::int64_t> steps{0};
        in.chunk_observer = [&](PacingClock::time_point at, int n) {
            chunks.push_back(ChunkStart{at, n});
            steps += n;
        };
        if (c.disturbance == Disturbance::SlowOutput)
            in.output_callback = [](const std::string&, const OutputOptions&) { std::this_thread::sleep_for(20ms); };
        std::thread disturber;
        std::int64_t steps_at_resume = 0;
        if (c.disturbance == Disturbance::Pause) {
            disturber = std::thread([&] {
                for (int i = 0; i < 20000 && steps < 3000; ++i) std::this_thread::sleep_for(1ms);
                h.pause_event().clear();
                std::this_thread::sleep_for(30ms);
                steps_at_resume = steps;
                h.pause_event().set();
            });
        }
        const test::RunResult result = h.run(60s);
        if (disturber.joinable()) disturber.join();
        ASSERT_TRUE(result.finished) << c.name;
        ASSERT_EQ(std::get<double>(in.scalar_vars.at("I")), 6000.0) << c.name;

        EXPECT_LE(most_steps_in_any_window(chunks), bound) << c.name;
        // The pause came in the middle of the run (the stalls do by the program).
        if (c.disturbance == Disturbance::Pause) {
            EXPECT_GE(steps_at_resume, 3000) << c.name;
            EXPECT_GE(steps - steps_at_resume, 1000) << c.name;
        }
    }
}

}  // namespace
}  // namespace tolvan
