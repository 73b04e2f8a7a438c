/*
 * Trims Unicode white space from both ends of UTF-8 text, one code point at a time; the test for
 * blank-only text is a trim that leaves nothing.
 */
#include "window/logic/blank_chars.h"

#include <cstddef>

#include "language/unicode_text.h"

namespace tolvan {

bool is_blank_char(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    return is_unicode_space(cp);
}

std::string_view strip_blanks(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        char32_t cp = 0;
        next_code_point(text, next, cp);
        if (!is_blank_char(cp)) break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t pos = start;
        char32_t cp = 0;
        next_code_point(text, pos, cp);
        // A decode that does not stop exactly at the end means stray bytes in the tail, and these
        // stay in the text.
        if (pos != end || !is_blank_char(cp)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool holds_only_blanks(std::string_view text) { return strip_blanks(text).empty(); }

}  // namespace tolvan
