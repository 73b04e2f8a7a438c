// The spoken error box: spoken first as one blocking request, then shown,
// then the speech cut off; an owner without speech gets a silent box, and a
// speech worker that never answers holds the box back only for the bounded
// wait.
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>

#include "window/accessible_error.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using Clock = std::chrono::steady_clock;

class AccessibleErrorTest : public WindowTest {
protected:
    // The window with its greeting over, so that the box's requests are the
    // only ones that follow.
    void open_quiet_window() {
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(std::chrono::milliseconds(150));
    }
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
};

struct BoxCase {
    const char* message;
    std::optional<std::string> title;
    const char* caption;
    const char* request;
};

TEST_F(AccessibleErrorTest, SpeaksThenShowsThenInterrupts) {
    open_quiet_window();
    const std::vector<BoxCase> cases = {
        {"Cannot open the file", std::nullopt, "Error", "SPEAK_BLOCKING@56 Error. Cannot open the file. Press Enter."},
        {"Unable to check for updates: timed out", std::string("Update"), "Update",
         "SPEAK_BLOCKING@56 Update. Unable to check for updates: timed out. Press Enter."},
        // A message with a stop of its own gets no second one.
        {"Error downloading or launching the installer: Automatic installation of updates is not supported on "
         "this system.",
         std::string("Update"), "Update",
         "SPEAK_BLOCKING@56 Update. Error downloading or launching the installer: Automatic installation of updates "
         "is not supported on this system. Press Enter."},
        {"Is the disk full?", std::nullopt, "Error", "SPEAK_BLOCKING@56 Error. Is the disk full? Press Enter."},
    };
    for (const BoxCase& c : cases) {
        const std::size_t before = requests().size();
        ModalAnswerer answerer(wxID_OK);
        std::vector<std::string> at_show;
        std::vector<std::string> voiced_at_show;
        answerer.on_shown([&](wxDialog&) {
            at_show = requests_since(before);
            voiced_at_show = spoken();
        });
        frame->show_error_dialog(c.message, c.title);

        ASSERT_EQ(answerer.seen().size(), 1u) << c.message;
        const ModalAnswerer::Seen& box = answerer.seen()[0];
        EXPECT_EQ(box.title, c.caption);
        EXPECT_EQ(box.message, c.message);
        EXPECT_TRUE(box.style & wxICON_ERROR);
        EXPECT_TRUE(box.style & wxOK);
        EXPECT_FALSE(box.style & wxCANCEL);
        EXPECT_EQ(box.result, wxID_OK);

        // The speech was taken, and had reached the voice, before the box
        // was shown; nothing was cut off yet.
        EXPECT_EQ(at_show, std::vector<std::string>{c.request});
        const std::string voiced = std::string(c.request).substr(std::string("SPEAK_BLOCKING@56 ").size());
        EXPECT_TRUE(std::any_of(voiced_at_show.begin(), voiced_at_show.end(),
                                [&](const std::string& v) { return v.find(voiced) != std::string::npos; }));

        ASSERT_TRUE(pump_until([&] { return requests_since(before).size() >= 2; }));
        pump_for(std::chrono::milliseconds(50));
        EXPECT_EQ(requests_since(before), (std::vector<std::string>{c.request, "INTERRUPT"}));
    }
}

TEST_F(AccessibleErrorTest, OwnerWithoutSpeechGetsASilentBox) {
    open_quiet_window();
    const std::size_t before = requests().size();
    ModalAnswerer answerer(wxID_OK);
    // The panel carries no speech of its own.
    show_accessible_error(frame->panel, "Help file not found: index.html");
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Error");
    EXPECT_EQ(answerer.seen()[0].message, "Help file not found: index.html");
    pump_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(requests_since(before).empty());
}

// A worker that never takes the request: the box comes after the bounded
// wait, and the stop signal and INTERRUPT still follow it.
TEST(AccessibleErrorGone, WorkerThatNeverAnswersDelaysTheBoxOnlyForTheWait) {
    SpeechQueue queue;
    Event interrupt;
    ModalAnswerer answerer(wxID_OK);
    std::size_t queued_at_show = 0;
    bool interrupted_at_show = true;
    answerer.on_shown([&](wxDialog&) {
        queued_at_show = queue.size();
        interrupted_at_show = interrupt.is_set();
    });
    const auto start = Clock::now();
    show_accessible_error(nullptr, OwnerSpeech{&queue, &interrupt}, "Disk full.");
    const auto elapsed = Clock::now() - start;

    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(queued_at_show, 1u);
    EXPECT_FALSE(interrupted_at_show);
    EXPECT_TRUE(interrupt.is_set());
    // The wait is the Part's 2.0 s: long enough for a live worker, bounded
    // for a dead one.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1950));
    EXPECT_LT(elapsed, std::chrono::seconds(10));

    auto first = queue.try_get();
    ASSERT_TRUE(first);
    auto* speak = std::get_if<SpeakBlocking>(&*first);
    ASSERT_NE(speak, nullptr);
    ASSERT_TRUE(speak->text);
    EXPECT_EQ(speak->text->text, "Error. Disk full. Press Enter.");
    EXPECT_EQ(speak->pitch_period, 56);
    ASSERT_TRUE(speak->completion_event);
    EXPECT_FALSE(speak->completion_event->is_set());
    auto second = queue.try_get();
    ASSERT_TRUE(second);
    EXPECT_TRUE(std::holds_alternative<Interrupt>(*second));
    EXPECT_FALSE(queue.try_get());
}

// Enter itself closes the box, and the speech still under way is cut off;
// prints the time from the key to the worker taking INTERRUPT.
TEST_F(AccessibleErrorTest, EnterClosesTheBoxAndCutsOffALongMessage) {
    open_quiet_window();
    std::atomic<long long> interrupt_taken_ns{0};
    TraceListenerHandle listener = request_trace_add_listener([&](const TraceEntry& e) {
        if (e.request == "INTERRUPT" && interrupt_taken_ns.load() == 0)
            interrupt_taken_ns = Clock::now().time_since_epoch().count();
    });
    // About 3 s of speech at the recording voice's pace: still speaking
    // when the box comes up after the 2 s wait.
    const std::string message(3000, 'x');
    ModalAnswerer answerer(wxID_NONE);
    long long key_ns = 0;
    answerer.on_shown([&](wxDialog& box) {
        // The clock starts when the key reaches the box, not when the
        // simulator sends it (the simulator waits for its own events).
        box.Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_RETURN && key_ns == 0) key_ns = Clock::now().time_since_epoch().count();
            event.Skip();
        });
        give_x_focus(box);
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
    });
    frame->show_error_dialog(message);
    ASSERT_NE(key_ns, 0);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].result, wxID_OK);
    ASSERT_TRUE(pump_until([&] { return interrupt_taken_ns.load() != 0; }));
    const double ms = static_cast<double>(interrupt_taken_ns.load() - key_ns) / 1e6;
    std::printf("Enter on the error box to INTERRUPT taken by the speech worker: %.2f ms\n", ms);
    RecordProperty("enter_to_interrupt_ms", std::to_string(ms));
}

}  // namespace
}  // namespace tolvan::testing
