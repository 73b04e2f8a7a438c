// Line arithmetic of the editor text: the line around a position, the line
// number a line carries, the spoken position and the breakpoint-line test.
#include <gtest/gtest.h>

#include <set>

#include "editor/logic/editor_lines.h"

#include <vector>

namespace tolvan {
namespace {

// Spans are half-open and leave out the line feed. In this text the line feed at 4 still belongs
// to the line it ends, so 4 gives 0 to 4, while 5 is the empty line and gives 5 to 5. A position
// past the end, such as 99, falls back to the last line, 6 to 10.
TEST(EditorLines, LineAroundAPosition) {
    const std::wstring text = L"10 A\n\n20 B";
    struct Case {
        std::size_t pos, start, end;
    } cases[] = {{0, 0, 4}, {4, 0, 4}, {5, 5, 5}, {6, 6, 10}, {10, 6, 10}, {99, 6, 10}};
    for (const Case& c : cases) {
        const LineSpan span = line_around(text, c.pos);
        EXPECT_EQ(span.start, c.start) << c.pos;
        EXPECT_EQ(span.end, c.end) << c.pos;
    }
}

// Leading blanks, tabs and zeros are skipped over, but one character that is no digit spoils the
// whole word: "10A" gives no number, not 10. A number too large for 64 bits must also give none
// and not a wrapped value.
TEST(EditorLines, LineNumberIsTheFirstWordWhenAllDigits) {
    struct Case {
        const wchar_t* line;
        std::optional<std::int64_t> number;
    } cases[] = {
        {L"20 PRINT X", 20},   {L"  0010 PRINT", 10}, {L"\t7", 7},         {L"PRINT 20", std::nullopt},
        {L"", std::nullopt},   {L"   ", std::nullopt}, {L"10A PRINT", std::nullopt}, {L"-5 X", std::nullopt},
        {L"99999999999999999999999 X", std::nullopt},  // no line number fits that
    };
    for (const Case& c : cases) EXPECT_EQ(line_number_of(c.line), c.number) << c.line;
}

// The column is the position minus the line start plus one, so leading blanks count: the second
// line starts at 11, and 13 is column 3. Position 30 lies after the last line feed, on an empty
// line of its own.
TEST(EditorLines, CaretPositionColumnsCountFromOneInTheCaretsLine) {
    const std::wstring text = L"10 PRINT 1\n  0020 GOTO 10\nREM\n";
    struct Case {
        std::size_t pos;
        std::optional<std::int64_t> line;
        std::int64_t column;
    } cases[] = {{0, 10, 1}, {10, 10, 11}, {11, 20, 1}, {13, 20, 3}, {27, std::nullopt, 2}, {30, std::nullopt, 1}};
    for (const Case& c : cases) {
        const CaretPosition at = caret_position(text, c.pos);
        EXPECT_EQ(at.line_number, c.line) << c.pos;
        EXPECT_EQ(at.column, c.column) << c.pos;
    }
}

// Only a number at the start of a line counts. "GOTO 10" and "REM 10" both mention the marked
// number and must not match.
TEST(EditorLines, BreakpointLineByTheNumberItCarries) {
    const std::set<std::int64_t> breakpoints = {10};
    auto has = [&](std::int64_t n) { return breakpoints.contains(n); };
    const std::wstring text = L"0010 PRINT\n20 GOTO 10\nREM 10";
    EXPECT_TRUE(is_breakpoint_line(text, 0, has));
    EXPECT_TRUE(is_breakpoint_line(text, 8, has));
    EXPECT_FALSE(is_breakpoint_line(text, 12, has));
    EXPECT_FALSE(is_breakpoint_line(text, 25, has));
}

// The position report reads the number as the program line map does: only
// a space ends it, the line's own trailing blanks do not count.
TEST(EditorLines, PositionReportNumberOfEachKindOfLine) {
    // The tab shows the difference from line_number_of: in "40\t" it is trailing and trimmed away,
    // but in "10\tPRINT" it does not end the word, so there is no number. Digits of other scripts
    // count by value, here one and five for 15.
    struct Case {
        const wchar_t* text;
        std::size_t pos;
        std::optional<std::int64_t> line;
        std::int64_t column;
    } cases[] = {
        {L"20 PRINT X", 0, 20, 1},
        {L"0010 PRINT", 2, 10, 3},
        {L"  30 END  ", 9, 30, 10},
        {L"40\t", 3, 40, 4},
        {L"10\tPRINT", 4, std::nullopt, 5},
        {L"10PRINT", 0, std::nullopt, 1},
        {L"REM 10", 6, std::nullopt, 7},
        {L"10 A\n\n20 B", 5, std::nullopt, 1},
        {L"10 A\n   \n20 B", 7, std::nullopt, 3},
        {L"\u0661\u0665 X", 1, 15, 2},
        {L"", 0, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        const CaretPosition at = caret_position(c.text, c.pos);
        EXPECT_EQ(at.line_number, c.line) << c.pos;
        EXPECT_EQ(at.column, c.column) << c.pos;
    }
}

}  // namespace
}  // namespace tolvan
