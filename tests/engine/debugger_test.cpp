// Breakpoints and single step: the break check, the debugger's stop and the
// debugger state of a program.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/interpreter.h"
#include "language/lang.h"

namespace tolvan {
namespace {

// Exercises the interpreter's break check and stop without loading a program or starting the run
// loop. The tests set public fields such as step_mode and debug_skip_next_check by hand, call
// debug_break_reason or debug_stop, and then read the same fields back. The fixture holds the
// interpreter by value, and the framework builds a new fixture for each test, so no breakpoint or
// watch carries over. The last test shares one interpreter between two threads, one changing
// breakpoints while the other checks them.
class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter in;
};

TEST_F(DebuggerTest, BreakRulesInOrder) {
    struct Case {
        bool skip;
        bool resume_in_line;  // resume_from_cmd_index set
        bool from_next;       // last_jump_from_next
        bool step;
        bool breakpoint_here;
        std::optional<std::string> reason;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, false, std::nullopt},
        {false, false, false, false, true, "breakpoint"},
        {false, false, false, true, false, "step"},
        {false, false, false, true, true, "step"},    // a step wins over a breakpoint
        {true, false, false, true, true, std::nullopt},  // CONT lets the stopped line run
        {false, true, false, true, true, std::nullopt},  // re-entered after RETURN
        {false, false, true, true, true, std::nullopt},  // NEXT jumping back into its FOR line
        {true, true, false, false, false, std::nullopt},
    };
    // One interpreter serves all the rows. clear_debug_state drops the previous row's breakpoint,
    // and the four fields are then assigned afresh, so a row does not depend on the one before it.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        in.clear_debug_state();
        in.add_breakpoint(c.breakpoint_here ? 20 : 30);
        in.debug_skip_next_check = c.skip;
        in.resume_from_cmd_index = c.resume_in_line ? std::optional<std::int64_t>(1) : std::nullopt;
        in.last_jump_from_next = c.from_next;
        in.step_mode = c.step;
        EXPECT_EQ(in.debug_break_reason(20), c.reason);
        // Only the skip flag changes, and it is used up.
        EXPECT_FALSE(in.debug_skip_next_check);
        // The check only reports the reason "step"; it leaves step mode on. Switching it off
        // belongs to debug_stop, as the test of that method shows.
        EXPECT_EQ(in.step_mode, c.step);
        EXPECT_EQ(in.resume_from_cmd_index.has_value(), c.resume_in_line);
        EXPECT_EQ(in.last_jump_from_next, c.from_next);
        EXPECT_EQ(in.breakpoint_list().size(), 1u);
    }
}

TEST_F(DebuggerTest, SkipFlagLetsOnlyOneLinePass) {
    in.add_breakpoint(10);
    in.debug_skip_next_check = true;
    // This call uses up the flag, so the second call for the same line finds the breakpoint.
    EXPECT_EQ(in.debug_break_reason(10), std::nullopt);
    EXPECT_EQ(in.debug_break_reason(10), std::optional<std::string>("breakpoint"));
}

TEST_F(DebuggerTest, CheckIsNeededOnlyWhenSomethingIsSet) {
    EXPECT_FALSE(in.debug_check_needed());
    in.step_mode = true;
    EXPECT_TRUE(in.debug_check_needed());
    in.step_mode = false;
    // The skip flag alone must ask for a check, because it is the check that uses it up. If it
    // were left out here, a caller that skips unneeded checks would keep the flag set, and it
    // would swallow a later stop.
    in.debug_skip_next_check = true;
    EXPECT_TRUE(in.debug_check_needed());
    in.debug_skip_next_check = false;
    in.add_breakpoint(5);
    EXPECT_TRUE(in.debug_check_needed());
    in.remove_breakpoint(5);
    EXPECT_FALSE(in.debug_check_needed());
    in.breakpoints.insert(7);  // a direct change is seen as well
    EXPECT_TRUE(in.debug_check_needed());
}

TEST_F(DebuggerTest, DebugStopLeavesTheRunResumableAtTheSameLine) {
    in.current_line_idx = 2;
    in.step_mode = true;
    in.is_running_ = true;
    // Both the current context and the stack are filled, so that the expectations below can show
    // the stop dropping them.
    in.then_context = ThenContext{};
    in.then_context_stack.push_back(ThenContext{});
    in.debug_stop("step");
    EXPECT_FALSE(in.step_mode);
    EXPECT_FALSE(in.is_running_);
    EXPECT_TRUE(in.cont_is_possible);
    EXPECT_TRUE(in.external_interrupt);
    EXPECT_EQ(in.get_termination_reason(), std::optional<std::string>("step"));
    EXPECT_EQ(in.current_line_idx, std::optional<std::int64_t>(2));
    EXPECT_FALSE(in.then_context);
    EXPECT_TRUE(in.then_context_stack.empty());
    // A continued run relies on these two being clear: with either one set, the break check lets a
    // line pass.
    EXPECT_FALSE(in.last_jump_from_next);
    EXPECT_FALSE(in.resume_from_cmd_index);
}

