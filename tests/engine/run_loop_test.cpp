// The run loop: start checks, the end of a run and its reason, error
// messages and ON ERROR GOTO, the power strobe, pacing, stop, CONT and pause.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/run_thread.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/basic_line.h"
#include "language/lang.h"

namespace tolvan {
namespace test {
// Stands in the namespace of RunningStateRecord so that argument-dependent lookup finds it. The
// comparison of whole vectors inside std::vector and gtest would not see an operator declared in
// the unnamed namespace below.
bool operator==(const RunningStateRecord& a, const RunningStateRecord& b) {
    return a.running == b.running && a.reason == b.reason;
}
}  // namespace test
namespace {

using namespace std::chrono_literals;
using test::RunningStateRecord;

// Numbers the lines from 1 without gaps, so line n has index n-1 in the program: a count of 2 with
// "A=A+1" gives "1 A=A+1" and "2 A=A+1".
std::string repeated_lines(int count, const std::string& statement) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + " " + statement + "\n";
    return text;
}

// A start report carries no reason. Since the comparison covers the reason too, a start report
// with any text in it would not equal this record.
const RunningStateRecord STARTED{true, std::nullopt};
RunningStateRecord ended_with(const char* reason) { return RunningStateRecord{false, std::string(reason)}; }

// gtest builds a new fixture for each test, so `host` starts without program, variables or
// recorded calls. Tests that need another configuration, or a second clean start, make their own
// TestHost.
class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare whole message texts, so the language has to be fixed before anything
        // runs.
        set_language("en");
        test::use_run_loop(host);
    }
    TolvanInterpreter& interp() { return host.interp(); }
    // Waits until the recording satisfies `ready` (or a second passes).
    template <class Pred>
    bool wait_for(test::TestHost& h, Pred ready) {
        // A thousand tries with a sleep of at least 1 ms each: the limit is a second or somewhat
        // more, never less. A false result lets the caller fail instead of hanging on a run that
        // makes no progress.
        for (int i = 0; i < 1000; ++i) {
            if (ready(h.recording())) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    test::TestHost host;
};

// With no lines to run the loop refuses to start. The false result is the only sign of it: no
// start report, no end report and no output, so a window never sees a run flicker on and off.
TEST_F(RunLoopTest, AnEmptyProgramReturnsAtOnceWithoutACallback) {
    interp().reset();
    EXPECT_FALSE(interp().run_execution_loop());
    EXPECT_EQ(host.recording().total_calls(), 0u);
    EXPECT_FALSE(interp().is_running_);
}

TEST_F(RunLoopTest, AProgramThatRunsPastItsLastLineEnds) {
    const auto result = host.run_program("10 PRINT 1\n20 A=2: PRINT A;\n30 PRINT \"X\"");
    ASSERT_TRUE(result.finished);
    EXPECT_FALSE(result.error);
    const auto rec = host.recording();
    EXPECT_EQ(test::screen_text(rec), " 1\n 2X\n");
    EXPECT_EQ(rec.running_states, (std::vector<RunningStateRecord>{STARTED, ended_with("ended")}));
    EXPECT_EQ(interp().get_termination_reason(), std::optional<std::string>("ended"));
    EXPECT_FALSE(interp().cont_is_possible);
    EXPECT_FALSE(interp().is_running_);
    // The index counts lines from 0, so 3 is one past the last of the three lines. That position,
    // not a cleared index, is what a normal end leaves behind.
    EXPECT_EQ(interp().current_line_idx, 3);
}

struct ErrorCase {
    const char* program;
    const char* message;
};

// Runs the case's program to its end and checks that its last output is the
// case's error report; returns the recording for further checks.
test::Recording run_error_case(test::TestHost& h, const ErrorCase& c) {
    // Uses EXPECT only, because the ASSERT macros return without a value and do not compile in a
    // function that returns a recording. Hence also the check for empty outputs before back(),
    // which is undefined on an empty vector.
    test::use_run_loop(h);
    EXPECT_TRUE(h.run_program(c.program).finished) << c.program;
    test::Recording rec = h.recording();
    EXPECT_FALSE(rec.outputs.empty()) << c.program;
    if (!rec.outputs.empty()) {
        EXPECT_EQ(rec.outputs.back().text, c.message) << c.program;
    }
    return rec;
}

TEST_F(RunLoopTest, StatementErrorsEndTheRunWithTheLineAndTheMessage) {
    // Each program fails in a different place: evaluating, recognising the first word, jumping,
    // indexing. The unknown word is reported in capitals even when typed as "prnt", and the text
    // for OFF ends in a blank because nothing follows the word.
    const ErrorCase cases[] = {
        {"10 PRINT 1/0", "ERROR on line 10: Division by zero."},
        {"5 PRINT 1\n10 PRNT 5", "ERROR on line 10: Unknown command or syntax error: 'PRNT'"},
        {"7 A=1: B=2: prnt 5", "ERROR on line 7: Unknown command or syntax error: 'PRNT'"},
        {"20 OFF", "ERROR on line 20: Unknown command: OFF "},
        {"30 GOSUB 999", "ERROR on line 30: Line 999 for GOSUB does not exist."},
        {"40 X(11)=1", "ERROR on line 40: Index 11 is out of range for the last dimension (0-10)."},
    };
    for (const ErrorCase& c : cases) {
        // A new host for each case keeps the exact list of running states down to one start and
        // one end.
        test::TestHost h;
        const test::Recording rec = run_error_case(h, c);
        // The failure has already been recorded by run_error_case. Going on would call back() on
        // an empty vector.
        if (rec.outputs.empty()) continue;
        EXPECT_EQ(rec.outputs.back().options.pitch_period, 56) << c.program;
        EXPECT_EQ(rec.running_states, (std::vector<RunningStateRecord>{STARTED, ended_with("error")})) << c.program;
        EXPECT_FALSE(h.interp().cont_is_possible) << c.program;
    }
}

TEST_F(RunLoopTest, AnErrorTrapContinuesAtItsLineWithoutAMessage) {
    host.load_program_text("10 PRINT 1/0\n20 PRINT \"SKIPPED\"\n100 PRINT \"TRAPPED\"");
    interp().on_error_goto_line = 100;
    ASSERT_TRUE(host.run().finished);
    auto rec = host.recording();
    EXPECT_EQ(test::output_texts(rec), std::vector<std::string>{"TRAPPED"});
    EXPECT_EQ(rec.running_states.back(), ended_with("ended"));
    EXPECT_EQ(interp().on_error_goto_line, 100);

    // A trap whose line does not exist reports the error as if there were none.
    test::TestHost h;
    test::use_run_loop(h);
    h.load_program_text("10 PRINT 1/0");
    h.interp().on_error_goto_line = 100;
    ASSERT_TRUE(h.run().finished);
    EXPECT_EQ(test::output_texts(h.recording()), std::vector<std::string>{"ERROR on line 10: Division by zero."});
}

TEST_F(RunLoopTest, AHandlerThatAlwaysFailsRunsUntilStopped) {
    host.load_program_text("10 PRINT 1/0\n100 PRINT 1/0");
    interp().on_error_goto_line = 100;
    const auto result = host.run(300ms);
    EXPECT_FALSE(result.finished);
    const auto rec = host.recording();
    EXPECT_TRUE(rec.outputs.empty());
    EXPECT_EQ(rec.running_states.back(), ended_with("interrupted"));
}

// OUT 184,0 leaves the statement as a BasicShutdown exception. The loop must not treat it as a
// BASIC error: no message appears, the reason is "ended", and the quit callback is called exactly
// once.
TEST_F(RunLoopTest, ThePowerStrobeEndsTheRunAndQuits) {
    ASSERT_TRUE(host.run_program("10 OUT 184,0\n20 PRINT \"NEVER\"").finished);
    const auto rec = host.recording();
    EXPECT_TRUE(rec.outputs.empty());
    EXPECT_EQ(rec.quit_calls, 1);
    EXPECT_EQ(rec.running_states, (std::vector<RunningStateRecord>{STARTED, ended_with("ended")}));
}

TEST_F(RunLoopTest, AStartLinePastTheEndIsRefusedWhileTheWindowMarksARun) {
    host.load_program_text("10 PRINT 1\n20 PRINT 2");
    // Two lines have the indexes 0 and 1, so 2 is the first one past the end. Note that
    // `is_running`, set here, and `is_running_`, checked in other tests, are separate members.
    interp().current_line_idx = 2;
    interp().is_running = true;
    EXPECT_FALSE(interp().run_execution_loop());
    auto rec = host.recording();
    EXPECT_EQ(test::output_texts(rec), std::vector<std::string>{"Error: Target line does not exist."});
    EXPECT_TRUE(rec.running_states.empty());

    // Without the window's mark (a continuation after END) the run starts
    // and ends at once.
    interp().is_running = false;
    EXPECT_TRUE(interp().run_execution_loop());
    rec = host.recording();
    EXPECT_EQ(rec.running_states, (std::vector<RunningStateRecord>{STARTED, ended_with("ended")}));
    // The one output is still the message from the refused start; the second start adds nothing.
    EXPECT_EQ(rec.outputs.size(), 1u);
}

// At 40,000 steps a second, 20,000 one-step lines need 0.5 s. Only this lower bound is checked,
// because a busy machine can make the run slower but not faster. The 30 s limit only guards
// against a hang.
TEST_F(RunLoopTest, PacingHoldsARunToFortyThousandStepsASecond) {
    test::TestHost h(test::TestHost::Config{.with_memory = false});
    test::use_run_loop(h, true);
    h.load_program_text(repeated_lines(20000, "A=A+1"));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(h.run(30s).finished);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took.count(), 0.5);
    // A starts unset, counts as 0 and grows by 1 on each line, so 20000 proves that pacing neither
    // dropped nor repeated a step.
    EXPECT_EQ(std::get<double>(h.interp().scalar_vars.at("A")), 20000.0);
    std::printf("20000 paced steps took %.3f s\n", took.count());
}

