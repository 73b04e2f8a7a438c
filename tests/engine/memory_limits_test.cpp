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

}  // namespace
}  // namespace tolvan::test
