// The output screen: appends cut at 80 columns and keep 24 lines; positioned
// writes fill, overwrite and wrap. Columns count characters, not bytes.
#include "console/logic/output_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

// Repeats a single byte, so it suits ASCII alone; wider characters need repeated() below.
std::string chars(std::size_t n, char c = 'a') { return std::string(n, c); }

std::string repeated(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Each line ends with a line feed, the last one too, so the text counts one line more than its
// numbers: 1 to 30 make 31 lines, the last of them empty.
std::string numbered_lines(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "line" + std::to_string(i) + "\n";
    return out;
}

// Shared by the plain append test and the message test, which differ in the function they call.
struct AppendCase {
    const char* name;
    std::string screen;
    std::string text;
    std::string expected;
};

// The cut counts columns from the start of the new text, not from where the screen's last line
// stands, so 50 old and 80 new characters share a row of 130. A new row begins when a further
// character needs it, so exactly 80 characters leave no empty row. The 24 lines include an empty
// last one: of the 31 lines from 1 to 30, seven go and line8 comes first.
TEST(OutputScreenTest, AppendCutsNewTextAt80ColumnsAndKeepsTheLast24Lines) {
    // Forty of these make 80 columns but 200 bytes, so a cut that counted bytes would fail the
    // case.
    const std::string e = "\xC4\x8D\xE2\x82\xAC";  // "č€": two characters, five bytes
    const std::vector<AppendCase> cases = {
        {"empty text changes nothing", "abc", "", "abc"},
        {"empty line on an empty screen", "", "\n", "\n"},
        {"exactly 80 is one row", "", chars(80), chars(80)},
        {"81 is a row of 80 and a row of 1", "", chars(80) + "b", chars(80) + "\nb"},
        {"160 is two rows of 80", "", chars(160), chars(80) + "\n" + chars(80)},
        {"a line feed after 80 starts one empty row", "", chars(80) + "\n", chars(80) + "\n"},
        {"the first piece continues the last line", "Hello", " world\n", "Hello world\n"},
        {"the combined line may pass 80", chars(50, 'x'), chars(80), chars(50, 'x') + chars(80)},
        {"only the new text is counted for the cut", chars(50, 'x'), chars(80) + "b",
         chars(50, 'x') + chars(80) + "\nb"},
        {"each line of the text is cut on its own", "", chars(80) + "b\nccc", chars(80) + "\nb\nccc"},
        {"two-byte and three-byte characters are one column each", "", repeated(e, 40) + "z",
         repeated(e, 40) + "\nz"},
        {"30 lines leave the last 23 and an empty line", "", numbered_lines(1, 30), numbered_lines(8, 30)},
        {"a screen longer than 24 lines shrinks at the next append", numbered_lines(1, 29), "x",
         numbered_lines(7, 29) + "x"},
        {"24 lines stay", "", numbered_lines(1, 23) + "end", numbered_lines(1, 23) + "end"},
    };
    for (const auto& c : cases) EXPECT_EQ(screen_append(c.screen, c.text), c.expected) << c.name;
}

// A window message after a prompt still waiting for its answer begins a
// row of its own; where a row has just begun it adds no blank one.
TEST(OutputScreenTest, MessageBeginsARowOfItsOwnOnlyAfterTextWithoutALineEnd) {
    const std::string message = "Program interrupted at line 10.\nReady\n";
    // In the case of the 24 lines, 23 numbered lines and the prompt fill the screen. "Ready" and
    // the empty line after it make 26, so the first two go and line3 is on top.
    const std::vector<AppendCase> cases = {
        {"prompt without a line end", "Enter data", message, "Enter data\n" + message},
        {"prompt with a line end", "Enter data\n", message, "Enter data\n" + message},
        {"empty output", "", message, message},
        {"after a line end, output above stays", "Ready\nRUN\n", "Ready\n", "Ready\nRUN\nReady\n"},
        {"an empty message changes nothing", "Enter data", "", "Enter data"},
        {"its own row counts for the 24", numbered_lines(1, 23) + "Enter data", "Ready\n",
         numbered_lines(3, 23) + "Enter data\nReady\n"},
        {"a long message is cut from its own row", "Enter data", chars(81), "Enter data\n" + chars(80) + "\na"},
    };
    for (const auto& c : cases) EXPECT_EQ(screen_append_message(c.screen, c.text), c.expected) << c.name;
}

// The row and column count from zero, so column 79 is the last of a row.
struct InsertCase {
    const char* name;
    std::string screen;
    std::string text;
    std::size_t row;
    std::size_t col;
    std::string expected;
};

// Missing rows and blanks are made up first, then the text goes over what is there. Reaching row
// 20 from a five-line screen takes 16 line feeds, 15 for empty rows and one in front of the X. A
// line feed in the text moves on without clearing the rest of its row. Unlike an append, a write
// moves to the next row as soon as column 80 is reached, so two characters at column 78 already
// leave an empty row below.
TEST(OutputScreenTest, InsertWritesOverTheScreenFromRowAndColumn) {
    const std::string five = "l0\nl1\nl2\nl3\nl4";
    const std::vector<InsertCase> cases = {
        {"empty screen, home position", "", "Hi", 0, 0, "Hi"},
        {"row 20 of a 5-line screen adds empty lines", five, "X", 20, 0,
         five + repeated("\n", 15) + "\nX"},
        {"column 10 of an empty row gets 10 blanks first", "", "X", 0, 10, chars(10, ' ') + "X"},
        {"overwrite keeps the rest of the row", "abcdefgh", "XY", 0, 2, "abXYefgh"},
        {"empty text fills blanks up to and including col", "ab", "", 0, 4, "ab   "},
        {"empty text on a row long enough changes nothing", "abcdef", "", 0, 2, "abcdef"},
        {"a line feed goes on at column 0 of the next row", "abcd\nefgh", "X\nY", 0, 2, "abXd\nYfgh"},
        {"a line feed on the last row adds a row", "ab", "\nZ", 0, 1, "ab\nZ"},
        {"column 80 wraps to column 0 of the next row", "", "XYZ", 0, 78,
         chars(78, ' ') + "XY\nZ"},
        {"a write ending exactly at column 80 leaves an empty next row", "", "XY", 0, 78,
         chars(78, ' ') + "XY\n"},
        {"multi-byte characters are one column each", "\xC4\x8D\xC4\x8D\xC4\x8D", "\xE2\x82\xAC", 0, 1,
         "\xC4\x8D\xE2\x82\xAC\xC4\x8D"},
        {"lines after the row stay as they were", "a\nb\nc", "X", 1, 0, "a\nX\nc"},
        {"the screen's line feed at the end is an empty last row", "abc\n", "X", 1, 1, "abc\n X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screen_insert_at(c.screen, c.text, c.row, c.col), c.expected) << c.name;
}

// Row 30 makes a screen of 31 rows, which the positioned write leaves whole. The append then
// applies its limit to the entire screen, not just to the new text: 23 empty rows and the last
// line remain.
TEST(OutputScreenTest, PositionedWritesAreNotLimitedButTheNextAppendIs) {
    std::string screen = screen_insert_at("", "bottom", 30, 0);
    EXPECT_EQ(screen, repeated("\n", 30) + "bottom");
    screen = screen_append(screen, "!");
    EXPECT_EQ(screen, repeated("\n", 23) + "bottom!");
}

}  // namespace
}  // namespace tolvan
