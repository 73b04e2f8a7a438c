// The memory a program can take, each limit through the real run loop: THEN
// parts nested in one line, the length of texts, the budget of the
// variables, and a failed allocation.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "engine/then_parts.h"
#include "language/lang.h"

namespace tolvan::test {
namespace {

class MemoryLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        use_run_loop(host);
    }
    TolvanInterpreter& interp() { return host.interp(); }
    // The screen after running `program`.
    std::string run(const std::string& program) {
        const RunResult result = host.run_program(program, std::chrono::seconds(60));
        EXPECT_TRUE(result.finished);
        EXPECT_FALSE(result.error) << result.error.value_or("");
        return screen_text(host.recording());
    }
    TestHost host;
};

// ---- THEN parts nested in one line ----

// Each open part views the one copy of the line that the outermost IF made,
// instead of holding its own copy of the rest of the line (4,000 levels
// took 1.15 GB that way).
TEST_F(MemoryLimitsTest, NestedThenPartsShareOneCopyOfTheLine) {
    constexpr std::size_t levels = 4000;
    std::string line = "10 ";
    for (std::size_t i = 0; i < levels; ++i) line += "IF 1 THEN ";
    const std::string screen = run(line + "PRINT 7: STOP\n");
    EXPECT_EQ(screen.rfind(" 7\n", 0), 0u) << screen;

    // STOP keeps the open parts for CONT.
    ASSERT_TRUE(interp().then_context);
    ASSERT_EQ(interp().then_context_stack.size(), levels - 1);
    const ThenSource* source = interp().then_context->commands->source().get();
    for (const ThenContext& context : interp().then_context_stack)
        ASSERT_EQ(context.commands->source().get(), source);
    // The copy: the line without its first "IF 1 THEN".
    EXPECT_EQ(source->tokens().size(), interp().program_lines.at(10).tokens.size() - 3);
}

// The ELSE of an IF inside a part is looked up in the part's index; it must
// be the one the scan finds, for every view of the part.
TEST(ThenSourceTest, FindsTheOwnElseTheScanFindsInEveryView) {
    for (const char* text : {"IF A THEN IF B THEN X ELSE Y ELSE Z", "X ELSE Y ELSE Z ELSE W",
                             "IF A THEN X : IF B THEN Y ELSE Z ELSE W", "ELSE ELSE IF IF ELSE IF ELSE",
                             "if a then b else c", "A B C", ""}) {
        const TokenList tokens = tokenize(text);
        const ThenSource source(tokens);
        const std::span<const Token> all = source.tokens();
        for (std::size_t from = 0; from <= all.size(); ++from)
            for (std::size_t to = from; to <= all.size(); ++to) {
                const std::span<const Token> view = all.subspan(from, to - from);
                EXPECT_EQ(source.own_else_index(view), TolvanInterpreter::find_own_else_index(view))
                    << text << " [" << from << ", " << to << ")";
            }
    }
}

struct ScreenCase {
    const char* program;
    const char* screen;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.program; }

class NestedElseTest : public MemoryLimitsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(NestedElseTest, TakesTheElseOfEachLevel) { EXPECT_EQ(run(GetParam().program), GetParam().screen); }

INSTANTIATE_TEST_SUITE_P(
    Lines, NestedElseTest,
    ::testing::Values(
        ScreenCase{"10 IF 1 THEN IF 1 THEN IF 0 THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3 ELSE PRINT 4\n", " 2\n"},
        ScreenCase{"10 IF 1 THEN IF 0 THEN IF 1 THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3 ELSE PRINT 4\n", " 3\n"},
        ScreenCase{"10 IF 0 THEN PRINT 0 ELSE IF 0 THEN PRINT 1 ELSE IF 1 THEN PRINT 2 ELSE PRINT 3\n", " 2\n"},
        // An ELSE part runs to the end of the line, through its colons.
        ScreenCase{"10 IF 1 THEN IF 0 THEN PRINT 1 ELSE PRINT 2: PRINT 5\n20 PRINT 6\n", " 2\n 5\n 6\n"},
        ScreenCase{"10 IF 1 THEN A=1: IF A THEN IF 0 THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\n", " 2\n"},
        // A second ELSE of the innermost IF ends its ELSE part.
        ScreenCase{"10 IF 1 THEN IF 1 THEN IF 0 THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\n", " 2\n"}));

