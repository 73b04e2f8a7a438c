// The two window modes and the Program menu commands that type or prepare a
// command: what is heard, shown and focused, by the keys a user presses.
#include <wx/menu.h>

#include "editor/saved_state.h"
#include "app/key_sink.h"
#include "console/virtual_screen.h"
#include "editor/editor_commands.h"
#include "language/basic_line.h"

#include "window/support/modal_answerer.h"
#include "app/main_menu.h"
#include "window/support/window_fixture.h"
#include "input/keyboard.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

// Compares whole request strings, so a request that merely contains the text does not count; the
// negative checks below depend on that exact match.
bool contains(const std::vector<std::string>& all, const std::string& item) {
    return std::find(all.begin(), all.end(), item) != all.end();
}

// An item that is not there yields all.size(), which is larger than any real index. In the order
// checks below, a missing first request therefore fails EXPECT_LT as long as the second one was
// heard, which is why the tests wait for the second one beforehand.
std::size_t index_of(const std::vector<std::string>& all, const std::string& item) {
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), item) - all.begin());
}

// Each test opens its window through start(), acts by key, by menu event or by direct call, and
// then compares the recorded speech and sound requests, the output text and the focus. Positive
// results are awaited with pump_until or wait_for_request. Checks that something did not happen
// first pump for a fixed time, because a late request would otherwise slip past them.
class WindowModesTest : public WindowTest {
protected:
    // Returns once the first prompt is prepared and the input field has the focus, since a key
    // pressed earlier could reach another control. The checks are EXPECT because googletest's
    // ASSERT macros need a function returning void; after a timeout the failure is recorded and
    // the test still goes on.
    MyFrame& start() {
        MyFrame& f = open_window();
        EXPECT_TRUE(pump_until([&] { return f.console().prompts_prepared() > 0; }));
        EXPECT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.input_field; }));
        return f;
    }
    // Requests taken since the mark.
    std::vector<std::string> since(std::size_t mark) const {
        // Both iterators must come from one container, so the list is copied once. The std::min
        // turns a mark past the end into an empty result instead of an invalid range.
        const auto all = requests();
        return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
    }
};

// Goes to the editor and back with the same key and checks speech, focus, menu marks and enabled
// items on each side. The caret is put on the second line so that the spoken line shows that the
// caret's line is read, not the first one.
TEST_F(WindowModesTest, CtrlF6SpeaksEditorModeThenTheLineAndBackInteractiveMode) {
    MyFrame& f = start();
    f.editor->ChangeValue("10 PRINT 1\n20 GOTO 10");
    f.editor->SetInsertionPoint(14);  // on line 20
    const std::size_t mark = requests().size();
    press_key(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE 20 GOTO 10")) << ::testing::PrintToString(since(mark));
    auto heard = since(mark);
    EXPECT_LT(index_of(heard, "SPEAK_BLOCKING@56 Editor mode"), index_of(heard, "SPEAK_PURGE 20 GOTO 10"));
    EXPECT_EQ(f.console().active_mode(), "editor");
    EXPECT_EQ(wxWindow::FindFocus(), f.editor);
    EXPECT_TRUE(f.menu().item(MenuCommand::mode_editor)->IsChecked());
    ASSERT_TRUE(pump_until([&] { return f.GetMenuBar()->IsEnabled(f.menu().id(MenuCommand::find_text)); }));

    // The prompt after the switch back makes no sound and prints nothing, so the counter is the
    // sign that it was prepared. It has to be read before the key is pressed.
    const int prompts = f.console().prompts_prepared();
    const std::string shown = output_text();
    const std::size_t back = requests().size();
    press_key(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Interactive mode."));
    ASSERT_TRUE(pump_until([&] { return f.console().prompts_prepared() > prompts; }));
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.input_field; }));
    // Leaves time for a wrongly spoken "Ready" to arrive before its absence is checked.
    pump_for(std::chrono::milliseconds(100));
    // The prompt after the switch is silent and shows nothing.
    EXPECT_FALSE(contains(since(back), "SPEAK_PURGE Ready")) << ::testing::PrintToString(since(back));
    EXPECT_EQ(output_text(), shown);
    EXPECT_EQ(f.console().active_mode(), "conversational");
    EXPECT_TRUE(f.menu().item(MenuCommand::mode_conversational)->IsChecked());
    EXPECT_FALSE(f.GetMenuBar()->IsEnabled(f.menu().id(MenuCommand::find_text)));
    // The editor's program reached the interpreter on the way back.
    EXPECT_EQ(f.runs().interpreter()->program_lines.size(), 2u);
}

