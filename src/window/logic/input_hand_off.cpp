/*
 * Passes typed lines to the thread waiting for them: to a running INPUT through a single slot, or
 * to the conversational loop through a queue. One mutex guards the shared state, and one condition
 * variable wakes both kinds of waiter. Queued lines are numbered, and a command key holds the
 * number reached when it was pressed, which keeps lines and commands in order. An INPUT calls
 * begin_input, wait_input_line and end_input in turn.
 */
#include "window/logic/input_hand_off.h"

#include <utility>

namespace tolvan {

// Both flags are kept by reference and must outlive this object.
InputHandOff::InputHandOff(std::atomic<bool>& inline_input_active, std::atomic<bool>& interpreter_is_running)
    : inline_input_active_(inline_input_active), interpreter_is_running_(interpreter_is_running) {}

InputHandOff::Owner InputHandOff::hand_off(std::string line, std::optional<std::string> pre_announce,
                                           std::shared_ptr<Event> speech_cut) {
    Owner owner;
    {
        std::lock_guard lock(mutex_);
        // Tested under the lock that begin_input holds while it empties the slot and raises the
        // flag, so a line cannot slip between those two steps and be lost.
        if (inline_input_active_.load()) {
            owner = Owner::Input;
            input_line_ = std::move(line);
            input_speech_cut_ = std::move(speech_cut);
        } else if (interpreter_is_running_.load()) {
            // A run without INPUT: the line is shown and never run.
            owner = Owner::Nobody;
        } else {
            owner = Owner::Conversational;
            loop_lines_.emplace_back(++handed_off_,
                                     LoopLine{std::move(line), std::move(pre_announce), std::move(speech_cut)});
        }
        // Unset until the loop first waits for a line; from then on every line handed off restarts
        // the time that loop_still_for measures.
        if (loop_moved_) loop_moved_ = std::chrono::steady_clock::now();
    }
    changed_.notify_all();
    return owner;
}

// Queues for the loop whatever the two flags say, unlike hand_off.
void InputHandOff::hand_off_edited(std::string line, std::shared_ptr<Event> speech_cut) {
    {
        std::lock_guard lock(mutex_);
        loop_lines_.emplace_back(++handed_off_, LoopLine{std::move(line), std::nullopt, std::move(speech_cut), true});
        if (loop_moved_) loop_moved_ = std::chrono::steady_clock::now();
    }
    changed_.notify_all();
}

std::optional<InputHandOff::LoopLine> InputHandOff::wait_loop_line() {
    std::unique_lock lock(mutex_);
    // Coming back for another line marks the previous one as finished, which lines_done_before
    // relies on.
    line_under_way_ = false;
    loop_moved_ = std::chrono::steady_clock::now();
    // A line waits behind a command key pressed before its Enter.
    changed_.wait(lock, [&] {
        return stopped_ || (!loop_lines_.empty() && (held_.empty() || loop_lines_.front().first <= *held_.begin()));
    });
    if (stopped_) return std::nullopt;
    taken_ = loop_lines_.front().first;
    LoopLine line = std::move(loop_lines_.front().second);
    loop_lines_.pop_front();
    line_under_way_ = true;
    loop_moved_ = std::chrono::steady_clock::now();
    return line;
}

std::uint64_t InputHandOff::hold_for_command() {
    std::lock_guard lock(mutex_);
    // The place is the number of the last line queued so far. It must be given back through
    // release_command, or later lines stay in the queue.
    held_.insert(handed_off_);
    return handed_off_;
}

bool InputHandOff::lines_done_before(std::uint64_t place) const {
    std::lock_guard lock(mutex_);
    return taken_ >= place && !line_under_way_;
}

bool InputHandOff::loop_still_for(std::chrono::steady_clock::time_point now, std::chrono::milliseconds still) const {
    std::lock_guard lock(mutex_);
    return loop_moved_ && now - *loop_moved_ >= still;
}

void InputHandOff::release_command(std::uint64_t place) {
    {
        std::lock_guard lock(mutex_);
        const auto found = held_.find(place);
        if (found != held_.end()) held_.erase(found);
    }
    changed_.notify_all();
}

std::size_t InputHandOff::queued_loop_lines() const {
    std::lock_guard lock(mutex_);
    return loop_lines_.size();
}

void InputHandOff::begin_input() {
    {
        std::lock_guard lock(mutex_);
        input_line_.reset();
        input_speech_cut_.reset();
        // Noted here and not when the wait starts, so a wake_input between the two calls still
        // ends the wait.
        input_request_wakeups_ = input_wakeups_;
        input_requested_ = true;
        inline_input_active_.store(true);
    }
    changed_.notify_all();
}

std::optional<std::string> InputHandOff::wait_input_line(const std::function<bool()>& still_waiting,
                                                         std::chrono::milliseconds poll) {
    std::unique_lock lock(mutex_);
    const std::uint64_t wakeups = input_request_wakeups_;
    for (;;) {
        // The slot is looked at after every slice, so a line handed off
        // between two slices is never missed.
        if (input_line_) {
            std::optional<std::string> line = std::move(input_line_);
            // A moved-from optional still holds a value, so the slot has to be emptied explicitly.
            input_line_.reset();
            std::shared_ptr<Event> cut = std::move(input_speech_cut_);
            input_speech_cut_.reset();
            // Released before the wait of up to 200 ms, which would otherwise block every
            // hand-off.
            lock.unlock();
            if (cut) cut->wait_for(std::chrono::milliseconds(200));
            return line;
        }
        // Comes after the look at the slot, so a line already there wins over a stop or a wake-up.
        if (stopped_ || input_wakeups_ != wakeups) return std::nullopt;
        // The callback runs unlocked and may call into this object. A line can arrive meanwhile,
        // so the slot is looked at again before giving up.
        lock.unlock();
        const bool go_on = !still_waiting || still_waiting();
        lock.lock();
        if (!go_on) {
            if (input_line_) continue;
            return std::nullopt;
        }
        changed_.wait_for(lock, poll);
    }
}

void InputHandOff::end_input() {
    std::lock_guard lock(mutex_);
    input_requested_ = false;
    inline_input_active_.store(false);
}

bool InputHandOff::input_requested() const {
    std::lock_guard lock(mutex_);
    return input_requested_;
}

void InputHandOff::wake_input() {
    {
        std::lock_guard lock(mutex_);
        ++input_wakeups_;
    }
    changed_.notify_all();
}

void InputHandOff::abort_pending() {
    {
        std::lock_guard lock(mutex_);
        input_line_.reset();
        input_speech_cut_.reset();
        loop_lines_.clear();
        // Discarded lines count as taken; otherwise lines_done_before would wait for lines that
        // never reach the loop.
        taken_ = handed_off_;
        ++input_wakeups_;
    }
    changed_.notify_all();
}

void InputHandOff::stop() {
    {
        std::lock_guard lock(mutex_);
        // Nothing here takes this back: from now on wait_loop_line returns none even with lines
        // queued.
        stopped_ = true;
    }
    changed_.notify_all();
}

}  // namespace tolvan
