// The input field's own keys: Enter and its stand-ins, line edits after
// EDIT (Enter runs the corrected line on the loop's thread, Escape cancels),
// Escape elsewhere, typing during blocking speech, Braille chords typed
// into the field (after the Ctrl prefix, Ctrl with the letter), and a line
// entered during a run without INPUT.
#include <fstream>
#include <optional>

#include <wx/uiaction.h>

#include "console/output_area.h"
#include "language/basic_line.h"
#include "window/support/braille_chords.h"
#include "window/support/ctrl_chord_checks.h"
#include "window/support/program_run_fixture.h"
#include "window/support/test_clipboard.h"
#include "input/keyboard.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

class InputFieldTest : public ProgramRunFixture {
protected:
    void open_in_field() {
        open_ready();
        frame->input_field->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
    std::string program_line(std::int64_t number) const {
        const auto it = frame->runs().interpreter()->program_lines.find(number);
        return it == frame->runs().interpreter()->program_lines.end() ? std::string("<none>") : it->second.to_text();
    }
    // Stores line 10 and opens it with EDIT; the field then holds it.
    void edit_line_10() {
        enter_line("10 PRINT 1");
        enter_line("EDIT 10");
        ASSERT_TRUE(pump_until([&] { return frame->input_line().line_edit_mode().load() && field() == "10 PRINT 1"; })) << field();
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
        // The typed command's echo reaches the screen by the screen's queue.
        ASSERT_TRUE(pump_until([&] { return output_text().find("EDIT 10\n") != std::string::npos; })) << output_text();
    }
    // Replaces the field's text as the user would before Enter.
    void retype_field(const std::string& text) {
        frame->input_field->ChangeValue(wxString::FromUTF8(text));
        frame->input_field->SetInsertionPointEnd();
    }
    bool settled_ready(std::size_t from) { return wait_request_since(from, "SPEAK_PURGE Ready"); }
};

TEST_F(InputFieldTest, EnterStandInsEndTheLineAndCtrlF8DoesNot) {
    struct Case {
        int key, modifiers;
        bool ends_line;
    };
    open_in_field();
    for (const Case& c : {Case{WXK_F8, 0, true}, Case{WXK_NUMPAD_ENTER, 0, true}, Case{WXK_F8, wxMOD_CONTROL, false}}) {
        SCOPED_TRACE(c.key);
        const std::size_t from = mark();
        const std::string before = output_text();
        type_text("PRINT 5");
        ASSERT_TRUE(pump_until([&] { return field() == "PRINT 5"; }));
        press_key(c.key, c.modifiers);
        if (c.ends_line) {
            ASSERT_TRUE(pump_until([&] { return output_text() == before + "PRINT 5\n 5\nReady\n"; })) << output_text();
            EXPECT_TRUE(requested_since(from, "CLICK 2"));
        } else {
            pump_for(std::chrono::milliseconds(200));
            EXPECT_EQ(output_text(), before);
            EXPECT_FALSE(requested_since(from, "CLICK 2"));
            EXPECT_EQ(field(), "PRINT 5");
            retype_field("");
        }
    }
}

TEST_F(InputFieldTest, EditSpeaksTheLineAndLeavesItInTheFieldWithoutAPrompt) {
    open_in_field();
    enter_line("10 PRINT 1");
    ASSERT_TRUE(pump_until([&] { return program_line(10) == "10 PRINT 1"; }));
    const std::size_t from = mark();
    enter_line("EDIT 10");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE 10 PRINT 1")) << ::testing::PrintToString(requests_since(from)) << output_text();
    ASSERT_TRUE(pump_until([&] { return field() == "10 PRINT 1" && focused(frame->input_field); })) << field();
    EXPECT_EQ(frame->input_field->GetInsertionPoint(), 10);
    EXPECT_TRUE(frame->input_line().line_edit_mode().load());
    EXPECT_TRUE(frame->input_line().inline_input_active().load());
    pump_for(std::chrono::milliseconds(200));
    const std::string shown = output_text();
    EXPECT_EQ(shown.substr(shown.size() - 8), "EDIT 10\n") << "no Ready after EDIT: " << shown;
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Ready"));
}

TEST_F(InputFieldTest, EnterEndsALineEditAndRunsTheLineWithoutShowingIt) {
    struct Case {
        const char* name;
        const char* typed;       // the field's text at Enter
        const char* line_10;     // line 10 afterwards
        const char* shown;       // what the output area gains, Ready included
    };
    const Case cases[] = {
        {"unchanged", "10 PRINT 1", "10 PRINT 1", "Ready\n"},
        {"corrected", "  10 PRINT 2  ", "10 PRINT 2", "Ready\n"},
        {"emptied: nothing runs", "", "10 PRINT 1", "Ready\n"},
        {"number removed: runs at once", "PRINT 7", "10 PRINT 1", " 7\nReady\n"},
        {"number only: the line goes", "10", "<none>", "Ready\n"},
        {"a failure is dropped", "PRINT 1/0", "10 PRINT 1", ""},
    };
    open_in_field();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->output_area().clear_output_area();  // the screen keeps 24 lines only
        edit_line_10();
        retype_field(c.typed);
        const std::string before = output_text();
        const std::size_t from = mark();
        press_key(WXK_RETURN);
        ASSERT_TRUE(settled_ready(from)) << output_text();
        EXPECT_FALSE(frame->input_line().line_edit_mode().load());
        EXPECT_FALSE(frame->input_line().inline_input_active().load());
        EXPECT_EQ(program_line(10), c.line_10);
        EXPECT_TRUE(field().empty());
        const std::string shown = output_text();
        ASSERT_EQ(shown.rfind(before, 0), 0u) << shown;
        if (std::string(c.shown).empty()) {
            // Whatever the interpreter reported itself, then Ready, but no
            // "Error:" from the loop and never the line itself.
            EXPECT_EQ(shown.find("Error: "), std::string::npos) << shown;
            EXPECT_EQ(shown.substr(shown.size() - 6), "Ready\n");
        } else {
            EXPECT_EQ(shown.substr(before.size()), c.shown);
        }
        EXPECT_EQ(shown.find(c.typed, before.size()), std::string(c.typed).empty() ? before.size() : std::string::npos);
        EXPECT_TRUE(requested_since(from, "CLICK 2"));
        retype_field("");
        enter_line("10 PRINT 1");
        ASSERT_TRUE(pump_until([&] { return program_line(10) == "10 PRINT 1"; }));
    }
}

