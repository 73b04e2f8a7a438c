#pragma once
// What the window benchmarks share: a wx application without a frame of its
// own, an event pump with a time limit, and the report of median, min and
// max.
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace tolvan {
class MyFrame;
}

namespace tolvan::bench {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0, Clock::time_point t1 = Clock::now());

// Runs GTK's and wx's pending events until `done` or `limit_ms` passed.
bool pump_until(const std::function<bool()>& done, double limit_ms);

// One line: what, median, min, max and the number of samples.
void report(const char* what, std::vector<double> v);

// A private home and settings folder (named after `tag`), the staged
// program folder, English, and a running wx application. Returns the home
// (the caller removes it), or an empty path (after a message) when there is
// no display.
std::filesystem::path start_frame_bench(int& argc, char** argv, const char* tag);

// A main window with the recording speech backend, no start boxes and no
// greeting pause, returned once its first prompt is ready and its greeting
// has been spoken.
tolvan::MyFrame* open_bench_frame();
// Closes the window and lets its teardown run.
void close_bench_frame(tolvan::MyFrame* frame);
// Ends the application and removes the private home.
void end_frame_bench(const std::filesystem::path& home);

}  // namespace tolvan::bench
