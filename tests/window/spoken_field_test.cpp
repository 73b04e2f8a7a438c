// The spoken field of the field dialogs, hosted by a small dialog of the
// test's own, from the keys a user presses: each key of the key map with its
// sounds and speech in order, the field and the tracked selection after it;
// the two Shift rules; selection speech with its collapse wording; the
// clipboard keys with the count rule and a clipboard that refuses; Braille
// chords (after the Ctrl prefix, Ctrl with the letter), key echo and the
// toggles through the main window; and the plain
// path of a parent that offers speech only.
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <fstream>

#include "dialogs/dialog_services.h"
#include "dialogs/spoken_field.h"
#include "window/logic/selection_speech.h"
#include "language/unicode_text.h"
#include "window/support/braille_chords.h"
#include "window/support/ctrl_chord_checks.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"
#include "window/support/test_clipboard.h"
#include "input/keyboard.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

// These three are whole entries of the request log. The tests compare them as exact strings and in
// order, so a changed number in a sound fails the cases that expect it.
const std::string kClick = "CLICK 2";
const std::string kBeep = "BEEP";
const std::string kTick = "SOUND 200/50/5";

// A host as the field dialogs are: the field, the tracked selection and an
// accept operation that counts its calls.
class FieldDialog : public wxDialog {
public:
    // The host is handed the addresses of `sel_from` and `sel_to`, so the spoken field writes
    // straight into the dialog's members and the tests read the tracked pair from there. The host
    // is moved into the spoken field, so everything has to be set in it first.
    FieldDialog(wxWindow* parent, FieldShiftRule rule) : wxDialog(parent, wxID_ANY, "Field") {
        field = new wxTextCtrl(this, wxID_ANY);
        SpokenFieldHost host;
        host.field = field;
        host.sel_from = &sel_from;
        host.sel_to = &sel_to;
        // Accepting only counts and leaves the dialog open, so one test can press several accept
        // keys in a row.
        host.on_ok = [this](wxKeyEvent&) { ++ok_calls; };
        host.shift_rule = rule;
        spoken = std::make_unique<SpokenField>(std::move(host));
    }
    wxTextCtrl* field = nullptr;
    // The pair -1, -1 means that nothing is tracked. It is kept apart from the control's own
    // selection: a test that calls SetSelection changes the control and leaves this pair alone.
    long sel_from = -1;
    long sel_to = -1;
    int ok_calls = 0;
    // Declared last, so it is destroyed first, while the two positions it points to and the child
    // text control still exist.
    std::unique_ptr<SpokenField> spoken;
};

// A parent like the text viewer: speech, sounds and its own pronunciation
// map through the main window's queues, no keyboard services.
class SpeechOnlyWindow : public wxFrame, public SpeechServices {
public:
    // `with_done` chooses between the two kinds of speech-only parent: one that can report the end
    // of an utterance and one that cannot.
    SpeechOnlyWindow(MyFrame& frame, bool with_done)
        : wxFrame(nullptr, wxID_ANY, "Viewer"), frame_(frame), with_done_(with_done) {}
    SpeechQueue& dialog_speech_queue() override { return frame_.dialog_speech_queue(); }
    SoundQueue& dialog_sound_queue() override { return frame_.dialog_sound_queue(); }
    Event& dialog_interrupt_event() override { return frame_.dialog_interrupt_event(); }
    PronunciationMapPtr pronunciation_map() const override { return names; }
    void speak(const std::string& text) override { frame_.speak(text); }
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override {
        // Without completion the call returns false before the main window is asked: nothing is
        // spoken and `on_done` is not run. The field then has to say the text in another way.
        return with_done_ && frame_.speak_with_done(text, std::move(on_done));
    }
    // The names differ from the letters themselves, so a heard "viewer-a" proves that this map was
    // used and not the main window's.
    PronunciationMapPtr names = std::make_shared<const PronunciationMap>(PronunciationMap{{"a", "viewer-a"}, {"f", "viewer-f"}});

private:
    MyFrame& frame_;
    bool with_done_;
};

// Chooses the owner of the field dialog. The main window offers the keyboard services as well; the
// other two are a SpeechOnlyWindow with and without completion.
enum class Parent { main_window, speech_only, speech_only_without_done };

