#pragma once
// The line encoder: the token list of one program line into the token bytes
// of its line record (without the record header and the terminator).
// Keywords become their token byte, everything else is text in the
// Kamenicky code page, numbers included, with blanks between tokens as a
// typed line would have them.
#include <string>

#include "language/token.h"

namespace tolvan {

std::string tokenize_line_tokens_to_bytes(const TokenList& tokens);

// The same encoding, with the blanks of a typed line between tokens or with
// none (as files written from program lines store their lines).
std::string encode_line_tokens(const TokenList& tokens, bool with_blanks);

// The text a number token is stored as: an integer in decimal, a whole
// double as its integer (5.0 as 5, -0.0 as 0), any other double in its
// shortest form (0.5, 1e-05), and inf, -inf, nan.
std::string encoded_number_text(const Token& number);

}  // namespace tolvan
