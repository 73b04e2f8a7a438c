#pragma once
// The run loop's pace: chunks held to a running schedule of deadlines, one
// chunk duration apart, with a precise sleep instead of a spin, so that a
// paced program keeps its ceiling and costs little processor time.
#include <chrono>

namespace tolvan {

class RunPacer {
public:
    using Clock = std::chrono::steady_clock;

    // How far the loop may run ahead of its schedule before it sleeps; the
    // ceiling over a short window grows by this much.
    static constexpr std::chrono::nanoseconds AHEAD_MARGIN{1'000'000};
    // A sleep asks to wake this much before the deadline, so that a late
    // wake-up does not count as falling behind. Below the margin.
    static constexpr std::chrono::nanoseconds WAKE_EARLY{500'000};

    explicit RunPacer(std::chrono::nanoseconds chunk_duration) : chunk_duration_(chunk_duration) {}
    ~RunPacer();  // gives the thread its timer slack back
    RunPacer(const RunPacer&) = delete;
    RunPacer& operator=(const RunPacer&) = delete;

    // A chunk starts at `now` (after the pause wait). A loop behind its
    // schedule (the first chunk, or after a pause, a slow statement or a
    // stop in the debugger) restarts it from now, never running faster to
    // catch up.
    void chunk_started(Clock::time_point now);
    // The chunk has ended: sleeps when the loop is ahead of its schedule by
    // more than the margin.
    void chunk_ended();

private:
    void sleep_until(Clock::time_point wake);

    std::chrono::nanoseconds chunk_duration_;
    Clock::time_point deadline_ = Clock::time_point::min();  // of the chunk last started
    bool timer_slack_tried_ = false;
    long saved_timer_slack_ = 0;  // the thread's own, while ours is in force
};

}  // namespace tolvan
