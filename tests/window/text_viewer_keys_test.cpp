// The text viewer's key map and its caret and selection speech, key by key
// through GTK: what each key passes on to the control, the speech and sound
// requests in order, and where the caret and the selection end; continuous
// reading against the keys; the clipboard; Escape.
#include <gdk/gdkkeysyms.h>

#include <filesystem>

#include "dialogs/control_text.h"
#include "window/logic/language_files.h"
#include "window/logic/selection_speech.h"
#include "window/support/viewer_keys.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// The sample holds every kind of stop the key table needs: a plain row, a row with leading blanks
// and an underscore, an empty row, and a last row with no line end after it, so position 28 is the
// end of the text and not a line end. The carets in the table are offsets into this string, so a
// change to it shifts them.
const std::string kViewText = "one two\n  indented_row\n\nlast";
// Rows: "one two" 0-7 (line end at 7), "  indented_row" 8-22, "" 23, "last" 24-28.

const std::string kStop = "INTERRUPT";
// Expected where a caret move lands on a line end, in place of a spoken character, for example
// Left from 8 to 7.
const std::string kNewline = "SOUND 123:155:185/150/2";
// Comes before the other sounds when a key without Shift meets a remembered selection, as in Left
// at 0 with 0-3 selected: this tone, then the two edge clicks.
const std::string kEdgeTone = "SOUND 200/50/5";
// Two clicks mark the edge for moves along the text (Left, Right, End and the word moves); a
// single click marks the first or last row for Up, Down and the page keys.
const Requests kEdgeLR = {"CLICK 2", "CLICK 2"};
const Requests kEdgeUD = {"CLICK 1"};

// One row of the key table: the state before the key, the key, then what must follow. The rows are
// filled by position, so a new field belongs at the end with a default, or the values of the
// existing rows shift.
struct KeyCase {
    const char* what;
    // Where the caret is put before the key. With `sel_from` it is the moving end of the selection
    // and may be the lower one: caret 0 with `sel_from` 3 selects 0-3.
    long caret;
    std::optional<long> sel_from;  // a selection from here to the caret
    SelectionPair remembered;      // the selection last spoken
    guint key;
    int state;
    // False means only that the control does not get the key, not that the caret stays: Ctrl+Right
    // from 0 is not passed on, and the viewer itself moves the caret to 4.
    bool passed;
    // In the order of the queue. The stop request comes first in every row of the table but the
    // one for Shift alone, which expects no speech at all.
    Requests speech;
    Requests sounds;
    long caret_after;
    // Lower end first, whichever end the caret is on. The pair of -1 stands for no selection, so a
    // row that leaves this out also checks that nothing is selected.
    std::pair<long, long> sel_after = {-1, -1};
    // Can differ from `sel_after`: Left at 0 with 0-3 selected leaves the control's selection as
    // it was, while the viewer forgets what it last spoke.
    SelectionPair remembered_after = {};
    bool refuse_clipboard = false;
};

