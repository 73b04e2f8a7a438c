#pragma once
// When the user last came back from a box, the menus or the virtual
// screen. The words that answer the return are put a moment after the
// place lets go of the keyboard; a program waits that moment, so that
// they come first and are not cut by its next line.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace tolvan {

class ReturnMark {
public:
    // Any thread.
    void mark() { at_ns_.store(now_ns()); }
    bool within(std::chrono::milliseconds span) const {
        const std::int64_t at = at_ns_.load();
        return at != kNever && now_ns() - at < std::chrono::nanoseconds(span).count();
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
