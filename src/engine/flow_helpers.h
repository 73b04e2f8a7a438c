#pragma once
// Small pieces shared by IF, the jumps, FOR/NEXT and the DATA statements.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/array_index.h"
#include "engine/interpreter.h"
#include "language/token.h"

namespace tolvan::flow {

// The open GOSUB calls, FOR loops and suspended THEN/ELSE parts are each
// bounded, so that a runaway program ends with a message instead of eating
// the machine's memory.
inline constexpr std::size_t MAX_STACK_DEPTH = 10'000;

// The position of a line number in the ascending list, or none.
inline std::optional<std::int64_t> line_position(const std::vector<std::int64_t>& sorted_line_numbers,
                                                 std::int64_t line_number) {
    const auto it = std::lower_bound(sorted_line_numbers.begin(), sorted_line_numbers.end(), line_number);
    if (it == sorted_line_numbers.end() || *it != line_number) return std::nullopt;
    return static_cast<std::int64_t>(it - sorted_line_numbers.begin());
}

// tokens[from, to) with the slice rules of the dialect's parser: bounds past
// the end are clipped and a start after the end gives nothing.
inline std::span<const Token> slice(std::span<const Token> tokens, std::size_t from, std::size_t to) {
    to = std::min(to, tokens.size());
    if (from >= to) return {};
    return tokens.subspan(from, to - from);
}

// The texts of the items joined without separator, white space removed at
// both ends (names after FOR and NEXT, DATA items, DIM declarations).
std::string joined_text(std::span<const Token> tokens);
// Decimal digits of an integer.
std::string int_text(std::int64_t v);

// Goes to the line at `position`, abandoning every pending THEN/ELSE part.
bool line_jump(TolvanInterpreter& in, std::int64_t position);
// A line number or selector computed from an expression (empty gives 0).
std::int64_t jump_target(TolvanInterpreter& in, std::span<const Token> expression);

// A line number written as a number item, truncated toward zero. A number
// beyond the 64-bit range gives no value, only its digits for a message.
struct WrittenLineNumber {
    std::optional<std::int64_t> value;
    std::string text;
};
WrittenLineNumber written_line_number(const Token& item);

// READ and INPUT targets: a group of items naming a variable or an element.
std::string target_name(std::span<const Token> group);        // the first item as text
bool is_element_target(std::span<const Token> group);          // NAME ( ... )
std::span<const Token> index_tokens(std::span<const Token> group);
// The element's array, created on first use with the bound 10 in each dimension.
BasicArray& array_for_element(TolvanInterpreter& in, const std::string& key, std::span<const Token> group);
// The element's indices, evaluated in order.
ArrayIndices element_indices(TolvanInterpreter& in, std::span<const Token> group);

// The statement words that IF, THEN parts and the jump handler tell apart.
enum class Word { If, For, Def, Gosub, Goto, Return, On, End, Stop, New, Run, System, Next, Let, Other };
// The word of a statement's first item, compared upper-cased.
Word classify_word(const Token& first);

// NEXT (for_next.cpp); `args` are the items after NEXT.
bool execute_next(TolvanInterpreter& in, std::span<const Token> args,
                  const std::vector<std::int64_t>& sorted_line_numbers);

}  // namespace tolvan::flow
