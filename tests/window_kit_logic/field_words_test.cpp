// Words in a one-line field: the stops of Ctrl+Left and Ctrl+Right (word
// starts, blanks and tabs between words) and the word spoken at the caret.
#include "window/logic/field_words.h"

#include <gtest/gtest.h>

#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

TEST(FieldWordsTest, CtrlArrowsStopAtWordStarts) {
    struct Case {
        std::string text;
        long caret, right, left;
    };
    const std::string line = "10 PRINT  A$;\tB ";
    const Case cases[] = {
        {line, 0, 3, 0},     // on the first word: next start; left stays at 0
        {line, 1, 3, 0},     // inside a word: left goes to its start
        {line, 2, 3, 0},     // on the blank after it
        {line, 3, 10, 0},    // at a word start: the next one over two blanks; left to the word before
        {line, 5, 10, 3},
        {line, 9, 10, 3},    // between the two blanks
        {line, 10, 14, 3},   // "A$;" is one word: punctuation does not split
        {line, 13, 14, 10},  // on the tab
        {line, 14, 16, 10},  // the last word: right runs to the end over the trailing blank
        {line, 16, 16, 14},  // at the end: right stays, left to the last word
        {"", 0, 0, 0},
        {"   ", 1, 3, 0},    // blanks only
        {"ab", 5, 2, 0},     // a caret past the end counts as the end
        {"žluťoučký kůň", 2, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.caret));
        const std::u32string text = to_code_points(c.text);
        EXPECT_EQ(word_stop_right(text, c.caret), c.right);
        EXPECT_EQ(word_stop_left(text, c.caret), c.left);
    }
}

TEST(FieldWordsTest, WordAtTheCaret) {
    set_language("en");
    struct Case {
        std::string text;
        long caret;
        std::optional<std::string> word;
    };
    const Case cases[] = {
        {"10 PRINT A", 3, "PRINT"},   // at a word's start
        {"10 PRINT A", 6, "PRINT"},   // inside it
        {"10 PRINT A", 8, "PRINT"},   // on the blank right after it
        {"10 PRINT  A", 9, "space"},  // a blank after a blank
        {" A", 0, "space"},           // a blank at offset 0
        {"10 PRINT A", 9, "A"},
        {"10 PRINT A", 10, std::nullopt},  // at the end: nothing
        {"", 0, std::nullopt},
        {"A\tB", 1, "A"},             // the tab separates words too
        {"A\tB", 2, "B"},
        {"x=1;y", 2, "x=1;y"},
        {"řeka dál", 6, "dál"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.caret));
        EXPECT_EQ(word_at_caret(to_code_points(c.text), c.caret), c.word);
    }
}

}  // namespace
}  // namespace tolvan
