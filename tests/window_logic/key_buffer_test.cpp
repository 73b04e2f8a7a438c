// The key buffer's value as KEY$ reads it.
#include <gtest/gtest.h>

#include "input/logic/key_buffer.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

TEST(KeyBufferText, NumbersBecomeTheirCodePointTextsStayAsTheyAre) {
    struct Case {
        KeyBufferValue stored;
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

}  // namespace
}  // namespace tolvan
