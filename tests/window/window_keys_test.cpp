// The window's keys during a run: what reaches the key buffer (and KEY$),
// pause and resume, the review opening and its keys, the keyboard-type
// cycle, the Braille refusal and the menu shortcuts a run takes over.
#include <wx/uiaction.h>

#include "console/output_area.h"
#include "console/virtual_screen.h"
#include "app/main_menu.h"
#include "window/support/ctrl_chord_checks.h"
#include "window/support/program_run_fixture.h"
#include "input/keyboard.h"
#include "input/input_line.h"
#include "input/logic/key_buffer.h"

namespace tolvan::testing {
namespace {

const std::string kInvalidTone = "SOUND 290/100/5";
const std::string kRefusal = "SPEAK_PURGE Invalid key in Braille keyboard mode.";

class WindowKeysTest : public ProgramRunFixture {
protected:
    // By default a run that reads no key, so whatever is stored stays for
    // the test.
    void start_idle_run(const std::string& program = "10 GOTO 10") {
        open_ready();
        set_program(program);
        frame->runs().run_program();
        ASSERT_TRUE(wait_loop_running());
        ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    }
    void stop_run() {
        press_key(WXK_F1, wxMOD_SHIFT);
        ASSERT_TRUE(wait_run_over());
    }
    // Takes the key buffer as the program would, once something is there.
    std::string wait_key(std::chrono::milliseconds limit = std::chrono::seconds(3)) {
        std::string key;
        pump_until([&] { return !(key = frame->keyboard().get_key_buffer()).empty(); }, limit);
        return key;
    }
    void send_char(char32_t ch) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = static_cast<wxChar>(ch);
        event.m_keyCode = ch < 128 ? static_cast<int>(ch) : WXK_NONE;
        event.SetEventObject(frame->key_sink);
        frame->key_sink->GetEventHandler()->ProcessEvent(event);
    }
    int count_since(std::size_t from, const std::string& request) const {
        int n = 0;
        for (const std::string& r : requests_since(from)) n += r == request;
        return n;
    }
};

TEST_F(WindowKeysTest, KeysStoreTheirCodesWithTheirClicks) {
    start_idle_run();
    struct Case {
        int key;
        int modifiers;
        std::string stored;
        int clicks;
    } cases[] = {
        {WXK_RETURN, 0, "\r", 1},
        {WXK_NUMPAD_ENTER, 0, "\r", 1},
        {WXK_F8, 0, "\r", 1},
        {WXK_BACK, 0, "\b", 1},
        {WXK_F6, 0, "\b", 1},
        {WXK_F6, wxMOD_SHIFT, "\x19", 1},
        {WXK_BACK, wxMOD_SHIFT, "\x19", 1},
        {WXK_DELETE, 0, "\x07", 1},
        {WXK_F7, 0, "\x07", 1},
        {WXK_ESCAPE, 0, "\x1b", 0},
        {'A', wxMOD_CONTROL | wxMOD_SHIFT, "\x01", 0},
        {'Z', wxMOD_CONTROL | wxMOD_SHIFT, "\x1a", 0},
        {'Q', 0, "q", 0},
        {'Q', wxMOD_SHIFT, "Q", 0},
    };
    for (const auto& c : cases) {
        // Even with the key-click-off byte set, these click.
        frame->runs().memory_map()->poke(51257, 1);
        const std::size_t from = mark();
        press_key(c.key, c.modifiers);
        EXPECT_EQ(wait_key(), c.stored) << c.key << " " << c.modifiers;
        pump_for(std::chrono::milliseconds(30));
        EXPECT_EQ(count_since(from, "CLICK 2"), c.clicks) << c.key << " " << c.modifiers;
        EXPECT_EQ(frame->keyboard().get_key_buffer(), "") << "one key, one store: " << c.key;
    }
    // Ctrl with a letter but no Shift is no key for the program.
    press_key('Q', wxMOD_CONTROL);
    EXPECT_EQ(wait_key(std::chrono::milliseconds(150)), "");
    stop_run();
}

TEST_F(WindowKeysTest, ProgramReadsOnlyTheLastKeyAsItsCode) {
    open_ready();
    // The program reads twice whenever the test raises its flag.
    set_program(
        "10 IF PEEK(30000)=0 THEN 10\n"
        "20 A$=KEY$\n30 B$=KEY$\n"
        "40 PRINT \"K\";ASC(A$)*1000+LEN(B$)\n"
        "50 POKE 30000,0\n60 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    const auto read_now = [&](const std::string& expected) {
        frame->runs().memory_map()->poke(30000, 1);
        EXPECT_TRUE(pump_until([&] { return frame->output_area().output_screen_text().find(expected) != std::string::npos; }))
            << expected << " in " << frame->output_area().output_screen_text();
        ASSERT_TRUE(pump_until([&] { return frame->runs().memory_map()->peek(30000) == 0; }));
    };
    type_text("x");
    press_key(WXK_DELETE);
    read_now("K 7000");  // Delete, not x; the second read finds nothing
    frame->keyboard().store_key_buffer(200);
    read_now("K 200000");
    send_char(U'\u017E');  // z with caron
    read_now("K 382000");
    send_char(U'\u0416');  // a Cyrillic letter
    read_now("K 1046000");
    stop_run();
}

TEST_F(WindowKeysTest, CtrlShiftLettersBelongToTheRunNotToTheMenu) {
    start_idle_run();
    int variable_lists = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++variable_lists; }, frame->menu().id(MenuCommand::variable_list));
    press_key('P', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(wait_key(), "\x10");
    EXPECT_EQ(variable_lists, 0);
    // A key no step takes still runs its menu command (Shift+F1 interrupts).
    stop_run();

    // No run: nothing is stored, and the same key is the menu shortcut.
    frame->key_sink->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    press_key('A', wxMOD_CONTROL | wxMOD_SHIFT);
    press_key('P', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(wait_key(std::chrono::milliseconds(150)), "");
    EXPECT_TRUE(pump_until([&] { return variable_lists == 1; }));
}

TEST_F(WindowKeysTest, ShiftF2PausesAndAnyKeyOnlyResumes) {
    start_idle_run();
    // A modifier alone resumes too (so Shift+F2 resumes at its Shift).
    for (const int key : {WXK_DELETE, WXK_SHIFT}) {
        std::size_t from = mark();
        press_key(WXK_F2, wxMOD_SHIFT);
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Paused. Press any key to continue."));
        EXPECT_TRUE(frame->runs().program_is_paused_by_user().load());
        EXPECT_FALSE(frame->runs().pause_event().is_set());
        from = mark();
        press_key(key);
        ASSERT_TRUE(pump_until([&] { return !frame->runs().program_is_paused_by_user().load(); })) << key;
        EXPECT_TRUE(frame->runs().pause_event().is_set());
        pump_for(std::chrono::milliseconds(50));
        // The resume's own click only; Delete neither clicked nor stored.
        EXPECT_EQ(count_since(from, "CLICK 2"), 1) << key;
        EXPECT_EQ(frame->keyboard().get_key_buffer(), "") << key;
    }
    stop_run();
}

TEST_F(WindowKeysTest, HeldUpOpensTheReviewAfterItsWaitAndTheReviewTakesEveryKey) {
    start_idle_run();
    {
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_UP);
        ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().opening_pending(); }));
        EXPECT_FALSE(frame->virtual_screen().active()) << "opened without its wait";
        // Still held: the review opens all the same.
        ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().active(); }));
        sim.KeyUp(WXK_UP);
    }
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Virtual screen"));
    // Keys that would store for the program review instead: Shift alone
    // silently, Enter with the invalid-key tone.
    std::size_t from = mark();
    press_key(WXK_SHIFT);
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_request_since(from, kInvalidTone));
    pump_for(std::chrono::milliseconds(30));
    EXPECT_EQ(count_since(from, kInvalidTone), 1) << "Shift alone plays no tone";
    from = mark();
    press_key(WXK_CONTROL);
    ASSERT_TRUE(wait_request_since(from, "INTERRUPT"));
    // The run cleared the screen: every row is empty.
    press_key(WXK_END);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE end of line"));
    EXPECT_EQ(frame->virtual_screen().cursor_col(), 0);
    pump_for(std::chrono::milliseconds(30));
    EXPECT_EQ(count_since(from, kInvalidTone), 0) << "Ctrl and End play no tone";
    EXPECT_EQ(frame->keyboard().get_key_buffer(), "");
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(pump_until([&] { return !frame->virtual_screen().active(); }));
    EXPECT_EQ(frame->keyboard().get_key_buffer(), "") << "Escape closed the review and stored nothing";
    stop_run();
}

