// The end-of-run cleanup: the end message of each kind of end, the mode and
// focus it leaves, and the after-run actions.
#include <wx/menu.h>

#include "app/main_menu.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

// Takes the main window through whole program runs and checks what each kind of end leaves behind:
// speech requests, output text, console mode, focus, and whether the window closes. A test opens
// the window with its settings, loads a program, takes mark() before the step it is about, and
// then looks only at requests made after that mark. Speech, text and focus settle through the
// event loop, so they are waited for by pumping events rather than read once. The interpreter is
// also driven directly, by breakpoint, step flag or current line, to reach ends that a plain run
// does not give.
class RunEndCleanupTest : public ProgramRunFixture {
protected:
    // Runs the program to its end from `mode`.
    void run_from_mode(const std::string& program, const std::string& mode) {
        set_program(program);
        // The mode has to be in place before the run starts, since the tests compare the mode at
        // the end with this one.
        frame->console().set_active_mode(mode);
        frame->runs().run_program();
        // A failed ASSERT_ leaves only this helper; the test that called it goes on to its own
        // checks.
        ASSERT_TRUE(wait_run_over());
    }
    bool window_destroyed_within(std::chrono::milliseconds limit) {
        // The handler stays bound when the wait times out and may still fire later, so the flag is
        // shared with it instead of living on this stack frame.
        auto destroyed = std::make_shared<bool>(false);
        // A copy of the pointer for the handler, because the member is set to null below.
        MyFrame* f = frame;
        frame->Bind(wxEVT_DESTROY, [destroyed, f](wxWindowDestroyEvent& e) {
            // Destroy events of child windows travel up to the frame too; only the frame's own one
            // counts.
            if (e.GetEventObject() == f) *destroyed = true;
            e.Skip();
        });
        const bool gone = pump_until([&] { return *destroyed; }, limit);
        // The window no longer exists, so nothing may reach it through the member from here on.
        if (gone) frame = nullptr;
        return gone;
    }
};

TEST_F(RunEndCleanupTest, ModeAndFocusAfterANormalEndFollowTheSettings) {
    struct Case {
        bool set_conversational_after_run;
        const char* after_run_action;
        const char* mode_at_start;
        const char* mode_after;
    };
    // Either setting is enough to switch: the first row does it by the flag alone, the third by
    // the action alone. The second and fourth have neither, so the mode at the start stays,
    // whichever it was.
    const Case cases[] = {
        {true, "startup_screen", "editor", "conversational"},
        {false, "startup_screen", "editor", "editor"},
        {false, "conversational", "editor", "conversational"},
        {false, "startup_screen", "conversational", "conversational"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.after_run_action) + " from " + c.mode_at_start +
                     (c.set_conversational_after_run ? ", conversational after run" : ""));
        open_ready([&](Settings& s) {
            s["set_conversational_after_run"] = c.set_conversational_after_run;
            s["after_run_action"] = c.after_run_action;
            s["announce_running_on_start"] = false;
        });
        const std::size_t from = mark();
        run_from_mode("10 PRINT \"A\"", c.mode_at_start);
        EXPECT_EQ(frame->console().active_mode(), c.mode_after);
        // Focus is expected to go with the mode: the editor in editor mode, the input field
        // otherwise. The casts give both arms of the conditional one type.
        wxWindow* expected_focus = frame->console().active_mode() == "editor" ? static_cast<wxWindow*>(frame->editor)
                                                                  : static_cast<wxWindow*>(frame->input_field);
        EXPECT_TRUE(pump_until([&] { return focused(expected_focus); }));
        EXPECT_TRUE(frame->input_field->GetValue().empty());
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(frame->menu().item(MenuCommand::pause_program)->GetId()));
        ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
        EXPECT_TRUE(pump_until([&] { return output_text() == "A\nReady\n"; })) << output_text();
        // Each case needs its own window, since open_ready applies the settings as it opens one.
        close_window();
    }
}

TEST_F(RunEndCleanupTest, InterruptOutsideTheProgramsLinesIsTheUsers) {
    open_ready();
    set_program("10 PRINT 1\n20 PRINT 2");
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    // A stop after the last line, and the no-line marker NEW leaves.
    for (const std::optional<std::int64_t> idx : {std::optional<std::int64_t>(2), std::optional<std::int64_t>()}) {
        // The two program lines have the indexes 0 and 1, so 2 lies just past the last, and an
        // empty optional is no line at all. Neither can be named in the message, which therefore
        // says "by user" and not "at line".
        SCOPED_TRACE(idx ? "after the last line" : "no line");
        frame->runs().interpreter()->current_line_idx = idx;
        const std::size_t from = mark();
        // The run is already over, so its end is reported by hand, once for each index.
        frame->runs().set_interpreter_running_state_on_main_thread(false, std::string("interrupted"));
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Program interrupted by user. Ready"));
        EXPECT_TRUE(pump_until([&] {
            const std::string t = output_text();
            // Only the tail is compared, because the output of the run, and in the second pass the
            // first message, still stands before it.
            const std::string tail = "Program interrupted by user.\nReady\n";
            // The sizes are unsigned: without the length test first, shorter output would make the
            // subtraction wrap and compare() throw.
            return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
        })) << output_text();
    }
}