TEST_F(RunLoopTest, StopFromAnotherThreadEndsTheRunAndContContinuesAfterIt) {
    test::TestHost h(test::TestHost::Config{.with_memory = false});
    test::use_run_loop(h, true);
    std::string program;
    // Line n prints n, and the semicolon keeps it to one output per line. Output i, counted from
    // 0, must therefore read i+1, which lets the checks below tell which lines ran and in what
    // order.
    for (int i = 1; i <= 20000; ++i) program += std::to_string(i) + " PRINT " + std::to_string(i) + ";\n";
    h.load_program_text(program);
    TolvanInterpreter& in = h.interp();
    std::thread runner = start_run_thread(in, RunEntry::Run);
    // Pacing stretches the program over at least half a second, so after 100 outputs there is
    // still plenty left for the stop to cut off.
    ASSERT_TRUE(wait_for(h, [](const test::Recording& r) { return r.outputs.size() >= 100; }));
    in.stop();
    // The join comes before the members of the interpreter are read: after it the run thread no
    // longer writes to them.
    runner.join();

    auto rec = h.recording();
    EXPECT_EQ(rec.running_states, (std::vector<RunningStateRecord>{STARTED, ended_with("interrupted")}));
    EXPECT_TRUE(in.cont_is_possible);
    EXPECT_TRUE(in.external_interrupt);
    const auto printed_before = static_cast<std::int64_t>(rec.outputs.size());
    ASSERT_LT(printed_before, 20000);
    // A line that the stop interrupted is not counted as done: CONT runs it again.
    const std::int64_t resume_idx = in.current_line_idx.value_or(-1);
    EXPECT_TRUE(resume_idx == printed_before || resume_idx == printed_before - 1) << resume_idx;

    // Pacing has done its work once the stop has landed, so the remaining lines run at full speed.
    in.run_pacing_enabled = false;
    runner = start_run_thread(in, RunEntry::Continue);
    runner.join();
    rec = h.recording();
    EXPECT_EQ(rec.running_states.back(), ended_with("ended"));
    EXPECT_FALSE(in.cont_is_possible);
    ASSERT_EQ(static_cast<std::int64_t>(rec.outputs.size()), printed_before + 20000 - resume_idx);
    for (std::int64_t i = 0; i < printed_before; ++i)
        ASSERT_EQ(rec.outputs[static_cast<std::size_t>(i)].text, " " + std::to_string(i + 1)) << i;
    // The first continued line, resume_idx+1, sits at index printed_before, right behind the
    // outputs of the first part.
    for (std::int64_t line = resume_idx + 1; line <= 20000; ++line)
        ASSERT_EQ(rec.outputs[static_cast<std::size_t>(printed_before + line - resume_idx - 1)].text,
                  " " + std::to_string(line));
}

