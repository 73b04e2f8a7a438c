#pragma once
// The input hand-off: how a line ended with Enter in the input field reaches
// the thread that reads it. A line belongs to the reader that owned the field
// when Enter was pressed: a program's INPUT, the conversational loop, or,
// during a run without INPUT, nobody. Lines for the loop queue up in order,
// so a line typed while the loop still runs the previous one is not lost.
// A command key waits its turn here too: it acts once the lines typed
// before it are done, and lines typed after it wait until it has acted.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/event.h"

namespace tolvan {

class InputHandOff {
public:
    enum class Owner { Conversational, Input, Nobody };

    // One line for the loop. `pre_announce` is the phrase a menu command
    // leaves to be spoken before the line runs.
    struct LoopLine {
        std::string text;
        std::optional<std::string> pre_announce;
        // Set once the Enter click has cut the speech under way; the line
        // runs after it, so that cut never falls on the line's own output.
        std::shared_ptr<Event> speech_cut;
        // A program line corrected after EDIT: run without being shown
        // again, its errors dropped, then the prompt.
        bool edited = false;
    };

    // The window's flags; the hand-off reads them to decide the owner.
    InputHandOff(std::atomic<bool>& inline_input_active, std::atomic<bool>& interpreter_is_running);

    // GUI thread: Enter, or a menu command that injects its command word.
    // Returns who took the line.
    Owner hand_off(std::string line, std::optional<std::string> pre_announce = std::nullopt,
                   std::shared_ptr<Event> speech_cut = nullptr);

    // GUI thread: Enter at the end of a line edit. The line always goes to
    // the loop, whatever the flags say (Enter has just cleared them).
    void hand_off_edited(std::string line, std::shared_ptr<Event> speech_cut = nullptr);

    // The conversational loop: blocks until a line for it comes or stop()
    // is called (then nothing). Lines come in the order they were handed off;
    // one handed off after a held command waits until that is released.
    // Calling it again means the line taken last is done with.
    std::optional<LoopLine> wait_loop_line();
    // Lines waiting for the loop (tests, the busy indicator).
    std::size_t queued_loop_lines() const;

    // A program's INPUT: begin_input() makes INPUT the owner of the next
    // line and forgets an older answer; wait_input_line() waits in slices
    // of `poll` while `still_waiting()` holds and returns the line, or
    // nothing when the wait was ended without one (a stop, an interrupt,
    // an abort). A wake-up that comes after begin_input(), while the
    // prompt is still being spoken, ends the wait that follows as well.
    // The line is returned once Enter's click has cut the speech under way
    // (at most 0.2 s), so the cut never falls on what the program says next.
    // end_input() gives the field back.
    void begin_input();
    std::optional<std::string> wait_input_line(const std::function<bool()>& still_waiting,
                                               std::chrono::milliseconds poll = std::chrono::milliseconds(50));
    void end_input();
    // True from begin_input() to end_input(): an INPUT statement is asking.
    bool input_requested() const;
    // Ends a waiting INPUT without a line (the interrupt of a run).
    void wake_input();

    // ---- command keys in the order they were typed (GUI thread)
    // A command key's place: after every line handed off so far. Lines
    // handed off from now on wait until release_command(place).
    std::uint64_t hold_for_command();
    // True once every line handed off before `place` has been taken and
    // done with.
    bool lines_done_before(std::uint64_t place) const;
    // True when no line has been handed off, taken or done with for
    // `still`: a line that waits for the user or runs on must not hold a
    // command for good. Before the loop first waits for a line it is never
    // still.
    bool loop_still_for(std::chrono::steady_clock::time_point now, std::chrono::milliseconds still) const;
    // The command has acted: the lines after it may be taken.
    void release_command(std::uint64_t place);

    // Drops the hand-off pending now: the answer waiting for INPUT and the
    // loop's lines handed off so far. Later lines are kept.
    void abort_pending();

    // Ends every wait for good (the window is going away).
    void stop();

private:
    std::atomic<bool>& inline_input_active_;
    std::atomic<bool>& interpreter_is_running_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Each loop line with its number in the order of the hand-offs.
    std::deque<std::pair<std::uint64_t, LoopLine>> loop_lines_;
    std::uint64_t handed_off_ = 0;  // the number of the latest loop line
    std::uint64_t taken_ = 0;       // every line up to this one was taken or dropped
    bool line_under_way_ = false;   // the loop is not yet done with the line taken last
    std::multiset<std::uint64_t> held_;  // places of the commands still to act
    // The latest hand-off, take or end of a line; none before the loop
    // first waits.
    std::optional<std::chrono::steady_clock::time_point> loop_moved_;
    std::optional<std::string> input_line_;
    // Enter's click, which cuts the speech under way once the sound worker
    // takes it: INPUT waits for it (briefly) before the program speaks on.
    std::shared_ptr<Event> input_speech_cut_;
    std::uint64_t input_wakeups_ = 0;  // counts wake_input() and abort_pending() calls
    std::uint64_t input_request_wakeups_ = 0;  // the count when the line was requested
    bool input_requested_ = false;
    bool stopped_ = false;
};

}  // namespace tolvan
