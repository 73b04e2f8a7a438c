// IF/THEN/ELSE, jumps, ON, END/STOP/NEW/RUN/SYSTEM, FOR/NEXT, READ/DIM and
// INPUT in running programs, with their exact output and error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/test_host.h"
#include "language/basic_line.h"

namespace tolvan::test {
namespace {

// Runs programs typed as text through the real line splitter and the run
// loop (unpaced).
class FlowTest : public ::testing::Test {
protected:
    // The hooks go in before a test body runs, so a test that needs another entry point can
    // replace host.run_entry afterwards, as the tests that resume after STOP do.
    FlowTest() { prepare(host); }

    // Installs the two hooks the host calls: one turns program text into lines and loads them, the
    // other starts a run. Static, because it works on the host passed in and on nothing else in
    // the fixture.
    static void prepare(TestHost& h) {
        h.load = [](TolvanInterpreter& in, const std::string& text) { in.load_program(text_to_lines(text)); };
        h.run_entry = [](TolvanInterpreter& in) {
            // Pacing is off so that long loops, such as the ones in the depth cap cases, finish
            // well inside the time limit of run().
            in.run_pacing_enabled = false;
            // The loop starts from whatever index is set, so it must be put back to the first line
            // before each run from the top.
            in.current_line_idx = 0;
            in.run_execution_loop();
        };
    }

    // Every output text in order, joined with "|"; "/" marks a line end.
    std::string outputs() const {
        // Two PRINT statements giving 1 and 2 yield " 1/| 2/": the space is part of the printed
        // number, "/" stands for the line end and "|" separates two recorded outputs. An output
        // without a line end has no "/".
        std::string all;
        for (const auto& o : host.recording().outputs) {
            if (!all.empty()) all += "|";
            all += o.text;
            if (o.options.add_newline) all += "/";
        }
        return all;
    }
    std::optional<std::string> reason() const { return host.interp().get_termination_reason(); }
    // Uses at(), so a missing variable throws and fails the test instead of passing as a default
    // value. Keys are the stored names, which can differ from the spelling in the program: Idx is
    // stored as ID.
    BasicValue var(const std::string& key) const { return host.interp().scalar_vars.at(key); }

    // The ASSERT macros return only from this helper, not from the test that called it. After a
    // failed run the calling test therefore goes on with its own checks. The 20 seconds bound a
    // program that would otherwise loop without end.
    void run(const std::string& program) {
        const RunResult result = host.run_program(program, std::chrono::seconds(20));
        ASSERT_TRUE(result.finished) << program;
        // This is an error of the run as the host sees it. A BASIC error such as a division by
        // zero is not one: it shows up as printed text and as the termination reason "error".
        ASSERT_FALSE(result.error) << *result.error;
    }

