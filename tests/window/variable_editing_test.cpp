// Ctrl+Shift+P as a user hears it: the list, the index and value dialogs
// of an edit, the list reopened on the same row with the new value, the
// focus and mode after Escape, and the two refusals.
#include <wx/uiaction.h>

#include <functional>
#include <optional>

#include "app/main_menu.h"
#include "console/virtual_screen.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/variable_list_dialog.h"
#include "engine/interpreter.h"
#include "window/support/editor_speech_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;

// What to do with one dialog of the command, in the order they open.
struct Step {
    // The entry kinds need a line entry: run() fails the test when one of them meets another
    // dialog, while list_keys is sent to whatever dialog is open.
    enum Kind { list_keys, entry_ok, entry_cancel } kind;
    std::vector<int> keys;  // list_keys: pressed in the list
    // Reaches the field as it stands, blanks included: "  new text" is stored in B$ with its two
    // leading blanks, while "  -12 " still reads as the number -12.
    std::string typed;      // entry_ok: the field's text before OK
};
Step keys(std::vector<int> presses) { return {Step::list_keys, std::move(presses), ""}; }
Step enter(std::string typed) { return {Step::entry_ok, {}, std::move(typed)}; }
Step cancel() { return {Step::entry_cancel, {}, ""}; }

// One dialog as the command showed it.
struct Shown {
    std::string title;
    std::string initial;  // a line entry's field when it showed
    // Lets a test compare the whole sequence of dialogs in one EXPECT_EQ, so a wrong order, title
    // or starting text fails alike.
    bool operator==(const Shown&) const = default;
};

// A test puts variables straight into the interpreter, takes a mark in the request log, lets run()
// carry out the command from first dialog to last, and then compares three things: the dialogs
// run() returned, the speech heard_until() collected from the mark, and the variables left behind.
class VariableEditingTest : public EditorSpeechFixture {
protected:
    void SetUp() override {
        EditorSpeechFixture::SetUp();
        open_editor();
        in = frame->runs().interpreter();
    }
    // Sends the command and answers its dialogs with `steps`; what showed.
    std::vector<Shown> run(const std::vector<Step>& steps) {
        // The handler below fills both by reference while menu() is running the command, so they
        // have to outlive that call.
        std::vector<Shown> shown;
        std::size_t next = 0;
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& d) {
            // Simulated keys go to the window that holds the keyboard focus, so the dialog must
            // have it before the first one is sent.
            give_x_focus(d);
            Shown s{d.GetTitle().utf8_string(), ""};
            // Null for the variable list, whose `initial` therefore stays empty; for a line entry
            // it is also the way to the field and to on_ok() below.
            auto* entry = dynamic_cast<SearchTextDialog*>(&d);
            if (entry) s.initial = entry->txt_search->GetValue().utf8_string();
            // Recorded before the answer is chosen, so a dialog without a step of its own still
            // appears in the returned sequence.
            shown.push_back(s);
            pump_for(milliseconds(250));  // past the opening words
            // One dialog more than the test planned. It is ended here because a modal dialog left
            // open would keep the command, and with it the test, waiting.
            if (next >= steps.size()) {
                ADD_FAILURE() << "unexpected dialog " << s.title;
                d.EndModal(wxID_ABORT);
                return;
            }
            const Step& step = steps[next++];
            if (step.kind == Step::list_keys) {
                wxUIActionSimulator sim;
                for (int key : step.keys) {
                    sim.Char(key);
                    // Lets the list handle the key and log its words before the next key goes out,
                    // which keeps the log in key order.
                    pump_for(milliseconds(200));
                }
            } else if (!entry) {
                ADD_FAILURE() << "not a line entry: " << s.title;
                d.EndModal(wxID_ABORT);
            } else if (step.kind == Step::entry_cancel) {
                d.EndModal(wxID_CANCEL);
            } else {
                // ChangeValue sends no text event, unlike SetValue, so filling the field sets off
                // no handler of its own. on_ok() is then called directly, without a key or a
                // click.
                entry->txt_search->ChangeValue(wxString::FromUTF8(step.typed));
                entry->on_ok();
            }
        });
        menu(frame->menu().id(MenuCommand::variable_list));
        // The opposite of the unexpected dialog above: a leftover step means the command ended
        // before a dialog the test counted on had opened.
        EXPECT_EQ(next, steps.size());
        return shown;
    }
    // What was heard since `from`, after the mode's words came.
    std::vector<std::string> heard_until(std::size_t from, const std::string& last) {
        // The mode's words come last, after the final Escape. The short pump that follows gives
        // anything said after them time to land in the log, where the full comparison catches it.
        EXPECT_TRUE(wait_request_since(from, last)) << last;
        pump_for(milliseconds(150));
        std::vector<std::string> out;
        // Interruptions of the voice are dropped, so the expected lists hold just the words and
        // need not say where speech was cut off.
        for (const std::string& r : requests_since(from))
            if (r != "INTERRUPT") out.push_back(r);
        return out;
    }

    // Borrowed from the frame in SetUp, after the editor has opened; the fixture does not own it.
    TolvanInterpreter* in = nullptr;
};