// Three cases in one window: a switch refused during a run, the current mode chosen again, and a
// switch refused by the virtual screen. Each flag set by hand is put back before the next case,
// since a leftover one would make that case refuse for the wrong reason.
TEST_F(WindowModesTest, RefusalsAndTheModeAlreadyInForce) {
    MyFrame& f = start();
    // A running program keeps the mode; the radio mark the menu moved is
    // put right by the next state update.
    f.runs().interpreter_is_running() = true;
    std::size_t mark = requests().size();
    press_key(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Cannot switch windows while the program is running."));
    pump_for(std::chrono::milliseconds(100));
    // The Ctrl key itself stops the speech in the input field; nothing else is said.
    auto refused = since(mark);
    // Drops each INTERRUPT, however many there are, so that the list can be compared exactly and
    // any further speech fails the test.
    std::erase(refused, "INTERRUPT");
    EXPECT_EQ(refused, std::vector<std::string>{"SPEAK_PURGE Cannot switch windows while the program is running."});
    EXPECT_EQ(f.console().active_mode(), "conversational");
    // Imitates a click on the radio item: the mark moves first, then the command event arrives.
    // The mode is refused, so mark and mode disagree until update_menu_state() runs below.
    f.menu().item(MenuCommand::mode_editor)->Check();
    wxCommandEvent choose(wxEVT_MENU, f.menu().id(MenuCommand::mode_editor));
    f.GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(f.console().active_mode(), "conversational");
    pump_for(std::chrono::milliseconds(200));  // its refusal is spoken too
    f.menu().update_menu_state();
    EXPECT_TRUE(f.menu().item(MenuCommand::mode_conversational)->IsChecked());
    f.runs().interpreter_is_running() = false;

    // Choosing the mode in force says nothing and keeps the focus.
    mark = requests().size();
    // Sent as an event, not with Ctrl+F6: the Ctrl key would add an INTERRUPT and the list of
    // requests could not be empty.
    wxCommandEvent same(wxEVT_MENU, f.menu().id(MenuCommand::mode_conversational));
    f.GetEventHandler()->ProcessEvent(same);
    pump_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(since(mark).empty()) << ::testing::PrintToString(since(mark));
    EXPECT_EQ(wxWindow::FindFocus(), f.input_field);

    // The virtual screen refuses the toggle with the invalid-key tone.
    f.virtual_screen().set_active_for_test(true);
    press_key(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(wait_for_request("SOUND 290/100/5"));
    EXPECT_EQ(f.console().active_mode(), "conversational");
    f.virtual_screen().set_active_for_test(false);
}

TEST_F(WindowModesTest, ProgramSyncKeepsAStoppedProgramUntilItsTextChanges) {
    MyFrame& f = start();
    // The interpreter holds another program than the editor shows, and may
    // continue it: an unchanged editor keeps it.
    f.runs().interpreter()->load_program(text_to_lines("20 PRINT 2"));
    f.editor->ChangeValue("10 PRINT 1");
    f.saved_state().set_interpreter_last_loaded_text("10 PRINT 1");
    f.runs().interpreter()->cont_is_possible = true;
    f.console().on_set_active_mode("editor");
    f.console().on_set_active_mode("conversational");
    EXPECT_TRUE(f.runs().interpreter()->program_lines.contains(20));
    // After an edit the editor's program is loaded.
    f.console().on_set_active_mode("editor");
    f.editor->ChangeValue("10 PRINT 1\n30 PRINT 3");
    f.console().on_set_active_mode("conversational");
    EXPECT_FALSE(f.runs().interpreter()->program_lines.contains(20));
    EXPECT_TRUE(f.runs().interpreter()->program_lines.contains(30));
}

// Holds the driver mutex to stand in for a typed line in progress, then checks that the load is
// put off and is made up for by the next typed line.
TEST_F(WindowModesTest, SyncWaitsForTheTypedLineThatStillRuns) {
    MyFrame& f = start();
    f.console().on_set_active_mode("editor");
    f.editor->ChangeValue("10 PRINT 11");
    {
        // The loop is inside a typed line: the switch must not reset the
        // interpreter under it.
        std::unique_lock busy(f.runs().driver_mutex());
        // The switch runs on the thread that holds the lock, so it has to come back without
        // waiting for it. It leaves editor_sync_pending() set and the interpreter still empty. The
        // lock must be released at the end of this block, or LIST below could not run.
        f.console().on_set_active_mode("conversational");
        EXPECT_TRUE(f.console().editor_sync_pending());
        EXPECT_TRUE(f.runs().interpreter()->program_lines.empty());
    }
    // The next typed line sees the editor's program.
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.input_field; }));
    enter_line("LIST");
    ASSERT_TRUE(pump_until([&] { return output_text().find("LIST\n10 PRINT 11\n") != std::string::npos; }))
        << output_text();
    EXPECT_FALSE(f.console().editor_sync_pending());
}

