// The question of a first start: spoken and shown with the window disabled,
// answered by plain keys, Yes storing the Game profile; a Ctrl press stops
// its announcement while the box has the keyboard; a held-back update offer
// is taken before the window returns to conversational mode.
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "window/yes_no_box.h"
#include "app/start_boxes_controller.h"
#include "online/program_database_dialog.h"
#include "settings_store/default_settings.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kQuestion =
    "Welcome to Tolvan Basic Interpreter!\n\nDo you want to use this application primarily for playing games?\n\n"
    "If you answer Yes, the Game profile will be activated and the Program Catalog will open automatically.\n"
    "If you answer No, you will start in the classic programming environment.\n\n"
    "You can change this choice at any time in the Settings window.";

class FakeCtrl : public CtrlKeyProbe {
public:
    explicit FakeCtrl(std::shared_ptr<std::atomic<bool>> down) : down_(std::move(down)) {}
    bool ctrl_down() override { return down_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> down_;
};

class FirstRunQuestionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_boxes = true;
    }
    fs::path settings_path() const { return temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json"; }
    std::string read_settings() const {
        std::ifstream in(settings_path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Another first start: the window closed and its settings file gone.
    void forget_settings() {
        close_window();
        fs::remove_all(temp_dir / "config");
        fs::create_directories(temp_dir / "config");
    }
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    long interrupts_since(std::size_t first) const {
        const auto r = requests_since(first);
        return std::count(r.begin(), r.end(), std::string("INTERRUPT"));
    }
    // A window whose voice speaks slowly (10 ms a character, so the question
    // goes on under the box) and whose Ctrl is `ctrl`.
    MyFrame& open_slow_window(std::shared_ptr<std::atomic<bool>> ctrl) {
        RecordingOptions ro;
        ro.ms_per_char = 10.0;
        auto made = std::make_shared<RecordingSpeechPlatform>(ro);
        speech_log = made->log();
        FrameOptions options;
        options.make_speech_platform = [made]() -> std::unique_ptr<SpeechPlatform> {
            return std::make_unique<RecordingSpeechPlatform>(*made);
        };
        options.make_ctrl_key_probe = [ctrl]() -> std::unique_ptr<CtrlKeyProbe> {
            return std::make_unique<FakeCtrl>(ctrl);
        };
        return open_window(std::move(options));
    }
};

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    int result;
};

TEST_F(FirstRunQuestionTest, PlainKeysAnswerAndYesStoresTheGameProfile) {
    const std::vector<KeyCase> cases = {
        {"Y", {'y'}, wxID_YES},
        {"N", {'n'}, wxID_NO},
        {"Escape", {WXK_ESCAPE}, wxID_NO},
        {"Enter on the focused Yes", {WXK_RETURN}, wxID_YES},
        {"Enter on No after Tab", {WXK_TAB, WXK_RETURN}, wxID_NO},
    };
    const std::string spoken_request = std::string("SPEAK_BLOCKING@56 First start: ") + kQuestion +
                                       " Press Y for Yes or N for No.";
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget_settings();
        const std::size_t before = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        bool yes_focused = false, window_enabled = true, active = false, critical = false, guard = false;
        std::vector<std::string> at_show;
        std::string file_at_show;
        bool catalog_opened = false;
        answerer.on_shown([&](wxDialog& box) {
            // Yes opens the program catalog; Escape leaves it.
            if (dynamic_cast<ProgramDatabaseDialog*>(&box)) {
                catalog_opened = true;
                box.EndModal(wxID_CANCEL);
                return;
            }
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(50));
            yes_focused = focus_within(box) == box.FindWindow(wxID_YES);
            window_enabled = frame->IsEnabled();
            active = frame->start_boxes().first_run_dialog_active();
            critical = frame->tts_worker->tts_critical_section();
            guard = frame->start_boxes().post_update_speech_guard();
            at_show = requests_since(before);
            file_at_show = read_settings();
            wxUIActionSimulator sim;
            for (int key : c.keys) {
                sim.Char(key);
                pump_for(std::chrono::milliseconds(30));
            }
        });
        open_window();
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        const ModalAnswerer::Seen& box = answerer.seen()[0];
        EXPECT_EQ(box.title, "First start");
        EXPECT_EQ(box.message, kQuestion);
        EXPECT_TRUE(box.style & wxYES_NO);
        EXPECT_TRUE(box.style & wxICON_QUESTION);
        EXPECT_EQ(box.result, c.result);

        EXPECT_TRUE(yes_focused);
        EXPECT_FALSE(window_enabled);
        EXPECT_TRUE(active);
        EXPECT_TRUE(critical);
        EXPECT_TRUE(guard);
        // What is said is cut first, then the question is said and taken by
        // the worker before the box shows.
        const auto interrupt_at = std::find(at_show.begin(), at_show.end(), "INTERRUPT");
        const auto spoken_at = std::find(at_show.begin(), at_show.end(), spoken_request);
        EXPECT_NE(spoken_at, at_show.end()) << ::testing::PrintToString(at_show);
        EXPECT_LT(interrupt_at, spoken_at);

        // The follow-up: conversational mode with its prompt, the window usable.
        ASSERT_TRUE(wait_for_spoken("Interactive mode"));
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(frame->start_boxes().first_run_dialog_active());
        EXPECT_FALSE(frame->start_boxes().ctrl_monitor_active());
        EXPECT_FALSE(frame->tts_worker->tts_critical_section());
        EXPECT_FALSE(frame->start_boxes().post_update_speech_guard());
        EXPECT_EQ(frame->console().active_mode(), "conversational");
        EXPECT_GT(frame->console().prompts_prepared(), 0);

        const Settings stored = Settings::parse(read_settings());
        if (c.result == wxID_YES) {
            EXPECT_EQ(stored["startupaction"], "catalog");
            EXPECT_EQ(stored["run_after_open_from_catalog"], true);
            EXPECT_EQ(stored["suppress_load_errors_after_loading"], true);
            EXPECT_EQ(stored["announce_running_on_start"], false);
            EXPECT_EQ(stored["after_run_action"], "startup_screen");
            EXPECT_EQ(*frame->settings(), stored);
            // Nothing else changed.
            Settings rest = stored;
            Settings before_yes = Settings::parse(file_at_show);
            for (const char* key : {"startupaction", "run_after_open_from_catalog",
                                    "suppress_load_errors_after_loading", "announce_running_on_start",
                                    "after_run_action"}) {
                rest.erase(key);
                before_yes.erase(key);
            }
            EXPECT_EQ(rest, before_yes);
        } else {
            EXPECT_EQ(read_settings(), file_at_show);
        }
        EXPECT_EQ(catalog_opened, c.result == wxID_YES);
        // The greeting of a conversational start, also when Yes made the
        // catalog the start-up action of the next one.
        EXPECT_TRUE(wait_for_spoken("Tolvan Basic Interpreter\nReady"));
        EXPECT_EQ(answerer.seen().size(), catalog_opened ? 2u : 1u);
    }
}