class SpokenFieldTest : public ProgramRunFixture {
protected:
    // The dialog goes before the viewer that may own it, and both before the main window, whose
    // queues the viewer refers to. Destroy on a top-level window only marks it for deletion, so
    // the loop is pumped to let that happen before the fixture closes the rest.
    void TearDown() override {
        if (dialog) dialog->Destroy();
        if (viewer) viewer->Destroy();
        dialog = nullptr;
        viewer = nullptr;
        pump_for(std::chrono::milliseconds(20));
        ProgramRunFixture::TearDown();
    }
    void open_field(FieldShiftRule rule = FieldShiftRule::insertion_point, Parent parent = Parent::main_window) {
        // The main window is opened only once, so a test can call this again for a dialog with
        // another rule. The clipboard is new at each call, and with it whatever an earlier dialog
        // copied is gone.
        if (!frame) open_ready();
        clipboard = std::make_shared<TestClipboard>();
        // The clipboard is set on the main window's input line, and the field's copy, cut and
        // paste keys reach the same object.
        frame->input_line().set_clipboard(clipboard);
        wxWindow* owner = frame;
        if (parent != Parent::main_window) {
            viewer = new SpeechOnlyWindow(*frame, parent == Parent::speech_only);
            owner = viewer;
        }
        dialog = new FieldDialog(owner, rule);
        dialog->Show();
        give_x_focus(*dialog);
        dialog->field->SetFocus();
        // Keys go to whatever has the focus, so no key may be pressed before the text control has
        // it.
        ASSERT_TRUE(pump_until([&] { return focused(dialog->field); }));
    }
    void put(const std::string& text, long caret) {
        // ChangeValue sends no text event, unlike SetValue, so the prepared text does not pass for
        // something typed. The tracked pair is cleared as well, which keeps one case's selection
        // out of the next.
        dialog->field->ChangeValue(wxString::FromUTF8(text));
        dialog->field->SetInsertionPoint(caret);
        dialog->sel_from = dialog->sel_to = -1;
        pump_for(std::chrono::milliseconds(20));
    }
    // What the workers took since `from`, once at least the expected numbers
    // arrived and a little time passed for anything unexpected.
    FieldHeard heard_since(std::size_t from, std::size_t sounds, std::size_t speech) {
        // The log is split afresh at each look, so the last call also returns what came in during
        // the extra wait.
        const auto split = [&] { return split_heard(requests_since(from)); };
        // The result is not checked here: when something expected does not come, the caller's
        // comparison fails and shows what was heard instead. With 0 and 0 the condition holds at
        // once, and the pause below is then the whole wait; this is how the tests establish
        // silence.
        pump_until([&] {
            const FieldHeard h = split();
            return h.sounds.size() >= sounds && h.speech.size() >= speech;
        });
        pump_for(std::chrono::milliseconds(120));
        return split();
    }
    FieldHeard press(int key, int modifiers, std::size_t sounds, std::size_t speech) {
        // The mark is taken before the key, so even a request made at once falls into the part of
        // the log that is examined.
        const std::size_t from = mark();
        press_key(key, modifiers);
        return heard_since(from, sounds, speech);
    }
    // Expected names come from the main window's own pronunciation map, so the tests hold whatever
    // words the map gives to a character.
    std::string name(const std::string& ch) const {
        return spoken_form(to_code_points(ch), *frame->pronunciation_map());
    }
    std::string value() const { return dialog->field->GetValue().utf8_string(); }
    // What the control itself has selected. Without a selection both numbers are the caret
    // position, so an empty selection never reads as -1, -1 as the tracked pair does.
    std::pair<long, long> selection() const {
        long a = 0, b = 0;
        dialog->field->GetSelection(&a, &b);
        return {a, b};
    }
    std::pair<long, long> tracked() const { return {dialog->sel_from, dialog->sel_to}; }
    // Selects through the field's own Ctrl+A, which sets the tracked pair along with the control's
    // selection. The pause inside `press` also lets its speech reach the log before the caller
    // takes the next mark.
    void select_all() { press('A', wxMOD_CONTROL, 0, 0); }
    // Sets a small table of six dot keys. F, D, S are dots 1, 2, 3 and J, K, L are dots 4, 5, 6;
    // the dots of a chord are joined in ascending order. F with D gives "12" and so b, S with L
    // gives "36" and so a blank, and J with K gives "45", the Ctrl prefix.
    void use_braille() {
        const std::filesystem::path table = temp_dir / "braille_test.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when the handler reads it.
        std::ofstream(table) << R"({
  "wx_key_map": {"70": "F", "68": "D", "83": "S", "74": "J", "75": "K", "76": "L"},
  "key_to_dot_map": {"F": "1", "D": "2", "S": "3", "J": "4", "K": "5", "L": "6"},
  "modes": {"LOWERCASE": {"1": "a", "12": "b", "14": "c", "36": " ", "15": "e", "12345": "q", "234": "s",
                          "1236": "v", "1346": "x", "1356": "z"},
            "NUMERIC": {"1": "1"}},
  "prefixes": {"3456": "NUMERIC_LOCK", "45": "CTRL_ONCE"}
})";
        // The handler is put in place before the switch to Braille, so the keyboard already has
        // this table when the mode changes.
        frame->keyboard().set_braille_handler(std::make_unique<BrailleInputHandler>(table, nullptr));
        const std::size_t from = mark();
        frame->keyboard().on_set_keyboard_type("braille");
        // Its announcement out of the way of what the test hears next.
        pump_until([&] { return !requests_since(from).empty(); }, std::chrono::seconds(2));
        pump_for(std::chrono::milliseconds(100));
    }

    // The toolkit owns both windows, so these are plain pointers. A test that gets rid of one
    // itself must set it to null, or TearDown would destroy it a second time.
    FieldDialog* dialog = nullptr;
    SpeechOnlyWindow* viewer = nullptr;
    std::shared_ptr<TestClipboard> clipboard;
};

// One key press from a given text and caret. `sounds` and `speech` are the complete lists
// expected, so an extra request fails the case just as a missing one does.
struct KeyCase {
    const char* what;
    std::string text;
    long caret;
    int key;
    int modifiers;
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
    std::string value_after;
    long caret_after;
};

