// Closing the window: at once when idle (the memory written to ram.dat),
// only stopping a typed command first, and the save question's answers.
#include <fstream>
#include <sstream>

#include <wx/menu.h>

#include "app/window_close.h"
#include "editor/saved_state.h"
#include "settings/window_settings.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

class ShutdownTest : public WindowTest {
protected:
    MyFrame& start() {
        MyFrame& f = open_window();
        EXPECT_TRUE(pump_until([&] { return f.console().prompts_prepared() > 0; }));
        destroyed_ = std::make_shared<bool>(false);
        MyFrame* self = &f;
        f.Bind(wxEVT_DESTROY, [d = destroyed_, self](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self) *d = true;
            e.Skip();
        });
        return f;
    }
    // True once the window is gone (the fixture then has nothing to close).
    bool wait_destroyed(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const bool gone = pump_until([&] { return *destroyed_; }, limit);
        if (gone) frame = nullptr;
        return gone;
    }
    std::shared_ptr<bool> destroyed_;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ShutdownTest, IdleCloseWritesTheMemoryAndEndsAtOnce) {
    MyFrame& f = start();
    const std::filesystem::path ram = f.window_settings().settings_file().parent_path() / "ram.dat";
    enter_line("POKE 100,7");
    ASSERT_TRUE(pump_until([&] { return output_text().find("POKE 100,7\nReady\n") != std::string::npos; }));
    // The menu's Exit is the same close as the close box.
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    f.GetEventHandler()->ProcessEvent(exit);
    ASSERT_TRUE(wait_destroyed());
    EXPECT_EQ(read_file(ram), "{\"100\": 7}");
}

TEST_F(ShutdownTest, AnUnwritableMemoryFileDoesNotKeepTheWindowOpen) {
    MyFrame& f = start();
    // A folder where ram.dat should be: the write fails.
    std::filesystem::create_directories(f.window_settings().settings_file().parent_path() / "ram.dat" / "x");
    enter_line("POKE 100,7");
    ASSERT_TRUE(pump_until([&] { return output_text().find("POKE 100,7\nReady\n") != std::string::npos; }));
    // Closed silently: the memory's notice is posted to a window that is gone.
    f.Close();
    ASSERT_TRUE(wait_destroyed());
}

TEST_F(ShutdownTest, CloseDuringATypedCommandStopsItThenCloses) {
    MyFrame& f = start();
    enter_line("FOR I=1 TO 100000000:NEXT I");
    ASSERT_TRUE(pump_until([&] { return f.runs().typed_command_running().load(); }));
    f.Close();
    // The first request only stops the command (the loop then closes
    // again); the window is still there when the request returns.
    EXPECT_FALSE(*destroyed_);
    ASSERT_TRUE(wait_destroyed());
}

TEST_F(ShutdownTest, TheSaveQuestionDecides) {
    struct Case {
        const char* name;
        int answer;
        bool save_clears_dirty;
        bool closes;
    } cases[] = {
        {"No", wxID_NO, false, true},
        {"Yes, saved", wxID_YES, true, true},
        {"Yes, not saved", wxID_YES, false, false},
        {"Cancel", wxID_CANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyFrame& f = start();
        f.editor->SetValue("10 PRINT 1");
        ASSERT_TRUE(f.saved_state().editor_dirty());
        int asked = 0;
        f.window_close().set_save_question([&] {
            ++asked;
            // A close posted while the question is open waits for the answer.
            f.Close();
            return c.answer;
        });
        // Nothing to be heard: the save reports at once.
        f.window_close().set_save_on_close([&](std::function<void()> heard) {
            if (c.save_clears_dirty) f.saved_state().mark_editor_saved_state();
            heard();
        });
        // A refused close leaves a usable window, even one a run had left
        // disabled.
        f.input_field->Disable();
        const std::size_t mark = requests().size();
        f.Close();
        EXPECT_EQ(asked, 1);
        if (c.closes) {
            ASSERT_TRUE(wait_destroyed());
            continue;
        }
        pump_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(*destroyed_);
        EXPECT_TRUE(f.input_field->IsEnabled());
        EXPECT_EQ(f.console().active_mode(), "conversational");
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Interactive mode"));
        EXPECT_GT(requests().size(), mark);
        f.window_close().set_save_question(nullptr);
        f.window_close().set_save_on_close(nullptr);
        close_window();
    }
}

TEST_F(ShutdownTest, AnUnmodifiedOrBlankEditorClosesWithoutAsking) {
    for (const char* text : {"", " \n\t\n"}) {
        MyFrame& f = start();
        // Saved with a program, then emptied: dirty, yet blank.
        f.editor->SetValue("10 PRINT 1");
        f.saved_state().mark_editor_saved_state();
        f.editor->SetValue(text);
        ASSERT_TRUE(f.saved_state().editor_dirty());
        bool asked = false;
        f.window_close().set_save_question([&] {
            asked = true;
            return wxID_CANCEL;
        });
        f.Close();
        ASSERT_TRUE(wait_destroyed());
        EXPECT_FALSE(asked);
    }
}

}  // namespace
}  // namespace tolvan::testing