// All rows run in one open viewer, so each has to set its whole starting state itself and none may
// lean on the row before it.
TEST_F(TextViewerKeysTest, EveryKeyOfTheMapByCaretAndSelection) {
    // The expected messages, such as "selected." and "Copied,", are the English ones, so the
    // language is fixed first.
    set_language("en");
    const Requests cut = {kStop};
    // Word moves from the start stop at 4, 7, 10 and 18: "two", the line end, "indented" past two
    // blanks, and the underscore. Selection speech is the difference from the remembered pair: 0-1
    // growing to 0-2 says only "n". A piece given up is "not selected" while some selection
    // remains, and "unselected" once none does. "one  selected." has two blanks because the
    // selected text "one " ends in one itself.
    const std::vector<KeyCase> cases = {
        // Left and Right: the character 10 ms later, the edge where there is none.
        {"Right: the next character by its name", 0, {}, {}, GDK_KEY_Right, 0, true, {kStop, purge("n")}, {}, 1},
        {"Right onto the end: the edge", 27, {}, {}, GDK_KEY_Right, 0, true, cut, kEdgeLR, 28},
        {"Right at the end: the edge, not passed on", 28, {}, {}, GDK_KEY_Right, 0, false, cut, kEdgeLR, 28},
        {"Left at 0: the edge, not passed on", 0, {}, {}, GDK_KEY_Left, 0, false, cut, kEdgeLR, 0},
        {"Left onto a line end: the newline tone", 8, {}, {}, GDK_KEY_Left, 0, true, cut, {kNewline}, 7},
        {"Left onto a blank: its name", 10, {}, {}, GDK_KEY_Left, 0, true, {kStop, purge("blank")}, {}, 9},
        {"Left at 0 with a selection: tone and edge, selection forgotten", 0, 3, {0, 3}, GDK_KEY_Left, 0, false, cut,
         {kEdgeTone, "CLICK 2", "CLICK 2"}, 0, {0, 3}},
        {"Right with a selection: the tone, then the character", 3, 0, {0, 3}, GDK_KEY_Right, 0, true,
         {kStop, purge("blank")}, {kEdgeTone}, 3},
        // Up, Down and the pages: the row, one edge click on the first and last.
        {"Up on the first row", 2, {}, {}, GDK_KEY_Up, 0, false, cut, kEdgeUD, 2},
        {"PageUp on the first row", 2, {}, {}, GDK_KEY_Page_Up, 0, false, cut, kEdgeUD, 2},
        {"Ctrl+Up on the first row", 2, {}, {}, GDK_KEY_Up, kCtrl, false, cut, kEdgeUD, 2},
        {"Down on the last row", 25, {}, {}, GDK_KEY_Down, 0, false, cut, kEdgeUD, 25},
        {"PageDown on the last row", 25, {}, {}, GDK_KEY_Page_Down, 0, false, cut, kEdgeUD, 25},
        {"Down on the last row with a selection forgets it", 25, 24, {24, 25}, GDK_KEY_Down, 0, false, cut,
         {kEdgeTone, "CLICK 1"}, 25, {24, 25}},
        {"Down: the row with its leading blanks", 0, {}, {}, GDK_KEY_Down, 0, true, {kStop, purge("  indented_row")}, {},
         8},
        {"Down onto an empty row: Blank", 9, {}, {}, GDK_KEY_Down, 0, true, {kStop, purge("Blank")}, {}, 23},
        {"Up: the row above", 25, {}, {}, GDK_KEY_Up, 0, true, {kStop, purge("Blank")}, {}, 23},
        // Home and End: checked 10 ms later; with Ctrl the row.
        {"Home: the row's first character", 12, {}, {}, GDK_KEY_Home, 0, true, {kStop, purge("blank")}, {}, 8},
        {"Home on an empty row: the newline tone", 23, {}, {}, GDK_KEY_Home, 0, true, cut, {kNewline}, 23},
        {"End: the row's last character", 8, {}, {}, GDK_KEY_End, 0, true, {kStop, purge("w")}, {}, 22},
        {"End on an empty row: the newline tone", 23, {}, {}, GDK_KEY_End, 0, true, cut, {kNewline}, 23},
        {"End on the last row: the edge", 24, {}, {}, GDK_KEY_End, 0, true, cut, kEdgeLR, 28},
        {"Ctrl+Home: the first row", 25, {}, {}, GDK_KEY_Home, kCtrl, true, {kStop, purge("one two")}, {}, 0},
        {"Ctrl+End: the last row", 0, {}, {}, GDK_KEY_End, kCtrl, true, {kStop, purge("last")}, {}, 28},
        // Word moves: word-start stops, the word from the caret on.
        {"Ctrl+Right: the next word", 0, {}, {}, GDK_KEY_Right, kCtrl, false, {kStop, purge("two")}, {}, 4},
        {"Ctrl+Right stops at a line end", 4, {}, {}, GDK_KEY_Right, kCtrl, false, cut, {kNewline}, 7},
        {"Ctrl+Right passes blanks; the underscore ends the word", 7, {}, {}, GDK_KEY_Right, kCtrl, false,
         {kStop, purge("indented")}, {}, 10},
        {"Ctrl+Right stops at a sign, spoken by its name", 10, {}, {}, GDK_KEY_Right, kCtrl, false,
         {kStop, purge("underscore")}, {}, 18},
        {"Ctrl+Left: the word start before", 18, {}, {}, GDK_KEY_Left, kCtrl, false, {kStop, purge("indented")}, {},
         10},
        {"Ctrl+Left from a row's first word: the line end before", 10, {}, {}, GDK_KEY_Left, kCtrl, false, cut,
         {kNewline}, 7},
        {"Ctrl+Left at 0: the edge", 0, {}, {}, GDK_KEY_Left, kCtrl, false, cut, kEdgeLR, 0},
        {"Ctrl+Right at the end: the edge", 28, {}, {}, GDK_KEY_Right, kCtrl, false, cut, kEdgeLR, 28},
        // Shift: the control (or our word stops) moves, the difference is spoken.
        {"Shift+Right: one character by its name", 0, {}, {}, GDK_KEY_Right, kShift, true, {kStop, purge("oh selected.")},
         {}, 1, {0, 1}, {0, 1}},
        {"Shift+Right grows a selection", 1, 0, {0, 1}, GDK_KEY_Right, kShift, true, {kStop, purge("n selected.")}, {},
         2, {0, 2}, {0, 2}},
        {"Shift+Left shrinks it", 2, 0, {0, 2}, GDK_KEY_Left, kShift, true, {kStop, purge("n not selected.")}, {}, 1,
         {0, 1}, {0, 1}},
        {"Shift+Left collapses it", 1, 0, {0, 1}, GDK_KEY_Left, kShift, true, {kStop, purge("oh unselected.")}, {}, 0},
        {"Shift+Left at 0 says nothing", 0, {}, {}, GDK_KEY_Left, kShift, true, cut, {}, 0},
        {"Shift+Ctrl+Right: to the next word start", 0, {}, {}, GDK_KEY_Right, kShift | kCtrl, false,
         {kStop, purge("one  selected.")}, {}, 4, {0, 4}, {0, 4}},
        {"Shift+Ctrl+Left back over it", 7, 4, {4, 7}, GDK_KEY_Left, kShift | kCtrl, false,
         {kStop, purge("two unselected.")}, {}, 4},
        {"Shift+Down: to the next row", 0, {}, {}, GDK_KEY_Down, kShift, true, {kStop, purge("one two\n selected.")}, {},
         8, {0, 8}, {0, 8}},
        {"Shift+End grows by the rest of the row", 8, 0, {0, 8}, GDK_KEY_End, kShift, true,
         {kStop, purge("  indented_row selected.")}, {}, 22, {0, 22}, {0, 22}},
        // GTK puts the caret at the start of the text.
        {"Ctrl+A: the whole text", 5, {}, {}, GDK_KEY_a, kCtrl, true, {kStop, purge(kViewText + " selected.")}, {}, 0,
         {0, 28}, {0, 28}},
        // The clipboard.
        {"Ctrl+C copies the selection", 3, 0, {0, 3}, GDK_KEY_c, kCtrl, false, {kStop, purge("Copied, one")}, {}, 3,
         {0, 3}, {0, 3}},
        {"Ctrl+C the clipboard refused: a beep", 3, 0, {0, 3}, GDK_KEY_c, kCtrl, false, cut, {"BEEP"}, 3, {0, 3},
         {0, 3}, true},
        {"Ctrl+C without a selection: passed on, nothing said", 3, {}, {}, GDK_KEY_c, kCtrl, true, cut, {}, 3},
        // Swallowed: only the speech is cut.
        {"Tab", 5, {}, {}, GDK_KEY_Tab, 0, false, cut, {}, 5},
        {"Enter", 5, {}, {}, GDK_KEY_Return, 0, false, cut, {}, 5},
        {"a letter", 5, {}, {}, GDK_KEY_x, 0, false, cut, {}, 5},
        {"a digit", 5, {}, {}, GDK_KEY_7, 0, false, cut, {}, 5},
        {"Backspace", 5, {}, {}, GDK_KEY_BackSpace, 0, false, cut, {}, 5},
        {"Delete", 5, {}, {}, GDK_KEY_Delete, 0, false, cut, {}, 5},
        {"Shift+Space", 5, {}, {}, GDK_KEY_space, kShift, false, cut, {}, 5},
        {"Ctrl+Space", 5, {}, {}, GDK_KEY_space, kCtrl, false, cut, {}, 5},
        {"F5", 5, {}, {}, GDK_KEY_F5, 0, false, cut, {}, 5},
        {"F3 before any search", 5, {}, {}, GDK_KEY_F3, 0, false, cut, {}, 5},
        {"Shift+F10 (GTK's context menu)", 5, {}, {}, GDK_KEY_F10, kShift, false, cut, {}, 5},
        {"the Menu key", 5, {}, {}, GDK_KEY_Menu, 0, false, cut, {}, 5},
        {"Ctrl+. (GTK's emoji chooser)", 5, {}, {}, GDK_KEY_period, kCtrl, false, cut, {}, 5},
        {"Ctrl+Shift+U (GTK's Unicode entry)", 5, {}, {}, GDK_KEY_U, kCtrl | kShift, false, cut, {}, 5},
        {"Ctrl+Shift+A", 5, {}, {}, GDK_KEY_A, kCtrl | kShift, false, cut, {}, 5},
        {"Shift alone: not even the speech is cut", 5, {}, {}, GDK_KEY_Shift_L, kShift, false, {}, {}, 5},
        // Passed on.
        {"Alt+F4 goes to the system", 5, {}, {}, GDK_KEY_F4, kAlt, true, cut, {}, 5},
        // wx sends no character event for a modifier, passed on or not.
        {"Ctrl alone: the stop request 10 ms later", 5, {}, {}, GDK_KEY_Control_L, 0, false, cut, {}, 5},
    };
    auto viewer = make(kViewText);
    std::vector<std::string> failures;
    // The rows run while the dialog is modal, since the keys must go through a live, focused
    // control.
    run_viewer(*viewer, [&] {
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.what);
            place(*viewer, c.caret, c.sel_from);
            // Written directly because placing a selection from the test is not the same as having
            // it spoken. The next message is worked out from this pair: with 0-1 remembered,
            // Shift+Right to 0-2 speaks "n"; with nothing remembered it would count as a new
            // selection and be spoken from its start.
            viewer->last_selection_from = c.remembered.from;
            viewer->last_selection_to = c.remembered.to;
            // Set in every pass, so the refusal wanted by one row does not carry over to the next,
            // and the content left by an earlier copy is dropped.
            clipboard->refuse = c.refuse_clipboard;
            clipboard->content.reset();
            // Cleared just before the key, so that the event being set afterwards can only come
            // from this key.
            interrupt.clear();
            const KeyResult r = press(*viewer, c.key, c.state);
            EXPECT_EQ(r.passed_on, c.passed);
            EXPECT_EQ(r.speech, c.speech);
            EXPECT_EQ(r.sounds, c.sounds);
            EXPECT_EQ(r.caret, c.caret_after);
            EXPECT_EQ(std::make_pair(r.sel_from, r.sel_to), c.sel_after);
            // Compared apart from the control's own selection, because the next Shift move is
            // spoken against this pair and a stale one would give a wrong message much later.
            EXPECT_EQ((SelectionPair{viewer->last_selection_from, viewer->last_selection_to}), c.remembered_after);
            // The event and the queued stop go together: a key that cuts the speech does both, and
            // Shift alone does neither.
            EXPECT_EQ(interrupt.is_set(), !c.speech.empty());
            // Matters most for Tab, which would otherwise be able to carry the focus out of the
            // text.
            EXPECT_EQ(wxWindow::FindFocus(), viewer->text_ctrl());
            EXPECT_TRUE(viewer->IsModal());
            // Plain Space is not in the table because it switches reading on; Space with Shift or
            // Ctrl is, and must not do so.
            EXPECT_FALSE(viewer->reading());
        }
    });
}