TEST_F(RunEndCleanupTest, BreakpointStopReportsTheLineAndRunsNoAfterRunAction) {
    open_ready([](Settings& s) {
        s["after_run_action"] = "close";
        s["announce_running_on_start"] = false;
    });
    set_program("10 PRINT \"A\"\n20 PRINT \"B\"");
    // Breakpoints go by the program's line number, 20, not by the line's index, 1. The stop comes
    // before the line runs, so "A" is printed and "B" is not.
    frame->runs().interpreter()->add_breakpoint(20);
    const std::size_t from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Program interrupted by breakpoint at line 20. Ready"));
    EXPECT_TRUE(pump_until([&] {
        return output_text() == "A\nProgram interrupted by breakpoint at line 20.\nReady\n";
    })) << output_text();
    // That the close action did not run can only be shown by waiting a while for a destroy event
    // that must not come.
    EXPECT_FALSE(window_destroyed_within(std::chrono::milliseconds(300)));
}

TEST_F(RunEndCleanupTest, SingleStepNamesTheNextLineMovesTheCaretAndKeepsTheMode) {
    open_ready();
    set_program("10 PRINT \"A\"\n20 PRINT \"B\"\n30 END");
    frame->console().set_active_mode("editor");
    frame->editor->SetInsertionPointEnd();
    // The first step of a run stops before its first line.
    frame->runs().start_in_step_mode() = true;
    std::size_t from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Next line: 10 PRINT \"A\""));
    // A step is no announced run.
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Running"));
    EXPECT_EQ(frame->console().active_mode(), "editor");
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 0);
    EXPECT_TRUE(pump_until([&] { return focused(frame->editor); }));

    // The next step runs line 10 and stops before 20, as the debugger's
    // step command continues.
    frame->runs().set_mode_before_run("editor");
    // The flag is set before continuing, so that the run stops again after one line instead of
    // going on to END.
    frame->runs().interpreter()->step_mode = true;
    from = mark();
    frame->runs().continue_program();
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Next line: 20 PRINT \"B\""));
    ASSERT_TRUE(wait_run_over());
    EXPECT_EQ(frame->console().active_mode(), "editor");
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 13);
    EXPECT_TRUE(pump_until([&] { return focused(frame->editor); }));
    EXPECT_TRUE(pump_until([&] {
        return output_text() == "Next line: 10 PRINT \"A\"\nA\nNext line: 20 PRINT \"B\"\n";
    })) << output_text();
}

TEST_F(RunEndCleanupTest, ErrorEndAddsReadyToTheInterpretersMessage) {
    // With the announcement off, the program's own output is the first request, which lets
    // after[0] be checked by position.
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    const std::size_t from = mark();
    run_from_mode("10 PRINT \"A\"\n20 GOTO 99", "conversational");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
    const std::vector<std::string> after = requests_since(from);
    // Output, error message and "Ready" make three; the check also guards the indexing below.
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], "SPEAK_BLOCKING@56 A");
    // Only the missing line number is looked for, which leaves the wording of the message to the
    // interpreter.
    EXPECT_NE(after[1].find("99"), std::string::npos) << after[1];
    EXPECT_EQ(after.back(), "SPEAK_BLOCKING@56 Ready");
    EXPECT_EQ(frame->console().active_mode(), "conversational");
}

TEST_F(RunEndCleanupTest, CloseAfterANormalEndSpeaksReadyToItsEndThenCloses) {
    open_ready([](Settings& s) {
        s["after_run_action"] = "close";
        s["announce_running_on_start"] = false;
    });
    set_program("10 PRINT \"A\"");
    const std::size_t from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(window_destroyed_within(std::chrono::seconds(10)));
    EXPECT_TRUE(requested_since(from, "SPEAK_BLOCKING@56 Ready"));
}

TEST_F(RunEndCleanupTest, CloseWaitingForTheStopClosesWithoutAnEndMessage) {
    open_ready();
    set_program("10 GOTO 10");
    frame->runs().run_program();
    // The program never ends by itself; the interrupt must meet it while it is running.
    ASSERT_TRUE(wait_loop_running());
    const std::size_t from = mark();
    // Set before the interrupt, so that the close is already waiting when the run ends.
    frame->runs().close_after_stop() = true;
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(window_destroyed_within(std::chrono::seconds(10)));
    for (const std::string& r : requests_since(from)) EXPECT_EQ(r.find("interrupted"), std::string::npos) << r;
}

TEST_F(RunEndCleanupTest, StartupScreenWithAMenuStartOpensTheMenuOnceTheEndIsHeard) {
    open_ready([](Settings& s) {
        s["startupaction"] = "menu";
        s["announce_running_on_start"] = false;
    });
    set_program("10 PRINT \"A\"");
    const std::size_t from = mark();
    // In place before the run, so that it is there to cancel the menu whenever it opens.
    ModalAnswerer answerer(wxID_CANCEL);
    bool end_heard_first = false;
    // Looked up at the moment the menu shows; a check after the run could not tell which came
    // first.
    answerer.on_shown([&](wxDialog&) { end_heard_first = requested_since(from, "SPEAK_BLOCKING@56 Ready"); });
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty(); }, std::chrono::seconds(15)));
    EXPECT_EQ(answerer.seen()[0].title, "Main menu");
    EXPECT_TRUE(end_heard_first);
    EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"));
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Ready"));
}

}  // namespace
}  // namespace tolvan::testing