TEST_F(RunLoopTest, APausedRunTakesAtMostFiveStepsMoreAndStopWakesIt) {
    test::TestHost h(test::TestHost::Config{.with_memory = false});
    test::use_run_loop(h, true);
    h.load_program_text(repeated_lines(20000, "PRINT 1;"));
    TolvanInterpreter& in = h.interp();
    std::thread runner = start_run_thread(in, RunEntry::Run);
    ASSERT_TRUE(wait_for(h, [](const test::Recording& r) { return r.outputs.size() >= 50; }));
    // A cleared event means paused, a set one means running. The count is taken after clearing, so
    // `later - at_pause` holds just the steps that were still under way.
    h.pause_event().clear();
    const std::size_t at_pause = h.recording().outputs.size();
    std::this_thread::sleep_for(100ms);
    const std::size_t later = h.recording().outputs.size();
    EXPECT_LE(later - at_pause, 5u);
    // The second wait tells a halted run from one that is merely slow: the count may not move at
    // all any more.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(h.recording().outputs.size(), later);

    // The run thread is blocked on the pause event here. stop() has to set that event as well, or
    // the join would wait forever, and the woken loop must end without printing once more.
    in.stop();
    runner.join();
    EXPECT_TRUE(h.pause_event().is_set());
    EXPECT_EQ(h.recording().running_states.back(), ended_with("interrupted"));
    EXPECT_EQ(h.recording().outputs.size(), later);
}

