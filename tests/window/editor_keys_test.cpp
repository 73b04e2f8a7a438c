// The program editor's keys from the keys a user presses: every key stops
// the speech first; moves, deletions, Enter and the edges with their
// sounds and delayed announcements; our own word stops for Ctrl+Left and
// Ctrl+Right; the echo cycle; typed characters over a selection; Braille
// chords typed at their first release (after the Ctrl prefix, Ctrl with the
// letter); GTK's own bindings swallowed.
// Sounds and speech are read from both queues.
#include "editor/editor_commands.h"
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/main_menu.h"
#include "window/logic/selection_speech.h"
#include "window/text_clipboard.h"
#include "language/unicode_text.h"
#include "window/support/braille_chords.h"
#include "window/support/ctrl_chord_checks.h"
#include "window/support/program_run_fixture.h"
#include "window/support/test_clipboard.h"
#include "input/keyboard.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

const std::string kClick = "CLICK 2";
const std::string kTick = "SOUND 200/50/5";
const std::string kLineEnd = "SOUND 123:155:185/150/2";
const std::string kCantDelete = "SOUND 300/100/3";
const std::vector<std::string> kLeftRightEdge = {"CLICK 2", "CLICK 2"};
const std::vector<std::string> kUpDownEdge = {"CLICK 1"};
const std::vector<std::string> kRefusedDeletion = {kClick, kCantDelete, kCantDelete, kCantDelete};

// Two program lines: "10 PRINT 1" holds 0 to 9, its line end is 10, the
// second line starts at 11 and the text ends at 21.
const std::string kProgram = "10 PRINT 1\n20 GOTO 10";
const std::string kFirstLine = "SPEAK_PURGE 10 PRINT 1";
const std::string kSecondLine = "SPEAK_PURGE 20 GOTO 10";

struct Heard {
    std::vector<std::string> sounds;
    std::vector<std::string> speech;  // without the interrupts
    std::size_t interrupts = 0;
};

class EditorKeysTest : public ProgramRunFixture {
protected:
    void open_editor() {
        open_ready();
        clipboard = std::make_shared<TestClipboard>();
        frame->input_line().set_clipboard(clipboard);
        const std::size_t from = mark();
        frame->console().on_set_active_mode("editor");
        ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
        // The switch ends by announcing the (empty) line.
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Blank"));
        pump_for(std::chrono::milliseconds(50));
    }
    // The editor's text, caret (with a selection from `anchor` to the
    // caret, as a Shift move leaves it) and remembered state, as if the
    // user had just arrived there.
    void put(const std::string& text, long caret, long anchor = -1) {
        frame->editor->ChangeValue(wxString::FromUTF8(text));
        // GTK's selection puts the caret at its first position.
        if (anchor >= 0) frame->editor->SetSelection(caret, anchor);
        else frame->editor->SetInsertionPoint(caret);
        frame->editor_commands().forget_selection();
        pump_for(std::chrono::milliseconds(20));
    }
    // What the workers took since `from`, once at least the expected
    // numbers arrived and a little time passed for anything unexpected.
    Heard heard_since(std::size_t from, std::size_t sounds, std::size_t speech) {
        const auto split = [&] {
            Heard h;
            const std::vector<std::string> all = requests_since(from);
            for (const std::string& r : all) {
                if (r == "INTERRUPT") ++h.interrupts;
                else (is_sound_request(r) ? h.sounds : h.speech).push_back(r);
            }
            return h;
        };
        pump_until([&] {
            const Heard h = split();
            return h.sounds.size() >= sounds && h.speech.size() >= speech;
        });
        pump_for(std::chrono::milliseconds(120));
        return split();
    }
    std::string name(const std::string& ch) const {
        return spoken_form(to_code_points(ch), *frame->pronunciation_map());
    }
    std::string value() const { return frame->editor->GetValue().utf8_string(); }
    long caret() const { return frame->editor->GetInsertionPoint(); }
    std::pair<long, long> selection() const {
        long a = 0, b = 0;
        frame->editor->GetSelection(&a, &b);
        return {a, b};
    }
    std::pair<long, long> markers() const { return frame->editor_commands().last_selection(); }
    void key_down(int key) {
        wxUIActionSimulator sim;
        sim.KeyDown(key);
        pump_for(std::chrono::milliseconds(30));
    }
    void key_up(int key) {
        wxUIActionSimulator sim;
        sim.KeyUp(key);
        pump_for(std::chrono::milliseconds(30));
    }

