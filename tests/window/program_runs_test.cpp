// Program runs from the window: F1, RUN with a start line, CONT, and the
// commands that act on a run (interrupt, pause, resume, Clear memory).
#include <wx/menu.h>

#include "app/main_menu.h"
#include "language/basic_line.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

// Drives the window through program runs and judges them by three records: the ordered speech
// requests, the text of the output field and the run flags under frame->runs(). A test puts a
// program in the editor, takes a mark() and then acts by key or by direct call;
// requests_since(from) later yields just what was requested after that mark. Runs go on beside the
// test body, so expected states are awaited, while something that must not happen gets a fixed
// pump_for() before its check. A program that loops forever is interrupted and waited for before
// its test ends.
class ProgramRunsTest : public ProgramRunFixture {};

TEST_F(ProgramRunsTest, F1ClearsTheScreenSaysRunningThenRunsAndSaysReady) {
    open_ready();
    set_program("10 PRINT \"A\"");
    // Taken before the focus moves, so the exact list compared below also proves that focusing the
    // editor requests nothing.
    const std::size_t from = mark();
    frame->editor->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
    press_key(WXK_F1);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Running"));
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready")) << ::testing::PrintToString(requests_since(from)) << output_text();
    // The whole output is compared: text from before the run and the word Running must both be
    // gone. The test of a missing start line, further down, does expect Running on the screen.
    ASSERT_TRUE(pump_until([&] { return output_text() == "A\nReady\n"; })) << output_text();
    const std::vector<std::string> after = requests_since(from);
    // Every key in the editor first stops the speech, F1 too.
    const std::vector<std::string> expected = {"INTERRUPT", "SPEAK_BLOCKING@56 Running", "SPEAK_BLOCKING@56 A",
                                               "SPEAK_BLOCKING@56 Ready"};
    EXPECT_EQ(after, expected);
    // The program does not write this address, so it must read 0. The CONT test pokes 1 into the
    // same address and expects to find it kept.
    EXPECT_EQ(frame->runs().memory_map()->peek(51257), 0);
    EXPECT_TRUE(frame->editor->IsEnabled());
    EXPECT_TRUE(frame->output_text->IsEnabled());
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
}

TEST_F(ProgramRunsTest, WithoutTheRunningAnnouncementTheOutputComesFirst) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    set_program("10 PRINT \"A\"");
    const std::size_t from = mark();
    // A direct call instead of F1 in the editor: no key is pressed, so no INTERRUPT comes first
    // and front() must be the program's own output.
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
    const std::vector<std::string> after = requests_since(from);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "SPEAK_BLOCKING@56 A");
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Running"));
}

TEST_F(ProgramRunsTest, ATypedRunStartsOnceItsOwnLineHasReturned) {
    // RUN typed in the field asks for the run from inside its line, which
    // still holds the interpreter; the GUI thread may get there first.
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    set_program("10 PRINT \"A\"");
    const std::size_t from = mark();
    // Raised by hand in place of a real typed line, so the test decides when that line returns.
    // The trigger below must then wait: A may be spoken only after the flag has dropped, and the
    // 100 ms give a premature start time to show.
    frame->runs().typed_command_running() = true;
    frame->runs().trigger_run_from_thread();
    pump_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 A")) << "started while the line still ran";
    frame->runs().typed_command_running() = false;
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 A")) << ::testing::PrintToString(requests_since(from));
    ASSERT_TRUE(wait_run_over());
}

TEST_F(ProgramRunsTest, F1DuringARunInterruptsItAndDropsTheSingleStepRequest) {
    open_ready();
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    const std::size_t from = mark();
    // A step request is pending when run_program() is called again. That call finds a run going on
    // and stops it instead of starting one, and it must take the request back too, or it would be
    // left for a later run.
    frame->runs().start_in_step_mode() = true;
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    EXPECT_FALSE(frame->runs().start_in_step_mode().load());
    EXPECT_FALSE(frame->runs().interpreter()->step_mode.load());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Program interrupted at line 10. Ready"));
    // The first run's own Running lies before the mark, which was taken once the loop was running.
    // One found here would mean that the second call had started a run.
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Running"));
    EXPECT_EQ(output_text(), "Program interrupted at line 10.\nReady\n");
}

