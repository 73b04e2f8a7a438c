// A stop that comes while a statement waits (INPUT for its line, PRINT for
// its speech, BEEP for its sound) ends the run or the typed line there: no
// further statement of the line runs, and a run ends as interrupted. The
// window's wake-ups without a stop (a change of mode, the close) end INPUT
// with fewer answers than variables, and the run stops there as well.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::output_texts;
using Texts = std::vector<std::string>;

// Each start and end of a run the interpreter reported: "start", or "end"
// with its reason.
Texts run_states(const test::Recording& recording) {
    Texts out;
    for (const test::RunningStateRecord& r : recording.running_states)
        out.push_back(r.running ? "start" : "end " + r.reason.value_or("(none)"));
    return out;
}

// The window stops a run from its own thread while the run's thread waits.
void stop_from_another_thread(TolvanInterpreter& interp) {
    std::thread([&interp] { interp.stop(); }).join();
}

// How the wait of an INPUT statement ends without a line.
enum class InputEnd {
    interrupt,  // Shift+F1: the interpreter is stopped, then the wait ends
    wake_only,  // a change of mode or the close: the wait ends, nothing is stopped
};

class StopWhileWaitingTest : public ::testing::Test {
protected:
    StopWhileWaitingTest() {
        set_language("en");
        test::use_run_loop(host);
    }

    // INPUT answers `given` of its variables, then its wait ends without a line.
    void input_ends(InputEnd how, Texts given = {}) {
        host.interp().input_callback = [this, how, given](const std::optional<std::string>&,
                                                          const std::vector<InputVarDescriptor>&) {
            ++input_calls;
            if (how == InputEnd::interrupt) stop_from_another_thread(host.interp());
            return given;
        };
    }

    void run(const std::string& program) {
        const test::RunResult result = host.run_program(program, std::chrono::seconds(20));
        ASSERT_TRUE(result.finished) << program;
        ASSERT_FALSE(result.error) << *result.error;
    }

    Texts outputs() const { return output_texts(host.recording()); }
    Texts states() const { return run_states(host.recording()); }

    test::TestHost host;
    int input_calls = 0;
    Texts printed;
};

struct InputStopCase {
    const char* program;
    InputEnd how;
    std::int64_t resume_line_idx;  // where CONT goes on: the INPUT's line, asked again
};

TEST_F(StopWhileWaitingTest, InputEndedWithoutALineEndsTheRunThereAsInterrupted) {
    const InputStopCase cases[] = {
        {"10 INPUT A$: PRINT \"STILL RUNNING\": A=ASC(A$)\n20 PRINT \"NEXT LINE\"\n", InputEnd::interrupt, 0},
        {"10 INPUT A$: PRINT \"STILL RUNNING\": A=ASC(A$)\n20 PRINT \"NEXT LINE\"\n", InputEnd::wake_only, 0},
        {"10 INPUT A$: PRINT \"AFTER\": GOTO 10\n", InputEnd::interrupt, 0},
        {"10 INPUT A$: PRINT \"AFTER\": GOTO 10\n", InputEnd::wake_only, 0},
        {"10 PRINT \"BEFORE\";: INPUT A$: PRINT \"AFTER\"\n", InputEnd::wake_only, 0},
        // A THEN part runs a statement at a time; the IF's line is asked again.
        {"10 REM\n20 IF 1 THEN INPUT A$: PRINT \"AFTER\"\n30 PRINT \"NEXT LINE\"\n", InputEnd::interrupt, 1},
        {"10 REM\n20 IF 1 THEN INPUT A$: PRINT \"AFTER\"\n30 PRINT \"NEXT LINE\"\n", InputEnd::wake_only, 1},
    };
    for (const InputStopCase& c : cases) {
        SCOPED_TRACE(c.program);
        host.interp().reset();
        input_calls = 0;
        const std::size_t outputs_before = outputs().size();
        const std::size_t states_before = states().size();
        input_ends(c.how);
        run(c.program);
        EXPECT_EQ(input_calls, 1);
        const Texts all = outputs();
        const Texts printed(all.begin() + static_cast<std::ptrdiff_t>(outputs_before), all.end());
        const bool prints_before = std::string(c.program).find("BEFORE") != std::string::npos;
        EXPECT_EQ(printed, prints_before ? Texts{"BEFORE"} : Texts{});
        const Texts all_states = states();
        EXPECT_EQ(Texts(all_states.begin() + static_cast<std::ptrdiff_t>(states_before), all_states.end()),
                  (Texts{"start", "end interrupted"}));
        EXPECT_TRUE(host.interp().cont_is_possible);
        EXPECT_EQ(host.interp().current_line_idx, std::optional<std::int64_t>(c.resume_line_idx));
        EXPECT_FALSE(host.interp().is_running_);
    }
}