    std::shared_ptr<TestClipboard> clipboard;
};

struct EditorKeyCase {
    const char* what;
    std::string text;
    long caret;
    long anchor;  // the selection's other end; -1: nothing selected
    int key;
    int modifiers;
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
    std::string value_after;
    long caret_after;
};

TEST_F(EditorKeysTest, EachKeyOfTheMapAtTheEdgesAndInside) {
    open_editor();
    const auto say = [&](const std::string& ch) { return "SPEAK_PURGE " + name(ch); };
    const std::string joined = "10 PRINT 120 GOTO 10";
    const std::string hundred(100, 'h'), hundred_one(101, 'o');
    const EditorKeyCase cases[] = {
        // The empty editor: every move and deletion is refused by a sound.
        {"Left, empty", "", 0, -1, WXK_LEFT, 0, kLeftRightEdge, {}, "", 0},
        {"Right, empty", "", 0, -1, WXK_RIGHT, 0, kLeftRightEdge, {}, "", 0},
        {"Up, empty", "", 0, -1, WXK_UP, 0, kUpDownEdge, {}, "", 0},
        {"Down, empty", "", 0, -1, WXK_DOWN, 0, kUpDownEdge, {}, "", 0},
        {"PageUp, empty", "", 0, -1, WXK_PAGEUP, 0, kUpDownEdge, {}, "", 0},
        {"PageDown, empty", "", 0, -1, WXK_PAGEDOWN, 0, kUpDownEdge, {}, "", 0},
        {"Backspace, empty", "", 0, -1, WXK_BACK, 0, kRefusedDeletion, {}, "", 0},
        {"Delete, empty", "", 0, -1, WXK_DELETE, 0, kRefusedDeletion, {}, "", 0},
        {"End, empty: the end check's edge", "", 0, -1, WXK_END, 0, kLeftRightEdge, {}, "", 0},
        // Characters.
        {"Left inside", kProgram, 5, -1, WXK_LEFT, 0, {}, {say("R")}, kProgram, 4},
        {"Right inside", kProgram, 4, -1, WXK_RIGHT, 0, {}, {say("I")}, kProgram, 5},
        {"Right onto a line end", kProgram, 9, -1, WXK_RIGHT, 0, {kLineEnd}, {}, kProgram, 10},
        {"Right at the end", kProgram, 21, -1, WXK_RIGHT, 0, kLeftRightEdge, {}, kProgram, 21},
        {"Home", kProgram, 14, -1, WXK_HOME, 0, {}, {say("2")}, kProgram, 11},
        {"End on the first line: the line end", kProgram, 3, -1, WXK_END, 0, {kLineEnd}, {}, kProgram, 10},
        {"End on the last line: the edge", kProgram, 14, -1, WXK_END, 0, kLeftRightEdge, {}, kProgram, 21},
        // Words, at our own stops.
        {"Ctrl+Right from the line number", kProgram, 0, -1, WXK_RIGHT, wxMOD_CONTROL, {}, {"SPEAK_PURGE PRINT"},
         kProgram, 3},
        {"Ctrl+Right over a blank", kProgram, 3, -1, WXK_RIGHT, wxMOD_CONTROL, {}, {"SPEAK_PURGE 1"}, kProgram, 9},
        {"Ctrl+Right stops at the line end", kProgram, 9, -1, WXK_RIGHT, wxMOD_CONTROL, {kLineEnd}, {}, kProgram,
         10},
        {"Ctrl+Right from the line end", kProgram, 10, -1, WXK_RIGHT, wxMOD_CONTROL, {}, {"SPEAK_PURGE 20"},
         kProgram, 11},
        {"Ctrl+Right onto an operator run", "10 A=(B)", 3, -1, WXK_RIGHT, wxMOD_CONTROL, {}, {say("=")},
         "10 A=(B)", 4},
        {"Ctrl+Right over the rest of the run", "10 A=(B)", 4, -1, WXK_RIGHT, wxMOD_CONTROL, {}, {"SPEAK_PURGE B"},
         "10 A=(B)", 6},
        {"Ctrl+Right in the last run to the end", "10 A=(B)", 7, -1, WXK_RIGHT, wxMOD_CONTROL, kLeftRightEdge, {},
         "10 A=(B)", 8},
        {"Ctrl+Right at the end", kProgram, 21, -1, WXK_RIGHT, wxMOD_CONTROL, kLeftRightEdge, {}, kProgram, 21},
        {"Ctrl+Left inside a word to its start", kProgram, 6, -1, WXK_LEFT, wxMOD_CONTROL, {},
         {"SPEAK_PURGE PRINT"}, kProgram, 3},
        {"Ctrl+Left from a line start to the line end", kProgram, 11, -1, WXK_LEFT, wxMOD_CONTROL, {kLineEnd}, {},
         kProgram, 10},
        {"Ctrl+Left on a third line", "10 A\n20 B\n30 C", 13, -1, WXK_LEFT, wxMOD_CONTROL, {}, {"SPEAK_PURGE 30"},
         "10 A\n20 B\n30 C", 10},
        {"Ctrl+Right on a third line", "10 A\n20 B\n30 C", 10, -1, WXK_RIGHT, wxMOD_CONTROL, {}, {"SPEAK_PURGE C"},
         "10 A\n20 B\n30 C", 13},
        {"Ctrl+Left at the start", kProgram, 0, -1, WXK_LEFT, wxMOD_CONTROL, kLeftRightEdge, {}, kProgram, 0},
        // Rows.
        {"Up on the first row", kProgram, 3, -1, WXK_UP, 0, kUpDownEdge, {}, kProgram, 3},
        {"Up from the second row", kProgram, 14, -1, WXK_UP, 0, {}, {kFirstLine}, kProgram, 3},
        {"Down on the last row", kProgram, 14, -1, WXK_DOWN, 0, kUpDownEdge, {}, kProgram, 14},
        {"Down from the first row", kProgram, 3, -1, WXK_DOWN, 0, {}, {kSecondLine}, kProgram, 14},
        {"PageUp from the second row", kProgram, 14, -1, WXK_PAGEUP, 0, {}, {kFirstLine}, kProgram, 0},
        {"PageUp on the first row", kProgram, 3, -1, WXK_PAGEUP, 0, kUpDownEdge, {}, kProgram, 3},
        {"PageDown from the first row", kProgram, 3, -1, WXK_PAGEDOWN, 0, {}, {kSecondLine}, kProgram, 21},
        {"PageDown on the last row", kProgram, 14, -1, WXK_PAGEDOWN, 0, kUpDownEdge, {}, kProgram, 14},
        {"Ctrl+Home", kProgram, 14, -1, WXK_HOME, wxMOD_CONTROL, {}, {kFirstLine}, kProgram, 0},
        {"Ctrl+End", kProgram, 3, -1, WXK_END, wxMOD_CONTROL, {}, {kSecondLine}, kProgram, 21},
        // Deletions: the click first; a name 30 ms later, a line break by its sound.
        {"Backspace after a letter", kProgram, 5, -1, WXK_BACK, 0, {kClick}, {say("R")}, "10 PINT 1\n20 GOTO 10",
         4},
        {"Backspace at a line start", kProgram, 11, -1, WXK_BACK, 0, {kClick, kLineEnd}, {}, joined, 10},
        {"Backspace at the start", kProgram, 0, -1, WXK_BACK, 0, kRefusedDeletion, {}, kProgram, 0},
        {"Delete on a letter", kProgram, 4, -1, WXK_DELETE, 0, {kClick}, {say("R")}, "10 PINT 1\n20 GOTO 10", 4},
        {"Delete on a line end", kProgram, 10, -1, WXK_DELETE, 0, {kClick, kLineEnd}, {}, joined, 10},
        {"Delete at the end", kProgram, 21, -1, WXK_DELETE, 0, kRefusedDeletion, {}, kProgram, 21},
        {"F6 as Backspace", kProgram, 5, -1, WXK_F6, 0, {kClick}, {say("R")}, "10 PINT 1\n20 GOTO 10", 4},
        {"F7 as Delete", kProgram, 10, -1, WXK_F7, 0, {kClick, kLineEnd}, {}, joined, 10},
        {"Shift+F7 as Delete", kProgram, 4, -1, WXK_F7, wxMOD_SHIFT, {kClick}, {say("R")},
         "10 PINT 1\n20 GOTO 10", 4},
        {"Backspace over a selection", kProgram, 8, 3, WXK_BACK, 0, {kClick}, {"SPEAK_PURGE Deleted PRINT"},
         "10  1\n20 GOTO 10", 3},
        {"Delete over 100 characters: the text", hundred + "!", 100, 0, WXK_DELETE, 0, {kClick},
         {"SPEAK_PURGE Deleted " + hundred}, "!", 0},
        {"Delete over 101 characters: the count", hundred_one + "!", 101, 0, WXK_DELETE, 0, {kClick},
         {"SPEAK_PURGE Deleted 101 characters."}, "!", 0},
        {"Shift+F6 deletes the line", kProgram, 3, -1, WXK_F6, wxMOD_SHIFT, {}, {"SPEAK_PURGE Line deleted"},
         "20 GOTO 10", 0},
        {"Shift+Backspace deletes the line", kProgram, 3, -1, WXK_BACK, wxMOD_SHIFT, {},
         {"SPEAK_PURGE Line deleted"}, "20 GOTO 10", 0},
        // Enter and what does nothing.
        {"Enter", kProgram, 2, -1, WXK_RETURN, 0, {kLineEnd}, {}, "10\n PRINT 1\n20 GOTO 10", 3},
        {"F8 as Enter", kProgram, 10, -1, WXK_F8, 0, {kLineEnd}, {}, "10 PRINT 1\n\n20 GOTO 10", 11},
        {"Tab", kProgram, 3, -1, WXK_TAB, 0, {}, {}, kProgram, 3},
    };
    for (const EditorKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.text, c.caret, c.anchor);
        const std::size_t from = mark();
        press_key(c.key, c.modifiers);
        const Heard heard = heard_since(from, c.sounds.size(), c.speech.size());
        // The speech stop goes first; its worker and the sound worker
        // take their requests independently.
        EXPECT_GE(heard.interrupts, 1u);
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        EXPECT_EQ(value(), c.value_after);
        EXPECT_EQ(caret(), c.caret_after);
        EXPECT_TRUE(focused(frame->editor));
    }
}

