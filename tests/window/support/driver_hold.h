#pragma once
// Holds the interpreter's driver lock from a thread of its own, as a
// command still executing on the loop would, until released.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tolvan::testing {

class DriverHold {
public:
    explicit DriverHold(std::mutex& driver) {
        thread_ = std::thread([this, &driver] {
            std::unique_lock held(driver);
            std::unique_lock lock(mutex_);
            holding_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return holding_; });
    }
    DriverHold(const DriverHold&) = delete;
    DriverHold& operator=(const DriverHold&) = delete;
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    ~DriverHold() { release(); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool released_ = false;
    std::thread thread_;
};

}  // namespace tolvan::testing