    // Mutable, so that the const helpers above can use the host as a non-const object.
    mutable TestHost host;
};

// One program with its whole expected result. expected_output is in the notation of outputs(), and
// expected_reason is compared with "none" when the run left no termination reason.
struct ProgramCase {
    const char* program;
    const char* expected_output;
    const char* expected_reason;
};

// GoogleTest finds this overload by argument lookup and prints the program text for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.program; }

class ProgramOutputTest : public FlowTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramOutputTest, GivesExactOutputAndReason) {
    const ProgramCase& c = GetParam();
    run(c.program);
    EXPECT_EQ(outputs(), c.expected_output);
    EXPECT_EQ(reason().value_or("none"), c.expected_reason);
}

// An ELSE belongs to the nearest open IF. With A=0 and B=0, "IF A THEN IF B THEN PRINT 1 ELSE
// PRINT 2 ELSE PRINT 3" prints 3, because the first ELSE goes with IF B. With just one ELSE, a
// false outer IF has no ELSE part and the run goes on to the next line. A false condition skips
// the rest of the line, later statements after a colon included. A target line is checked only
// when its branch is taken, so "IF 0 THEN 999" is no error.
INSTANTIATE_TEST_SUITE_P(
    IfThenElse, ProgramOutputTest,
    ::testing::Values(
        ProgramCase{"10 A=1\n20 IF A THEN 100 ELSE 200\n30 PRINT 3\n100 PRINT 100: END\n200 PRINT 200\n", " 100/",
                    "ended"},
        ProgramCase{"10 A=0\n20 IF A THEN 100 ELSE 200\n30 PRINT 3\n100 PRINT 100: END\n200 PRINT 200\n", " 200/",
                    "ended"},
        ProgramCase{"10 IF 0 THEN 100\n20 PRINT 2\n100 PRINT 100\n", " 2/| 100/", "ended"},
        ProgramCase{"10 IF 1 THEN PRINT 1: PRINT 2\n20 PRINT 3\n", " 1/| 2/| 3/", "ended"},
        ProgramCase{"10 A=0: B=0\n20 IF A THEN IF B THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\n", " 3/", "ended"},
        ProgramCase{"10 A=1: B=0\n20 IF A THEN IF B THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\n", " 2/", "ended"},
        ProgramCase{"10 A=1: B=1\n20 IF A THEN IF B THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\n", " 1/", "ended"},
        ProgramCase{"10 A=0: B=1\n20 IF A THEN IF B THEN PRINT 1 ELSE PRINT 2\n30 PRINT 4\n", " 4/", "ended"},
        ProgramCase{"10 A=0\n20 IF A THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\n", " 2/", "ended"},
        ProgramCase{"10 IF 1 THEN\n20 IF 1 THEN :\n30 PRINT 2\n", " 2/", "ended"},
        ProgramCase{"10 A=2: IF A=1 THEN PRINT 1: PRINT 2\n20 PRINT 3\n", " 3/", "ended"},
        ProgramCase{"10 IF 1 PRINT 1\n", "ERROR on line 10: Invalid IF syntax: missing 'THEN' keyword./", "error"},
        ProgramCase{"10 IF 1 THEN 999\n", "ERROR on line 10: Target line 999 does not exist./", "error"},
        ProgramCase{"10 IF 0 THEN 999\n20 PRINT 2\n", " 2/", "ended"},
        ProgramCase{"10 IF 1 THEN PRINT 1/0\n", "ERROR on line 10: Division by zero./", "error"},
        // GOSUB inside a THEN or ELSE part comes back into that part.
        ProgramCase{"10 IF 1 THEN GOSUB 100: PRINT \"X\"\n20 PRINT \"Y\": END\n100 PRINT \"S\": RETURN\n",
                    "S/|X/|Y/", "ended"},
        ProgramCase{"10 IF 0 THEN PRINT 0 ELSE GOSUB 100: PRINT \"X\"\n20 END\n100 IF 1 THEN PRINT \"S\": RETURN\n",
                    "S/|X/", "ended"},
        ProgramCase{"10 IF 1 THEN GOSUB\n", "ERROR on line 10: GOSUB missing target line number./", "error"},
        ProgramCase{"10 IF 1 THEN GOSUB 500\n", "ERROR on line 10: Line 500 for GOSUB does not exist./", "error"},
        // A loop inside one THEN part loops there.
        ProgramCase{"10 IF 1 THEN FOR I=1 TO 3: PRINT I: NEXT I: PRINT \"E\"\n20 PRINT I\n", " 1/| 2/| 3/|E/| 4/",
                    "ended"},
        // Its NEXT on a later line goes back to the IF's line after the FOR's place in the THEN part.
        ProgramCase{"10 IF 1 THEN FOR I=1 TO 2: PRINT I\n20 NEXT I\n30 PRINT \"E\"\n", " 1/|E/", "ended"},
        ProgramCase{"10 IF 1 THEN GOTO 30: PRINT 1\n20 PRINT 2\n30 PRINT 3\n", " 3/", "ended"},
        ProgramCase{"10 IF 1 THEN END: PRINT 1\n20 PRINT 2\n", "", "ended"},
        // An error inside a THEN part goes to the trap and drops the part.
        ProgramCase{"10 ON ERROR GOTO 100\n20 IF 1 THEN PRINT 1/0: PRINT 2\n30 END\n100 PRINT \"E\"\n", "E/",
                    "ended"}));

// Fractions are cut off, not rounded: GOTO 30.9 goes to 30 and ON 2.9 picks the second target. A
// selector of 0, or one beyond the list, falls through to the next statement. In "ON 2 GOTO 100,
// A, 200" the entry A does not count as a target, so the second one is 200. ON ERROR checks its
// line when the statement runs, not when an error occurs. In the case with two ON ... GOSUB, the
// second call is made twice and C reaches 2, which ends the program before PRINT 9.
INSTANTIATE_TEST_SUITE_P(
    JumpsAndOn, ProgramOutputTest,
    ::testing::Values(
        ProgramCase{"10 GOTO 30\n20 PRINT 2\n30 PRINT 3\n", " 3/", "ended"},
        ProgramCase{"10 GOTO\n", "ERROR on line 10: Line 0 does not exist./", "error"},
        ProgramCase{"0 PRINT 0: END\n10 GOTO\n", " 0/", "ended"},
        ProgramCase{"10 GOTO 30.9\n20 PRINT 2\n30 PRINT 3\n", " 3/", "ended"},
        ProgramCase{"10 N=3: GOTO N*10\n20 PRINT 2\n30 PRINT 3\n", " 3/", "ended"},
        ProgramCase{"10 GOSUB 100: PRINT 1\n20 END\n100 FOR I=1 TO 5: RETURN\n", " 1/", "ended"},
        ProgramCase{"10 GOSUB 100.7: PRINT 1\n20 END\n100 PRINT 100: RETURN\n", " 100/| 1/", "ended"},
        ProgramCase{"10 RETURN\n", "ERROR on line 10: RETURN without GOSUB./", "error"},
        ProgramCase{"10 ON 2 GOTO 100, 200, 300\n100 PRINT 1: END\n200 PRINT 2: END\n300 PRINT 3\n", " 2/", "ended"},
        ProgramCase{"10 ON 0 GOTO 100: PRINT 0\n20 ON 4 GOTO 100, 200, 300: PRINT 4\n100 PRINT 1\n", " 0/| 4/| 1/",
                    "ended"},
        ProgramCase{"10 ON 2.9 GOTO 100, 200\n100 PRINT 1: END\n200 PRINT 2\n", " 2/", "ended"},
        ProgramCase{"10 A=5: ON 2 GOTO 100, A, 200\n100 PRINT 1: END\n200 PRINT 2\n", " 2/", "ended"},
        ProgramCase{"40 PRINT 1: ON 1 GOSUB 500: PRINT 2\n50 END\n500 PRINT 5: RETURN\n", " 1/| 5/| 2/", "ended"},
        // A RETURN from the second ON ... GOSUB of a line resumes after the first one.
        ProgramCase{"10 C=0\n20 ON 1 GOSUB 100: ON 1 GOSUB 200: PRINT 9\n30 END\n100 PRINT 1: RETURN\n"
                    "200 C=C+1: PRINT 2: IF C=2 THEN END\n210 RETURN\n",
                    " 1/| 2/| 2/", "ended"},
        ProgramCase{"10 IF 1 THEN ON 1 GOSUB 100: PRINT \"X\"\n20 PRINT \"Y\": END\n100 PRINT \"S\": RETURN\n",
                    "S/|X/|Y/", "ended"},
        ProgramCase{"10 ON 1 GOTO 999\n", "ERROR on line 10: Line 999 for ON/GOTO does not exist./", "error"},
        ProgramCase{"10 ON 1 GOSUB 99.5\n", "ERROR on line 10: Line 99.5 for ON/GOSUB does not exist./", "error"},
        ProgramCase{"10 ON 1 PRINT 100\n", "ERROR on line 10: Invalid ON syntax: missing GOTO or GOSUB./", "error"},
        ProgramCase{"10 ON ERROR GOTO 900\n", "ERROR on line 10: Line 900 does not exist./", "error"},
        ProgramCase{"10 ON ERROR GOTO 900: PRINT 1\n20 PRINT 1/0\n30 PRINT 3\n900 PRINT \"E\"\n", " 1/|E/", "ended"}));

// RUN with a line number clears the variables before it jumps, so the second PRINT A gives 0
// although A was 5. A RUN with a missing line or a bad number only prints its message, without a
// line number, and the next statement still runs; the reason stays "ended".
INSTANTIATE_TEST_SUITE_P(
    EndAndRestart, ProgramOutputTest,
    ::testing::Values(
        ProgramCase{"10 PRINT 1: END: PRINT 2\n20 PRINT 3\n", " 1/", "ended"},
        ProgramCase{"10 PRINT A: A=5\n20 IF A=5 THEN RUN 40\n30 PRINT \"NO\"\n40 PRINT A\n", " 0/| 0/", "ended"},
        ProgramCase{"10 RUN 100: PRINT 2\n", "ERROR: Line 100 does not exist./| 2/", "ended"},
        ProgramCase{"10 RUN X: PRINT 2\n", "Error: Invalid line number for RUN./| 2/", "ended"},
        ProgramCase{"10 IF A=0 THEN A=1: RUN 30.7\n20 PRINT 20\n30 PRINT 30\n", " 30/", "ended"}));

INSTANTIATE_TEST_SUITE_P(
    ForNext, ProgramOutputTest,
    ::testing::Values(
        ProgramCase{"10 FOR I=1 TO 3: PRINT I: NEXT I\n20 PRINT I\n", " 1/| 2/| 3/| 4/", "ended"},
        ProgramCase{"10 FOR I=5 TO 1: PRINT I: NEXT\n20 PRINT I\n", " 5/| 5/", "ended"},
        ProgramCase{"10 FOR I=3 TO 1 STEP -1: PRINT I: NEXT I\n", " 3/| 2/| 1/", "ended"},
        ProgramCase{"10 FOR I=1 TO 2 STEP 0.5: PRINT I: NEXT I\n", " 1/| 1.5/| 2/", "ended"},
        ProgramCase{"10 FOR I=5 TO 1 STEP 0: PRINT I: NEXT I\n", " 5/", "ended"},
        ProgramCase{"10 FOR I=1 TO 10: PRINT I: I=10: NEXT I\n20 PRINT I\n", " 1/| 11/", "ended"},
        ProgramCase{"10 FOR I=1 TO 2: FOR J=1 TO 2: PRINT I*10+J: NEXT J, I\n", " 11/| 12/| 21/| 22/", "ended"},
        ProgramCase{"10 FOR I=1 TO 2: FOR J=1 TO 5: PRINT J: NEXT I\n", " 1/| 1/", "ended"},
        ProgramCase{"10 FOR CO=1 TO 2\n20 PRINT CO\n30 NEXT COUNT\n", " 1/| 2/", "ended"},
        ProgramCase{"10 FOR I=1 TO 2\n20 FOR J=1 TO 2\n30 PRINT I;J\n40 NEXT\n50 NEXT\n", " 1 1/| 1 2/| 2 1/| 2 2/",
                    "ended"},
        ProgramCase{"10 FOR I=1 TO: PRINT I: NEXT I\n", " 1/", "ended"},
        ProgramCase{"10 FOR I=1 TO 2: NEXT X\n",
                    "ERROR on line 10: Variable mismatch in FOR-NEXT: expected NEXT I, found NEXT X/", "error"},
        ProgramCase{"10 NEXT\n", "ERROR on line 10: NEXT without FOR./", "error"},
        ProgramCase{"10 FOR I=1 TO 2: NEXT I, J\n", "ERROR on line 10: NEXT without FOR./", "error"},
        ProgramCase{"10 FOR I=1 10\n", "ERROR on line 10: Invalid syntax in FOR statement./", "error"},
        ProgramCase{"10 FOR I 1 TO 10\n", "ERROR on line 10: Invalid syntax in FOR statement./", "error"},
        // A loop left by GOTO keeps its record; the next loop works on its own.
        ProgramCase{"10 FOR I=1 TO 5\n20 IF I=3 THEN GOTO 50\n30 NEXT I\n50 FOR J=1 TO 2: NEXT J\n60 PRINT I;J\n",
                    " 3 3/", "ended"},
        ProgramCase{"10 FOR I=1 TO 3\n20 GOSUB 100\n30 NEXT I\n40 END\n100 PRINT I: RETURN\n", " 1/| 2/| 3/",
                    "ended"}));

// A number read into a string variable becomes its printed form, with the leading space of a
// positive number: 5 gives " 5" and -3 gives "-3". Using an undeclared array creates it with
// indexes 0 to 10, so A(3) works, A(11) fails, and a later DIM of that name is refused. ABD and
// ABC count as one array because two characters decide the name. RESTORE 100 with no such line
// starts again at the first constant.
INSTANTIATE_TEST_SUITE_P(
    DataAndDim, ProgramOutputTest,
    ::testing::Values(
        ProgramCase{"10 DATA 1,\"A\",X\n20 READ N,S$,T$\n30 PRINT N;S$;T$\n40 READ Z\n",
                    " 1AX/|ERROR on line 40: Out of DATA/", "error"},
        ProgramCase{"10 DATA 5, 2.5, -3, 0.00001\n20 READ A$, B$, C$, D$\n30 PRINT \"[\";A$;B$;C$;D$;\"]\"\n",
                    "[ 5 2.5-3 1e-05]/", "ended"},
        ProgramCase{"10 DATA X\n20 READ N\n",
                    "ERROR on line 20: Type mismatch: attempted to read string into numeric variable N/", "error"},
        ProgramCase{"10 DATA 7\n20 READ A(3)\n30 PRINT A(3)\n40 RESTORE: READ A(11)\n",
                    " 7/|ERROR on line 40: Index 11 is out of range for the last dimension (0-10)./", "error"},
        ProgramCase{"10 DATA 1,2\n20 READ A\n30 RESTORE 100\n40 READ B\n50 PRINT A;B\n", " 1 1/", "ended"},
        ProgramCase{"10 DIM A(5): DIM A(5)\n", "ERROR on line 10: Array 'A' already dimensioned./", "error"},
        ProgramCase{"10 DIM ABD(5): DIM ABC(5)\n", "ERROR on line 10: Array 'ABC' already dimensioned./", "error"},
        ProgramCase{"10 DIM A(5\n", "ERROR on line 10: Invalid DIM syntax: Mismatched parentheses./", "error"},
        ProgramCase{"10 DIM A\n", "ERROR on line 10: Invalid syntax in DIM declaration: A/", "error"},
        ProgramCase{"10 A(2)=1: DIM A(5)\n", "ERROR on line 10: Array 'A' already dimensioned./", "error"}));

// READ stores target by target and is not undone on failure: A has its value and B was not
// created.
TEST_F(FlowTest, ReadLeavesEarlierTargetsAndPointerOnFailure) {
    run("10 DATA 1\n20 READ A,B\n");
    EXPECT_EQ(outputs(), "ERROR on line 20: Out of DATA/");
    EXPECT_EQ(var("A"), BasicValue(1.0));
    EXPECT_FALSE(host.interp().scalar_vars.count("B"));
    // The pointer counts the constants used up, so after one successful read it is 1, just past
    // the only constant.
    EXPECT_EQ(host.interp().data_pointer, 1);

    run("10 DATA \"T\"\n20 READ N\n");
    EXPECT_EQ(host.interp().data_pointer, 0);  // stays on the text constant
}

// Declarations are handled from left to right, so A and B$ exist by the time C, which has no
// parentheses, is refused.
TEST_F(FlowTest, DimCreatesDeclaredArraysAndKeepsEarlierOnFailure) {
    run("10 DIM A(5),B$(2,3),C\n");
    EXPECT_EQ(outputs(), "ERROR on line 10: Invalid syntax in DIM declaration: C/");
    const auto& arrays = host.interp().array_vars;
    ASSERT_TRUE(arrays.count("A") && arrays.count("B$"));
    // Each size is the declared bound plus one, because index 0 is valid: A(5) has 6 elements, and
    // B$(2,3) below has sizes 3 and 4.
    EXPECT_EQ(arrays.at("A").dims, (std::vector<std::int64_t>{6}));
    EXPECT_FALSE(arrays.at("A").is_string);
    EXPECT_EQ(arrays.at("B$").dims, (std::vector<std::int64_t>{3, 4}));
    EXPECT_TRUE(arrays.at("B$").is_string);
}

TEST_F(FlowTest, ForLeavesVariableOneStepPastTheEnd) {
    run("10 FOR I=1 TO 3: NEXT I\n");
    EXPECT_EQ(var("I"), BasicValue(4.0));
    EXPECT_TRUE(host.interp().for_loop_stack.empty());
}

TEST_F(FlowTest, GotoOutOfLoopAndSubroutineLeavesRecords) {
    run("10 FOR I=1 TO 5\n20 IF I=2 THEN GOTO 40\n30 NEXT I\n40 GOSUB 100\n50 END\n100 GOTO 50\n");
    EXPECT_EQ(host.interp().for_loop_stack.size(), 1u);
    EXPECT_EQ(host.interp().return_stack.size(), 1u);
}

TEST_F(FlowTest, ReturnDropsLoopsOpenedInTheSubroutine) {
    run("10 FOR K=1 TO 2\n20 GOSUB 100\n30 NEXT K\n40 END\n100 FOR I=1 TO 5: RETURN\n");
    EXPECT_EQ(var("K"), BasicValue(3.0));
    EXPECT_TRUE(host.interp().for_loop_stack.empty());
    EXPECT_TRUE(host.interp().return_stack.empty());
}

// No NEXT follows, so both records are still there to be examined when the program ends.
TEST_F(FlowTest, ForRecordHoldsTheLoopAsWritten) {
    run("10 PRINT 0: FOR Idx=1 TO 3 STEP 2\n20 IF 1 THEN FOR J=5 TO 1\n");
    const auto& stack = host.interp().for_loop_stack;
    ASSERT_EQ(stack.size(), 2u);
    // The record keeps the name as typed, while the variable itself is stored under the shortened
    // upper-case key ID.
    EXPECT_EQ(stack[0].variable_name, "Idx");
    EXPECT_EQ(stack[0].loop_start_line_idx, 0);
    EXPECT_EQ(stack[0].for_line_number, 10);
    EXPECT_EQ(stack[0].cmd_part_index, 1);
    EXPECT_EQ(stack[0].end_value, BasicValue(3.0));
    EXPECT_EQ(stack[0].step_value, BasicValue(2.0));
    EXPECT_FALSE(stack[0].skip_loop);
    EXPECT_FALSE(stack[0].in_context);
    EXPECT_EQ(stack[1].variable_name, "J");
    EXPECT_EQ(stack[1].loop_start_line_idx, 1);
    EXPECT_EQ(stack[1].for_line_number, 20);
    // Inside a THEN part the position counts from the start of that part, not of the line.
    // in_context tells the two ways of counting apart.
    EXPECT_EQ(stack[1].cmd_part_index, 0);
    EXPECT_EQ(stack[1].step_value, BasicValue(1.0));
    // 5 is already past 1 with the default step of 1, so the loop is marked for skipping, but its
    // record is still pushed.
    EXPECT_TRUE(stack[1].skip_loop);
    EXPECT_TRUE(stack[1].in_context);
    EXPECT_EQ(var("ID"), BasicValue(1.0));
}

// Each statement of a THEN part is one step, and so is the step that finds
// the part finished; a nested part resumes its outer one.
TEST_F(FlowTest, ThenPartRunsOneStatementPerStep) {
    // The test calls the step functions itself instead of using the run loop, so the state between
    // two statements can be checked.
    host.load_program_text("10 IF 1 THEN A=1: IF 1 THEN A=2: A=3\n20 A=4\n");
    TolvanInterpreter& in = host.interp();
    const std::vector<std::int64_t> sorted{10, 20};
    in.current_line_idx = 0;
    const TolvanBasicLine line = in.program_lines.at(10);
    // Running the line only sets up the THEN part. None of its statements has run yet, so A does
    // not exist.
    EXPECT_TRUE(in.execute_single_line_commands(line, sorted));
    ASSERT_TRUE(in.then_context.has_value());
    EXPECT_FALSE(in.scalar_vars.count("A"));

    EXPECT_FALSE(in.execute_next_then_command(sorted));
    EXPECT_EQ(var("A"), BasicValue(1.0));
    EXPECT_FALSE(in.execute_next_then_command(sorted));  // the inner IF suspends the outer part
    EXPECT_EQ(in.then_context_stack.size(), 1u);
    EXPECT_FALSE(in.execute_next_then_command(sorted));
    EXPECT_EQ(var("A"), BasicValue(2.0));
    // A=3 stands after the inner THEN on the same line, so it belongs to the inner part and not to
    // the outer one.
    EXPECT_FALSE(in.execute_next_then_command(sorted));
    EXPECT_EQ(var("A"), BasicValue(3.0));
    EXPECT_FALSE(in.execute_next_then_command(sorted));  // inner part finished: outer resumes
    ASSERT_TRUE(in.then_context.has_value());
    EXPECT_TRUE(in.then_context_stack.empty());
    EXPECT_FALSE(in.execute_next_then_command(sorted));  // outer part finished
    EXPECT_FALSE(in.then_context.has_value());
    EXPECT_EQ(in.current_line_idx, 0);
}

// ---- STOP, CONT, NEW, SYSTEM ----

TEST_F(FlowTest, StopThenContinueRunsTheStatementAfterStop) {
    run("10 PRINT 1: STOP: PRINT 2\n20 PRINT 3\n");
    EXPECT_EQ(outputs(), " 1/");
    EXPECT_EQ(reason(), "interrupted");
    EXPECT_TRUE(host.interp().cont_is_possible);
    // A second run must enter through resume_execution, because the normal entry would go back to
    // the first line. host.run() does not load the program again, and the recorded output goes on
    // growing.
    host.run_entry = [](TolvanInterpreter& in) { in.resume_execution(); };
    ASSERT_TRUE(host.run().finished);
    EXPECT_EQ(outputs(), " 1/| 2/| 3/");
    EXPECT_EQ(reason(), "ended");
}

// The open THEN part has to survive the interruption. Without it PRINT 2 would be lost and the
// resumed run would print only 3.
TEST_F(FlowTest, StopInsideThenPartContinuesInThatPart) {
    run("10 IF 1 THEN PRINT 1: STOP: PRINT 2\n20 PRINT 3\n");
    EXPECT_EQ(outputs(), " 1/");
    EXPECT_EQ(reason(), "interrupted");
    host.run_entry = [](TolvanInterpreter& in) { in.resume_execution(); };
    ASSERT_TRUE(host.run().finished);
    EXPECT_EQ(outputs(), " 1/| 2/| 3/");
}

// Unlike STOP, END leaves nothing to continue, even though PRINT 2 follows on the same line.
TEST_F(FlowTest, EndRefusesContinue) {
    run("10 PRINT 1: END: PRINT 2\n");
    EXPECT_FALSE(host.interp().cont_is_possible);
    EXPECT_FALSE(host.interp().is_running);
}

TEST_F(FlowTest, NewEmptiesProgramAndEndsRun) {
    run("10 A=1: PRINT 1: NEW: PRINT 2\n20 PRINT 3\n");
    EXPECT_EQ(outputs(), " 1/");
    EXPECT_EQ(reason(), "new");
    EXPECT_TRUE(host.interp().program_lines.empty());
    EXPECT_TRUE(host.interp().scalar_vars.empty());
    EXPECT_EQ(host.recording().clear_program_calls, 1);
    const auto states = host.recording().running_states;
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().reason, "new");
}