TEST_F(EditorKeysTest, TheFeedbackSoundsAreTheirOwnRequests) {
    open_editor();
    const struct {
        void (*sound)(EditorCommands&);
        std::vector<std::string> requests;
    } cases[] = {
        {[](EditorCommands& e) { e.cantDeleteSound(); }, {kCantDelete, kCantDelete, kCantDelete}},
        {[](EditorCommands& e) { e.newLineSound(); }, {kLineEnd}},
        {[](EditorCommands& e) { e.textLeftRightEdgeSound(); }, kLeftRightEdge},
        {[](EditorCommands& e) { e.textUpDownEdgeSound(); }, kUpDownEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requests.front());
        const std::size_t from = mark();
        c.sound(frame->editor_commands());
        const Heard heard = heard_since(from, c.requests.size(), 0);
        EXPECT_EQ(heard.sounds, c.requests);
        EXPECT_TRUE(heard.speech.empty());
    }
}

TEST_F(EditorKeysTest, LeftAtTheStartHoldsTheCaretForOneRight) {
    open_editor();
    put("ABC", 0);
    struct Step {
        int key;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
        long caret_after;
        bool boundary_after;
    } steps[] = {
        {WXK_LEFT, kLeftRightEdge, {}, 0, true},
        // The first character again, without a move; then on as usual.
        {WXK_RIGHT, {}, {"SPEAK_PURGE " + name("A")}, 0, false},
        {WXK_RIGHT, {}, {"SPEAK_PURGE " + name("B")}, 1, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const std::size_t from = mark();
        press_key(steps[i].key);
        const Heard heard = heard_since(from, steps[i].sounds.size(), steps[i].speech.size());
        EXPECT_EQ(heard.sounds, steps[i].sounds);
        EXPECT_EQ(heard.speech, steps[i].speech);
        EXPECT_EQ(caret(), steps[i].caret_after);
        EXPECT_EQ(frame->editor_commands().editor_at_left_boundary(), steps[i].boundary_after);
    }
    // Up and Down leave the mark alone; only Left and Right change it.
    put("ABC", 0);
    press_key(WXK_LEFT);
    press_key(WXK_DOWN);
    EXPECT_TRUE(frame->editor_commands().editor_at_left_boundary());
}

TEST_F(EditorKeysTest, APlainMoveEndsASelectionWithTheTickAndShiftMovesSpeakTheDifference) {
    open_editor();
    // The selection runs from the caret at 0 to 2: Left is refused
    // with the tick and the edge, and the control keeps its selection.
    put("ABC", 0, 2);
    frame->editor_commands().remember_selection(0, 2);
    std::size_t from = mark();
    press_key(WXK_LEFT);
    Heard heard = heard_since(from, 3, 0);
    EXPECT_EQ(heard.sounds, (std::vector<std::string>{kTick, "CLICK 2", "CLICK 2"}));
    EXPECT_EQ(selection(), std::make_pair(0L, 2L));
    EXPECT_EQ(markers(), std::make_pair(-1L, -1L));
    EXPECT_TRUE(frame->editor_commands().editor_at_left_boundary());

    // Shift+Right speaks what it added; a plain Right after it ticks.
    put("ABC", 0);
    from = mark();
    press_key(WXK_RIGHT, wxMOD_SHIFT);
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE " + name("A") + " selected."});
    EXPECT_EQ(markers(), std::make_pair(0L, 1L));
    from = mark();
    press_key(WXK_RIGHT);
    heard = heard_since(from, 1, 1);
    EXPECT_EQ(heard.sounds.front(), kTick);
    EXPECT_EQ(markers(), std::make_pair(-1L, -1L));

    // Shift+PageDown is no selection move: the line, no selection speech.
    put(kProgram, 3);
    from = mark();
    press_key(WXK_PAGEDOWN, wxMOD_SHIFT);
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{kSecondLine});
}

