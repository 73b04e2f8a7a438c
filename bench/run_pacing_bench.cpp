// The paced run loop over ten seconds of a program that never ends: the
// processor time of the thread that runs it (and of the whole process), the
// steps per second over the run and over its worst and best whole second,
// and the most steps started in any 10 ms window. A tight loop, and a
// game-like loop that polls INKEY$ and a keyboard port.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/interpreter.h"
#include "language/basic_line.h"

namespace {

using tolvan::TolvanInterpreter;
using Clock = std::chrono::steady_clock;

// The stopper thread in paced_run waits this long before it calls stop(), so this is wall time,
// not processor time. A program that ends by itself makes the run shorter.
constexpr std::chrono::seconds RUN_LENGTH{10};
constexpr std::chrono::milliseconds WINDOW{10};

// One chunk of steps as the interpreter reports it through chunk_observer. Both functions that
// take a vector of these expect it in order of start time.
struct ChunkMark {
    Clock::time_point start;
    int steps;
};

// Counts the calling thread only, so both readings of a pair must be taken on the thread that runs
// the loop.
double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// User plus system time of all threads, the stopper thread included.
double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The most steps of chunks that started within `window` of one another.
std::int64_t max_steps_in_window(const std::vector<ChunkMark>& marks, Clock::duration window) {
    std::int64_t best = 0;
    std::int64_t inside = 0;
    std::size_t last = 0;
    // A sliding window: `last` never moves back, so each mark is added once and taken off once.
    // With a 10 ms window and chunks at 0, 4 and 10 ms of 5, 6 and 7 steps, the first pass holds
    // 5+6=11 (10 is not below 0+10), the second drops 5 and adds 7, and the result is 13. The
    // window must be longer than zero, or a chunk would be taken off without having been added.
    for (std::size_t first = 0; first < marks.size(); ++first) {
        while (last < marks.size() && marks[last].start < marks[first].start + window) inside += marks[last++].steps;
        best = std::max(best, inside);
        inside -= marks[first].steps;
    }
    return best;
}

// Steps of each whole second from the first chunk on (the last, partial
// second left out).
std::vector<std::int64_t> steps_per_whole_second(const std::vector<ChunkMark>& marks, Clock::time_point end) {
    std::vector<std::int64_t> seconds;
    if (marks.empty()) return seconds;
    const Clock::time_point origin = marks.front().start;
    // The cast cuts off the fraction: a run of 10.4 s gets ten entries, and one shorter than a
    // second gets none.
    seconds.assign(static_cast<std::size_t>(std::chrono::duration_cast<std::chrono::seconds>(end - origin).count()), 0);
    for (const ChunkMark& m : marks) {
        const auto second = static_cast<std::size_t>(std::chrono::duration_cast<std::chrono::seconds>(m.start - origin).count());
        // A chunk counts wholly in the second it started in. One started at 10.2 s of a 10.4 s run
        // has index 10, past the ten entries, and is dropped.
        if (second < seconds.size()) seconds[second] += m.steps;
    }
    return seconds;
}

void paced_run(benchmark::State& state, const char* program) {
    std::mutex key_lock;  // what the window's key buffer takes for every poll
    std::string key_buffer;
    tolvan::InterpreterOptions options;
    options.output_callback = [](const std::string&, const tolvan::OutputOptions&) {};
    options.key_callback = [&] {
        std::lock_guard guard(key_lock);
        return std::exchange(key_buffer, std::string());
    };
    options.inp_keyboard_callback = [&](std::int64_t) -> std::int64_t {
        std::lock_guard guard(key_lock);
        return 0;
    };
    TolvanInterpreter interp(std::move(options));
    // run_pacing_enabled is left as it is; switching it off, as the unpaced benchmarks do, would
    // defeat this measurement.
    interp.load_program(tolvan::text_to_lines(program));

    std::vector<ChunkMark> marks;
    interp.chunk_observer = [&](Clock::time_point start, int steps) { marks.push_back(ChunkMark{start, steps}); };

    for (auto _ : state) {
        marks.clear();
        // Taken before the clocks start: up to 200,000 chunks, or 20,000 a second over ten
        // seconds, the vector does not reallocate during the measured run.
        marks.reserve(200'000);
        interp.current_line_idx = 0;
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread stopper([&] {
            std::unique_lock lock(m);
            // False comes back only when the time is up and `done` is still unset. The predicate
            // also covers spurious wake-ups and a loop that finished before this wait began.
            if (!cv.wait_for(lock, RUN_LENGTH, [&] { return done; })) interp.stop();
        });
        const double thread_cpu_before = thread_cpu_seconds();
        const double process_cpu_before = process_cpu_seconds();
        const Clock::time_point wall_before = Clock::now();
        interp.run_execution_loop();
        const Clock::time_point wall_after = Clock::now();
        const double thread_cpu = thread_cpu_seconds() - thread_cpu_before;
        const double process_cpu = process_cpu_seconds() - process_cpu_before;
        {
            // Setting the flag under the lock keeps it from falling between the stopper's check
            // and its sleep. Otherwise the notification could be lost and join() would last until
            // the timeout.
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_all();
        // The stopper uses m, cv and done by reference, so it must finish before they go out of
        // scope.
        stopper.join();

        const double wall = std::chrono::duration<double>(wall_after - wall_before).count();
        std::int64_t steps = 0;
        for (const ChunkMark& mark : marks) steps += mark.steps;
        const std::vector<std::int64_t> seconds = steps_per_whole_second(marks, wall_after);
        state.counters["wall_s"] = wall;
        state.counters["thread_cpu_s"] = thread_cpu;
        state.counters["thread_cpu_pct"] = 100.0 * thread_cpu / wall;
        state.counters["process_cpu_pct"] = 100.0 * process_cpu / wall;
        state.counters["steps_per_s"] = static_cast<double>(steps) / wall;
        // A run shorter than one second has no whole second; min_element would then return end(),
        // which must not be dereferenced.
        if (!seconds.empty()) {
            state.counters["worst_second"] = static_cast<double>(*std::min_element(seconds.begin(), seconds.end()));
            state.counters["best_second"] = static_cast<double>(*std::max_element(seconds.begin(), seconds.end()));
        }
        state.counters["max_steps_10ms"] = static_cast<double>(max_steps_in_window(marks, WINDOW));
        state.counters["chunks"] = static_cast<double>(marks.size());
    }
}

}  // namespace

// The iteration count is fixed at one because each iteration lasts RUN_LENGTH; further ones would
// also overwrite the counters.
BENCHMARK_CAPTURE(paced_run, TightLoop, "10 I=I+1: GOTO 10")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(paced_run, GameLoop,
                  "10 K$=INKEY$\n"
                  "20 C=INP(140)\n"
                  "30 IF K$<>\"\" THEN PRINT K$\n"
                  "40 IF C=1 THEN END\n"
                  "50 GOTO 10")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
