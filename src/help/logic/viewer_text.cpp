/*
 * Makes text fit for the viewer's control and trims line ends off rows. The trimmers return views
 * into the caller's text, which must outlive them.
 */
#include "help/logic/viewer_text.h"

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
        if (c != 0 && decode_utf8(text, pos)) {
            out.append(text.substr(start, pos - start));
        } else {
            out += "\xEF\xBF\xBD";
            // A NUL never reaches decode_utf8, so it is stepped over here; after a failed decode
            // the loop counts on decode_utf8 having moved `pos`.
            if (c == 0) ++pos;
        }
    }
    return out;
}

std::string_view without_trailing_line_ends(std::string_view row) {
    while (!row.empty() && (row.back() == '\r' || row.back() == '\n')) row.remove_suffix(1);
    return row;
}

std::string_view without_line_ends(std::string_view row) {
    row = without_trailing_line_ends(row);
    while (!row.empty() && (row.front() == '\r' || row.front() == '\n')) row.remove_prefix(1);
    return row;
}

}  // namespace tolvan
