// Breakpoints and single steps as a user hears them: F9 on the caret's row,
// the spoken list of Ctrl+F9, Shift+F9, Ctrl+F4 stepping from the start or
// from a stop, Ctrl+Shift+G, and the refusals of each command in their order.
#include "console/virtual_screen.h"
#include "app/main_menu.h"
#include "editor/debugger.h"
#include "settings/window_settings.h"
#include "window/support/editor_speech_fixture.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

// The sound request that the refusal table lists for commands given while the virtual screen is
// active. The rows that carry it have an empty speech list, so the sound must be the whole answer.
const std::string kInvalidKey = "SOUND 290/100/5";

class BreakpointsTest : public EditorSpeechFixture {
protected:
    // Opens the editor, then copies the settings, changes one value and hands the whole set back,
    // because the tests compare complete lists of speech. It has to run first in a test, since the
    // other helpers go through the frame it opens.
    void open_debugger() {
        open_editor();
        Settings settings = *frame->settings();
        settings["announce_running_on_start"] = false;
        frame->window_settings().replace_settings(settings);
        frame->console().set_active_mode("editor");
    }
    // The speech of a key pressed in the focused control.
    std::vector<std::string> key_said(int key, int modifiers = 0) {
        // The mark is taken before the key goes down, so speech left over from opening the window
        // or from an earlier key is not counted as the answer.
        const std::size_t from = mark();
        press_key(key, modifiers);
        // Asks for no sound and one spoken request, which fits keys that answer with a single
        // sentence.
        return heard_since(from, 0, 1).speech;
    }
    // Read from the interpreter and not from the editor, so a test sees what a run would stop at.
    // The set is ordered and holds a number once, whatever order the lines were added in.
    std::set<std::int64_t> breakpoints() const { return frame->runs().interpreter()->breakpoint_list(); }
    // Runs the editor's program from the start until it stops or ends.
    void run_until_stopped() {
        // A failed assertion here leaves only this helper and the calling test goes on, so callers
        // check the output or the stopped line themselves afterwards.
        frame->runs().run_program();
        ASSERT_TRUE(wait_run_over());
    }
    bool ends_with_output(const std::string& tail) {
        // Polls, because the output may still be growing when the call is made. The length is
        // compared first: with a text shorter than the tail the unsigned subtraction would wrap
        // around and compare would throw.
        return pump_until([&] {
            const std::string t = output_text();
            return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
        });
    }
};

TEST_F(BreakpointsTest, ToggleTakesTheNumberOfTheCaretsRowOrSaysWhyNot) {
    open_debugger();
    // The caret is an offset into the whole text, not into its row. An empty speech list means
    // that the command must stay silent, which differs from the spoken refusal.
    struct Case {
        const char* name;
        std::string text;
        long caret;
        std::vector<std::string> speech;
        std::set<std::int64_t> after;
    };
    // In the first row "10 A=1" and its line feed take 7 characters, so offset 8 lies in the
    // blanks before 20. In the second, offset 13 is the end of the first row and still belongs to
    // it. A number counts when it opens the row and a blank follows; a tab does not replace the
    // blank. Rows without any text are passed over in silence.
    const Case cases[] = {
        {"blanks before the number", "10 A=1\n   20 PRINT X", 8, {purge("Breakpoint added at line 20.")}, {20}},
        {"caret at the row's end", "   20 PRINT X\n30 END", 13, {purge("Breakpoint added at line 20.")}, {20}},
        {"no blank after the number", "20PRINT X", 4, {purge("This line has no program line number.")}, {}},
        {"a number later in the row", "REM 20", 0, {purge("This line has no program line number.")}, {}},
        {"a tab after the number", "10\tPRINT", 0, {purge("This line has no program line number.")}, {}},
        {"leading zeros", "0010 PRINT", 0, {purge("Breakpoint added at line 10.")}, {10}},
        {"digits of another script", "\u0663\u0660 PRINT", 0, {purge("Breakpoint added at line 30.")}, {30}},
        {"an empty row", "10 A\n\n20 B", 5, {}, {}},
        {"a row of blanks", "10 A\n   \n20 B", 7, {}, {}},
        {"the end of a text ending in a line feed", "10 A\n", 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->runs().interpreter()->clear_breakpoints();
        put(c.text, c.caret);
        EXPECT_EQ(said_by(frame->menu().id(MenuCommand::toggle_breakpoint), 0, c.speech.size()), c.speech);
        EXPECT_EQ(breakpoints(), c.after);
    }
}

TEST_F(BreakpointsTest, F9TwiceAddsThenRemoves) {
    open_debugger();
    put("10 PRINT 1\n20 PRINT 2", 14);
    EXPECT_EQ(key_said(WXK_F9), std::vector<std::string>{purge("Breakpoint added at line 20.")});
    EXPECT_EQ(breakpoints(), std::set<std::int64_t>{20});
    EXPECT_EQ(key_said(WXK_F9), std::vector<std::string>{purge("Breakpoint removed at line 20.")});
    EXPECT_TRUE(breakpoints().empty());
}

// The caret rule strips the tab behind a lone number; the line map keeps it
// in the first word, so the next pruning drops the breakpoint again.
TEST_F(BreakpointsTest, ANumberFollowedByATabIsAddedAndPrunedAway) {
    open_debugger();
    // Row one is the number and a tab with nothing behind it. Offset 1 stands between the two
    // digits, which is enough to select the row.
    put("10\t\n20 END", 1);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::toggle_breakpoint)),
              std::vector<std::string>{purge("Breakpoint added at line 10.")});
    // Checked before the list is read, because reading is what prunes: the same set is empty two
    // statements later.
    EXPECT_EQ(breakpoints(), std::set<std::int64_t>{10});
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_breakpoints)), std::vector<std::string>{purge("No breakpoints have been set.")});
    EXPECT_TRUE(breakpoints().empty());
}

