// The review grid: the copy of the output area, the cursor after the last
// text, the row, word and character speech, and the moves with their edges.
#include "console/logic/virtual_screen_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

using Kind = ReviewReply::Kind;

// Builds the expected reply for spoken text. Replies are compared whole, so a test fails on the
// wrong kind as well as on the wrong words.
ReviewReply said(const std::string& text) { return speak_reply(text); }
const ReviewReply kClick{Kind::edge_click, {}};
const ReviewReply kSilent{};

// The name for a blank differs on purpose from the word "space" used by the word functions, so an
// expected text shows whether the character or the word speech produced it.
const PronunciationMap kNames{{" ", "space-name"}, {".", "dot"}};

std::string line_of(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// The screen has 31 lines: one of 85 characters, then row0 to row29. The long line takes grid row
// 0, so row22 lands in the last row, 23, and the later lines are dropped. Short lines are filled
// with blanks to 80 characters.
TEST(ReviewGridCopy, KeepsTheFirst24LinesAndTheirFirst80Characters) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "row" + std::to_string(i) + "\n";
    const ReviewGrid grid = review_grid_from_screen(line_of(85, 'x') + "\n" + text);
    ASSERT_EQ(grid.size(), 24u);
    for (const auto& row : grid) EXPECT_EQ(row.size(), 80u);
    EXPECT_EQ(grid[0], std::u32string(80, U'x'));
    EXPECT_EQ(grid[1].substr(0, 5), U"row0 ");
    EXPECT_EQ(grid[23].substr(0, 6), U"row22 ");
}

TEST(ReviewGridCopy, CountsCharactersNotBytesAndLeavesMissingRowsBlank) {
    // The two bytes C4 8D are one character and fill one cell. The literal is split because the
    // letters a and b are hex digits and would otherwise join the escape before them.
    const ReviewGrid grid = review_grid_from_screen("\xC4\x8D" "ab\n\nz\n");
    EXPECT_EQ(grid[0].substr(0, 4), U"\u010Dab ");
    EXPECT_TRUE(review_row_is_blank(grid[1]));
    EXPECT_EQ(grid[2][0], U'z');
    for (int row = 3; row < 24; ++row) EXPECT_TRUE(review_row_is_blank(grid[row])) << row;
    EXPECT_EQ(review_grid_from_screen(""), blank_review_grid());
    // The window keeps the rows as UTF-8; the round trip loses nothing.
    EXPECT_EQ(review_grid_from_rows_utf8(review_grid_rows_utf8(grid)), grid);
}

// The length runs from column 0 to just after the last character that is not white space, so
// leading and inner blanks count: " A B " gives 4.
TEST(ReviewGridCopy, StrippedLengthIgnoresTrailingWhiteSpaceOfEveryKind) {
    EXPECT_EQ(stripped_row_length(U"AB  \t\u00A0  "), 2);
    EXPECT_EQ(stripped_row_length(U" A B "), 4);
    EXPECT_EQ(stripped_row_length(U"\t  "), 0);
}

// The column is the stripped length of the last row with text, that is, the cell after its last
// character. A full row therefore gives 80, one past the last cell, and a screen without text
// gives the top left corner.
TEST(ReviewCursorOpening, StandsAfterTheLastText) {
    struct Case {
        std::string screen;
        ReviewCursor expected;
    } cases[] = {
        {"", {0, 0}},
        {"\n\n", {0, 0}},
        {"Ready\nLIST  \n\n", {1, 4}},
        {"A\n" + line_of(80, 'y'), {1, 80}},
        {line_of(90, 'y'), {0, 80}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursor_after_last_text(review_grid_from_screen(c.screen)), c.expected) << c.screen;
    }
}

class HelloWorld : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, and the cursor is computed from
    // the grid, so the grid has to stay declared first.
    ReviewGrid grid = review_grid_from_screen("HELLO WORLD\n");
    // Passes the fixture's own cursor, so successive keys in a test continue from where the
    // previous one left it.
    ReviewReply key(ReviewKey k, bool ctrl = false) { return review_key(grid, cursor, k, ctrl, kNames); }
    ReviewCursor cursor = cursor_after_last_text(grid);
};

