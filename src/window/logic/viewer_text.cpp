/*
 * Makes a text acceptable to the viewer's control and finds a row's number by its exact text. Both
 * jobs walk the bytes once from the front, and find_row steps over line ends with the lengths that
 * line_end_at reports.
 */
#include "window/logic/viewer_text.h"

#include "language/unicode_text.h"

namespace tolvan {

std::string viewer_control_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c != 0 && c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // decode_utf8 must move `pos` on failure as well, since only a NUL is stepped over here;
        // otherwise the loop would not end.
        if (c != 0 && decode_utf8(text, pos)) {
            out.append(text.substr(start, pos - start));
        } else {
            out += "\xEF\xBF\xBD";
            if (c == 0) ++pos;
        }
    }
    return out;
}

std::string_view without_trailing_line_ends(std::string_view row) {
    while (!row.empty() && (row.back() == '\r' || row.back() == '\n')) row.remove_suffix(1);
    return row;
}

namespace {

// Length of the control's line end at `pos`, 0 when none is there.
std::size_t line_end_at(std::string_view text, std::size_t pos) {
    const char c = text[pos];
    if (c == '\n') return 1;
    // CR LF counts as one line end of two bytes, so no empty row appears between them.
    if (c == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    if (c == '\xE2' && text.compare(pos, 3, "\xE2\x80\xA9") == 0) return 3;
    return 0;
}

}  // namespace

std::optional<std::size_t> find_row(std::string_view text, std::string_view row_text) {
    std::size_t row = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = pos;
        std::size_t end_length = 0;
        while (pos < text.size() && (end_length = line_end_at(text, pos)) == 0) ++pos;
        // Tested before the end check, so an empty text has one empty row and a final line end is
        // followed by another. In "a\r\nb", "b" starts at 3 and is row 1.
        if (text.substr(start, pos - start) == row_text) return row;
        if (pos >= text.size()) return std::nullopt;
        pos += end_length;
        ++row;
    }
}

}  // namespace tolvan
