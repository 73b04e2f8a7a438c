#pragma once
// Where each numbered program line stands in the editor text: the position
// (in code points, as the editor counts them) of the first character of the
// first editor row that carries the number. Used to put the caret on a
// program line and to forget breakpoints of lines that are gone.
#include <cstdint>
#include <map>
#include <string_view>

namespace tolvan {

// A row carries a number when, after its leading white space, the text up
// to the first space (or the row's end) is made of the digits 0 to 9 only:
// "10PRINT" and "10<tab>PRINT" carry none. Numbers too large for 64 bits
// are left out: no program line can have them.
std::map<std::int64_t, long> get_program_line_map(std::string_view editor_text);

}  // namespace tolvan
