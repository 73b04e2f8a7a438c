#pragma once
// A settable flag that threads can wait on.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tolvan {

class Event {
public:
    // Notifies under the lock: a waiter that wakes may destroy the event at
    // once, so set() must not touch it after unlocking.
    void set() {
        std::lock_guard lock(mutex_);
        flag_ = true;
        cv_.notify_all();
    }
    void clear() { std::lock_guard lock(mutex_); flag_ = false; }
    bool is_set() const { std::lock_guard lock(mutex_); return flag_; }
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return flag_; });
    }
    // True when the flag was set before the time ran out.
    template <class Rep, class Period>
    bool wait_for(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return flag_; });
    }
    bool wait_for_seconds(double seconds) {
        return wait_for(std::chrono::duration<double>(seconds));
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool flag_ = false;
};

}  // namespace tolvan
