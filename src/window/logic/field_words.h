#pragma once
// Words in a single-line field: where Ctrl+Left and Ctrl+Right stop and what
// is spoken of the word at the caret afterwards. A word is a run of
// characters other than the blank and the tab; the stops are those of a
// Windows edit control (word starts), not GTK's (word ends).
#include <optional>
#include <string>

namespace tolvan {

// Ctrl+Right: the start of the next word, or the end of the text.
long word_stop_right(const std::u32string& text, long caret);
// Ctrl+Left: the start of the word before the caret (or of the word the
// caret is inside), or 0.
long word_stop_left(const std::u32string& text, long caret);

// The word around the caret (UTF-8), the translated "space" when the caret
// is on a blank with no word just before it, none when the caret is at or
// beyond the end of the text.
std::optional<std::string> word_at_caret(const std::u32string& text, long caret);

}  // namespace tolvan