// Lines are typed out of order to show that the editor is refilled in order of line number. Later
// steps delete lines by typing their bare numbers and finally clear everything with NEW.
TEST_F(WindowModesTest, TypedLinesRefillTheEditorInOrderWithTheCaretKept) {
    MyFrame& f = start();
    enter_line("30 PRINT 3");
    enter_line("10 PRINT 1");
    ASSERT_TRUE(pump_until([&] { return f.editor->GetValue() == "10 PRINT 1\n30 PRINT 3"; })) << f.editor->GetValue();
    f.editor->SetInsertionPoint(4);
    enter_line("20 PRINT 2");
    ASSERT_TRUE(pump_until([&] { return f.editor->GetValue() == "10 PRINT 1\n20 PRINT 2\n30 PRINT 3"; }));
    EXPECT_EQ(f.editor->GetInsertionPoint(), 4);
    EXPECT_TRUE(f.saved_state().editor_dirty());
    // A caret beyond the new end stops at the end.
    f.editor->SetInsertionPointEnd();
    enter_line("30");
    enter_line("20");
    ASSERT_TRUE(pump_until([&] { return f.editor->GetValue() == "10 PRINT 1"; })) << f.editor->GetValue();
    EXPECT_LE(f.editor->GetInsertionPoint(), f.editor->GetLastPosition());

    // NEW: empty editor, not modified, no file name, no breakpoints.
    f.runs().interpreter()->add_breakpoint(10);
    f.saved_state().set_current_program_filename("GAME.bas");
    enter_line("NEW");
    ASSERT_TRUE(pump_until([&] { return f.editor->GetValue().empty() && !f.saved_state().current_program_filename(); }));
    EXPECT_FALSE(f.saved_state().editor_dirty());
    EXPECT_TRUE(f.runs().interpreter()->breakpoint_list().empty());
}

// Sends the activation event directly to the frame, so the result does not hang on the window
// manager. The same event is used twice: with no run it moves the focus to the editor, during a
// run it must leave it where it is.
TEST_F(WindowModesTest, ActivationFocusesTheModesControl) {
    MyFrame& f = start();
    f.console().set_active_mode("editor");
    wxActivateEvent activate(wxEVT_ACTIVATE, true, f.GetId());
    f.GetEventHandler()->ProcessEvent(activate);
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.editor; }));
    // During a run the window keeps the keys.
    f.key_sink->SetFocus();
    // The focus has to be on the key sink before the event is sent, otherwise the later check
    // could not tell "left alone" from "not yet arrived".
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.key_sink; }));
    f.runs().interpreter_is_running() = true;
    f.GetEventHandler()->ProcessEvent(activate);
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(wxWindow::FindFocus(), f.key_sink);
    f.runs().interpreter_is_running() = false;
}

