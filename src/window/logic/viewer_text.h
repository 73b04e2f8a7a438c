#pragma once
// What the text viewer makes of a text and of its rows before it shows or
// speaks them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// The text as the viewer's control can hold it whole: U+0000 (GTK cuts a
// text at its first NUL) and every ill-formed byte sequence (the control
// would refuse the whole text) become U+FFFD.
std::string viewer_control_text(std::string_view text);

// A row's text without the CR and LF characters at its end.
std::string_view without_trailing_line_ends(std::string_view row);

// The first row of the text that equals `row_text` exactly, rows ended as the
// viewer's control ends its lines (LF, CR LF, CR, U+2029), so that a row
// never holds a CR or an LF; none when no row does.
std::optional<std::size_t> find_row(std::string_view text, std::string_view row_text);

}  // namespace tolvan
