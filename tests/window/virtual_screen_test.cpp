// The virtual screen from the keys a user presses: opening from the input
// field and (after its short wait) from the window during a run, the review
// keys, the refused commands, Escape, a held run and a suspended input.
#include <wx/uiaction.h>

#include "console/logic/virtual_screen_grid.h"
#include "console/output_area.h"
#include "console/virtual_screen.h"
#include "window/support/program_run_fixture.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

const std::string kChord = "SOUND 290:435/100/5";
const std::string kTitle = "SPEAK_BLOCKING@56 Virtual screen";
// One pitch where the chord has two. The log is compared by whole lines, so a chord is never
// counted as a tone.
const std::string kTone = "SOUND 290/100/5";
// Sound and words are a single request, so finding this one line proves both, in that order.
const std::string kClosing = "SOUND_THEN_TTS 290:435/100/5 End of virtual screen";

// Gives all.size() when the item is missing. A check that an index is below the size therefore
// asks for presence, and "title before row" fails as well when the title was never said.
std::size_t index_of(const std::vector<std::string>& all, const std::string& item) {
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), item) - all.begin());
}

// The tests press real keys and read the result from two sides: the request log from a mark, and
// the state of the virtual screen, the field and the run.
class VirtualScreenTest : public ProgramRunFixture {
protected:
    void open_in_field() {
        open_ready();
        // The arrow that opens the review has to arrive in the field, so the focus is waited for
        // and not just asked for.
        frame->input_field->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
    // The screen's rows as the review sees them, without trailing blanks.
    std::vector<std::string> screen_rows() const {
        // The text goes through the same grid the review is built from, then each row is cut to
        // its stripped length: "Ready" comes back as five letters, without the padding that
        // follows it.
        std::vector<std::string> rows;
        for (const auto& row : review_grid_from_screen(frame->output_area().output_screen_text())) {
            rows.push_back(review_grid_rows_utf8({row.substr(0, stripped_row_length(row))})[0]);
        }
        return rows;
    }
    int count_since(std::size_t from, const std::string& request) const {
        int n = 0;
        // Each exact match adds one. Counting matters where a key must sound once and no more,
        // which waiting for a request cannot show.
        for (const std::string& r : requests_since(from)) n += r == request;
        return n;
    }
};

// Walks through one whole review. Most steps take a new mark first, because the same row or tone
// comes up several times and an earlier one would satisfy the wait.
TEST_F(VirtualScreenTest, UpInTheFieldOpensWithChordTitleThenTheLastRowAndEscapeCloses) {
    open_in_field();
    const auto rows = screen_rows();
    ASSERT_EQ(rows[0], "Tolvan Basic Interpreter");
    ASSERT_EQ(rows[1], "Ready");
    std::size_t from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready")) << ::testing::PrintToString(requests_since(from));
    auto heard = requests_since(from);
    EXPECT_LT(index_of(heard, kChord), heard.size());
    EXPECT_LT(index_of(heard, kTitle), index_of(heard, "SPEAK_PURGE Ready"));
    EXPECT_TRUE(frame->virtual_screen().active());
    // Rows and columns count from 0: the review opens on "Ready", the last row with text, in
    // column 5, just past its five letters.
    EXPECT_EQ(frame->virtual_screen().cursor_row(), 1);
    EXPECT_EQ(frame->virtual_screen().cursor_col(), 5);

    from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Tolvan Basic Interpreter"));
    // Already on the first row: a click takes the place of words, and the cursor stays.
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, "CLICK 16"));
    // The column stayed 5 across both rows; Shift changes nothing.
    from = mark();
    // Column 5 of "Tolvan Basic Interpreter" is the n, so Left gives the a in column 4. Ctrl+Right
    // then goes to the next word, and Ctrl+Home to the start of the first row, which is said
    // whole.
    press_key(WXK_LEFT, wxMOD_SHIFT);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE a"));
    press_key(WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Basic"));
    press_key(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return count_since(from, "SPEAK_PURGE Tolvan Basic Interpreter") == 1; }));
    EXPECT_EQ(frame->virtual_screen().cursor_col(), 0);

    // Keys without a meaning give the tone and reach neither the field nor
    // the hand-off.
    from = mark();
    type_text("a");
    press_key(WXK_RETURN);
    // One tone for the letter and one for Enter.
    ASSERT_TRUE(pump_until([&] { return count_since(from, kTone) == 2; })) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(frame->input_field->GetValue(), "");
    EXPECT_EQ(frame->input_line().hand_off().queued_loop_lines(), 0u);

    from = mark();
    press_key(WXK_ESCAPE);
    // The log entry comes from closing itself; the focus may follow a little later and is waited
    // for on its own.
    ASSERT_TRUE(wait_request_since(from, kClosing)) << ::testing::PrintToString(requests_since(from));
    EXPECT_FALSE(frame->virtual_screen().active());
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    // Closed, Escape is the field's again and plays no closing.
    from = mark();
    press_key(WXK_ESCAPE);
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(count_since(from, kClosing), 0);
}

