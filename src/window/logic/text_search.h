#pragma once
// Finding a text in the editor without regard to letter case. Positions are
// the editor's own (one per code point, one line feed per line end), so the
// text is lower-cased one code point at a time: a full case mapping would
// change lengths ("İ" becomes two code points) and shift every later match.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// Each code point by its simple lower-case mapping; the length never changes.
std::wstring lower_each_code_point(std::wstring_view text);

enum class FindDirection { forward, backward };

// Where the next occurrence of `needle` starts, searching `text` from the
// caret:
// - forward from the caret (`from_current`) or one character after it; with
//   nothing there and a start above 0, the first occurrence in the text;
// - backward, the last occurrence that ends at or before the caret; with
//   none, the last occurrence in the whole text.
// Both texts are compared as given (lower-case them first). None when
// `needle` is empty or occurs nowhere.
std::optional<std::size_t> find_occurrence(std::wstring_view text, std::wstring_view needle, std::size_t caret,
                                           FindDirection direction, bool from_current);

}  // namespace tolvan
