// What the editor's character and word announcements take from the caret.
#include <gtest/gtest.h>

#include "window/logic/editor_caret_text.h"

namespace tolvan {
namespace {

using K = CaretItemKind;

TEST(EditorCaretText, CharacterAtTheCaret) {
    const std::wstring text = L"10 AB\n\nC";
    struct Case {
        std::size_t pos;
        K kind;
        const wchar_t* ch;
        bool last;
    } cases[] = {
        {0, K::text, L"1", false},
        {2, K::text, L" ", false},
        {3, K::text, L"A", false},
        {4, K::text, L"B", true},        // before a line end
        {5, K::line_end, L"", false},
        {6, K::line_end, L"", false},    // an empty line
        {7, K::text, L"C", true},        // the last character of the text
        {8, K::end_of_text, L"", false},
        {40, K::end_of_text, L"", false},
    };
    for (const Case& c : cases) {
        const CaretItem item = caret_character(text, c.pos);
        EXPECT_EQ(item.kind, c.kind) << c.pos;
        EXPECT_EQ(item.text, c.ch) << c.pos;
        EXPECT_EQ(item.last_of_line, c.last) << c.pos;
    }
}

TEST(EditorCaretText, WordBeginsAtTheCaret) {
    const std::wstring text = L"10 PRINT (X1+Ž2);\t\"É\"\r\nX";
    struct Case {
        std::size_t pos;
        K kind;
        const wchar_t* word;
    } cases[] = {
        {0, K::text, L"10"},      // the line number up to its blank
        {1, K::text, L"0"},       // one character is still a word
        {2, K::blank, L""},
        {5, K::text, L"INT"},     // from the caret, not from the word start
        {9, K::sign, L"("},
        {10, K::text, L"X1"},
        {12, K::sign, L"+"},
        {13, K::text, L"Ž2"},     // letters of any script
        {15, K::sign, L")"},
        {16, K::sign, L";"},      // signs are one at a time
        {17, K::blank, L""},      // a tab
        {18, K::sign, L"\""},
        {19, K::text, L"É"},
        {21, K::blank, L""},      // a carriage return
        {22, K::line_end, L""},
        {23, K::text, L"X"},
        {24, K::end_of_text, L""},
    };
    for (const Case& c : cases) {
        const CaretItem item = caret_word(text, c.pos);
        EXPECT_EQ(item.kind, c.kind) << c.pos;
        EXPECT_EQ(item.text, c.word) << c.pos;
    }
}

}  // namespace
}  // namespace tolvan
