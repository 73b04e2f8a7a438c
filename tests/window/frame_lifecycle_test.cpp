// A window can be built and destroyed again and again in one process: every
// thread it starts is stopped and joined.
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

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
    pump_until([&] { return frame->console().prompts_prepared() > 0; });
    close_window();
    pump_for(std::chrono::milliseconds(100));
    const std::size_t baseline = thread_count();
    for (int i = 0; i < 3; ++i) {
        open_window();
        // Close while the greeting may still be under way, and once after it.
        if (i == 1) pump_until([&] { return frame->console().prompts_prepared() > 0; });
        close_window();
    }
    EXPECT_TRUE(pump_until([&] { return thread_count() <= baseline; }, std::chrono::seconds(5)))
        << thread_count() << " threads, " << baseline << " before";
}

// The toolkit runs posted calls and timers without catching: a failure in
// one (the start's own posted steps among them) is heard, and the window
// goes on instead of ending.
TEST_F(FrameLifecycleTest, FailureInAPostedCallIsHeardAndTheWindowGoesOn) {
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    frame->post([] { throw std::system_error(ENOENT, std::generic_category(), "/data/ram.dat"); });
    frame->post_delayed(10, [] { throw std::runtime_error("The table is damaged."); });
    EXPECT_TRUE(wait_for_spoken("ERROR: /data/ram.dat: No such file or directory"));
    EXPECT_TRUE(wait_for_spoken("ERROR: The table is damaged."));
    bool ran = false;
    frame->post([&] { ran = true; });
    EXPECT_TRUE(pump_until([&] { return ran; })) << "later calls still run";
    EXPECT_TRUE(frame->IsShown());
}

}  // namespace
}  // namespace tolvan::testing
