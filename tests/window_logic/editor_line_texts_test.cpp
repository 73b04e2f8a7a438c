// The editor line texts the line announcement speaks, the breakpoint tones
// only on a line's first row, and the line ends of a paste.
#include <gtest/gtest.h>

#include <set>

#include "editor/logic/editor_lines.h"

namespace tolvan {
namespace {

TEST(EditorLineTexts, BreakpointTonesOnlyOnTheFirstRowOfAMarkedLine) {
    const std::wstring text = L"10 PRINT 1\n  0020 GOTO 10\nREM 10\n30";
    const std::set<std::int64_t> marked = {10, 20, 30};
    const auto has = [&](std::int64_t n) { return marked.contains(n); };
    struct Case {
        std::size_t pos, row_start;
        bool tones;
    } cases[] = {
        {4, 0, true},     // on the first row of line 10
        {4, 3, false},    // a continuation row of the same line
        {11, 11, true},   // leading blanks and zeros: line 20
        {20, 11, true},
        {28, 26, false},  // REM 10: the first word is no number
        {34, 33, true},   // the last line, without a line end
        {36, 33, true},   // a caret past the end is on the last line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_breakpoint_line_start(text, c.pos, c.row_start, has), c.tones) << c.pos << "/" << c.row_start;
    }
    EXPECT_FALSE(is_breakpoint_line_start(text, 4, 0, [](std::int64_t) { return false; }));
}

TEST(EditorLineTexts, RowAndLineTexts) {
    EXPECT_EQ(announced_row_text(L"  10 X  \r\n"), L"  10 X  ");
    EXPECT_EQ(announced_row_text(L"   "), L"   ");  // blanks only: not "Blank"
    EXPECT_EQ(announced_row_text(L"\n"), L"");
    const std::wstring text = L"\t10 X \n   \nZ";
    struct Case {
        std::size_t pos;
        const wchar_t* line;
    } cases[] = {{0, L"10 X"}, {6, L"10 X"}, {8, L""}, {11, L"Z"}, {12, L"Z"}};
    for (const Case& c : cases) EXPECT_EQ(trimmed_line_text(text, c.pos), c.line) << c.pos;
}

TEST(EditorLineTexts, PasteLineEndsBecomeOneLineFeedEach) {
    struct Case {
        const wchar_t* pasted;
        const wchar_t* inserted;
    } cases[] = {
        {L"10 A\r\n20 B\r\n", L"10 A\n20 B\n"},
        {L"10 A\r20 B", L"10 A\n20 B"},
        {L"\r\r\n\n\r", L"\n\n\n\n"},  // CR, CR LF, LF, CR
        {L"10 A\n", L"10 A\n"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(with_line_feeds(c.pasted), c.inserted);
}

}  // namespace
}  // namespace tolvan
