/*
 * Checks the text helpers that work on code points inside UTF-8 strings: character classes, case
 * mapping, decoding and encoding, and trimming. Most inputs are spelled as byte escapes, so the
 * expected bytes don't depend on the encoding of the source. Several cases change the number of
 * bytes, so callers can't carry byte offsets over from input to result.
 */
#include "language/unicode_text.h"

#include <gtest/gtest.h>

using namespace tolvan;

// The classes widen step by step: Arabic-Indic three is a digit, superscript two counts only as
// decimal_or_digit, and Roman numeral eight is only a word character. read_int fits this, taking
// the first kind and not superscripts.
TEST(UnicodeText, CharacterClasses) {
    struct Case {
        char32_t cp;
        bool letter, digit, decimal_or_digit, space, word;
    };
    const Case cases[] = {
        {U'A', true, false, false, false, true},
        {U'\u017E', true, false, false, false, true},   // ž
        {U'\u4E2D', true, false, false, false, true},   // a CJK ideograph (Lo)
        {U'5', false, true, true, false, true},
        {U'\u0663', false, true, true, false, true},    // Arabic-Indic three
        {U'\u00B2', false, false, true, false, true},   // superscript two
        {U'\u2167', false, false, false, false, true},  // Roman numeral eight
        {U'_', false, false, false, false, true},
        {U' ', false, false, false, true, false},
        {U'\t', false, false, false, true, false},
        {U'\u00A0', false, false, false, true, false},
        {U'\u3000', false, false, false, true, false},
        {U'\u0085', false, false, false, true, false},
        {U'\u200B', false, false, false, false, false},  // zero width space is not white space
        {U'$', false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The trace adds the code point to a failure in any of the five checks below.
        SCOPED_TRACE(static_cast<unsigned>(c.cp));
        EXPECT_EQ(is_unicode_letter(c.cp), c.letter);
        EXPECT_EQ(is_unicode_digit(c.cp), c.digit);
        EXPECT_EQ(is_unicode_decimal_or_digit(c.cp), c.decimal_or_digit);
        EXPECT_EQ(is_unicode_space(c.cp), c.space);
        EXPECT_EQ(is_unicode_word(c.cp), c.word);
    }
}

TEST(UnicodeText, CaseMapping) {
    // Upper case can change the length: ß becomes SS, and the two-byte dotless i becomes a
    // one-byte I. The "e" is a separate literal because it is a hex digit and would otherwise join
    // the escape before it.
    const std::pair<const char*, const char*> upper[] = {
        {"print", "PRINT"}, {"a1$", "A1$"}, {"\xC5\xBEluou\xC4\x8D", "\xC5\xBDLUOU\xC4\x8C"},
        {"stra\xC3\x9F" "e", "STRASSE"}, {"", ""}, {"\xC4\xB1", "I"},  // dotless i
    };
    for (auto [in, out] : upper) EXPECT_EQ(to_upper(in), out) << in;
    EXPECT_EQ(to_lower("\xC5\xBDLUT\xC3\x89 A"), "\xC5\xBElut\xC3\xA9 a");
    // Only ASCII letters change here; the two bytes of ž pass through untouched.
    EXPECT_EQ(ascii_upper("\xC5\xBE" "a"), "\xC5\xBE" "A");
    // A key's letter: Á, á and A are a; a letter with no accent stays itself.
    const std::pair<char32_t, char32_t> keys[] = {
        {U'\u00C1', U'a'}, {U'\u00E1', U'a'}, {U'A', U'a'}, {U'\u00CD', U'i'}, {U'\u0160', U's'},
        {U'\u016E', U'u'}, {U'\u00D1', U'n'}, {U'n', U'n'}, {U'\u00DF', U'\u00DF'}, {U'1', U'1'},
    };
    for (auto [in, out] : keys) EXPECT_EQ(plain_lower_letter(in), out) << static_cast<unsigned>(in);
}

TEST(UnicodeText, CodePointIteration) {
    // The four characters take 1, 2, 3 and 4 bytes, covering each UTF-8 length. The first two code
    // points are therefore three bytes, and asking for nine returns the whole text.
    const std::string text = "a\xC5\xBE\xE2\x82\xAC\xF0\x9F\x98\x80";  // a ž € and an emoji
    EXPECT_EQ(to_code_points(text), (std::u32string{U'a', U'\u017E', U'\u20AC', U'\U0001F600'}));
    EXPECT_EQ(from_code_points(to_code_points(text)), text);
    EXPECT_EQ(code_point_count(text), 4u);
    EXPECT_EQ(first_code_points(text, 2), "a\xC5\xBE");
    EXPECT_EQ(first_code_points(text, 9), text);
    // A malformed byte reads as U+FFFD and iteration goes on.
    EXPECT_EQ(to_code_points("x\xFFy"), (std::u32string{U'x', U'\uFFFD', U'y'}));
    EXPECT_EQ(utf8_from_code_point(U'\u010D'), "\xC4\x8D");
}

TEST(UnicodeText, Stripping) {
    // The no-break space and U+3000 take several bytes each and must be removed whole, while the
    // space between a and b stays.
    EXPECT_EQ(strip_space(" \t\xC2\xA0" "a b\xE3\x80\x80\n"), "a b");
    EXPECT_EQ(strip_leading_space("  a  "), "a  ");
    EXPECT_EQ(strip_trailing_space("  a  "), "  a");
    EXPECT_EQ(strip_space(" \t "), "");
}