TEST_F(BreakpointsTest, ReadBreakpointsNamesTheLinesInNumericOrderAfterPruning) {
    open_debugger();
    const std::string program = "10 A=1\n20 B=2\n30 C=3\n100 END";
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_breakpoints)), std::vector<std::string>{purge("No breakpoints have been set.")});
    // Set in the order 100, 20, 10 with the key, as a user does.
    for (const long caret : {21L, 7L, 0L}) {
        // Putting the same text again moves the caret and leaves the breakpoints already set
        // alone, otherwise the list could not grow to three.
        put(program, caret);
        key_said(WXK_F9);
    }
    EXPECT_EQ(key_said(WXK_F9, wxMOD_CONTROL), std::vector<std::string>{purge("Breakpoints are set at lines 10, 20 and 100.")});

    frame->runs().interpreter()->remove_breakpoint(100);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_breakpoints)),
              std::vector<std::string>{purge("Breakpoints are set at lines 10 and 20.")});

    // The row of line 20 deleted: the list no longer names it.
    put("10 A=1\n30 C=3\n100 END", 0);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_breakpoints)),
              std::vector<std::string>{purge("Breakpoint is set at line 10.")});
    EXPECT_EQ(breakpoints(), std::set<std::int64_t>{10});

    EXPECT_EQ(key_said(WXK_F9, wxMOD_SHIFT), std::vector<std::string>{purge("All breakpoints have been removed.")});
    EXPECT_TRUE(breakpoints().empty());
}

