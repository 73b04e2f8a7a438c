// Keys typed ahead are never lost: what was typed after the last Enter
// stays in the input field, in order and unselected, across the prompts
// that follow a command, a listing or a load, across an INPUT's prompt, and
// after the line EDIT places; a load's return to interactive mode leaves a
// mode the user chose meanwhile.
#include <condition_variable>
#include <mutex>
#include <thread>

#include <wx/uiaction.h>

#include "console/output_area.h"
#include "language/basic_line.h"
#include "window/support/driver_hold.h"
#include "window/support/program_loading_fixture.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

class TypeAheadTest : public ProgramLoadingFixture {
protected:
    void open_in_field() {
        open_for_loading();
        frame->input_field->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    }
    // The field's selection; an empty one is the caret twice.
    std::pair<long, long> selection() const {
        long from = 0;
        long to = 0;
        frame->input_field->GetSelection(&from, &to);
        return {from, to};
    }
    std::string program_line(std::int64_t number) const {
        const auto it = frame->runs().interpreter()->program_lines.find(number);
        return it == frame->runs().interpreter()->program_lines.end() ? std::string("<none>") : it->second.to_text();
    }
    bool settled_ready(std::size_t from) { return wait_request_since(from, "SPEAK_PURGE Ready"); }
};

TEST_F(TypeAheadTest, EditLeavesTheLineUnselectedWithTheCaretAfterItSoAKeyTypedNextGoesThere) {
    open_in_field();
    enter_line("5 PRINT 5");
    enter_line("20 PRINT 2");
    ASSERT_TRUE(pump_until([&] { return program_line(20) == "20 PRINT 2"; }));
    enter_line("EDIT 20");
    ASSERT_TRUE(pump_until([&] {
        return frame->input_line().line_edit_mode().load() && field() == "20 PRINT 2" && focused(frame->input_field);
    })) << field();
    pump_for(std::chrono::milliseconds(50));
    EXPECT_EQ(selection(), std::make_pair(10L, 10L));

    type_text("5");
    ASSERT_TRUE(pump_until([&] { return field() == "20 PRINT 25"; })) << field();
    const std::size_t from = mark();
    press_key(WXK_RETURN);
    ASSERT_TRUE(settled_ready(from)) << output_text();
    EXPECT_EQ(program_line(20), "20 PRINT 25");
    EXPECT_EQ(program_line(5), "5 PRINT 5");
}

TEST_F(TypeAheadTest, KeysTypedBeforeEditPlacesItsLineFollowTheLine) {
    open_in_field();
    enter_line("20 PRINT 2");
    ASSERT_TRUE(pump_until([&] { return program_line(20) == "20 PRINT 2"; }));
    // The line is placed by a call the loop posts; keys typed before that
    // call runs stand after the line.
    type_text("5");
    frame->input_line().prepare_gui_for_line_edit("20 PRINT 2");
    ASSERT_TRUE(pump_until([&] { return field() == "20 PRINT 25"; })) << field();
    EXPECT_EQ(selection(), std::make_pair(11L, 11L));
    const std::size_t from = mark();
    press_key(WXK_RETURN);
    ASSERT_TRUE(settled_ready(from)) << output_text();
    EXPECT_EQ(program_line(20), "20 PRINT 25");
}

TEST_F(TypeAheadTest, KeysTypedRightAfterEscapeFromALineEditAreANewLine) {
    open_in_field();
    enter_line("20 PRINT 2");
    enter_line("EDIT 20");
    ASSERT_TRUE(pump_until([&] { return frame->input_line().line_edit_mode().load() && field() == "20 PRINT 2"; })) << field();
    const std::size_t from = mark();
    {
        // Typed at once, before the prompt that Escape posts has run.
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
        sim.Text("PRINT 7");
    }
    ASSERT_TRUE(settled_ready(from)) << ::testing::PrintToString(requests_since(from));
    EXPECT_TRUE(pump_until([&] { return field() == "PRINT 7"; })) << field();
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(field(), "PRINT 7");
    EXPECT_EQ(program_line(20), "20 PRINT 2");
}

TEST_F(TypeAheadTest, PromptsKeepWhatWasTypedAfterTheLastEnterUnselected) {
    struct Case {
        const char* name;
        std::function<void(MyFrame&)> prompt;
    };
    const Case cases[] = {
        {"the loop's prompt", [](MyFrame& f) { f.console().prepare_gui_for_conversational_input(); }},
        // A load: the loop's prompt after LOAD, then the load's own return.
        {"the prompts of a load",
         [](MyFrame& f) {
             f.console().prepare_gui_for_conversational_input();
             f.console().reset_to_conversational_mode();
         }},
        // A typed LIST reports its own running state; its end gives the
        // field the keys again.
        {"the end of a listing", [](MyFrame& f) { f.runs().set_interpreter_running_state(false, std::nullopt); }},
    };
    open_in_field();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type_text("PRINT 7");
        ASSERT_TRUE(pump_until([&] { return field() == "PRINT 7"; })) << field();
        c.prompt(*frame);
        pump_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
        EXPECT_EQ(field(), "PRINT 7");
        EXPECT_EQ(selection(), std::make_pair(7L, 7L));
        type_text("1");
        EXPECT_TRUE(pump_until([&] { return field() == "PRINT 71"; })) << field();
        const std::size_t from = mark();
        press_key(WXK_RETURN);
        EXPECT_TRUE(pump_until([&] { return output_text().find("PRINT 71\n 71\n") != std::string::npos; }))
            << output_text();
        ASSERT_TRUE(settled_ready(from));
        pump_for(std::chrono::milliseconds(50));
        frame->output_area().clear_output_area();
    }
}

