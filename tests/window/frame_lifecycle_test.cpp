// A window can be built and destroyed again and again in one process: every
// thread it starts is stopped and joined.
#include <filesystem>

#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

std::size_t thread_count() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

class FrameLifecycleTest : public WindowTest {};

TEST_F(FrameLifecycleTest, RepeatedWindowsLeaveNoThreadBehind) {
    // The first window starts what lives with the process (the audio device,
    // the toolkit's own threads).
    open_window();
    pump_until([&] { return frame->prompts_prepared.load() > 0; });
    close_window();
    pump_for(std::chrono::milliseconds(100));
    const std::size_t baseline = thread_count();
    for (int i = 0; i < 3; ++i) {
        open_window();
        // Close while the greeting may still be under way, and once after it.
        if (i == 1) pump_until([&] { return frame->prompts_prepared.load() > 0; });
        close_window();
    }
    EXPECT_TRUE(pump_until([&] { return thread_count() <= baseline; }, std::chrono::seconds(5)))
        << thread_count() << " threads, " << baseline << " before";
}

}  // namespace
}  // namespace tolvan::testing
