/*
 * Finds the caret's word stops by testing one position after another, outward from the caret. Both
 * directions share one test, which compares the class of a character with that of the one before
 * it.
 */
#include "window/logic/editor_word_stops.h"

#include "language/unicode_text.h"

namespace tolvan {
namespace {

enum class StopClass { blank, word, other, line_end };

StopClass class_of(wchar_t c) {
    if (c == L'\n') return StopClass::line_end;
    if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f') return StopClass::blank;
    const auto cp = static_cast<char32_t>(c);
    if (is_unicode_letter(cp) || is_unicode_digit(cp)) return StopClass::word;
    return StopClass::other;
}

// The position must lie inside the text. In "A  <=5" the stops are 0, 3 and 5.
bool is_stop(const std::wstring& text, std::size_t pos) {
    const StopClass here = class_of(text[pos]);
    switch (here) {
        case StopClass::line_end:
            // Line ends in a row are each a stop, so empty lines are not skipped.
            return true;
        case StopClass::blank:
            return false;
        default:
            return pos == 0 || class_of(text[pos - 1]) != here;
    }
}

}  // namespace

std::size_t next_word_stop(const std::wstring& text, std::size_t pos) {
    for (std::size_t p = pos + 1; p < text.size(); ++p) {
        if (is_stop(text, p)) return p;
    }
    return text.size();
}

std::size_t previous_word_stop(const std::wstring& text, std::size_t pos) {
    // Keeps p - 1 a valid index for is_stop.
    if (pos > text.size()) pos = text.size();
    for (std::size_t p = pos; p > 0; --p) {
        if (is_stop(text, p - 1)) return p - 1;
    }
    return 0;
}

}  // namespace tolvan
