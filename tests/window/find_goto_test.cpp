// Find text, find next and previous, go to a program line and the position
// report in the editor, pressed as the user presses them: the dialog they
// open, the caret where they leave it and what is heard.
#include <optional>

#include <wx/menu.h>

#include "app/main_menu.h"
#include "dialogs/line_entry_dialog.h"
#include "window/support/editor_speech_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

// Loads a program with put, which also places the caret, takes a mark in the request log, sends a
// key, and compares what was logged after the mark with exact strings. Where a dialog opens,
// answer_dialog sends the key and returns closed_at, a mark taken just before the answer, so the
// dialog's own prompt stays out of the comparison. Carets are zero-based offsets into the whole
// text, newlines included, so changing a program string means recounting its row starts and the
// expected carets.
const std::string kCancelled = "SPEAK_BLOCKING@56 Cancelled";

class FindGotoTest : public EditorSpeechFixture {
protected:
    // Filled in by the callback that runs while the dialog is up. If no dialog opens, shown stays
    // false and closed_at stays 0, which is why tests assert shown before relying on the rest.
    struct DialogRun {
        bool shown = false;
        std::string initial;     // the field when the dialog showed
        std::size_t closed_at = 0;  // requests before it closed
    };
    // Presses `key` in the editor and answers the dialog that opens: `typed`
    // and OK, or Cancel with none. `prompt_part`, when given, is waited for
    // in the dialog's first prompt before it is answered.
    DialogRun answer_dialog(int key, int mods, const std::optional<std::string>& typed,
                            const std::string& prompt_part = "") {
        DialogRun run;
        // wxID_NONE is also what the wait after the key press takes for "not answered yet", so the
        // callback has to end the dialog itself.
        ModalAnswerer answerer(wxID_NONE);
        // Marked before the key goes out, so the opening prompt is found however soon it is
        // logged.
        const std::size_t pressed = mark();
        answerer.on_shown([&](wxDialog& d) {
            // The cast to a reference throws if some other dialog opens, so a wrong dialog cannot
            // pass for the search one.
            auto& dialog = dynamic_cast<SearchTextDialog&>(d);
            run.shown = true;
            // Read before ChangeValue below replaces it; this is how tests see whether the field
            // was prefilled.
            run.initial = dialog.txt_search->GetValue().utf8_string();
            if (!prompt_part.empty()) {
                EXPECT_TRUE(wait_for_spoken(prompt_part)) << prompt_part;
            }
            // The dialog's opening prompt is taken before it is answered, so
            // that it is not counted among what the answer made heard.
            EXPECT_TRUE(pump_until([&] {
                // rfind with position 0 matches at the start of the request alone, so the word
                // inside spoken text does not count.
                for (const std::string& r : requests_since(pressed))
                    if (r.rfind("SPEAK_PURGE ", 0) == 0) return true;
                return false;
            }, std::chrono::seconds(5)));
            // Must come after the prompt has been taken and before EndModal or on_ok, since those
            // cause the speech the tests compare.
            run.closed_at = mark();
            if (!typed) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            dialog.txt_search->ChangeValue(wxString::FromUTF8(*typed));
            dialog.on_ok();
        });
        press_key(key, mods);
        // Waits for a result, not just for the dialog to be seen, so the caller looks at the
        // editor after the dialog has ended.
        pump_until([&] { return !answerer.seen().empty() && answerer.seen().back().result != wxID_NONE; });
        // A single dialog is expected, so an additional box brought up by the answer would fail
        // here.
        EXPECT_EQ(answerer.seen().size(), 1u);
        return run;
    }
    long caret() const { return frame->editor->GetInsertionPoint(); }
};

const std::string kProgram = "10 PRINT \"A\"\n20 print X\n30 GOTO 10";  // rows at 0, 13, 24

TEST_F(FindGotoTest, FindTextStartsWithTheLastSearchAndFindsAtTheCaretItself) {
    open_editor();
    put(kProgram, 16);  // on "print" of line 20
    frame->editor_commands().set_search_text("goto");
    // The search ignores case and starts at the caret: "PRINT" matches "print" at 16, where the
    // caret already stands. F3 differs, as it moves past an occurrence at the caret.
    const DialogRun run = answer_dialog('F', wxMOD_CONTROL, std::string("  PRINT "));
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(run.initial, "goto");
    const Heard heard = heard_since(run.closed_at, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{purge("20 print X")});
    EXPECT_EQ(caret(), 16);
    EXPECT_EQ(frame->editor_commands().search_text(), "PRINT");  // as typed, without the blanks around it
    EXPECT_TRUE(focused(frame->editor));
}

