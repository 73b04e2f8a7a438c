// LET and the assignment without a keyword, the store operations that note
// changes of watched variables, and the string-extension mark SAVE reads.
#include "engine/array_index.h"
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {
namespace {

std::string key_of_name(const Token& name) {
    if (const std::string* s = token_text(name)) return var_key(*s);
    return normalize_var_name(name);
}

bool name_is_string(const Token& name) {
    const std::string* s = token_text(name);
    return s && !s->empty() && s->back() == '$';
}

}  // namespace

void TolvanInterpreter::handle_assignment(std::span<const Token> tokens) {
    std::size_t eq = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (token_is(&tokens[i], "=")) { eq = i; break; }
    // "=" first leaves no name to assign to: the same syntax error.
    if (eq == tokens.size() || eq == 0) throw ValueError(_("Invalid syntax in assignment statement."));

    const std::span<const Token> left = tokens.first(eq);
    // The right side is evaluated before the indices, so when both would fail its error is the one
    // raised; an undeclared array is created only after both have succeeded.
    BasicValue value = eval_expr_from_tokens(tokens.subspan(eq + 1));
    const std::string key = key_of_name(left[0]);

    if (left.size() > 1 && token_is(&left[1], "(")) {
        // Drops the name, the opening parenthesis and the last token: A(1,2) as six tokens gives
        // subspan(2, 3), which is 1 , 2. With three tokens or fewer nothing is left.
        const std::span<const Token> index_tokens =
            left.size() > 3 ? left.subspan(2, left.size() - 3) : std::span<const Token>();
        ArrayIndices indices;
        for (std::span<const Token> piece : split_by_comma_outside_parens(index_tokens))
            indices.add(eval_expr_from_tokens(piece));
        auto it = array_vars.find(key);
        if (it == array_vars.end()) {
            it = create_array(key, std::vector<std::int64_t>(indices.values().size(), AUTO_DIM_SIZE),
                              name_is_string(left[0]));
        }
        // Must precede the store: the values list has only a clamped number for an index beyond 64
        // bits, and the digits for the message are known here alone.
        indices.check_oversized(it->second, true);
        assign_array_element(key, it->second, indices.values(), std::move(value));
        return;
    }
    // Goes before assign_scalar, which replaces the old text whose length is compared here and
    // takes the value by move.
    track_string_var_extension(key, value);
    assign_scalar(key, std::move(value));
}

// Only growth moves the mark: AB replaced by ABC counts (3 over 2), AB by CD does not. A variable
// not yet stored has length 0, so its first non-empty text counts as growth.
void TolvanInterpreter::track_string_var_extension(const std::string& var_key, const BasicValue& new_value) {
    if (var_key.empty() || var_key.back() != '$') return;
    const std::string* new_text = std::get_if<std::string>(&new_value);
    if (!new_text) return;
    std::size_t old_length = 0;
    if (auto it = scalar_vars.find(var_key); it != scalar_vars.end())
        if (const std::string* old_text = std::get_if<std::string>(&it->second)) old_length = code_point_count(*old_text);
    if (code_point_count(*new_text) > old_length) last_extended_string_var_name = var_key;
}

void TolvanInterpreter::assign_scalar(const std::string& var_key, BasicValue value) {
    bool watched = false;
    if (!watched_vars.empty()) {
        std::lock_guard guard(lock);
        watched = watched_vars.count(var_key) > 0;
    }
    auto it = scalar_vars.find(var_key);
    // charge_store is given the old value and the new one, so it must come before the store
    // overwrites the first and moves the second away.
    charge_store(it != scalar_vars.end() ? &it->second : nullptr, value);
    if (!watched) {
        if (it != scalar_vars.end()) it->second = std::move(value);
        else scalar_vars.emplace(var_key, std::move(value));
        return;
    }
    // A watched variable that does not exist yet is recorded as changing from the empty text or
    // from 0, chosen by the $ at the end of its key.
    BasicValue old_value = it != scalar_vars.end() ? it->second
                           : (!var_key.empty() && var_key.back() == '$') ? BasicValue(std::string())
                                                                         : BasicValue(0.0);
    scalar_vars.insert_or_assign(var_key, value);
    record_watch(var_key, var_key, std::move(old_value), value);
}

void TolvanInterpreter::assign_array_element(const std::string& var_key, BasicArray& array_var,
                                             const std::vector<std::int64_t>& indices, BasicValue value) {
    bool watched = false;
    std::string group;
    if (!watched_vars.empty()) {
        // An array is watched as a whole under its key with (), while the record also names the
        // element: a store to A(2,3) is looked up as A().
        group = var_key + "()";
        std::lock_guard guard(lock);
        watched = watched_vars.count(group) > 0;
    }
    BasicValue& element = array_var.element_to_set(indices, value);
    charge_store(&element, value);
    if (!watched) {
        element = std::move(value);
        return;
    }
    // The value is copied in, not moved, because record_watch still needs it below.
    BasicValue old_value = std::exchange(element, value);
    std::string name = var_key + "(";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i) name.push_back(',');
        name += std::to_string(indices[i]);
    }
    name.push_back(')');
    record_watch(group, name, std::move(old_value), value);
}

}  // namespace tolvan
