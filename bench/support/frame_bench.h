#pragma once
// What the window benchmarks share: a wx application without a frame of its
// own, an event pump with a time limit, and the report of median, min and
// max.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "speech/request_trace.h"

class wxWindow;

namespace tolvan {
class MyFrame;
}

namespace tolvan::bench {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0, Clock::time_point t1 = Clock::now());

// Runs GTK's and wx's pending events until `done` or `limit_ms` passed.
bool pump_until(const std::function<bool()>& done, double limit_ms);

// Runs `fn` `times` times and gives each run's milliseconds.
std::vector<double> time_each(int times, const std::function<void()>& fn);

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
// Gives `window` the X input focus: no window manager runs under Xvfb, and
// XTest keys go to the focused window.
void give_x_focus(wxWindow& window);
// The speech requests the worker takes while this lives, the speech stop
// left out: how many, and when the last one was taken.
class HeardSpeech {
public:
    HeardSpeech();
    long count() const { return count_.load(); }
    Clock::time_point last() const { return Clock::time_point(Clock::duration(last_.load())); }

private:
    std::atomic<long> count_{0};
    std::atomic<Clock::rep> last_{0};
    tolvan::TraceListenerHandle listener_;
};
// A bench window on screen with the X focus, in editor mode with `program`
// in the editor and the editor focused.
tolvan::MyFrame* open_editor_bench_frame(const std::string& program);
// Presses the key through XTest `presses` times, `before` setting the caret
// up each time, and times each press to the first speech taken after it.
std::vector<double> time_key_to_speech(tolvan::MyFrame& frame, HeardSpeech& heard, int key, int modifiers,
                                       int presses, const std::function<void()>& before);
// Closes the window and lets its teardown run.
void close_bench_frame(tolvan::MyFrame* frame);
// Ends the application and removes the private home.
void end_frame_bench(const std::filesystem::path& home);

}  // namespace tolvan::bench
