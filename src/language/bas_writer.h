#pragma once
// The writer of tokenized .bas files, in two ways: from the records of the
// program image (each line's bytes as the image holds them, padded to
// 128-byte blocks) and from program lines (every line encoded anew without
// blanks, no padding). The file reader reads both alike.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "language/program_image.h"
#include "language/token.h"

namespace tolvan {

// The token bytes of one line for a file written from program lines: the
// line encoder's rules without its blanks.
std::string tokenize_line_tokens(const TokenList& tokens);

// The file made from records in the given order. OverflowError when a line
// number or an address does not fit in 16 bits.
std::string serialize_tokenized_program_lines(const std::vector<ProgramRecord>& records);

// The file made from program lines in ascending order (C2 00 00 for none).
// OverflowError as above.
std::string serialize_program_lines(const std::map<std::int64_t, TolvanBasicLine>& lines);

}  // namespace tolvan
