// What the text viewer hands its control and how it trims a row: U+0000 and
// ill-formed bytes become U+FFFD (GTK would cut or refuse the text), the
// rest passes unchanged; CR and LF leave a row's ends.
#include "window/logic/viewer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// Checks three separate text helpers of the viewer with tables of input and expected result: the
// text made fit for the control, the line ends cut from a row, and the search for a row by its
// whole content. They share no state, so the tests can run in any order.
TEST(ViewerTextTest, ControlText) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The NUL case gives its length, since a plain literal would end at the first NUL. Literals
    // are split before "b" because b is a hex digit and would be read into the escape.
    const std::vector<Case> cases = {
        {"", ""},
        {"plain\nrows\r\n", "plain\nrows\r\n"},
        {std::string("a\0b\0", 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"\xC5\x99\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC5\x99\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"cut \xC5", "cut \xEF\xBF\xBD"},
        {"\xEF\xBF\xBD stays", "\xEF\xBF\xBD stays"},
    };
    for (const Case& c : cases) EXPECT_EQ(viewer_control_text(c.text), c.shown) << c.text;
}

TEST(ViewerTextTest, TrailingLineEnds) {
    EXPECT_EQ(without_trailing_line_ends("row\r\n\n"), "row");
    // Only the end is trimmed, and only of CR and LF: the leading line feed, the blank and the tab
    // stay.
    EXPECT_EQ(without_trailing_line_ends("\n row \t"), "\n row \t");
    EXPECT_EQ(without_trailing_line_ends("\r"), "");
}

TEST(ViewerTextTest, FindRow) {
    struct Case {
        const char* what;
        std::string text;
        std::string row;
        // Row index from 0, not a byte offset: "a\n\rUsage" has the rows "a", "" and "Usage", so
        // 2.
        std::optional<std::size_t> found;
    };
    const std::vector<Case> cases = {
        {"the first of two", "Intro\nUsage\nmore\nUsage", "Usage", 1},
        {"exact letter case", "Intro\nUsage", "usage", std::nullopt},
        {"blanks count", "  Usage\nUsage ", "Usage", std::nullopt},
        {"a part of a row is no row", "Usage and more", "Usage", std::nullopt},
        {"the first row", "Usage", "Usage", 0},
        {"CR LF is one line end", "a\r\nb\r\nUsage", "Usage", 2},
        {"CR alone ends a row", "a\rb\rUsage\r", "Usage", 2},
        {"LF CR is two", "a\n\rUsage", "Usage", 2},
        {"U+2029 ends a row", "a\xE2\x80\xA9Usage", "Usage", 1},
        {"U+2028, VT and FF do not", "a\xE2\x80\xA8Usage\x0B\x0C\nUsage", "Usage", 1},
        {"an empty row", "a\n\nb", "", 1},
        {"the empty row after a final line end", "a\n", "", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(find_row(c.text, c.row), c.found) << c.what;
}

}  // namespace
}  // namespace tolvan
