// Waiting for a completion off the GUI thread, then acting on it there.
#include <thread>

#include <wx/app.h>

#include "app/my_frame.h"

namespace tolvan {

void MyFrame::post_when_set(std::shared_ptr<Event> done, std::optional<double> limit_seconds,
                            std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    std::thread([done = std::move(done), limit_seconds, alive, gate = post_gate_, fn = std::move(fn)]() mutable {
        if (limit_seconds) done->wait_for_seconds(*limit_seconds);
        else done->wait();
        // The window may be gone by now: post only while its gate is open,
        // and then only through the weak guard.
        std::lock_guard lock(gate->mutex);
        if (!gate->open || !wxTheApp) return;
        wxTheApp->CallAfter([alive, fn = std::move(fn)] {
            auto a = alive.lock();
            if (a && *a) fn();
        });
    }).detach();
}

}  // namespace tolvan
