// Ctrl+Left and Ctrl+Right stops of the editor: starts of runs of letters
// and digits, starts of runs of other non-blank characters, line ends.
#include <gtest/gtest.h>

#include <vector>

#include "window/logic/editor_word_stops.h"

namespace tolvan {
namespace {

// Walks the whole text with one direction and returns every place visited.
std::vector<std::size_t> walk_right(const std::wstring& text) {
    std::vector<std::size_t> visited;
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = next_word_stop(text, pos);
        visited.push_back(pos);
    }
    return visited;
}

std::vector<std::size_t> walk_left(const std::wstring& text) {
    std::vector<std::size_t> visited;
    std::size_t pos = text.size();
    while (pos > 0) {
        pos = previous_word_stop(text, pos);
        visited.push_back(pos);
    }
    return visited;
}

TEST(EditorWordStops, WalksStopAtRunStartsAndLineEndsBothWays) {
    struct Case {
        const wchar_t* text;
        std::vector<std::size_t> right, left;
    } cases[] = {
        // 10 PRINT "A";X$(1)\n20 END
        // 0123456789...
        {L"10 PRINT \"A\";X$(1)\n20 END",
         {3, 9, 10, 11, 13, 14, 16, 17, 18, 19, 22, 25},
         {22, 19, 18, 17, 16, 14, 13, 11, 10, 9, 3, 0}},
        // A run of several signs is one stop; blanks before it are skipped.
        {L"A  <>= B", {3, 7, 8}, {7, 3, 0}},
        // Empty lines: every line end is a stop of its own.
        {L"X\n\n\nY", {1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}},
        // Letters of other scripts and digits are one run; a tab is blank.
        {L"\tžluť1\t(", {1, 7, 8}, {7, 1, 0}},
        // Only blanks: no stop but the ends of the text.
        {L"   ", {3}, {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk_right(c.text), c.right) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(walk_left(c.text), c.left) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(EditorWordStops, FromInsideARunAndAtTheEdges) {
    const std::wstring text = L"10 PRINT X";
    struct Case {
        std::size_t pos, right, left;
    } cases[] = {
        {5, 9, 3},    // inside PRINT: on to X, back to P
        {3, 9, 0},    // on P: back to the line number
        {0, 3, 0},    // start of the text stays for Ctrl+Left
        {9, 10, 3},   // on the last word: Ctrl+Right ends the text
        {10, 10, 9},  // at the end: nowhere further right
        {50, 10, 9},  // a caret past the end counts as the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(next_word_stop(text, c.pos), c.right) << c.pos;
        EXPECT_EQ(previous_word_stop(text, c.pos), c.left) << c.pos;
    }
    EXPECT_EQ(next_word_stop(L"", 0), 0u);
    EXPECT_EQ(previous_word_stop(L"", 0), 0u);
}

}  // namespace
}  // namespace tolvan