// The two cases differ in how far the start gets. Blank text is refused before Running is said and
// the focus goes to the input field; text without line numbers is found out only after Running,
// and the focus ends on key_sink. Both must leave the run flag down and the controls enabled.
TEST_F(ProgramRunsTest, EditorWithoutAProgramStartsNothing) {
    struct Case {
        const char* text;
        const char* message;
        bool says_running;  // the run had begun when the lines were found missing
        bool input_field_gets_focus;
    };
    const Case cases[] = {
        {"  \n\t ", "Program is empty.", false, true},
        {"PRINT 1\nREM no numbers", "Nothing to run: No numbered lines found in the editor.", true, false},
    };
    open_ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        set_program(c.text);
        frame->editor->SetFocus();
        pump_for(std::chrono::milliseconds(20));
        // Kept to prove that nothing was cleared: rfind(screen_before, 0) gives 0 only if the
        // output still begins with this text. In the second pass it includes the message of the
        // first case.
        const std::string screen_before = output_text();
        const std::size_t from = mark();
        frame->runs().run_program();
        ASSERT_TRUE(wait_request_since(from, std::string("SPEAK_BLOCKING@56 ") + c.message));
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready"));
        EXPECT_EQ(requested_since(from, "SPEAK_BLOCKING@56 Running"), c.says_running);
        EXPECT_FALSE(frame->runs().interpreter_is_running().load());
        EXPECT_TRUE(frame->editor->IsEnabled());
        EXPECT_TRUE(frame->input_field->IsEnabled());
        EXPECT_TRUE(frame->output_text->IsEnabled());
        ASSERT_TRUE(pump_until([&] { return output_text().find(c.message) != std::string::npos; }));
        EXPECT_EQ(output_text().rfind(screen_before, 0), 0u) << "the screen was cleared: " << output_text();
        if (c.input_field_gets_focus)
            EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
        else
            EXPECT_TRUE(focused(frame->key_sink));
    }
}

TEST_F(ProgramRunsTest, RunFromALineTheProgramLacksReportsItThenReady) {
    open_ready();
    set_program("10 PRINT 1");
    const std::size_t from = mark();
    frame->runs().run_program(20);
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
    const std::vector<std::string> expected = {"SPEAK_BLOCKING@56 Running",
                                               "SPEAK_BLOCKING@56 ERROR: Line 20 does not exist.",
                                               "SPEAK_BLOCKING@56 Ready"};
    EXPECT_EQ(requests_since(from), expected);
    // Only the end of the output is compared, since earlier text may stand before it. The size
    // test comes first because the sizes are unsigned: with output shorter than the tail, the
    // subtraction would wrap around to a huge position.
    const std::string tail = "Running\nERROR: Line 20 does not exist.\nReady\n";
    EXPECT_TRUE(pump_until([&] {
        const std::string t = output_text();
        return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
    })) << output_text();
}

TEST_F(ProgramRunsTest, RunFromAStartLineBeginsThere) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    set_program("10 PRINT \"A\"\n20 PRINT \"B\"");
    frame->runs().run_program(20);
    ASSERT_TRUE(wait_run_over());
    EXPECT_TRUE(pump_until([&] { return output_text() == "B\nReady\n"; })) << output_text();
}

TEST_F(ProgramRunsTest, SecondRunOfUnchangedTextUsesTheInterpretersLinesFreshAndKeepsLiveBreakpoints) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    // X is printed before it is set, so the output tells whether the variables were cleared: a
    // fresh run shows 0, while a run that kept X from the one before would show 5.
    set_program("10 PRINT X: X=5\n20 END\n30 PRINT \"never\"");
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(pump_until([&] { return output_text() == " 0\nReady\n"; })) << output_text();

    // The program changed in the interpreter only (as a program that pokes
    // its own image changes it): an unchanged editor text is not tokenized
    // again, so the run shows the interpreter's line.
    ASSERT_FALSE(frame->runs().interpreter()->run_loop_active());
    // X+1 tells the possible outcomes apart: this line with X cleared prints 1, the editor's line
    // would print 0, and this line with X kept from the first run would print 6.
    frame->runs().interpreter()->program_lines.at(10) = text_to_lines("10 PRINT X+1: X=5").at(0);
    frame->runs().interpreter()->add_breakpoint(30);
    frame->runs().interpreter()->add_breakpoint(99);
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    // Variables start cleared: X is 0 again, not 5.
    EXPECT_TRUE(pump_until([&] { return output_text() == " 1\nReady\n"; })) << output_text();
    EXPECT_EQ(frame->runs().interpreter()->breakpoint_list(), (std::set<std::int64_t>{30}));

    // An edit is tokenized: the editor's line runs again.
    set_program("10 PRINT X: X=5\n20 END\n30 PRINT \"never\"\n");
    // The text differs from the first one only by a line break at its end, and that already counts
    // as an edit. The interpreter's X+1 line is replaced, and 0 is printed again.
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    EXPECT_TRUE(pump_until([&] { return output_text() == " 0\nReady\n"; })) << output_text();
}

