#pragma once
// The output area as a screen of 80 columns by 24 lines: its text is lines
// separated by line feeds, and the last line (empty after a line feed) is
// where the next appended text begins. Columns count characters (code
// points), never bytes. Pure functions: the window applies the result to
// its text control.
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvan {

inline constexpr std::size_t SCREEN_WIDTH = 80;
inline constexpr std::size_t SCREEN_HEIGHT = 24;

// The screen after appending `text` at its end: each line of the text is cut
// into pieces of at most 80 characters, the first piece continues the last
// line of the screen (so a combined line may be longer than 80), and only
// the last 24 lines are kept. An empty text changes nothing.
std::string screen_append(std::string_view screen, std::string_view text);

// The screen after appending a window message (an end message, "Ready", a
// notice): as screen_append, but on a row of its own when the last row
// holds text, such as a prompt still waiting for its answer. An empty
// screen or one ending in a line feed gets no extra row.
std::string screen_append_message(std::string_view screen, std::string_view text);

// The screen after writing `text` over it from row `row`, column `col`:
// missing rows and columns are filled with empty lines and blanks, a line
// feed or column 80 goes on at column 0 of the next row, and the characters
// not written over stay. The number of lines is not limited here.
std::string screen_insert_at(std::string_view screen, std::string_view text, std::size_t row, std::size_t col);

}  // namespace tolvan
