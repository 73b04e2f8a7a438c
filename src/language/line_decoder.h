#pragma once
// The line decoder of the program image: the token bytes of one line record
// (without header and terminator) back into a token list. It never fails:
// a code without a keyword becomes the visible text {0xNN}, an unterminated
// literal is closed, a number constant cut short ends the line quietly.
// Unlike the file reader it reads the + and - codes inside DATA as
// characters and leaves "%" apart from the digits after it.
#include <string_view>

#include "language/token.h"

namespace tolvan {

TokenList detokenize_line_bytes_to_tokens(std::string_view line_bytes);

}  // namespace tolvan