// The first refusal that applies is the only thing heard.
TEST_F(BreakpointsTest, RefusalsComeInTheirOrder) {
    open_debugger();
    put("10 PRINT 1", 0);
    struct Case {
        const char* name;
        bool screen;
        bool running;
        bool editor_focused;
        MenuCommand command;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
    };
    // Rows with two obstacles fix the order: the virtual screen is answered before the running
    // program. With nothing running and nothing stopped, the last row reaches the refusal that
    // comes after both.
    const Case cases[] = {
        {"F9 on the virtual screen", true, false, false, MenuCommand::toggle_breakpoint, {kInvalidKey}, {}},
        {"F9 in the input field", false, false, false, MenuCommand::toggle_breakpoint, {},
         {purge("Breakpoints can only be set in the program editor.")}},
        {"Ctrl+F4 on the virtual screen while running", true, true, true, MenuCommand::step_line, {kInvalidKey}, {}},
        {"Ctrl+F4 while running", false, true, true, MenuCommand::step_line, {}, {purge("Program is running.")}},
        {"Ctrl+Shift+G on the virtual screen while running", true, true, true, MenuCommand::goto_current_line,
         {kInvalidKey}, {}},
        {"Ctrl+Shift+G while running", false, true, true, MenuCommand::goto_current_line, {},
         {purge("Program is running.")}},
        {"Ctrl+Shift+G with nothing stopped", false, false, true, MenuCommand::goto_current_line, {},
         {purge("The program is not stopped.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.editor_focused) frame->editor->SetFocus();
        else frame->input_field->SetFocus();
        // The focus moves through the event loop, so the command has to wait until it has arrived.
        // The casts give both branches of the conditional one pointer type.
        ASSERT_TRUE(pump_until([&] { return focused(c.editor_focused ? static_cast<wxWindow*>(frame->editor)
                                                                     : static_cast<wxWindow*>(frame->input_field)); }));
        frame->virtual_screen().set_active_for_test(c.screen);
        // Sets the flag alone, without starting a program, so there is no run to wait for and
        // clearing the flag afterwards is enough.
        frame->runs().interpreter_is_running() = c.running;
        const std::size_t from = mark();
        menu(frame->menu().id(c.command));
        const Heard heard = heard_since(from, c.sounds.size(), c.speech.size());
        // Both states are put back before the next row starts, as they live in the window that all
        // rows share.
        frame->virtual_screen().set_active_for_test(false);
        frame->runs().interpreter_is_running() = false;
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        EXPECT_TRUE(breakpoints().empty());
        // A refused Ctrl+F4 must leave neither the request to start stepping nor the interpreter's
        // own step flag behind, or a later run would stop unasked.
        EXPECT_FALSE(frame->runs().start_in_step_mode().load());
        EXPECT_FALSE(frame->runs().interpreter()->step_mode.load());
    }
}

TEST_F(BreakpointsTest, StepFromNothingStoppedPositionsOnTheFirstLineThenExecutesOneLineEach) {
    open_debugger();
    // The rows start at 0, 13 and 26. The caret begins at 25, the end of the second row, so it can
    // reach 0 and then 13 only if the steps move it.
    put("10 PRINT \"A\"\n20 PRINT \"B\"\n30 END", 25);
    frame->console().set_active_mode("conversational");
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    // Each Ctrl+F4 names the next line, puts the caret on it and keeps the mode.
    const std::pair<const char*, long> steps[] = {{"Next line: 10 PRINT \"A\"", 0}, {"Next line: 20 PRINT \"B\"", 13}};
    for (const auto& [next_line, caret] : steps) {
        SCOPED_TRACE(next_line);
        const std::size_t from = mark();
        press_key(WXK_F4, wxMOD_CONTROL);
        ASSERT_TRUE(wait_request_since(from, purge(next_line)));
        // The run counts as over after every step, so the next key is not refused as coming during
        // a run.
        ASSERT_TRUE(wait_run_over());
        EXPECT_EQ(frame->editor->GetInsertionPoint(), caret);
        EXPECT_EQ(frame->console().active_mode(), "conversational");
        EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
    // "A" stands between the two announcements and no "B" follows, which shows that a line is
    // named before it is executed.
    EXPECT_TRUE(ends_with_output("Next line: 10 PRINT \"A\"\nA\nNext line: 20 PRINT \"B\"\n")) << output_text();
}

TEST_F(BreakpointsTest, StepFromABreakpointExecutesThatLineInEditorMode) {
    open_debugger();
    put("10 PRINT \"A\"\n20 PRINT \"B\"\n30 PRINT \"C\"\n40 END", 0);
    frame->runs().interpreter()->add_breakpoint(20);
    run_until_stopped();
    // The breakpoint stops before its line is executed: "A" is there and "B" is not. The step
    // below then prints "B" without stopping at 20 again.
    ASSERT_TRUE(ends_with_output("A\nProgram interrupted by breakpoint at line 20.\nReady\n")) << output_text();
    frame->console().set_active_mode("editor");
    frame->editor->SetFocus();
    const std::size_t from = mark();
    menu(frame->menu().id(MenuCommand::step_line));
    ASSERT_TRUE(wait_request_since(from, purge("Next line: 30 PRINT \"C\"")));
    ASSERT_TRUE(wait_run_over());
    EXPECT_TRUE(ends_with_output("Ready\nB\nNext line: 30 PRINT \"C\"\n")) << output_text();
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 26);
    EXPECT_EQ(frame->console().active_mode(), "editor");
    EXPECT_TRUE(pump_until([&] { return focused(frame->editor); }));
    // The breakpoint outlives the stop.
    EXPECT_EQ(breakpoints(), std::set<std::int64_t>{20});
}

TEST_F(BreakpointsTest, StepWithAnEmptyEditorLeavesNoStepModeForTheNextRun) {
    open_debugger();
    put("", 0);
    std::size_t from = mark();
    menu(frame->menu().id(MenuCommand::step_line));
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Program is empty."));
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready"));
    EXPECT_FALSE(frame->runs().start_in_step_mode().load());
    put("10 PRINT \"A\"\n20 PRINT \"B\"", 0);
    from = mark();
    run_until_stopped();
    // Waits for the closing prompt, so that the speech of the whole run is recorded before the
    // loop looks through it for a step announcement.
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
    EXPECT_TRUE(ends_with_output("A\nB\nReady\n")) << output_text();
    for (const std::string& r : requests_since(from)) EXPECT_EQ(r.find("Next line"), std::string::npos) << r;
}

TEST_F(BreakpointsTest, GoToCurrentLineMovesToTheFirstRowOfTheStoppedLine) {
    open_debugger();
    // Two rows carry 40: the caret goes to the first one.
    const std::string program = "10 A=1\n40 PRINT A\n50 END\n40 REM again";
    put(program, 0);
    frame->runs().interpreter()->add_breakpoint(40);
    run_until_stopped();
    // Everything below needs a program stopped at 40; without one the command would be refused
    // instead of moving the caret.
    ASSERT_EQ(frame->debugger().get_stopped_line_number(), 40);

    // Editor mode: the editor keeps the focus and the line follows.
    frame->console().set_active_mode("editor");
    frame->editor->SetFocus();
    // Moved away from the target first, since a caret already at 7 would prove nothing. The same
    // is done before the second key press.
    frame->editor->SetInsertionPoint(0);
    std::size_t from = mark();
    press_key('G', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(wait_request_since(from, purge("40 PRINT A")));
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 7);
    EXPECT_TRUE(focused(frame->editor));

    // Interactive mode: the window switches to editor mode, then the line.
    frame->console().on_set_active_mode("conversational");
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    frame->editor->SetInsertionPoint(0);
    from = mark();
    press_key('G', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(wait_request_since(from, purge("40 PRINT A")));
    EXPECT_TRUE(requested_since(from, "SPEAK_BLOCKING@56 Editor mode"));
    EXPECT_EQ(frame->console().active_mode(), "editor");
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 7);
    EXPECT_TRUE(pump_until([&] { return focused(frame->editor); }));

    // The stopped line gone from the editor.
    put("10 A=1\n50 END", 0);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::goto_current_line)), std::vector<std::string>{purge("Line 40 not found.")});
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 0);
}