// While the review is open the function keys fall into two groups: F2 reports the position, and
// the keys that would start or change something give the tone and leave everything as it was.
TEST_F(VirtualScreenTest, CommandsRefuseOrReportWhileOpen) {
    open_in_field();
    set_program("10 PRINT 1");
    // Setting the program comes between opening and the first key, so the focus is put back and
    // checked again.
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    std::size_t from = mark();
    // Down opens the review just as Up does, on the same last row.
    press_key(WXK_DOWN);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready"));

    from = mark();
    press_key(WXK_F2);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE line 2, column 6"));
    press_key(WXK_F2, wxMOD_SHIFT);  // no run to pause: reports as F2 does
    ASSERT_TRUE(pump_until([&] { return count_since(from, "SPEAK_PURGE line 2, column 6") == 2; }));
    // The wait above ends at the second report; this pause is there to let a third one show
    // itself.
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(count_since(from, "SPEAK_PURGE line 2, column 6"), 2) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(frame->input_line().hand_off().queued_loop_lines(), 0u) << "F2 typed LIST";

    from = mark();
    press_key(WXK_F1);
    press_key(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return count_since(from, kTone) == 2; })) << ::testing::PrintToString(requests_since(from));
    pump_for(std::chrono::milliseconds(100));
    // F1 and Ctrl+F6 gave their tone, and nothing else came of them: no run began and the mode is
    // the same.
    EXPECT_FALSE(frame->runs().interpreter_is_running().load());
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    // CONT, DIR, LOAD and SAVE do nothing but give the tone, each once.
    const std::string screen = frame->output_area().output_screen_text();
    const struct {
        const char* name;
        int key;
        int modifiers;
    } refused[] = {{"F4 CONT", WXK_F4, wxMOD_NONE},
                   {"Shift+F4 DIR", WXK_F4, wxMOD_SHIFT},
                   {"F5 SAVE", WXK_F5, wxMOD_NONE},
                   {"Shift+F5 LOAD", WXK_F5, wxMOD_SHIFT}};
    for (const auto& r : refused) {
        from = mark();
        press_key(r.key, r.modifiers);
        ASSERT_TRUE(wait_request_since(from, kTone)) << r.name << ::testing::PrintToString(requests_since(from));
        pump_for(std::chrono::milliseconds(100));
        // The whole log since the mark is compared, not just the tone, so any further sound or
        // word from the refused key fails the case.
        EXPECT_EQ(requests_since(from), std::vector<std::string>{kTone}) << r.name;
        EXPECT_EQ(frame->input_line().hand_off().queued_loop_lines(), 0u) << r.name;
        EXPECT_EQ(frame->input_field->GetValue(), "") << r.name;
        EXPECT_EQ(frame->output_area().output_screen_text(), screen) << r.name;
        EXPECT_TRUE(frame->virtual_screen().active()) << r.name;
    }

    // Ctrl alone stops the speech.
    from = mark();
    press_key(WXK_CONTROL);
    ASSERT_TRUE(wait_request_since(from, "INTERRUPT"));
    EXPECT_EQ(count_since(from, kTone), 0);
    EXPECT_TRUE(frame->virtual_screen().active());
}

