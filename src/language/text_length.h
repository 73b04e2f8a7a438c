#pragma once
// The one cap on the length of a text value: every text a program builds or
// stores has at most MAX_TEXT_LENGTH characters, so that doubling a text in
// a loop ends in an error instead of taking all memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvan {

inline constexpr std::size_t MAX_TEXT_LENGTH = 16'777'216;

// The text-too-long error.
[[noreturn]] void throw_text_too_long();
// Fails when `text` has more than MAX_TEXT_LENGTH characters.
void check_text_length(std::string_view text);
// Appends `more` to `text`; fails first, leaving `text` as it was, when the
// result would be too long.
void append_text(std::string& text, std::string_view more);

}  // namespace tolvan
