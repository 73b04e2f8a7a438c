/*
 * Classifies what stands at a caret position for the character and word announcements. Neither
 * function looks back before the position, so a caret inside a word yields only the rest of it. A
 * position at or past the end returns the item with its default kind, end_of_text.
 */
#include "window/logic/editor_caret_text.h"

#include "language/unicode_text.h"

namespace tolvan {
namespace {

bool is_word_character(wchar_t c) {
    const auto cp = static_cast<char32_t>(c);
    return is_unicode_letter(cp) || is_unicode_digit(cp);
}

}  // namespace

CaretItem caret_character(const std::wstring& text, std::size_t pos) {
    CaretItem item;
    if (pos >= text.size()) return item;
    if (text[pos] == L'\n') {
        item.kind = CaretItemKind::line_end;
        return item;
    }
    item.kind = CaretItemKind::text;
    item.text = text.substr(pos, 1);
    // True for the T of "PRINT" both before a line end and at the end of the text.
    item.last_of_line = pos + 1 >= text.size() || text[pos + 1] == L'\n';
    return item;
}

CaretItem caret_word(const std::wstring& text, std::size_t pos) {
    CaretItem item;
    if (pos >= text.size()) return item;
    const wchar_t c = text[pos];
    if (c == L'\n') {
        item.kind = CaretItemKind::line_end;
    } else if (c == L' ' || c == L'\t' || c == L'\r') {
        item.kind = CaretItemKind::blank;
    } else if (is_word_character(c)) {
        std::size_t end = pos;
        while (end < text.size() && is_word_character(text[end])) ++end;
        item.kind = CaretItemKind::text;
        item.text = text.substr(pos, end - pos);
    } else {
        // Signs are not gathered into runs: at the start of "<=" only "<" is returned.
        item.kind = CaretItemKind::sign;
        item.text = text.substr(pos, 1);
    }
    return item;
}

}  // namespace tolvan
