// What the text viewer hands its control and how it trims a row: U+0000 and
// ill-formed bytes become U+FFFD (GTK would cut or refuse the text), the
// rest passes unchanged; CR and LF leave a row's ends.
#include "help/logic/viewer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

TEST(ViewerTextTest, ControlText) {
    struct Case {
        std::string text;
        std::string shown;
    };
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

TEST(ViewerTextTest, RowEnds) {
    EXPECT_EQ(without_trailing_line_ends("row\r\n\n"), "row");
    EXPECT_EQ(without_trailing_line_ends("\n row \t"), "\n row \t");
    EXPECT_EQ(without_line_ends("\r\nHeading\n"), "Heading");
    EXPECT_EQ(without_line_ends(" Heading "), " Heading ");
    EXPECT_EQ(without_line_ends("\n\r"), "");
}

}  // namespace
}  // namespace tolvan