// With 50730 set to 1 the arrows do not open the review; each key just clicks, so two keys give
// two clicks. With 51257 at 1 as well, even these are gone.
TEST_F(VirtualScreenTest, ReviewOffByteOnlyClicksUnlessClicksAreOffToo) {
    open_in_field();
    struct Case {
        // Poked as it stands: 0 leaves the clicks on, 1 turns them off.
        int key_click_off;
        int clicks;
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases) {
        frame->runs().memory_map()->poke(50730, 1);
        frame->runs().memory_map()->poke(51257, c.key_click_off);
        const std::size_t from = mark();
        press_key(WXK_UP);
        press_key(WXK_DOWN);
        pump_for(std::chrono::milliseconds(150));
        EXPECT_FALSE(frame->virtual_screen().active());
        EXPECT_EQ(count_since(from, "CLICK 2"), 2 * c.clicks) << c.key_click_off;
        EXPECT_EQ(count_since(from, kChord), 0);
    }
}

// The review reads a copy of the screen. Text appended at the end leaves the copy alone, while
// text placed at a position makes it anew, whole, so the earlier appended row turns up then too.
TEST_F(VirtualScreenTest, PositionedOutputRefreshesTheGridAppendedOutputDoesNot) {
    open_in_field();
    std::size_t from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, kTitle));
    frame->output_area().queue_screen_append("appended\n");
    pump_for(std::chrono::milliseconds(60));
    // Shows that the text did reach the real screen; without this the blank row below would prove
    // nothing.
    ASSERT_NE(frame->output_area().output_screen_text().find("appended"), std::string::npos);
    EXPECT_EQ(frame->virtual_screen().rows()[2], std::string(80, ' '));
    // Overwrites in place: XY on row 0 turns "Tolvan" into "XYlvan". The insert is queued, so the
    // grid is pumped for.
    frame->output_area().queue_screen_insert("XY", 0, 0);
    ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().rows()[0].rfind("XYlvan", 0) == 0; }))
        << frame->virtual_screen().rows()[0];
    EXPECT_EQ(frame->virtual_screen().rows()[2].substr(0, 8), "appended");
    // This call takes effect at once, and the new grid is checked without pumping.
    frame->output_area().insert_text_at_position("Q", 1, 0);
    EXPECT_EQ(frame->virtual_screen().rows()[1].substr(0, 5), "Qeady");
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(pump_until([&] { return !frame->virtual_screen().active(); }));
    // With the review closed the copy is no longer renewed: row 1 still begins with Q, not Z.
    frame->output_area().insert_text_at_position("Z", 1, 0);
    EXPECT_EQ(frame->virtual_screen().rows()[1].substr(0, 5), "Qeady");
}

TEST_F(VirtualScreenTest, PendingInputIsSuspendedAndGivenBackByEscape) {
    open_in_field();
    // A waiting INPUT sets the flag this way.
    frame->input_line().hand_off().begin_input();
    std::size_t from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, kTitle));
    // Opening lowers the flag, so Enter cannot answer the program by accident, and
    // input_was_paused() remembers that Escape has to raise it again.
    EXPECT_FALSE(frame->input_line().inline_input_active().load());
    EXPECT_TRUE(frame->virtual_screen().input_was_paused());
    from = mark();
    // Enter belongs to the review here and gives its tone; the waiting input gets no empty line.
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_request_since(from, kTone));
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(wait_request_since(from, kClosing));
    EXPECT_TRUE(frame->input_line().inline_input_active().load());
    EXPECT_FALSE(frame->virtual_screen().input_was_paused());
    EXPECT_FALSE(frame->output_text->IsEditable()) << "the screen must stay read-only";
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    type_text("42");
    press_key(WXK_RETURN);
    // The input works as before the review: what was typed after Escape arrives as one line,
    // without anything from the keys pressed before.
    const auto line = frame->input_line().hand_off().wait_input_line([] { return false; }, std::chrono::milliseconds(1));
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, "42");
    // Ends what begin_input() began, as no running program is there to do it.
    frame->input_line().hand_off().end_input();
}

