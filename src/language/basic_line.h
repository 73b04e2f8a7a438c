#pragma once
// The program text form: text lines to program lines and back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/token.h"

namespace tolvan {

// One program line per non-blank text line, in text order (equal numbers
// all kept). Accepts any text; never throws.
std::vector<TolvanBasicLine> text_to_lines(std::string_view text);

// One non-blank text line as the tokenizer reads it.
struct TextLineParts {
    TolvanBasicLine line;
    std::string number_digits;  // the leading word when it is all digits, also past 64 bits
    std::string statement;      // what follows that word's blank; the whole line without one
};
// text_to_lines with the text of each line kept beside its record.
std::vector<TextLineParts> read_text_lines(std::string_view text);

// The number a text line carries, as text_to_lines reads it: after leading
// white space, the word up to the first space, when it is all decimal digits
// (of any script) and fits in 64 bits.
std::optional<std::int64_t> text_line_number(std::u32string_view line);

// Where the whole word `upper_word` (ASCII, matched in any letter case)
// first stands outside string literals, in code points; npos when nowhere.
std::size_t find_word_outside_literals(std::u32string_view text, std::string_view upper_word);

// The first character of a statement's code (REM comment cut off) that no
// token matches once operators and "%" are joined, white space aside: a
// character the tokenizer drops without a word.
std::optional<char32_t> first_dropped_character(std::u32string_view code);

// The statement text of a token list, laid out with the dialect's spacing.
std::string detokenize_line(const TokenList& tokens);

// The text of one token: texts as they are, integers in decimal, doubles in
// the plain number form.
std::string token_to_text(const Token& token);

}  // namespace tolvan
