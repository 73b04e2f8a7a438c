#pragma once
// Pieces shared by the two readers of token bytes (the file reader and the
// program image's line decoder): number recognition and the passes over a
// line's token list. Each reader keeps its own byte rules.
#include <cstdint>
#include <optional>
#include <string_view>

#include "language/token.h"

namespace tolvan::bytes_text {

inline bool is_ascii_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }
// Strips the blank, tab, LF, VT, FF and CR from both ends.
std::string_view strip_ascii_space(std::string_view s);
// Whole match of digits, an optional point, at least one digit, then e or E
// (1E, 2.5e, .5E): a word that a signed exponent may continue.
bool is_exponent_start(std::string_view s);
// Whole match of \d*\.\d+([eE][+-]?\d+)? or \d+([eE][+-]?\d+)?.
bool matches_number_pattern(std::string_view s);
// A text that matches the number pattern as a double (point or exponent) or
// an integer; none otherwise.
std::optional<Token> number_token(std::string_view s);
// The integer of a decimal digit string (leading zeros allowed), with the
// exact digits kept when it exceeds 64 bits.
IntToken int_token_from_decimal(std::string_view digits, bool negative = false);
// True for an empty text and for one made only of white space (the blank,
// the controls 09-0D and 1C-1F, the no-break space and the other Unicode
// spaces).
bool is_space_only(std::string_view utf8);

// "<" "=" ">" followed by a text that completes <=, =<, >=, =>, <>, ><
// become <=, >= or <>.
void merge_comparison_pairs(TokenList& tokens);
// TAB or SPC whose argument was stored without its opening parenthesis
// (TAB 5)) gets it back.
void insert_tab_spc_parentheses(TokenList& tokens);
// "%" followed by an integer or by hexadecimal digits becomes one integer
// (the integer's decimal text is read as hexadecimal).
void merge_hex_numbers(TokenList& tokens);

}  // namespace tolvan::bytes_text