// The rows are A, then B$. The second list starts on B$, the row just edited, so one Up reaches A;
// had it started at the top, Up would have met the end of the list. The title is expected in the
// first list's speech alone.
TEST_F(VariableEditingTest, ScalarEditsReopenTheListOnTheSameRowWithoutTheTitle) {
    // The mode decides the end of the command: "Editor mode" is said and the editor has the focus.
    // The array test below does the same with the other mode and the input field.
    frame->console().set_active_mode("editor");
    in->scalar_vars["A"] = 5.0;
    in->scalar_vars["B$"] = std::string("HELLO");
    // Gives the edit a watched variable to touch: its row is read with "Watched", yet
    // watch_pending has to be empty at the end.
    ASSERT_TRUE(in->toggle_watch("B$", "scalar"));
    const std::size_t from = mark();
    const std::vector<Shown> shown = run({
        keys({WXK_DOWN, WXK_RETURN}),  // B$
        enter("  new text"),
        keys({WXK_UP, WXK_RETURN}),  // A
        enter("  -12 "),
        keys({WXK_ESCAPE}),
    });
    EXPECT_EQ(shown, (std::vector<Shown>{{"Variable list", ""},
                                         {"Value of variable B$", "HELLO"},
                                         {"Variable list", ""},
                                         {"Value of variable A", "5"},
                                         {"Variable list", ""}}));
    // The three blanks in the changed row of B$ are one after the comma and the two that were
    // typed.
    EXPECT_EQ(heard_until(from, purge("Editor mode")),
              (std::vector<std::string>{purge("Variable list. A, 5"), purge("Watched B$, HELLO"),
                                        purge("Value of variable B$. Current value: HELLO"),
                                        purge("Watched B$,   new text"), purge("A, 5"),
                                        purge("Value of variable A. Current value: 5"), purge("A, -12"),
                                        purge("Editor mode")}));
    // std::get throws when the variant holds another type, so these lines check the stored type
    // too: A began as the double 5.0 and is an integer after "-12".
    EXPECT_EQ(std::get<std::string>(in->scalar_vars.at("B$")), "  new text");
    EXPECT_EQ(std::get<std::int64_t>(in->scalar_vars.at("A")), -12);
    EXPECT_TRUE(in->watch_pending.empty());  // an edit is no assignment
    EXPECT_TRUE(focused(frame->editor));
}

TEST_F(VariableEditingTest, ArrayElementAskedByIndicesThenValue) {
    frame->console().set_active_mode("conversational");
    // 10 and 5 are the highest indices, not the sizes, as the prompt's "maximum 10,5" says; 0,0 is
    // an element as well.
    in->array_vars.emplace("A", BasicArray({10, 5}));
    // A value unlike that of an untouched element, so that "1.5" in the value dialog proves the
    // indices led to the right place.
    in->array_vars.at("A").set_value({3, 2}, 1.5);
    const std::size_t from = mark();
    // Three rounds from the same row, nine dialogs in all: 3,2 is set to 1E3, the indices are
    // cancelled, and 0,0 is chosen but its value cancelled. A cancel at either stage leads back to
    // the list.
    const std::vector<Shown> shown = run({
        keys({WXK_RETURN}),
        enter("3 , 2"),
        enter("1E3"),
        keys({WXK_RETURN}),
        cancel(),  // the indices
        keys({WXK_RETURN}),
        enter("0,0"),
        cancel(),  // the value
        keys({WXK_ESCAPE}),
    });
    const std::string prompt = "Element indices of array A, maximum 10,5";
    const std::string row = "A(), array, maximum indices 10,5";
    // The typed "3 , 2" comes back as A(3,2): the blanks around the comma are not kept.
    EXPECT_EQ(shown, (std::vector<Shown>{{"Variable list", ""},
                                         {prompt, ""},
                                         {"Value of variable A(3,2)", "1.5"},
                                         {"Variable list", ""},
                                         {prompt, ""},
                                         {"Variable list", ""},
                                         {prompt, ""},
                                         {"Value of variable A(0,0)", "0"},
                                         {"Variable list", ""}}));
    EXPECT_EQ(heard_until(from, purge("Interactive mode")),
              (std::vector<std::string>{purge("Variable list. " + row), purge(prompt),
                                        purge("Value of variable A(3,2). Current value: 1.5"), purge(row),
                                        purge(prompt), purge(row),
                                        purge(prompt),
                                        purge("Value of variable A(0,0). Current value: 0"), purge(row),
                                        purge("Interactive mode")}));
    // 1E3 was read as a number and prints as 1000; the cancelled 0,0 is still 0.
    EXPECT_EQ(format_basic_value(in->array_vars.at("A").get_value({3, 2})), "1000");
    EXPECT_EQ(format_basic_value(in->array_vars.at("A").get_value({0, 0})), "0");
    EXPECT_TRUE(focused(frame->input_field));
}

