#include "input/logic/key_gate.h"

namespace tolvan {

namespace {
// The clock wraps: the difference as a signed span.
std::int32_t span(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }
}  // namespace

bool KeyGate::place_begins(std::uint32_t now, bool dropped, Box box) {
    if (!holding_) drop_heard_ = false;
    holding_ = true;
    last_ = now;
    box_ = box;
    opened_at_.reset();
    if (!dropped || drop_heard_) return false;
    drop_heard_ = true;
    return true;
}

void KeyGate::place_begins_again(std::uint32_t now) {
    if (span(last_, now) > 0) last_ = now;
}

void KeyGate::box_opens(std::uint32_t now) {
    if (!awaiting_box()) return;
    opened_at_ = now;
    if (box_ == Box::words_first) {
        box_ = Box::none;
        return;
    }
    place_begins_again(now);
}

void KeyGate::box_words_begin(std::uint32_t now) {
    if (!holding_ || box_ != Box::words_after_open || !opened_at_) return;
    box_ = Box::none;
    place_begins_again(now);
}

void KeyGate::box_wait_over(std::uint32_t now) {
    if (!awaiting_box()) return;
    box_ = Box::none;
    place_begins_again(now);
}

KeyGate::Verdict KeyGate::key_down(std::uint32_t at) {
    if (!holding_) return Verdict::take;
    const std::int32_t since = span(last_, at);
    // Before its box is open a place answers nothing: the key is one the
    // user typed on through the words, whenever it arrives.
    const bool before_box = opened_at_ ? span(*opened_at_, at) < 0 : box_ != Box::none;
    if (since >= kPauseMs && !before_box) {
        holding_ = false;
        return Verdict::take;
    }
    // A key that went down before the place began (it waited while the
    // window was busy) leaves the place's start as it is.
    if (since > 0) last_ = at;
    if (drop_heard_) return Verdict::drop;
    drop_heard_ = true;
    return Verdict::drop_heard;
}

void DisplayClockEstimate::key_arrived(std::uint32_t display_time, std::uint32_t steady_now) {
    const std::uint32_t offset = display_time - steady_now;
    // A later arrival gives a smaller offset: keep the largest.
    if (!offset_ || static_cast<std::int32_t>(offset - *offset_) > 0) offset_ = offset;
}

std::optional<std::uint32_t> DisplayClockEstimate::display_time_at(std::uint32_t steady_now) const {
    if (!offset_) return std::nullopt;
    return steady_now + *offset_;
}

}  // namespace tolvan