// Two lines handed off as two quick Enters, while the GUI thread is busy:
// the first line's "Ready" is posted, and the second waits for it, on the
// screen and in speech (its purge would cut the second answer's speech).
TEST_F(TypeAheadTest, ALineTypedAheadWaitsForTheReadyOfTheLineBefore) {
    open_in_field();
    pump_for(std::chrono::milliseconds(100));
    frame->output_area().clear_output_area();
    const std::size_t from = mark();
    InputHandOff& hand_off = frame->input_line().hand_off();
    hand_off.hand_off("PRINT 1", std::nullopt, nullptr);
    hand_off.hand_off("PRINT 2", std::nullopt, nullptr);
    // Not pumped: the loop has taken both lines and could answer the second.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hand_off.queued_loop_lines() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(hand_off.queued_loop_lines(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(pump_until([&] { return output_text() == " 1\nReady\n 2\nReady\n"; })) << output_text();
    const std::vector<std::string> wanted = {"SPEAK_BLOCKING@56 1", "SPEAK_PURGE Ready", "SPEAK_BLOCKING@56 2",
                                             "SPEAK_PURGE Ready"};
    ASSERT_TRUE(pump_until([&] { return requests_since(from).size() >= wanted.size(); }));
    std::vector<std::string> heard;
    for (const std::string& r : requests_since(from))
        if (r != "INTERRUPT") heard.push_back(r);
    EXPECT_EQ(heard, wanted);
}

TEST_F(TypeAheadTest, AnAnswerTypedWhileInputSpeaksItsPromptIsKept) {
    open_in_field();
    const std::string prompt(300, 'Q');
    frame->input_field->ChangeValue(wxString::FromUTF8("INPUT \"" + prompt + "\";A"));
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_for_spoken(prompt)) << ::testing::PrintToString(spoken());
    ASSERT_TRUE(frame->input_line().inline_input_active().load());
    // The first key cuts the prompt's speech short; nothing typed is lost.
    type_text("12");
    ASSERT_TRUE(pump_until([&] { return output_text().find(prompt.substr(0, 70)) != std::string::npos; }));
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(field(), "12");
    const std::size_t from = mark();
    press_key(WXK_RETURN);
    ASSERT_TRUE(settled_ready(from)) << output_text();
    enter_line("PRINT A");
    EXPECT_TRUE(pump_until([&] { return output_text().find("PRINT A\n 12\n") != std::string::npos; }))
        << output_text();
}

TEST_F(TypeAheadTest, ALoadLeavesTheEditorTheUserSwitchedToMeanwhile) {
    open_in_field();
    write_bytes(folder / "game.txt", "10 PRINT 1\r\n");
    std::size_t from = mark();
    {
        // The load waits for the interpreter while the user switches.
        DriverHold hold(frame->runs().driver_mutex());
        load_command("game");
        pump_for(std::chrono::milliseconds(100));
        press_key(WXK_F6, wxMOD_CONTROL);
        ASSERT_TRUE(pump_until([&] { return frame->console().active_mode() == "editor" && focused(frame->editor); }));
    }
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Text file 'game.txt' loaded into the editor"))
        << ::testing::PrintToString(requests_since(from));
    ASSERT_TRUE(pump_until([&] { return editor_text() == "10 PRINT 1\n"; })) << editor_text();
    pump_for(std::chrono::milliseconds(300));
    EXPECT_EQ(frame->console().active_mode(), "editor");
    EXPECT_TRUE(focused(frame->editor));
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Interactive mode")) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(program_numbers(), std::vector<std::int64_t>{10});

    // Typing goes on in the editor.
    frame->editor->SetInsertionPointEnd();
    type_text("20");
    EXPECT_TRUE(pump_until([&] { return editor_text() == "10 PRINT 1\n20"; })) << editor_text();
    EXPECT_TRUE(field().empty()) << field();

    // Without a switch the load still ends in interactive mode.
    press_key(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return frame->console().active_mode() == "conversational" && focused(frame->input_field); }));
    from = mark();
    load_command("game");
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
}

}  // namespace
}  // namespace tolvan::testing
