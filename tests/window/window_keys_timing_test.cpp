// Figures, not checks of speed: how long a key takes from the simulated
// press to the key buffer, and how late the review's 50 ms wait really
// opens it, each 200 times, during a run that prints nothing and one that
// prints all the time. Disabled by default; run with
// --gtest_also_run_disabled_tests --gtest_filter='*WindowKeysTiming*'.
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "console/output_area.h"
#include "console/virtual_screen.h"
#include "window/support/program_run_fixture.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// Runs GUI events without the fixture's 2 ms naps, so that the figures are
// not rounded up by them.
bool busy_pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
    }
    return true;
}

void print_figures(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
    std::printf("%-44s n=%zu median %.2f ms, p95 %.2f ms, min %.2f ms, max %.2f ms\n", what, ms.size(), at(0.5),
                at(0.95), ms.front(), ms.back());
}

class WindowKeysTiming : public ProgramRunFixture {
protected:
    // A thread that notes the moment a condition first holds.
    struct Spy {
        std::atomic<bool> stop{false};
        std::atomic<double> seen{0.0};
        std::thread thread;
        Spy(std::function<bool()> condition) {
            thread = std::thread([this, condition] {
                while (!stop.load()) {
                    if (seen.load() == 0.0 && condition()) seen = seconds_now();
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                }
            });
        }
        ~Spy() {
            stop = true;
            thread.join();
        }
    };

    void start(const std::string& program) {
        open_ready();
        set_program(program);
        frame->runs().run_program();
        ASSERT_TRUE(wait_loop_running());
        ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    }

    void measure_store(const char* what) {
        std::vector<double> ms;
        for (int i = 0; i < 200; ++i) {
            Spy spy([&] {
                return frame->keyboard().key_buffered();
            });
            wxUIActionSimulator sim;
            const double t0 = seconds_now();
            sim.KeyDown(WXK_DELETE);
            ASSERT_TRUE(busy_pump_until([&] { return spy.seen.load() != 0.0; }, std::chrono::seconds(5)));
            ms.push_back((spy.seen.load() - t0) * 1000.0);
            sim.KeyUp(WXK_DELETE);
            ASSERT_EQ(frame->keyboard().get_key_buffer(), "\x07");
            pump_for(std::chrono::milliseconds(5));
        }
        print_figures(what, ms);
    }

    void measure_review_wait(const char* what) {
        std::vector<double> ms;
        for (int i = 0; i < 200; ++i) {
            Spy spy([&] { return frame->virtual_screen().active(); });
            wxUIActionSimulator sim;
            sim.KeyDown(WXK_UP);
            sim.KeyUp(WXK_UP);
            ASSERT_TRUE(busy_pump_until([&] { return spy.seen.load() != 0.0; }, std::chrono::seconds(5)));
            // Armed 50 ms before its deadline, on the GUI thread.
            ms.push_back((spy.seen.load() - (frame->virtual_screen().opening_deadline() - 0.05)) * 1000.0);
            sim.Char(WXK_ESCAPE);
            ASSERT_TRUE(pump_until([&] { return !frame->virtual_screen().active(); }));
            pump_for(std::chrono::milliseconds(20));
        }
        print_figures(what, ms);
    }
};

TEST_F(WindowKeysTiming, DISABLED_KeyToBufferAndReviewWaitIdleAndPrinting) {
    start("10 GOTO 10");
    measure_store("key-down to key buffer, idle run");
    measure_review_wait("review wait (50 ms), idle run");
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());

    set_program("10 I=I+1\n20 PRINT \"LINE\";I\n30 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    ASSERT_TRUE(pump_until([&] { return frame->output_area().output_screen_text().find("LINE 3") != std::string::npos; }));
    measure_store("key-down to key buffer, printing run");
    measure_review_wait("review wait (50 ms), printing run");
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

}  // namespace
}  // namespace tolvan::testing
