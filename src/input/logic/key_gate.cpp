#include "input/logic/key_gate.h"

namespace tolvan {

bool KeyGate::place_begins(std::uint32_t now, bool dropped) {
    if (!holding_) drop_heard_ = false;
    holding_ = true;
    last_ = now;
    if (!dropped || drop_heard_) return false;
    drop_heard_ = true;
    return true;
}

KeyGate::Verdict KeyGate::key_down(std::uint32_t at) {
    if (!holding_) return Verdict::take;
    // The clock wraps: the difference as a signed span.
    const auto since = static_cast<std::int32_t>(at - last_);
    if (since >= kPauseMs) {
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