TEST_F(SpokenFieldTest, EachKeyOfTheKeyMapAtTheEdgesAndInside) {
    open_field();
    // A single character is normally said with SPEAK_PURGE. Left at the start is the exception:
    // its name goes out as a blocking request, because the beep has to wait for it.
    const std::string A = "SPEAK_PURGE " + name("A"), B = "SPEAK_PURGE " + name("B"), C = "SPEAK_PURGE " + name("C");
    // Carets count characters from 0, and a move is judged by where it ends. In "ABC", Right from
    // 1 lands on 2 and says C, while Right from 2 lands on 3, behind the last character, where
    // there is nothing to say. Ctrl+Right in "ab  cd" goes from 0 past both blanks to 4.
    const KeyCase cases[] = {
        {"Left at the start: A's name, then the beep", "AB", 0, WXK_LEFT, 0, {kClick, kBeep},
         {"SPEAK_BLOCKING@56 " + name("A")}, "AB", 0},
        {"Left in an empty field", "", 0, WXK_LEFT, 0, {kClick, kBeep}, {}, "", 0},
        {"Left inside", "ABC", 2, WXK_LEFT, 0, {kClick}, {B}, "ABC", 1},
        {"Alt+Left as Left", "ABC", 2, WXK_LEFT, wxMOD_ALT, {kClick}, {B}, "ABC", 1},
        {"Right inside", "ABC", 1, WXK_RIGHT, 0, {kClick}, {C}, "ABC", 2},
        {"Right before the last character: silent", "ABC", 2, WXK_RIGHT, 0, {kClick}, {}, "ABC", 3},
        {"Right at the end", "ABC", 3, WXK_RIGHT, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"Up: the whole text, the caret stays", "AB C", 2, WXK_UP, 0, {kClick}, {"SPEAK_PURGE AB C"}, "AB C", 2},
        {"Shift+Down in an empty field", "", 0, WXK_DOWN, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE Blank"}, "", 0},
        {"Home", "ABC", 2, WXK_HOME, 0, {kClick}, {A}, "ABC", 0},
        {"Home in an empty field", "", 0, WXK_HOME, 0, {kClick, kBeep}, {}, "", 0},
        {"End", "ABC", 0, WXK_END, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"End at the end", "ABC", 3, WXK_END, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"End in an empty field", "", 0, WXK_END, 0, {kClick, kBeep}, {}, "", 0},
        {"Ctrl+Right to the next word's start", "ab  cd", 0, WXK_RIGHT, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE cd"}, "ab  cd", 4},
        {"Ctrl+Right over a tab", "ab\tcd", 1, WXK_RIGHT, wxMOD_CONTROL, {kClick}, {"SPEAK_PURGE cd"}, "ab\tcd", 3},
        {"Ctrl+Right in the last word to the end: silent", "ab  cd", 4, WXK_RIGHT, wxMOD_CONTROL, {kClick}, {},
         "ab  cd", 6},
        {"Ctrl+Left to the word before", "ab  cd", 4, WXK_LEFT, wxMOD_CONTROL, {kClick}, {"SPEAK_PURGE ab"},
         "ab  cd", 0},
        {"Ctrl+Left at the start", "ab", 0, WXK_LEFT, wxMOD_CONTROL, {kClick, kBeep}, {}, "ab", 0},
        {"Ctrl+Right at the end", "ab", 2, WXK_RIGHT, wxMOD_CONTROL, {kClick, kBeep}, {}, "ab", 2},
        {"Backspace inside: the deleted name", "ABC", 2, WXK_BACK, 0, {kClick}, {B}, "AC", 1},
        {"Backspace at the start", "ABC", 0, WXK_BACK, 0, {kClick, kBeep}, {}, "ABC", 0},
        {"F6 as Backspace", "ABC", 2, WXK_F6, 0, {kClick}, {B}, "AC", 1},
        {"F6 at the start", "ABC", 0, WXK_F6, 0, {kClick, kBeep}, {}, "ABC", 0},
        {"Delete inside", "ABC", 1, WXK_DELETE, 0, {kClick}, {B}, "AC", 1},
        {"Delete at the end", "ABC", 3, WXK_DELETE, 0, {kClick, kBeep}, {}, "ABC", 3},
        {"F7 as Delete", "ABC", 1, WXK_F7, 0, {kClick}, {B}, "AC", 1},
        // GTK's word deletion and cut would remove more than is said.
        {"Ctrl+Backspace: one character", "ab cd", 5, WXK_BACK, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE " + name("d")}, "ab c", 4},
        {"Ctrl+Delete: one character", "ab cd", 0, WXK_DELETE, wxMOD_CONTROL, {kClick},
         {"SPEAK_PURGE " + name("a")}, "b cd", 0},
        {"Shift+Delete: one character", "ABC", 1, WXK_DELETE, wxMOD_SHIFT, {kClick}, {B}, "AC", 1},
        {"Shift+F6 deletes the line", "ab cd", 3, WXK_F6, wxMOD_SHIFT, {}, {"SPEAK_PURGE Line deleted"}, "", 0},
        {"Shift+Backspace deletes the line", "ab cd", 3, WXK_BACK, wxMOD_SHIFT, {}, {"SPEAK_PURGE Line deleted"}, "",
         0},
        {"Tab does nothing", "ABC", 1, WXK_TAB, 0, {}, {}, "ABC", 1},
        {"Shift+Tab does nothing", "ABC", 1, WXK_TAB, wxMOD_SHIFT, {}, {}, "ABC", 1},
        {"Page Up goes to the control", "ABC", 1, WXK_PAGEUP, 0, {}, {}, "ABC", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.text, c.caret);
        // The expected counts only tell how long to wait; the lists themselves are compared below.
        const FieldHeard heard = press(c.key, c.modifiers, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        // The click's cut comes before the key's speech, never after it
        // (the beep after Left's first character cuts nothing left to say).
        const bool beeps = std::find(c.sounds.begin(), c.sounds.end(), kBeep) != c.sounds.end();
        if (!beeps) {
            EXPECT_FALSE(heard.cut_after_speech) << ::testing::PrintToString(requests());
        }
        EXPECT_EQ(value(), c.value_after);
        EXPECT_EQ(dialog->field->GetInsertionPoint(), c.caret_after);
        // None of these keys selects, so the tracked pair has to stay unset, also after the keys
        // that delete the line.
        EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));
        // This matters most for Tab and Shift+Tab, which would otherwise move on to another
        // control.
        EXPECT_TRUE(focused(dialog->field));
    }
}

// The split lists keep sounds and speech apart and so lose their order relative to each other.
// This test therefore searches the undivided log as well.
TEST_F(SpokenFieldTest, TheLeftEdgeBeepFollowsTheSpokenFirstCharacter) {
    open_field();
    put("AB", 0);
    const std::size_t from = mark();
    press_key(WXK_LEFT);
    const FieldHeard heard = heard_since(from, 2, 1);
    ASSERT_EQ(heard.sounds, (std::vector<std::string>{kClick, kBeep}));
    // Order across both queues: the name is taken before the beep.
    const std::vector<std::string> all = requests_since(from);
    const auto said = std::find(all.begin(), all.end(), "SPEAK_BLOCKING@56 " + name("A"));
    const auto beeped = std::find(all.begin(), all.end(), kBeep);
    // Both entries must be present before their positions mean anything. The beep's presence is
    // already settled by the comparison of the sounds above.
    ASSERT_NE(said, all.end());
    EXPECT_LT(said - all.begin(), beeped - all.begin()) << ::testing::PrintToString(all);
}

// The rule decides whether Shift with an arrow goes on to the control or is refused with a beep.
// Under `selection`, 0..3 lets Shift+Left pass although the range begins at 0, and 1..4 in "ABCD"
// refuses Shift+Right because it already reaches the end. Under `insertion_point`, the cases start
// from a bare caret and are refused at 0 and at 4.
TEST_F(SpokenFieldTest, ShiftLeftAndRightFollowEachHostsRule) {
    struct Case {
        const char* what;
        FieldShiftRule rule;
        std::string text;
        long sel_from, sel_to;  // the field's selection before; equal: the caret
        int key;
        bool passes;
        std::pair<long, long> after;
    } cases[] = {
        // The control keeps the caret at the selection's start, where
        // Shift+Left has nowhere to go: the selection is said as it stands.
        {"save: Shift+Left with 0..3 selected", FieldShiftRule::selection, "ABCD", 0, 3, WXK_LEFT, true, {0, 3}},
        {"save: Shift+Left at 0", FieldShiftRule::selection, "ABCD", 0, 0, WXK_LEFT, false, {0, 0}},
        {"save: Shift+Right with the selection to the end", FieldShiftRule::selection, "ABCD", 1, 4, WXK_RIGHT,
         false, {1, 4}},
        {"save: Shift+Right inside", FieldShiftRule::selection, "ABCD", 2, 2, WXK_RIGHT, true, {2, 3}},
        {"line entry: Shift+Left at 0", FieldShiftRule::insertion_point, "ABCD", 0, 0, WXK_LEFT, false, {0, 0}},
        {"line entry: Shift+Right at the end", FieldShiftRule::insertion_point, "ABCD", 4, 4, WXK_RIGHT, false,
         {4, 4}},
        {"line entry: Shift+Left inside", FieldShiftRule::insertion_point, "ABCD", 2, 2, WXK_LEFT, true, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule is fixed when the dialog is built, so each case needs a new one. The pointer is
        // cleared before `open_field` makes the next.
        if (dialog) dialog->Destroy();
        dialog = nullptr;
        open_field(c.rule);
        put(c.text, c.sel_to);
        // SetSelection is used only for a real range; with equal ends the caret set by `put` is
        // already the starting state.
        if (c.sel_from != c.sel_to) dialog->field->SetSelection(c.sel_from, c.sel_to);
        pump_for(std::chrono::milliseconds(20));
        // A key that passes gives the click and one utterance; a refused one gives the click, the
        // beep and no speech.
        const FieldHeard heard = press(c.key, wxMOD_SHIFT, c.passes ? 1 : 2, c.passes ? 1 : 0);
        if (c.passes) {
            EXPECT_EQ(heard.sounds, std::vector<std::string>{kClick});
            EXPECT_EQ(heard.speech.size(), 1u) << ::testing::PrintToString(heard.speech);
            EXPECT_EQ(tracked(), c.after);
        } else {
            EXPECT_EQ(heard.sounds, (std::vector<std::string>{kClick, kBeep}));
            EXPECT_TRUE(heard.speech.empty()) << ::testing::PrintToString(heard.speech);
            // A refused key does not take over the control's selection: with 1..4 selected, the
            // tracked pair is still unset afterwards.
            EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));
        }
        EXPECT_EQ(selection(), c.after);
    }
}

// One key of a longer script, with the tracked pair expected after it. Each step starts from the
// state the step before it left.
struct FieldStep {
    int key;
    int modifiers;
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
    std::pair<long, long> tracked;
};

// From 0..1, Shift+Right goes to 0..2 and only B is said, not the whole selection. Shift+Left back
// to 0..1 says B again, now as not selected. When the selection shrinks to nothing, the pair
// becomes -1, -1 and not 0, 0, and a plain key afterwards plays no tone.
TEST_F(SpokenFieldTest, SelectionSpeechSaysOnlyTheDifferenceWithEachCollapseWording) {
    open_field();
    const std::string a = name("A"), b = name("B");
    struct Script {
        const char* what;
        std::string text;
        long caret;
        std::vector<FieldStep> steps;
    } scripts[] = {
        {"Shift+Left collapses with \"not selected\"", "ABC", 0,
         {
             {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + a + " selected."}, {0, 1}},
             {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + b + " selected."}, {0, 2}},
             {WXK_LEFT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + b + " not selected."}, {0, 1}},
             {WXK_LEFT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + a + " not selected."}, {-1, -1}},
             // A plain move with nothing tracked: no tone.
             {WXK_RIGHT, 0, {kClick}, {"SPEAK_PURGE " + b}, {-1, -1}},
         }},
        {"Shift+Home collapses with \"unselected\"", "ABCD", 0,
         {
             {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + a + " selected."}, {0, 1}},
             {WXK_RIGHT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + b + " selected."}, {0, 2}},
             {WXK_HOME, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE AB unselected."}, {-1, -1}},
             {WXK_END, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE ABCD selected."}, {0, 4}},
             // Home drops the tracked selection: the tone after the click.
             {WXK_HOME, 0, {kClick, kTick}, {"SPEAK_PURGE " + a}, {-1, -1}},
         }},
        {"Shift+End collapses with \"unselected\"", "ABCD", 4,
         {
             {WXK_LEFT, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + name("D") + " selected."}, {3, 4}},
             {WXK_END, wxMOD_SHIFT, {kClick}, {"SPEAK_PURGE " + name("D") + " unselected."}, {-1, -1}},
         }},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        // The text is set once for each script and not before each step, since the steps depend on
        // the selection growing and shrinking from key to key.
        put(s.text, s.caret);
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            // Adds the step's index to a failure, because the same key can occur more than once in
            // a script.
            SCOPED_TRACE(i);
            const FieldStep& step = s.steps[i];
            const FieldHeard heard = press(step.key, step.modifiers, step.sounds.size(), step.speech.size());
            EXPECT_EQ(heard.sounds, step.sounds);
            EXPECT_EQ(heard.speech, step.speech);
            EXPECT_FALSE(heard.cut_after_speech);
            EXPECT_EQ(tracked(), step.tracked);
        }
    }
}