TEST_F(FindGotoTest, FindTextTakesTheFirstOccurrenceAfterTheCaretAndDropsTheSelection) {
    open_editor();
    put(kProgram, 0);
    // The selection is there to be lost: the match at 27 (row start 24 plus 3) must leave an empty
    // selection, 27 to 27.
    frame->editor->SetSelection(0, 5);
    const DialogRun run = answer_dialog('F', wxMOD_CONTROL, std::string("Goto"));
    const Heard heard = heard_since(run.closed_at, 0, 1);
    EXPECT_EQ(heard.speech, std::vector<std::string>{purge("30 GOTO 10")});
    EXPECT_EQ(caret(), 27);
    EXPECT_EQ(selection(), std::make_pair(27L, 27L));
}

TEST_F(FindGotoTest, CancelledFindKeepsTheSearchAndSpeaksTheCaretsLine) {
    open_editor();
    put(kProgram, 14);
    frame->editor_commands().set_search_text("print");
    const DialogRun run = answer_dialog('F', wxMOD_CONTROL, std::nullopt);
    ASSERT_TRUE(run.shown);
    // Two speech requests are awaited here, the cancellation and then the caret's line, and their
    // order is checked too.
    const Heard heard = heard_since(run.closed_at, 0, 2);
    EXPECT_EQ(heard.speech, (std::vector<std::string>{kCancelled, purge("20 print X")}));
    EXPECT_EQ(frame->editor_commands().search_text(), "print");
    EXPECT_EQ(caret(), 14);
}

TEST_F(FindGotoTest, FindNotFoundSaysTheTextAsTypedAndLeavesTheCaret) {
    open_editor();
    const struct {
        const char* what;
        long caret;
    } cases[] = {{"from the very start", 0}, {"from mid-text", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(kProgram, c.caret);
        const DialogRun run = answer_dialog('F', wxMOD_CONTROL, std::string("Žluť"));
        const Heard heard = heard_since(run.closed_at, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{purge("text 'Žluť' not found")});
        EXPECT_EQ(caret(), c.caret);
        // A failed search is still remembered, so F3 would look for this text next.
        EXPECT_EQ(frame->editor_commands().search_text(), "Žluť");
    }
}

// One F3 press: the text and caret before it, and the caret and full speech request expected after
// it.
struct FindKeyCase {
    const char* what;
    std::string program;
    long caret;
    int mods;  // F3 with these
    long caret_after;
    std::string heard;
};

TEST_F(FindGotoTest, FindNextAndPreviousFollowTheWrapRules) {
    open_editor();
    const std::string one = "10 PRINT 1\n20 END";
    // Next looks beyond the caret's own position, so from 3 it reaches 16. Previous takes an
    // occurrence that ends at or before the caret: with the caret at 18, "print" at 16 to 21 is
    // skipped and 3 is found, while in "10 PRINT" the one at 3 to 8 counts from caret 8. Both wrap
    // round when nothing is left on their side.
    const FindKeyCase cases[] = {
        {"next from an occurrence goes on", kProgram, 3, 0, 16, purge("20 print X")},
        {"next from the last wraps to the top", kProgram, 16, 0, 3, purge("10 PRINT \"A\"")},
        {"next with a single occurrence comes back to it", one, 3, 0, 3, purge("10 PRINT 1")},
        {"previous with the caret inside skips that one", kProgram, 18, wxMOD_SHIFT, 3, purge("10 PRINT \"A\"")},
        {"previous with none before takes the last", kProgram, 2, wxMOD_SHIFT, 16, purge("20 print X")},
        {"previous from the end takes the one ending there", "10 PRINT", 8, wxMOD_SHIFT, 3, purge("10 PRINT")},
    };
    for (const FindKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.program, c.caret);
        // Mixed case on purpose, as it has to match both "PRINT" and "print".
        frame->editor_commands().set_search_text("Print");
        const std::size_t from = mark();
        press_key(WXK_F3, c.mods);
        const Heard heard = heard_since(from, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{c.heard});
        EXPECT_EQ(heard.sounds, std::vector<std::string>{});
        EXPECT_EQ(caret(), c.caret_after);
    }
}

// The Editor items are enabled by a call posted when the editor takes the
// focus back (a box closed); F3 typed before that call runs still finds.
TEST_F(FindGotoTest, FindNextActsBeforeTheMenuStateCatchesUp) {
    open_editor();
    put(kProgram, 3);
    frame->editor_commands().set_search_text("Print");
    wxMenuBar* bar = frame->GetMenuBar();
    // Both items are switched off by hand to hold the menu in its stale state; an F3 that depended
    // on the enabled item would leave the caret at 3 and say nothing.
    for (const MenuCommand command : {MenuCommand::find_next, MenuCommand::find_previous}) {
        bar->Enable(frame->menu().id(command), false);  // as left by the box
    }
    const std::size_t from = mark();
    press_key(WXK_F3, 0);
    EXPECT_EQ(heard_since(from, 0, 1).speech, std::vector<std::string>{purge("20 print X")});
    EXPECT_EQ(caret(), 16);
}

