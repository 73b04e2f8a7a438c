// The expression evaluator: operators and precedence, literals, variables,
// arrays, user functions and its error messages.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/evaluators.h"
#include "engine/support/test_host.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/support/error_text.h"

namespace tolvan {
namespace {

using test::tokenize;

// Checks results and error texts of expressions along two paths: host.eval goes through the
// interpreter's entry point, while direct() runs an ExpressionEvaluator on the tokens. The paths
// differ for comparisons, because the entry point hands them to the condition evaluator, where
// true is 1, while a parenthesized comparison inside the expression evaluator gives -1. The
// language is set to English because messages are compared word for word. The framework builds a
// new fixture for each test, so variables, arrays and functions start afresh.
class ExpressionEvalTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter& interp() { return host.interp(); }
    // Evaluates with a fresh evaluator straight on the tokens (no entry point).
    BasicValue direct(std::string_view text) {
        const TokenList tokens = tokenize(text);
        ExpressionEvaluator e(tokens, interp());
        return e.parse_bitwise_or();
    }
    // The conversion to double hides whether an integer or a floating value came back. Tests that
    // care about the kind compare with a BasicValue instead.
    double number(std::string_view text) { return as_double(host.eval(text)); }
    void define_fn(const std::string& key, const std::string& param, std::string_view body) {
        interp().user_functions[key] = FunctionDef{param, tokenize(body)};
    }
    template <class E>
    std::string error_of(std::string_view text) {
        return test::error_of<E>([&] { host.eval(text); });
    }
    test::TestHost host;
};

struct NumberCase {
    const char* expression;
    double expected;
};

// Some results differ from common practice. Powers group from the left, so 2^3^2 is 8^2 = 64, and
// a leading minus binds tighter than a power, so -2^2 is 4. AND and OR work on bits after cutting
// off the fraction: 7.9 AND 7.9 is 7, where rounding would give 8. (1<2)*5 is -5 because true is
// -1 inside arithmetic, yet (1<2) AND (3>2) is 1 because the condition evaluator takes it.
TEST_F(ExpressionEvalTest, OperatorsFollowTheDialectsPrecedence) {
    const NumberCase cases[] = {
        {"2+3*4", 14},      {"2^3^2", 64},        {"-2^2", 4},         {"2^-1", 0.5},
        {"10-4-3", 3},      {"8/4/2", 1},         {"(2+3)*4", 20},     {"12 AND 10", 8},
        {"12 or 3", 15},    {"1 OR 2 AND 3", 3},  {"7.9 AND 7.9", 7},  {"-1 AND 255", 255},
        {"5.9 AND 7", 5},   {"- - 3", 3},         {"+ 3", 3},          {"(1<2)*5", -5},
        {"(2<1)*5", 0},     {"(1<2) AND (3>2)", 1}, {"3 and 5", 1},   {"1e300*1e300", INFINITY},
    };
    for (const auto& c : cases) EXPECT_EQ(number(c.expression), c.expected) << c.expression;
}

// A text and a number can be tested for equality and simply count as different. Ordering them has
// no meaning and raises a TypeError.
TEST_F(ExpressionEvalTest, ParenthesizedComparisonsGiveMinusOneOrZero) {
    struct Case { const char* text; double expected; } cases[] = {
        {"(1<2)", -1}, {"(2<1)", 0}, {"(\"A\"<\"B\")", -1}, {"(\"A\"=\"A\")", -1}, {"(\"A\"=1)", 0},
        {"(\"A\"<>1)", -1}, {"(\"AB\">\"A\")", -1}, {"(1<>1)", 0}, {"(2>=2)", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(as_double(direct(c.text)), c.expected) << c.text;
    EXPECT_THROW(direct("(\"A\"<1)"), TypeError);
    // Through the entry point a lone comparison goes to the condition evaluator.
    EXPECT_EQ(host.eval("(1<2)"), BasicValue(1.0));
}

TEST_F(ExpressionEvalTest, NanMakesEveryComparisonFalseButNotEqual) {
    // The value is placed in a variable so that both sides of N=N read the same NaN.
    interp().scalar_vars["N"] = std::nan("");
    EXPECT_EQ(as_double(direct("(N=N)")), 0);
    EXPECT_EQ(as_double(direct("(N<1)")), 0);
    EXPECT_EQ(as_double(direct("(N<>N)")), -1);
}

TEST_F(ExpressionEvalTest, TextsJoinWithPlusAndMixedOperandsAreTypeErrors) {
    EXPECT_EQ(host.eval("\"AB\"+\"CD\""), BasicValue(std::string("ABCD")));
    EXPECT_EQ(host.eval("+\"A\""), BasicValue(std::string("A")));
    // "A"*3 fails although "AB"*POS repeats the text: the literal 3 is a floating value, and
    // repetition takes only an integer count.
    for (const char* text : {"\"A\"+1", "1+\"A\"", "5/\"A\"", "\"A\"-1", "\"A\"*\"B\"", "\"A\"*3", "2^\"A\"", "-\"A\""})
        EXPECT_NE(error_of<TypeError>(text).find("Type mismatch"), std::string::npos) << text;
}

TEST_F(ExpressionEvalTest, DivisionByZeroAndPowerFailures) {
    EXPECT_EQ(error_of<ZeroDivisionError>("5/0"), "Division by zero.");
    EXPECT_EQ(error_of<ZeroDivisionError>("0/0"), "Division by zero.");
    // The minus gives negative zero, which still has to count as zero.
    EXPECT_EQ(error_of<ZeroDivisionError>("5/-0"), "Division by zero.");
    EXPECT_EQ(error_of<ZeroDivisionError>("0^-1"), "Division by zero.");
    // A power that overflows is an error, while the product 1e300*1e300 in the precedence test
    // gives infinity.
    EXPECT_EQ(error_of<OverflowError>("10^400"), "The number is too large.");
    EXPECT_EQ(error_of<ValueError>("(-8)^0.5"), "A negative number cannot be raised to a fractional power.");
    // A negative base is refused only for a fractional exponent; a whole one works.
    EXPECT_EQ(number("(-2)^3"), -8);
    EXPECT_EQ(number("0^0"), 1);
}

TEST_F(ExpressionEvalTest, ParenthesisErrorsNameTheTokenFound) {
    try {
        // Inside parentheses the expression evaluator takes one comparison and then wants the
        // closing parenthesis, so the second '<' is the token reported.
        direct("(1<2<3)");
        ADD_FAILURE() << "no error";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Expected ')', found '<' after parenthesized expression.");
    }
    // Through the entry point the condition evaluator takes it: 1 < (2<3).
    EXPECT_EQ(host.eval("(1<2<3)"), BasicValue(0.0));
    // 'None' stands for the end of the tokens.
    EXPECT_EQ(error_of<ValueError>("(1+2"), "Expected ')', found 'None' after parenthesized expression.");
    EXPECT_EQ(error_of<ValueError>("(1 2)"), "Expected ')', found '2' after parenthesized expression.");
    EXPECT_EQ(error_of<ValueError>("(1 2.5)"), "Expected ')', found '2.5' after parenthesized expression.");
}

TEST_F(ExpressionEvalTest, EmptyTokensAndLeftoverTokens) {
    const TokenList none;
    ExpressionEvaluator empty(none, interp());
    try {
        empty.parse_bitwise_or();
        FAIL() << "no error";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Unexpected end of expression.");
    }
    const TokenList two = tokenize("2 3");
    ExpressionEvaluator e(two, interp());
    // parse_bitwise_or stops at the first token that cannot continue the expression and raises no
    // error. Whoever calls it directly has to look at current_token to notice leftovers.
    EXPECT_EQ(e.parse_bitwise_or(), BasicValue(2.0));
    ASSERT_NE(e.current_token(), nullptr);
    EXPECT_EQ(number_token_value(*e.current_token()), 3.0);
    EXPECT_EQ(error_of<ValueError>("2+"), "Unexpected end of expression.");
}

TEST_F(ExpressionEvalTest, ReadingAVariableCreatesIt) {
    EXPECT_EQ(host.eval("X"), BasicValue(0.0));
    EXPECT_TRUE(interp().scalar_vars.count("X"));
    EXPECT_EQ(host.eval("X$"), BasicValue(std::string()));
    EXPECT_TRUE(interp().scalar_vars.count("X$"));
    // Only the first two characters of a variable name count, in either case, so XYZ and xy both
    // read XY.
    interp().scalar_vars["XY"] = 7.0;
    EXPECT_EQ(host.eval("XYZ"), BasicValue(7.0));
    EXPECT_EQ(host.eval("xy+1"), BasicValue(8.0));
}

TEST_F(ExpressionEvalTest, ArraysAreMadeOnFirstUse) {
    EXPECT_EQ(host.eval("A(3)"), BasicValue(0.0));
    ASSERT_TRUE(interp().array_vars.count("A"));
    // An array made by use gets size 11 for each index given, which allows 0 to 10.
    EXPECT_EQ(interp().array_vars.at("A").dims, std::vector<std::int64_t>{11});
    EXPECT_EQ(error_of<ValueError>("A(11)"), "Index 11 is out of range for dimension 0 (0-10).");
    EXPECT_EQ(host.eval("B$(2,3)"), BasicValue(std::string()));
    EXPECT_EQ(interp().array_vars.at("B$").dims, (std::vector<std::int64_t>{11, 11}));
    EXPECT_TRUE(interp().array_vars.at("B$").is_string);
    interp().array_vars.at("A").set_value({2}, 5.0);
    // The index is cut to 2, not rounded to 3; element 3 still holds 0, so rounding would show.
    EXPECT_EQ(host.eval("A(2.9)"), BasicValue(5.0));
    EXPECT_EQ(error_of<ValueError>("A(1 2)"), "Expected ',' or ')' in array index list.");
    EXPECT_EQ(error_of<ValueError>("A(1,"), "Unexpected end of expression.");
    // A scalar and an array with the same key are different variables.
    EXPECT_EQ(host.eval("A"), BasicValue(0.0));
}

TEST_F(ExpressionEvalTest, UserFunctionsBindTheirParameter) {
    define_fn("FNA", "X", "X*2");
    // X already has a value, so the test can tell the parameter from the variable: the call gives
    // 3*2 = 6, and X is still 100 afterwards.
    interp().scalar_vars["X"] = 100.0;
    for (const char* call : {"FNA(3)", "fna(3)", "FN A(3)", "fN a(3)"}) EXPECT_EQ(host.eval(call), BasicValue(6.0)) << call;
    EXPECT_EQ(interp().scalar_vars.at("X"), BasicValue(100.0));
    EXPECT_EQ(error_of<ValueError>("FNA 3"), "Expected '(' after function call 'FNA'.");
    EXPECT_EQ(error_of<ValueError>("FNA(3,4)"), "Expected ')' after argument for function 'FNA'.");
}

TEST_F(ExpressionEvalTest, UndefinedUserFunctionsReadTheVariableFn) {
    define_fn("FNA", "X", "X*2");
    // The function is looked up by its whole name, so FNAZ does not fall back to FNA. It is then
    // read as a variable, cut to FN, and the parenthesis makes it an array.
    EXPECT_EQ(host.eval("FNAZ(3)"), BasicValue(0.0));
    EXPECT_TRUE(interp().array_vars.count("FN"));
    interp().scalar_vars["FN"] = 4.0;
    EXPECT_EQ(host.eval("FNX"), BasicValue(4.0));
    // FN X reads the variable FN and leaves X unconsumed.
    EXPECT_EQ(host.eval("FN X"), BasicValue(4.0));
}

TEST_F(ExpressionEvalTest, FunctionBodiesDoNotSeeTheCallersParameter) {
    define_fn("FNI", "Y", "X+1");
    define_fn("FNO", "X", "FNI(0)*10");
    interp().scalar_vars["X"] = 5.0;
    // FNO binds X to 1, but the body of FNI reads the variable X, which is 5: (5+1)*10 = 60. If
    // the caller's parameter were visible, the result would be 20.
    EXPECT_EQ(host.eval("FNO(1)"), BasicValue(60.0));
}

TEST_F(ExpressionEvalTest, ComparisonsInAFunctionBodySeeTheParameter) {
    define_fn("FNB", "X", "X > 1");
    define_fn("FNS", "X", "X = \"YES\"");
    // With the variable X at 0, FNB(5) could not be true unless the comparison saw the parameter.
    // The result is 1 and not -1, so the body goes through the condition evaluator as well.
    interp().scalar_vars["X"] = 0.0;
    EXPECT_EQ(host.eval("FNB(5)"), BasicValue(1.0));
    EXPECT_EQ(host.eval("FNB(0)"), BasicValue(0.0));
    EXPECT_EQ(host.eval("FNS(\"YES\")"), BasicValue(1.0));
}

TEST_F(ExpressionEvalTest, SelfCallingFunctionEndsInANestingError) {
    define_fn("FNR", "X", "FNR(X)+1");
    try {
        host.eval("FNR(1)");
        FAIL() << "no error";
    } catch (const BasicRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Expressions or function calls are nested too deeply (more than 256 levels).");
    }
    // This body recurses through a condition rather than plain arithmetic, so nesting has to be
    // limited on that path too.
    define_fn("FNC", "X", "(FNC(X) > 0) AND X = 1");
    EXPECT_THROW(host.eval("FNC(1)"), BasicRuntimeError);
    // The interpreter is usable afterwards: the depth count went back to zero.
    EXPECT_EQ(host.eval("(((1)))+1"), BasicValue(2.0));
}

TEST_F(ExpressionEvalTest, DeepNestingFailsCleanly) {
    // A chain of comparisons (A = B = C ...) nests too: each right side is
    // a comparison of its own.
    for (const char* unit : {"(", "-", "ABS(", "1 = "}) {
        std::string text;
        // 5000 levels are far beyond the limit of 256. The nesting error has to come while
        // descending, before the missing closing parentheses are noticed and before the native
        // stack runs out.
        for (int i = 0; i < 5000; ++i) text += unit;
        text += "1";
        EXPECT_THROW(host.eval(text), BasicRuntimeError) << unit;
    }
    std::string ok;
    // 100 levels are within the limit, so ordinary nesting still works.
    for (int i = 0; i < 100; ++i) ok += "(";
    ok += "1";
    for (int i = 0; i < 100; ++i) ok += ")";
    EXPECT_EQ(host.eval(ok), BasicValue(1.0));
    EXPECT_EQ(host.eval("1 = 1 = 1"), BasicValue(1.0));
}

TEST_F(ExpressionEvalTest, InfAndNanAreNumbersNotVariables) {
    // INF and NAN cut to two characters would be IN and NA. Both exist here with the value 5, so
    // reading a variable by mistake would give 5.
    interp().scalar_vars["IN"] = 5.0;
    interp().scalar_vars["NA"] = 5.0;
    EXPECT_TRUE(std::isinf(number("INF")));
    EXPECT_TRUE(std::isnan(number("nan")));
    EXPECT_TRUE(std::isinf(number("-infinity")));
}

TEST_F(ExpressionEvalTest, StringLiterals) {
    // The token is built by hand because it has no closing quote; the text then runs to its end.
    const TokenList open{Token(std::string("\"ABC"))};
    EXPECT_EQ(interp().eval_expr_from_tokens(open), BasicValue(std::string("ABC")));
    EXPECT_EQ(host.eval("\"\""), BasicValue(std::string()));
    // Digits in quotes remain text and do not turn into a number.
    EXPECT_EQ(host.eval("\"42\""), BasicValue(std::string("42")));
}

TEST_F(ExpressionEvalTest, HexMarkerAlone) {
    // The marker takes the next token as hex digits: FF is 255, and 0x1_a is read as 1a, or 16+10
    // = 26. XY is not hex and gives 0 but is still consumed. An integer token keeps its value, so
    // 10 stays 10 and does not become 16.
    struct Case { TokenList tokens; double expected; std::size_t consumed; } cases[] = {
        {{Token(std::string("%")), Token(std::string("FF"))}, 255, 2},
        {{Token(std::string("%")), Token(std::string("XY"))}, 0, 2},
        {{Token(std::string("%"))}, 0, 1},
        {{Token(std::string("%")), Token(IntToken{10, {}})}, 10, 2},
        {{Token(std::string("%")), Token(std::string("0x1_a"))}, 26, 2},
    };
    for (const auto& c : cases) {
        ExpressionEvaluator e(c.tokens, interp());
        EXPECT_EQ(e.parse_bitwise_or(), BasicValue(c.expected));
        EXPECT_EQ(e.current_token(), nullptr);
    }
}

TEST_F(ExpressionEvalTest, TextRepetitionWithAnIntegerCount) {
    // POS returns the print column as an integer, which makes it a handy source of an integer
    // count.
    interp().current_print_col = 3;
    EXPECT_EQ(host.eval("\"AB\"*POS"), BasicValue(std::string("ABABAB")));
    // The repeated letter takes more than one byte in UTF-8 and has to be copied whole.
    EXPECT_EQ(host.eval("POS*\"č\""), BasicValue(std::string("ččč")));
    interp().current_print_col = -2;
    EXPECT_EQ(host.eval("\"AB\"*POS"), BasicValue(std::string()));
    // A count of 2^40 would need terabytes of text, so it must be refused before anything is
    // built.
    interp().scalar_vars["N"] = std::int64_t{1} << 40;
    EXPECT_THROW(host.eval("\"AB\"*N"), ValueError);
}

TEST_F(ExpressionEvalTest, IntegersStayExactInArithmetic) {
    // A double cannot hold this number; converted, it would round to 9007199254740992 and the
    // comparison below would wrongly be true.
    interp().scalar_vars["I"] = std::int64_t{9007199254740993};  // 2^53 + 1
    EXPECT_EQ(host.eval("I"), BasicValue(std::int64_t{9007199254740993}));
    EXPECT_EQ(as_double(direct("(I=9007199254740992)")), 0);
    interp().current_print_col = 4;
    // The literal 1 is a floating value, so the sum is one too, whereas the minus below keeps an
    // integer an integer.
    EXPECT_EQ(host.eval("POS+1"), BasicValue(5.0));
    EXPECT_EQ(host.eval("-POS"), BasicValue(std::int64_t{-4}));
}

TEST_F(ExpressionEvalTest, BitwiseOperatorsFailOnlyOnWhatIsNoWholeNumber) {
    // Exact at any size: the low bits of 1E20 are zero.
    EXPECT_EQ(number("1E20 AND 1"), 0);
    EXPECT_THROW(host.eval("INF OR 1"), OverflowError);
    EXPECT_THROW(host.eval("NAN OR 1"), ValueError);
    // Text is accepted when it holds a whole number, even with spaces around it: 12 AND 10 is 8.
    // The text "5.5" is refused, although the number 5.9 is simply cut to 5.
    EXPECT_EQ(number("\" 12 \" AND 10"), 8);
    EXPECT_THROW(host.eval("\"5.5\" AND 1"), ValueError);
}

}  // namespace
}  // namespace tolvan
