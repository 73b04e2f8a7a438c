// The program check list by ear: the summary and the first finding as one
// request 100 ms after construction, the title never; the ends answered with
// the boundary sound and the finding again; Enter handing the chosen finding
// back; Escape, the Close button and the close box cancelling.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "checker/check_issue.h"
#include "dialogs/program_check_dialog.h"
#include "dialogs/spoken_list.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;

// Drives the dialog with simulated keys and compares the complete list of speech and sound
// requests it causes. Most tests go through show(), which opens the dialog modally, runs the
// test's action from inside the modal loop and returns an Outcome read while the dialog object
// still exists. The request log keeps growing during a test, so a check takes the log's length
// first and later compares what was added after it. Timing matters: the pumps must outlast the
// dialog's delayed speech, or a request would land in the wrong slice.
const std::string kBoundary = "SOUND 800/100/1";
const std::string kSummary = "Program contains 3 errors.";

const std::vector<CheckIssue> kIssues = {
    {10, 1, 0, "Undefined line number 100"},
    {std::nullopt, 2, 12, "Missing line number"},
    {30, 3, 20, "NEXT without FOR"},
};

// What one showing left behind. The defaults survive when the shown callback never ran, so such a
// run cannot pass for a real result.
struct Outcome {
    int result = wxID_NONE;
    std::optional<CheckIssue> selected_issue;
    std::vector<std::string> heard;         // from construction on
    std::vector<std::string> after_opening;  // what `act` made heard
    // -2 is neither a row index nor the -1 that wx uses for no item.
    long selected_row = -2;
    std::vector<std::string> rows;
};

class ProgramCheckDialogTest : public WindowTest {
protected:
    // The window's own prompt and greeting must be over before a test takes its first mark;
    // otherwise they would be counted as the dialog's speech.
    void SetUp() override {
        WindowTest::SetUp();
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(milliseconds(150));
    }
    // The start is clamped to the log's length: with 3 requests and a mark of 5 the result is
    // empty instead of a range past the end.
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // The simulated keys go to whichever window has the keyboard, so the dialog needs the X focus
    // first. The pump after each key lets its speech arrive before the next key, which keeps the
    // expected order fixed.
    static void keys(const std::vector<int>& presses) {
        wxUIActionSimulator sim;
        for (int key : presses) {
            sim.Char(key);
            pump_for(milliseconds(200));
        }
    }
    Outcome show(const std::vector<CheckIssue>& issues, const std::string& summary,
                 const std::function<void(ProgramCheckDialog&)>& act) {
        Outcome out;
        ModalAnswerer answerer(wxID_NONE);
        // Taken before construction, because the opening speech is timed from the constructor and
        // not from ShowModal.
        const std::size_t before = requests().size();
        ProgramCheckDialog dialog(frame, issues, summary);
        answerer.on_shown([&](wxDialog&) {
            give_x_focus(dialog);
            // Longer than the 100 ms opening delay, so the opening request falls before the
            // `opened` mark and stays out of after_opening.
            pump_for(milliseconds(250));
            const std::size_t opened = requests().size();
            act(dialog);
            pump_for(milliseconds(250));
            out.heard = requests_since(before);
            out.after_opening = requests_since(opened);
            out.selected_row = selected_row(*dialog.item_list);
            // Reached with the dialog still modal when `act` did not end it. A result of
            // wxID_ABORT therefore tells a test that its keys left the dialog open.
            if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
        });
        out.result = dialog.ShowModal();
        // Read after the modal loop; the dialog is a local object, so its fields and list outlive
        // ShowModal.
        out.selected_issue = dialog.selected_issue;
        for (long row = 0; row < dialog.item_list->GetItemCount(); ++row)
            out.rows.push_back(dialog.item_list->GetItemText(row).utf8_string());
        return out;
    }
};

TEST_F(ProgramCheckDialogTest, SummaryAndFirstFindingAsOneRequest) {
    const Outcome out = show(kIssues, kSummary, [](ProgramCheckDialog&) {});
    // The whole list is compared, so a spoken title or a second request would fail here too.
    EXPECT_EQ(out.heard, std::vector<std::string>{purge(kSummary + " ERROR on line 10: Undefined line number 100")});
    EXPECT_EQ(out.selected_row, 0);
    EXPECT_EQ(out.rows, (std::vector<std::string>{"ERROR on line 10: Undefined line number 100",
                                                   "Editor line 2: Missing line number",
                                                   "ERROR on line 30: NEXT without FOR"}));
}

TEST_F(ProgramCheckDialogTest, ClosedWithin100MsSaysNothing) {
    const std::size_t before = requests().size();
    {
        // Never shown: the constructor alone starts the delay, and the destructor runs before it
        // is over.
        ProgramCheckDialog dialog(frame, kIssues, kSummary);
    }
    // Well past the 100 ms at which the summary would have been due.
    pump_for(milliseconds(300));
    EXPECT_EQ(requests_since(before), std::vector<std::string>{});
}

