/*
 * Finds word edges by scanning outward from the caret; punctuation belongs to the word it touches.
 */
#include "window/logic/field_words.h"

#include <algorithm>

#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

long length_of(const std::u32string& text) { return static_cast<long>(text.size()); }

}  // namespace

// Passes the rest of the word, then the blanks: in "LET  A" it goes from 1 to 5.
long word_stop_right(const std::u32string& text, long caret) {
    const long n = length_of(text);
    long p = std::clamp(caret, 0L, n);
    while (p < n && !is_blank(text[p])) ++p;
    while (p < n && is_blank(text[p])) ++p;
    return p;
}

// Passes blanks first, then the word: in "LET  A" it goes from 5 to 0.
long word_stop_left(const std::u32string& text, long caret) {
    long p = std::clamp(caret, 0L, length_of(text));
    while (p > 0 && is_blank(text[p - 1])) --p;
    while (p > 0 && !is_blank(text[p - 1])) --p;
    return p;
}

std::optional<std::string> word_at_caret(const std::u32string& text, long caret) {
    const long n = length_of(text);
    if (caret >= n) return std::nullopt;
    const long p = std::max(caret, 0L);
    long start = p;
    while (start > 0 && !is_blank(text[start - 1])) --start;
    long end = p;
    while (end < n && !is_blank(text[end])) ++end;
    // In "A  B" caret 1 still gives "A", while caret 2 touches no word and gives "space".
    if (start == end) return _("space");
    return from_code_points(std::u32string_view(text).substr(start, end - start));
}

}  // namespace tolvan
