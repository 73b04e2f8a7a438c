#include "engine/run_pacing.h"

#include <sys/prctl.h>
#include <time.h>

namespace tolvan {
namespace {

// The default slack (50 us) would make every wake-up that much later.
constexpr unsigned long PACED_TIMER_SLACK_NS = 1'000;

}  // namespace

RunPacer::~RunPacer() {
    if (saved_timer_slack_ > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(saved_timer_slack_), 0, 0, 0);
}

void RunPacer::chunk_started(Clock::time_point now) {
    if (now > deadline_) deadline_ = now;
    deadline_ += chunk_duration_;
}

void RunPacer::chunk_ended() {
    if (deadline_ - Clock::now() > AHEAD_MARGIN) sleep_until(deadline_ - WAKE_EARLY);
}

void RunPacer::sleep_until(Clock::time_point wake) {
    if (!timer_slack_tried_) {
        // Only a run that sleeps changes the thread's slack, and only for the
        // run: the same thread may go on to wait for other things.
        timer_slack_tried_ = true;
        const long own = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (own > 0 && prctl(PR_SET_TIMERSLACK, PACED_TIMER_SLACK_NS, 0, 0, 0) == 0) saved_timer_slack_ = own;
    }
    // steady_clock is CLOCK_MONOTONIC here. The clock is read again after
    // every return, so an interrupted or failed sleep never wakes the loop
    // early.
    const auto since_boot = std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch());
    timespec at{};
    at.tv_sec = static_cast<time_t>(since_boot.count() / 1'000'000'000);
    at.tv_nsec = static_cast<long>(since_boot.count() % 1'000'000'000);
    while (Clock::now() < wake) clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

}  // namespace tolvan
