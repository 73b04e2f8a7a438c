// Keys typed while a program's last words are said: the program never reads
// them, so once the run is over they are the input field's, in order, as a
// terminal keeps what was typed ahead; a line ended with Enter among them
// runs after the end's own words. Keys the program read stay its own, and
// keys typed before the stop key were the stopped program's.
#include <chrono>
#include <optional>
#include <string>

#include "window/support/program_run_fixture.h"
#include "console/output_area.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

const std::string kFox = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";

class RunEndTypeAheadTest : public ProgramRunFixture {
protected:
    // A voice at a person's rate, so that keys come while the words go on.
    void open_slow() {
        voice_ms_per_char = 40.0;
        open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
        frame->input_field->SetFocus();
    }
    // The index of the first request since `from` that begins with `prefix`.
    std::optional<std::size_t> find_since(std::size_t from, const std::string& prefix) const {
        const std::vector<std::string> all = requests();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].rfind(prefix, 0) == 0) return i;
        return std::nullopt;
    }
    // Runs `program` until its keys go to the window; returns the mark
    // taken before the run.
    std::size_t run_with_window_keys(const std::string& program) {
        set_program(program);
        const std::size_t from = mark();
        frame->runs().run_program();
        EXPECT_TRUE(wait_loop_running());
        EXPECT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
        return from;
    }
    bool wait_begun(std::size_t from, const std::string& prefix) {
        return pump_until([&] { return find_since(from, prefix).has_value(); });
    }
    // Types a line with a slip taken back by Backspace, then Enter, then
    // the start of another line.
    void type_ahead() {
        type_text("PRINTX");
        press_key(WXK_BACK);
        type_text(" 7");
        press_key(WXK_RETURN);
        type_text("LI");
    }
    std::string state() const { return ::testing::PrintToString(requests()) + "\n" + output_text() + "|" + field(); }
};

TEST_F(RunEndTypeAheadTest, KeysTypedAsTheLastWordsAreSaidGoToTheFieldAndTheirLineRunsAfterTheEnd) {
    struct Case {
        const char* name;
        std::string program;
        std::string last_words;  // the request the keys come during
        std::string end_words;
    };
    const Case cases[] = {
        {"error", "10 A$=\"" + kFox + "\"\n20 DIM B(5)\n30 B(A$)=1", "SPEAK_BLOCKING@56 ERROR on line 30:",
         "SPEAK_BLOCKING@56 Ready"},
        {"long PRINT", "10 PRINT \"" + kFox + "\"", "SPEAK_BLOCKING@56 " + kFox, "SPEAK_BLOCKING@56 Ready"},
        {"STOP", "10 PRINT \"" + kFox + "\"\n20 STOP", "SPEAK_BLOCKING@56 " + kFox,
         purge("Program interrupted at line 20. Ready")},
        // Nothing said to cut: every key, Enter too, comes before the end.
        {"quiet loop", "10 PRINT \"GO\"\n20 FOR J=1 TO 30000\n30 NEXT J", "SPEAK_BLOCKING@56 GO", "SPEAK_BLOCKING@56 Ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_slow();
        set_program(c.program);
        const std::size_t from = mark();
        frame->runs().run_program();
        ASSERT_TRUE(wait_begun(from, c.last_words)) << state();
        ASSERT_TRUE(frame->runs().interpreter_is_running().load()) << "the keys must come during the run";
        type_ahead();
        ASSERT_TRUE(wait_run_over());
        ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 7")) << state();
        // The end's words first, then the line's answer; no line of letters lost.
        const std::optional<std::size_t> end = find_since(from, c.end_words);
        ASSERT_TRUE(end) << state();
        EXPECT_LT(*end, *find_since(from, "SPEAK_BLOCKING@56 7")) << state();
        EXPECT_EQ(find_since(from, "SPEAK_BLOCKING@56 ERROR: "), std::nullopt) << state();
        const std::string shown_tail = "Ready\nPRINT 7\n 7\nReady\n";
        EXPECT_TRUE(pump_until([&] {
            const std::string shown = output_text();
            return shown.size() >= shown_tail.size() &&
                   shown.compare(shown.size() - shown_tail.size(), shown_tail.size(), shown_tail) == 0;
        })) << state();
        EXPECT_TRUE(pump_until([&] { return field() == "LI" && focused(frame->input_field); })) << state();
        close_window();
    }
}

// RUN typed as the last words are said: the first run's "Ready" is heard
// before the new run's "Running" and its output, not taken for its end.
TEST_F(RunEndTypeAheadTest, ARunTypedAsTheLastWordsAreSaidIsHeardAfterTheEndBefore) {
    voice_ms_per_char = 40.0;
    open_ready();
    frame->input_field->SetFocus();
    set_program("10 PRINT \"LINE ONE\"\n20 PRINT \"" + kFox + "\"");
    frame->runs().run_program();
    ASSERT_TRUE(wait_begun(0, "SPEAK_BLOCKING@56 " + kFox)) << state();
    const std::size_t cut = mark();
    type_text("RUN");
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_begun(cut, "SPEAK_BLOCKING@56 LINE ONE")) << state();
    const std::optional<std::size_t> end = find_since(cut, "SPEAK_BLOCKING@56 Ready");
    ASSERT_TRUE(end) << state();
    EXPECT_LT(*end, *find_since(cut, "SPEAK_BLOCKING@56 Running")) << state();
    ASSERT_TRUE(wait_run_over());
}

