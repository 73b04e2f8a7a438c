#pragma once
// An unbounded queue whose get() blocks until an item arrives.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace tolvan {

// Which items puts() counts: by default every one.
struct CountsEveryItem {
    template <class U>
    bool operator()(const U&) const { return true; }
};

template <class T, class Counts = CountsEveryItem>
class BlockingQueue {
public:
    void put(T item) {
        {
            std::lock_guard lock(mutex_);
            if (Counts{}(item)) ++puts_;
            items_.push_back(std::move(item));
        }
        cv_.notify_one();
    }
    T get() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return !items_.empty(); });
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    template <class Rep, class Period>
    std::optional<T> get_for(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, timeout, [&] { return !items_.empty(); })) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    std::optional<T> try_get() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    bool empty() const { std::lock_guard lock(mutex_); return items_.empty(); }
    std::size_t size() const { std::lock_guard lock(mutex_); return items_.size(); }
    // How many items `Counts` counts were ever put: unlike the size, it does
    // not fall when a consumer takes one, so a caller can tell whether
    // anything came since.
    std::uint64_t puts() const { std::lock_guard lock(mutex_); return puts_; }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<T> items_;
    std::uint64_t puts_ = 0;
};

}  // namespace tolvan
