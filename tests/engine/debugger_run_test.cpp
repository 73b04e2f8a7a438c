// Breakpoints, single steps and watched variables in whole program runs
// through the run loop, with CONT as the window starts it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/interpreter.h"
#include "engine/run_thread.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::TestHost;

class DebuggerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        test::use_run_loop(host);
    }

    TolvanInterpreter& in() { return host.interp(); }

    void load(const std::string& text) { host.load_program_text(text); }

    // A run from the current line, or a continuation, on a thread of its own.
    void start(RunEntry entry) {
        host.run_entry = [entry](TolvanInterpreter& interp) {
            const RunOutcome outcome = run_on_this_thread(interp, entry);
            if (outcome.error) throw std::runtime_error(*outcome.error);
        };
        const test::RunResult result = host.run();
        ASSERT_TRUE(result.finished);
        ASSERT_FALSE(result.error) << *result.error;
    }
    void run_from_start() {
        in().current_line_idx = 0;
        start(RunEntry::Run);
    }
    void cont() {
        ASSERT_TRUE(in().cont_is_possible);
        start(RunEntry::Continue);
    }
    // The window's single step: CONT when possible, else a fresh run.
    void step() {
        in().step_mode = true;
        if (in().cont_is_possible)
            cont();
        else
            run_from_start();
    }

    double number(const std::string& key) {
        auto it = in().scalar_vars.find(key);
        return it == in().scalar_vars.end() ? -1.0 : as_double(it->second);
    }
    std::optional<std::string> reason() { return in().get_termination_reason(); }
    std::optional<std::string> last_state_reason() {
        auto states = host.recording().running_states;
        return states.empty() ? std::nullopt : states.back().reason;
    }

    TestHost host;
    std::vector<std::string> announced;
};

const char* const STRAIGHT = "10 A=1\n20 A=2\n30 A=3\n40 A=4\n";

TEST_F(DebuggerRunTest, BreakpointOnFirstLineStopsBeforeAnythingRuns) {
    load(STRAIGHT);
    in().add_breakpoint(10);
    run_from_start();
    EXPECT_EQ(reason(), std::optional<std::string>("breakpoint"));
    EXPECT_EQ(last_state_reason(), std::optional<std::string>("breakpoint"));
    EXPECT_TRUE(in().cont_is_possible);
    EXPECT_TRUE(in().scalar_vars.empty());
    EXPECT_EQ(in().current_line_idx, std::optional<std::int64_t>(0));

    cont();  // runs line 10 without stopping there again
    EXPECT_EQ(reason(), std::optional<std::string>("ended"));
    EXPECT_EQ(number("A"), 4.0);
    EXPECT_FALSE(in().cont_is_possible);
}

TEST_F(DebuggerRunTest, ContStopsAgainAtTheNextBreakpoint) {
    load(STRAIGHT);
    in().add_breakpoint(20);
    in().add_breakpoint(30);
    in().add_breakpoint(35);  // no such line: never stops
    run_from_start();
    EXPECT_EQ(reason(), std::optional<std::string>("breakpoint"));
    EXPECT_EQ(number("A"), 1.0);
    cont();
    EXPECT_EQ(reason(), std::optional<std::string>("breakpoint"));
    EXPECT_EQ(number("A"), 2.0);
    cont();
    EXPECT_EQ(reason(), std::optional<std::string>("ended"));
    EXPECT_EQ(number("A"), 4.0);
    const auto states = host.recording().running_states;
    ASSERT_EQ(states.size(), 6u);  // (true), (false, reason) per run
    EXPECT_EQ(states[1].reason, std::optional<std::string>("breakpoint"));
    EXPECT_EQ(states[3].reason, std::optional<std::string>("breakpoint"));
    EXPECT_EQ(states[5].reason, std::optional<std::string>("ended"));
}

TEST_F(DebuggerRunTest, SingleStepsRunOneLineEach) {
    load(STRAIGHT);
    in().add_breakpoint(20);  // a step wins over a breakpoint on the same line
    step();                   // fresh run: stops before its first line
    EXPECT_EQ(reason(), std::optional<std::string>("step"));
    EXPECT_FALSE(in().step_mode);
    EXPECT_TRUE(in().scalar_vars.empty());
    const std::vector<double> after_each = {1.0, 2.0, 3.0};
    for (double expected : after_each) {
        step();
        EXPECT_EQ(reason(), std::optional<std::string>("step"));
        EXPECT_EQ(number("A"), expected);
        EXPECT_FALSE(in().step_mode);
    }
    step();  // the last line, then past the end
    EXPECT_EQ(reason(), std::optional<std::string>("ended"));
    EXPECT_EQ(number("A"), 4.0);
    EXPECT_FALSE(in().step_mode);
    EXPECT_FALSE(in().debug_skip_next_check);
}