TEST_F(VariableEditingTest, UnassignedWatchedVariablesAreCreatedAndAMissingArrayIsSaid) {
    frame->console().set_active_mode("editor");
    // No value is given to either name, so the watch alone brings them into the list, D() before
    // N.
    ASSERT_TRUE(in->toggle_watch("N", "scalar"));
    ASSERT_TRUE(in->toggle_watch("D", "array"));
    const std::size_t from = mark();
    // Enter on D() asks for no indices. The list comes back at once on the same row with the
    // refusal, and from there Down reaches N.
    const std::vector<Shown> shown = run({
        keys({WXK_RETURN}),  // D(), no array
        keys({WXK_DOWN, WXK_RETURN}),
        enter(".5"),
        keys({WXK_ESCAPE}),
    });
    EXPECT_EQ(shown, (std::vector<Shown>{{"Variable list", ""},
                                         {"Variable list", ""},
                                         {"Value of variable N", "0"},
                                         {"Variable list", ""}}));
    // The two full stops are no slip: the message ends with its own, and ". " joins it to the row,
    // just as it joins the title.
    EXPECT_EQ(heard_until(from, purge("Editor mode")),
              (std::vector<std::string>{purge("Variable list. Watched D(), array, not defined"),
                                        purge("Array is not defined.. Watched D(), array, not defined"),
                                        purge("Watched N, 0"), purge("Value of variable N. Current value: 0"),
                                        purge("Watched N, 0.5"), purge("Editor mode")}));
    EXPECT_EQ(std::get<double>(in->scalar_vars.at("N")), 0.5);
    // The refused edit must not have created the array on the way.
    EXPECT_EQ(in->array_vars.count("D"), 0u);
}

// The first refusal that applies is the only thing heard; no list opens.
TEST_F(VariableEditingTest, RefusalsOfBothCommands) {
    set_program("10 GOTO 50");
    struct Case {
        const char* name;
        bool screen;
        bool running;
        MenuCommand command;
        // Both lists are compared whole, so an empty one demands that nothing of that sort was
        // heard.
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
    };
    // Where both conditions hold, the tone alone is expected: the virtual screen is asked about
    // before the run.
    const Case cases[] = {
        {"variable list on the virtual screen while running", true, true, MenuCommand::variable_list,
         {"SOUND 290/100/5"}, {}},
        {"variable list while running", false, true, MenuCommand::variable_list, {}, {purge("Program is running.")}},
        {"check on the virtual screen while running", true, true, MenuCommand::check_program, {"SOUND 290/100/5"}, {}},
        {"check while running", false, true, MenuCommand::check_program, {}, {purge("Program is running.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a record of dialogs; one that opened despite the refusal would show in seen()
        // below.
        ModalAnswerer answerer(wxID_ABORT);
        frame->virtual_screen().set_active_for_test(c.screen);
        // The flag is raised by hand, no program is started. It and the screen's flag are lowered
        // again before the checks, so a failed case leaves nothing behind for the next.
        frame->runs().interpreter_is_running() = c.running;
        const std::size_t from = mark();
        menu(frame->menu().id(c.command));
        const Heard heard = heard_since(from, c.sounds.size(), c.speech.size());
        frame->virtual_screen().set_active_for_test(false);
        frame->runs().interpreter_is_running() = false;
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
        EXPECT_TRUE(answerer.seen().empty());
    }
}

}  // namespace
}  // namespace tolvan::testing
