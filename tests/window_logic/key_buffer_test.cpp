// The key buffer's value as KEY$ reads it, and what the keys a program
// never read leave in the input field.
#include <gtest/gtest.h>

#include "input/logic/key_buffer.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Numbers 0 to 255 turn into one code point written as UTF-8, so 200 (0xC8) reads as the two bytes
// C3 88. Numbers outside that range read as empty text. The case of 1 shifted by 40 has 32 zero
// low bits, so narrowing the number to 32 bits first would wrongly give key 0.
TEST(KeyBufferText, NumbersBecomeTheirCodePointTextsStayAsTheyAre) {
    struct Case {
        KeyBufferValue stored;
        // A std::string keeps its length, so the one-byte text of key 0 differs from the empty
        // text of 256.
        std::string read;
    } cases[] = {
        {13, "\r"},
        {1, "\x01"},
        {0, std::string(1, '\0')},
        {127, "\x7f"},
        {200, "\xC3\x88"},  // two bytes of UTF-8, one character
        {255, "\xC3\xBF"},
        {256, ""},
        {-1, ""},
        {std::int64_t{1} << 40, ""},
        {"a", "a"},
        {"\xC5\xBE", "\xC5\xBE"},          // z with caron, above 255
        {"\xD0\x96", "\xD0\x96"},          // a Cyrillic letter
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(key_buffer_text(c.stored), c.read) << ::testing::PrintToString(c.read);
}

TEST(KeyBufferText, EveryKeyNumberComesBackAsItsCode) {
    for (int code = 0; code <= 255; ++code) {
        const std::string text = key_buffer_text(code);
        // The assertion stops the test here, so an empty text is never handed to the decoder
        // below.
        ASSERT_EQ(code_point_count(text), 1u) << code;
        std::size_t pos = 0;
        char32_t cp = 0;
        next_code_point(text, pos, cp);
        EXPECT_EQ(static_cast<int>(cp), code);
    }
}

TEST(KeyBufferValue, EmptyOnlyForTheEmptyText) {
    KeyBufferValue v;
    EXPECT_TRUE(v.empty());
    v = 0;
    EXPECT_FALSE(v.empty()) << "key number 0 is a key";
    v = "x";
    EXPECT_FALSE(v.empty());
    v.clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(key_buffer_text(v), "");
}

// Enter (13) moves the pending text into lines, and Backspace (8) shortens only what is still
// pending. With A, 13, 8, B the Backspace finds nothing pending, so lines keeps A and rest is B.
TEST(KeysTypedAhead, EnterEndsALineBackspaceTakesBackACharacterOtherKeysEditNothing) {
    struct Case {
        const char* name;
        // One key can carry several letters: the single entry "and" adds all three.
        std::vector<KeyBufferValue> keys;
        std::vector<std::string> lines;
        std::string rest;
    } cases[] = {
        {"nothing", {}, {}, ""},
        {"a line and the next begun", {"L", "I", "S", "T", 13, "R", "U"}, {"LIST"}, "RU"},
        {"Space stored as its code", {"A", 32, "B"}, {}, "A B"},
        {"Backspace takes back one character", {"P", "X", 8, "Q"}, {}, "PQ"},
        {"Backspace takes a whole character", {"a", "\xC5\xBE", 8}, {}, "a"},
        {"Backspace in an empty line", {8, "A"}, {}, "A"},
        {"Backspace never reaches the line before", {"A", 13, 8, "B"}, {"A"}, "B"},
        {"Enter alone", {13, 13}, {"", ""}, ""},
        {"Escape, Delete, Shift+Backspace, a cursor code and Ctrl+Shift+A", {"A", 27, 7, 25, 31, 1, "B"}, {}, "AB"},
        {"a Braille contraction", {"and", 13}, {"and"}, ""},
    };
    for (const Case& c : cases) {
        const KeysTypedAhead typed = keys_typed_ahead(c.keys);
        EXPECT_EQ(typed.lines, c.lines) << c.name;
        EXPECT_EQ(typed.rest, c.rest) << c.name;
    }
}

}  // namespace
}  // namespace tolvan
