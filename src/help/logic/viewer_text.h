#pragma once
// What the text viewer makes of a text and of its rows before it shows or
// speaks them.
#include <string>
#include <string_view>

namespace tolvan {

// The text as the viewer's control can hold it whole: U+0000 (GTK cuts a
// text at its first NUL) and every ill-formed byte sequence (the control
// would refuse the whole text) become U+FFFD.
std::string viewer_control_text(std::string_view text);

// A row's text without the CR and LF characters at its end.
std::string_view without_trailing_line_ends(std::string_view row);
// The same at both ends: how a row is compared with the start heading.
std::string_view without_line_ends(std::string_view row);

}  // namespace tolvan