TEST_F(VirtualScreenTest, LoneUpDuringARunOpensAfterItsWaitAndHoldsTheRunUntilEscape) {
    open_ready();
    // Prints without end, so a screen that stands still can only mean that the run is held.
    set_program("10 I=I+1\n20 PRINT I\n30 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    // By the third number the loop is going round and output is reaching the screen.
    ASSERT_TRUE(pump_until([&] { return frame->output_area().output_screen_text().find("3\n") != std::string::npos; }));

    std::size_t from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, kTitle)) << ::testing::PrintToString(requests_since(from));
    EXPECT_TRUE(frame->virtual_screen().active());
    EXPECT_TRUE(frame->virtual_screen().program_was_paused());
    // Not set means held: the run goes on when Escape sets the event again.
    EXPECT_FALSE(frame->runs().pause_event().is_set());
    // Output under way may still land; then the screen stands still, which
    // it never does for long while the loop runs.
    ASSERT_TRUE(pump_until(
        [&] {
            // Two looks 500 ms apart. They must be equal before `held` is taken, or late output
            // would pass for a resumed run further down.
            const std::string before = frame->output_area().output_screen_text();
            pump_for(std::chrono::milliseconds(500));
            return frame->output_area().output_screen_text() == before;
        },
        std::chrono::seconds(8)));
    const std::string held = frame->output_area().output_screen_text();

    // The window's keys go through the review too.
    from = mark();
    press_key(WXK_HOME, wxMOD_CONTROL);
    // The screen stands still by now, so its first row is also the first row of the review's copy.
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE " + screen_rows()[0]));
    press_key(WXK_TAB);
    press_key(WXK_F1);
    // Tab was pressed before F1, so a tone of its own would already be in the log when F1's
    // arrives, and the count would be two.
    ASSERT_TRUE(wait_request_since(from, kTone));
    EXPECT_EQ(count_since(from, kTone), 1) << "Tab is swallowed silently";
    // The Program menu's keys refuse from the window's keys too.
    press_key(WXK_F4);
    press_key(WXK_F5, wxMOD_SHIFT);
    // Counted from the same mark as before: one tone from F1, then one each from F4 and Shift+F5.
    ASSERT_TRUE(pump_until([&] { return count_since(from, kTone) == 3; })) << ::testing::PrintToString(requests_since(from));
    EXPECT_TRUE(frame->runs().interpreter_is_running().load());

    from = mark();
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(wait_request_since(from, kClosing));
    EXPECT_TRUE(frame->runs().pause_event().is_set());
    // Compared with the text kept during the hold: new numbers show that the loop is running
    // again.
    EXPECT_TRUE(pump_until([&] { return frame->output_area().output_screen_text() != held; }));
    EXPECT_TRUE(focused(frame->key_sink)) << "the window keeps the keys during a run";

    // The program never ends by itself, so the test has to stop it before the window goes.
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

TEST_F(VirtualScreenTest, InterruptEndsAHeldRunAndTheReviewStaysOpenUntilEscape) {
    open_ready();
    // Prints nothing, so the copy made at opening is blank and easy to tell from the lines that
    // appear when the run ends.
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    std::size_t from = mark();
    press_key(WXK_DOWN);
    ASSERT_TRUE(wait_request_since(from, kTitle));
    // Shift+F1 works in the review although other keys are refused, and it ends the run even while
    // it is held.
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
    pump_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(frame->virtual_screen().active());
    // The field has the keys now, and they still review the copy made at
    // opening (the run had cleared the screen), not the end-of-run lines.
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    // The real screen has text by now, so "Blank" below can only come from the older copy.
    ASSERT_NE(frame->output_area().output_screen_text(), "");
    from = mark();
    press_key(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Blank")) << ::testing::PrintToString(requests_since(from));
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(wait_request_since(from, kClosing));
    // The hold is gone together with the review, though the run it held had ended before.
    EXPECT_TRUE(frame->runs().pause_event().is_set());
    EXPECT_FALSE(frame->virtual_screen().active());
}

// During a run an arrow opens the review after a short wait, and just when it was pressed alone.
// Each refusal pumps longer than that wait before it looks, and the last part shows that a proper
// press still works.
TEST_F(VirtualScreenTest, WindowDoesNotOpenForShiftQuickRepeatsOrTheReviewOffByte) {
    open_ready();
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    // Taken once for all the refusals, so the count of chords further down covers the four of them
    // together.
    const std::size_t from = mark();

    press_key(WXK_UP, wxMOD_SHIFT);
    pump_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(frame->virtual_screen().active()) << "Shift+Up";

    {
        // Two presses about 20 ms apart: the first timer drops the second.
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        pump_for(std::chrono::milliseconds(20));
        sim.Char(WXK_DOWN);
    }
    pump_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(frame->virtual_screen().active()) << "quick repeat";

    {
        // Up and Down held together are a combination, not a review.
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_UP);
        // Goes down while Up is still held, and both stay down through the wait.
        sim.KeyDown(WXK_DOWN);
        pump_for(std::chrono::milliseconds(150));
        sim.KeyUp(WXK_DOWN);
        sim.KeyUp(WXK_UP);
    }
    pump_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(frame->virtual_screen().active()) << "two arrows";

    frame->runs().memory_map()->poke(50730, 1);
    press_key(WXK_UP);
    pump_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(frame->virtual_screen().active()) << "review off";
    EXPECT_EQ(count_since(from, kChord), 0);

    // Review allowed again; what follows is expected to open.
    frame->runs().memory_map()->poke(50730, 0);
    {
        // Space pressed during the wait does not stop a lone Up.
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_UP);
        sim.KeyDown(WXK_SPACE);
        pump_for(std::chrono::milliseconds(150));
        sim.KeyUp(WXK_SPACE);
        sim.KeyUp(WXK_UP);
    }
    ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().active(); })) << "Up with Space";
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(pump_until([&] { return !frame->virtual_screen().active(); }));
    // A plain press as the counterpart: the window was listening all along, so the refusals above
    // came from their own reasons.
    press_key(WXK_DOWN);
    ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().active(); })) << "a lone Down";
    press_key(WXK_ESCAPE);
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