TEST_F(FindGotoTest, FindNextAndPreviousWithoutASearchAreSilent) {
    open_editor();
    put(kProgram, 5);
    // Stands by to cancel a dialog that should not open, so that one would show up in seen()
    // below.
    ModalAnswerer answerer(wxID_CANCEL);
    // The cast gives both list elements the type int; a plain 0 beside the enum value would not
    // deduce.
    for (const int mods : {0, static_cast<int>(wxMOD_SHIFT)}) {
        const std::size_t from = mark();
        press_key(WXK_F3, mods);
        // Nothing heard but the speech stop that every key in the editor makes.
        const Heard heard = heard_since(from, 0, 0);
        EXPECT_EQ(heard.speech, std::vector<std::string>{}) << mods;
        EXPECT_EQ(heard.sounds, std::vector<std::string>{}) << mods;
        EXPECT_EQ(caret(), 5);
    }
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(FindGotoTest, GoToLineWithoutNumberedLinesOpensNothing) {
    open_editor();
    // A number counts when a space follows it: neither "10PRINT" nor "20" before a tab makes a
    // numbered line, so both programs, the empty one included, have no range to offer.
    for (const std::string program : {"", "PRINT 1\n10PRINT\n20\tEND"}) {
        put(program, 0);
        ModalAnswerer answerer(wxID_CANCEL);
        const std::size_t from = mark();
        press_key('G', wxMOD_CONTROL);
        const Heard heard = heard_since(from, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{purge("There are no numbered program lines available.")});
        EXPECT_TRUE(answerer.seen().empty());
    }
}

TEST_F(FindGotoTest, GoToLineLandsOnTheFirstRowWithTheNumberOrSaysTheDigitsAsTyped) {
    open_editor();
    const std::string program = "  10 PRINT 1\n20 A=1\n10 REM again\n30 END";  // rows at 0, 13, 20, 33
    const struct {
        const char* typed;
        long caret_after;  // -1: not found
        std::string heard;
    } cases[] = {
        {"20", 13, purge("20 A=1")},
        {"10", 0, purge("  10 PRINT 1")},  // the first of two, before its blanks
        {"010", 0, purge("  10 PRINT 1")},
        {"25", -1, purge("Line 25 not found.")},
        {"0025", -1, purge("Line 0025 not found.")},
        {"99999999999999999999999", -1, purge("Line 99999999999999999999999 not found.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Caret 35 is inside the last row, away from all the targets, so a jump and a miss cannot
        // be confused.
        put(program, 35);
        const DialogRun run = answer_dialog('G', wxMOD_CONTROL, std::string(c.typed), "range 10 to 30");
        EXPECT_EQ(run.initial, "");
        const Heard heard = heard_since(run.closed_at, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{c.heard});
        EXPECT_EQ(caret(), c.caret_after < 0 ? 35 : c.caret_after);
        EXPECT_TRUE(focused(frame->editor));
    }
}

TEST_F(FindGotoTest, CancelledGoToSpeaksTheCaretsLine) {
    open_editor();
    // Offset 25 is in the third row, which starts at 24, so that row is the one spoken after the
    // cancellation.
    put(kProgram, 25);
    const DialogRun run = answer_dialog('G', wxMOD_CONTROL, std::nullopt);
    ASSERT_TRUE(run.shown);
    const Heard heard = heard_since(run.closed_at, 0, 2);
    EXPECT_EQ(heard.speech, (std::vector<std::string>{kCancelled, purge("30 GOTO 10")}));
    EXPECT_EQ(caret(), 25);
}

TEST_F(FindGotoTest, F2InTheEditorReportsTheLineNumberAndColumn) {
    open_editor();
    const std::string program = "20 PRINT X\n0010 PRINT\n\nREM 5\n10\tEND";  // rows at 0, 11, 22, 23, 29
    // The column is the caret minus the row start plus one: 13 - 11 + 1 = 3. Caret 10 sits on the
    // newline and still belongs to its row, as character 11. "0010" is reported as 10, and "10"
    // before a tab is no line number, so caret 32 gives character 4 of a line without one.
    const struct {
        long caret;
        std::string heard;
    } cases[] = {
        {0, purge("Line 20, character 1")},   {10, purge("Line 20, character 11")},
        {13, purge("Line 10, character 3")},  {22, purge("Line without number, character 1")},
        {26, purge("Line without number, character 4")}, {32, purge("Line without number, character 4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        put(program, c.caret);
        const std::size_t from = mark();
        press_key(WXK_F2);
        const Heard heard = heard_since(from, 0, 1);
        EXPECT_EQ(heard.speech, std::vector<std::string>{c.heard});
        // Reporting the position must not move the caret.
        EXPECT_EQ(caret(), c.caret);
    }
}

}  // namespace
}  // namespace tolvan::testing
