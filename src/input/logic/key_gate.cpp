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

}  // namespace tolvan
