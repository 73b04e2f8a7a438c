#pragma once
// Watches Ctrl while a box or an announcement has the keyboard: each press
// (a change from up to down) calls `on_press` once. Polls every 10 ms on its
// own thread while `active` is set.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/ctrl_key_probe.h"

namespace tolvan {

class CtrlMonitor {
public:
    // How the first reading counts: a Ctrl already down as a press, or only
    // as the state a press must change (a Ctrl held from before then stops
    // nothing until it is pressed anew).
    enum class FirstReading { counts_as_press, is_previous };

    CtrlMonitor(std::atomic<bool>& active, std::unique_ptr<CtrlKeyProbe> probe, std::function<void()> on_press,
                FirstReading first = FirstReading::counts_as_press);
    // Clears the flag and waits for the thread, which ends within one poll.
    ~CtrlMonitor();
    CtrlMonitor(const CtrlMonitor&) = delete;
    CtrlMonitor& operator=(const CtrlMonitor&) = delete;

private:
    std::atomic<bool>& active_;
    std::thread thread_;
};

}  // namespace tolvan