// The answers taken before the stop are stored; the other variables keep
// their values.
TEST_F(StopWhileWaitingTest, AnswersGivenBeforeTheStopAreStored) {
    for (const InputEnd how : {InputEnd::interrupt, InputEnd::wake_only}) {
        host.interp().reset();
        input_ends(how, {"Ann"});
        run("10 B$=\"kept\": INPUT A$, B$: PRINT \"AFTER\"\n");
        EXPECT_EQ(host.interp().scalar_vars.at("A$"), BasicValue(std::string("Ann")));
        EXPECT_EQ(host.interp().scalar_vars.at("B$"), BasicValue(std::string("kept")));
        EXPECT_EQ(host.interp().get_termination_reason(), std::optional<std::string>("interrupted"));
    }
    EXPECT_TRUE(outputs().empty());
}

TEST_F(StopWhileWaitingTest, ATypedInputEndedWithoutALineRunsNothingMoreOfTheLine) {
    for (const InputEnd how : {InputEnd::interrupt, InputEnd::wake_only}) {
        input_ends(how);
        host.interp().run_command("INPUT A$: PRINT \"AFTER\": A=ASC(A$)");
        EXPECT_TRUE(outputs().empty());
        EXPECT_FALSE(host.interp().is_running_);
        // A typed line never makes CONT possible.
        EXPECT_FALSE(host.interp().cont_is_possible);
    }
    EXPECT_EQ(input_calls, 2);
    // A FOR loop of the typed line is left as well.
    input_ends(InputEnd::interrupt);
    host.interp().run_command("FOR I=1 TO 3: INPUT A$: PRINT I: NEXT I");
    EXPECT_EQ(input_calls, 3);
    EXPECT_TRUE(outputs().empty());
    // The next typed line runs as usual.
    host.interp().run_command("PRINT \"NEXT COMMAND\"");
    EXPECT_EQ(outputs(), Texts{"NEXT COMMAND"});
}

// The window speaks a PRINT before the statement returns: a stop during
// that speech ends the line with it.
TEST_F(StopWhileWaitingTest, AStopWhilePrintIsSpokenRunsNothingMoreOfTheLine) {
    host.interp().output_callback = [this](const std::string& text, const OutputOptions&) {
        printed.push_back(text);
        if (text == "FIRST") stop_from_another_thread(host.interp());
    };
    run("10 PRINT \"FIRST\": PRINT \"SECOND\"\n20 PRINT \"THIRD\"\n");
    EXPECT_EQ(printed, Texts{"FIRST"});
    EXPECT_EQ(states().back(), "end interrupted");

    printed.clear();
    host.interp().run_command("PRINT \"FIRST\": PRINT \"SECOND\"");
    EXPECT_EQ(printed, Texts{"FIRST"});
}

TEST_F(StopWhileWaitingTest, AStopWhileASoundPlaysRunsNothingMoreOfTheLine) {
    test::TestHost::Config config;
    config.sound_delay = std::chrono::milliseconds(300);
    test::TestHost slow(config);
    test::use_run_loop(slow);
    std::thread stopper([&slow] {
        // The stop comes once the sound worker has the BEEP.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (slow.recording().sound_kinds.empty() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        slow.interp().stop();
    });
    const test::RunResult result = slow.run_program("10 BEEP: PRINT \"AFTER\"\n20 PRINT \"NEXT LINE\"\n");
    stopper.join();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(slow.recording().sound_kinds, Texts{"BEEP"});
    EXPECT_TRUE(output_texts(slow.recording()).empty());
    EXPECT_EQ(run_states(slow.recording()).back(), "end interrupted");
}

// A run that is not stopped goes on after INPUT as before.
TEST_F(StopWhileWaitingTest, AnAnsweredInputGoesOnWithTheLine) {
    host.add_input_answers({"A"});
    run("10 INPUT A$: PRINT \"STILL RUNNING\": PRINT ASC(A$)\n");
    EXPECT_EQ(outputs(), (Texts{"STILL RUNNING", " 65"}));
    EXPECT_EQ(states().back(), "end ended");
}

}  // namespace
}  // namespace tolvan