TEST_F(ProgramRunsTest, ContAfterAnInterruptKeepsScreenPositionAndMemory) {
    open_ready();
    set_program("10 POKE 51257,1: PRINT \"A\"\n20 GOTO 20\n30 PRINT \"C\"");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return output_text() == "A\n"; })) << output_text();
    // Past the PRINT's speech: the program loops on line 20.
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 A"));
    pump_for(std::chrono::milliseconds(200));
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(frame->runs().interpreter()->cont_is_possible.load());
    ASSERT_TRUE(pump_until([&] { return output_text() == "A\nProgram interrupted at line 20.\nReady\n"; }))
        << output_text();

    const std::size_t from = mark();
    frame->runs().continue_program();
    ASSERT_TRUE(wait_loop_running());
    EXPECT_TRUE(frame->runs().interpreter_is_running().load());
    // Gives the window time to settle after the continue. The checks then show a lasting state:
    // input field disabled, keys going to key_sink.
    pump_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(frame->input_field->IsEnabled());
    EXPECT_TRUE(focused(frame->key_sink));
    EXPECT_EQ(frame->runs().memory_map()->peek(51257), 1);
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Running"));
    EXPECT_TRUE(pump_until([&] {
        return output_text() ==
               "A\nProgram interrupted at line 20.\nReady\nProgram interrupted at line 20.\nReady\n";
    })) << output_text();
}

TEST_F(ProgramRunsTest, TypedContAndGotoRunOnTheirOwnThread) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    set_program("10 PRINT \"A\"\n20 GOTO 20\n30 PRINT \"C\"");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());

    // The run above was stopped in its loop, which gives both commands a program to enter again.
    // Each pass ends with an interrupt, so GOTO 20 finds the program stopped just as CONT did.
    for (const char* command : {"CONT", "GOTO 20"}) {
        SCOPED_TRACE(command);
        frame->input_field->SetFocus();
        type_text(command);
        press_key(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return frame->runs().interpreter_is_running().load() && focused(frame->key_sink); }));
        // The loop is free again while the program runs.
        EXPECT_TRUE(pump_until([&] { return !frame->runs().typed_command_running().load(); }));
        // The typed line has already returned while the run loop is still active, so the run does
        // not go on inside that line.
        EXPECT_TRUE(frame->runs().interpreter()->run_loop_active());
        frame->runs().on_interrupt_program();
        ASSERT_TRUE(wait_run_over());
    }
}

TEST_F(ProgramRunsTest, PauseOnlyDuringARunAndOnceThenAnyKeyResumesWithAClick) {
    open_ready();
    set_program("10 GOTO 10");
    const std::string paused = "SPEAK_PURGE Paused. Press any key to continue.";

    // No program runs yet, so the pause call must neither speak nor raise the flag; a flag raised
    // here would be left for the run that follows.
    std::size_t from = mark();
    frame->runs().on_pause_program();
    pump_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(requested_since(from, paused));
    EXPECT_FALSE(frame->runs().program_is_paused_by_user().load());

    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(focused(frame->key_sink));
    from = mark();
    press_key(WXK_F2, wxMOD_SHIFT);
    ASSERT_TRUE(wait_request_since(from, paused));
    EXPECT_TRUE(frame->runs().program_is_paused_by_user().load());
    // The event works the opposite way to the flag: it is unset for the length of the pause and
    // set again by the resume.
    EXPECT_FALSE(frame->runs().pause_event().is_set());
    // The menu item is disabled during the pause, yet on_pause_program() is called directly next.
    // The single announcement must therefore come from the method refusing a second pause, not
    // just from the disabled item.
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(frame->menu().item(MenuCommand::pause_program)->GetId()));
    frame->runs().on_pause_program();
    pump_for(std::chrono::milliseconds(100));
    int said = 0;
    // The comparison adds 1 for a match and 0 otherwise. A second pause that was accepted would
    // bring the sum to 2.
    for (const std::string& r : requests_since(from)) said += r == paused;
    EXPECT_EQ(said, 1);

    from = mark();
    press_key('A');
    // The click request is the awaited sign of the resume. Flag and event are read right after it
    // with no wait of their own, so both must have changed by then.
    ASSERT_TRUE(wait_request_since(from, "CLICK 2"));
    EXPECT_FALSE(frame->runs().program_is_paused_by_user().load());
    EXPECT_TRUE(frame->runs().pause_event().is_set());
    EXPECT_TRUE(pump_until([&] { return frame->GetMenuBar()->IsEnabled(frame->menu().item(MenuCommand::pause_program)->GetId()); }));

    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

