#pragma once
// Delayed calls on the GUI thread: each is a one-shot toolkit timer created
// on the GUI thread. Destroying the owner cancels the calls still pending.
#include <functional>
#include <map>
#include <memory>

namespace tolvan {

class OneShotTimers {
public:
    OneShotTimers();
    ~OneShotTimers();
    // GUI thread only.
    void start(int ms, std::function<void()> fn);

private:
    class Timer;
    void finished(int id);

    std::map<int, std::unique_ptr<Timer>> timers_;
    int next_id_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace tolvan
