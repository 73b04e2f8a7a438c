// A program's INPUT in the window: the prompt spoken, then shown; answers
// typed into the field; "Please re-type" and "Enter data"; the field given
// back to the running program; an interrupt while INPUT waits; INPUT typed
// as a command.
#include <algorithm>
#include <ostream>
#include <string>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "window/support/program_run_fixture.h"
#include "window/support/test_clipboard.h"
#include "console/virtual_screen.h"
#include "input/input_line.h"

namespace tolvan::testing {
namespace {

class ProgramInputTest : public ProgramRunFixture {
protected:
    // The mark is taken before the run starts: a quick run may speak its
    // first prompt before the GUI thread gets back here.
    std::size_t start(const std::string& program) {
        open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
        set_program(program);
        const std::size_t from = mark();
        frame->runs().run_program();
        return from;
    }
    // INPUT waits for a line: the prompt is shown and the field has the keyboard.
    bool wait_asked(const std::string& prompt) {
        return pump_until([&] {
            const std::string shown = output_text();
            return frame->input_line().inline_input_active().load() && frame->input_field->IsEnabled() &&
                   focused(frame->input_field) && shown.size() >= prompt.size() &&
                   shown.compare(shown.size() - prompt.size(), prompt.size(), prompt) == 0;
        });
    }
    void answer(const std::string& text) {
        type_text(text);
        press_key(WXK_RETURN);
    }
    std::string state() const {
        return ::testing::PrintToString(requests()) + output_text() + " input:" +
               std::to_string(frame->input_line().inline_input_active().load()) + " enabled:" +
               std::to_string(frame->input_field->IsEnabled()) + " focused:" + std::to_string(focused(frame->input_field));
    }
    // True when `wanted` stand among the requests since `from` in this order.
    bool heard_in_order(std::size_t from, const std::vector<std::string>& wanted) const {
        std::size_t next = 0;
        for (const std::string& r : requests_since(from))
            if (next < wanted.size() && r == wanted[next]) ++next;
        return next == wanted.size();
    }
};

TEST_F(ProgramInputTest, SeveralVariablesWithARetypedNumber) {
    std::size_t from = start("10 INPUT \"NAME, AGE\";N$,A\n20 PRINT N$;A\n30 GOTO 30");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 NAME, AGE")) << ::testing::PrintToString(requests_since(from)) << output_text();
    ASSERT_TRUE(wait_asked("NAME, AGE")) << state();
    ASSERT_TRUE(pump_until([&] { return output_text() == "NAME, AGE"; })) << output_text();
    from = mark();
    answer("Ann, x");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Enter data")) << ::testing::PrintToString(requests_since(from)) << output_text();
    // The click and the speech are taken by two workers: each queue keeps its
    // own order, the two between them need not.
    EXPECT_TRUE(heard_in_order(from, {"CLICK 2"}) &&
                heard_in_order(from, {"SPEAK_BLOCKING@56 Please re-type", "SPEAK_BLOCKING@56 Enter data"}))
        << ::testing::PrintToString(requests_since(from));
    ASSERT_TRUE(wait_asked("Enter data")) << state();
    answer("30");
    ASSERT_TRUE(pump_until([&] { return output_text() == "NAME, AGEAnn, x\nPlease re-type\nEnter data30\nAnn 30\n"; }))
        << output_text();
    // The program runs on: the field is given back to it.
    ASSERT_TRUE(pump_until([&] { return !frame->input_field->IsEnabled() && focused(frame->key_sink); }));
    EXPECT_FALSE(frame->input_line().inline_input_active().load());
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
}

// The loop's prompt after RUN is posted, and a quick run's INPUT can begin
// before it arrives: the INPUT keeps the field, so its answer is not lost.
TEST_F(ProgramInputTest, TheRunCommandsLatePromptLeavesTheInputItsAnswer) {
    start("10 INPUT A\n20 PRINT A*2\n30 GOTO 30");
    ASSERT_TRUE(wait_asked("Enter data")) << state();
    frame->console().prepare_gui_for_conversational_input(false);
    answer("21");
    ASSERT_TRUE(pump_until([&] { return output_text() == "Enter data21\n 42\n"; })) << output_text() << state();
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
}

TEST_F(ProgramInputTest, AnInterruptWhileInputWaitsKeepsTheAnswersGiven) {
    start("10 A=5:B=6\n20 INPUT A,B\n30 PRINT \"NOT REACHED\"");
    ASSERT_TRUE(wait_asked("Enter data")) << state();
    answer("1");
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Enter data"));
    ASSERT_TRUE(wait_asked("Enter data")) << state();
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
    EXPECT_FALSE(frame->input_line().inline_input_active().load());
    const std::size_t from = mark();
    frame->input_field->SetFocus();
    answer("PRINT A*10+B");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 16")) << ::testing::PrintToString(requests_since(from)) << output_text();
    EXPECT_EQ(output_text().find("NOT REACHED"), std::string::npos);
}

TEST_F(ProgramInputTest, PromptSequencesAreObeyedInSpeechAndLeftOutOfTheScreen) {
    const std::size_t from = start("10 INPUT \"AGE!%P80 NOW\";A\n20 PRINT A+1");
    ASSERT_TRUE(wait_asked("AGE NOW")) << state();
    ASSERT_TRUE(pump_until([&] { return output_text() == "AGE NOW"; })) << output_text();
    const std::vector<std::string> spoken = requests_since(from);
    ASSERT_GE(spoken.size(), 2u);
    EXPECT_EQ(spoken[0], "SPEAK_BLOCKING@56 AGE");
    EXPECT_EQ(spoken[1], "SPEAK_BLOCKING@80 NOW");
    answer("4");
    ASSERT_TRUE(wait_run_over());
    EXPECT_TRUE(pump_until([&] { return output_text() == "AGE NOW4\n 5\nReady\n"; })) << output_text();
}

TEST_F(ProgramInputTest, AnEmptyPromptIsNeitherSpokenNorShown) {
    const std::size_t from = start("10 INPUT \"\";A$\n20 PRINT \"[\";A$;\"]\"");
    ASSERT_TRUE(wait_asked("")) << state();
    answer("");
    ASSERT_TRUE(wait_run_over());
    EXPECT_TRUE(pump_until([&] { return output_text() == "\n[]\nReady\n"; })) << output_text();
    const std::vector<std::string> heard = requests_since(from);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "CLICK 2") << "nothing is spoken before the answer";
}

TEST_F(ProgramInputTest, InputTypedAsACommandLeavesTheFieldForTheNext) {
    open_ready();
    frame->input_field->SetFocus();
    std::size_t from = mark();
    answer("INPUT X");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Enter data")) << ::testing::PrintToString(requests_since(from)) << output_text();
    ASSERT_TRUE(wait_asked("Enter data")) << state();
    from = mark();
    answer("4");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready")) << ::testing::PrintToString(requests_since(from)) << output_text();
    EXPECT_TRUE(frame->input_field->IsEnabled());
    EXPECT_FALSE(frame->input_line().inline_input_active().load());
    from = mark();
    answer("PRINT X*2");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 8")) << ::testing::PrintToString(requests_since(from)) << output_text();
}

// A message that follows a prompt still waiting for its answer begins a row
// of its own, on the screen and in the review's copy of it; after a line
// end, or on an empty screen, it adds no blank row. What is spoken stays.
TEST_F(ProgramInputTest, AMessageAfterAWaitingPromptBeginsARowOfItsOwn) {
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    const std::string interrupted = "Program interrupted at line 10.\nReady\n";
    // Clear memory during the run shows its notice and no "Ready".
    const std::string cleared = "Enter data\nRAM has been cleared.\n";
    struct Case {
        const char* name;
        std::string program;
        std::string prompt;
        bool clear_memory_first;
        std::string expected;
    } cases[] = {
        {"prompt without a line end", "10 INPUT A$", "Enter data", false, "Enter data\n" + interrupted},
        {"prompt with a line end", "10 INPUT \"Q\"+CHR$(10);A$", "Q\n", false, "Q\n" + interrupted},
        {"empty output", "10 INPUT \"\";A$", "", false, interrupted},
        {"a notice, then the end message", "10 INPUT A$", "Enter data", true, cleared + interrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_program(c.program);
        std::size_t from = mark();
        frame->runs().run_program();
        ASSERT_TRUE(wait_asked(c.prompt)) << state();
        ASSERT_TRUE(pump_until([&] { return output_text() == c.prompt; })) << output_text();
        if (c.clear_memory_first) {
            const std::size_t notice = mark();
            frame->runs().on_clear_memory();
            // Its return names the state of the run.
            ASSERT_TRUE(wait_request_since(notice, "SPEAK_PURGE Input mode"))
                << ::testing::PrintToString(requests_since(notice));
            EXPECT_EQ(output_text(), cleared);
        }
        from = mark();
        press_key(WXK_F1, wxMOD_SHIFT);
        ASSERT_TRUE(wait_run_over());
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Program interrupted at line 10. Ready"))
            << ::testing::PrintToString(requests_since(from));
        ASSERT_TRUE(pump_until([&] { return output_text() == c.expected; })) << output_text();

        // The review copies the screen as it stands, one message a row.
        ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
        from = mark();
        press_key(WXK_UP);
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready")) << ::testing::PrintToString(requests_since(from));
        std::vector<std::string> rows;
        for (const std::string& row : frame->virtual_screen().rows()) {
            const std::size_t end = row.find_last_not_of(' ');
            rows.push_back(end == std::string::npos ? std::string() : row.substr(0, end + 1));
        }
        std::vector<std::string> expected_rows;
        for (std::size_t start = 0; start < c.expected.size();) {
            const std::size_t lf = c.expected.find('\n', start);
            expected_rows.push_back(c.expected.substr(start, lf - start));
            start = lf + 1;
        }
        expected_rows.resize(rows.size());
        EXPECT_EQ(rows, expected_rows);
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(pump_until([&] { return !frame->virtual_screen().active(); }));
    }
}

// INPUT typed as a command and ended by the interrupt: the prompt "Ready"
// that follows it begins a row of its own.
TEST_F(ProgramInputTest, TheReadyAfterAnInterruptedTypedInputBeginsARowOfItsOwn) {
    open_ready();
    frame->input_field->SetFocus();
    answer("INPUT X");
    ASSERT_TRUE(wait_asked("Enter data")) << state();
    const std::string before = output_text();
    const std::size_t from = mark();
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready")) << ::testing::PrintToString(requests_since(from));
    EXPECT_TRUE(pump_until([&] { return output_text() == before + "\nReady\n"; })) << output_text();
}

// A paste longer than the field holds: the words give what went in, counted
// in characters, and that the field is full, with the beep; the program gets
// just that; a letter typed into the full field is refused with the beep.
TEST_F(ProgramInputTest, APasteLongerThanTheFieldSaysWhatWentIn) {
    start("10 INPUT A$\n20 PRINT \"LENGTH\";LEN(A$)");
    // One and two bytes of UTF-8 a character.
    const wxString clips[] = {wxString(100000, 'C'), wxString(40000, wxUniChar(0x17E))};
    for (std::size_t run = 0; run < std::size(clips); ++run) {
        const wxString& clip = clips[run];
        SCOPED_TRACE(clip.length());
        if (run > 0) frame->runs().run_program();
        ASSERT_TRUE(wait_asked("Enter data")) << state();
        ASSERT_TRUE(wxTheClipboard->Open());
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(clip)));
        wxTheClipboard->Close();
        const auto heard_since = [&](std::size_t from, std::size_t sounds, std::size_t speech) {
            pump_until([&] {
                const FieldHeard h = split_heard(requests_since(from));
                return h.sounds.size() >= sounds && h.speech.size() >= speech;
            });
            pump_for(std::chrono::milliseconds(120));
            return split_heard(requests_since(from));
        };
        std::size_t from = mark();
        press_key('V', wxMOD_CONTROL);
        FieldHeard heard = heard_since(from, 1, 1);
        const wxString went_in = frame->input_field->GetValue();
        EXPECT_TRUE(went_in.length() > 100 && went_in.length() < clip.length()) << went_in.length();
        EXPECT_EQ(went_in, clip.Left(went_in.length()));
        const std::string count = std::to_string(went_in.length());
        EXPECT_EQ(heard.sounds, std::vector<std::string>{"BEEP"});
        EXPECT_EQ(heard.speech, std::vector<std::string>{purge("Pasted, " + count + " characters. The field is full.")});
        // The beep cuts the speech before its words, which nothing cuts.
        const std::vector<std::string> all = requests_since(from);
        const auto words = std::find(all.begin(), all.end(), heard.speech.front());
        EXPECT_EQ(std::find(words, all.end(), "INTERRUPT"), all.end()) << ::testing::PrintToString(all);

        from = mark();
        press_key('D');
        heard = heard_since(from, 1, 0);
        EXPECT_EQ(heard.sounds, std::vector<std::string>{"BEEP"});
        EXPECT_TRUE(heard.speech.empty()) << ::testing::PrintToString(heard.speech);
        EXPECT_EQ(frame->input_field->GetValue(), went_in);

        from = mark();
        press_key(WXK_RETURN);
        EXPECT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 LENGTH " + count))
            << ::testing::PrintToString(requests_since(from));
        ASSERT_TRUE(wait_run_over());
    }
}

