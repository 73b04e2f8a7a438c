/*
 * Keeps each pending call as a timer in a map under its own id. A timer that fires queues its
 * removal on the application's event loop, then runs its function.
 */
#include "window/one_shot_timers.h"

#include <wx/app.h>
#include <wx/timer.h>

namespace tolvan {

class OneShotTimers::Timer : public wxTimer {
public:
    Timer(OneShotTimers& owner, int id, std::function<void()> fn) : owner_(owner), id_(id), fn_(std::move(fn)) {}
    void Notify() override {
        // Moved to a local, and the removal queued before the call, so that nothing of this object
        // is needed if the function destroys the owner.
        std::function<void()> fn = std::move(fn_);
        // The timer object goes away after this notification, not inside it.
        std::weak_ptr<bool> alive = owner_.alive_;
        OneShotTimers* owner = &owner_;
        const int id = id_;
        wxTheApp->CallAfter([alive, owner, id] {
            if (auto a = alive.lock()) owner->finished(id);
        });
        if (fn) fn();
    }

private:
    OneShotTimers& owner_;
    int id_;
    std::function<void()> fn_;
};

OneShotTimers::OneShotTimers() : alive_(std::make_shared<bool>(true)) {}

OneShotTimers::~OneShotTimers() {
    // Makes alive.lock() fail in removals still queued, which would otherwise reach a destroyed
    // owner.
    alive_.reset();
    for (auto& [id, timer] : timers_) timer->Stop();
}

void OneShotTimers::start(int ms, std::function<void()> fn) {
    const int id = next_id_++;
    auto timer = std::make_unique<Timer>(*this, id, std::move(fn));
    timer->StartOnce(ms < 1 ? 1 : ms);
    timers_.emplace(id, std::move(timer));
}

void OneShotTimers::finished(int id) { timers_.erase(id); }

}  // namespace tolvan
