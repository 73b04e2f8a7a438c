#pragma once
// An unbounded queue whose get() blocks until an item arrives.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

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
    // Puts an item back before every waiting one, as if never taken: it
    // does not count as a new put.
    void put_front(T item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_front(std::move(item));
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
    // Waits at most `timeout` for an item that `pick` chooses: given the
    // waiting items in order, it returns the index of the one to take, or
    // none to take nothing yet. It is asked again at each put and, for what
    // it reads besides the items, every `recheck`.
    template <class Rep, class Period, class Rep2, class Period2, class Pick>
    std::optional<T> get_picked_for(std::chrono::duration<Rep, Period> timeout,
                                    std::chrono::duration<Rep2, Period2> recheck, Pick pick) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!items_.empty()) {
                if (const std::optional<std::size_t> at = pick(std::as_const(items_)); at && *at < items_.size()) {
                    T item = std::move(items_[*at]);
                    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*at));
                    return item;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return std::nullopt;
            const auto slice = items_.empty() ? deadline - now : std::min<std::chrono::steady_clock::duration>(
                                                                     deadline - now, recheck);
            cv_.wait_for(lock, slice);
        }
    }
    // True when a waiting item satisfies `pred`.
    template <class Pred>
    bool any_waiting(Pred pred) const {
        std::lock_guard lock(mutex_);
        for (const T& item : items_)
            if (pred(item)) return true;
        return false;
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
