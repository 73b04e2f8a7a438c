// RESTORE, READ and DIM. The DATA constants were collected when the program
// was loaded; READ takes them in order through data_pointer. READ and INPUT
// share the rule that creates an array on its first use.
#include "engine/evaluators.h"
#include "engine/flow_helpers.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/values.h"

namespace tolvan {

namespace flow {

// Carries out RESTORE, READ and DIM on the token groups between top-level commas. READ copies the
// constant at data_pointer, fits it to the target's type and stores it in a scalar or an array
// element; RESTORE moves the pointer back to the start. DIM checks each declaration and creates
// its array. The flow helpers take a target apart into its name and index tokens, and a name
// ending in $ marks a string variable or array.
std::string target_name(std::span<const Token> group) {
    if (const std::string* s = token_text(group.front())) return *s;
    return token_display(&group.front());
}

bool is_element_target(std::span<const Token> group) {
    return group.size() > 1 && token_is(&group[1], "(");
}

// Drops the name, the opening parenthesis and the last token, which is taken to be the closing
// one. A(1,2) has six tokens, so three remain: 1 , 2. A() has three and gives an empty span.
std::span<const Token> index_tokens(std::span<const Token> group) {
    return group.size() > 3 ? group.subspan(2, group.size() - 3) : std::span<const Token>();
}

// Only the number of index pieces matters for a new array, not their values: A(1,2) creates two
// dimensions of AUTO_DIM_SIZE each. An existing array is returned as it is, whatever number of
// indices the group has.
BasicArray& array_for_element(TolvanInterpreter& in, const std::string& key, std::span<const Token> group) {
    auto it = in.array_vars.find(key);
    if (it == in.array_vars.end()) {
        const std::string name = target_name(group);
        const bool is_string = !name.empty() && name.back() == '$';
        const std::size_t dimensions = TolvanInterpreter::split_by_comma_outside_parens(index_tokens(group)).size();
        it = in.create_array(key, std::vector<std::int64_t>(dimensions, AUTO_DIM_SIZE), is_string);
    }
    return it->second;
}

ArrayIndices element_indices(TolvanInterpreter& in, std::span<const Token> group) {
    ArrayIndices indices;
    for (std::span<const Token> piece : TolvanInterpreter::split_by_comma_outside_parens(index_tokens(group)))
        indices.add(in.eval_expr_from_tokens(piece));
    return indices;
}

}  // namespace flow

namespace {

// A number read into a string variable, as PRINT would show it: integral
// values without a decimal point, a leading blank unless negative.
std::string number_as_read_text(double v) {
    std::string text = display_number(v);
    if (v >= 0) text.insert(text.begin(), ' ');
    return text;
}

std::string joined_unstripped(std::span<const Token> tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (const std::string* s = token_text(t)) out += *s;
        else out += token_display(&t);
    }
    return out;
}

}  // namespace

// Arguments are ignored; the next READ starts again at the first constant.
void TolvanInterpreter::execute_restore(std::span<const Token>) { data_pointer = 0; }

void TolvanInterpreter::execute_read(std::span<const Token> args) {
    // Targets are filled one after another, so an index can use a value read just before: with the
    // constants 3 and 7, READ N,A(N) stores 3 in N and 7 in A(3).
    for (std::span<const Token> group : split_by_comma_outside_parens(args)) {
        if (group.empty()) continue;
        if (data_pointer < 0 || data_pointer >= static_cast<std::int64_t>(data_values.size()))
            throw ValueError(_("Out of DATA"));
        // Taken as a copy, because the constant must still be there after a RESTORE.
        BasicValue value = data_values[static_cast<std::size_t>(data_pointer)];
        const std::string name = flow::target_name(group);
        const bool string_target = !name.empty() && name.back() == '$';
        if (string_target) {
            // A string target accepts numbers as text, so 5 arrives as a blank followed by 5. The
            // reverse, a text for a numeric target, is the type error below.
            if (const auto* d = std::get_if<double>(&value)) value = number_as_read_text(*d);
            else if (const auto* i = std::get_if<std::int64_t>(&value)) value = number_as_read_text(static_cast<double>(*i));
        } else if (std::holds_alternative<std::string>(value)) {
            throw TypeError(format_message(_("Type mismatch: attempted to read string into numeric variable %s"),
                                           std::vector<MessageArg>{name}));
        }
        const std::string key = var_key(name);
        if (flow::is_element_target(group)) {
            BasicArray& array = flow::array_for_element(*this, key, group);
            const ArrayIndices indices = flow::element_indices(*this, group);
            indices.check_oversized(array, true);
            assign_array_element(key, array, indices.values(), std::move(value));
        } else {
            track_string_var_extension(key, value);
            assign_scalar(key, std::move(value));
        }
        // Advances only after the store has succeeded. An error in the type check, an index or the
        // assignment leaves the pointer on the same constant.
        ++data_pointer;
    }
}

void TolvanInterpreter::execute_dim(std::span<const Token> args) {
    std::vector<std::vector<const Token*>> declarations;
    std::vector<const Token*> current;
    int depth = 0;
    const Token comma = std::string(",");
    // Runs one step past the end, where the extra comma closes the last declaration just as a real
    // one would. A comma inside parentheses has depth above 0 and stays in its declaration, so
    // A(2,3),B(5) gives two.
    for (std::size_t i = 0; i <= args.size(); ++i) {
        const Token& t = i < args.size() ? args[i] : comma;
        if (token_is(&t, "(")) ++depth;
        else if (token_is(&t, ")")) --depth;
        if (token_is(&t, ",") && depth == 0) {
            if (!current.empty()) declarations.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(&t);
    }
    // With a parenthesis left open, the extra comma was collected as a token too; this check must
    // therefore come before the declarations are used.
    if (depth != 0) throw ValueError(_("Invalid DIM syntax: Mismatched parentheses."));

    // Each array is created before the next declaration is checked. An error in the second
    // therefore leaves the first array in place, and DIM A(2),A(3) fails on the second A.
    for (const auto& declaration : declarations) {
        TokenList tokens;
        tokens.reserve(declaration.size());
        for (const Token* t : declaration) tokens.push_back(*t);
        if (tokens.size() < 3 || !token_is(&tokens[1], "(") || !token_is(&tokens.back(), ")"))
            throw ValueError(format_message(_("Invalid syntax in DIM declaration: %(tokens)s"),
                                            NamedArgs{{"tokens", joined_unstripped(tokens)}}));
        const std::string name = flow::target_name(tokens);
        const std::string key = var_key(name);
        // Arrays created by their first use count as well: after READ A(1), a DIM A(5) raises this
        // error.
        if (array_vars.count(key))
            throw ValueError(format_message(_("Array '%s' already dimensioned."), std::vector<MessageArg>{name}));
        std::vector<std::int64_t> bounds;
        for (std::span<const Token> piece : split_by_comma_outside_parens(flow::index_tokens(tokens)))
            bounds.push_back(to_whole_clamped(eval_expr_from_tokens(piece)));  // too large for the array's limit
        create_array(key, bounds, !name.empty() && name.back() == '$');
    }
}

}  // namespace tolvan
