// Ctrl+F5 as a user hears it: the sentence for an empty or a clean program,
// the summary and the findings, the caret on the chosen finding's row with
// its line said, and the focus and mode after Escape.
#include <wx/uiaction.h>

#include "app/main_menu.h"
#include "dialogs/program_check_dialog.h"
#include "window/support/editor_speech_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;

// Two findings: line 20 (row 2) and a row without a number (row 4), after
// leading blank rows that the check must not trim away.
const std::string kProgram = "\n10 PRINT 1\n  20 PRINT CHR$(300)\n30 END\nPRINT 2\n";
// Offset of the row's first character, before its two spaces: 1 for the leading newline, 10 for
// "10 PRINT 1" and 1 for its newline make 12.
constexpr long kRowOfLine20 = 12;
constexpr long kRowWithoutNumber = 40;
const std::string kFirst = "ERROR on line 20: The argument for CHR$ must be in the range 0-255.";

// Presses Ctrl+F5 with check(), which also plays the user in the list, and compares the speech
// that followed with heard_until(). A test takes mark() before the key press, so both work on the
// same stretch of requests.
class ProgramCheckCommandTest : public EditorSpeechFixture {
protected:
    void SetUp() override {
        EditorSpeechFixture::SetUp();
        open_editor();
    }
    // Ctrl+F5 pressed in the focused control; `list_keys` answer the list
    // when one opens. The titles of the dialogs shown.
    std::vector<std::string> check(const std::vector<int>& list_keys) {
        // Filled by the callback while the dialog is open; it stays empty when the check opens no
        // list, which is how a test tells the two outcomes apart.
        std::vector<std::string> titles;
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& d) {
            titles.push_back(d.GetTitle().utf8_string());
            give_x_focus(d);
            pump_for(milliseconds(250));
            wxUIActionSimulator sim;
            for (int key : list_keys) {
                sim.Char(key);
                pump_for(milliseconds(200));
            }
            // The keys should have closed the list. If they did not, its modal loop would hold up
            // the test for good, so the failure is recorded and the dialog ended by force. This
            // also catches a list that opens when no keys were given.
            if (d.IsModal()) {
                ADD_FAILURE() << "still open";
                d.EndModal(wxID_ABORT);
            }
        });
        // A modal dialog runs its own event loop inside the handling of this key, so the callback
        // is through before the titles are returned.
        press_key(WXK_F5, wxMOD_CONTROL);
        pump_for(milliseconds(50));
        return titles;
    }
    std::vector<std::string> heard_until(std::size_t from, const std::string& last) {
        // EXPECT and not ASSERT, as a function that returns a value cannot use the fatal form; the
        // list is still built after a timeout, for the comparison to show.
        EXPECT_TRUE(wait_request_since(from, last)) << last;
        // Waits on past the last expected sentence, so that anything said after it lands in the
        // list and breaks the exact comparison.
        pump_for(milliseconds(150));
        std::vector<std::string> out;
        for (const std::string& r : requests_since(from))
            if (r != "INTERRUPT") out.push_back(r);
        return out;
    }
    long caret() const { return frame->editor->GetInsertionPoint(); }
};

// Blank rows alone count as empty, and the text has to come back unchanged, spaces and newlines
// included.
TEST_F(ProgramCheckCommandTest, EmptyOrCleanProgramIsOneSentenceAndNoList) {
    frame->console().set_active_mode("editor");
    const std::pair<std::string, std::string> cases[] = {
        {"", "Program is empty."},
        {"  \n\n \t\n", "Program is empty."},
        {"10 PRINT 1\n20 END", "Program is OK."},
    };
    for (const auto& [text, sentence] : cases) {
        SCOPED_TRACE(sentence);
        put(text, 0);
        frame->editor->SetFocus();
        const std::size_t from = mark();
        EXPECT_EQ(check({}), std::vector<std::string>{});
        EXPECT_EQ(heard_until(from, purge(sentence)), std::vector<std::string>{purge(sentence)});
        EXPECT_EQ(value(), text);
    }
}

