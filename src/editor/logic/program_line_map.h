#pragma once
// Where each numbered program line stands in the editor text: the position
// (in code points, as the editor counts them) of the first character of the
// first editor row that carries the number. Used to put the caret on a
// program line and to forget breakpoints of lines that are gone.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace tolvan {

// The number a row carries: after its leading white space, the text up to
// the first space (or the row's end) made of decimal digits only, of any
// script, as the program reader takes them ("0010" is 10, "١٠" is 10).
// "10PRINT" and "10<tab>PRINT" carry none. Numbers too large for 64 bits
// are none: no program line can have them.
std::optional<std::int64_t> program_line_number(std::u32string_view row);

std::map<std::int64_t, long> get_program_line_map(std::string_view editor_text);

}  // namespace tolvan
