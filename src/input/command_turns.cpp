#include "input/command_turns.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "window/logic/input_hand_off.h"
#include "window/window_services.h"

namespace tolvan {
namespace {

constexpr int kCheckMs = 5;
// A loop that has been this long on one line without taking or ending any
// (a typed INPUT, a loop that runs on) no longer holds a command back.
constexpr std::chrono::milliseconds kStillLimit{1000};

}  // namespace

CommandTurns::CommandTurns(WindowServices& window, InputHandOff& hand_off) : window_(window), hand_off_(hand_off) {}

bool CommandTurns::loop_still() const { return hand_off_.loop_still_for(std::chrono::steady_clock::now(), kStillLimit); }

void CommandTurns::run_in_turn(std::function<void()> command) {
    const std::uint64_t place = hand_off_.hold_for_command();
    // At once only when no line has reached the loop since the last turn
    // taken: a line the loop is done with may still have calls posted to
    // this thread (the editor's new text) that must run first.
    if (waiting_.empty() && !acting_ && place <= posted_through_ &&
        (hand_off_.lines_done_before(place) || loop_still())) {
        hand_off_.release_command(place);
        command();
        return;
    }
    waiting_.push_back(Waiting{place, std::move(command), false});
    check();
}

void CommandTurns::schedule_check() {
    if (check_scheduled_) return;
    check_scheduled_ = true;
    window_.post_delayed(kCheckMs, [this] {
        check_scheduled_ = false;
        check();
    });
}

void CommandTurns::check() {
    if (acting_ || waiting_.empty()) return;
    const bool done = hand_off_.lines_done_before(waiting_.front().place);
    if (!done && !loop_still()) {
        schedule_check();
        return;
    }
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    next.lines_done = done;
    acting_ = true;
    // Posted, not run from the timer: it then comes after every call the
    // loop posted while it was on the lines before it (the editor's text,
    // the prompt).
    window_.post([this, next = std::move(next)]() mutable { act(std::move(next)); });
}

void CommandTurns::act(Waiting waiting) {
    struct Ended {
        CommandTurns& turns;
        std::uint64_t place;
        ~Ended() {
            turns.hand_off_.release_command(place);
            turns.acting_ = false;
            if (!turns.waiting_.empty()) turns.schedule_check();
        }
    } ended{*this, waiting.place};
    if (waiting.lines_done) posted_through_ = std::max(posted_through_, waiting.place);
    waiting.command();
}

}  // namespace tolvan
