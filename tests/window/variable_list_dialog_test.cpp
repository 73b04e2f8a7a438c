// The debugger's variable list by ear: the opening words once, 100 ms after
// construction (never once the dialog is gone); the boundary sound and the
// row again at the ends, also after the list has closed; Space watching and
// unwatching; Ctrl stopping the voice; Enter handing the variable back and
// the reopened list saying that row; Escape, the Close button and the close
// box cancelling.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "dialogs/spoken_list.h"
#include "dialogs/variable_list_dialog.h"
#include "engine/interpreter.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;

// Logged when an arrow key finds no further row, at either end or in an empty list.
const std::string kBoundary = "SOUND 800/100/1";

// What one showing of the dialog gave.
struct Outcome {
    int result = wxID_NONE;
    // Filled by Enter on a row; empty after the ways of closing that cancel.
    std::optional<VariableEntry> edit_request;
    // -1 is a real answer, no row selected, so -2 marks a value that show() never filled in.
    long selected_index = -2;
    long selected_row = -2;
    std::vector<std::string> heard;  // from construction until after `act`
    // Read after the dialog has closed, so they show what `act` changed, such as a row that became
    // "Watched".
    std::vector<std::string> rows;
};

// The dialog's arguments after the interpreter, with the values of a first opening as defaults. A
// case can give the leading ones alone: {7} is a first opening that starts on row 7.
struct Opening {
    long selected_index = 0;
    bool announce_title = true;
    std::optional<std::string> message{};
};

// The dialog is built here without the menu command that normally opens it. show() runs one
// through its life and returns an Outcome; the log positions the tests take inside `act` separate
// what the keys caused from the opening words.
class VariableListDialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        open_window();
        // The window speaks by itself as it starts. Waiting for its greeting, and a little longer,
        // keeps those requests out of the stretches of log the tests compare.
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(milliseconds(150));
        in = frame->runs().interpreter();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without asking again.
        ASSERT_NE(in, nullptr);
    }
    // A, B$ and the array C(5,3): three rows in this order.
    void three_variables() {
        in->scalar_vars["A"] = 5.0;
        in->scalar_vars["B$"] = std::string("text");
        in->array_vars.emplace("C", BasicArray({5, 3}));
    }
    // The three variables above, or none.
    void only_these_variables(bool three) {
        // The cases of one test share an interpreter. Clearing first matters for the array above
        // all, since emplace leaves an existing C as it is.
        in->scalar_vars.clear();
        in->array_vars.clear();
        if (three) three_variables();
    }
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        // The start is held to the log's length, so a position beyond the end gives an empty list
        // and not an iterator out of range.
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // Static, so that a lambda without captures, like the one in the reopening test, can call it.
    static void keys(const std::vector<int>& presses) {
        wxUIActionSimulator sim;
        for (int key : presses) {
            sim.Char(key);
            pump_for(milliseconds(200));  // past the 150 ms repeat
        }
    }

    // Builds the dialog as its opener does, shows it, lets the opening words
    // come, runs `act`, and closes a dialog still open with wxID_ABORT.
    Outcome show(const Opening& opening, const std::function<void(VariableListDialog&)>& act) {
        Outcome out;
        ModalAnswerer answerer(wxID_NONE);
        // Taken before construction, because the wait for the opening words starts there and not
        // when the dialog is shown.
        const std::size_t before = requests().size();
        // Lives on the stack until show() returns, so its public members and the list control can
        // still be read after ShowModal().
        VariableListDialog dialog(frame, *in, opening.selected_index, opening.announce_title, opening.message);
        answerer.on_shown([&](wxDialog&) {
            give_x_focus(dialog);
            pump_for(milliseconds(250));  // past the opening words
            act(dialog);
            pump_for(milliseconds(250));
            // Copied before the dialog is closed below, so `heard` holds nothing that closing
            // might add.
            out.heard = requests_since(before);
            out.selected_row = selected_row(*dialog.item_list);
            // Not modal any more when `act` has closed the dialog, and then that result stands. A
            // result of wxID_ABORT therefore tells a test that its keys left the list open.
            if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
        });
        out.result = dialog.ShowModal();
        out.edit_request = dialog.edit_request;
        out.selected_index = dialog.selected_index;
        for (long row = 0; row < dialog.item_list->GetItemCount(); ++row)
            out.rows.push_back(dialog.item_list->GetItemText(row).utf8_string());
        return out;
    }

    TolvanInterpreter* in = nullptr;
};