TEST_F(WindowKeysTest, CtrlBCyclesOncePerSecondAndAStrangeTypeGoesToBraille) {
    start_idle_run();
    press_key('B', wxMOD_CONTROL);
    press_key('B', wxMOD_CONTROL);
    pump_for(std::chrono::milliseconds(50));
    EXPECT_EQ(frame->keyboard().keyboard_mode(), "braille");
    frame->keyboard().set_keyboard_mode("chorded");
    frame->keyboard().set_last_toggle_time(0);
    press_key('B', wxMOD_CONTROL);
    EXPECT_EQ(frame->keyboard().keyboard_mode(), "braille");
    frame->keyboard().set_last_toggle_time(0);
    press_key('E', wxMOD_CONTROL);
    EXPECT_EQ(frame->keyboard().key_echo_mode(), "sound");
    EXPECT_EQ(frame->keyboard().get_key_buffer(), "");
    stop_run();
}

TEST_F(WindowKeysTest, BrailleTypingRefusesPrintableKeysButNotSpace) {
    start_idle_run();
    frame->keyboard().on_set_keyboard_type("braille");
    std::size_t from = mark();
    press_key('Q');
    ASSERT_TRUE(wait_request_since(from, kRefusal));
    press_key('7');
    ASSERT_TRUE(pump_until([&] { return count_since(from, kRefusal) == 2; }));
    from = mark();
    press_key(WXK_SPACE);
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(count_since(from, kRefusal), 0);
    // Only Space's release may store (its blank); no refused letter is there.
    const std::string key = frame->keyboard().get_key_buffer();
    EXPECT_TRUE(key.empty() || key == " ") << key;
    frame->keyboard().on_set_keyboard_type("classic");
    stop_run();
}