// The same key has two meanings: in interactive mode it enters LIST, in the editor it speaks the
// caret's position. Unchanged output text at the end proves that the second use listed nothing.
TEST_F(WindowModesTest, F2ListsWithItsPhraseAndReportsThePositionInTheEditor) {
    MyFrame& f = start();
    enter_line("10 PRINT 1");
    ASSERT_TRUE(pump_until([&] { return f.editor->GetValue() == "10 PRINT 1"; }));
    std::size_t mark = requests().size();
    press_key(WXK_F2);
    ASSERT_TRUE(pump_until([&] { return output_text().find("LIST\n10 PRINT 1\n") != std::string::npos; }))
        << output_text();
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 10 PRINT 1"));
    auto heard = since(mark);
    EXPECT_LT(index_of(heard, "SPEAK_BLOCKING@56 Listing"), index_of(heard, "SPEAK_BLOCKING@56 10 PRINT 1"))
        << ::testing::PrintToString(heard);
    // Waits for the closing "Ready" so that the listing is over before the mode changes; output
    // arriving later would upset the comparison with the saved text.
    ASSERT_TRUE(pump_until([&] { return output_text().find("LIST\n10 PRINT 1\nReady\n") != std::string::npos; }));
    pump_for(std::chrono::milliseconds(100));

    // In the editor F2 says where the caret is and lists nothing.
    f.console().on_set_active_mode("editor");
    f.editor->ChangeValue("10 PRINT 1\n  0020 GOTO 10\nREM");
    // The second line starts at offset 11, so 13 is just past its two leading spaces, which is
    // character 3 counted from one. The number 0020 is spoken as 20. The third line starts at 26,
    // so offset 27 below is its character 2, and REM has no line number to report.
    f.editor->SetInsertionPoint(13);
    const std::string shown = output_text();
    press_key(WXK_F2);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Line 20, character 3"));
    f.editor->SetInsertionPoint(27);
    press_key(WXK_F2);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Line without number, character 2")) << ::testing::PrintToString(requests());
    EXPECT_EQ(output_text(), shown);
}

// Takes the command keys through three states: the editor, interactive mode and a run. Where a key
// must do nothing, both the output text and the input field are checked, because the F5 templates
// would show up only in the field.
TEST_F(WindowModesTest, ContinueAndDirectoryHandTheirWordsOver) {
    MyFrame& f = start();
    // Nothing to continue in the editor: said, nothing handed over.
    f.console().on_set_active_mode("editor");
    const std::string shown = output_text();
    press_key(WXK_F4);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Can't continue."));
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(output_text(), shown);
    // Directory and the templates do nothing in the editor.
    press_key(WXK_F4, wxMOD_SHIFT);
    press_key(WXK_F5);
    press_key(WXK_F5, wxMOD_SHIFT);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(output_text(), shown);
    EXPECT_TRUE(f.input_field->GetValue().empty());

    // In interactive mode CONT goes to the interpreter, which answers itself.
    f.console().on_set_active_mode("conversational");
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.input_field; }));
    press_key(WXK_F4);
    ASSERT_TRUE(pump_until([&] { return output_text().find("CONT\n") != std::string::npos; })) << output_text();
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Resuming"));
    // DIR opens the list of saved programs; Escape there returns to the prompt.
    ModalAnswerer answerer(wxID_CANCEL);
    press_key(WXK_F4, wxMOD_SHIFT);
    ASSERT_TRUE(pump_until([&] { return output_text().find("DIR\n") != std::string::npos; })) << output_text();
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Disk directory"));
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result == wxID_CANCEL; }));
    EXPECT_EQ(answerer.seen()[0].title, "List of saved programs");
    // "Ready\n" is six characters long. The size test comes first because size() - 6 would wrap
    // around on shorter text and make substr throw.
    ASSERT_TRUE(pump_until([&] { return output_text().find("DIR\n", 0) != std::string::npos &&
                                        output_text().size() >= 6 &&
                                        output_text().substr(output_text().size() - 6) == "Ready\n"; }))
        << output_text();
    // The typed command must be finished and its queue empty before the run flag is set by hand,
    // so that no leftover output from DIR changes the text compared below.
    ASSERT_TRUE(pump_until([&] { return !f.runs().typed_command_running().load() && f.input_line().hand_off().queued_loop_lines() == 0; }));
    pump_for(std::chrono::milliseconds(100));

    // While a program runs none of them acts.
    f.runs().interpreter_is_running() = true;
    const std::string before = output_text();
    for (auto [key, mods] : std::vector<std::pair<int, int>>{{WXK_F2, 0}, {WXK_F4, 0}, {WXK_F4, wxMOD_SHIFT},
                                                             {WXK_F5, 0}, {WXK_F5, wxMOD_SHIFT}}) {
        press_key(key, mods);
    }
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(output_text(), before);
    EXPECT_TRUE(f.input_field->GetValue().empty());
    f.runs().interpreter_is_running() = false;
}

