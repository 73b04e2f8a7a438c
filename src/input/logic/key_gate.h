#pragma once
// Keys typed before the user could hear where they would land. A place the
// user did not open with a key of their own (where a run's end leaves them
// outside the input field, the start-up screen or close question the end
// brings) takes a key only once the typing has paused since it began: the
// key must go down at least kPauseMs after the place began and after the
// key before it. Until one does, keys are dropped, and the first drop is
// heard. Times are the key clock's milliseconds (the display's, which wraps).
#include <cstdint>
#include <optional>

namespace tolvan {

class KeyGate {
public:
    // Twice the gap between the keys of a person typing on (150-250 ms): a
    // key after it answers what the user has heard.
    static constexpr std::int32_t kPauseMs = 500;

    enum class Verdict { take, drop, drop_heard };
    // A place that is a box still to come takes no key before it opens.
    // Its words come before the box (a question said, then shown), or the
    // box opens and then speaks (a menu, after its opening sound): then the
    // place begins as its words begin, or as it opens when it has none.
    enum class Box { none, words_first, words_after_open };

    // A place begins at `now`; `dropped` keys were already dropped for it
    // (the ones the run never read). True when that drop is to be heard now.
    bool place_begins(std::uint32_t now, bool dropped, Box box = Box::none);
    // The box the place waits for opens at `now`; a key that went down
    // before that is dropped, whenever it arrives.
    void box_opens(std::uint32_t now);
    // The box the place waited for began to speak at `now`.
    void box_words_begin(std::uint32_t now);
    // The box did not come: the place begins at `now` as an ordinary one.
    void box_wait_over(std::uint32_t now);
    bool awaiting_box() const { return holding_ && box_ != Box::none && !opened_at_; }
    // A key went down at `at`.
    Verdict key_down(std::uint32_t at);
    bool holding() const { return holding_; }

private:
    // The place begins at `now` unless a later key moved its start on.
    void place_begins_again(std::uint32_t now);

    bool holding_ = false;
    // The keys dropped since the gate began holding were heard (one tone
    // for keys typed together, however many places they ran into).
    bool drop_heard_ = false;
    // When the place began, or the last key dropped since.
    std::uint32_t last_ = 0;
    // The box the place waits for; none once the place has begun whole
    // (its box open, and a box that speaks after opening has spoken).
    Box box_ = Box::none;
    std::optional<std::uint32_t> opened_at_;
};

// The display's clock for a display that cannot be asked its time (not X):
// each key carries the display's time it went down and arrives a moment
// later by the steady clock; the key that arrived soonest gives the offset.
class DisplayClockEstimate {
public:
    void key_arrived(std::uint32_t display_time, std::uint32_t steady_now);
    // The display's time at `steady_now`; none before a key has arrived.
    std::optional<std::uint32_t> display_time_at(std::uint32_t steady_now) const;

private:
    std::optional<std::uint32_t> offset_;  // display minus steady, wrapping
};

}  // namespace tolvan