TEST_F(DebuggerTest, ClearDebugStateEmptiesEverything) {
    in.add_breakpoint(10);
    in.toggle_watch("A", "scalar");
    in.assign_scalar("A", 1.0);
    in.step_mode = true;
    in.debug_skip_next_check = true;
    // Without a pending change here, the later check that the list is empty would prove nothing.
    ASSERT_FALSE(in.watch_pending.empty());
    in.clear_debug_state();
    EXPECT_TRUE(in.breakpoints.empty());
    EXPECT_TRUE(in.watched_vars.empty());
    EXPECT_TRUE(in.watch_pending.empty());
    EXPECT_FALSE(in.step_mode);
    EXPECT_FALSE(in.debug_skip_next_check);
    EXPECT_FALSE(in.debug_check_needed());
}

TEST_F(DebuggerTest, ResetKeepsBreakpointsAndWatchesOnly) {
    in.add_breakpoint(10);
    in.toggle_watch("A", "array");
    in.step_mode = true;
    in.debug_skip_next_check = true;
    in.reset();
    EXPECT_EQ(in.breakpoint_list(), (std::set<std::int64_t>{10}));
    EXPECT_TRUE(in.is_watched("A", "array"));
    EXPECT_FALSE(in.step_mode);
    EXPECT_FALSE(in.debug_skip_next_check);
}

TEST_F(DebuggerTest, WindowBreakpointOperations) {
    for (std::int64_t line : {10, 20, 30, 40}) in.add_breakpoint(line);
    in.add_breakpoint(20);
    in.remove_breakpoint(30);
    in.remove_breakpoint(99);
    EXPECT_EQ(in.breakpoint_list(), (std::set<std::int64_t>{10, 20, 40}));
    // Only lines in both sets remain. 50 was never a breakpoint and is not added, while 20 is
    // dropped.
    in.keep_breakpoints_only({10, 40, 50});
    EXPECT_EQ(in.breakpoint_list(), (std::set<std::int64_t>{10, 40}));
    in.clear_breakpoints();
    EXPECT_TRUE(in.breakpoint_list().empty());
    EXPECT_FALSE(in.debug_check_needed());
}

// The window may change breakpoints while the run loop checks them: no
// change is lost and the checks see whole sets.
TEST_F(DebuggerTest, BreakpointsChangeWhileChecksRun) {
    // The operations are passed in, so the same sequence can run once on the interpreter and once
    // on a plain set. Its last clear comes at i = 19000, which leaves the later passes to fill the
    // final set.
    auto window_changes = [](auto add, auto remove, auto clear) {
        for (int i = 0; i < 20000; ++i) {
            add(i % 50);
            if (i % 3 == 0) remove((i + 7) % 50);
            if (i % 1000 == 0) clear();
        }
    };
    std::atomic<bool> done{false};
    std::thread window([&] {
        window_changes([&](std::int64_t l) { in.add_breakpoint(l); }, [&](std::int64_t l) { in.remove_breakpoint(l); },
                       [&] { in.clear_breakpoints(); });
        done = true;
    });
    while (!done) {
        for (std::int64_t line = 0; line < 50; ++line) {
            // The other thread may clear the set between this check and the next call, so a
            // missing reason is acceptable. Step mode stays off, which makes "breakpoint" the only
            // reason that can appear.
            if (!in.debug_check_needed()) continue;
            auto reason = in.debug_break_reason(line);
            if (reason) {
                ASSERT_EQ(*reason, "breakpoint");
            }
        }
    }
    // The final sets are compared only after the join, when no other thread can change them.
    window.join();
    std::set<std::int64_t> expected;
    window_changes([&](std::int64_t l) { expected.insert(l); }, [&](std::int64_t l) { expected.erase(l); },
                   [&] { expected.clear(); });
    EXPECT_EQ(in.breakpoint_list(), expected);
    EXPECT_EQ(in.breakpoints.size(), expected.size());
}

}  // namespace
}  // namespace tolvan
