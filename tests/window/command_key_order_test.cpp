// Command keys act in the order they were typed: F1 or Ctrl+S right after
// two typed lines acts on both, whether the GUI thread or the loop was busy
// meanwhile; a line typed after a waiting key waits for it; a line that
// goes on and on holds a key back only for a while, and the key acts once.
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "app/main_menu.h"
#include "editor/saved_state.h"
#include "input/input_line.h"
#include "window/support/driver_hold.h"
#include "window/support/program_loading_fixture.h"

namespace tolvan::testing {
namespace {

std::string text_of_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandKeyOrderTest : public ProgramLoadingFixture {
protected:
    void open_in_field() {
        open_for_loading();
        frame->input_field->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
    // Enter on a typed line and a command key, as their handlers take them,
    // without giving the GUI thread back in between (as when the keys queue
    // up behind a handler that is slow).
    void enter_now(const std::string& line) {
        frame->input_field->ChangeValue(wxString::FromUTF8(line));
        frame->input_line().on_input_field_enter();
    }
    void command_now(MenuCommand command) {
        wxCommandEvent event(wxEVT_MENU, frame->menu().id(command));
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    bool shown(const std::string& text) const { return output_text().find(text) != std::string::npos; }
    // A run clears the output area: what it printed comes first.
    bool run_printed(const std::string& lines) const { return output_text().rfind(lines, 0) == 0; }
    // Saves go to the programs folder under this name, without a dialog.
    std::filesystem::path name_the_program() {
        frame->saved_state().set_current_program_filename(std::string("order.txt"));
        return folder / "order.txt";
    }
};

struct KeyCase {
    const char* name;
    MenuCommand command;
};
const KeyCase kKeysAfterTwoLines[] = {{"F1", MenuCommand::run_program}, {"Ctrl+S", MenuCommand::save_program}};

TEST_F(CommandKeyOrderTest, AKeyRightAfterTwoLinesActsOnBothWhileTheGuiThreadWasBusy) {
    open_in_field();
    for (const KeyCase& c : kKeysAfterTwoLines) {
        SCOPED_TRACE(c.name);
        enter_line("NEW");
        ASSERT_TRUE(pump_until([&] { return editor_text().empty() && shown("NEW\nReady\n"); })) << output_text();
        // NEW forgets the file name.
        const std::filesystem::path saved = name_the_program();
        std::filesystem::remove(saved);
        enter_now("10 PRINT 111");
        enter_now("20 PRINT 222");
        command_now(c.command);
        if (c.command == MenuCommand::run_program) {
            EXPECT_TRUE(pump_until([&] { return run_printed(" 111\n 222\n"); })) << output_text();
            ASSERT_TRUE(wait_run_over());
        } else {
            EXPECT_TRUE(pump_until([&] { return std::filesystem::exists(saved); })) << output_text();
            EXPECT_FALSE(frame->saved_state().editor_dirty());
            const std::string file = text_of_file(saved);
            EXPECT_NE(file.find("10 PRINT 111"), std::string::npos) << file;
            EXPECT_NE(file.find("20 PRINT 222"), std::string::npos) << file;
        }
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
}

TEST_F(CommandKeyOrderTest, F1TypedWhileTheLoopIsBusyWaitsForTheLinesBeforeIt) {
    open_in_field();
    {
        DriverHold busy(frame->runs().driver_mutex());
        enter_line("10 PRINT 111");
        enter_line("20 PRINT 222");
        press_key(WXK_F1);
        pump_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(run_printed(" 111\n")) << "F1 ran before the lines were stored: " << output_text();
    }
    EXPECT_TRUE(pump_until([&] { return run_printed(" 111\n 222\n"); })) << output_text();
    ASSERT_TRUE(wait_run_over());
}

TEST_F(CommandKeyOrderTest, ALineTypedAfterAWaitingKeyWaitsUntilTheKeyHasActed) {
    open_in_field();
    const std::filesystem::path saved = name_the_program();
    enter_now("10 PRINT 111");
    command_now(MenuCommand::save_program);
    enter_now("20 PRINT 222");
    ASSERT_TRUE(pump_until([&] {
        return editor_text().find("10 PRINT 111") != std::string::npos &&
               editor_text().find("20 PRINT 222") != std::string::npos;
    })) << editor_text();
    ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(saved); }));
    const std::string file = text_of_file(saved);
    EXPECT_NE(file.find("10 PRINT 111"), std::string::npos) << file;
    EXPECT_EQ(file.find("20 PRINT 222"), std::string::npos) << file;
    // The second line came after the save: the program is modified again.
    EXPECT_TRUE(pump_until([&] { return frame->saved_state().editor_dirty(); }));
}

TEST_F(CommandKeyOrderTest, ALineThatGoesOnHoldsF1BackOnlyForAWhileAndF1ActsOnce) {
    open_in_field();
    set_program("10 PRINT \"program\"");
    enter_line("FOR I=1 TO 1E9: NEXT");
    ASSERT_TRUE(pump_until([&] { return frame->runs().typed_command_running().load(); }));
    enter_line("PRINT 5");
    press_key(WXK_F1);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(frame->runs().typed_command_running().load()) << "F1 did not wait for the lines before it";
    // F1 during a typed command stops it and starts nothing; the line
    // queued behind it runs after.
    ASSERT_TRUE(pump_until([&] { return shown("PRINT 5\n") && shown(" 5\n"); })) << output_text();
    ASSERT_TRUE(pump_until([&] { return !frame->runs().typed_command_running().load(); }));
    pump_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(shown("program")) << output_text();
    EXPECT_FALSE(frame->runs().interpreter_is_running().load());
}

}  // namespace
}  // namespace tolvan::testing