// The spoken message is shortened past 100 characters, but the clipboard still has to receive the
// full text.
TEST_F(TextViewerKeysTest, CopyPutsTheTextAndCountsALongOne) {
    set_language("en");
    const std::string long_row(101, 'x');
    auto viewer = make(long_row + "\nend");
    run_viewer(*viewer, [&] {
        // Selects 0-101, the whole first row without its line end at 101, so the count is exactly
        // 101.
        place(*viewer, 101, 0);
        EXPECT_EQ(press(*viewer, GDK_KEY_c, kCtrl).speech, (Requests{kStop, purge("Copied, 101 characters.")}));
        EXPECT_EQ(clipboard->content, wxString(long_row));
        place(*viewer, 3, 0);
        EXPECT_EQ(press(*viewer, GDK_KEY_c, kCtrl).speech, (Requests{kStop, purge("Copied, xxx")}));
        EXPECT_EQ(clipboard->content, wxString("xxx"));
    });
}

// Pins both sides of the limit: 100 characters are spoken in full, 101 are replaced by their
// count.
TEST_F(TextViewerKeysTest, OnlyANewSelectionOver100IsCounted) {
    set_language("en");
    const std::string hundred(100, 'y');
    auto viewer = make(hundred + "z");
    run_viewer(*viewer, [&] {
        EXPECT_EQ(press(*viewer, GDK_KEY_a, kCtrl).speech, (Requests{kStop, purge("101 characters selected.")}));
        struct Case {
            const char* what;
            long caret;
            SelectionPair remembered;
            guint key;
            int state;
            std::string message;
        };
        // Each selection starts at 0. From caret 100 Shift+Right gives 0-101, which is counted;
        // from 99 it gives 0-100, which is spoken. In the last case 0-1 is already remembered, so
        // Shift+Ctrl+End adds 1-101: 99 times "y" and the "z". That piece is 100 long and is
        // spoken, although the selection as a whole is 101.
        const Case cases[] = {
            {"a new selection of 101", 100, {}, GDK_KEY_Right, kShift, "101 characters selected."},
            {"a new selection of exactly 100", 99, {}, GDK_KEY_Right, kShift, hundred + " selected."},
            {"a grown piece of 100 is spoken whole", 1, {0, 1}, GDK_KEY_End, kShift | kCtrl,
             hundred.substr(1) + "z selected."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            place(*viewer, c.caret, 0L);
            viewer->last_selection_from = c.remembered.from;
            viewer->last_selection_to = c.remembered.to;
            EXPECT_EQ(press(*viewer, c.key, c.state).speech, (Requests{kStop, purge(c.message)}));
        }
    });
}

// A line end is selected by the shipped map's name for it; GTK steps over a
// CR LF pair at once, and the pair is named once.
TEST_F(TextViewerKeysTest, ALineEndIsSelectedByItsName) {
    set_language("en");
    const PronunciationLoad english = load_pronunciation_map(fs::path(TOLVAN_STAGE_DIR) / "pronunciation_en.json");
    // Stops the test here, since with a map that did not load properly the names expected below
    // would fail for a reason that has nothing to do with the keys.
    ASSERT_FALSE(english.warning.has_value()) << *english.warning;
    // Has to come before the loop, which makes a new viewer for each text.
    names = std::make_shared<const PronunciationMap>(english.map);
    struct Case {
        const char* what;
        std::string text;
        long end_after;  // the caret after the line end
    };
    // The line end starts at 2 in each text. One step over LF or CR ends at 3, over the CR LF pair
    // at 4.
    const Case cases[] = {{"LF", "ab\ncd", 3}, {"CR LF", "ab\r\ncd", 4}, {"CR", "ab\rcd", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto viewer = make(c.text);
        run_viewer(*viewer, [&] {
            place(*viewer, 2);
            KeyResult r = press(*viewer, GDK_KEY_Right, kShift);
            EXPECT_EQ(r.speech, (Requests{kStop, purge("new line selected.")}));
            EXPECT_EQ(std::make_pair(r.sel_from, r.sel_to), std::make_pair(2L, c.end_after));
            // The second step must start after the whole line end. Had the caret stopped between
            // CR and LF, this would name the LF instead of "c".
            r = press(*viewer, GDK_KEY_Right, kShift);
            EXPECT_EQ(r.speech, (Requests{kStop, purge("c selected.")}));
            EXPECT_EQ(press(*viewer, GDK_KEY_Left, kShift).speech, (Requests{kStop, purge("c not selected.")}));
            // The steps are undone in reverse. After "c" is given up the line end is still
            // selected, hence "not selected"; giving up the line end leaves nothing, hence
            // "unselected".
            EXPECT_EQ(press(*viewer, GDK_KEY_Left, kShift).speech, (Requests{kStop, purge("new line unselected.")}));
        });
    }
}

// The row being read, its speech still going on.
std::function<void()> take_row(SpeechQueue& speech, const std::string& expected) {
    std::optional<SpeechRequest> r;
    // The condition itself takes the request off the queue as soon as there is one, so a
    // successful wait leaves it in `r`.
    pump_until([&] { return (r = speech.try_get()).has_value(); }, milliseconds(2000));
    EXPECT_TRUE(r.has_value()) << expected;
    // A fatal assertion cannot be used in a function that returns a value. The empty callable lets
    // the caller go on and call the result without a check.
    if (!r) return [] {};
    EXPECT_EQ(describe_speech_request(*r), expected);
    // Only a row read with a handle carries a callback. Other requests, such as the stop one, are
    // checked in the same way and give back a callable that does nothing.
    auto* row = std::get_if<SpeakPurgeWithHandle>(&*r);
    // The caller plays the speech worker: until it calls this, the row counts as still being
    // spoken. The callback is returned by value, so it outlives the request.
    return row ? row->on_done_cb : std::function<void()>([] {});
}

// Each row takes three positions with its line end, so row n starts at 3n and its digit is at 3n +
// 1.
const std::string kRows = "r0\nr1\nr2\nr3\nr4\nr5";

std::string row_request(int n) { return "SPEAK_PURGE_WITH_HANDLE r" + std::to_string(n); }

// Keys that do not move the caret cut the row being read, and reading goes
// on with the next row.
TEST_F(TextViewerKeysTest, KeysThatOnlyCutTheRowLetReadingGoOn) {
    set_language("en");
    struct Case {
        const char* what;
        guint key;
        int state;
    };
    const Case cases[] = {
        {"a letter", GDK_KEY_x, 0},       {"a digit", GDK_KEY_3, 0},     {"Tab", GDK_KEY_Tab, 0},
        {"Enter", GDK_KEY_Return, 0},     {"Ctrl+A", GDK_KEY_a, kCtrl},  {"Ctrl+C", GDK_KEY_c, kCtrl},
        {"F5", GDK_KEY_F5, 0},            {"F3 with nothing searched", GDK_KEY_F3, 0},
    };
    auto viewer = make(kRows);
    run_viewer(*viewer, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            viewer->start_reading(0);
            auto row = take_row(speech, row_request(0));
            // Starting the reading and taking its row come first, so the event checked below was
            // set by the key.
            interrupt.clear();
            const KeyResult r = press(*viewer, c.key, c.state);
            // Ctrl+A's selection is spoken too; the row is cut first.
            ASSERT_FALSE(r.speech.empty());
            EXPECT_EQ(r.speech.front(), kStop);
            EXPECT_TRUE(interrupt.is_set());
            // Checked before the row's end is reported: the key cuts the speech but must leave the
            // reading state on, or the callback would have nothing to carry on.
            EXPECT_TRUE(viewer->reading());
            row();  // the worker ends the cut row
            take_row(speech, row_request(1));
            // Ends the chain, lets delayed requests arrive and empties the queue, so the next key
            // starts with nothing left over from this one.
            viewer->stop_reading();
            pump_for(milliseconds(30));
            drain_speech();
        }
    });
}

