// Key echo in the running window: word echo, echo sounds and spoken
// characters as the workers take them; the Input menu's echo and keyboard
// items; the shared debounce of the two toggles; and when the automatic
// keyboard type reads keys as Braille chords.
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/main_menu.h"
#include "app/frame_hosts.h"
#include "language/unicode_text.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"
#include "input/keyboard.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

// Drives key echo and keyboard modes through the real frame, by menu events, direct keyboard calls
// or simulated keys, and judges them by the requests the workers record. The tests take mark()
// just before acting and then read only what came since, so earlier announcements do not count.
// Where an exact list matters, they first wait for the expected requests and then call settle(),
// so that a surplus request has time to arrive and spoil the comparison. The echo mode is checked
// in two places that must agree: the keyboard's own value and the snapshot the sound manager
// reads.
class KeyEchoTest : public ProgramRunFixture {
protected:
    // The echo of each character of `text`, as a key handler gives it.
    void echo(const std::string& text) {
        // next_code_point moves pos on and fills cp, so a letter of two UTF-8 bytes such as U+0416
        // is echoed once, as a whole. No key event is sent: the text of the field and the editor
        // plays no part here.
        std::size_t pos = 0;
        char32_t cp = 0;
        while (next_code_point(text, pos, cp)) frame->keyboard().process_char_echo(utf8_from_code_point(cp));
    }
    // Matches at the start of a request only and keeps order and duplicates. The prefix "SPEAK"
    // therefore gathers SPEAK_PURGE, SPEAK_BLOCKING and SPEAK_CHAR_ECHO alike, which is what the
    // tests for silence rely on.
    std::vector<std::string> with_prefix(std::size_t from, const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& r : requests_since(from))
            if (r.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    // Counts requests equal to the whole string, not to a prefix; each comparison adds 0 or 1.
    std::size_t count_since(std::size_t from, const std::string& request) const {
        std::size_t n = 0;
        for (const std::string& r : requests_since(from)) n += r == request;
        return n;
    }
    // Hands the item's command straight to the frame without opening a menu. The handler has run
    // when ProcessEvent returns; the short pump is for what it leaves queued.
    void menu(wxMenuItem* item) {
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        frame->GetEventHandler()->ProcessEvent(event);
        pump_for(std::chrono::milliseconds(20));
    }
    // Lets the workers take whatever is still on their way.
    void settle() { pump_for(std::chrono::milliseconds(150)); }
};

// Letters and digits gather in the word buffer until a blank ends the word. "Ab " gives ecapital,
// eletter and esign, then a single blocking request for "Ab".
TEST_F(KeyEchoTest, WordEchoPlaysASoundPerCharacterAndSpeaksTheWordAtTheProgramsPitch) {
    struct Case {
        const char* typed;
        std::vector<std::string> sounds;
        // No value means that nothing at all may be spoken for this text.
        std::optional<std::string> word;
    };
    // The row with U+00A0 shows a sign that neither ends nor drops the word: it plays esign, yet
    // the letters on both sides are spoken as one word without it.
    const std::vector<Case> cases = {
        {"ab1 ", {"eletter", "eletter", "enumber", "esign"}, "ab1"},
        {"ab, ", {"eletter", "eletter", "esign", "esign"}, std::nullopt},      // the comma drops the word
        {"Ab ", {"ecapital", "eletter", "esign"}, "Ab"},
        {"\u0416\u0663\u00a0x ", {"ecapital", "enumber", "esign", "eletter", "esign"}, "\u0416\u0663x"},
        {"  ", {"esign", "esign"}, std::nullopt},                              // no word, nothing to say
    };
    open_ready();
    // Differs from the 56 heard in the tests that set no pitch, so @80 in the request proves that
    // the interpreter's value is used.
    frame->runs().interpreter()->pitch_period.store(80);
    menu(frame->menu().item(MenuCommand::echo_words));
    // The sound manager reads the mode from its snapshot, published at the change.
    EXPECT_EQ(frame->hosts->sound->sound_settings()->key_echo_mode, "slova");
    // The menu choice is itself announced with a SPEAK request, which must be over before the
    // first mark or it would count as a word of the first case.
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::size_t from = mark();
        echo(c.typed);
        // Waits for at least the expected number; a sound too many is caught by the exact
        // comparison after settle().
        ASSERT_TRUE(pump_until([&] { return with_prefix(from, "PLAY_ECHO ").size() >= c.sounds.size(); }));
        if (c.word) {
            ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@80 " + *c.word));
        }
        settle();
        std::vector<std::string> sounds;
        for (const std::string& s : c.sounds) sounds.push_back("PLAY_ECHO " + s);
        EXPECT_EQ(with_prefix(from, "PLAY_ECHO "), sounds);
        const std::vector<std::string> words = c.word ? std::vector<std::string>{"SPEAK_BLOCKING@80 " + *c.word}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(with_prefix(from, "SPEAK"), words);
        // In word echo the echo sounds let the word being spoken go on.
        EXPECT_EQ(count_since(from, "INTERRUPT"), 0u);
        // An empty buffer also keeps one case from leaking into the next, since all of them share
        // the same window.
        EXPECT_TRUE(frame->keyboard().word_buffer().empty());
    }
}

