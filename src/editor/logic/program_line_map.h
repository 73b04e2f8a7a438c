#pragma once
// Where each numbered program line stands in the editor text: the position
// (in code points, as the editor counts them) of the first character of the
// first editor row that carries the number. Used to put the caret on a
// program line and to forget breakpoints of lines that are gone.
#include <cstdint>
#include <map>
#include <string_view>

namespace tolvan {

// A row carries the number text_line_number (language/basic_line.h) reads
// in it: decimal digits of any script up to the first space ("0010" is 10,
// "10PRINT" and "10<tab>PRINT" carry none, nor do numbers past 64 bits).
std::map<std::int64_t, long> get_program_line_map(std::string_view editor_text);

}  // namespace tolvan
