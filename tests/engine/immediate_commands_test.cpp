// Lines typed in conversational mode: numbered lines edit the program,
// RUN/CONT/END/STOP, statements run at once, GOTO and GOSUB hand the run on,
// typed lines leave a stopped program's continuation alone; and the ports
// reached from statements.
#include <gtest/gtest.h>

#include "engine/run_thread.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "engine/support/typed_commands_fixture.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::output_texts;
using Texts = std::vector<std::string>;

// Tests type lines with the inherited type() and then check two things: the calls the host
// recorded and the interpreter's own fields.
class ImmediateTest : public test::TypedCommandsTest {
protected:
    // Output texts from position `from` on.
    Texts outputs_from(std::size_t from) {
        // The position is capped at the number of texts, so a mark past the end gives an empty
        // list instead of an iterator beyond end(). With 3 texts and from = 5, the range is
        // begin()+3 to end().
        Texts all = outputs();
        return Texts(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }
    // CONT and GOTO run on the calling thread instead of a new one.
    void run_handovers_here() {
        // By default the host only counts these handovers and nothing runs. With both callbacks
        // running the program here, all its output is there when type() returns, so the tests need
        // no waiting.
        interp().continue_program_callback = [this] { run_on_this_thread(interp(), RunEntry::Continue); };
        interp().start_from_current_pos_callback = [this] { run_on_this_thread(interp(), RunEntry::Run); };
    }
};

TEST_F(ImmediateTest, ABlankLineDoesNothing) {
    type("");
    type("   \t ");
    // Zero calls in total also rules out an editor refresh, which a numbered line would cause even
    // when it deletes nothing.
    EXPECT_EQ(host.recording().total_calls(), 0u);
    EXPECT_FALSE(interp().is_running_);
}

TEST_F(ImmediateTest, NumberedLinesStoreReplaceAndDeleteAndRefreshTheEditorOnce) {
    type("10 PRINT 1");
    type("20 PRINT 2");
    type("10 PRINT 3");
    ASSERT_EQ(interp().program_lines.size(), 2u);
    EXPECT_EQ(interp().program_lines.at(10).to_text(), "10 PRINT 3");
    EXPECT_EQ(host.recording().update_editor_calls, 3);
    EXPECT_TRUE(interp().program_ram_valid);
    const std::string image_before = interp().serialize_program();

    type("10");
    EXPECT_EQ(interp().program_lines.count(10), 0u);
    EXPECT_NE(interp().serialize_program(), image_before);  // the image was rewritten
    type("15");  // no such line: nothing to delete, the editor is still refreshed
    EXPECT_EQ(interp().program_lines.size(), 1u);
    // The three stored lines gave 3 calls; the two bare numbers, 10 and 15, add one each.
    EXPECT_EQ(host.recording().update_editor_calls, 5);
    EXPECT_TRUE(outputs().empty());
}

TEST_F(ImmediateTest, ALineNumberBeyondSixteenBitsIsRefusedBeforeItIsStored) {
    // 70000 is above 65535, the largest 16-bit number. The refusal comes before any change, so the
    // program stays empty and the editor is not refreshed.
    type("70000 PRINT 1");
    EXPECT_TRUE(interp().program_lines.empty());
    EXPECT_EQ(outputs(), Texts{"Invalid line number."});
    EXPECT_EQ(host.recording().update_editor_calls, 0);
}

TEST_F(ImmediateTest, RunHandsTheStartLineToTheWindow) {
    struct Case {
        const char* typed;
        std::optional<std::int64_t> start;
    };
    const Case cases[] = {{"RUN", std::nullopt}, {"run 100", 100}, {"RUN 100.9", 100}};
    for (const Case& c : cases) type(c.typed);
    const auto calls = host.recording().run_program_calls;
    // The size is asserted first because the loop below indexes calls up to 2.
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(calls[i], cases[i].start) << cases[i].typed;
    EXPECT_FALSE(interp().is_running_);

    type("RUN X");
    // Still the three calls from the table: a start that is no number is refused before the window
    // hears of it.
    EXPECT_EQ(host.recording().run_program_calls.size(), 3u);
    EXPECT_EQ(outputs(), Texts{"Invalid line number."});
}

TEST_F(ImmediateTest, StopAndEndDecideWhetherContMayContinue) {
    type("STOP: PRINT 1");  // the first word decides; nothing else runs
    EXPECT_TRUE(outputs().empty());
    // No program has been loaded here; a typed STOP alone is enough to allow CONT.
    EXPECT_TRUE(interp().cont_is_possible);
    type("CONT");
    EXPECT_EQ(host.recording().continue_calls, 1);
    EXPECT_TRUE(interp().is_running_);  // handed to the window's thread

    // The host only counted the CONT and started no thread, so nothing has ended that run. The
    // flag is cleared by hand before more lines are typed.
    interp().is_running_ = false;
    type("END");
    type("CONT");
    // The count stays at 1 because END withdrew the permission that STOP gave, so this CONT is
    // answered with a message only.
    EXPECT_EQ(host.recording().continue_calls, 1);
    EXPECT_EQ(outputs(), Texts{"Can't continue."});
    EXPECT_FALSE(interp().is_running_);
}

TEST_F(ImmediateTest, TypedLinesBetweenStopAndContLeaveTheContinuationAlone) {
    run_handovers_here();
    host.load_program_text("10 PRINT 0\n20 PRINT 1: STOP: PRINT 2\n30 FOR I=1 TO 2: PRINT 3: NEXT I");
    ASSERT_TRUE(host.run().finished);
    ASSERT_TRUE(interp().cont_is_possible);
    // The run up to STOP has already printed 0 and 1; the mark keeps them out of the comparison
    // below.
    const std::size_t mark = outputs().size();

    // Each of these typed lines uses state that a stopped program also depends on: the stop
    // position, the loop stack, error handling and the THEN context.
    type("PRINT 9: STOP");    // a STOP inside a typed line
    type("FOR J=1 TO 2: NEXT J");
    type("STOP");
    type("PRINT 1/0");        // an error
    type("IF 1 THEN PRINT 8");
    EXPECT_TRUE(interp().cont_is_possible);
    type("CONT");
    EXPECT_EQ(outputs_from(mark), (Texts{" 9", "ERROR: Division by zero.", " 8", " 2", " 3", " 3"}));
}

TEST_F(ImmediateTest, ChangingTheProgramMakesContImpossible) {
    host.load_program_text("10 STOP\n20 PRINT 2");
    ASSERT_TRUE(host.run().finished);
    ASSERT_TRUE(interp().cont_is_possible);
    type("30 PRINT 3");
    EXPECT_FALSE(interp().cont_is_possible);
    type("CONT");
    EXPECT_EQ(outputs().back(), "Can't continue.");
    EXPECT_EQ(host.recording().continue_calls, 0);
}

TEST_F(ImmediateTest, ATypedForLoopRunsOnTheCallingThread) {
    type("FOR I=1 TO 3: PRINT I: NEXT I");
    EXPECT_EQ(outputs(), (Texts{" 1", " 2", " 3"}));
    EXPECT_FALSE(interp().is_running_);
    // NEXT must take the loop's record off the stack after the last pass; a record left behind
    // would still be there for the next typed line or run.
    EXPECT_TRUE(interp().for_loop_stack.empty());
}

TEST_F(ImmediateTest, ATypedIfRunsItsThenPartToTheEnd) {
    // A true condition runs both statements before ELSE and skips the rest. In the next line A is
    // 0, so everything after ELSE runs, including PRINT 6 behind the colon.
    type("IF 1 THEN PRINT 1: PRINT 2 ELSE PRINT 3");
    type("A=0: IF A THEN PRINT 4 ELSE PRINT 5: PRINT 6");
    EXPECT_FALSE(interp().then_context);
    type("PRINT 7: PRINT 8");  // nothing pending cuts the next line short
    EXPECT_EQ(outputs(), (Texts{" 1", " 2", " 5", " 6", " 7", " 8"}));
}

TEST_F(ImmediateTest, TheRestOfAFailedProgramThenPartNeverRunsInATypedLine) {
    // The division fails inside the THEN part while PRINT 5 is still waiting behind it.
    host.run_program("10 IF 1 THEN PRINT 1/0: PRINT 5");
    ASSERT_EQ(outputs(), Texts{"ERROR on line 10: Division by zero."});
    type("PRINT 7");
    EXPECT_EQ(outputs().back(), " 7");
    // Exactly two texts, the error and the 7, show that the waiting PRINT 5 was dropped and not
    // run along with the typed line.
    EXPECT_EQ(outputs().size(), 2u);
}

TEST_F(ImmediateTest, TypedGotoHandsTheRunToANewThread) {
    host.load_program_text("10 PRINT 1\n100 PRINT 5");
    type("GOTO 100");
    EXPECT_EQ(host.recording().start_from_current_pos_calls, 1);
    EXPECT_TRUE(interp().is_running_);
    EXPECT_EQ(interp().current_line_idx, std::optional<std::int64_t>(1));

    interp().is_running_ = false;
    type("GOTO 999");
    // The target is looked up before the handover, so a missing line gives an error and no second
    // call.
    EXPECT_EQ(host.recording().start_from_current_pos_calls, 1);
    ASSERT_EQ(outputs().size(), 1u);
    // rfind with position 0 finds only a prefix, so this checks how the message begins and leaves
    // its wording open.
    EXPECT_EQ(outputs()[0].rfind("ERROR: ", 0), 0u) << outputs()[0];
    EXPECT_FALSE(interp().is_running_);

    type("IF 1 THEN 10");  // a typed IF that jumps goes on like GOTO
    EXPECT_EQ(host.recording().start_from_current_pos_calls, 2);
    EXPECT_EQ(interp().current_line_idx, std::optional<std::int64_t>(0));
}

TEST_F(ImmediateTest, WithoutTheWindowsCallbackGotoAndGosubRunHere) {
    // With no callback the run takes place inside type(), so its output can be checked straight
    // away.
    interp().start_from_current_pos_callback = nullptr;
    host.load_program_text("10 PRINT 1\n20 PRINT 2\n100 PRINT 5: RETURN");
    type("GOTO 20");
    EXPECT_EQ(outputs(), (Texts{" 2", " 5", "ERROR on line 100: RETURN without GOSUB."}));
    const std::size_t mark = outputs().size();
    // RETURN from a typed GOSUB ends the run; the program's lines do not run.
    type("GOSUB 100");
    EXPECT_EQ(outputs_from(mark), Texts{" 5"});
    EXPECT_FALSE(interp().is_running_);
}

TEST_F(ImmediateTest, AFailingStatementIsReportedAndTheEarlierOnesTookEffect) {
    type("A=5: PRINT 1/0: A=6");
    EXPECT_EQ(outputs(), Texts{"ERROR: Division by zero."});
    // A keeps the 5 set before the failure: earlier statements are not undone and A=6 is never
    // reached.
    EXPECT_EQ(host.eval("A"), BasicValue(5.0));
    EXPECT_FALSE(interp().is_running_);
}

TEST_F(ImmediateTest, ThePowerStrobeShutsDownThroughTypedLinesAndPrograms) {
    // The shutdown leaves type() as an exception; it is not turned into an ERROR text like a
    // failed statement. The running flag must be cleared on this way out too.
    EXPECT_THROW(type("OUT 184,0"), BasicShutdown);
    EXPECT_FALSE(interp().is_running_);
    EXPECT_THROW(type("PRINT INP(191)"), BasicShutdown);

    // Inside a program the run itself catches the shutdown: it asks the host to quit once and
    // finishes with the reason "ended". PRINT 1 never runs.
    const test::RunResult result = host.run_program("10 OUT 190,255\n20 PRINT 1");
    ASSERT_TRUE(result.finished);
    const test::Recording rec = host.recording();
    EXPECT_EQ(rec.quit_calls, 1);
    EXPECT_TRUE(rec.outputs.empty());
    ASSERT_FALSE(rec.running_states.empty());
    EXPECT_EQ(rec.running_states.back().reason, std::optional<std::string>("ended"));
}

TEST_F(ImmediateTest, ProgramsReadTheLatchedClockAndStoredPorts) {
    host.set_now({2026, 7, 8, 9, 10, 11, 120000, 2});
    // Reading port 144 latches the clock and gives the hundredths, 120000 microseconds being 12.
    // Port 145 is the hour, 9; port 146 gives the stored 99 instead of the minute 10; port 150 is
    // the year without its century, 26. INP(-1) reads 0 and does not fail.
    host.run_program("10 A=INP(144)\n20 OUT 146,99\n30 PRINT A;INP(145);INP(146);INP(150);INP(-1)");
    EXPECT_EQ(outputs(), Texts{" 12 9 99 26 0"});
}

}  // namespace
}  // namespace tolvan