TEST_F(RunLoopTest, ARunAfterAnInterruptedOneEndsNormally) {
    host.load_program_text("10 PRINT 1");
    // Stopping with no run in progress still leaves the marks of an interruption behind. The next
    // run has to clear them at its start, or it would end at once as "interrupted".
    interp().stop();
    EXPECT_TRUE(interp().cont_is_possible);
    interp().current_line_idx = 0;
    ASSERT_TRUE(host.run().finished);
    EXPECT_EQ(host.recording().running_states.back(), ended_with("ended"));
    EXPECT_FALSE(interp().cont_is_possible);
}

// Each marker is given a value first, so that the checks prove the clearing. A marker that
// survived would make a later line begin at the wrong statement. The reason is set even though no
// run was going on.
TEST_F(RunLoopTest, StopClearsTheContinuationStateOfItsOwnThread) {
    interp().last_jump_from_next = true;
    interp().resume_from_cmd_index = 3;
    interp().then_context = ThenContext{};
    interp().then_context_stack.push_back(ThenContext{});
    interp().stop();
    EXPECT_FALSE(interp().last_jump_from_next);
    EXPECT_FALSE(interp().resume_from_cmd_index.has_value());
    EXPECT_FALSE(interp().then_context.has_value());
    EXPECT_TRUE(interp().then_context_stack.empty());
    EXPECT_EQ(interp().get_termination_reason(), std::optional<std::string>("interrupted"));
    EXPECT_FALSE(interp().is_running_);
}

TEST_F(RunLoopTest, RunProgramInstallsAndRunsFromTheFirstLine) {
    test::TestHost h;
    // A stale index far past the end: run_program has to set it back to the first line. The lines
    // are also given out of order, and "A" before "B" shows that they run by number.
    h.interp().current_line_idx = 7;
    h.interp().run_program(text_to_lines("20 PRINT \"B\"\n10 PRINT \"A\""));
    EXPECT_EQ(test::output_texts(h.recording()), (std::vector<std::string>{"A", "B"}));
}