// ---- the length of texts ----

const std::string TOO_LONG = "The text would be too long (more than 16777216 characters).";

class TextLengthTest : public MemoryLimitsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TextLengthTest, EveryTextIsCappedInCharacters) { EXPECT_EQ(run(GetParam().program), GetParam().screen); }

INSTANTIATE_TEST_SUITE_P(
    Programs, TextLengthTest,
    ::testing::Values(
        // Doubling a text stops at the cap and keeps the last text that fitted.
        ScreenCase{"10 ON ERROR GOTO 100\n20 A$=\"ab\"\n30 A$=A$+A$: N=N+1: GOTO 30\n100 PRINT N; LEN(A$)\n",
                   " 23 16777216\n"},
        ScreenCase{"10 A$=\"x\": FOR I=1 TO 24: A$=A$+A$: NEXT\n20 B$=LEFT$(A$,16777215)+\"y\": PRINT LEN(B$)\n"
                   "30 B$=A$+\"y\"\n",
                   " 16777216\nERROR on line 30: The text would be too long (more than 16777216 characters).\n"},
        // Characters count, not bytes: this text takes 32 MiB.
        ScreenCase{"10 A$=\"\xC3\xA9\": FOR I=1 TO 24: A$=A$+A$: NEXT\n20 B$=A$+\"\": PRINT LEN(B$)\n"
                   "30 B$=A$+\"\xC3\xA9\"\n",
                   " 16777216\nERROR on line 30: The text would be too long (more than 16777216 characters).\n"}));

TEST_F(MemoryLimitsTest, InputAnswersAreCappedToo) {
    host.add_input_answers({std::string(16'777'216, 'x')});
    host.add_input_answers({std::string(16'777'217, 'x')});
    EXPECT_EQ(run("10 INPUT A$: PRINT LEN(A$)\n20 INPUT A$\n30 PRINT 3\n"),
              " 16777216\nERROR on line 20: " + TOO_LONG + "\n");
}

// ---- the budget of the variables ----

const std::size_t ELEMENT = sizeof(BasicValue);

std::string over_budget(std::size_t budget) {
    return "Out of memory for variables: at most " + std::to_string(budget) + " bytes can be used.";
}

struct BudgetCase {
    const char* program;
    std::size_t budget;
    const char* screen;  // "%s" stands for the budget's error
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.program; }