TEST_F(TextViewerKeysTest, KeysThatMoveStopReading) {
    set_language("en");
    struct Case {
        const char* what;
        guint key;
        int state;
        Requests speech;  // after the row being read (r1, the caret on its second character)
    };
    // The stop request appears twice: once for the reading that ends and once for the key itself.
    // The same keys give it once in the table above, where nothing is being read. The caret is at
    // 4, so Left lands on "r" at 3 and Shift+Right selects the "1".
    const Case cases[] = {
        {"Down: the row below", GDK_KEY_Down, 0, {kStop, kStop, purge("r2")}},
        {"Left: the character", GDK_KEY_Left, 0, {kStop, kStop, purge("r")}},
        {"Shift+Right: the selection", GDK_KEY_Right, kShift, {kStop, kStop, purge("1 selected.")}},
        {"Up: the row above", GDK_KEY_Up, 0, {kStop, kStop, purge("r0")}},
        {"Ctrl alone: the stop, then the interrupt 10 ms later", GDK_KEY_Control_L, 0, {kStop, kStop}},
        {"Space: reading off", GDK_KEY_space, 0, {kStop, kStop}},
    };
    auto viewer = make(kRows);
    run_viewer(*viewer, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // An earlier case may have left a selection, as Shift+Right does, so both the caret
            // and the remembered pair are reset.
            viewer->text_ctrl()->SetInsertionPoint(0);
            viewer->last_selection_from = viewer->last_selection_to = -1;
            viewer->start_reading(1);
            auto row = take_row(speech, row_request(1));
            const KeyResult r = press(*viewer, c.key, c.state);
            EXPECT_EQ(r.speech, c.speech);
            EXPECT_FALSE(viewer->reading());
            row();  // the cut row's end starts nothing
            // Long enough for a wrongly started row to show up, since the delayed speech of a key
            // comes after about 10 ms.
            pump_for(milliseconds(60));
            EXPECT_EQ(drain_speech(), Requests{});
        }
    });
}

