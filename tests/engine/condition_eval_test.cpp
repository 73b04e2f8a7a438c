// The expression entry points, the comparison of two operands, the
// condition evaluator and the argument-list split.
#include <gtest/gtest.h>

#include "engine/evaluators.h"
#include "engine/support/test_host.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::tokenize;

class ConditionEvalTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter& interp() { return host.interp(); }
    void set(const std::string& key, BasicValue v) { interp().scalar_vars[key] = std::move(v); }
    // Runs the BooleanEvaluator directly, so its errors arrive without the prefix that
    // host.condition puts before them. The tokens sit in a named local and so outlive the
    // evaluator reading them.
    bool boolean(std::string_view text) {
        const TokenList tokens = tokenize(text);
        BooleanEvaluator b(tokens, interp());
        return b.parse();
    }
    // Gives the message of a failed comparison, or "no error", so an unexpected success shows up
    // as a plain text difference. Exceptions other than ValueError pass through and fail the test.
    std::string comparison_error(const TokenList& tokens) {
        try {
            interp().eval_simple_comparison(tokens);
        } catch (const ValueError& e) {
            return e.what();
        }
        return "no error";
    }
    test::TestHost host;
};

// Simple inputs give a double: an empty list is 0.0, and an integer token or a bare text of digits
// becomes 42.0, with surrounding spaces ignored. Quotes decide the rest, since a closed literal
// must not turn into a number.
TEST_F(ConditionEvalTest, EntryPointShortcuts) {
    EXPECT_EQ(interp().eval_expr_from_tokens({}), BasicValue(0.0));
    const TokenList int42{Token(IntToken{42, {}})};
    EXPECT_EQ(interp().eval_expr_from_tokens(int42), BasicValue(42.0));
    const TokenList text42{Token(std::string("42"))};
    EXPECT_EQ(interp().eval_expr_from_tokens(text42), BasicValue(42.0));
    const TokenList spaced{Token(std::string("  42 "))};
    EXPECT_EQ(interp().eval_expr_from_tokens(spaced), BasicValue(42.0));
    // An unterminated literal of digits reads as its digits.
    const TokenList open_digits{Token(std::string("\"42"))};
    EXPECT_EQ(interp().eval_expr_from_tokens(open_digits), BasicValue(42.0));
    // A complete literal goes to the expression evaluator and stays a text.
    const TokenList literal{Token(std::string("\"42\""))};
    EXPECT_EQ(interp().eval_expr_from_tokens(literal), BasicValue(std::string("42")));
    // Items with white space around them are trimmed first.
    const TokenList padded{Token(std::string(" A ")), Token(std::string(" + ")), Token(IntToken{1, {}})};
    set("A", 2.0);
    EXPECT_EQ(interp().eval_expr_from_tokens(padded), BasicValue(3.0));
}

// As a whole expression a comparison gives 1.0 when true. Inside arithmetic it counts as -1
// instead, as the key tests below show.
TEST_F(ConditionEvalTest, ComparisonsThroughTheEntryGiveOneOrZero) {
    set("A", 1.0);
    EXPECT_EQ(host.eval("A = 1"), BasicValue(1.0));
    set("A", 2.0);
    EXPECT_EQ(host.eval("A = 1"), BasicValue(0.0));
}

TEST_F(ConditionEvalTest, FirstOperatorSplitsTheComparison) {
    // A = (B < C): the right operand is itself a comparison worth 1.0.
    set("A", 1.0);
    set("B", 1.0);
    set("C", 2.0);
    EXPECT_TRUE(interp().eval_simple_comparison(tokenize("A = B < C")));
    set("A", 0.0);
    // This case settles the grouping. B < C is 1.0, which differs from A=0, so the result is
    // false; grouped from the left, (A = B) would be 0, and 0 < 2 would be true. The case before
    // it is true either way.
    EXPECT_FALSE(interp().eval_simple_comparison(tokenize("A = B < C")));
}