TEST_F(InputFieldTest, AnInputInAnEditedLineIsAnsweredFromTheField) {
    open_in_field();
    edit_line_10();
    retype_field("INPUT A:PRINT A*2");
    std::size_t from = mark();
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Enter data")) << ::testing::PrintToString(requests_since(from)) << output_text();
    // Typed once the prompt is shown: the field is cleared then.
    ASSERT_TRUE(pump_until([&] {
        const std::string shown = output_text();
        return frame->input_line().inline_input_active().load() && shown.size() > 10 && shown.substr(shown.size() - 10) == "Enter data";
    })) << output_text();
    from = mark();
    enter_line("21");
    ASSERT_TRUE(settled_ready(from)) << ::testing::PrintToString(requests_since(from)) << output_text();
    ASSERT_TRUE(pump_until([&] { return output_text().find("Enter data21\n 42\nReady\n") != std::string::npos; }))
        << output_text();
    EXPECT_EQ(program_line(10), "10 PRINT 1");
}

TEST_F(InputFieldTest, PowerOffInAnEditedLineClosesTheWindow) {
    open_in_field();
    edit_line_10();
    auto destroyed = std::make_shared<bool>(false);
    MyFrame* f = frame;
    frame->Bind(wxEVT_DESTROY, [destroyed, f](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == f) *destroyed = true;
        e.Skip();
    });
    retype_field("OUT 184,0");
    press_key(WXK_RETURN);
    const bool closed = pump_until([&] { return *destroyed; });
    if (closed) frame = nullptr;
    ASSERT_TRUE(closed);
}