// Space stops reading, Space again starts it at the caret's row: the row
// cut by the first Space must not start a second chain.
TEST_F(TextViewerKeysTest, SpaceSpaceKeepsOneReadingChain) {
    set_language("en");
    auto viewer = make(kRows);
    run_viewer(*viewer, [&] {
        viewer->start_reading(2);
        // Kept uncalled until the second chain is running, to imitate a worker that reports the
        // end of the cut row late.
        auto old_row = take_row(speech, row_request(2));
        EXPECT_EQ(press(*viewer, GDK_KEY_space).speech, (Requests{kStop, kStop}));
        EXPECT_FALSE(viewer->reading());
        // Sent without `press`, which would collect the requests; here they have to stay in the
        // queue to be taken one by one.
        send_gdk_key(*viewer, GDK_KEY_space, 0);
        take_row(speech, kStop);
        // Row 2 again, not row 3: reading restarts at the row of the caret.
        auto new_row = take_row(speech, row_request(2));
        EXPECT_TRUE(viewer->reading());
        // Reading cleared the event the key had set, so the row is not cut.
        EXPECT_FALSE(interrupt.is_set());
        // The late end of the first chain's row must be ignored. If it counted, row 3 would be
        // queued while row 2 is still being read.
        old_row();
        pump_for(milliseconds(60));
        EXPECT_EQ(drain_speech(), Requests{});
        new_row();
        take_row(speech, row_request(3));
        pump_for(milliseconds(60));
        // Row 3 was asked for exactly once; a second chain would have left another request here.
        EXPECT_EQ(drain_speech(), Requests{});
    });
}

TEST_F(TextViewerKeysTest, EscapeWithAnyModifiersCloses) {
    set_language("en");
    // Each pass needs its own viewer because Escape closes it.
    for (int state : {0, kShift, kCtrl, kAlt}) {
        SCOPED_TRACE(state);
        auto viewer = make(kRows);
        KeyResult r;
        const ModalRun run = run_modal(*viewer, [&] {
            // Waits for the focus and for the speech of the opening dialog, then drops that
            // speech, so the result of `press` holds only what Escape caused.
            pump_until([&] { return wxWindow::FindFocus() == viewer->text_ctrl() && speech.size() > 0; });
            drain_speech();
            // Escape is pressed in the middle of a row, so closing also has to end the reading;
            // this is why two stop requests are expected.
            viewer->start_reading(0);
            take_row(speech, row_request(0));
            r = press(*viewer, GDK_KEY_Escape, state);
        });
        EXPECT_EQ(run.result, wxID_CANCEL);
        EXPECT_FALSE(run.left_open);
        EXPECT_FALSE(viewer->reading());
        EXPECT_FALSE(r.passed_on);
        EXPECT_EQ(r.speech, (Requests{kStop, kStop}));
    }
}

}  // namespace
}  // namespace tolvan::testing