TEST_F(ProgramCheckDialogTest, KeysAtTheEndsAndInside) {
    const std::string first = purge("ERROR on line 10: Undefined line number 100");
    const std::string second = purge("Editor line 2: Missing line number");
    const std::string third = purge("ERROR on line 30: NEXT without FOR");
    struct Case {
        const char* what;
        std::vector<CheckIssue> issues;
        std::vector<int> keys;
        std::vector<std::string> heard;
        long row;
    };
    // Three Downs from row 0 go to row 1, row 2 and then the end, so the third gives the boundary
    // sound and row 2 again. With a single finding, row 0 is both ends. The summary's count does
    // not matter here, as after_opening starts behind it.
    const std::vector<Case> cases = {
        {"Up on the first row", kIssues, {WXK_UP}, {kBoundary, first}, 0},
        {"Down to the last and past it", kIssues, {WXK_DOWN, WXK_DOWN, WXK_DOWN},
         {second, third, kBoundary, third}, 2},
        {"Up inside only moves", kIssues, {WXK_END, WXK_UP}, {third, second}, 1},
        {"one finding: Up and Down both repeat it", {kIssues[2]}, {WXK_UP, WXK_DOWN},
         {kBoundary, third, kBoundary, third}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = show(c.issues, kSummary, [&](ProgramCheckDialog&) { keys(c.keys); });
        EXPECT_EQ(out.after_opening, c.heard);
        EXPECT_EQ(out.selected_row, c.row);
        EXPECT_EQ(out.result, wxID_ABORT);
        EXPECT_FALSE(out.selected_issue);
    }
}

// Space adds no request between the Down row and the INTERRUPT, and wxID_ABORT shows that it did
// not choose the finding either.
TEST_F(ProgramCheckDialogTest, SpaceChangesNothingCtrlStopsTheVoice) {
    const Outcome out = show(kIssues, kSummary, [](ProgramCheckDialog&) {
        keys({WXK_DOWN, WXK_SPACE});
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_CONTROL);
        sim.KeyUp(WXK_CONTROL);
        pump_for(milliseconds(100));
    });
    EXPECT_EQ(out.result, wxID_ABORT);
    EXPECT_EQ(out.selected_row, 1);
    EXPECT_FALSE(out.selected_issue);
    EXPECT_EQ(out.after_opening, (std::vector<std::string>{purge("Editor line 2: Missing line number"), "INTERRUPT"}));
}

TEST_F(ProgramCheckDialogTest, CloseButtonSaysItsLabelOnFocus) {
    const Outcome out = show(kIssues, kSummary, [](ProgramCheckDialog& dialog) {
        keys({WXK_TAB});
        // Checked inside the action, while the dialog still holds the keyboard.
        EXPECT_EQ(wxWindow::FindFocus(), dialog.close_button);
    });
    EXPECT_EQ(out.after_opening, std::vector<std::string>{purge("Close program check")});
}

// Tab to the Close button and Tab back: the list says its selected finding
// as it takes the keyboard again.
TEST_F(ProgramCheckDialogTest, TabBackToTheListSaysTheSelectedFinding) {
    const std::string first = purge("ERROR on line 10: Undefined line number 100");
    const std::string second = purge("Editor line 2: Missing line number");
    const std::string button = purge("Close program check");
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> heard;
    };
    // The second case moves off row 0 first, which tells the selected finding apart from the first
    // one.
    const std::vector<Case> cases = {
        {"the first finding", {WXK_TAB, WXK_TAB}, {button, first}},
        {"a finding moved to", {WXK_DOWN, WXK_TAB, WXK_TAB}, {second, button, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Noted inside the modal loop, since the focus has left the list once the dialog is
        // closed.
        bool list_focused = false;
        const Outcome out = show(kIssues, kSummary, [&](ProgramCheckDialog& dialog) {
            keys(c.keys);
            list_focused = wxWindow::FindFocus() == dialog.item_list;
        });
        EXPECT_EQ(out.after_opening, c.heard);
        EXPECT_TRUE(list_focused);
        EXPECT_EQ(out.result, wxID_ABORT);
    }
}

TEST_F(ProgramCheckDialogTest, EnterHandsTheFindingBackOthersCancel) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool close_box;
        int result;
        std::optional<CheckIssue> issue;
    };
    // These cases end the dialog themselves, so show() skips its EndModal and the result is the
    // dialog's own. Findings are compared whole, including the absent line number of kIssues[1].
    const std::vector<Case> cases = {
        {"Enter on the finding without a line number", {WXK_DOWN, WXK_RETURN}, false, wxID_OK, kIssues[1]},
        {"Enter on the first", {WXK_RETURN}, false, wxID_OK, kIssues[0]},
        {"Escape", {WXK_DOWN, WXK_ESCAPE}, false, wxID_CANCEL, std::nullopt},
        {"Close button", {WXK_TAB, WXK_SPACE}, false, wxID_CANCEL, std::nullopt},
        {"close box", {}, true, wxID_CANCEL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = show(kIssues, kSummary, [&](ProgramCheckDialog& dialog) {
            keys(c.keys);
            if (c.close_box) dialog.Close();
        });
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.selected_issue, c.issue);
    }
}

}  // namespace
}  // namespace tolvan::testing