class BudgetTest : public MemoryLimitsTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTest, ArraysAndTextsShareOneBudget) {
    interp().variable_budget = GetParam().budget;
    std::string expected = GetParam().screen;
    if (const auto at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, over_budget(GetParam().budget));
    EXPECT_EQ(run(GetParam().program), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, BudgetTest,
    ::testing::Values(
        // Arrays are charged when they are made, before their elements exist.
        BudgetCase{"10 DIM A(999), B(1999)\n20 PRINT 1\n30 DIM C(0)\n", 3000 * ELEMENT,
                   " 1\nERROR on line 30: %s\n"},
        // So are arrays made on first use: by assignment, by reading, by READ.
        BudgetCase{"10 A(1)=1\n20 B(1)=1\n", 20 * ELEMENT, "ERROR on line 20: %s\n"},
        BudgetCase{"10 A(1)=1\n20 PRINT B(1)\n", 20 * ELEMENT, "ERROR on line 20: %s\n"},
        BudgetCase{"10 A(1)=1\n20 READ B(1)\n30 DATA 5\n", 20 * ELEMENT, "ERROR on line 20: %s\n"},
        // Texts are charged by their bytes while a variable holds them.
        BudgetCase{"10 A$=\"xxxxxx\"\n20 B$=\"yyyyyy\"\n", 10, "ERROR on line 20: %s\n"},
        BudgetCase{"10 A$=\"xxxxxx\": A$=\"yyyyyyyyy\": A$=\"\": B$=\"zzzzzzzzzz\": PRINT LEN(B$)\n", 10, " 10\n"},
        BudgetCase{"10 DIM A$(9)\n20 A$(1)=\"xxxxxx\": A$(1)=\"yyyyyyyyy\"\n30 A$(2)=\"zz\"\n", 10 * ELEMENT + 10,
                   "ERROR on line 30: %s\n"},
        // A refused store leaves the variable as it was.
        BudgetCase{"10 ON ERROR GOTO 100\n20 A$=\"xxxxxx\"\n30 A$=A$+\"yyyyy\"\n100 PRINT LEN(A$)\n", 10, " 6\n"},
        // CLEAR and RUN give everything back.
        BudgetCase{"10 DIM A(10): A$=\"xxxxxxxxx\": CLEAR: DIM B(10): B$=\"yyyyyyyyy\": PRINT LEN(B$)\n",
                   11 * ELEMENT + 10, " 9\n"},
        BudgetCase{"10 DIM A(10): A$=\"xxxxxxxxx\"\n20 RUN 40\n40 DIM B(10): B$=\"yyyyyyyyy\": PRINT LEN(B$)\n",
                   11 * ELEMENT + 10, " 9\n"}));

TEST_F(MemoryLimitsTest, NewGivesTheVariablesBytesBack) {
    run("10 DIM A(99): A$=\"abc\"\n");
    EXPECT_EQ(interp().variable_bytes_used(), 100 * ELEMENT + 3);
    run("10 NEW\n");
    EXPECT_EQ(interp().variable_bytes_used(), 0u);
}

// ---- a failed allocation ----

// Makes the output call of `trigger` fail as an allocation that fails.
template <class Failure>
void fail_output_of(TolvanInterpreter& in, const std::string& trigger, Failure failure) {
    auto forward = in.output_callback;
    in.output_callback = [forward, trigger, failure](const std::string& text, const OutputOptions& options) {
        if (text == trigger) throw failure;
        forward(text, options);
    };
}

TEST_F(MemoryLimitsTest, FailedAllocationEndsTheStatementWithOutOfMemory) {
    fail_output_of(interp(), "BOOM", std::bad_alloc());
    EXPECT_EQ(run("10 PRINT \"BOOM\"\n20 PRINT 2\n"), "ERROR on line 10: Out of memory.\n");
    EXPECT_EQ(interp().get_termination_reason(), "error");
}

TEST_F(MemoryLimitsTest, ContainerTooLargeIsOutOfMemoryToo) {
    fail_output_of(interp(), "BOOM", std::length_error("vector::reserve"));
    EXPECT_EQ(run("10 PRINT \"BOOM\"\n"), "ERROR on line 10: Out of memory.\n");
}

TEST_F(MemoryLimitsTest, FailedAllocationGoesToTheErrorTrap) {
    fail_output_of(interp(), "BOOM", std::bad_alloc());
    EXPECT_EQ(run("10 ON ERROR GOTO 100\n20 PRINT \"BOOM\"\n30 END\n100 PRINT \"TRAPPED\"\n"), "TRAPPED\n");
}

// Not "Error in logical expression: ...": the memory failed, not the condition.
TEST_F(MemoryLimitsTest, FailedAllocationInAConditionIsOutOfMemory) {
    interp().key_callback = []() -> std::string { throw std::bad_alloc(); };
    EXPECT_EQ(run("10 IF KEY$=\"\" THEN PRINT 1\n"), "ERROR on line 10: Out of memory.\n");
}

TEST_F(MemoryLimitsTest, TypedLineWithFailedAllocationReportsItAndTheNextLineRuns) {
    fail_output_of(interp(), "BOOM", std::bad_alloc());
    interp().run_command("PRINT \"BOOM\"");
    interp().run_command("PRINT 5");
    EXPECT_EQ(output_texts(host.recording()), (std::vector<std::string>{"ERROR: Out of memory.", " 5"}));
}

}  // namespace
}  // namespace tolvan::test