TEST_F(InputFieldTest, EscapeCancelsALineEditAndIsSilentOtherwise) {
    open_in_field();
    edit_line_10();
    retype_field("10 PRINT 99");
    std::size_t from = mark();
    press_key(WXK_ESCAPE);
    ASSERT_TRUE(settled_ready(from)) << ::testing::PrintToString(requests_since(from)) << output_text();
    const std::vector<std::string> after = requests_since(from);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "SPEAK_PURGE Cancelled");
    EXPECT_EQ(after[1], "SPEAK_PURGE Ready");
    EXPECT_EQ(program_line(10), "10 PRINT 1");
    EXPECT_FALSE(frame->input_line().line_edit_mode().load());
    EXPECT_TRUE(pump_until([&] { return field().empty(); }));

    // Outside a line edit: nothing heard, the text stays.
    type_text("ABC");
    ASSERT_TRUE(pump_until([&] { return field() == "ABC"; }));
    pump_for(std::chrono::milliseconds(150));
    from = mark();
    const std::string shown = output_text();
    press_key(WXK_ESCAPE);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(requests_since(from), std::vector<std::string>{});
    EXPECT_EQ(field(), "ABC");
    EXPECT_EQ(output_text(), shown);
}

TEST_F(InputFieldTest, AKeyDuringBlockingSpeechCutsItAndIsTypedAllTheSame) {
    open_in_field();
    const std::size_t from = mark();
    // A long utterance of the loop: about 4 s at the recording pace.
    enter_line("A$=\"\":FOR I=1 TO 400:A$=A$+\"AAAAAAAAAA\":NEXT:PRINT A$");
    ASSERT_TRUE(wait_for_spoken("AAAAAAAAAA")) << ::testing::PrintToString(spoken()) << output_text();
    ASSERT_TRUE(frame->tts_worker->is_in_blocking_speak());
    press_key('Q');
    EXPECT_TRUE(pump_until([&] { return field() == "q"; })) << field();
    // The worker cuts the utterance with an empty purge as the very next
    // call; spoken to its end, the echo would come next instead.
    const auto next_after_long = [&]() -> std::optional<std::string> {
        const std::vector<std::string> calls = spoken();
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            if (calls[i].find("AAAAAAAAAA") != std::string::npos) return calls[i + 1];
        return std::nullopt;
    };
    ASSERT_TRUE(pump_until([&] { return next_after_long().has_value(); }));
    EXPECT_EQ(next_after_long(), std::string());
    ASSERT_TRUE(settled_ready(from)) << ::testing::PrintToString(requests_since(from)) << output_text();
    EXPECT_TRUE(pump_until([&] { return field() == "q"; })) << "the prompt kept what was typed ahead";
}

TEST_F(InputFieldTest, ALineEnteredDuringARunWithoutInputIsShownAndNeverRun) {
    open_in_field();
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    // The field is disabled during a run; what Enter does with a line that
    // reaches it all the same.
    frame->input_field->ChangeValue("PRINT 9");
    frame->input_line().on_input_field_enter();
    ASSERT_TRUE(pump_until([&] { return output_text().find("PRINT 9\n") != std::string::npos; }));
    EXPECT_EQ(frame->input_line().hand_off().queued_loop_lines(), 0u);
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
    pump_for(std::chrono::milliseconds(300));
    EXPECT_EQ(output_text().find("\n 9\n"), std::string::npos) << output_text();
}

// Braille chords typed into the field, with a small table of our own so
// the test does not depend on the shipped ones.
class BrailleFieldTest : public InputFieldTest {
protected:
    void use_braille() {
        const std::filesystem::path table = temp_dir / "braille_test.json";
        std::ofstream(table) << R"({
  "wx_key_map": {"70": "F", "68": "D", "83": "S", "74": "J", "75": "K", "76": "L"},
  "key_to_dot_map": {"F": "1", "D": "2", "S": "3", "J": "4", "K": "5", "L": "6"},
  "modes": {"LOWERCASE": {"1": "a", "12": "b", "14": "c", "145": "d", "15": "e", "1234": "p", "12345": "q",
                          "234": "s", "1236": "v", "1346": "x", "1356": "z"}},
  "prefixes": {"45": "CTRL_ONCE"}
})";
        frame->keyboard().set_braille_handler(std::make_unique<BrailleInputHandler>(table, nullptr));
        frame->keyboard().on_set_keyboard_type("braille");
        ASSERT_TRUE(frame->keyboard().is_braille_currently_active());
    }
    std::string echo_of(const std::string& ch) const {
        const PronunciationMapPtr map = frame->pronunciation_map();
        const auto found = map->find(ch);
        return "SPEAK_PURGE " + (found != map->end() ? found->second : ch);
    }
};