// Checks that each template replaces the whole input field and puts the caret between the quotes.
// LOAD, the space and the opening quote make six characters, hence position 6; SAVE is just as
// long.
TEST_F(WindowModesTest, LoadAndSaveTemplatesWaitForAName) {
    MyFrame& f = start();
    press_key(WXK_F5, wxMOD_SHIFT);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Load file? Enter name"));
    EXPECT_EQ(f.input_field->GetValue(), "LOAD \"\"");
    EXPECT_EQ(f.input_field->GetInsertionPoint(), 6);
    EXPECT_EQ(wxWindow::FindFocus(), f.input_field);
    // Typing goes between the quotes.
    type_text("GAME");
    ASSERT_TRUE(pump_until([&] { return f.input_field->GetValue() == "LOAD \"GAME\""; })) << f.input_field->GetValue();
    // The field still holds LOAD "GAME" at this point, so the check below also shows that the
    // earlier text is replaced, not added to.
    press_key(WXK_F5);
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Save? Enter file name"));
    EXPECT_EQ(f.input_field->GetValue(), "SAVE \"\"");
    EXPECT_EQ(f.input_field->GetInsertionPoint(), 6);
}

// Chooses each item once for its effect and once more when it is already in force, which must be
// silent.
TEST_F(WindowModesTest, EchoAndKeyboardTypeFromTheMenu) {
    MyFrame& f = start();
    // ProcessEvent runs the handler before it returns. The event alone does not move the radio
    // mark as a real click would, so the IsChecked() tests see a mark set by the program itself.
    auto choose = [&](wxMenuItem* item) {
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        f.GetEventHandler()->ProcessEvent(event);
    };
    choose(f.menu().item(MenuCommand::echo_words));
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Echo Words"));
    // The mode's stored value is "slova", while the spoken text says "Words"; code that compares
    // modes has to use the stored value.
    EXPECT_EQ(f.keyboard().key_echo_mode(), "slova");
    EXPECT_TRUE(f.menu().item(MenuCommand::echo_words)->IsChecked());
    choose(f.menu().item(MenuCommand::keyboard_braille));
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Braille keyboard"));
    EXPECT_EQ(f.keyboard().keyboard_mode(), "braille");
    EXPECT_TRUE(f.menu().item(MenuCommand::keyboard_braille)->IsChecked());
    // The one in force again: nothing is said.
    const std::size_t mark = requests().size();
    choose(f.menu().item(MenuCommand::echo_words));
    choose(f.menu().item(MenuCommand::keyboard_braille));
    pump_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(since(mark).empty()) << ::testing::PrintToString(since(mark));
}

// Places the caret in each of four kinds of line and asks for the announcement directly. The
// breakpoint is set on 20 while the text says 0020, so the tone shows that lines are matched by
// number, not by spelling.
TEST_F(WindowModesTest, EditorLineAnnouncementsBlankAndBreakpointTones) {
    MyFrame& f = start();
    f.editor->ChangeValue("10 PRINT 1\n\n0020 GOTO 10\n   ");
    f.runs().interpreter()->add_breakpoint(20);
    struct Case {
        long pos;
        const char* request;
    } cases[] = {
        {3, "SPEAK_PURGE 10 PRINT 1"},
        {11, "SPEAK_PURGE Blank"},
        {14, "SOUND_THEN_TTS 500:700/100/3 0020 GOTO 10"},
        {26, "SPEAK_PURGE    "},
    };
    for (const Case& c : cases) {
        f.editor->SetInsertionPoint(c.pos);
        f.editor_commands().announce_editor_current_line();
        EXPECT_TRUE(wait_for_request(c.request)) << c.request;
    }
}

}  // namespace
}  // namespace tolvan::testing