// Keys that type nothing, pressed before a word in word echo: none of them
// reaches the word, in the input field or the editor. Alt with a letter or
// a digit that opens no menu answers with the invalid-key tone; Ctrl with a
// digit is passed on and types nothing either.
TEST_F(KeyEchoTest, AKeyThatTypesNothingNeverEntersTheWord) {
    struct Case {
        const char* name;
        int key;
        int modifiers;
        // Whether the key must be answered by the invalid-key tone, exactly once.
        bool tone;
    };
    const Case cases[] = {
        {"Alt+Q", 'Q', wxMOD_ALT, true},
        {"Alt+Shift+Q", 'Q', wxMOD_ALT | wxMOD_SHIFT, true},
        {"Alt+7", '7', wxMOD_ALT, true},
        {"Ctrl+7", '7', wxMOD_CONTROL, false},
    };
    open_ready();
    menu(frame->menu().item(MenuCommand::echo_words));
    // The input field comes first because the editor pass switches the active mode and nothing
    // here switches it back.
    for (const bool in_editor : {false, true}) {
        if (in_editor) {
            frame->console().on_set_active_mode("editor");
            ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
        } else {
            give_x_focus(*frame);
            frame->input_field->SetFocus();
            ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
        }
        settle();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(in_editor ? "editor, " : "input field, ") + c.name);
            // ChangeValue sends no text event, so emptying both controls cannot cause an echo of
            // its own.
            frame->input_field->ChangeValue("");
            frame->editor->ChangeValue("");
            const std::size_t from = mark();
            press_key(c.key, c.modifiers);
            // A leaked key would show in the spoken word: if the 7 of Alt+7 got through, 7300
            // would be heard instead of 300.
            type_text("300 ");
            ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 300"));
            // The sound worker takes each echo sound once the one before has played.
            ASSERT_TRUE(pump_until([&] { return with_prefix(from, "PLAY_ECHO ").size() >= 4; }));
            settle();
            EXPECT_EQ(with_prefix(from, "SPEAK"), std::vector<std::string>{"SPEAK_BLOCKING@56 300"});
            EXPECT_EQ(count_since(from, "SOUND 290/100/5"), c.tone ? 1u : 0u);
            // Three digits and the blank make four; a fifth sound would mean that the key before
            // them was echoed too.
            EXPECT_EQ(with_prefix(from, "PLAY_ECHO ").size(), 4u);
            wxTextCtrl* typed_into = in_editor ? frame->editor : frame->input_field;
            EXPECT_EQ(typed_into->GetValue(), "300 ");
        }
    }
}

// The counterpart of word echo: here each sound comes with an INTERRUPT, and the blank after "a"
// does not cause the word to be spoken.
TEST_F(KeyEchoTest, SoundEchoCutsSpeechAndSpeaksNoWord) {
    open_ready();
    menu(frame->menu().item(MenuCommand::echo_sounds));
    EXPECT_EQ(frame->hosts->sound->sound_settings()->key_echo_mode, "sound");
    settle();
    const std::size_t from = mark();
    echo("a ");
    // Both counts are awaited, so the test does not depend on whether the sounds or the interrupts
    // are recorded first.
    ASSERT_TRUE(pump_until([&] { return with_prefix(from, "PLAY_ECHO ").size() >= 2 && count_since(from, "INTERRUPT") >= 2; }));
    settle();
    EXPECT_EQ(with_prefix(from, "PLAY_ECHO "), (std::vector<std::string>{"PLAY_ECHO eletter", "PLAY_ECHO esign"}));
    EXPECT_TRUE(with_prefix(from, "SPEAK").empty());
}

