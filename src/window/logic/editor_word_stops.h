#pragma once
// Where Ctrl+Left and Ctrl+Right put the editor's caret. The stops are those
// of the Windows rich edit control: the start of every run of letters and
// digits, the start of every run of other non-blank characters, and every
// line end. GtkTextView would stop at word ends instead, where the word
// announcement would only say "space".
#include <cstddef>
#include <string>

namespace tolvan {

// The first stop after `pos`, or the end of the text when there is none.
std::size_t next_word_stop(const std::wstring& text, std::size_t pos);

// The nearest stop before `pos`, or 0 when there is none.
std::size_t previous_word_stop(const std::wstring& text, std::size_t pos);

}  // namespace tolvan