// Keys typed while a run speaks, before its INPUT has said its prompt, are
// the answer's: the letter that cuts the prompt, or the PRINT before it, is
// not lost, and an Enter among them ends the answer.
struct AnswerTypedAhead {
    const char* name;
    const char* before;  // the program's lines before the INPUT
    const char* cut;     // what is being said when the keys come
    bool enter_with_letters;
};

void PrintTo(const AnswerTypedAhead& c, std::ostream* os) { *os << c.name; }

const char kNameInput[] = "10 INPUT \"PLEASE TYPE YOUR FULL NAME\";N$\n20 PRINT \"HI \";N$\n";

const AnswerTypedAhead kAnswersTypedAhead[] = {
    {"ThePrompt", "", "PLEASE TYPE YOUR FULL NAME", true},
    {"APrintBefore", "5 PRINT \"WELCOME TO THE NAME PROGRAM\"\n", "WELCOME TO THE NAME PROGRAM", true},
    {"APrintBeforeWithEnterAfterThePrompt", "5 PRINT \"WELCOME TO THE NAME PROGRAM\"\n",
     "WELCOME TO THE NAME PROGRAM", false},
};

class InputAnswerTypedAheadTest : public ProgramInputTest, public ::testing::WithParamInterface<AnswerTypedAhead> {};