TEST_F(ProgramRunsTest, InterruptDuringAPauseEndsTheRunAndTheNextRunIsNotPaused) {
    open_ready();
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    frame->runs().on_pause_program();
    ASSERT_TRUE(frame->runs().program_is_paused_by_user().load());
    const std::size_t from = mark();
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
    EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE Program interrupted at line 10. Ready"));
    EXPECT_FALSE(frame->runs().program_is_paused_by_user().load());

    // The next run's first key is no resume, and Pause is offered again.
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    EXPECT_TRUE(pump_until([&] { return frame->GetMenuBar()->IsEnabled(frame->menu().item(MenuCommand::pause_program)->GetId()); }));
    const std::size_t before_key = mark();
    press_key('A');
    pump_for(std::chrono::milliseconds(100));
    // CLICK 2 is what a resuming key requests, so its absence shows that no pause was carried over
    // from the interrupted run.
    EXPECT_FALSE(requested_since(before_key, "CLICK 2"));
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
}

TEST_F(ProgramRunsTest, WindowKeysSwallowTabAndCutBlockingSpeech) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    frame->focus_window_keys();
    pump_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(focused(frame->key_sink));
    // Tab normally moves the focus to the next control in wxWidgets. key_sink has to keep it, as
    // keys that went elsewhere would no longer reach the program.
    press_key(WXK_TAB);
    EXPECT_TRUE(focused(frame->key_sink)) << "Tab moved the focus";

    // 5120 characters take the recording voice about 5 s; a key cuts them.
    set_program("10 A$=\"xxxxxxxxxx\": FOR I=1 TO 9: A$=A$+A$: NEXT: PRINT A$");
    // The length comes from doubling: A$ starts with 10 characters and the loop doubles it nine
    // times, 10 * 512 = 5120.
    frame->runs().run_program();
    ASSERT_TRUE(wait_for_spoken("xxxxxxxxxxxxxxxxxxxx"));
    // The key has to fall inside blocking speech; pressed before or after it, the short time
    // measured below would prove nothing.
    ASSERT_TRUE(frame->tts_worker->is_in_blocking_speak());
    const auto pressed = std::chrono::steady_clock::now();
    press_key('Z');
    ASSERT_TRUE(wait_run_over());
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(2500));
}

TEST_F(ProgramRunsTest, InterruptCutsTheSpeechTheProgramQueuedBeforeTheStop) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    // The program's 5-second PRINT waits behind a 1-second utterance; the
    // stop cuts that one, and the worker clears the stop signal when the
    // program's own begins.
    set_program("10 A$=\"xxxxxxxxxx\": FOR I=1 TO 9: A$=A$+A$: NEXT: PRINT A$");
    // Put straight into the queue ahead of the program's output. At about 1000 characters a second
    // these y's last one second, long enough for the program to start and queue its own PRINT
    // behind them.
    frame->tts_queue->put(SpeakBlocking{SpeechPayload(std::string(1000, 'y')), 56, std::make_shared<Event>()});
    ASSERT_TRUE(wait_for_spoken("yyyyyyyyyy"));
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    pump_for(std::chrono::milliseconds(150));
    const auto stopped = std::chrono::steady_clock::now();
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
    // Left alone, the two utterances would take about 6 s together. Ending below 2.5 s needs the
    // long one cut as well, not just the y's.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(2500));
    // Shows that the program's utterance did begin, so the test went through the case it is meant
    // for: a stop that must still hold after its signal was cleared.
    EXPECT_TRUE(wait_for_spoken("xxxxxxxxxx"));
}