// The same call is spoken in two ways: as SPEAK_PURGE while no program runs, and as
// SPEAK_CHAR_ECHO during a run.
TEST_F(KeyEchoTest, CharacterEchoSpeaksTheNameAndDuringARunAsACharacterEcho) {
    open_ready();
    ASSERT_EQ(frame->keyboard().key_echo_mode(), "voice");
    // A blank is heard by its name; a character without an entry as itself.
    std::size_t from = mark();
    echo(" ");
    EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE space"));
    from = mark();
    echo("\u0416");
    EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE \u0416"));
    settle();
    EXPECT_TRUE(with_prefix(from, "PLAY_ECHO").empty());
    EXPECT_TRUE(with_prefix(from, "SPEAK_CHAR_ECHO").empty());

    // An endless loop, so the run cannot finish before the echo has been checked.
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    // Marked only once the loop is running, which keeps requests from the start of the run out of
    // the SPEAK_PURGE check.
    from = mark();
    echo("#");
    EXPECT_TRUE(wait_request_since(from, "SPEAK_CHAR_ECHO number sign"));
    settle();
    EXPECT_TRUE(with_prefix(from, "SPEAK_PURGE").empty());
    frame->runs().run_program();  // F1 during a run stops it
    ASSERT_TRUE(wait_run_over());
}

TEST_F(KeyEchoTest, InputMenuSpeaksANewModeOnceAndTheCurrentOneNotAtAll) {
    struct Case {
        MenuCommand item;
        const char* heard;  // empty: silent
        const char* echo_mode;
        const char* keyboard_mode;
    };
    // The order of the rows matters: each starts from the modes the row before left. The second
    // echo_words is silent only because the first has already set "slova", and the echo rows leave
    // the keyboard mode alone, as the keyboard rows do the echo mode.
    const Case cases[] = {
        {MenuCommand::echo_characters, "", "voice", "classic"},
        {MenuCommand::echo_words, "SPEAK_PURGE Echo Words", "slova", "classic"},
        {MenuCommand::echo_words, "", "slova", "classic"},
        {MenuCommand::echo_sounds, "SPEAK_PURGE Echo Sounds", "sound", "classic"},
        {MenuCommand::echo_characters, "SPEAK_PURGE Echo Characters", "voice", "classic"},
        {MenuCommand::keyboard_standard, "", "voice", "classic"},
        {MenuCommand::keyboard_braille, "SPEAK_BLOCKING@56 Braille keyboard", "voice", "braille"},
        {MenuCommand::keyboard_braille, "", "voice", "braille"},
        {MenuCommand::keyboard_automatic, "SPEAK_BLOCKING@56 Automatic keyboard", "voice", "automatic"},
        {MenuCommand::keyboard_standard, "SPEAK_BLOCKING@56 Standard keyboard", "voice", "classic"},
    };
    open_ready();
    settle();
    for (const Case& c : cases) {
        wxMenuItem* item = frame->menu().item(c.item);
        SCOPED_TRACE(item->GetItemLabelText().utf8_string());
        const std::size_t from = mark();
        menu(item);
        settle();
        const std::vector<std::string> heard = requests_since(from);
        // Tests the first character, so an empty string selects the silent branch.
        if (*c.heard) {
            EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        } else {
            EXPECT_TRUE(heard.empty()) << ::testing::PrintToString(heard);
        }
        EXPECT_EQ(frame->keyboard().key_echo_mode(), c.echo_mode);
        EXPECT_EQ(frame->keyboard().keyboard_mode(), c.keyboard_mode);
        EXPECT_TRUE(item->IsChecked());
        EXPECT_EQ(frame->hosts->sound->sound_settings()->key_echo_mode, c.echo_mode);
    }
}

