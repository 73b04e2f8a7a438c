#pragma once
// LPRINT without the toolkit: the pending text's append and take, and the
// arithmetic that sets a print job's lines on pages.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvan {

// Adds one LPRINT or LLIST piece to the pending text.
void append_lprint_text(std::string& buffer, std::string_view text, bool add_newline);

// The whole pending text, leaving the buffer empty; none (and the buffer
// unchanged) while it holds only white space, so blank lines wait for the
// next printable text and are printed in front of it.
std::optional<std::string> take_printable_lprint_text(std::string& buffer);

// The job's lines: the text split at line feeds. A final line feed ends the
// last line and adds none (LPRINT ends every line with one).
std::vector<std::string> split_lprint_lines(std::string_view text);

// Margin of a printed page in logical units: the x of every line and the y of
// each page's first line. The page height loses twice this.
inline constexpr int kLPrintMargin = 40;

// The user scale that makes one logical unit one screen pixel; none when a
// screen resolution is not positive (the device context stays unscaled).
std::optional<std::pair<double, double>> lprint_dc_scale(int ppi_screen_x, int ppi_screen_y, int ppi_printer_x,
                                                         int ppi_printer_y);

struct LPrintPagination {
    std::int64_t lines_per_page = 1;
    std::int64_t total_pages = 1;
    bool operator==(const LPrintPagination&) const = default;
};

// Lines per page and pages for `line_count` lines of `line_height` logical
// units on a page `page_height_px` printer pixels high. A printer resolution
// that is not positive takes the pixel height as the logical height.
LPrintPagination lprint_paginate(std::int64_t page_height_px, int ppi_screen_y, int ppi_printer_y,
                                 std::int64_t line_height, std::size_t line_count);

// The indexes [first, end) of the lines on `page` (counted from 1); empty
// when the page holds none.
std::pair<std::size_t, std::size_t> lprint_page_lines(std::int64_t page, std::int64_t lines_per_page,
                                                      std::size_t line_count);

}  // namespace tolvan