// The line end is selected by the shipped map's name for it (English here);
// a CR LF pair, which GTK steps over at once, by that name once.
TEST_F(EditorKeysTest, ShiftMovesOverALineEndSayItsName) {
    open_editor();
    struct Case {
        const char* what;
        std::string text;
        long end_after;  // the caret after the line end
    };
    const Case cases[] = {{"LF", "10 PRINT 1\n20 END", 11}, {"CR LF", "10 PRINT 1\r\n20 END", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.text, 10);
        std::size_t from = mark();
        press_key(WXK_RIGHT, wxMOD_SHIFT);
        EXPECT_EQ(heard_since(from, 0, 1).speech, std::vector<std::string>{"SPEAK_PURGE new line selected."});
        EXPECT_EQ(selection(), std::make_pair(10L, c.end_after));
        from = mark();
        press_key(WXK_LEFT, wxMOD_SHIFT);
        EXPECT_EQ(heard_since(from, 0, 1).speech, std::vector<std::string>{"SPEAK_PURGE new line unselected."});
    }
}

TEST_F(EditorKeysTest, CtrlECyclesTheEchoOnceASecond) {
    open_editor();
    ASSERT_EQ(frame->keyboard().key_echo_mode(), "voice");
    frame->first_key_after_mode_change->store(false);
    struct Step {
        std::string mode;
        std::string speech;
        bool first_key_flag;
    } steps[] = {{"sound", "SPEAK_PURGE Echo Sounds", false},
                 {"slova", "SPEAK_PURGE Echo Words", true},
                 {"voice", "SPEAK_PURGE Echo Characters", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        frame->keyboard().set_last_toggle_time(0);  // the last toggle long ago
        const std::size_t from = mark();
        press_key('E', wxMOD_CONTROL);
        const Heard heard = heard_since(from, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{s.speech});
        EXPECT_EQ(frame->keyboard().key_echo_mode(), s.mode);
        EXPECT_EQ(frame->first_key_after_mode_change->load(), s.first_key_flag);
    }
    EXPECT_TRUE(frame->menu().item(MenuCommand::echo_characters)->IsChecked());
    // A second Ctrl+E within the second is swallowed in silence.
    const std::size_t from = mark();
    press_key('E', wxMOD_CONTROL);
    const Heard heard = heard_since(from, 0, 0);
    EXPECT_TRUE(heard.speech.empty()) << ::testing::PrintToString(heard.speech);
    EXPECT_EQ(frame->keyboard().key_echo_mode(), "voice");
    EXPECT_EQ(value(), "");
}

TEST_F(EditorKeysTest, ClipboardKeysAreTheCommandsAndGtkBindingsAreSwallowed) {
    open_editor();
    put(kProgram, 3);
    std::size_t from = mark();
    press_key('A', wxMOD_CONTROL);
    Heard heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE Selected " + kProgram});
    EXPECT_EQ(selection(), std::make_pair(0L, 21L));
    from = mark();
    press_key('X', wxMOD_CONTROL);
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE Cut, " + kProgram});
    EXPECT_EQ(value(), "");
    from = mark();
    press_key('V', wxMOD_CONTROL);
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(value(), kProgram);

    // Ctrl+Shift+A is not select-all.
    put(kProgram, 3);
    press_key('A', wxMOD_CONTROL | wxMOD_SHIFT);
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(selection(), std::make_pair(3L, 3L));

    // GTK's Unicode entry would turn "41 " into "A"; the emoji chooser and
    // the menus would take the focus.
    put("", 0);
    press_key('U', wxMOD_CONTROL | wxMOD_SHIFT);
    type_text("41 ");
    EXPECT_EQ(value(), "41 ");
    const std::pair<int, int> swallowed[] = {
        {'.', wxMOD_CONTROL}, {';', wxMOD_CONTROL}, {WXK_F10, wxMOD_SHIFT}, {WXK_MENU, 0}};
    for (const auto& [key, modifiers] : swallowed) {
        SCOPED_TRACE(key);
        press_key(key, modifiers);
        pump_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(focused(frame->editor));
    }
    EXPECT_EQ(value(), "41 ");
}

TEST_F(EditorKeysTest, ATypedCharacterIsEchoedAndOverASelectionTicksFirst) {
    open_editor();
    struct Case {
        std::string mode;
        long sel_from;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
        std::string value_after;
    } cases[] = {
        {"voice", -1, {}, {"SPEAK_PURGE " + name("a")}, "10 aPRINT"},
        // One request: the sound manager speaks the name after the tick.
        {"voice", 3, {"SOUND_THEN_TTS 200/50/5 " + name("a")}, {"SPEAK_PURGE " + name("a")}, "10 a"},
        {"sound", 3, {kTick, "PLAY_ECHO eletter"}, {}, "10 a"},
        {"slova", 3, {kTick, "PLAY_ECHO eletter"}, {}, "10 a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + (c.sel_from >= 0 ? " over a selection" : ""));
        frame->keyboard().on_set_echo_mode(c.mode);
        frame->keyboard().word_buffer().clear();
        put("10 PRINT", c.sel_from >= 0 ? 8 : 3, c.sel_from);
        frame->editor_commands().remember_selection(c.sel_from >= 0 ? 3 : -1, c.sel_from >= 0 ? 8 : -1);
        pump_for(std::chrono::milliseconds(100));
        const std::size_t from = mark();
        type_text("a");
        const Heard heard = heard_since(from, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        EXPECT_EQ(value(), c.value_after);
        EXPECT_EQ(markers(), std::make_pair(-1L, -1L));
        EXPECT_EQ(frame->keyboard().word_buffer(), c.mode == "slova" ? "a" : "");
    }
}

TEST_F(EditorKeysTest, BrailleChordsTypeOnceAtTheFirstRelease) {
    open_editor();
    ASSERT_TRUE(frame->keyboard().braille_handler());
    frame->keyboard().on_set_keyboard_type("braille");
    pump_for(std::chrono::milliseconds(100));
    const std::string l = "SPEAK_PURGE " + name("l");

    // F, D and S are dots 1, 2 and 3: the letter l, typed and spoken once.
    put("10 ", 3);
    std::size_t from = mark();
    for (int key : {'F', 'D', 'S'}) key_down(key);
    EXPECT_EQ(value(), "10 ");  // nothing typed while the chord is held
    key_up('D');
    EXPECT_EQ(value(), "10 l");
    for (int key : {'F', 'S'}) key_up(key);
    Heard heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{l});
    EXPECT_EQ(value(), "10 l");
    EXPECT_EQ(caret(), 4);
    EXPECT_TRUE(frame->keyboard().chord_state().active_braille_keys.empty());

    // Over a selection: the tick, and the selected text stays.
    put("10 AB", 5, 3);
    frame->editor_commands().remember_selection(3, 5);
    from = mark();
    for (int key : {'F', 'D', 'S'}) key_down(key);
    for (int key : {'S', 'D', 'F'}) key_up(key);
    heard = heard_since(from, 1, 1);
    EXPECT_EQ(heard.sounds, std::vector<std::string>{kTick});
    EXPECT_EQ(heard.speech, std::vector<std::string>{l});
    EXPECT_EQ(value(), "10 ABl");
    EXPECT_EQ(markers(), std::make_pair(-1L, -1L));

    // Another printable key is refused; Space types a space.
    put("10", 2);
    from = mark();
    type_text("q");
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE Invalid key in Braille keyboard mode."});
    EXPECT_EQ(value(), "10");
    from = mark();
    press_key(WXK_SPACE);
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE " + name(" ")});
    EXPECT_EQ(value(), "10 ");
}

TEST_F(EditorKeysTest, CtrlPrefixThenALetterIsThatLettersCtrlKeyAndTypesNothing) {
    open_editor();
    ASSERT_TRUE(frame->keyboard().braille_handler());
    frame->keyboard().on_set_keyboard_type("braille");
    pump_for(std::chrono::milliseconds(100));
    bool selected = false;  // the start's first five characters selected
    const KeysFromStart after = [&](const std::function<void()>& keys, std::size_t sounds, std::size_t speech) {
        put(kProgram, 5, selected ? 0 : -1);
        start_ctrl_key_case(frame->keyboard(), *clipboard);
        const std::size_t from = mark();
        keys();
        const Heard heard = heard_since(from, sounds, speech);
        return AfterKeys{heard.sounds, heard.speech, value(), selection(), clipboard->content,
                         frame->keyboard().key_echo_mode()};
    };
    // The shipped tables' prefix chord clicks.
    const std::vector<std::string> prefix_sounds = {"CLICK 0"};

    // The editor's own Ctrl keys.
    expect_own_ctrl_keys_by_chord(selected, after, prefix_sounds);

    // The menu's Ctrl keys: f finds, g goes to a line, s saves (asking for
    // a name first). The box opens at the chord's first release; the
    // chord after it types again.
    for (const auto& [letter, title] : {std::pair<char, std::string>{'f', "Find text"}, {'g', "Go to line"},
                                        {'s', "Save program"}}) {
        put(kProgram, 5);
        expect_ctrl_chord_opens(letter, title);
        EXPECT_EQ(value(), kProgram);
        ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
        pump_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(frame->keyboard().chord_state().active_braille_keys.empty());
        put("10 ", 3);
        press_chord(letter_chord('b'));
        EXPECT_TRUE(pump_until([&] { return value() == "10 b"; })) << value();
    }

    // Letters without a Ctrl key here.
    for (char letter : {'q', 'z', 'd'}) expect_chord_refused(letter, after, prefix_sounds);
}

TEST_F(EditorKeysTest, EveryKeyStopsTheSpeechABareCtrlIncluded) {
    open_editor();
    put(kProgram, 3);
    const std::size_t from = mark();
    press_key(WXK_CONTROL);
    const Heard heard = heard_since(from, 0, 0);
    EXPECT_GE(heard.interrupts, 1u);
    EXPECT_TRUE(heard.sounds.empty());
    EXPECT_TRUE(heard.speech.empty());
    EXPECT_EQ(caret(), 3);
}

}  // namespace
}  // namespace tolvan::testing