TEST_F(DebuggerRunTest, ContAfterAnInterruptLetsItsFirstLineRunUnchecked) {
    load(STRAIGHT);
    in().add_breakpoint(30);
    in().current_line_idx = 2;  // as if a stop() had left the run before line 30
    in().cont_is_possible = true;
    cont();
    EXPECT_EQ(reason(), std::optional<std::string>("ended"));
    EXPECT_EQ(number("A"), 4.0);
}

TEST_F(DebuggerRunTest, EndOfRunAnnouncesPendingChangesAtOnceBeforeTheEndCall) {
    load("10 A=1\n20 B=5\n30 A=2\n");
    in().toggle_watch("A", "scalar");
    in().toggle_watch("B", "scalar");
    double now = 50.0;  // a clock that stands still: no flush is due by time
    in().watch_clock = [&] { return now; };
    std::vector<std::size_t> end_calls_before;
    in().watch_callback = [&](const std::string& text) {
        end_calls_before.push_back(host.recording().running_states.size());
        announced.push_back(text);
    };
    run_from_start();
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: A is now 2. Watched: B is now 5."}));
    ASSERT_EQ(end_calls_before.size(), 1u);
    EXPECT_EQ(end_calls_before[0], 1u);  // after (true), before (false, "ended")
    EXPECT_TRUE(in().watch_pending.empty());
}

TEST_F(DebuggerRunTest, BreakpointStopAnnouncesChangesSoFar) {
    load(STRAIGHT);
    in().toggle_watch("A", "scalar");
    in().add_breakpoint(30);
    in().watch_callback = [&](const std::string& text) { announced.push_back(text); };
    run_from_start();
    cont();
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: A is now 2.", "Watched: A is now 4."}));
}

// A paused program announces its changes at once, without waiting for the
// quiet time.
TEST_F(DebuggerRunTest, PauseAnnouncesPendingChangesAtOnce) {
    load("10 A=1\n20 PRINT 1\n30 A=2\n40 A=3\n50 A=4\n60 A=5\n70 A=6\n80 A=7\n");
    in().toggle_watch("A", "scalar");
    double now = 50.0;  // a clock that stands still: no flush is due by time
    in().watch_clock = [&] { return now; };
    in().output_callback = [&](const std::string&, const OutputOptions&) { host.pause_event().clear(); };
    std::vector<bool> paused_at_announcement;
    in().watch_callback = [&](const std::string& text) {
        paused_at_announcement.push_back(!host.pause_event().is_set());
        announced.push_back(text);
        host.pause_event().set();  // the user resumes
    };
    run_from_start();
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_TRUE(paused_at_announcement[0]);
    EXPECT_FALSE(paused_at_announcement[1]);
    EXPECT_NE(announced[0], "Watched: A is now 7.");
    EXPECT_EQ(announced[1], "Watched: A is now 7.");
    EXPECT_EQ(reason(), std::optional<std::string>("ended"));
}

TEST_F(DebuggerRunTest, BreakpointInAGotoLoopStopsAtEveryPass) {
    load("10 I=0\n20 I=I+1\n30 IF I<3 THEN GOTO 20\n40 A=1\n");
    in().add_breakpoint(20);
    std::vector<double> seen;
    run_from_start();
    while (reason() == std::optional<std::string>("breakpoint")) {
        seen.push_back(number("I"));
        cont();
    }
    EXPECT_EQ(seen, (std::vector<double>{0.0, 1.0, 2.0}));
    EXPECT_EQ(reason(), std::optional<std::string>("ended"));
    EXPECT_EQ(number("A"), 1.0);
}