// A new selection of up to 100 characters is read out, and a longer one is given as a number: 100
// are read, 150 become "150 characters". An extension is not cut short in this way. With A already
// selected, Shift+End adds 150 characters and all of them are said, for a tracked range of 0..151.
TEST_F(SpokenFieldTest, LongSelectionsFollowTheCountRuleOnlyWhenNew) {
    open_field();
    const std::string hundred(100, 'h');
    const std::string tail(150, 't');
    struct Case {
        std::string text;
        long caret;
        std::vector<int> keys;  // Shift with each
        std::string last_speech;
        std::pair<long, long> tracked;
    } cases[] = {
        {std::string(150, 'x'), 0, {WXK_END}, "SPEAK_PURGE 150 characters selected.", {0, 150}},
        {hundred, 0, {WXK_END}, "SPEAK_PURGE " + hundred + " selected.", {0, 100}},
        // Extending by 150: every added character is said.
        {"A" + tail, 0, {WXK_RIGHT, WXK_END}, "SPEAK_PURGE " + tail + " selected.", {0, 151}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_speech.size());
        put(c.text, c.caret);
        FieldHeard heard;
        // Each press overwrites the result, so only the speech of the last key is compared; the
        // earlier keys just build up the selection.
        for (int key : c.keys) heard = press(key, wxMOD_SHIFT, 1, 1);
        ASSERT_FALSE(heard.speech.empty());
        EXPECT_EQ(heard.speech.back(), c.last_speech);
        EXPECT_EQ(tracked(), c.tracked);
    }
}

