// The caret's program line, the digit rule shared with the program text
// reader, and the spoken list of breakpoint lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/logic/caret_program_line.h"
#include "editor/logic/program_line_map.h"
#include "language/basic_line.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

CaretProgramLine ok(std::int64_t n) { return {CaretLineKind::ok, n}; }
const CaretProgramLine kBlank{CaretLineKind::blank, std::nullopt};
const CaretProgramLine kNoNumber{CaretLineKind::nonumber, std::nullopt};

struct CaretCase {
    const char* name;
    std::string text;
    long caret;
    CaretProgramLine expected;
};

TEST(CaretProgramLine, TheRowUnderTheCaretGivesItsNumberOrWhyNot) {
    const std::string three_rows = "10 PRINT 1\n20 PRINT 2\n30 END";
    const CaretCase cases[] = {
        {"start of the first row", three_rows, 0, ok(10)},
        {"just before a line feed: the row it ends", three_rows, 10, ok(10)},
        {"just after a line feed: the next row", three_rows, 11, ok(20)},
        {"the very end of the text", three_rows, 28, ok(30)},
        {"blanks before the number, caret among them", "   20 PRINT X", 1, ok(20)},
        {"blanks before the number, caret at the row's end", "   20 PRINT X", 13, ok(20)},
        {"no blank after the number", "20PRINT X", 3, kNoNumber},
        {"a number later in the row", "REM 20", 0, kNoNumber},
        {"an empty row between two lines", "10 A\n\n20 B", 5, kBlank},
        {"a row of blanks", "10 A\n   \n20 B", 7, kBlank},
        {"a tab after the number is no separator", "10\tPRINT", 0, kNoNumber},
        // Trailing white space goes first, so the number stands alone.
        {"a number followed by a tab alone", "10\t", 1, ok(10)},
        {"a number alone", "10", 2, ok(10)},
        {"leading zeros", "0010 X", 0, ok(10)},
        {"a caret at the end of a text ending in a line feed", "10 A\n", 5, kBlank},
        {"the empty editor", "", 0, kBlank},
        {"a caret past the end counts as the end", "10 A\n20 B", 99, ok(20)},
        {"a negative number is no line number", "-5 X", 0, kNoNumber},
        // The caret counts code points: the second row starts at 9, not 11.
        {"two-byte letters before the row", "1 \"žluť\"\n2 X", 9, ok(2)},
        {"digits of another script", "\u0663\u0660 PRINT", 0, ok(30)},
        {"a number beyond 64 bits", "99999999999999999999 X", 0, kNoNumber},
    };
    for (const CaretCase& c : cases) {
        EXPECT_EQ(get_editor_cursor_program_line(c.text, c.caret), c.expected) << c.name;
    }
}

struct WordCase {
    const char* word;
    std::optional<std::int64_t> expected;
};

// The rule the caret's line shares with the line map and the program reader.
TEST(CaretProgramLine, LineNumberWordsAreDecimalDigitsOfAnyScript) {
    const WordCase cases[] = {
        {"10", 10},
        {"0", 0},
        {"007", 7},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"1O", std::nullopt},
        {"+1", std::nullopt},
        {"1_000", std::nullopt},
        {"\u0967\u0966", 10},            // Devanagari
        {"\uFF12\uFF10", 20},            // fullwidth
        {"1\u0663", 13},                 // scripts mixed
        {"\u00B2", std::nullopt},        // a superscript is a digit but not a decimal one
        {"\u2164", std::nullopt},        // a Roman numeral is a number, not a digit
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(text_line_number(to_code_points(c.word)), c.expected) << c.word;
    }
}

// The editor's map and the program text reader number the same rows.
TEST(CaretProgramLine, TheLineMapAndTheProgramReaderAgree) {
    const std::string rows[] = {
        "10 PRINT",       "\u0662\u0660 PRINT", "\uFF13\uFF10 END", "  40 X",    "\t50 Y",
        "60",             "70\tPRINT",          "80PRINT",          "REM 90",    "\u00B9\u00B9 X",
        "0100 Z",         "1\u0663 W",          "\u3000110 V",
    };
    for (const std::string& row : rows) {
        const auto map = get_program_line_map(row);
        const auto lines = text_to_lines(row);
        ASSERT_EQ(lines.size(), 1u) << row;
        const std::optional<std::int64_t> mapped =
            map.empty() ? std::nullopt : std::optional<std::int64_t>(map.begin()->first);
        EXPECT_EQ(mapped, lines.front().line_number) << row;
    }
}

struct ListCase {
    std::set<std::int64_t> lines;
    const char* expected;
};

TEST(CaretProgramLine, TheBreakpointListIsSpokenInNumericOrder) {
    const ListCase cases[] = {
        {{}, "No breakpoints have been set."},
        {{10}, "Breakpoint is set at line 10."},
        {{20, 10}, "Breakpoints are set at lines 10 and 20."},
        {{100, 20, 10}, "Breakpoints are set at lines 10, 20 and 100."},
        {{9, 10, 100, 1000}, "Breakpoints are set at lines 9, 10, 100 and 1000."},
        {{0, 9223372036854775807LL}, "Breakpoints are set at lines 0 and 9223372036854775807."},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(breakpoint_list_message(c.lines), c.expected);
    }
}

}  // namespace
}  // namespace tolvan