// The text takes columns 0 to 10, so the cursor opens at 11. The moves go to 6 and 0, the starts
// of the two words, and a further one clicks without moving. The spoken position counts from 1.
TEST_F(HelloWorld, CtrlLeftFromTheBlankAfterTheLastWordWalksBackToTheEdge) {
    ASSERT_EQ(cursor, (ReviewCursor{0, 11}));
    EXPECT_EQ(key(ReviewKey::left, true), said("WORLD"));
    EXPECT_EQ(cursor.col, 6);
    EXPECT_EQ(key(ReviewKey::left, true), said("HELLO"));
    EXPECT_EQ(cursor.col, 0);
    EXPECT_EQ(key(ReviewKey::left, true), kClick);
    EXPECT_EQ(cursor.col, 0);
    EXPECT_EQ(key(ReviewKey::f2), said("line 1, column 1"));
}

// With no word to the right, the move goes to the last column instead of clicking. Only a move
// that starts there gives the click.
TEST_F(HelloWorld, CtrlRightGoesToTheNextWordThenColumn79ThenClicks) {
    cursor = {0, 0};
    EXPECT_EQ(key(ReviewKey::right, true), said("WORLD"));
    EXPECT_EQ(cursor.col, 6);
    EXPECT_EQ(key(ReviewKey::right, true), said("space"));
    EXPECT_EQ(cursor.col, 79);
    EXPECT_EQ(key(ReviewKey::right, true), kClick);
    EXPECT_EQ(cursor.col, 79);
    EXPECT_EQ(key(ReviewKey::f2), said("line 1, column 80"));
}

TEST_F(HelloWorld, EndHomeAndTheBlankRowBelow) {
    cursor = {0, 3};
    // End goes to the cell after the text and speaks a fixed phrase, since there is no character
    // there to name. Home speaks the character it reaches.
    EXPECT_EQ(key(ReviewKey::end), said("end of line"));
    EXPECT_EQ(cursor, (ReviewCursor{0, 11}));
    // Shift is not part of the map; the window passes it nowhere.
    EXPECT_EQ(key(ReviewKey::home), said("H"));
    EXPECT_EQ(cursor.col, 0);
    EXPECT_EQ(key(ReviewKey::down), said("Blank"));
    EXPECT_EQ(cursor, (ReviewCursor{1, 0}));
    // A blank row has a stripped length of 0, so End leaves the cursor in the first column.
    EXPECT_EQ(key(ReviewKey::end), said("end of line"));
    EXPECT_EQ(cursor.col, 0);
    EXPECT_EQ(key(ReviewKey::right), said("Blank"));
}