// Each Ctrl press cuts the announcement once, also inside the critical
// section; holding it does not repeat; the monitor ends with the box.
// Prints the time from the press to the end of the question's speech.
TEST_F(FirstRunQuestionTest, CtrlPressStopsTheAnnouncementOncePerPress) {
    auto ctrl = std::make_shared<std::atomic<bool>>(false);
    ModalAnswerer answerer(wxID_NO);
    std::size_t before = 0;
    long interrupts_at_show = -1, after_first = -1, while_held = -1, after_second = -1;
    bool speaking_at_show = false;
    double press_to_end_ms = -1;
    answerer.on_shown([&](wxDialog&) {
        interrupts_at_show = interrupts_since(before);
        speaking_at_show = frame->tts_worker->is_in_blocking_speak();
        const long done_before = frame->tts_worker->requests_done();
        const auto pressed = Clock::now();
        *ctrl = true;
        while (frame->tts_worker->requests_done() == done_before && Clock::now() - pressed < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        press_to_end_ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        pump_until([&] { return interrupts_since(before) > interrupts_at_show; }, std::chrono::seconds(2));
        pump_for(std::chrono::milliseconds(20));
        after_first = interrupts_since(before);
        pump_for(std::chrono::milliseconds(150));
        while_held = interrupts_since(before);
        *ctrl = false;
        pump_for(std::chrono::milliseconds(50));
        *ctrl = true;
        pump_until([&] { return interrupts_since(before) > after_first; }, std::chrono::seconds(2));
        pump_for(std::chrono::milliseconds(100));
        after_second = interrupts_since(before);
        *ctrl = false;
    });
    before = requests().size();
    open_slow_window(ctrl);
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
    // Only the INTERRUPT that opens the question so far.
    EXPECT_EQ(interrupts_at_show, 1);
    EXPECT_TRUE(speaking_at_show) << "the question must still be spoken under the box";
    EXPECT_EQ(after_first, 2);
    EXPECT_EQ(while_held, 2);
    EXPECT_EQ(after_second, 3);
    ASSERT_GE(press_to_end_ms, 0);
    EXPECT_LT(press_to_end_ms, 2000) << "the speech was not cut off";
    std::printf("Ctrl press to the end of the first-run question's speech: %.2f ms\n", press_to_end_ms);
    RecordProperty("ctrl_to_speech_end_ms", std::to_string(press_to_end_ms));

    // After the box the monitor is gone: Ctrl is the window's again.
    EXPECT_FALSE(frame->start_boxes().ctrl_monitor_active());
    const long after_box = interrupts_since(before);
    *ctrl = true;
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(interrupts_since(before), after_box);
}

TEST_F(FirstRunQuestionTest, CtrlHeldBeforeTheQuestionCountsAsOnePress) {
    auto ctrl = std::make_shared<std::atomic<bool>>(true);
    ModalAnswerer answerer(wxID_NONE);
    std::size_t before = requests().size();
    long first = -1, later = -1;
    answerer.on_shown([&](wxDialog& box) {
        pump_until([&] { return interrupts_since(before) >= 2; }, std::chrono::seconds(2));
        first = interrupts_since(before);
        pump_for(std::chrono::milliseconds(150));
        later = interrupts_since(before);
        box.EndModal(wxID_NO);
    });
    open_slow_window(ctrl);
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(later, 2);
}

// An update offer found while the question was open is taken off after the
// answer, and the window still goes on to conversational mode.
TEST_F(FirstRunQuestionTest, OfferFoundWhileOpenIsTakenThenTheWindowGoesOn) {
    ModalAnswerer answerer(wxID_YES);
    std::vector<std::string> order;
    answerer.on_shown([&](wxDialog& dialog) {
        order.push_back(dialog.GetTitle().utf8_string());
        if (order.size() > 1) return;
        frame->start_boxes().set_update_offer([&](PendingUpdate offer) { order.push_back("offer " + offer.version); });
        frame->start_boxes().set_pending_update(PendingUpdate{"2.1", "https://example.invalid/setup.exe"});
    });
    open_window();
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
    ASSERT_TRUE(wait_for_spoken("Interactive mode"));
    // The offer first, then the answer's catalog.
    EXPECT_EQ(order, (std::vector<std::string>{"First start", "offer 2.1", "Program catalog"}));
    EXPECT_FALSE(frame->start_boxes().pending_update().has_value());
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    EXPECT_EQ(Settings::parse(read_settings())["startupaction"], "catalog");
}

}  // namespace
}  // namespace tolvan::testing

namespace tolvan::testing {
namespace {

// The display's probe reads the key map the X server keeps, so it sees a
// Ctrl that the toolkit's events would not bring (the box has them).
TEST(CtrlKeyProbeTest, DisplayProbeFollowsTheKeyboard) {
    auto probe = make_ctrl_key_probe();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->ctrl_down());
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_CONTROL);
    pump_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(probe->ctrl_down());
    sim.KeyUp(WXK_CONTROL);
    pump_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(probe->ctrl_down());
}

}  // namespace
}  // namespace tolvan::testing