TEST_F(FlowTest, RunKeepsUserFunctionsAndClearsVariables) {
    run("10 DEF FNA(X)=X*2\n20 C=C+1: IF C=1 THEN B=7: RUN 40\n30 PRINT \"NO\"\n40 PRINT B; FNA(4)\n");
    EXPECT_EQ(outputs(), " 0 8/");
}

TEST_F(FlowTest, SystemSpeaksAhojAndQuits) {
    run("10 SYSTEM\n20 PRINT 2\n");
    EXPECT_EQ(outputs(), "");
    EXPECT_EQ(reason(), "ended");
    const Recording rec = host.recording();
    EXPECT_EQ(rec.spoken_texts, (std::vector<std::string>{"Ahoj"}));
    EXPECT_EQ(rec.quit_calls, 1);
}

// ---- caps ----

struct CapCase {
    const char* program;
    // The complete output in the notation of outputs(), so the message must be the only thing the
    // program prints.
    const char* message;
};

class DepthCapTest : public FlowTest, public ::testing::WithParamInterface<CapCase> {};

// Each program here would add records without end. The run must stop with a BASIC error inside the
// time limit of run(), and no stack may hold more than 10000 records.
TEST_P(DepthCapTest, RunawayProgramEndsWithMessage) {
    run(GetParam().program);
    EXPECT_EQ(outputs(), GetParam().message);
    EXPECT_EQ(reason(), "error");
    EXPECT_LE(host.interp().return_stack.size(), 10000u);
    EXPECT_LE(host.interp().for_loop_stack.size(), 10000u);
    EXPECT_LE(host.interp().then_context_stack.size(), 10000u);
}

