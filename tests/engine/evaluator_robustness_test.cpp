// Random token lists through every evaluator entry: each either gives a
// value or fails with one of the language's errors; nothing else escapes.
#include <gtest/gtest.h>

#include <random>

#include "engine/evaluators.h"
#include "engine/support/test_host.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

// Feeds random token lists to the expression evaluator, the condition evaluator and a bare
// ExpressionEvaluator, and fails when an exception is not one of the language's own. This function
// draws one token: a word in six cases of ten, an integer in two, an ordinary double in one and an
// extreme double in one. The words include unbalanced quotes, operators and function names, so
// most of the syntax is hit in the wrong place.
Token random_token(std::mt19937& gen) {
    static const char* const words[] = {
        "(", ")", ",", "+", "-", "*", "/", "^", "=", "<", ">", "<=", ">=", "<>", "AND", "or", "NOT", "%",
        "A", "B$", "X", "FN", "FNA", "FNB", "PI", "SIN", "MID$", "LEFT$", "RIGHT$", "HEX$", "DEC", "CHR$",
        "STR$", "VAL", "RND", "INT", "LEN", "ASC", "SQR", "LOG", "EXP", "KEY$", "POS", "TIME$", "PEEK",
        "INP", "\"AB\"", "\"", "\"X", "inf", "nan", "1e999", "-0", "FF", " ", "DVM", "TIC",
    };
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(gen);
    if (k < 6) return std::string(words[std::uniform_int_distribution<std::size_t>(0, std::size(words) - 1)(gen)]);
    if (k < 8) return IntToken{std::uniform_int_distribution<std::int64_t>(-3, 300)(gen), {}};
    if (k < 9) return std::uniform_real_distribution<double>(-1e6, 1e6)(gen);
    // Values at the edges of number handling: 9.3e18 lies just beyond the signed 64-bit range,
    // 1e-320 is subnormal, and 1e308 overflows when multiplied by 10.
    static const double specials[] = {0.0, -0.0, 1e308, -1e308, 9.3e18, -9.3e18, 1e-320, 0.5};
    return specials[std::uniform_int_distribution<std::size_t>(0, std::size(specials) - 1)(gen)];
}

TEST(EvaluatorRobustness, RandomTokenListsFailOnlyWithLanguageErrors) {
    set_language("en");
    test::TestHost host;
    TolvanInterpreter& in = host.interp();
    // FNA calls FNB, so a random call can also reach a nested call and a body with a comparison.
    in.user_functions["FNA"] = FunctionDef{"X", test::tokenize("X*2+FNB(X)")};
    in.user_functions["FNB"] = FunctionDef{"X", test::tokenize("(X>1) AND X")};
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 gen(12345);
    int values = 0;
    for (int round = 0; round < 20000; ++round) {
        TokenList tokens;
        // Zero is allowed, so empty lists are tried too.
        const int n = std::uniform_int_distribution<int>(0, 12)(gen);
        for (int i = 0; i < n; ++i) tokens.push_back(random_token(gen));
        // All three entries get the same list, on one interpreter whose variables persist from
        // round to round.
        for (int entry = 0; entry < 3; ++entry) {
            try {
                if (entry == 0) {
                    in.eval_expr_from_tokens(tokens);
                    ++values;
                } else if (entry == 1) {
                    in.eval_bool(tokens);
                } else {
                    ExpressionEvaluator e(tokens, in);
                    e.parse_bitwise_or();
                }
            } catch (const BasicShutdown&) {
            } catch (const BasicError& e) {
                ASSERT_NE(std::string(e.what()), "");
            } catch (const std::exception& e) {
                FAIL() << "unexpected error kind: " << e.what();
            }
        }
    }
    // Guards against a test that passes because every list fails early. Only the first entry is
    // counted.
    EXPECT_GT(values, 1000);
}

}  // namespace
}  // namespace tolvan