TEST_F(RunLoopTest, ASmallProgramMixingStatementsPrintsWhatItShould) {
    const char* program =
        "10 DEF FNS(X)=X*X\n"
        "20 FOR I=1 TO 3\n"
        "30 PRINT I,FNS(I);\n"
        "40 PRINT TAB(20);-I\n"
        "50 NEXT I\n"
        "60 GOSUB 100: PRINT \"BACK\"\n"
        "70 A$=\"AB\": LPRINT A$;SPC(2);LEN(A$)\n"
        "80 PRINT 10/4;\"X\";-0.5\n"
        "90 END\n"
        "100 PRINT \"SUB\": RETURN\n";
    ASSERT_TRUE(host.run_program(program).finished);
    const auto rec = host.recording();
    EXPECT_EQ(test::screen_text(rec),
              " 1       1         -1\n"
              " 2       4         -2\n"
              " 3       9         -3\n"
              "SUB\n"
              "BACK\n"
              " 2.5X-0.5\n");
    // LPRINT goes to its own callback and leaves no trace on the screen. The three blanks are two
    // from SPC(2) and one in front of the positive number.
    EXPECT_EQ(rec.lprints, (std::vector<std::pair<std::string, bool>>{{"AB   2", true}}));
    EXPECT_EQ(rec.running_states.back(), ended_with("ended"));
}

TEST_F(RunLoopTest, AnyErrorOfAThenStepIsReportedWithTheLineOfItsIf) {
    // The failing statement lies inside a branch: first in THEN, then after a colon behind THEN,
    // then in ELSE. An output of an earlier statement may come first, so the helper looks at the
    // last output only.
    const ErrorCase cases[] = {
        {"5 PRINT 0\n10 IF 1 THEN PRINT 1/0", "ERROR on line 10: Division by zero."},
        {"10 IF 1 THEN PRINT 1: GOSUB 999", "ERROR on line 10: Line 999 for GOSUB does not exist."},
        {"10 IF 0 THEN PRINT 1 ELSE PRNT", "ERROR on line 10: Unknown command or syntax error: 'PRNT'"},
    };
    for (const ErrorCase& c : cases) {
        test::TestHost h;
        const test::Recording rec = run_error_case(h, c);
        ASSERT_FALSE(rec.running_states.empty()) << c.program;
        EXPECT_EQ(rec.running_states.back(), ended_with("error")) << c.program;
    }
}

TEST_F(RunLoopTest, TheThreadEntryCatchesWhatLeavesTheLoop) {
    host.load_program_text("10 PRINT 1");
    // Throws only on the end report, when the program itself has already run without an error.
    interp().set_running_state_callback = [](bool running, const std::optional<std::string>&) {
        if (!running) throw std::runtime_error("window gone");
    };
    RunOutcome outcome;
    std::thread runner = start_run_thread(interp(), RunEntry::Run, [&](const RunOutcome& o) { outcome = o; });
    // `outcome` is written on the run thread through a reference, so it may only be read after the
    // join.
    runner.join();
    // An exception does not undo the start: `started` and `error` are both set, and the running
    // flag is cleared all the same.
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.error, std::optional<std::string>("window gone"));
    EXPECT_FALSE(interp().is_running_);

    // A failing start report still ends the run.
    interp().set_running_state_callback = [](bool running, const std::optional<std::string>&) {
        if (running) throw std::runtime_error("no window");
    };
    // Goes back to the only line, which the first run has already passed.
    interp().current_line_idx = 0;
    outcome = run_on_this_thread(interp(), RunEntry::Run);
    EXPECT_EQ(outcome.error, std::optional<std::string>("no window"));
    EXPECT_FALSE(interp().is_running_);
    EXPECT_EQ(interp().get_termination_reason(), std::optional<std::string>("ended"));

    // Without a program the start is refused before any report. The outcome tells this apart from
    // a failure: not started, but no error either.
    interp().reset();
    outcome = run_on_this_thread(interp(), RunEntry::Run);
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.error);
}

}  // namespace
}  // namespace tolvan
