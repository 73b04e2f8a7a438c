// The notice at the first start of a new version: spoken and shown with the
// window disabled and OK focused, closed by Enter or Escape; the flag is then
// cleared and saved and the window returns to conversational mode. A start
// shows at most one of the two start-up boxes.
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "window/yes_no_box.h"
#include "app/start_boxes_controller.h"
#include "settings_store/default_settings.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

// Starts the window from a settings file the test writes itself. A test closes the window, puts
// the file in place, installs a ModalAnswerer and then opens the window; the answerer must exist
// by then, as the start-up box is modal and is handled while its own event loop runs. Speech is
// judged from the request log, which grows across rounds, so a test notes its size and looks at
// what follows.
class PostUpdateNoticeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_boxes = true;
    }
    fs::path settings_path() const { return temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json"; }
    void write_settings(const std::string& bytes) {
        fs::create_directories(settings_path().parent_path());
        std::ofstream(settings_path(), std::ios::binary) << bytes;
    }
    // Reads the file from disk on each call, so a check sees what was really saved, not the
    // settings held in memory.
    Settings stored() const {
        std::ifstream in(settings_path(), std::ios::binary);
        return Settings::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        // The clamp keeps the start iterator inside the copy: with first = 7 and 5 requests the
        // result is empty instead of an iterator past the end.
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
};

struct CloseCase {
    const char* name;
    int key;
};

// The state is sampled inside on_shown, while the box is open, and compared after it has closed,
// because closing the box changes most of it.
TEST_F(PostUpdateNoticeTest, SpokenShownClosedThenTheFlagIsCleared) {
    const std::vector<CloseCase> cases = {{"Enter", WXK_RETURN}, {"Escape", WXK_ESCAPE}};
    const std::string spoken_request =
        "SPEAK_BLOCKING@56 The application has been successfully updated to version 2.0. Press Enter.";
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        close_window();
        write_settings("{\"language\": \"en\", \"last_run_version\": \"1.9\"}");
        // Taken before the window opens, so the requests of this start count and those of the
        // round before do not.
        const std::size_t before = requests().size();
        // No ready answer here: the key sent at the end of the callback has to close the box by
        // itself.
        ModalAnswerer answerer(wxID_NONE);
        // Each start value is the opposite of what is expected below, so a callback that never ran
        // fails the checks instead of passing them.
        bool ok_focused = false, ok_default = false, window_enabled = true, critical = false, guard = false;
        bool flag_at_show = false;
        std::vector<std::string> at_show;
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(150));  // past the nudge
            wxWindow* ok = box.FindWindow(wxID_OK);
            ok_focused = ok && focus_within(box) == ok;
            ok_default = ok && box.GetDefaultItem() == ok;
            window_enabled = frame->IsEnabled();
            critical = frame->tts_worker->tts_critical_section();
            guard = frame->start_boxes().post_update_speech_guard();
            // The file written above has no such key, so finding it true on disk shows that the
            // start saved the flag before the box appeared.
            flag_at_show = stored()["first_run_after_update"] == true;
            at_show = requests_since(before);
            wxUIActionSimulator sim;
            sim.Char(c.key);
        });
        open_window();
        // The box is listed before it has a result, so the wait goes on until the result is set;
        // the emptiness test comes first to keep the index valid.
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        const ModalAnswerer::Seen& box = answerer.seen()[0];
        EXPECT_EQ(box.title, "Update successful");
        EXPECT_EQ(box.message, "The application has been successfully updated to version 2.0.");
        EXPECT_TRUE(box.style & wxOK);
        EXPECT_FALSE(box.style & wxYES_NO);
        EXPECT_TRUE(box.style & wxICON_INFORMATION);
        // Escape has to give the same result as Enter, since OK is the box's one button.
        EXPECT_EQ(box.result, wxID_OK);

        EXPECT_TRUE(ok_focused);
        EXPECT_TRUE(ok_default);
        EXPECT_FALSE(window_enabled);
        EXPECT_TRUE(critical);
        EXPECT_TRUE(guard);
        EXPECT_TRUE(flag_at_show);
        const auto interrupt_at = std::find(at_show.begin(), at_show.end(), "INTERRUPT");
        const auto spoken_at = std::find(at_show.begin(), at_show.end(), spoken_request);
        EXPECT_NE(spoken_at, at_show.end()) << ::testing::PrintToString(at_show);
        // With no INTERRUPT in the log interrupt_at is the end iterator, which is not less than
        // spoken_at, so its absence fails here too.
        EXPECT_LT(interrupt_at, spoken_at);

        // The spoken mode marks the end of the notice; the state below is read after it, not right
        // after the box closes.
        ASSERT_TRUE(wait_for_spoken("Interactive mode"));
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(frame->tts_worker->tts_critical_section());
        EXPECT_FALSE(frame->start_boxes().post_update_speech_guard());
        EXPECT_EQ(frame->console().active_mode(), "conversational");
        const Settings after = stored();
        EXPECT_EQ(after["first_run_after_update"], false);
        EXPECT_EQ(after["last_run_version"], "2.0");
        // Still one box after the window is back in use: no second one followed the notice.
        EXPECT_EQ(answerer.seen().size(), 1u);
    }
}

struct StartCase {
    const char* name;
    const char* settings;  // null: no settings file, a first start
    std::vector<std::string> boxes;
};

TEST_F(PostUpdateNoticeTest, NoStartShowsBothBoxes) {
    const std::vector<StartCase> cases = {
        {"first start", nullptr, {"First start"}},
        {"new version", "{\"last_run_version\": \"1.9\"}", {"Update successful"}},
        {"same version", "{\"last_run_version\": \"2.0\"}", {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        close_window();
        // An emptied directory makes the null row a true first start and keeps settings saved by
        // one round out of the next.
        fs::remove_all(temp_dir / "config");
        fs::create_directories(temp_dir / "config");
        if (c.settings) write_settings(c.settings);
        ModalAnswerer answerer(wxID_OK);
        open_window();
        // Past the greeting's pause, where both would have been posted.
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        pump_for(std::chrono::milliseconds(200));
        std::vector<std::string> titles;
        for (const auto& seen : answerer.seen()) titles.push_back(seen.title);
        // The whole list is compared, so a missing box, an extra one and a wrong title all fail.
        EXPECT_EQ(titles, c.boxes);
    }
}

}  // namespace
}  // namespace tolvan::testing
