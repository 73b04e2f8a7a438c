#pragma once
// A numbered line typed in conversational mode, stored into the editor's
// text itself. The window does so while the interpreter holds none of the
// editor's program (it did not fit into memory): the text is then the
// program's only whole copy, and a refill from the interpreter would lose it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

struct TypedProgramLine {
    std::int64_t number = 0;
    std::string row;  // the stored line as the editor shows one; empty deletes the number
};

// The edit a typed line makes to the program, read as the interpreter reads
// a typed line: nothing unless it is a numbered line the program can hold
// (0-65535). Any other line is the interpreter's to run or refuse.
std::optional<TypedProgramLine> typed_program_line(std::string_view typed);

// The editor text with the edit made to its rows, which carry numbers as
// the program reader reads them. A stored line takes the place of the first
// row with its number, and the other rows with that number go; a deletion
// removes them all. A new number goes before the row of the next higher
// number, else after the row of the next lower one, else after the text.
// Every other row stays as it is.
std::string with_program_line(std::string_view editor_text, const TypedProgramLine& line);

}  // namespace tolvan