// Typing on at a person's pace as the run ends: the end is said while the
// user still types, not once they stop, and no letter is lost.
TEST_F(RunEndTypeAheadTest, TheEndIsSaidWhileTheUserTypesOn) {
    // A letter's echo takes about as long as the pause to the next key.
    voice_ms_per_char = 100.0;
    open_ready([](Settings& s) { s["announce_running_on_start"] = false; });
    frame->input_field->SetFocus();
    set_program("10 PRINT \"" + kFox + "\"");
    frame->runs().run_program();
    ASSERT_TRUE(wait_begun(0, "SPEAK_BLOCKING@56 " + kFox)) << state();
    const std::string letters = "ABCDEFGHIJ";
    for (char letter : letters) {
        type_text(std::string(1, letter));
        pump_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_begun(0, purge("J"))) << state();
    const std::optional<std::size_t> end = find_since(0, "SPEAK_BLOCKING@56 Ready");
    ASSERT_TRUE(end) << state();
    EXPECT_LT(*end, *find_since(0, purge("J"))) << state();
    EXPECT_TRUE(pump_until([&] { return field() == letters; })) << state();
}

TEST_F(RunEndTypeAheadTest, AKeyTheProgramReadIsItsOwnAndOnlyTheKeysAfterItGoToTheField) {
    open_slow();
    const std::size_t from =
        run_with_window_keys("10 A$=KEY$:IF A$=\"\" THEN 10\n20 PRINT \"GOT \";A$;\" " + kFox + "\"");
    type_text("Q");
    ASSERT_TRUE(wait_begun(from, "SPEAK_BLOCKING@56 GOT Q")) << state();
    type_ahead();
    ASSERT_TRUE(wait_run_over());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 7")) << state();
    EXPECT_TRUE(pump_until([&] { return field() == "LI"; })) << state();
    EXPECT_EQ(output_text().find("QPRINT"), std::string::npos) << state();
}

TEST_F(RunEndTypeAheadTest, KeysTypedBeforeTheStopKeyWereTheStoppedProgramsOwn) {
    open_slow();
    run_with_window_keys("10 GOTO 10");
    type_text("AB");
    ASSERT_TRUE(pump_until([&] { return frame->keyboard().key_buffered(); }));
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(field(), "");
}

}  // namespace
}  // namespace tolvan::testing