TEST_F(WindowKeysTest, AProgramReadingTheKeysGetsTheControlCharacterOfACtrlChord) {
    start_idle_run("10 K$=KEY$\n20 IF K$<>\"\" THEN PRINT ASC(K$)\n30 GOTO 10");
    frame->keyboard().on_set_keyboard_type("automatic");
    ASSERT_TRUE(frame->keyboard().braille_handler());
    ASSERT_TRUE(frame->keyboard().is_braille_currently_active());
    // Ctrl with a, c and z are the codes 1, 3 and 26, as the keyboard's own Ctrl gives them.
    for (char letter : {'a', 'c', 'z'}) press_ctrl_chord(letter);
    EXPECT_TRUE(pump_until([&] { return output_text().find(" 1\n 3\n 26\n") != std::string::npos; })) << output_text();
    frame->keyboard().on_set_keyboard_type("classic");
    stop_run();
}

// The input's prompt is still being said: the character is kept for the
// answer, and the output area, the program's screen, does not show it.
TEST_F(WindowKeysTest, CharactersDuringAPendingInputAreKeptForTheAnswerNotShown) {
    start_idle_run();
    const std::string screen = frame->output_area().output_screen_text();
    frame->input_line().inline_input_active() = true;
    send_char(U'x');
    pump_for(std::chrono::milliseconds(50));
    frame->input_line().inline_input_active() = false;
    EXPECT_EQ(keys_typed_ahead(frame->keyboard().take_unread_keys()).rest, "x");
    EXPECT_EQ(frame->output_area().output_screen_text(), screen);
    stop_run();
}

}  // namespace
}  // namespace tolvan::testing