// Select all takes the same limit: 100 characters are read out and 101 are counted. An empty field
// beeps and says nothing.
TEST_F(SpokenFieldTest, APlainCaretKeyAfterSelectAllPlaysTheSelectionTone) {
    open_field();
    const std::string hundred(100, 'h');
    struct SelectAll {
        std::string text;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
    } all_cases[] = {
        {"", {kBeep}, {}},
        {hundred, {}, {"SPEAK_PURGE Selected " + hundred}},
        {std::string(101, 'o'), {}, {"SPEAK_PURGE Selected 101 characters."}},
    };
    for (const SelectAll& c : all_cases) {
        SCOPED_TRACE(c.text.size());
        put(c.text, 0);
        const FieldHeard heard = press('A', wxMOD_CONTROL, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        const long n = static_cast<long>(c.text.size());
        // An empty field ends up with 0, 0 and not with -1, -1: select all sets the pair even when
        // there is nothing to select. The texts are plain ASCII, so their size in bytes is also
        // their length in characters.
        EXPECT_EQ(tracked(), std::make_pair(0L, n));
        EXPECT_EQ(selection(), std::make_pair(0L, n));
    }
    for (int key : {WXK_LEFT, WXK_RIGHT, WXK_HOME, WXK_END}) {
        SCOPED_TRACE(key);
        put("ABC", 0);
        select_all();
        const FieldHeard heard = press(key, 0, 2, 0);
        // At least two sounds are required rather than exactly two, because a key that reaches an
        // edge may beep after the tone. The order of the first two is fixed: click, then tone.
        ASSERT_GE(heard.sounds.size(), 2u);
        EXPECT_EQ(heard.sounds[0], kClick);
        EXPECT_EQ(heard.sounds[1], kTick);
        EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));
    }
}

// All four deletion keys treat a selection alike, and the limit lies between 100 and 101: 100
// characters are read out, 101 are given as a number. The whole selection goes with one press, one
// click and one utterance.
TEST_F(SpokenFieldTest, DeletingASelectionSaysItByTheCountRule) {
    open_field();
    struct Deletion {
        int key;
        std::string text;
        std::string speech;
    } deletions[] = {{WXK_BACK, std::string(150, 'x'), "SPEAK_PURGE Deleted 150 characters."},
                     {WXK_DELETE, "PRINT", "SPEAK_PURGE Deleted PRINT"},
                     {WXK_F6, std::string(100, 'y'), "SPEAK_PURGE Deleted " + std::string(100, 'y')},
                     {WXK_F7, std::string(101, 'z'), "SPEAK_PURGE Deleted 101 characters."}};
    for (const Deletion& d : deletions) {
        SCOPED_TRACE(d.speech);
        put(d.text, 0);
        // Selecting with the field's own key sets both selections, so the test also shows that the
        // deletion clears the tracked pair.
        select_all();
        const FieldHeard heard = press(d.key, 0, 1, 1);
        EXPECT_EQ(heard.sounds, std::vector<std::string>{kClick});
        EXPECT_EQ(heard.speech, std::vector<std::string>{d.speech});
        EXPECT_EQ(value(), "");
        EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));
    }
}