// The FOR case opens a loop on the same variable again and again, and each pass adds a record
// instead of replacing the old one. In the last case GOSUB is called from a nested THEN part, and
// the limit on THEN/ELSE parts is met before the one on GOSUB calls.
INSTANTIATE_TEST_SUITE_P(
    Caps, DepthCapTest,
    ::testing::Values(
        CapCase{"10 GOSUB 10\n", "ERROR on line 10: Too many nested GOSUB calls (more than 10000)./"},
        CapCase{"10 IF 1 THEN GOSUB 10\n", "ERROR on line 10: Too many nested GOSUB calls (more than 10000)./"},
        CapCase{"10 ON 1 GOSUB 10\n", "ERROR on line 10: Too many nested GOSUB calls (more than 10000)./"},
        CapCase{"10 FOR I=1 TO 2: GOTO 10\n", "ERROR on line 10: Too many open FOR loops (more than 10000)./"},
        CapCase{"10 IF 1 THEN IF 1 THEN GOSUB 10\n",
                "ERROR on line 10: Too many nested THEN/ELSE parts (more than 10000)./"}));

// Holds no expected text, because the wording differs from case to case. Only the reason and the
// start of the message are checked.
struct HugeTargetCase {
    const char* program;
};

class HugeTargetTest : public FlowTest, public ::testing::WithParamInterface<HugeTargetCase> {};

