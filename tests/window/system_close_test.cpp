// SYSTEM typed with a changed program: the close asks once, nothing is
// said while the question waits, and each answer ends as the same answer
// to Alt+F4 ends.
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

#include "editor/saved_state.h"
#include "settings/window_settings.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

// Checks the question about unsaved changes that typing SYSTEM brings up, once for each of three
// answers. Each round opens a window, types a program line so that the editor is dirty, and enters
// SYSTEM. A callback on the open box records half a second of silence and then presses the
// answer's key. Escape must leave the window in interactive mode, while N and Enter must destroy
// it, and only Enter may leave a saved file. The question has to be switched on in SetUp, since
// the window reads that flag when it opens.
class SystemCloseTest : public ProgramRunFixture {
protected:
    void SetUp() override {
        ProgramRunFixture::SetUp();
        save_question = true;
    }
};

TEST_F(SystemCloseTest, TheQuestionWaitsInSilenceAndEachAnswerEndsAsAltF4s) {
    struct Case {
        const char* name;
        int key;
        bool closes;
        // What is put from the answer on, when the window stays.
        std::vector<std::string> after;
    } cases[] = {
        {"Escape", WXK_ESCAPE, false, {purge("Ready"), purge("Interactive mode")}},
        {"N", 'n', true, {}},
        {"Enter", WXK_RETURN, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_ready();
        auto gone = std::make_shared<bool>(false);
        frame->Bind(wxEVT_DESTROY, [gone, self = frame](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self) *gone = true;
            e.Skip();
        });
        // Enter saves without asking for a name.
        frame->saved_state().set_current_program_filename("kept.bas");
        // Worked out now, because the frame no longer exists when the file is looked for after a
        // closing answer.
        const std::filesystem::path saved = frame->window_settings().programs_folder() / "kept.bas";
        enter_line("10 PRINT 1");
        ASSERT_TRUE(pump_until([&] { return output_text().find("10 PRINT 1\nReady\n") != std::string::npos; }));
        // Without unsaved changes there would be nothing to ask about, and the rest of the round
        // would prove nothing.
        ASSERT_TRUE(frame->saved_state().editor_dirty());

        ModalAnswerer answerer(wxID_NONE);
        std::vector<std::string> while_open;
        std::size_t answered = 0;
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(50));
            // Marked after the pause, so requests made while the box was opening and taking the
            // focus do not count as breaking the silence.
            const std::size_t open_from = mark();
            pump_for(std::chrono::milliseconds(500));
            while_open = requests_since(open_from);
            // Taken just before the key, so that everything from here on is the effect of the
            // answer.
            answered = mark();
            wxUIActionSimulator().Char(c.key);
        });
        enter_line("SYSTEM");
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        EXPECT_EQ(while_open, std::vector<std::string>{});
        if (c.closes) {
            ASSERT_TRUE(pump_until([&] { return *gone; }, std::chrono::seconds(6)));
            // The window destroyed itself; clearing the pointer keeps the cleanup below and
            // TearDown from touching it.
            frame = nullptr;
            EXPECT_EQ(std::filesystem::exists(saved), c.key == WXK_RETURN);
        } else {
            ASSERT_TRUE(wait_request_since(answered, c.after.back()));
            // Anything put later would cut what was said last.
            pump_for(std::chrono::milliseconds(300));
            std::vector<std::string> heard = requests_since(answered);
            // The table lists only what is said, so the interrupts in between are dropped before
            // comparing.
            heard.erase(std::remove(heard.begin(), heard.end(), "INTERRUPT"), heard.end());
            EXPECT_EQ(heard, c.after);
            EXPECT_FALSE(*gone);
            EXPECT_EQ(frame->console().active_mode(), "conversational");
        }
        EXPECT_EQ(answerer.seen().size(), 1u);
        // Only after Escape is a window still open here; it has to go before the next round opens
        // its own.
        if (frame) close_window();
        std::error_code ec;
        // Enter's saved file is removed, so no round can find a file that another one wrote.
        std::filesystem::remove(saved, ec);
    }
}

}  // namespace
}  // namespace tolvan::testing