// Copying, cutting and pasting make no click, unlike the deletion keys, so their speech is all the
// user hears.
TEST_F(SpokenFieldTest, CopyCutAndPasteSpeakByTheCountRule) {
    open_field();
    // Nothing selected: copy and cut do nothing at all.
    put("PRINT", 2);
    std::size_t from = mark();
    press_key('C', wxMOD_CONTROL);
    press_key('X', wxMOD_CONTROL);
    FieldHeard heard = heard_since(from, 0, 0);
    EXPECT_TRUE(heard.sounds.empty() && heard.speech.empty()) << ::testing::PrintToString(heard.speech);
    // The new clipboard must still be empty; copying without a selection may not even store an
    // empty text.
    EXPECT_FALSE(clipboard->content);

    // The wordings are compared to the letter, and they are not uniform: "Copied, 101 characters."
    // has a comma, while "Cut 101 characters." has none. The comma returns when the cut text
    // itself is read out.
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
        heard = press(c.key, wxMOD_CONTROL, 0, 1);
        EXPECT_TRUE(heard.sounds.empty());
        EXPECT_EQ(heard.speech, std::vector<std::string>{c.speech});
        ASSERT_TRUE(clipboard->content);
        // Each case uses a text other than the one before it, so content left over from an earlier
        // case cannot pass for a copy.
        EXPECT_EQ(clipboard->content->utf8_string(), c.text);
        EXPECT_EQ(value(), c.value_after);
    }

    // The field holds one line, so line breaks become blanks, and a carriage return followed by a
    // line feed counts as one break. "one\r\ntwo" is inserted as "one two" with a single blank,
    // and the speech says the text as inserted.
    struct Paste {
        wxString clip;
        std::string speech;
        std::string value_after;
    } pastes[] = {
        {"one\r\ntwo", "SPEAK_PURGE Pasted, one two", "ab one two"},
        {"a\rb\nc", "SPEAK_PURGE Pasted, a b c", "ab a b c"},
        {wxString(std::string(101, 'p')), "SPEAK_PURGE Pasted, 101 characters.", "ab " + std::string(101, 'p')},
    };
    for (const Paste& p : pastes) {
        SCOPED_TRACE(p.speech);
        put("ab ", 3);
        clipboard->content = p.clip;
        select_all();
        dialog->field->SetInsertionPoint(3);  // the tracked pair stays; the paste drops it
        heard = press('V', wxMOD_CONTROL, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{p.speech});
        EXPECT_EQ(value(), p.value_after);
        EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));
    }
    // A clipboard without text: nothing happens.
    clipboard->content.reset();
    // With the clipboard emptied, paste has to leave the text as it is and make neither sound nor
    // speech.
    put("10", 2);
    heard = press('V', wxMOD_CONTROL, 0, 0);
    EXPECT_TRUE(heard.sounds.empty() && heard.speech.empty());
    EXPECT_EQ(value(), "10");
}

