// Checks of the statements that give variables their values or declare
// arrays: assignment targets (INPUT, READ, LET and assignments without LET)
// and DIM. They record what the whole-program checks judge later.
#include <optional>
#include <string>
#include <vector>

#include "checker/program_checker.h"
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/values.h"

namespace tolvan {
namespace {

using Kind = ProgramChecker::Kind;

std::string msg_invalid_assignment() { return _("Invalid syntax in assignment statement."); }

// A name a variable or an array may have: the name pattern, no reserved word.
const std::string* valid_name(const Token& token) {
    // The result points into the token itself, so it is good only as long as the token is. A token
    // without text gives null, just as a malformed or reserved name does.
    const std::string* name = token_text(token);
    if (!name || !is_name_token(*name) || is_reserved_word(upper_word(*name))) return nullptr;
    return name;
}

// Empty for an expression that failed, for one whose value is not known beforehand and for a text
// constant alike. Callers keep the empty entry in its place, so the number of indices or bounds
// stays right.
std::optional<double> number_constant(const std::optional<ProgramChecker::ExprResult>& result) {
    if (!result || !result->constant) return std::nullopt;
    if (const double* value = std::get_if<double>(&*result->constant)) return *value;
    return std::nullopt;
}

// Parentheses are not considered: the first match at any depth counts. In A = B = 2 the split
// falls at index 1, and the second equals sign stays in the value.
std::optional<std::size_t> first_text(std::span<const Token> tokens, std::string_view text) {
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (token_is(&tokens[i], text)) return i;
    return std::nullopt;
}

}  // namespace

// An empty result means the finding has already been added here, so callers add none of their own.
// Otherwise the name is recorded as assigned or as an array reference, and the result tells its
// kind and whether it is an array.
std::optional<ProgramChecker::TargetResult> ProgramChecker::target(std::span<const Token> toks) {
    if (toks.empty()) {
        add(msg_invalid_assignment());
        return std::nullopt;
    }
    const std::string* name = valid_name(toks[0]);
    if (!name) {
        add(msg_unexpected(toks[0]));
        return std::nullopt;
    }
    const Kind kind = name->back() == '$' ? Kind::string : Kind::number;
    if (toks.size() == 1) {
        var_assign(*name);
        return TargetResult{kind, false};
    }
    // Past this test there are at least three tokens: with only two, the second would have to be
    // both parentheses at once. The length taken below therefore cannot go under zero.
    if (!token_is(&toks[1], "(") || !token_is(&toks.back(), ")")) {
        add(msg_invalid_assignment());
        return std::nullopt;
    }
    std::vector<std::optional<double>> consts;
    // Leaves out the name and the outer parentheses: A ( 1 , 2 ) has six tokens, so three are
    // taken from position 2 and split into two indices.
    for (std::span<const Token> index : TolvanInterpreter::split_by_comma_outside_parens(toks.subspan(2, toks.size() - 3)))
        consts.push_back(number_constant(expr(index, Kind::number)));
    // Bounds are not compared here, because the DIM that sets them may stand on a line not yet
    // checked.
    array_ref(*name, std::move(consts));
    return TargetResult{kind, true};
}

void ProgramChecker::input(std::span<const Token> args) {
    std::span<const Token> prompt;
    std::span<const Token> variables = args;
    if (const auto semicolon = first_text(args, ";")) {
        prompt = args.first(*semicolon);
        variables = args.subspan(*semicolon + 1);
    }
    // This ends the check before the prompt is looked at, so a statement without variables gets
    // this one finding.
    if (variables.empty()) return add(_("Missing variable name in INPUT."));
    if (!prompt.empty()) expr(prompt);
    for (std::span<const Token> variable : TolvanInterpreter::split_by_comma_outside_parens(variables)) target(variable);
}

void ProgramChecker::dim(std::span<const Token> args) {
    // Declarations end at commas outside parentheses; empty ones are dropped.
    std::vector<std::span<const Token>> declarations;
    std::size_t start = 0;
    std::int64_t depth = 0;
    // The loop goes one step past the last token so that the end closes a declaration just as a
    // comma does. In A ( 5 ) , B ( 2 , 3 ) the comma at index 4 has depth 0 and ends the first;
    // the one inside B has depth 1 and is passed over.
    for (std::size_t i = 0; i <= args.size(); ++i) {
        if (i == args.size() || (depth == 0 && token_is(&args[i], ","))) {
            if (i > start) declarations.push_back(args.subspan(start, i - start));
            start = i + 1;
            continue;
        }
        if (token_is(&args[i], "(")) ++depth;
        else if (token_is(&args[i], ")")) --depth;
    }
    // Tested before anything is recorded, so a statement refused here declares no array at all.
    if (depth != 0) return add(_("Invalid DIM syntax: Mismatched parentheses."));

    for (std::span<const Token> declaration : declarations) {
        const std::string* name = valid_name(declaration[0]);
        // The length must be tested first: a declaration of one token has no second one to read.
        if (declaration.size() < 3 || !token_is(&declaration[1], "(") || !token_is(&declaration.back(), ")") || !name) {
            std::string joined;
            for (const Token& token : declaration) joined += token_display(token);
            add(format_message(_("Invalid syntax in DIM declaration: %(tokens)s"), NamedArgs{{"tokens", joined}}));
            continue;
        }
        spell("array", *name);
        DimDecl decl{{}, cur, *name};
        for (std::span<const Token> bound :
             TolvanInterpreter::split_by_comma_outside_parens(declaration.subspan(2, declaration.size() - 3))) {
            // A bound without a whole value (infinite, not a number, past 64 bits) has no size.
            const std::optional<double> value = number_constant(expr(bound, Kind::number));
            decl.sizes.push_back(value ? try_to_whole(BasicValue(*value)) : std::nullopt);
        }
        const std::string key = normalize_var_name(*name);
        // The key enters dim_order once, at its first DIM, while each declaration is kept in the
        // entry. check_arrays takes the bounds from the first and reports the later ones as
        // repeats.
        auto [entry, first] = dims.try_emplace(key);
        if (first) dim_order.push_back(key);
        entry->second.push_back(std::move(decl));
    }
}

// Both sides are checked before their kinds are compared, so a bad target does not hide a fault in
// the value. For A$ = 5 the target is a string and the value a number, which gives the string
// variable message.
void ProgramChecker::assign(std::span<const Token> toks) {
    const auto equals = first_text(toks, "=");
    if (!equals) return add(msg_invalid_assignment());
    const auto destination = target(toks.first(*equals));
    const auto value = expr(toks.subspan(*equals + 1));
    if (!destination || !value || value->kind == Kind::none || value->kind == destination->kind) return;
    if (destination->is_array) {
        add(destination->kind == Kind::string ? _("Cannot assign a number to a string array.")
                                              : _("Cannot assign a string to a numeric array."));
    } else {
        add(destination->kind == Kind::string ? _("Cannot assign a number to a string variable.")
                                              : _("Cannot assign a string to a numeric variable."));
    }
}

}  // namespace tolvan