TEST_P(HugeTargetTest, FailsWithAMessage) {
    run(GetParam().program);
    EXPECT_EQ(reason(), "error");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(outputs().rfind("ERROR on line 10: ", 0), 0u) << outputs();
}

// The message writes out the exact decimal value of the double nearest to 1E300, which is why the
// digits after the first zeros are not zero. The test compares only the start and the end of that
// long number.
TEST_F(FlowTest, GotoHugeNumberNamesTheNumber) {
    run("10 GOTO 1E300\n");
    const std::string out = outputs();
    EXPECT_EQ(out.rfind("ERROR on line 10: The number 1000000000000000052504760255204420248704468", 0), 0u) << out;
    EXPECT_NE(out.find(" is too large to convert to an integer./"), std::string::npos) << out;
}

// 1E19 is above the largest 64-bit signed integer, about 9.22E18. In DIM A(100000,100000) each
// bound is fine on its own, but together they ask for 100001 * 100001 elements, about 1E10. The
// text "12X" is refused as a whole and not read as 12.
INSTANTIATE_TEST_SUITE_P(Targets, HugeTargetTest,
                         ::testing::Values(HugeTargetCase{"10 GOTO -1E300\n"}, HugeTargetCase{"10 GOSUB 1E19\n"},
                                           HugeTargetCase{"10 ON 1E300 GOTO 10\n"},
                                           HugeTargetCase{"10 ON 1 GOTO 1E300\n"},
                                           HugeTargetCase{"10 IF 1 THEN 1E300\n"},
                                           HugeTargetCase{"10 IF 1 THEN 99999999999999999999999\n"},
                                           HugeTargetCase{"10 ON ERROR GOTO 1E300\n"},
                                           HugeTargetCase{"10 A$=\"12X\": GOTO A$\n"},
                                           HugeTargetCase{"10 DIM A(1E300)\n"},
                                           HugeTargetCase{"10 DIM A(100000,100000)\n"},
                                           HugeTargetCase{"10 DATA 1: READ A(1E300)\n"}));

