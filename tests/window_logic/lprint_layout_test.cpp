// LPRINT's pending text and the setting of a job's lines on pages.
#include "console/logic/lprint_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

using Strings = std::vector<std::string>;

// The flag adds one line feed after the piece, whatever the piece holds. The third call passes an
// empty piece and still ends a line, so the text finishes with two line feeds, the second of them
// an empty line.
TEST(LPrintBuffer, AppendsPiecesAndEndsLinesOnlyWhenAsked) {
    std::string buffer;
    append_lprint_text(buffer, "A", false);
    append_lprint_text(buffer, "B", true);
    append_lprint_text(buffer, "", true);
    EXPECT_EQ(buffer, "AB\n\n");
}

// Taking is all or nothing: one character that is not white space releases the whole buffer, blank
// lines included, while a buffer of white space stays for a later call.
TEST(LPrintBuffer, TakesPrintableTextWholeAndLeavesBlankTextWaiting) {
    struct Case {
        std::string buffer;
        std::optional<std::string> taken;
    };
    const std::vector<Case> cases = {
        {"", std::nullopt},
        {"\n", std::nullopt},
        {" \t\n\n  ", std::nullopt},
        {"\xC2\xA0\n", std::nullopt},  // no-break space is white space too
        {"\n\nA\n", "\n\nA\n"},        // blank lines go out in front of the text
        {"A", "A"},                    // an unfinished line is printed as it is
        {"  x  \n", "  x  \n"},        // blanks inside the job are kept
    };
    for (const Case& c : cases) {
        std::string buffer = c.buffer;
        EXPECT_EQ(take_printable_lprint_text(buffer), c.taken) << '"' << c.buffer << '"';
        // The call changes its argument. A taken text must leave the buffer empty, or it would be
        // printed again with the next job; a refused one must stay byte for byte, so that its
        // blank lines still precede later text.
        EXPECT_EQ(buffer, c.taken ? std::string() : c.buffer) << '"' << c.buffer << '"';
    }
}

// A line feed closes a line and does not open the next one, so "A" and "A\n" both give one line.
// An empty text is still one empty line, the same result as for "\n".
TEST(LPrintLines, SplitAtLineFeedsAndAFinalLineFeedEndsTheLastLine) {
    struct Case {
        std::string text;
        Strings lines;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"A", {"A"}},
        {"A\n", {"A"}},
        {"A\n\n", {"A", ""}},
        {"A\nB", {"A", "B"}},
        {"\n\n", {"", ""}},
        {"\n", {""}},
        {"A\r\nB\t C", {"A\r", "B\t C"}},  // nothing but line feeds splits
    };
    for (const Case& c : cases) EXPECT_EQ(split_lprint_lines(c.text), c.lines) << '"' << c.text << '"';
}

TEST(LPrintScale, LogicalUnitIsAScreenPixelUnlessTheScreenResolutionIsMissing) {
    using Scale = std::optional<std::pair<double, double>>;
    EXPECT_EQ(lprint_dc_scale(96, 96, 96, 96), (Scale{{1.0, 1.0}}));
    // Each axis is the printer's resolution divided by the screen's: 600 / 96 = 6.25 across and
    // 300 / 96 = 3.125 down.
    EXPECT_EQ(lprint_dc_scale(96, 96, 600, 300), (Scale{{6.25, 3.125}}));
    // A printer resolution of zero is not refused here and gives a factor of 0.0; the other axis
    // is 144 / 72 = 2.0. The divisor is the screen's value, so a zero or negative one there gives
    // an empty result instead.
    EXPECT_EQ(lprint_dc_scale(96, 72, 0, 144), (Scale{{0.0, 2.0}}));
    EXPECT_EQ(lprint_dc_scale(0, 96, 600, 600), Scale{});
    EXPECT_EQ(lprint_dc_scale(96, 0, 600, 600), Scale{});
    EXPECT_EQ(lprint_dc_scale(-96, 96, 600, 600), Scale{});
}

// The page height is converted to screen units, 80 units go for the margins, and the rest is
// divided by the line height, rounding down: 1100 - 80 = 1020, and 1020 / 17 = 60 lines. The page
// count rounds up, so 61 lines need 2 pages. Both results are at least 1, even for no lines or a
// page smaller than its margins.
TEST(LPrintPagination, LinesPerPageAndPagesFromPageHeightResolutionsAndLineHeight) {
    struct Case {
        const char* what;
        std::int64_t page_height_px;
        int screen_y, printer_y;
        std::int64_t line_height;
        std::size_t lines;
        LPrintPagination expected;
    };
    const std::vector<Case> cases = {
        {"one full page", 1100, 96, 96, 17, 60, {60, 1}},
        {"one line more", 1100, 96, 96, 17, 61, {60, 2}},
        {"printer at twice the screen", 2200, 96, 192, 17, 121, {60, 3}},
        // 1102 * 96/300 = 352.64, cut to 352: 272 usable, two lines of 91
        // (rounding would give 273 and three).
        {"logical height cut toward zero", 1102, 96, 300, 91, 10, {2, 5}},
        {"no printer resolution: pixels", 500, 96, 0, 10, 100, {42, 3}},
        {"no screen resolution: nothing left", 2200, 0, 300, 17, 3, {1, 3}},
        {"page within the margins", 60, 96, 96, 17, 3, {1, 3}},
        {"line taller than the page", 1100, 96, 96, 5000, 2, {1, 2}},
        {"no lines still one page", 1100, 96, 96, 17, 0, {60, 1}},
        {"line height 1", 1100, 96, 96, 1, 1021, {1020, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lprint_paginate(c.page_height_px, c.screen_y, c.printer_y, c.line_height, c.lines), c.expected)
            << c.what;
}

// Pages count from 1 and the range is half open: page 2 of 3-line pages starts at (2 - 1) * 3 = 3
// and stops before 6. Both ends are limited to the line count, so a page past the end is empty.
TEST(LPrintPagination, PageLinesCoverTheTextOnceAndFewerOnTheLastPage) {
    using Range = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(lprint_page_lines(1, 3, 7), (Range{0, 3}));
    EXPECT_EQ(lprint_page_lines(2, 3, 7), (Range{3, 6}));
    EXPECT_EQ(lprint_page_lines(3, 3, 7), (Range{6, 7}));
    EXPECT_EQ(lprint_page_lines(4, 3, 7), (Range{7, 7}));
    EXPECT_EQ(lprint_page_lines(0, 3, 7), (Range{0, 0}));
    EXPECT_EQ(lprint_page_lines(2, 3, 6), (Range{3, 6}));
    // The plain product of page and lines per page does not fit in 64 bits here, so the limit has
    // to hold without relying on that multiplication.
    EXPECT_EQ(lprint_page_lines(1LL << 62, 1LL << 40, 7), (Range{7, 7}));
}

}  // namespace
}  // namespace tolvan
