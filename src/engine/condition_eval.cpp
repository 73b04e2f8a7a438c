// The condition evaluator: comparisons joined by OR, AND and NOT, with
// parentheses that group conditions. Groups and comparisons are ranges of
// the caller's token list.
#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

// Evaluates a condition by recursive descent, one method for each precedence level: OR binds
// loosest, then AND, then NOT, and parse_primary takes a group or a comparison. The methods share
// one cursor, pos_, and each leaves it behind the tokens it used, so its caller can look for the
// next operator there. Comparisons go to the interpreter as token ranges, while a group that is a
// condition gets a nested evaluator.
bool is_logical(const Token* t, std::string_view upper) {
    const std::string* s = text_token(t);
    return s && equals_upper_ascii(*s, upper);
}

bool is_or_and(const Token* t) { return is_logical(t, "OR") || is_logical(t, "AND"); }

}  // namespace

BooleanEvaluator::BooleanEvaluator(std::span<const Token> tokens, TolvanInterpreter& interpreter,
                                   const LocalVars* local_vars)
    : pos_(tokens.data()),
      end_(tokens.data() + tokens.size()),
      interp_(interpreter),
      local_vars_(local_vars) {}

bool BooleanEvaluator::parse() { return parse_or_expression(); }

bool BooleanEvaluator::parse_or_expression() {
    bool result = parse_and_expression();
    while (is_logical(current_token(), "OR")) {
        next_token();
        // The right side runs before the || because a short circuit would leave the cursor in
        // front of it, and the loop would then miss a later OR.
        const bool right = parse_and_expression();  // always evaluated
        result = result || right;
    }
    return result;
}

bool BooleanEvaluator::parse_and_expression() {
    bool result = parse_not_expression();
    while (is_logical(current_token(), "AND")) {
        next_token();
        const bool right = parse_not_expression();  // always evaluated
        result = result && right;
    }
    return result;
}

bool BooleanEvaluator::parse_not_expression() {
    if (is_logical(current_token(), "NOT")) {
        next_token();
        TolvanInterpreter::DepthGuard guard(interp_);
        return !parse_not_expression();
    }
    return parse_primary();
}

bool BooleanEvaluator::parse_primary() {
    const Token* start = pos_;
    int level = 0;
    if (token_is(current_token(), "(")) {
        next_token();
        int depth = 1;
        while (current_token() && depth > 0) {
            if (token_is(current_token(), "(")) ++depth;
            else if (token_is(current_token(), ")")) --depth;
            next_token();
        }
        const Token* cur = current_token();
        // With OR, AND or nothing after it, the group is a condition, as in (A=1) OR B=2. An empty
        // group () also comes here and raises the syntax error in the nested parse.
        if (!cur || is_or_and(cur)) {
            // A condition of its own: the group without its first and last item.
            std::span<const Token> inner;
            if (pos_ - start >= 2) inner = std::span<const Token>(start + 1, pos_ - 1);
            TolvanInterpreter::DepthGuard guard(interp_);
            BooleanEvaluator nested(inner, interp_, local_vars_);
            return nested.parse();
        }
        // The group begins a comparison such as (A+1)*2 > 5: collect on.
    }
    while (const Token* t = current_token()) {
        if (token_is(t, "(")) {
            ++level;
        } else if (token_is(t, ")")) {
            if (level - 1 < 0) break;
            --level;
        } else if (level == 0 && is_or_and(t)) {
            // Inside parentheses OR and AND do not end the comparison, since level is above 0
            // there.
            break;
        }
        next_token();
    }
    // Nothing was collected when an operand is missing: in AND A=1 the loop stops at its first
    // token.
    if (pos_ == start) throw ExpressionSyntaxError(_("Expected expression in condition."));
    return interp_.eval_simple_comparison(std::span<const Token>(start, pos_), local_vars_);
}

}  // namespace tolvan