// NEXT jumping back into the FOR's line and RETURN coming back into the
// GOSUB's line re-enter those lines in the middle: no stop there.
TEST_F(DebuggerRunTest, LinesReenteredInTheMiddleDoNotStop) {
    struct Case {
        const char* program;
        std::int64_t breakpoint;
        const char* key;
        double value;
    };
    const std::vector<Case> cases = {
        {"10 FOR I=1 TO 3\n20 A=A+I\n30 NEXT I\n40 B=1\n", 10, "A", 6.0},
        {"10 FOR I=1 TO 3: A=A+I: NEXT I\n20 B=1\n", 10, "A", 6.0},
        {"10 GOSUB 100: A=A+1\n20 END\n100 B=B+1\n110 RETURN\n", 10, "A", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        load(c.program);
        in().clear_debug_state();
        in().add_breakpoint(c.breakpoint);
        run_from_start();
        EXPECT_EQ(reason(), std::optional<std::string>("breakpoint"));
        EXPECT_TRUE(in().scalar_vars.empty());
        cont();
        EXPECT_EQ(reason(), std::optional<std::string>("ended"));
        EXPECT_EQ(number(c.key), c.value);
    }
}

// Each step runs one newly started line and what follows it without
// starting a new line; `stops` are the lines before which the steps stop.
TEST_F(DebuggerRunTest, StepsOverGosubReturnAndNext) {
    struct Case {
        const char* program;
        std::vector<std::int64_t> stops;
    };
    const std::vector<Case> cases = {
        {"10 GOSUB 100: A=A+1\n20 END\n100 B=B+1\n110 RETURN\n", {10, 100, 110, 20}},
        {"10 FOR I=1 TO 2: A=A+1\n20 NEXT I\n30 B=1\n", {10, 20, 20, 30}},
        {"10 IF 1 THEN A=1: B=2\n20 C=3\n", {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        load(c.program);
        in().clear_debug_state();
        std::vector<std::int64_t> stops;
        std::vector<std::int64_t> numbers;
        for (const auto& entry : in().program_lines) numbers.push_back(entry.first);
        for (int guard = 0; guard < 20; ++guard) {
            step();
            if (reason() != std::optional<std::string>("step")) break;
            stops.push_back(numbers.at(static_cast<std::size_t>(*in().current_line_idx)));
        }
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(reason(), std::optional<std::string>("ended"));
    }
    // The rest of the NEXT loop's line ran inside the step over NEXT.
    EXPECT_EQ(number("A"), 1.0);
}

TEST_F(DebuggerRunTest, BreakpointAddedDuringARunStopsIt) {
    load("10 I=I+1\n20 GOTO 10\n");
    in().run_pacing_enabled = true;
    in().current_line_idx = 0;
    std::thread run = start_run_thread(in(), RunEntry::Run);
    // Let the loop go round a while (the variables belong to the run thread).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    in().add_breakpoint(20);
    for (int i = 0; i < 5000 && in().is_running_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (in().is_running_) in().stop();  // do not hang when the breakpoint is missed
    run.join();
    EXPECT_EQ(reason(), std::optional<std::string>("breakpoint"));
    EXPECT_EQ(in().current_line_idx, std::optional<std::int64_t>(1));
}

// Every statement that stores a value records the change (INPUT, FOR, NEXT,
// READ), INPUT announces what is pending before it asks, and DIM announces
// nothing.
TEST_F(DebuggerRunTest, StatementsRecordChangesAndInputAnnouncesFirst) {
    load("10 A=5\n20 INPUT B\n30 FOR I=1 TO 2: NEXT I\n40 READ C\n50 DIM D(3)\n60 DATA 7\n");
    for (const char* key : {"A", "B", "I", "C"}) in().toggle_watch(key, "scalar");
    in().toggle_watch("D", "array");
    double now = 50.0;
    in().watch_clock = [&] { return now; };
    host.add_input_answers({"42"});
    std::vector<std::size_t> inputs_before;
    in().watch_callback = [&](const std::string& text) {
        inputs_before.push_back(host.recording().input_requests.size());
        announced.push_back(text);
    };
    run_from_start();
    EXPECT_EQ(announced, (std::vector<std::string>{
                             "Watched: A is now 5.",
                             "Watched: B is now 42. Watched: I is now 3. Watched: C is now 7."}));
    EXPECT_EQ(inputs_before, (std::vector<std::size_t>{0, 1}));
}

// A typed assignment is not announced by itself; the next run's first flush,
// long due by then, announces it.
TEST_F(DebuggerRunTest, TypedAssignmentWaitsForTheNextRun) {
    load("10 B=1\n");
    in().toggle_watch("A", "scalar");
    in().toggle_watch("B", "scalar");
    double now = 50.0;
    in().watch_clock = [&] { return now; };
    in().watch_callback = [&](const std::string& text) { announced.push_back(text); };
    test::execute_typed(in(), "A=3");
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(in().watch_pending.size(), 1u);
    now += 10.0;
    run_from_start();
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: A is now 3.", "Watched: B is now 1."}));
}

}  // namespace
}  // namespace tolvan