TEST_F(SpokenFieldTest, CtrlInsertCopiesAndShiftInsertPastesAsSpoken) {
    open_field();
    put("ab", 0);
    select_all();
    FieldHeard heard = press(WXK_INSERT, wxMOD_CONTROL, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE Copied, ab"});
    ASSERT_TRUE(clipboard->content);
    EXPECT_EQ(clipboard->content->utf8_string(), "ab");
    // Moving the caret to the end drops the control's selection, so the paste is appended and
    // gives "abab" instead of replacing the text.
    dialog->field->SetInsertionPointEnd();
    heard = press(WXK_INSERT, wxMOD_SHIFT, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE Pasted, ab"});
    EXPECT_EQ(value(), "abab");
}

// Cut must not remove anything before the clipboard has taken it, or the text would be lost. The
// selection also stays tracked as 0..5, so another try finds it unchanged.
TEST_F(SpokenFieldTest, AClipboardThatRefusesKeepsTheTextAndBeeps) {
    open_field();
    clipboard->refuse = true;
    for (int key : {'C', 'X'}) {
        SCOPED_TRACE(key);
        put("PRINT", 0);
        select_all();
        const FieldHeard heard = press(key, wxMOD_CONTROL, 1, 0);
        EXPECT_EQ(heard.sounds, std::vector<std::string>{kBeep});
        EXPECT_TRUE(heard.speech.empty()) << ::testing::PrintToString(heard.speech);
        EXPECT_EQ(value(), "PRINT");
        EXPECT_EQ(tracked(), std::make_pair(0L, 5L));
    }
    put("10", 2);
    // Paste differs from copy and cut here: when the clipboard refuses, it stays silent and does
    // not even beep.
    const FieldHeard heard = press('V', wxMOD_CONTROL, 0, 0);
    EXPECT_TRUE(heard.sounds.empty() && heard.speech.empty());
    EXPECT_EQ(value(), "10");
}

TEST_F(SpokenFieldTest, F8AcceptsLikeEnterAndModifiedF8IsPassedOn) {
    open_field();
    put("name", 4);
    // The count runs on across the cases. Plain F8 raises it to 1, and the presses with Ctrl and
    // Alt must leave it there.
    struct Case {
        int modifiers;
        int ok_calls;
    } cases[] = {{0, 1}, {wxMOD_CONTROL, 1}, {wxMOD_ALT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        press(WXK_F8, c.modifiers, 0, 0);
        EXPECT_EQ(dialog->ok_calls, c.ok_calls);
        EXPECT_EQ(value(), "name");
    }
}

// The typed x replaces the selected "ABC". Only the echo is heard, without the tone that a caret
// key would play on dropping the selection.
TEST_F(SpokenFieldTest, TypingEchoesDropsTheSelectionSilentlyAndTheNextShiftStartsAfresh) {
    open_field();
    put("ABC", 0);
    select_all();
    std::size_t from = mark();
    type_text("x");
    FieldHeard heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE " + name("x")});
    EXPECT_TRUE(heard.sounds.empty()) << ::testing::PrintToString(heard.sounds);
    EXPECT_EQ(value(), "x");
    EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));
    press_key(WXK_HOME);
    heard = press(WXK_RIGHT, wxMOD_SHIFT, 1, 1);
    // Had the old range survived the typing, the key would report a change against 0..3. Starting
    // afresh, it says just the one character newly selected.
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE " + name("x") + " selected."});
}

TEST_F(SpokenFieldTest, TheTogglesAndTheCtrlKeyReachTheMainWindow) {
    open_field();
    // The time of the last toggle is put back to 0 before each of the two toggles, so neither
    // depends on when the other was pressed.
    frame->keyboard().set_last_toggle_time(0);
    const std::string echo_before = frame->keyboard().key_echo_mode();
    press('E', wxMOD_CONTROL, 0, 1);
    EXPECT_NE(frame->keyboard().key_echo_mode(), echo_before);
    frame->keyboard().set_last_toggle_time(0);
    const std::string type_before = frame->keyboard().keyboard_mode();
    press('B', wxMOD_CONTROL, 0, 1);
    EXPECT_NE(frame->keyboard().keyboard_mode(), type_before);
    // The letters of the toggle keys must not end up in the field.
    EXPECT_EQ(value(), "");

    const std::size_t from = mark();
    press_key(WXK_CONTROL);
    // Ctrl pressed alone interrupts the speech, and the field keeps the focus while it does.
    EXPECT_TRUE(wait_request_since(from, "INTERRUPT"));
    EXPECT_TRUE(focused(dialog->field));
}

TEST_F(SpokenFieldTest, GtkBindingsAreSwallowed) {
    open_field();
    put("", 0);
    // Unicode entry would turn "41 " into "A"; the emoji chooser and the
    // context menu would take the focus.
    press_key('U', wxMOD_CONTROL | wxMOD_SHIFT);
    type_text("41 ");
    EXPECT_EQ(value(), "41 ");
    for (const auto& [key, modifiers] : std::vector<std::pair<int, int>>{
             {'.', wxMOD_CONTROL}, {';', wxMOD_CONTROL}, {WXK_F10, 0}, {WXK_F10, wxMOD_SHIFT}, {WXK_MENU, 0}}) {
        SCOPED_TRACE(key);
        press_key(key, modifiers);
        // A popup may open a little after its key, so the loop runs for a while before the focus
        // is checked.
        pump_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(focused(dialog->field));
    }
    EXPECT_EQ(value(), "41 ");
}

// ---- Braille chords through the main window

TEST_F(SpokenFieldTest, ChordsTypeOnTheirLastKeyUpAndOtherPrintableKeysAreRefused) {
    open_field();
    use_braille();
    frame->keyboard().set_key_echo_mode("voice");
    put("", 0);

    // X is not among the six dot keys of the test's table, so it is refused aloud and types
    // nothing.
    FieldHeard heard = press('X', 0, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE Invalid key in Braille keyboard mode."});
    EXPECT_EQ(value(), "");

    std::size_t from = mark();
    // Dots 1 and 2 together are b. The letter appears only once the keys are up again, so the test
    // waits for the value and does not read it at once.
    press_chord({'F', 'D'});
    ASSERT_TRUE(pump_until([&] { return value() == "b"; })) << value();
    heard = heard_since(from, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE " + name("b")});
    EXPECT_TRUE(frame->keyboard().chord_state().braille_chord_processed);
    // The set of held keys has to be empty again, or its dots would be added to the next chord.
    EXPECT_TRUE(frame->keyboard().chord_state().braille_chord_keys.empty());

    // A chord over a tracked selection replaces it and drops the pair.
    put("ABC", 0);
    select_all();
    // F alone is dot 1, an a, and it replaces all three selected characters.
    press_chord({'F'});
    ASSERT_TRUE(pump_until([&] { return value() == "a"; })) << value();
    EXPECT_EQ(tracked(), std::make_pair(-1L, -1L));

    // A chord the table lacks types and says nothing.
    from = mark();
    // K alone is dot 5, which has no entry in the table by itself.
    press_chord({'K'});
    heard = heard_since(from, 0, 0);
    EXPECT_EQ(value(), "a");
    EXPECT_TRUE(heard.speech.empty() && heard.sounds.empty()) << ::testing::PrintToString(requests_since(from));

    // The space bar types a blank, is echoed and ends a number lock.
    press_chord({'S', 'J', 'K', 'L'});
    // Dots 3, 4, 5 and 6 are the number lock. The test stops here if the lock did not take hold,
    // since its release could not be shown afterwards.
    ASSERT_EQ(frame->keyboard().braille_handler()->state, "NUMERIC");
    from = mark();
    press_key(WXK_SPACE);
    EXPECT_TRUE(pump_until([&] { return value() == "a "; })) << value();
    EXPECT_EQ(frame->keyboard().braille_handler()->state, "LOWERCASE");

    // A caret key ends a number lock first and then moves.
    press_chord({'S', 'J', 'K', 'L'});
    ASSERT_EQ(frame->keyboard().braille_handler()->state, "NUMERIC");
    heard = press(WXK_LEFT, 0, 1, 1);
    EXPECT_EQ(frame->keyboard().braille_handler()->state, "LOWERCASE");
    // The text is "a " with the caret behind the blank at 2, so one step to the left gives 1.
    // Ending the lock does not use up the key.
    EXPECT_EQ(dialog->field->GetInsertionPoint(), 1);
}

TEST_F(SpokenFieldTest, CtrlPrefixThenALetterIsThatLettersCtrlKeyAndTypesNothing) {
    open_field();
    use_braille();
    bool selected = false;  // the whole text selected at the start
    // Runs the given keys from the same starting state at each call and gathers the results, so
    // that a chord can be compared with the Ctrl key it stands for. `selected` is captured by
    // reference, so its value at the time of the call decides whether the text starts out
    // selected.
    const KeysFromStart after = [&](const std::function<void()>& keys, std::size_t sounds, std::size_t speech) {
        put("AB C", 4);
        // The pair -1, -1 given to SetSelection means the whole text, quite unlike the same pair
        // in the tracked selection, which means none.
        if (selected) dialog->field->SetSelection(-1, -1);
        // The preparation comes before the mark, so nothing it sends is counted among the results
        // of the keys.
        start_ctrl_key_case(frame->keyboard(), *clipboard);
        const std::size_t from = mark();
        keys();
        const FieldHeard heard = heard_since(from, sounds, speech);
        return AfterKeys{heard.sounds, heard.speech, value(), selection(), clipboard->content,
                         frame->keyboard().key_echo_mode()};
    };
    // This table's prefix chord plays nothing.
    const std::vector<std::string> prefix_sounds;

    // The field's own Ctrl keys.
    expect_own_ctrl_keys_by_chord(selected, after, prefix_sounds);

    // Letters without a Ctrl key in the field; the window's menu does not
    // reach into a dialog, so s saves nothing here.
    for (char letter : {'q', 'z', 's'}) expect_chord_refused(letter, after, prefix_sounds);
}

TEST_F(SpokenFieldTest, WordEchoOfAChordSpaceSaysTheWordBeforeIt) {
    open_field();
    use_braille();
    frame->keyboard().set_key_echo_mode("slova");
    // The text is four characters, x, a tab, a and b, so caret 4 is its end and the blank from the
    // chord goes behind it.
    put("x\tab", 4);
    const std::size_t from = mark();
    press_chord({'S', 'L'});  // dots 3 and 6: a space
    ASSERT_TRUE(pump_until([&] { return value() == "x\tab "; })) << value();
    const FieldHeard heard = heard_since(from, 1, 1);
    EXPECT_EQ(heard.sounds, std::vector<std::string>{"PLAY_ECHO esign"});
    // Only the space separates here: the tab belongs to the word.
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE x\tab"});
}

// ---- a parent that offers speech only (the text viewer's find)

TEST_F(SpokenFieldTest, ASpeechOnlyParentGetsThePlainPath) {
    // This parent has neither keyboard services nor completion, so the test covers both fallbacks:
    // keys taken as they are, and speech that cannot report its end.
    open_field(FieldShiftRule::insertion_point, Parent::speech_only_without_done);
    use_braille();  // the main window's: it does not apply here
    const std::string mode_before = frame->keyboard().keyboard_mode();
    const std::string echo_before = frame->keyboard().key_echo_mode();
    frame->keyboard().set_last_toggle_time(0);

    // Nothing is expected, so `press` waits its fixed time and then shows that the key had no
    // effect at all. In a dialog of the main window the same two keys switch the modes.
    FieldHeard heard = press('B', wxMOD_CONTROL, 0, 0);
    EXPECT_TRUE(heard.speech.empty() && heard.sounds.empty()) << ::testing::PrintToString(heard.speech);
    heard = press('E', wxMOD_CONTROL, 0, 0);
    EXPECT_TRUE(heard.speech.empty() && heard.sounds.empty()) << ::testing::PrintToString(heard.speech);
    EXPECT_EQ(frame->keyboard().keyboard_mode(), mode_before);
    EXPECT_EQ(frame->keyboard().key_echo_mode(), echo_before);

    // Chord keys type as ordinary keys, spoken by the viewer's own map.
    std::size_t from = mark();
    type_text("f");
    heard = heard_since(from, 0, 1);
    // Were the main window's Braille mode in force here, F would be dot 1 and type an a. The field
    // gets a plain f instead, and its name comes from the viewer's map.
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE viewer-f"});
    EXPECT_EQ(value(), "f");

    // Without the speech with completion, the first character and the beep
    // go out together.
    put("ab", 0);
    heard = press(WXK_LEFT, 0, 2, 1);
    EXPECT_EQ(heard.sounds, (std::vector<std::string>{kClick, kBeep}));
    // `speak_with_done` has returned false, so the name is sent as an ordinary request instead of
    // the blocking one.
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_PURGE viewer-a"});
}

// The counterpart of the fallback above: the parent accepts speech with completion, so the name is
// sent as a blocking request. That form is what tells the two paths apart, as the sounds are the
// same in both.
TEST_F(SpokenFieldTest, ASpeechOnlyParentWithCompletionBeepsAfterTheName) {
    open_field(FieldShiftRule::insertion_point, Parent::speech_only);
    put("ab", 0);
    const FieldHeard heard = press(WXK_LEFT, 0, 2, 1);
    EXPECT_EQ(heard.sounds, (std::vector<std::string>{kClick, kBeep}));
    EXPECT_EQ(heard.speech, std::vector<std::string>{"SPEAK_BLOCKING@56 viewer-a"});
}

TEST_F(SpokenFieldTest, ACallDueAfterTheDialogHasGoneDoesNothing) {
    open_field();
    put("ab cd", 5);
    const std::size_t from = mark();
    // Straight to the handler, so nothing is pumped before the dialog goes.
    wxKeyEvent back(wxEVT_KEY_DOWN);
    back.m_keyCode = WXK_BACK;  // the deleted name is due 30 ms later
    // Two delayed utterances are now pending, one for the deleted character and one for the word,
    // and neither has had a chance to run.
    dialog->spoken->on_key_down(back);
    wxKeyEvent word(wxEVT_KEY_DOWN);
    word.m_keyCode = WXK_LEFT;  // the word 10 ms later
    word.m_controlDown = true;
    dialog->spoken->on_key_down(word);
    // Deleted directly and not through Destroy, which would put the deletion off until the loop
    // runs and might let the delayed calls still find a living dialog.
    delete dialog;
    dialog = nullptr;
    // Well past both delays of 10 and 30 ms, so a call that was still going to speak would have
    // done so by now.
    pump_for(std::chrono::milliseconds(200));
    // Searching backwards from position 0 matches only at the very start, so this tests for the
    // prefix SPEAK. Sounds made by the two keys themselves may be in the log; only speech is ruled
    // out.
    for (const std::string& r : requests_since(from)) EXPECT_EQ(r.rfind("SPEAK", 0), std::string::npos) << r;
}

}  // namespace
}  // namespace tolvan::testing