TEST_P(InputAnswerTypedAheadTest, LettersTypedWhileTheRunSpeaksBeginTheAnswer) {
    const AnswerTypedAhead& c = GetParam();
    voice_ms_per_char = 40.0;
    const std::size_t from = start(std::string(c.before) + kNameInput);
    ASSERT_TRUE(wait_for_spoken(c.cut)) << state();
    ASSERT_TRUE(frame->runs().interpreter_is_running().load());
    type_text("BOB");
    if (c.enter_with_letters) {
        press_key(WXK_RETURN);
    } else {
        ASSERT_TRUE(wait_asked("PLEASE TYPE YOUR FULL NAME")) << state();
        EXPECT_TRUE(pump_until([&] { return field() == "BOB"; })) << state();
        press_key(WXK_RETURN);
    }
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 HI BOB")) << state();
    // The screen shows what the speech worker took once its posted writes have run.
    EXPECT_TRUE(pump_until([&] {
        return output_text().find("PLEASE TYPE YOUR FULL NAMEBOB\nHI BOB\n") != std::string::npos;
    })) << state();
    ASSERT_TRUE(wait_run_over());
}

INSTANTIATE_TEST_SUITE_P(Cutting, InputAnswerTypedAheadTest, ::testing::ValuesIn(kAnswersTypedAhead),
                         [](const ::testing::TestParamInfo<AnswerTypedAhead>& info) { return info.param.name; });

}  // namespace
}  // namespace tolvan::testing