// ---- INPUT ----

TEST_F(FlowTest, InputTellsAnEmptyPromptFromNone) {
    // Each call queues the answers for one INPUT statement, in the order in which the statements
    // ask.
    host.add_input_answers({"1"});
    host.add_input_answers({"2"});
    host.add_input_answers({"3"});
    run("10 INPUT \"\";A\n20 INPUT B\n30 INPUT 5;C\n");
    const Recording rec = host.recording();
    ASSERT_EQ(rec.input_requests.size(), 3u);
    // An empty prompt and a missing one must reach the callback as different values, an empty
    // string and nullopt. A number used as a prompt arrives as text with a decimal part, so 5
    // becomes "5.0".
    EXPECT_EQ(rec.input_requests[0].first, std::optional<std::string>(""));
    EXPECT_EQ(rec.input_requests[1].first, std::nullopt);
    EXPECT_EQ(rec.input_requests[2].first, std::optional<std::string>("5.0"));
}

TEST_F(FlowTest, InputPassesPromptAndDescriptorsAndStoresAnswers) {
    host.add_input_answers({"Eva"});
    host.add_input_answers({"5", "x"});
    host.add_input_answers({"7"});
    run("10 INPUT \"Name\";N$\n20 INPUT A,B$\n30 INPUT ;C\n");
    const Recording rec = host.recording();
    ASSERT_EQ(rec.input_requests.size(), 3u);
    EXPECT_EQ(rec.input_requests[0].first, "Name");
    ASSERT_EQ(rec.input_requests[0].second.size(), 1u);
    EXPECT_EQ(rec.input_requests[0].second[0].name, "N$");
    EXPECT_TRUE(rec.input_requests[0].second[0].is_string);
    EXPECT_EQ(rec.input_requests[1].first, std::nullopt);
    ASSERT_EQ(rec.input_requests[1].second.size(), 2u);
    EXPECT_EQ(rec.input_requests[1].second[0].name, "A");
    EXPECT_FALSE(rec.input_requests[1].second[0].is_string);
    EXPECT_EQ(rec.input_requests[1].second[1].name, "B$");
    EXPECT_EQ(rec.input_requests[2].first, std::nullopt);
    EXPECT_EQ(var("N$"), BasicValue(std::string("Eva")));
    EXPECT_EQ(var("A"), BasicValue(5.0));
    EXPECT_EQ(var("B$"), BasicValue(std::string("x")));
    EXPECT_EQ(var("C"), BasicValue(7.0));
}

