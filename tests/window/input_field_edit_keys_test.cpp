// The input field's editing keys from the keys a user presses: caret moves
// with their speech and edge beeps, Shift selections spoken by difference,
// our own word stops for Ctrl+Left and Ctrl+Right, deletions, the clipboard
// keys with the count rule and a clipboard that refuses, Tab and GTK's own
// bindings swallowed. Sounds and speech are read from both queues.
#include <wx/uiaction.h>

#include "window/logic/selection_speech.h"
#include "window/text_clipboard.h"
#include "language/unicode_text.h"
#include "window/support/program_run_fixture.h"
#include "window/support/test_clipboard.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

// These are whole sound requests, compared as text. Speech is kept in a list of its own, so a
// key's sounds can be checked apart from what it says.
const std::string kClick = "CLICK 2";
// Heard when a key cannot move or delete, and also when End brings the caret to the end from
// further left.
const std::string kBeep = "BEEP";
// Heard when a plain move drops a remembered selection.
const std::string kTick = "SOUND 200/50/5";

class InputFieldEditKeysTest : public ProgramRunFixture {
protected:
    // Ends with the field focused, which the key presses in the tests depend on.
    void open_field() {
        open_ready();
        // The test and the input line share one object: the test fills it, empties it or makes it
        // refuse while the field is using it.
        clipboard = std::make_shared<TestClipboard>();
        frame->input_line().set_clipboard(clipboard);
        frame->input_field->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
    void put(const std::string& text, long caret) {
        // ChangeValue sends no text event, unlike SetValue, so placing the text is not taken for
        // typing. The caret is set afterwards because changing the value moves it.
        frame->input_field->ChangeValue(wxString::FromUTF8(text));
        frame->input_field->SetInsertionPoint(caret);
        // Without this a selection remembered from the case before would add a tick or an
        // "unselected" to the next key.
        frame->input_line().forget_tracked_selection();
        pump_for(std::chrono::milliseconds(20));
    }
    // What the workers took since `from`, once at least the expected
    // numbers arrived and a little time passed for anything unexpected.
    FieldHeard heard_since(std::size_t from, std::size_t sounds, std::size_t speech) {
        // The two numbers are minimums that end the wait early. The result is split again at the
        // end, so a surplus request is returned too and fails the comparison. With 0 and 0 the
        // wait ends at once and only the fixed pause remains.
        const auto split = [&] { return split_heard(requests_since(from)); };
        pump_until([&] {
            const FieldHeard h = split();
            return h.sounds.size() >= sounds && h.speech.size() >= speech;
        });
        pump_for(std::chrono::milliseconds(120));
        return split();
    }
    // Takes the name from the program's own pronunciation map, so the expected speech follows that
    // map and is not written out here.
    std::string name(const std::string& ch) const {
        return spoken_form(to_code_points(ch), *frame->pronunciation_map());
    }
    // Ctrl+A, waited for until its own message is out of the way.
    void select_all() {
        // Waits for one spoken message, so the field must not be empty: Ctrl+A on empty text gives
        // just a beep and the wait would run to its limit.
        const std::size_t from = mark();
        press_key('A', wxMOD_CONTROL);
        heard_since(from, 0, 1);
    }
    std::string value() const { return frame->input_field->GetValue().utf8_string(); }
    // The selection as the control itself reports it. The markers below are the input line's own
    // record of it, and the two are checked separately.
    std::pair<long, long> selection() const {
        long a = 0, b = 0;
        frame->input_field->GetSelection(&a, &b);
        return {a, b};
    }
    // A pair of -1 means that no selection is remembered. Ctrl+A in an empty field differs from
    // that and leaves 0 and 0.
    std::pair<long, long> markers() const { return frame->input_line().tracked_selection(); }

    std::shared_ptr<TestClipboard> clipboard;
};

// One key press with the state before it and the expected state after it. Sounds and speech are
// separate lists, so a case says nothing about the order between the two.
struct EditKeyCase {
    const char* what;
    std::string text;
    // Counted between the characters: in "ABC", 0 is before A and 3 is after C.
    long caret;
    int key;
    int modifiers;
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
    std::string value_after;
    long caret_after;
};

// The cases share one window and start fresh through put(). An unmodified move speaks the
// character to the right of the new caret: Left from 2 in "ABC" stops at 1 and says B, Right from
// 1 stops at 2 and says C, and Right from 2 stops at 3, where nothing follows and nothing is said.
TEST_F(InputFieldEditKeysTest, EachCaretAndDeletionKeyAtTheEdgesAndInside) {
    open_field();
    // Worked out at run time, because the names come from the map loaded by the open window.
    const std::string A = "SPEAK_PURGE " + name("A"), B = "SPEAK_PURGE " + name("B"), C = "SPEAK_PURGE " + name("C");
    // In "10 PRINT  A$" the words start at 0, 3 and 10, and the text ends at 12. Ctrl+Right from 4
    // therefore passes both blanks and lands on 10, and from 10 it goes to 12 in silence.
    // Ctrl+Left from 6 stops at 3, the start of the word it is in, and from 10 it also goes to 3.
    const EditKeyCase cases[] = {
        {"Left at the start: A's name, then the beep", "ABC", 0, WXK_LEFT, 0, {kClick, kBeep},
         {"SPEAK_BLOCKING@56 " + name("A")}, "ABC", 0},
        {"Left in an empty field", "", 0, WXK_LEFT, 0, {kClick, kBeep}, {}, "", 0},
        {"Left inside", "ABC", 2, WXK_LEFT, 0, {kClick}, {B}, "ABC", 1},
        {"Right inside", "ABC", 1, WXK_RIGHT, 0, {kClick}, {C}, "ABC", 2},
        {"Right before the last character: silent", "ABC", 2, WXK_RIGHT, 0, {kClick}, {}, "ABC", 3},
        {"Right at the end", "ABC", 3, WXK_RIGHT, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"Home", "ABC", 2, WXK_HOME, 0, {kClick}, {A}, "ABC", 0},
        {"Home in an empty field", "", 0, WXK_HOME, 0, {kClick, kBeep}, {}, "", 0},
        {"End", "ABC", 0, WXK_END, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"End already at the end", "ABC", 3, WXK_END, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"Ctrl+End as End", "ABC", 1, WXK_END, wxMOD_CONTROL, {kClick, kBeep}, {}, "ABC", 3},
        {"Ctrl+Right to the next word's start", "10 PRINT  A$", 0, WXK_RIGHT, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE PRINT"}, "10 PRINT  A$", 3},
        {"Ctrl+Right over two blanks", "10 PRINT  A$", 4, WXK_RIGHT, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE A$"}, "10 PRINT  A$", 10},
        {"Ctrl+Right in the last word to the end: silent", "10 PRINT  A$", 10, WXK_RIGHT, wxMOD_CONTROL, {kClick},
         {}, "10 PRINT  A$", 12},
        {"Ctrl+Left to the start of the word before", "10 PRINT  A$", 10, WXK_LEFT, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE PRINT"}, "10 PRINT  A$", 3},
        {"Ctrl+Left inside a word to its start", "10 PRINT  A$", 6, WXK_LEFT, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE PRINT"}, "10 PRINT  A$", 3},
        {"Ctrl+Left at the start", "10 PRINT", 0, WXK_LEFT, wxMOD_CONTROL, {kClick, kBeep}, {}, "10 PRINT", 0},
        {"Ctrl+Right at the end", "10 PRINT", 8, WXK_RIGHT, wxMOD_CONTROL, {kClick, kBeep}, {}, "10 PRINT", 8},
        {"Shift+Left at the start", "ABC", 0, WXK_LEFT, wxMOD_SHIFT, {kClick, kBeep}, {}, "ABC", 0},
        {"Shift+Right at the end", "ABC", 3, WXK_RIGHT, wxMOD_SHIFT, {kClick, kBeep}, {}, "ABC", 3},
        {"Shift+Home at the start", "ABC", 0, WXK_HOME, wxMOD_SHIFT, {kClick, kBeep}, {}, "ABC", 0},
        {"Shift+End at the end", "ABC", 3, WXK_END, wxMOD_SHIFT, {kClick, kBeep}, {}, "ABC", 3},
        {"Shift+Right: the character's name", "ABC", 0, WXK_RIGHT, wxMOD_SHIFT, {kClick},
         {"SPEAK_PURGE " + name("A") + " selected."}, "ABC", 1},
        {"Shift+End: the text", "ABC", 1, WXK_END, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE BC selected."}, "ABC", 3},
        {"Shift+Home: the text", "ABC", 2, WXK_HOME, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE AB selected."}, "ABC", 0},
        {"Backspace inside: the deleted name", "ABC", 2, WXK_BACK, 0, {kClick}, {B}, "AC", 1},
        {"Backspace at the start", "ABC", 0, WXK_BACK, 0, {kClick, kBeep}, {}, "ABC", 0},
        {"F6 as Backspace", "ABC", 2, WXK_F6, 0, {kClick}, {B}, "AC", 1},
        {"Delete inside", "ABC", 1, WXK_DELETE, 0, {kClick}, {B}, "AC", 1},
        {"Delete at the end", "ABC", 3, WXK_DELETE, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"F7 as Delete", "ABC", 1, WXK_F7, 0, {kClick}, {B}, "AC", 1},
        {"Shift+F6 deletes the line", "10 PRINT", 3, WXK_F6, wxMOD_SHIFT, {}, {"SPEAK_PURGE Line deleted"}, "", 0},
        {"Shift+Backspace deletes the line", "10 PRINT", 3, WXK_BACK, wxMOD_SHIFT, {}, {"SPEAK_PURGE Line deleted"},
         "", 0},
        {"Tab does nothing", "ABC", 1, WXK_TAB, 0, {}, {}, "ABC", 1},
    };
    for (const EditKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.text, c.caret);
        // Marked after put(), so that nothing caused by preparing the field counts as a result of
        // the key.
        const std::size_t from = mark();
        press_key(c.key, c.modifiers);
        const FieldHeard heard = heard_since(from, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        // The clicks' cut comes before the key's speech (Ctrl's own cut and
        // the beep after Left's name come later by design).
        const bool beeps = std::find(c.sounds.begin(), c.sounds.end(), kBeep) != c.sounds.end();
        if (c.modifiers != wxMOD_CONTROL && !beeps) {
            EXPECT_FALSE(heard.cut_after_speech) << ::testing::PrintToString(requests_since(from));
        }
        EXPECT_EQ(value(), c.value_after);
        EXPECT_EQ(frame->input_field->GetInsertionPoint(), c.caret_after);
        // Matters most for Tab, which would normally move the focus to another control.
        EXPECT_TRUE(focused(frame->input_field));
    }
}

TEST_F(InputFieldEditKeysTest, LeftAndRightClickOnlyWhileTheClickOffByteIsZero) {
    open_field();
    // Set once for the whole table. With 1 in this byte Left and Right lose their click but still
    // speak, while Home, End and the two deletion keys go on clicking.
    frame->runs().memory_map()->poke(51257, 1);
    // Speech is given as a number only, since the words themselves are checked in the edge-case
    // test.
    struct Case {
        int key;
        std::vector<std::string> sounds;
        std::size_t speech;
    } cases[] = {{WXK_LEFT, {}, 1},          {WXK_RIGHT, {}, 1},  {WXK_HOME, {kClick}, 1},
                 {WXK_END, {kClick, kBeep}, 0}, {WXK_BACK, {kClick}, 1}, {WXK_DELETE, {kClick}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Four characters with the caret in the middle keep the single steps off the edges. Right
        // lands on 3, before D, and still has something to say, whereas in "ABC" it would reach
        // the end silently.
        put("ABCD", 2);
        const std::size_t from = mark();
        press_key(c.key);
        const FieldHeard heard = heard_since(from, c.sounds.size(), c.speech);
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech.size(), c.speech);
    }
}

TEST_F(InputFieldEditKeysTest, ShiftMovesSpeakTheDifferenceAndAPlainMoveDropsTheSelection) {
    open_field();
    // The text is placed once, before the loop. Each step continues from the caret and the
    // selection left by the one before, so the steps cannot be reordered.
    put("ABC", 0);
    const std::string a = name("A");
    // The selection starts at 0 and grows to 1 and then 2. Going back to 1 says that B is "not
    // selected", because part of the selection remains. Going back to 0 leaves nothing, so the
    // word becomes "unselected" and the markers return to -1.
    struct Step {
        int key;
        int modifiers;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
        std::pair<long, long> markers;
    } steps[] = {
        {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + a + " selected."}, {0, 1}},
        {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + name("B") + " selected."}, {0, 2}},
        {WXK_LEFT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + name("B") + " not selected."}, {0, 1}},
        {WXK_LEFT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + a + " unselected."}, {-1, -1}},
        {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + a + " selected."}, {0, 1}},
        // The tick of the dropped selection, the caret one left of where it was.
        {WXK_LEFT, 0, {kClick, kTick}, {"SPEAK_PURGE " + a}, {-1, -1}},
        // Nothing remembered now: no tick.
        {WXK_RIGHT, 0, {kClick}, {"SPEAK_PURGE " + name("B")}, {-1, -1}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const std::size_t from = mark();
        press_key(steps[i].key, steps[i].modifiers);
        const FieldHeard heard = heard_since(from, steps[i].sounds.size(), steps[i].speech.size());
        EXPECT_EQ(heard.sounds, steps[i].sounds);
        EXPECT_EQ(heard.speech, steps[i].speech);
        // A click may cut speech that is still running, but it must do so before the new text is
        // spoken, or the user would not hear it.
        EXPECT_FALSE(heard.cut_after_speech);
        EXPECT_EQ(markers(), steps[i].markers);
    }
    // The plain Left went from 1 to 0 and the plain Right back to 1.
    EXPECT_EQ(frame->input_field->GetInsertionPoint(), 1);
}

// A line end that reached the field (GTK's own paste keeps it) is selected
// by the shipped map's name for it (English here).
TEST_F(InputFieldEditKeysTest, ShiftMovesOverALineEndSayItsName) {
    open_field();
    // The caret stands right before the line end, which takes up the single position from 2 to 3.
    put("AB\nCD", 2);
    std::size_t from = mark();
    press_key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(heard_since(from, 1, 1).speech, std::vector<std::string>{"SPEAK_PURGE new line selected."});
    EXPECT_EQ(selection(), std::make_pair(2L, 3L));
    // A new mark, so that the second comparison sees the speech of Shift+Left alone.
    from = mark();
    press_key(WXK_LEFT, wxMOD_SHIFT);
    EXPECT_EQ(heard_since(from, 1, 1).speech, std::vector<std::string>{"SPEAK_PURGE new line unselected."});
}

TEST_F(InputFieldEditKeysTest, SelectAllAndDeletingASelectionFollowTheCountRule) {
    open_field();
    // The two sides of the limit: 100 characters are still read out in full, 101 are replaced by
    // their number.
    const std::string hundred(100, 'h');
    const std::string hundred_one(101, 'o');
    struct Case {
        std::string text;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
    } cases[] = {
        {"", {kBeep}, {}},
        {"PRINT", {}, {"SPEAK_PURGE Selected PRINT"}},
        {hundred, {}, {"SPEAK_PURGE Selected " + hundred}},
        {hundred_one, {}, {"SPEAK_PURGE Selected 101 characters."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        put(c.text, 0);
        const std::size_t from = mark();
        // Pressed directly and not through select_all(), because here the message itself is under
        // test.
        press_key('A', wxMOD_CONTROL);
        const FieldHeard heard = heard_since(from, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        const long n = static_cast<long>(c.text.size());
        // For the empty text this expects 0 and 0: the beep is played and an empty range is still
        // recorded.
        EXPECT_EQ(markers(), std::make_pair(0L, n));
        EXPECT_EQ(selection(), std::make_pair(0L, n));
    }

    // Deleting a selection follows the same limit: 150 characters are announced by number, 100 are
    // read out. Unlike Ctrl+A, these keys click first.
    struct Deletion {
        int key;
        std::string text;
        std::string speech;
    } deletions[] = {{WXK_BACK, std::string(150, 'x'), "SPEAK_PURGE Deleted 150 characters."},
                     {WXK_DELETE, "PRINT", "SPEAK_PURGE Deleted PRINT"},
                     {WXK_F7, hundred, "SPEAK_PURGE Deleted " + hundred}};
    for (const Deletion& d : deletions) {
        SCOPED_TRACE(d.speech);
        // The caret position does not matter here. Backspace at 0 would beep without a selection,
        // but the one made next is deleted as a whole.
        put(d.text, 0);
        select_all();
        const std::size_t from = mark();
        press_key(d.key);
        const FieldHeard heard = heard_since(from, 1, 1);
        EXPECT_EQ(heard.sounds, std::vector<std::string>{kClick});
        EXPECT_EQ(heard.speech, std::vector<std::string>{d.speech});
        EXPECT_EQ(value(), "");
        // The text is gone, so the remembered range must go with it, or the next key would work
        // with positions that no longer exist.
        EXPECT_EQ(markers(), std::make_pair(-1L, -1L));
    }
}

TEST_F(InputFieldEditKeysTest, CopyCutAndPasteSpeakByTheCountRule) {
    open_field();
    // Nothing selected: copy and cut do nothing at all.
    put("PRINT", 2);
    std::size_t from = mark();
    press_key('C', wxMOD_CONTROL);
    press_key('X', wxMOD_CONTROL);
    // Nothing is expected, so this is just the fixed pause in which a wrong reaction could show
    // up.
    FieldHeard heard = heard_since(from, 0, 0);
    EXPECT_TRUE(heard.sounds.empty() && heard.speech.empty()) << ::testing::PrintToString(heard.speech);
    EXPECT_FALSE(clipboard->content);
    EXPECT_EQ(value(), "PRINT");

    // The wording differs by command: a long copy says "Copied," with a comma before the number,
    // while a long cut says "Cut" without one.
    struct Case {
        int key;
        std::string text;
        std::string speech;
        std::string value_after;
    } cases[] = {
        {'C', "PRINT", "SPEAK_PURGE Copied, PRINT", "PRINT"},
        {'C', std::string(101, 'c'), "SPEAK_PURGE Copied, 101 characters.", std::string(101, 'c')},
        {'X', std::string(100, 'x'), "SPEAK_PURGE Cut, " + std::string(100, 'x'), ""},
        {'X', std::string(101, 'x'), "SPEAK_PURGE Cut 101 characters.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speech);
        put(c.text, 0);
        select_all();
        // Marked after select_all(), whose own "Selected" message would otherwise be heard first.
        from = mark();
        press_key(c.key, wxMOD_CONTROL);
        heard = heard_since(from, 0, 1);
        EXPECT_TRUE(heard.sounds.empty());
        EXPECT_EQ(heard.speech, std::vector<std::string>{c.speech});
        // The content must be present before it is dereferenced below. The clipboard gets the full
        // text even when only its length was spoken.
        ASSERT_TRUE(clipboard->content);
        EXPECT_EQ(clipboard->content->utf8_string(), c.text);
        EXPECT_EQ(value(), c.value_after);
    }
    // The last case was a cut, which removes the selection together with the text.
    EXPECT_EQ(markers(), std::make_pair(-1L, -1L));

    // A line end of two characters becomes one blank, both in the field and in the speech. An
    // empty text is still a text and is announced with nothing after the comma, unlike the
    // clipboard without content further down.
    struct Paste {
        wxString clip;
        std::string speech;
        std::string value_after;
    } pastes[] = {
        {"20 END\r\n30 STOP", "SPEAK_PURGE Pasted, 20 END 30 STOP", "10 PRINT 20 END 30 STOP"},
        {wxString(std::string(101, 'p')), "SPEAK_PURGE Pasted, 101 characters.", "10 PRINT " + std::string(101, 'p')},
        {"", "SPEAK_PURGE Pasted, ", "10 PRINT "},
    };
    for (const Paste& p : pastes) {
        SCOPED_TRACE(p.speech);
        // Position 9 is the end of "10 PRINT ", so the pasted text is appended.
        put("10 PRINT ", 9);
        clipboard->content = p.clip;
        from = mark();
        press_key('V', wxMOD_CONTROL);
        heard = heard_since(from, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{p.speech});
        EXPECT_EQ(value(), p.value_after);
    }
    // A clipboard without text: nothing happens.
    clipboard->content.reset();
    put("10", 2);
    from = mark();
    press_key('V', wxMOD_CONTROL);
    heard = heard_since(from, 0, 0);
    EXPECT_TRUE(heard.sounds.empty() && heard.speech.empty());
    EXPECT_EQ(value(), "10");
}

TEST_F(InputFieldEditKeysTest, ARefusingClipboardKeepsTheTextAndBeeps) {
    open_field();
    clipboard->refuse = true;
    // Both keys must leave the text and the selection from 0 to 5 as they were. For Ctrl+X this
    // means that the text may be deleted only after the clipboard has accepted it.
    for (int key : {'C', 'X'}) {
        SCOPED_TRACE(key);
        put("PRINT", 0);
        select_all();
        const std::size_t from = mark();
        press_key(key, wxMOD_CONTROL);
        const FieldHeard heard = heard_since(from, 1, 0);
        EXPECT_EQ(heard.sounds, std::vector<std::string>{kBeep});
        EXPECT_TRUE(heard.speech.empty()) << ::testing::PrintToString(heard.speech);
        EXPECT_EQ(value(), "PRINT");
        EXPECT_EQ(markers(), std::make_pair(0L, 5L));
    }
    // Pasting from a refusing clipboard is quieter than copying to it: no beep, no speech and no
    // change.
    put("10", 2);
    const std::size_t from = mark();
    press_key('V', wxMOD_CONTROL);
    const FieldHeard heard = heard_since(from, 0, 0);
    EXPECT_TRUE(heard.sounds.empty() && heard.speech.empty());
    EXPECT_EQ(value(), "10");
}

TEST_F(InputFieldEditKeysTest, TheSystemClipboardCarriesACopyToAPaste) {
    open_field();
    // Takes the test's clipboard out again, so that the copy and the paste go through the real
    // one.
    frame->input_line().set_clipboard(nullptr);
    put("AB", 0);
    select_all();
    press_key('C', wxMOD_CONTROL);
    // Drops the selection and puts the caret after "AB". Otherwise the paste would replace the
    // selected text and the value would stay "AB", which would not show that anything had been
    // pasted.
    press_key(WXK_END);
    const std::size_t from = mark();
    press_key('V', wxMOD_CONTROL);
    // Waits for the one message and not for a fixed pause, since the system clipboard may need
    // longer to deliver.
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Pasted, AB")) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(value(), "ABAB");
}

TEST_F(InputFieldEditKeysTest, TheCtrlKeyStopsTheSpeechAndGtkBindingsAreSwallowed) {
    open_field();
    std::size_t from = mark();
    press_key(WXK_CONTROL);
    EXPECT_TRUE(wait_request_since(from, "INTERRUPT"));

    // Unicode entry would turn "41 " into "A"; the emoji chooser would take
    // the focus.
    put("", 0);
    // In GTK this shortcut begins the entry of a character by its code, and the blank typed
    // afterwards would finish it.
    press_key('U', wxMOD_CONTROL | wxMOD_SHIFT);
    type_text("41 ");
    EXPECT_EQ(value(), "41 ");
    for (int key : {'.', ';'}) {
        press_key(key, wxMOD_CONTROL);
        // Time for a chooser to open and take the focus, if the key had got through to GTK.
        pump_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(focused(frame->input_field)) << static_cast<char>(key);
    }
    // The swallowed keys must not leave a full stop or a semicolon in the text either.
    EXPECT_EQ(value(), "41 ");
}

}  // namespace
}  // namespace tolvan::testing