// Any column of a word gives the whole word, and so does the single blank right after it. Further
// blanks, or blanks at the row start, give "space", while a row without text gives "Blank".
// Columns outside 0 to 79 give no speech.
TEST(ReviewWordSpeech, FollowsTheWordRule) {
    struct Case {
        std::string row;
        int col;
        ReviewReply expected;
    } cases[] = {
        {"HELLO WORLD", 6, said("WORLD")},
        {"HELLO WORLD", 8, said("WORLD")},
        {"HELLO WORLD", 5, said("HELLO")},    // the blank right after a word
        {"HELLO  WORLD", 6, said("space")},   // the second of two blanks
        {"  HELLO", 0, said("space")},        // white space at the row start
        {"", 10, said("Blank")},
        {"HELLO", 80, kSilent},
        {"HELLO", -1, kSilent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(review_word_speech(review_grid_from_screen(c.row), {0, c.col}), c.expected)
            << c.row << " @" << c.col;
    }
}

// Moving left from inside a word goes to the start of the word before it, not to its own start:
// from column 8 in WORLD the cursor reaches 0, not 6. Only when no word comes before does it stop
// at column 0. The reply is the word speech at the new column.
TEST(ReviewWordMove, EdgesOfTheRule) {
    struct Case {
        std::string row;
        int from;
        int delta;
        int to;  // -1: the edge click, the cursor stays
        ReviewReply spoken;
    } cases[] = {
        {"HELLO WORLD", 8, -1, 0, said("HELLO")},   // from inside a word: the word before
        {"HELLO WORLD", 6, -1, 0, said("HELLO")},   // from a word's first character: the word before
        {"HELLO WORLD", 3, -1, 0, said("HELLO")},   // inside the first word
        {"   HELLO", 2, -1, 0, said("space")},      // white space before the first word
        {"HELLO WORLD", 0, -1, -1, kClick},
        {"HELLO WORLD", 2, 1, 6, said("WORLD")},
        {"HELLO WORLD", 9, 1, 79, said("space")},
        {"HELLO WORLD", 79, 1, -1, kClick},
        {line_of(80, 'x'), 0, 1, 79, said(line_of(80, 'x'))},
        {line_of(80, 'x'), 79, 1, -1, kClick},
        {"AB " + line_of(77, 'x'), 80, -1, 3, said(line_of(77, 'x'))},
        {"", 0, 1, 79, said("Blank")},
    };
    for (const auto& c : cases) {
        const ReviewGrid grid = review_grid_from_screen(c.row);
        ReviewCursor cursor{0, c.from};
        EXPECT_EQ(review_move_word(grid, cursor, c.delta), c.spoken) << c.row << " @" << c.from << " " << c.delta;
        // A negative target stands for a refused move, so the column must then still be the
        // starting one.
        EXPECT_EQ(cursor.col, c.to < 0 ? c.from : c.to) << c.row << " @" << c.from << " " << c.delta;
    }
    // Rows run from 0 to 23, so row 24 lies outside the grid; the move has to click instead of
    // reading past the last row.
    ReviewCursor outside{24, 0};
    EXPECT_EQ(review_move_word(blank_review_grid(), outside, 1), kClick);
}

// A character found in the map is spoken by its name, any other as itself in UTF-8. The row is
// looked at first: a blank in a row with text has a name, but in an empty row it gives "Blank".
// Positions outside the grid are silent.
TEST(ReviewCharSpeech, NamesFromTheMapElseTheCharacterItself) {
    const ReviewGrid grid = review_grid_from_screen("A. \xC4\x8D\n\n");
    struct Case {
        ReviewCursor at;
        ReviewReply expected;
    } cases[] = {
        {{0, 0}, said("A")},
        {{0, 1}, said("dot")},
        {{0, 2}, said("space-name")},   // a space in a non-blank row
        {{0, 3}, said("\xC4\x8D")},
        {{0, 40}, said("space-name")},
        {{1, 0}, said("Blank")},        // a space in a blank row
        {{0, 80}, kSilent},
        {{24, 0}, kSilent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(review_char_speech(grid, c.at, kNames), c.expected) << c.at.row << "," << c.at.col;
    }
}

// Column 80 is a valid place for the cursor but holds no character, so speech there is silent
// while the position report still answers, with 81.
TEST(ReviewFullRow, CursorAtColumn80) {
    const ReviewGrid grid = review_grid_from_screen("x\n" + line_of(79, 'a') + "Z");
    ReviewCursor cursor = cursor_after_last_text(grid);
    ASSERT_EQ(cursor, (ReviewCursor{1, 80}));
    EXPECT_EQ(review_char_speech(grid, cursor, kNames), kSilent);
    EXPECT_EQ(review_word_speech(grid, cursor), kSilent);
    EXPECT_EQ(review_position_report(cursor), said("line 2, column 81"));
    EXPECT_EQ(review_move_char(grid, cursor, 1, kNames), kClick);
    EXPECT_EQ(cursor.col, 80);
    EXPECT_EQ(review_move_char(grid, cursor, -1, kNames), said("Z"));
    EXPECT_EQ(cursor.col, 79);
    // A character move stops at column 79. Column 80 is reached by moves to the end of a full row,
    // not by stepping right.
    EXPECT_EQ(review_move_char(grid, cursor, 1, kNames), kClick);
    cursor.col = 0;
    EXPECT_EQ(review_move_char(grid, cursor, -1, kNames), kClick);
    EXPECT_EQ(cursor.col, 0);
}

TEST(ReviewLineMove, ClicksAtTheEdgesAndPullsTheColumnBack) {
    // The first four lines end at row 3, and the loop adds 19 line ends, which puts "last" in row
    // 23, the bottom row of the grid.
    std::string screen = line_of(40, 'a') + "\n" + line_of(10, 'b') + "\n\n" + line_of(40, 'c') + "\n";
    for (int i = 4; i < 23; ++i) screen += "\n";
    screen += "last";
    const ReviewGrid grid = review_grid_from_screen(screen);
    ReviewCursor cursor{0, 30};
    EXPECT_EQ(review_move_line(grid, cursor, -1), kClick);
    EXPECT_EQ(cursor, (ReviewCursor{0, 30}));
    // The column is limited to the stripped length of the new row, so 30 becomes 10 here and 0 on
    // the blank row. The old column is not remembered: on the next long row the cursor stays at 0.
    EXPECT_EQ(review_move_line(grid, cursor, 1), said(line_of(10, 'b')));
    EXPECT_EQ(cursor, (ReviewCursor{1, 10}));
    EXPECT_EQ(review_move_line(grid, cursor, 1), said("Blank"));
    EXPECT_EQ(cursor, (ReviewCursor{2, 0}));
    EXPECT_EQ(review_move_line(grid, cursor, 1), said(line_of(40, 'c')));
    EXPECT_EQ(cursor, (ReviewCursor{3, 0}));
    cursor = {23, 2};
    EXPECT_EQ(review_move_line(grid, cursor, 1), kClick);
    EXPECT_EQ(cursor, (ReviewCursor{23, 2}));
    // A row outside the grid reads as "Blank", whereas character and word speech stay silent
    // there.
    EXPECT_EQ(review_line_speech(grid, {24, 0}), said("Blank"));
}

TEST(ReviewKeys, CtrlHomeCtrlEndEscapeAndKeysWithoutMeaning) {
    ReviewGrid grid = review_grid_from_screen("top\nmiddle  \n\n");
    ReviewCursor cursor{2, 0};
    // With Ctrl, End looks for the last row that has text, stops after its sixth character and
    // speaks the row without its trailing blanks. Without Ctrl it would stay in the row and say
    // "end of line".
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::end, true, kNames), said("middle"));
    EXPECT_EQ(cursor, (ReviewCursor{1, 6}));
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::home, true, kNames), said("top"));
    EXPECT_EQ(cursor, (ReviewCursor{0, 0}));
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::escape, false, kNames), (ReviewReply{Kind::close, {}}));
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::other, false, kNames), (ReviewReply{Kind::invalid_key, {}}));
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::other, true, kNames), (ReviewReply{Kind::invalid_key, {}}));
    // A modifier key alone is silent, with or without Ctrl held.
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::modifier, false, kNames), (ReviewReply{Kind::silent, {}}));
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::modifier, true, kNames), (ReviewReply{Kind::silent, {}}));
    EXPECT_EQ(cursor, (ReviewCursor{0, 0}));
    // Up and Down ignore Ctrl.
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::down, true, kNames), said("middle"));

    // On an empty grid Ctrl+End goes to the bottom row, column 0. This differs from
    // cursor_after_last_text, which gives row 0 for an empty screen.
    grid = blank_review_grid();
    EXPECT_EQ(review_key(grid, cursor, ReviewKey::end, true, kNames), said("Blank"));
    EXPECT_EQ(cursor, (ReviewCursor{23, 0}));
}

}  // namespace
}  // namespace tolvan
