#pragma once
// Unicode character classes, case mapping and UTF-8 code-point iteration.
// Everything here goes through ICU and is independent of the C locale.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// Decodes the code point at `pos` and advances `pos` past it. A malformed
// sequence yields U+FFFD and advances by at least one byte. Returns false at
// the end of the text.
bool next_code_point(std::string_view text, std::size_t& pos, char32_t& cp);
void append_utf8(std::string& out, char32_t cp);
std::string utf8_from_code_point(char32_t cp);
// Decodes the well-formed sequence at `pos` (which must be inside the text)
// and advances past it. An ill-formed one gives none and advances by one
// byte only, so each stray byte counts once.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);
// True when the whole text is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view text);
// The bytes as UTF-8, each ill-formed sequence (its longest valid start, or
// one byte) replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);
std::u32string to_code_points(std::string_view text);
std::string from_code_points(std::u32string_view cps);
std::size_t code_point_count(std::string_view text);
// The first `n` code points of the text (all of it when shorter).
std::string first_code_points(std::string_view text, std::size_t n);

// Any character of the letter categories (Lu, Ll, Lt, Lm, Lo).
bool is_unicode_letter(char32_t cp);
// A decimal digit: general category Nd.
bool is_unicode_digit(char32_t cp);
// A digit in the wider sense: numeric type decimal or digit (superscripts too).
bool is_unicode_decimal_or_digit(char32_t cp);
// A character of the White_Space property.
bool is_unicode_space(char32_t cp);
// A word character: a letter, any numeric character, or the underscore.
bool is_unicode_word(char32_t cp);

// Full Unicode upper-casing (language-neutral; "ß" becomes "SS"). ASCII text
// takes a fast path.
std::string to_upper(std::string_view text);
// Full Unicode lower-casing (language-neutral).
std::string to_lower(std::string_view text);
// A letter as a key answers it: lower case (simple mapping), without its
// accents (Á, á and A are all a). Other characters come back lowered.
char32_t plain_lower_letter(char32_t cp);
// Upper-cases ASCII letters only.
std::string ascii_upper(std::string_view text);
bool is_ascii(std::string_view text);

// Strips white space (as is_unicode_space) from the start, the end, or both.
std::string_view strip_leading_space(std::string_view text);
std::string_view strip_trailing_space(std::string_view text);
std::string_view strip_space(std::string_view text);

}  // namespace tolvan