// A text that reads as a number is compared by value, so "10" is above 9 although it would sort
// below "9" as text. Any other text ranks above a number, on either side of the operator. Two
// texts compare by character code, which puts "b" after "B" and "č" after "z".
TEST_F(ConditionEvalTest, MixedComparisons) {
    struct Case { const char* text; bool expected; } cases[] = {
        {"\"10\" > 9", true},     {"\"10\" = 10", true},   {"\"ABC\" = 5", false},  {"\"ABC\" <> 5", true},
        {"\"ABC\" < 5", false},   {"\"ABC\" > 5", true},   {"5 < \"ABC\"", true},   {"\"A\" < \"B\"", true},
        {"\"AB\" > \"A\"", true}, {"\"\" < \"A\"", true},  {"\"b\" > \"B\"", true}, {"2.5 >= 2.5", true},
        {"\"č\" > \"z\"", true},  {"1 <= 0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(interp().eval_simple_comparison(tokenize(c.text)), c.expected) << c.text;
}

// The message repeats the tokens joined by spaces, whichever operand is missing. An empty list has
// no operator to complain about and gets its own message.
TEST_F(ConditionEvalTest, ComparisonErrors) {
    EXPECT_EQ(comparison_error(tokenize("A =")), "Missing operand in comparison: A =");
    EXPECT_EQ(comparison_error(tokenize("< 1")), "Missing operand in comparison: < 1");
    EXPECT_EQ(comparison_error({}), "Empty expression in condition.");
}

// A text is true when it is not empty, and Y$, not set here, reads as empty. A number is true when
// it is not zero; 0.5 must not be cut to 0 first.
TEST_F(ConditionEvalTest, BareValuesAreTruthValues) {
    set("X$", std::string("HI"));
    EXPECT_TRUE(interp().eval_simple_comparison(tokenize("X$")));
    EXPECT_FALSE(interp().eval_simple_comparison(tokenize("Y$")));
    EXPECT_TRUE(interp().eval_simple_comparison(tokenize("0.5")));
    EXPECT_FALSE(interp().eval_simple_comparison(tokenize("0")));
}

// AND binds tighter than OR: in the first case A = 1 alone makes the result true, while grouping
// the OR first would give false because C is not 3. An opening parenthesis may start a condition
// or arithmetic, as in (A + 1) * 2 > 5, which is 6 > 5 for A=2. Inside ABS the AND works on bits:
// 3 AND 1 is 1, but 2 AND 1 is 0.
TEST_F(ConditionEvalTest, LogicalStructure) {
    struct Case { const char* text; double a, b, c; bool expected; } cases[] = {
        {"A = 1 OR B = 2 AND C = 3", 1, 0, 0, true},
        {"A = 1 OR B = 2 AND C = 3", 0, 2, 0, false},
        {"NOT NOT A", 5, 0, 0, true},
        {"NOT A = 1 AND B = 2", 0, 2, 0, true},
        {"(A = 1 OR B = 1) AND C = 1", 0, 1, 1, true},
        {"(A = 1 OR B = 1) AND C = 1", 0, 1, 0, false},
        {"(A + 1) * 2 > 5 AND B = 0", 2, 0, 0, true},
        {"(A + 1) * 2 > 5 AND B = 0", 1, 0, 0, false},
        {"ABS(A AND B) > 0", 3, 1, 0, true},
        {"ABS(A AND B) > 0", 2, 1, 0, false},
        {"a = 1 or b = 1 and not c = 1", 0, 1, 0, true},
        {"((A = 1))", 1, 0, 0, true},
    };
    // All three variables are set for each case, so no value is left over from the case before.
    for (const auto& c : cases) {
        set("A", c.a);
        set("B", c.b);
        set("C", c.c);
        EXPECT_EQ(boolean(c.text), c.expected) << c.text;
    }
}

// The left side already decides the OR, yet KEY$ is still read, so a condition consumes a waiting
// key whatever its other operands say.
TEST_F(ConditionEvalTest, EveryOperandIsEvaluated) {
    set("A", 0.0);
    EXPECT_TRUE(boolean("A = 0 OR KEY$ = \"X\""));
    EXPECT_EQ(host.recording().key_calls, 1);
}

TEST_F(ConditionEvalTest, AKeyReadDuringAFailedComparisonIsNotLost) {
    // (KEY$="A")*5 is tried as a comparison first, which reads the key and
    // fails; the second pass must see the same key.
    host.press_key("A");
    // The true comparison counts as -1 in arithmetic, so the product is -5. An empty second key
    // read would give 0.
    EXPECT_EQ(host.eval("(KEY$ = \"A\") * 5"), BasicValue(-5.0));
    // The expression is evaluated twice, but the host is asked for a key only once.
    EXPECT_EQ(host.recording().key_calls, 1);
    host.press_key("B");
    host.press_key("C");
    EXPECT_EQ(host.eval("(KEY$ < KEY$) * 2"), BasicValue(-2.0));  // "B" < "C"
    // Both keys are used up, one for each KEY$, and neither comes back after the expression is
    // done.
    EXPECT_EQ(host.eval("KEY$"), BasicValue(std::string()));
    // Through a user function whose body retries the same way.
    interp().user_functions["FNK"] = FunctionDef{"X", tokenize("(KEY$ = \"A\") * X")};
    host.press_key("A");
    // FNK(2) is -1*2=-2, so the outer comparison is true and gives -1*3=-3. The single "A" has to
    // serve the retries at both levels.
    EXPECT_EQ(host.eval("(FNK(2) = -2) * 3"), BasicValue(-3.0));
    host.press_key("Z");
    // A key kept for a retry must not outlive its expression: this read has to return the new "Z",
    // not the old "A".
    EXPECT_EQ(host.eval("KEY$"), BasicValue(std::string("Z")));
}

// The evaluator stops at the stray parenthesis and returns what it has. The division by zero
// behind it is not reached, or this call would throw.
TEST_F(ConditionEvalTest, UnmatchedParenthesisEndsTheCondition) {
    set("A", 1.0);
    EXPECT_TRUE(boolean("A = 1 ) OR B = 1/0"));
}

// An operand is missing at the start, at the end, between two operators or after NOT, and the
// message is the same in all these places.
TEST_F(ConditionEvalTest, MissingPrimaries) {
    for (const char* text : {"", "A = 1 AND", "OR A = 1", "A = 1 AND OR B = 1", "NOT"}) {
        try {
            boolean(text);
            // Without this line a text that parsed without an error would pass unnoticed.
            ADD_FAILURE() << "no error: " << text;
        } catch (const ValueError& e) {
            EXPECT_STREQ(e.what(), "Expected expression in condition.") << text;
        }
    }
}

// host.condition puts a fixed prefix before the message of an error and rethrows it as ValueError.
TEST_F(ConditionEvalTest, EvalBoolWrapsErrorsButNotShutdown) {
    try {
        host.condition("1/0 = 1");
        FAIL() << "no error";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Error in logical expression: Division by zero.");
    }
    try {
        host.condition("");
        FAIL() << "no error";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Error in logical expression: Expected expression in condition.");
    }
    // BasicShutdown is a request to stop, not an error, so it must arrive with its own type;
    // wrapped as a ValueError it could be handled like a program mistake.
    EXPECT_THROW(host.condition("INP(184) = 0"), BasicShutdown);
    set("A", 3.0);
    EXPECT_TRUE(host.condition("A > 2 AND A < 4"));
}

// This entry takes text and tokenizes it itself. Blank text gives an empty string, unlike the
// empty token list above, which gives 0.0.
TEST_F(ConditionEvalTest, EvalExprTokenizesText) {
    set("A", 7.0);
    set("B", 9.0);
    EXPECT_EQ(interp().eval_expr("A<B"), BasicValue(7.0));  // the comparison character is dropped
    EXPECT_EQ(interp().eval_expr("   "), BasicValue(std::string()));
    EXPECT_EQ(interp().eval_expr(" 1.5e1 + 2*3 "), BasicValue(21.0));
    EXPECT_EQ(interp().eval_expr("\"A\" + \"B\""), BasicValue(std::string("AB")));
    EXPECT_EQ(interp().eval_expr("MID$(\"ABCDE\", 2, 3)"), BasicValue(std::string("BCD")));
}

// Commas split only outside parentheses, and empty parts are dropped, so a lone comma gives no
// parts. A stray closing parenthesis keeps the comma after it from splitting. A comma in quotes
// belongs to its literal token and is not seen as a separator.
TEST_F(ConditionEvalTest, SplitByCommaOutsideParens) {
    auto texts = [](const std::vector<std::span<const Token>>& parts) {
        std::vector<std::string> out;
        for (auto part : parts) {
            std::string joined;
            // Joining with spaces keeps the token boundaries visible in the expected texts.
            for (const Token& t : part) joined += (joined.empty() ? "" : " ") + token_display(&t);
            out.push_back(joined);
        }
        return out;
    };
    struct Case { const char* text; std::vector<std::string> parts; } cases[] = {
        {"A ( 1 , 2 ) , B", {"A ( 1 , 2 )", "B"}},
        {"A, (B,C), D", {"A", "( B , C )", "D"}},
        {"1,,2", {"1", "2"}},
        {",", {}},
        {",A,", {"A"}},
        {"A ) , B", {"A ) , B"}},
        {"\"X,Y\", 2", {"\"X,Y\"", "2"}},
    };
    for (const auto& c : cases) {
        // The parts are spans that own no tokens, so this list must stay alive while they are
        // read.
        const TokenList tokens = tokenize(c.text);
        EXPECT_EQ(texts(TolvanInterpreter::split_by_comma_outside_parens(tokens)), c.parts) << c.text;
    }
}

}  // namespace
}  // namespace tolvan
