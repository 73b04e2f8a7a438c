/*
 * Checks the conversion between Kamenický bytes and UTF-8 in both directions. The whole byte range
 * goes out and back first, then single letters are pinned to their bytes, so a table that is
 * consistent but wrong is still noticed. The remaining tests cover input without a byte of its
 * own, control characters and the lookup of one character.
 */
#include "language/kamenicky.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tolvan {
namespace {

std::string all_bytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST(Kamenicky, EveryByteDecodesToADistinctCharacterAndBack) {
    const std::string bytes = all_bytes();
    const std::string text = kamenicky_to_utf8(bytes);
    EXPECT_EQ(utf8_to_kamenicky(text), bytes);

    std::set<char32_t> seen;
    for (char32_t c : KAMENICKY_TO_UNICODE) {
        // The table covers the upper 128 bytes only; an entry below 0x80 would collide with ASCII.
        EXPECT_GE(c, 0x80u);
        EXPECT_TRUE(seen.insert(c).second) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(seen.size(), 128u);
}

TEST(Kamenicky, KnownLetters) {
    struct Case {
        const char* utf8;
        unsigned byte;
    };
    const Case cases[] = {
        {"Č", 0x80}, {"ě", 0x88}, {"Ř", 0x9E}, {"ů", 0x96}, {"š", 0xA8}, {"ž", 0x91}, {"§", 0xAD},
        {"ß", 0xE1}, {"\u00A0", 0xFF}, {"ü", 0x81}, {"ť", 0x9F}, {"░", 0xB0}, {"■", 0xFE}, {"α", 0xE0},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(utf8_to_kamenicky(c.utf8), byte) << c.utf8;
        EXPECT_EQ(kamenicky_to_utf8(byte), c.utf8) << std::hex << c.byte;
    }
}

TEST(Kamenicky, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The C1 controls are here because their code points equal upper byte values and must not pass
    // through as those bytes.
    const char* cases[] = {"€", "Ł", "ç", "\u0080", "\u0085", "\u009F", "😀", "中"};
    for (const char* c : cases) EXPECT_EQ(utf8_to_kamenicky(c), "?") << c;
    EXPECT_EQ(utf8_to_kamenicky("a€b"), "a?b");
    // Ill-formed UTF-8 cannot reach a byte of its own either.
    EXPECT_EQ(utf8_to_kamenicky(std::string("A\xC3") + "B\xFF"), "A?B?");
}

TEST(Kamenicky, ControlCharactersAndEmptyTextsPassThrough) {
    // The length is given because the text contains a NUL.
    const std::string controls("\t\r\n\0\x7F", 5);
    EXPECT_EQ(kamenicky_to_utf8(controls), controls);
    EXPECT_EQ(utf8_to_kamenicky(controls), controls);
    EXPECT_EQ(kamenicky_to_utf8(""), "");
    EXPECT_EQ(utf8_to_kamenicky(""), "");
    EXPECT_EQ(kamenicky_to_utf8("Hello"), "Hello");
}

TEST(Kamenicky, ReverseLookup) {
    EXPECT_EQ(unicode_to_kamenicky(U'Č'), 0x80);
    EXPECT_EQ(unicode_to_kamenicky(0x00A0), 0xFF);
    // ASCII has no entry here, although the text conversion keeps it.
    EXPECT_FALSE(unicode_to_kamenicky(U'A'));
    EXPECT_FALSE(unicode_to_kamenicky(U'€'));
}

}  // namespace
}  // namespace tolvan