TEST_F(BreakpointsTest, GoToCurrentLineAfterANormalEndSaysTheProgramIsNotStopped) {
    open_debugger();
    put("10 PRINT 1", 0);
    // A program that ran to its end leaves no stopped line, so the answer is the one given when
    // nothing has run.
    run_until_stopped();
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::goto_current_line)),
              std::vector<std::string>{purge("The program is not stopped.")});
}

// Shift+F9 and Ctrl+F9 work while a program runs (here: waits for INPUT);
// the cleared set no longer stops it.
TEST_F(BreakpointsTest, ClearingDuringARunLetsTheProgramRunOn) {
    open_debugger();
    put("10 INPUT A\n20 PRINT A*2\n30 END", 0);
    frame->runs().interpreter()->add_breakpoint(20);
    frame->runs().run_program();
    // Both conditions are needed: the program must be waiting for INPUT, and the keys typed below
    // must land in the input field.
    ASSERT_TRUE(pump_until([&] { return frame->input_line().inline_input_active().load() && focused(frame->input_field); }));
    EXPECT_EQ(key_said(WXK_F4, wxMOD_CONTROL), std::vector<std::string>{purge("Program is running.")});
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_breakpoints)), std::vector<std::string>{purge("Breakpoint is set at line 20.")});
    EXPECT_EQ(key_said(WXK_F9, wxMOD_SHIFT), std::vector<std::string>{purge("All breakpoints have been removed.")});
    // Marked after Shift+F9, because its own sentence contains the word "breakpoints" and would
    // fail the search at the end.
    const std::size_t from = mark();
    type_text("21");
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_run_over());
    // 21 doubled gives 42. Had the breakpoint at 20 remained, the run would have stopped before
    // this PRINT.
    EXPECT_TRUE(ends_with_output("42\nReady\n")) << output_text();
    for (const std::string& r : requests_since(from)) EXPECT_EQ(r.find("breakpoint"), std::string::npos) << r;
}

TEST_F(BreakpointsTest, NewForgetsBreakpointsAndStepMode) {
    open_debugger();
    put("10 PRINT 1\n20 PRINT 2", 0);
    frame->runs().interpreter()->add_breakpoint(10);
    frame->runs().interpreter()->add_breakpoint(20);
    // Set directly, with no step being made, so the test shows that NEW clears a flag left on from
    // before.
    frame->runs().interpreter()->step_mode = true;
    frame->console().on_set_active_mode("conversational");
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    type_text("NEW");
    press_key(WXK_RETURN);
    // Waits for both effects together, as NEW is carried out some time after Return is pressed.
    ASSERT_TRUE(pump_until([&] { return frame->editor->GetValue().empty() && breakpoints().empty(); }));
    EXPECT_FALSE(frame->runs().interpreter()->step_mode.load());
}

}  // namespace
}  // namespace tolvan::testing
