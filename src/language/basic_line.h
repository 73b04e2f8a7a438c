#pragma once
// The program text form: text lines to program lines and back.
#include <string>
#include <string_view>
#include <vector>

#include "language/token.h"

namespace tolvan {

// One program line per non-blank text line, in text order (equal numbers
// all kept). Accepts any text; never throws.
std::vector<TolvanBasicLine> text_to_lines(std::string_view text);

// The statement text of a token list, laid out with the dialect's spacing.
std::string detokenize_line(const TokenList& tokens);

// The text of one token: texts as they are, integers in decimal, doubles in
// the plain number form.
std::string token_to_text(const Token& token);

}  // namespace tolvan