// The start row is brought into range: with three rows, 7 becomes 2 and -4 becomes 0. In an empty
// list no row is selected, which reads as -1, while the dialog's own selected_index is 0.
TEST_F(VariableListDialogTest, OpeningWordsOnceAfterConstruction) {
    struct Case {
        const char* what;
        bool variables;
        Opening opening;
        std::string heard;
        long row;
        long selected_index;
    };
    const std::vector<Case> cases = {
        {"first opening", true, {}, "Variable list. A, 5", 0, 0},
        {"no variables", false, {}, "Variable list. There are no variables.", -1, 0},
        {"start beyond the rows", true, {7}, "Variable list. C(), array, maximum indices 5,3", 2, 2},
        {"negative start", true, {-4}, "Variable list. A, 5", 0, 0},
        {"reopened after an edit with a message", true, {1, false, "Array is not defined."},
         "Array is not defined.. B$, text", 1, 1},
        {"reopened, no message", true, {1, false, std::nullopt}, "B$, text", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        only_these_variables(c.variables);
        // `act` does nothing, so the log covers the two waits of 250 ms around it, long enough for
        // a second set of opening words to show.
        const Outcome out = show(c.opening, [](VariableListDialog&) {});
        // Once, and the list's own selection of the start row says nothing.
        EXPECT_EQ(out.heard, std::vector<std::string>{purge(c.heard)});
        EXPECT_EQ(out.selected_row, c.row);
        EXPECT_EQ(out.selected_index, c.selected_index);
        if (c.variables) {
            EXPECT_EQ(out.rows, (std::vector<std::string>{"A, 5", "B$, text", "C(), array, maximum indices 5,3"}));
        } else {
            EXPECT_TRUE(out.rows.empty());
        }
    }
}

TEST_F(VariableListDialogTest, ClosedWithin100MsSaysNothing) {
    three_variables();
    const std::size_t before = requests().size();
    {
        // Built and destroyed without being shown. The 300 ms pumped afterwards go well past the
        // 100 ms wait, so words still on their way would be logged.
        VariableListDialog dialog(frame, *in);
    }
    pump_for(milliseconds(300));
    EXPECT_EQ(requests_since(before), std::vector<std::string>{});
}

// Down three times from row 0 goes to 1, to 2, and then meets the end: the sound, and row 2 said
// again. An empty list has no row to repeat, so its two arrows give two sounds and no words.
TEST_F(VariableListDialogTest, KeysAtTheEndsAndInside) {
    struct Case {
        const char* what;
        bool variables;
        long start;
        std::vector<int> keys;
        std::vector<std::string> heard;  // after the opening words
        long row;
    };
    const std::vector<Case> cases = {
        {"Up on the first row", true, 0, {WXK_UP}, {kBoundary, purge("A, 5")}, 0},
        {"Down to the last row and past it", true, 0, {WXK_DOWN, WXK_DOWN, WXK_DOWN},
         {purge("B$, text"), purge("C(), array, maximum indices 5,3"), kBoundary,
          purge("C(), array, maximum indices 5,3")}, 2},
        {"Up inside only moves", true, 2, {WXK_UP}, {purge("B$, text")}, 1},
        {"empty: Up and Down sound, nothing said; Space and Enter do nothing", false, 0,
         {WXK_UP, WXK_DOWN, WXK_SPACE, WXK_RETURN}, {kBoundary, kBoundary}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        only_these_variables(c.variables);
        std::size_t after_opening = 0;
        const Outcome out = show({c.start}, [&](VariableListDialog&) {
            // Inside `act` the opening words are already over, so from here the log holds what the
            // keys caused.
            after_opening = requests().size();
            keys(c.keys);
        });
        const std::vector<std::string> heard = requests_since(after_opening);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(out.selected_row, c.row);
        // No key closed the dialog, which for the empty list means that Enter had nothing to hand
        // back.
        EXPECT_EQ(out.result, wxID_ABORT);
        EXPECT_FALSE(out.edit_request);
        // Space on the empty list must not have put a nameless entry among the watched ones.
        EXPECT_TRUE(in->watched_vars.empty());
    }
}

// The row is said again 150 ms after the boundary sound even when Escape has
// closed the list in between.
TEST_F(VariableListDialogTest, BoundaryRowIsSaidAfterTheListHasClosed) {
    three_variables();
    std::size_t after_opening = 0;
    const Outcome out = show({}, [&](VariableListDialog&) {
        after_opening = requests().size();
        wxUIActionSimulator sim;
        // Sent without the pause that keys() makes, so Escape follows at once and the 150 ms wait
        // for the row is still running when the list closes.
        sim.Char(WXK_UP);
        sim.Char(WXK_ESCAPE);
    });
    // Proves that Escape did close the list; otherwise the row would have been said by a list
    // still open.
    EXPECT_EQ(out.result, wxID_CANCEL);
    pump_for(milliseconds(300));
    EXPECT_EQ(requests_since(after_opening), (std::vector<std::string>{kBoundary, purge("A, 5")}));
}

// The same key switches both ways, and the new state is said with the row: "Watched A, 5", then
// "Watching cancelled. A, 5". The rows' text changes with it.
TEST_F(VariableListDialogTest, SpaceWatchesAndUnwatches) {
    three_variables();
    std::vector<std::string> rows_between;
    std::size_t after_opening = 0;
    const Outcome out = show({}, [&](VariableListDialog& dialog) {
        after_opening = requests().size();
        keys({WXK_SPACE});
        // Has to be read here, between the two presses, because the next Space takes the word away
        // again.
        rows_between.push_back(dialog.item_list->GetItemText(0).utf8_string());
        EXPECT_TRUE(in->is_watched("A", "scalar"));
        // Unwatches A, moves two rows down and watches C. Its name is "C" for the interpreter; the
        // brackets belong to the row's text.
        keys({WXK_SPACE, WXK_DOWN, WXK_DOWN, WXK_SPACE});
    });
    EXPECT_EQ(rows_between, std::vector<std::string>{"Watched A, 5"});
    EXPECT_EQ(requests_since(after_opening),
              (std::vector<std::string>{purge("Watched A, 5"), purge("Watching cancelled. A, 5"), purge("B$, text"),
                                        purge("C(), array, maximum indices 5,3"),
                                        purge("Watched C(), array, maximum indices 5,3")}));
    EXPECT_EQ(out.rows, (std::vector<std::string>{"A, 5", "B$, text", "Watched C(), array, maximum indices 5,3"}));
    EXPECT_FALSE(in->is_watched("A", "scalar"));
    EXPECT_TRUE(in->is_watched("C", "array"));  // stays after the list has closed
    EXPECT_EQ(out.result, wxID_ABORT);
}

TEST_F(VariableListDialogTest, BareCtrlStopsTheVoice) {
    three_variables();
    std::size_t after_opening = 0;
    show({}, [&](VariableListDialog&) {
        after_opening = requests().size();
        wxUIActionSimulator sim;
        // Pressed and released as a key of its own, with no other key in between that would make
        // it a combination.
        sim.KeyDown(WXK_CONTROL);
        sim.KeyUp(WXK_CONTROL);
        pump_for(milliseconds(100));
    });
    EXPECT_EQ(requests_since(after_opening), std::vector<std::string>{"INTERRUPT"});
}

TEST_F(VariableListDialogTest, CloseButtonSaysItsLabelOnFocus) {
    three_variables();
    std::size_t after_opening = 0;
    const Outcome out = show({}, [&](VariableListDialog& dialog) {
        after_opening = requests().size();
        keys({WXK_TAB});
        // Asked while the dialog is open, since closing it moves the focus.
        EXPECT_EQ(wxWindow::FindFocus(), dialog.close_button);
    });
    EXPECT_EQ(requests_since(after_opening), std::vector<std::string>{purge("Close variable list")});
    // Reaching the button does not press it: the dialog was still open when show() ended it.
    EXPECT_EQ(out.result, wxID_ABORT);
}

// Tab to the Close button and Tab back: the list says its selected row (or
// that it is empty) as it takes the keyboard again.
TEST_F(VariableListDialogTest, TabBackToTheListSaysTheSelectedRow) {
    struct Case {
        const char* what;
        bool variables;
        std::vector<int> keys;
        std::vector<std::string> heard;  // after the opening words
    };
    const std::vector<Case> cases = {
        {"the first row", true, {WXK_TAB, WXK_TAB}, {purge("Close variable list"), purge("A, 5")}},
        {"a row moved to", true, {WXK_DOWN, WXK_TAB, WXK_TAB},
         {purge("B$, text"), purge("Close variable list"), purge("B$, text")}},
        {"no variables", false, {WXK_TAB, WXK_TAB},
         {purge("Close variable list"), purge("There are no variables.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        only_these_variables(c.variables);
        std::size_t after_opening = 0;
        bool list_focused = false;
        const Outcome out = show({}, [&](VariableListDialog& dialog) {
            after_opening = requests().size();
            keys(c.keys);
            list_focused = wxWindow::FindFocus() == dialog.item_list;
        });
        EXPECT_EQ(requests_since(after_opening), c.heard);
        EXPECT_TRUE(list_focused);
        EXPECT_EQ(out.result, wxID_ABORT);
    }
}

// Every case first moves to row 2, so selected_index has to be 2 however the dialog closes, while
// edit_request is filled for Enter alone.
TEST_F(VariableListDialogTest, EnterHandsTheVariableBackOthersCancel) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        // For the ways of closing that are no key press; empty in the other cases.
        std::function<void(VariableListDialog&)> then;
        int result;
        std::optional<VariableEntry> edit_request;
    };
    const std::vector<Case> cases = {
        {"Enter", {WXK_DOWN, WXK_DOWN, WXK_RETURN}, {}, wxID_OK, VariableEntry{"C", "array"}},
        {"Escape", {WXK_DOWN, WXK_DOWN, WXK_ESCAPE}, {}, wxID_CANCEL, std::nullopt},
        {"Close button by keys", {WXK_DOWN, WXK_DOWN, WXK_TAB, WXK_SPACE}, {}, wxID_CANCEL, std::nullopt},
        {"Escape on the Close button", {WXK_DOWN, WXK_DOWN, WXK_TAB, WXK_ESCAPE}, {}, wxID_CANCEL, std::nullopt},
        {"Close button clicked", {WXK_DOWN, WXK_DOWN},
         [](VariableListDialog& d) {
             // A click without a mouse: the button's own event goes straight to its handler, with
             // the button as the sender as in a real click.
             wxCommandEvent click(wxEVT_BUTTON, d.close_button->GetId());
             click.SetEventObject(d.close_button);
             d.close_button->GetEventHandler()->ProcessEvent(click);
         },
         wxID_CANCEL, std::nullopt},
        {"close box", {WXK_DOWN, WXK_DOWN}, [](VariableListDialog& d) { d.Close(); }, wxID_CANCEL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in->scalar_vars.clear();
        in->array_vars.clear();
        three_variables();
        const Outcome out = show({}, [&](VariableListDialog& dialog) {
            keys(c.keys);
            // Calling an empty std::function would throw, and most cases have none.
            if (c.then) c.then(dialog);
            pump_for(milliseconds(50));
        });
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.edit_request, c.edit_request);
        EXPECT_EQ(out.selected_index, 2);  // the last selected row in every case
    }
}

// The opener's loop: Enter on a row, a value changed, the list built again
// on that row without its title says the row as it is now.
TEST_F(VariableListDialogTest, ReopenedAfterAnEditSaysTheRowAsItIsNow) {
    three_variables();
    // Down and Enter leave selected_index at 1, the row of B$, which the second showing starts
    // from.
    const Outcome first = show({}, [](VariableListDialog&) { keys({WXK_DOWN, WXK_RETURN}); });
    ASSERT_EQ(first.result, wxID_OK);
    ASSERT_EQ(first.edit_request, (VariableEntry{"B$", "scalar"}));
    // Changed directly in the interpreter, as the opener does between two lists. The second dialog
    // is built after this, so its row must show the new value.
    in->scalar_vars["B$"] = std::string("");  // the edit
    const Outcome again = show({first.selected_index, false, std::nullopt}, [](VariableListDialog&) {});
    EXPECT_EQ(again.heard, std::vector<std::string>{purge("B$, empty")});
    EXPECT_EQ(again.selected_row, 1);
}

}  // namespace
}  // namespace tolvan::testing
