#pragma once
// Which program line the editor caret stands on, and the spoken list of
// breakpoint lines. The number is read as the program line map reads it
// (decimal digits of any script), so F9 and the map agree on line 10.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tolvan {

enum class CaretLineKind { ok, blank, nonumber };

struct CaretProgramLine {
    CaretLineKind kind = CaretLineKind::blank;
    std::optional<std::int64_t> line_number;  // set for ok only
    bool operator==(const CaretProgramLine&) const = default;
};

// The caret's row (a caret just after a line feed is on the next row),
// stripped of white space at both ends: blank when nothing is left, ok when
// the text up to the first space (a tab is no separator) is a line number,
// else nonumber. `caret` counts code points, as the editor does.
CaretProgramLine get_editor_cursor_program_line(std::string_view editor_text, long caret);

// What Ctrl+F9 says of these lines, in numeric order.
std::string breakpoint_list_message(const std::set<std::int64_t>& lines);

}  // namespace tolvan