TEST_F(ProgramCheckCommandTest, EnterOnAFindingPutsTheCaretOnItsRowInEditorMode) {
    frame->console().set_active_mode("editor");
    put(kProgram, 0);
    const struct {
        const char* what;
        std::vector<int> keys;
        long caret;
        std::string line;
    } cases[] = {
        {"the first finding", {WXK_RETURN}, kRowOfLine20, "  20 PRINT CHR$(300)"},
        {"a row without a number", {WXK_DOWN, WXK_RETURN}, kRowWithoutNumber, "PRINT 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame->editor->SetFocus();
        // The first round leaves the caret at 12; starting from 0 again shows that the second one
        // moves it by itself.
        frame->editor->SetInsertionPoint(0);
        const std::size_t from = mark();
        EXPECT_EQ(check(c.keys), std::vector<std::string>{"Program check"});
        std::vector<std::string> expected{purge("Program contains 2 errors. " + kFirst)};
        if (c.keys.size() > 1) expected.push_back(purge("Editor line 5: Line without a line number is ignored when the program runs."));
        expected.push_back(purge(c.line));
        EXPECT_EQ(heard_until(from, purge(c.line)), expected);
        EXPECT_EQ(caret(), c.caret);
        EXPECT_TRUE(focused(frame->editor));
        EXPECT_EQ(value(), kProgram);
    }
}

// RUN refuses it before anything runs: the check says so, at the line that
// does not fit, and Enter goes to that line.
TEST_F(ProgramCheckCommandTest, AProgramTooLargeForMemoryIsAFindingAtTheLineThatDoesNotFit) {
    frame->console().set_active_mode("editor");
    // 7 characters and 100000 more; the short lines around it let the finding be pinned to this
    // line.
    const std::string huge_line = "20 REM " + std::string(100000, 'x');
    const std::string program = "10 PRINT 1\n" + huge_line + "\n30 END\n";
    put(program, 0);
    frame->editor->SetFocus();
    const std::size_t from = mark();
    EXPECT_EQ(check({WXK_RETURN}), std::vector<std::string>{"Program check"});
    EXPECT_EQ(heard_until(from, purge(huge_line)),
              (std::vector<std::string>{
                  purge("Program contains 1 error. ERROR on line 20: Program is too large to fit into memory map "
                        "at address 257."),
                  purge(huge_line)}));
    // "10 PRINT 1" and its newline take offsets 0 to 10, so the large line starts at 11.
    EXPECT_EQ(caret(), 11);
    EXPECT_TRUE(focused(frame->editor));
}

// The caret is checked as in editor mode, but here Enter also has to change the mode, say so and
// move the focus out of the input field.
TEST_F(ProgramCheckCommandTest, EnterInInteractiveModeSwitchesToTheEditor) {
    put(kProgram, 0);
    frame->console().set_active_mode("conversational");
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    const std::size_t from = mark();
    EXPECT_EQ(check({WXK_RETURN}), std::vector<std::string>{"Program check"});
    // The row's text is the awaited request; the mode sentence is then looked up among what has
    // already been said.
    ASSERT_TRUE(wait_request_since(from, purge("  20 PRINT CHR$(300)")));
    EXPECT_TRUE(requested_since(from, "SPEAK_BLOCKING@56 Editor mode"));
    EXPECT_EQ(frame->console().active_mode(), "editor");
    EXPECT_EQ(caret(), kRowOfLine20);
    EXPECT_TRUE(pump_until([&] { return focused(frame->editor); }));
}

TEST_F(ProgramCheckCommandTest, EscapeLeavesTheCaretAndSaysTheMode) {
    put(kProgram, 3);
    const struct {
        const char* mode;
        std::string heard;
    } cases[] = {{"editor", "Editor mode"}, {"conversational", "Interactive mode"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        frame->console().set_active_mode(c.mode);
        // The casts give both branches one type, which the conditional operator needs for two
        // different control classes.
        wxWindow* field = std::string(c.mode) == "editor" ? static_cast<wxWindow*>(frame->editor)
                                                          : static_cast<wxWindow*>(frame->input_field);
        field->SetFocus();
        // The key goes to the focused control, so the focus must have arrived before Ctrl+F5 is
        // sent.
        ASSERT_TRUE(pump_until([&] { return focused(field); }));
        const std::size_t from = mark();
        EXPECT_EQ(check({WXK_ESCAPE}), std::vector<std::string>{"Program check"});
        EXPECT_EQ(heard_until(from, purge(c.heard)),
                  (std::vector<std::string>{purge("Program contains 2 errors. " + kFirst), purge(c.heard)}));
        EXPECT_EQ(caret(), 3);
        EXPECT_TRUE(focused(field));
    }
}

}  // namespace
}  // namespace tolvan::testing