TEST_F(ProgramRunsTest, F1WhileATypedCommandExecutesInterruptsItAndStartsNothing) {
    open_ready();
    set_program("10 PRINT \"program\"");
    frame->input_field->SetFocus();
    // A billion empty turns keep the line busy, so that its end within the 5 s allowed below comes
    // from the interrupt.
    type_text("FOR I=1 TO 1E9: NEXT");
    press_key(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return frame->runs().typed_command_running().load(); }));
    const std::size_t from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(pump_until([&] { return !frame->runs().typed_command_running().load(); }, std::chrono::seconds(5)));
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready"));
    // Ready has been requested by now; the further 200 ms would reveal a program start that was
    // merely put off until the typed line had ended.
    pump_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Running"));
    EXPECT_EQ(output_text().find("program"), std::string::npos) << output_text();
    EXPECT_FALSE(frame->runs().interpreter_is_running().load());
}

// Program > Clear memory by its keys, from either mode: the notice, one
// "Ready" (shown as well) and the mode, in that order.
TEST_F(ProgramRunsTest, ClearMemoryFromTheMenuSaysReadyOnceThenTheMode) {
    open_ready();
    for (const bool from_editor : {false, true}) {
        SCOPED_TRACE(from_editor ? "from the editor" : "from the input field");
        frame->runs().memory_map()->poke(50000, 7);
        frame->console().on_set_active_mode(from_editor ? "editor" : "conversational");
        ASSERT_TRUE(pump_until([&] { return focused(from_editor ? frame->editor : frame->input_field); }));
        // The output is not emptied between the passes, so only the text from this position on
        // belongs to the current one.
        const std::size_t shown_from = output_text().size();
        const std::size_t menu = mark();
        press_key('P', wxMOD_ALT);
        ASSERT_TRUE(wait_request_since(menu, "SPEAK_PURGE Main menu. Program, Submenu. Run program, F1"));
        // The menu opens on Run program; three steps down lead to Clear memory.
        for (int i = 0; i < 3; ++i) press_key(WXK_DOWN);
        ASSERT_TRUE(wait_request_since(menu, "SPEAK_PURGE Clear memory"));
        const std::size_t from = mark();
        press_key(WXK_RETURN);
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"));
        // Waits on after the last expected request, so that a second Ready or anything else spoken
        // late would still land in the compared list.
        pump_for(std::chrono::milliseconds(300));
        std::vector<std::string> said;
        for (const std::string& r : requests_since(from))
            if (r.rfind("SPEAK", 0) == 0) said.push_back(r);
        EXPECT_EQ(said, (std::vector<std::string>{"SPEAK_BLOCKING@56 RAM has been cleared.", "SPEAK_PURGE Ready",
                                                  "SPEAK_PURGE Interactive mode"}));
        EXPECT_EQ(output_text().substr(shown_from), "RAM has been cleared.\nReady\n");
        EXPECT_EQ(frame->runs().memory_map()->peek(50000), 0);
        // The second pass began in the editor mode, so the command itself must have changed the
        // mode.
        EXPECT_EQ(frame->console().active_mode(), "conversational");
    }
}

// The notice's return names the run going on, with no "Ready".
TEST_F(ProgramRunsTest, ClearMemoryDuringARunEmptiesItUnderTheProgram) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    set_program("10 POKE 50000,7\n20 IF PEEK(50000)=7 THEN 20\n30 PRINT \"gone\"\n40 GOTO 40");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return frame->runs().memory_map()->peek(50000) == 7; }));
    const std::size_t from = mark();
    frame->runs().on_clear_memory();
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 gone"));
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Program is running"));
    EXPECT_TRUE(requested_since(from, "SPEAK_BLOCKING@56 RAM has been cleared."));
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Ready"));
    EXPECT_TRUE(frame->runs().interpreter_is_running().load());
    const std::string shown = output_text();
    EXPECT_NE(shown.find("RAM has been cleared.\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Ready"), std::string::npos) << shown;
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

}  // namespace
}  // namespace tolvan::testing
