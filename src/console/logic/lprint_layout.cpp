/*
 * Carries LPRINT text from a pending string to page ranges: pieces are appended, the whole text is
 * taken once it holds something printable, split into lines, and the lines are then assigned to
 * pages by index. Nothing here keeps state or takes a lock, so callers guard a shared buffer
 * themselves. The page ranges agree with the page total only when lprint_page_lines gets the
 * lines_per_page that lprint_paginate returned for the same line count.
 */
#include "console/logic/lprint_layout.h"

#include <algorithm>

#include "language/unicode_text.h"

namespace tolvan {

void append_lprint_text(std::string& buffer, std::string_view text, bool add_newline) {
    buffer += text;
    if (add_newline) buffer += '\n';
}

std::optional<std::string> take_printable_lprint_text(std::string& buffer) {
    // Blank at both ends means blank throughout; the scan stops at the first
    // printable character.
    if (strip_leading_space(buffer).empty()) return std::nullopt;
    // Swapping with an empty string leaves the buffer certainly empty; a moved-from string would
    // have unspecified contents.
    std::string taken;
    taken.swap(buffer);
    return taken;
}

std::vector<std::string> split_lprint_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // "a\n\nb\n" gives "a", "" and "b"; an empty text gives one empty line, so the result is
        // never empty.
        if (end == std::string_view::npos) {
            // A final line feed ends the last line; it starts no empty one,
            // which would cost a blank page when the text fills its pages.
            if (start < text.size() || lines.empty()) lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<std::pair<double, double>> lprint_dc_scale(int ppi_screen_x, int ppi_screen_y, int ppi_printer_x,
                                                         int ppi_printer_y) {
    if (ppi_screen_x <= 0 || ppi_screen_y <= 0) return std::nullopt;
    return std::pair{static_cast<double>(ppi_printer_x) / ppi_screen_x,
                     static_cast<double>(ppi_printer_y) / ppi_screen_y};
}

LPrintPagination lprint_paginate(std::int64_t page_height_px, int ppi_screen_y, int ppi_printer_y,
                                 std::int64_t line_height, std::size_t line_count) {
    line_height = std::max<std::int64_t>(line_height, 1);
    std::int64_t logical_height = page_height_px;
    if (ppi_printer_y > 0) {
        const double factor = static_cast<double>(ppi_screen_y) / ppi_printer_y;
        // Cut toward zero, as a cast does.
        logical_height = static_cast<std::int64_t>(static_cast<double>(page_height_px) * factor);
    }
    // A page lower than its two margins still has room for one line. 6600 pixels at 600 ppi with a
    // 96 ppi screen make 1056 units, 976 without margins, so 61 lines of height 16.
    const std::int64_t usable = std::max(logical_height - 2 * kLPrintMargin, line_height);
    LPrintPagination p;
    p.lines_per_page = std::max<std::int64_t>(usable / line_height, 1);
    const auto count = static_cast<std::int64_t>(line_count);
    // Rounds up, and no lines still make one page: 130 lines at 61 a page give 190 / 61 = 3.
    p.total_pages = std::max<std::int64_t>((count + p.lines_per_page - 1) / p.lines_per_page, 1);
    return p;
}

std::pair<std::size_t, std::size_t> lprint_page_lines(std::int64_t page, std::int64_t lines_per_page,
                                                      std::size_t line_count) {
    if (page < 1 || lines_per_page < 1) return {0, 0};
    const auto count = static_cast<std::int64_t>(line_count);
    // Dividing first keeps the product below from overflowing on a huge page number. With 130
    // lines at 61 a page, page 3 is [122, 130) and page 4 is empty.
    if (page - 1 > count / lines_per_page) return {line_count, line_count};
    const std::int64_t first = std::min((page - 1) * lines_per_page, count);
    const std::int64_t end = std::min(first + lines_per_page, count);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(end)};
}

}  // namespace tolvan