// As with READ, an undeclared array is created with indexes 0 to 10, hence the size 11. The
// descriptor carries only the array name X, without the index.
TEST_F(FlowTest, InputIntoArrayElementCreatesArray) {
    host.add_input_answers({"3.5", "hi"});
    run("10 INPUT X(2), S$(1,2)\n");
    const auto& arrays = host.interp().array_vars;
    ASSERT_TRUE(arrays.count("X") && arrays.count("S$"));
    EXPECT_EQ(arrays.at("X").dims, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(arrays.at("X").get_value({2}), BasicValue(3.5));
    EXPECT_EQ(arrays.at("S$").get_value({1, 2}), BasicValue(std::string("hi")));
    EXPECT_EQ(host.recording().input_requests.at(0).second.at(0).name, "X");
}

// Fewer answers than variables: the wait ended without a line, and the
// run ends there as interrupted.
TEST_F(FlowTest, InputWithFewerAnswersKeepsTheRest) {
    // One answer for two variables: A takes it, and B keeps the 7 it had before instead of being
    // cleared.
    host.add_input_answers({"1"});
    run("10 B=7: INPUT A,B\n");
    EXPECT_EQ(var("A"), BasicValue(1.0));
    EXPECT_EQ(var("B"), BasicValue(7.0));
    EXPECT_EQ(reason(), "interrupted");
}

// Answers are converted and stored one by one, so A already holds 12 when "abc" fails for B.
TEST_F(FlowTest, InputErrors) {
    host.add_input_answers({"12", "abc"});
    run("10 INPUT A,B\n");
    EXPECT_EQ(outputs(), "ERROR on line 10: 'abc' is not a number./");
    EXPECT_EQ(var("A"), BasicValue(12.0));

    run("10 INPUT \"Q\";\n");
    // Only the last output is compared, and its text field does not include the line end that
    // outputs() would show as "/".
    EXPECT_EQ(host.recording().outputs.back().text, "ERROR on line 10: Missing variable name in INPUT.");
}

// Changes to watched variables have to be announced before INPUT waits, or the user would be asked
// while the news about A=5 is still pending.
TEST_F(FlowTest, InputAnnouncesWatchedChangesBeforeAsking) {
    std::size_t announced_before_question = 0;
    // Replaces the host's own callback, so the number of announcements can be taken at the moment
    // of the question. It answers "1" for each variable so that the run can finish.
    host.interp().input_callback = [&](const std::optional<std::string>&, const std::vector<InputVarDescriptor>& vars) {
        announced_before_question = host.recording().watch_texts.size();
        return std::vector<std::string>(vars.size(), "1");
    };
    // Loading and running are separate calls here because the watch has to be set between them.
    host.load_program_text("10 A=5: INPUT B\n");
    ASSERT_TRUE(host.interp().toggle_watch("A", "scalar"));
    ASSERT_TRUE(host.run().finished);
    EXPECT_GE(announced_before_question, 1u);
}

// The fixture always builds its host with the default configuration, so this test makes its own
// without callbacks and repeats the two hooks.
TEST(FlowWithoutWindow, InputStoresEmptyTextsAndFailsForNumbers) {
    TestHost::Config config;
    config.with_callbacks = false;
    TestHost host(config);
    host.load = [](TolvanInterpreter& in, const std::string& text) { in.load_program(text_to_lines(text)); };
    host.run_entry = [](TolvanInterpreter& in) {
        in.run_pacing_enabled = false;
        in.current_line_idx = 0;
        in.run_execution_loop();
    };
    ASSERT_TRUE(host.run_program("10 INPUT A$\n20 INPUT N\n").finished);
    EXPECT_EQ(host.interp().scalar_vars.at("A$"), BasicValue(std::string()));
    EXPECT_FALSE(host.interp().scalar_vars.count("N"));
    EXPECT_EQ(host.interp().get_termination_reason(), "error");
}

}  // namespace
}  // namespace tolvan::test
