#pragma once
// A moment that one thread marks and others compare against: when the user
// last came back from a box, when a box opened, when the user's own words
// were last given the voice. The words that answer a return are put a
// moment after the place lets go of the keyboard; a program waits that
// moment, so that they come first and are not cut by its next line.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace tolvan {

class MomentMark {
public:
    // Any thread.
    void mark() { at_ns_.store(now_ns()); }
    // Any thread: as if never marked.
    void clear() { at_ns_.store(kNever); }
    bool within(std::chrono::milliseconds span) const {
        const std::int64_t at = at_ns_.load();
        return at != kNever && now_ns() - at < std::chrono::nanoseconds(span).count();
    }
    // Marked, and later than `other` (or `other` never was).
    bool after(const MomentMark& other) const {
        const std::int64_t at = at_ns_.load();
        return at != kNever && at >= other.at_ns_.load();
    }

private:
    static constexpr std::int64_t kNever = INT64_MIN;
    static std::int64_t now_ns() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::atomic<std::int64_t> at_ns_{kNever};
};

}  // namespace tolvan