TEST_F(BrailleFieldTest, ChordsTypeAtTheCaretAndOtherLettersAreRefused) {
    open_in_field();
    use_braille();
    pump_for(std::chrono::milliseconds(100));

    std::size_t from = mark();
    press_key('X');
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Invalid key in Braille keyboard mode.")) << ::testing::PrintToString(requests_since(from)) << output_text();
    EXPECT_EQ(field(), "");

    // Keys pressed one after another while one stays down form one chord.
    from = mark();
    press_chord({'F', 'D'});
    ASSERT_TRUE(pump_until([&] { return field() == "b"; })) << field();
    EXPECT_TRUE(wait_request_since(from, echo_of("b")));

    // Inserted at the caret, the caret after it.
    retype_field("ac");
    frame->input_field->SetInsertionPoint(1);
    press_chord({'F', 'D'});
    ASSERT_TRUE(pump_until([&] { return field() == "abc"; })) << field();
    EXPECT_EQ(frame->input_field->GetInsertionPoint(), 2);

    // A chord without an entry types and says nothing.
    from = mark();
    press_chord({'S', 'L'});
    pump_for(std::chrono::milliseconds(150));
    EXPECT_EQ(field(), "abc");
    EXPECT_EQ(requests_since(from), std::vector<std::string>{});

    // The space bar types a blank.
    press_key(WXK_SPACE);
    EXPECT_TRUE(pump_until([&] { return field() == "ab c"; })) << field();
}

TEST_F(BrailleFieldTest, CtrlPrefixThenALetterIsThatLettersCtrlKeyAndTypesNothing) {
    open_in_field();
    use_braille();
    auto clipboard = std::make_shared<TestClipboard>();
    frame->input_line().set_clipboard(clipboard);
    const std::string line = "PRINT \"AB\"";
    pump_for(std::chrono::milliseconds(100));
    bool selected = false;  // the whole line selected at the start
    const KeysFromStart after = [&](const std::function<void()>& keys, std::size_t sounds, std::size_t speech) {
        retype_field(line);
        if (selected) frame->input_field->SetSelection(-1, -1);
        frame->input_line().forget_tracked_selection();
        start_ctrl_key_case(frame->keyboard(), *clipboard);
        pump_for(std::chrono::milliseconds(50));
        const std::size_t from = mark();
        keys();
        pump_until([&] {
            const FieldHeard h = split_heard(requests_since(from));
            return h.sounds.size() >= sounds && h.speech.size() >= speech;
        }, std::chrono::seconds(3));
        pump_for(std::chrono::milliseconds(150));
        const FieldHeard heard = split_heard(requests_since(from));
        long a = 0, b = 0;
        frame->input_field->GetSelection(&a, &b);
        return AfterKeys{heard.sounds, heard.speech, field(), {a, b}, clipboard->content,
                         frame->keyboard().key_echo_mode()};
    };
    // This table's prefix chord plays nothing.
    const std::vector<std::string> prefix_sounds;

    // The field's own Ctrl keys.
    expect_own_ctrl_keys_by_chord(selected, after, prefix_sounds);

    // The menu's Ctrl keys: s saves (asking for a name first), p opens the settings.
    for (const auto& [letter, title] : {std::pair<char, std::string>{'s', "Save program"}, {'p', "Settings"}}) {
        retype_field(line);
        expect_ctrl_chord_opens(letter, title);
        EXPECT_EQ(field(), line);
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
        pump_for(std::chrono::milliseconds(300));
    }

    // Letters without a Ctrl key here.
    for (char letter : {'q', 'z', 'd'}) expect_chord_refused(letter, after, prefix_sounds);
}

}  // namespace
}  // namespace tolvan::testing