// Shift, Ctrl, Alt and Super pressed alone begin a combination or a switch
// away from the window: no tone, in the field's review and in the window's
// during a run; Shift with an arrow still moves, and a letter still buzzes.
TEST_F(VirtualScreenTest, ModifierKeysAloneAreSilentAndShiftWithAnArrowStillMoves) {
    // Expects an open review with the cursor beyond column 0 and leaves it closed, so it can be
    // called once for the field and once for the window.
    const auto modifiers_then_shift_left = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(frame->virtual_screen().active());
        const int col = frame->virtual_screen().cursor_col();
        // Left needs a column to move to.
        ASSERT_GT(col, 0);
        const std::size_t from = mark();
        for (const int key : {WXK_SHIFT, WXK_CONTROL, WXK_ALT, WXK_WINDOWS_LEFT}) {
            wxUIActionSimulator sim;
            // Down and up are sent apart, with a pause, so that the key is seen alone and not as
            // part of the next one.
            sim.KeyDown(key);
            pump_for(std::chrono::milliseconds(30));
            sim.KeyUp(key);
            pump_for(std::chrono::milliseconds(30));
        }
        press_key(WXK_LEFT, wxMOD_SHIFT);
        // One column to the left, 5 to 4 in both calls: Shift neither blocks the arrow nor changes
        // its step.
        ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().cursor_col() == col - 1; }));
        press_key('A');
        ASSERT_TRUE(wait_request_since(from, kTone));
        pump_for(std::chrono::milliseconds(100));
        // The letter comes after the modifiers, so its single tone shows that none of the four
        // gave one before it.
        EXPECT_EQ(count_since(from, kTone), 1) << ::testing::PrintToString(requests_since(from));
        EXPECT_EQ(frame->virtual_screen().cursor_col(), col - 1);
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(wait_request_since(from, kClosing));
    };

    open_in_field();
    std::size_t from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready")) << ::testing::PrintToString(requests_since(from));
    modifiers_then_shift_left("the field's review");

    // The field's review is closed by now, and the same keys are tried again with the window
    // holding the keyboard.
    set_program("10 PRINT \"HELLO\"\n20 GOTO 20");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    // The word must be on the screen before the review copies it; the cursor then opens just past
    // its five letters, in column 5.
    ASSERT_TRUE(pump_until([&] { return frame->output_area().output_screen_text().find("HELLO\n") != std::string::npos; }));
    from = mark();
    press_key(WXK_UP);
    ASSERT_TRUE(wait_request_since(from, kTitle)) << ::testing::PrintToString(requests_since(from));
    ASSERT_EQ(frame->virtual_screen().cursor_col(), 5);
    modifiers_then_shift_left("the window's review during a run");
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

}  // namespace
}  // namespace tolvan::testing
