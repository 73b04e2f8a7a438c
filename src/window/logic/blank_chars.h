#pragma once
// White space as the help pages and the viewer's rows count it: the
// Unicode White_Space characters plus the separators U+001C to U+001F.
#include <string_view>

namespace tolvan {

bool is_blank_char(char32_t cp);
// The text without blank characters at both ends.
std::string_view strip_blanks(std::string_view text);
// True when the text holds nothing but blank characters (or nothing).
bool holds_only_blanks(std::string_view text);

}  // namespace tolvan