// The echo mode goes from voice to sound to slova and back to voice, the keyboard from classic to
// braille to automatic and back. One stored time guards both cycles.
TEST_F(KeyEchoTest, EchoAndKeyboardTogglesShareOneDebounce) {
    open_ready();
    settle();
    std::size_t from = mark();
    // Only this first call may count. Had the second been accepted, the mode would be "slova"; had
    // the third, the keyboard would be "braille".
    frame->keyboard().toggle_key_echo();
    frame->keyboard().toggle_key_echo();         // within 1 s: ignored
    frame->keyboard().toggle_braille_keyboard(); // within 1 s of Ctrl+E: ignored too
    settle();
    EXPECT_EQ(frame->keyboard().key_echo_mode(), "sound");
    EXPECT_EQ(frame->keyboard().keyboard_mode(), "classic");
    // The toggle announces itself with blocking speech, unlike the menu items for echo, which use
    // SPEAK_PURGE.
    EXPECT_EQ(requests_since(from), std::vector<std::string>{"SPEAK_BLOCKING@56 Echo Sounds"});
    EXPECT_EQ(frame->hosts->sound->sound_settings()->key_echo_mode, "sound");

    const char* const cycle[][2] = {{"braille", "Braille keyboard"},
                                    {"automatic", "Automatic keyboard"},
                                    {"classic", "Standard keyboard"}};
    for (const auto& [mode, heard] : cycle) {
        SCOPED_TRACE(mode);
        // Moves the stored time back instead of waiting. This is needed before every toggle,
        // because the one before it has just renewed the time.
        frame->keyboard().set_last_toggle_time(frame->keyboard().last_toggle_time() - 1.01);  // as if more than a second had passed
        from = mark();
        frame->keyboard().toggle_braille_keyboard();
        settle();
        EXPECT_EQ(frame->keyboard().keyboard_mode(), mode);
        EXPECT_EQ(requests_since(from), std::vector<std::string>{std::string("SPEAK_BLOCKING@56 ") + heard});
    }
    // Now the echo toggle follows a keyboard toggle, so the debounce has to be passed in this
    // direction as well.
    frame->keyboard().set_last_toggle_time(frame->keyboard().last_toggle_time() - 1.01);
    frame->keyboard().toggle_key_echo();
    EXPECT_EQ(frame->keyboard().key_echo_mode(), "slova");
    frame->keyboard().set_last_toggle_time(frame->keyboard().last_toggle_time() - 1.01);
    frame->keyboard().toggle_key_echo();
    EXPECT_EQ(frame->keyboard().key_echo_mode(), "voice");
}

// In automatic mode Braille needs both the focus on the window itself and no inline input; in
// braille mode neither matters, and in classic mode it stays off.
TEST_F(KeyEchoTest, AutomaticKeyboardIsBrailleOnlyInTheWindowItself) {
    open_ready();
    // Shown without being modal, so the test goes on pumping events itself. The dialog is a local
    // that owns its text control and takes it along at the end of the test.
    wxDialog dialog(frame, wxID_ANY, "Field");
    auto* field = new wxTextCtrl(&dialog, wxID_ANY);
    dialog.Show();
    pump_until([&] { return dialog.IsShownOnScreen(); }, std::chrono::seconds(5));

    struct Case {
        const char* mode;
        const char* focus;  // "field", "editor", "window", "dialog"
        bool inline_input;
        bool braille;
    };
    // The two automatic rows for "window" differ in the inline flag alone, and that turns the
    // answer from true to false.
    const Case cases[] = {
        {"automatic", "field", false, false},  {"automatic", "editor", false, false},
        {"automatic", "window", false, true},  {"automatic", "window", true, false},
        {"classic", "window", false, false},   {"braille", "field", false, true},
        // Last: under Xvfb, without a window manager, the window's own focus
        // does not come back reliably once a dialog has had it.
        {"automatic", "dialog", false, false}, {"braille", "dialog", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.focus + (c.inline_input ? " inline" : ""));
        frame->keyboard().on_set_keyboard_type(c.mode);
        const std::string focus = c.focus;
        // The casts give the branches one common type. A null target stands for "window", which
        // has no control to focus.
        wxWindow* target = focus == "field" ? static_cast<wxWindow*>(frame->input_field)
                           : focus == "editor" ? static_cast<wxWindow*>(frame->editor)
                           : focus == "dialog" ? static_cast<wxWindow*>(field)
                                               : nullptr;
        if (target) {
            // The top-level window gets the X focus before its control is focused: the dialog for
            // its own field, the frame for the input field and the editor.
            give_x_focus(*static_cast<wxWindow*>(wxGetTopLevelParent(target)));
            target->SetFocus();
        } else {
            give_x_focus(*frame);
            frame->focus_window_keys();
        }
        const FocusKind expected = focus == "field"    ? FocusKind::input_field
                                            : focus == "editor" ? FocusKind::editor
                                            : focus == "dialog" ? FocusKind::dialog
                                                                : FocusKind::other;
        // Focus changes arrive as events. Without this wait the answer could still rest on the
        // focus of the row before.
        ASSERT_TRUE(pump_until([&] { return frame->keyboard().focus_kind() == expected; }, std::chrono::seconds(5)));
        frame->input_line().inline_input_active().store(c.inline_input);
        EXPECT_EQ(frame->keyboard().is_braille_currently_active(), c.braille);
        // Cleared at once, or the next row would begin with inline input still on while its focus
        // is being moved.
        frame->input_line().inline_input_active().store(false);
    }
    dialog.Hide();
    frame->keyboard().on_set_keyboard_type("classic");
}

}  // namespace
}  // namespace tolvan::testing
