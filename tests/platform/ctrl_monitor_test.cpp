// The Ctrl monitor: one call per press, a held key not repeating, and the
// first reading either a press or only the state a press must change.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/ctrl_monitor.h"

namespace tolvan {
namespace {

using std::chrono::milliseconds;

class SharedCtrl : public CtrlKeyProbe {
public:
    explicit SharedCtrl(std::shared_ptr<std::atomic<bool>> down) : down_(std::move(down)) {}
    bool ctrl_down() override { return down_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> down_;
};

// Presses seen while Ctrl is held from the start, then released, then
// pressed anew, then held.
int presses(CtrlMonitor::FirstReading first) {
    auto down = std::make_shared<std::atomic<bool>>(true);
    std::atomic<int> count{0};
    std::atomic<bool> active{false};
    {
        CtrlMonitor monitor(active, std::make_unique<SharedCtrl>(down), [&] { ++count; }, first);
        EXPECT_TRUE(active.load());
        std::this_thread::sleep_for(milliseconds(80));
        *down = false;
        std::this_thread::sleep_for(milliseconds(60));
        *down = true;
        std::this_thread::sleep_for(milliseconds(80));
    }
    EXPECT_FALSE(active.load());
    // Ended: later presses reach nobody.
    *down = false;
    std::this_thread::sleep_for(milliseconds(30));
    *down = true;
    std::this_thread::sleep_for(milliseconds(30));
    return count.load();
}

TEST(CtrlMonitor, AKeyHeldFromBeforeCountsOnlyWhenAskedTo) {
    EXPECT_EQ(presses(CtrlMonitor::FirstReading::counts_as_press), 2);
    EXPECT_EQ(presses(CtrlMonitor::FirstReading::is_previous), 1);
}

}  // namespace
}  // namespace tolvan
