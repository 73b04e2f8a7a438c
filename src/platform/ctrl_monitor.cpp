/*
 * Turns a polled key state into one call per press, on a thread that runs until the shared flag is
 * cleared. The thread uses the caller's flag by reference, so the flag must outlive the monitor. A
 * missing or throwing probe reads as key up.
 */
#include "platform/ctrl_monitor.h"

#include <chrono>

namespace tolvan {

namespace {
bool read_ctrl(CtrlKeyProbe* probe) {
    try {
        return probe && probe->ctrl_down();
    } catch (...) {
        return false;
    }
}
}  // namespace

CtrlMonitor::CtrlMonitor(std::atomic<bool>& active, std::unique_ptr<CtrlKeyProbe> probe,
                         std::function<void()> on_press, FirstReading first)
    : active_(active) {
    // Set before the thread starts, or its loop could end at once.
    active_ = true;
    thread_ = std::thread([&active = active_, probe = std::move(probe), on_press = std::move(on_press), first] {
        bool was_down = first == FirstReading::is_previous && read_ctrl(probe.get());
        while (active.load()) {
            const bool down = read_ctrl(probe.get());
            if (down && !was_down) {
                try {
                    on_press();
                } catch (...) {
                }
            }
            was_down = down;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

CtrlMonitor::~CtrlMonitor() {
    active_ = false;
    if (thread_.joinable()) thread_.join();
}

}  // namespace tolvan
