#include "input/logic/echo_sound.h"

#include <unicode/uchar.h>

#include "language/unicode_text.h"

namespace tolvan {
namespace {

std::optional<char32_t> first_code_point(std::string_view ch) {
    std::size_t pos = 0;
    return decode_utf8(ch, pos);
}

}  // namespace

std::string echo_sound_for(std::string_view ch) {
    const auto cp = first_code_point(ch);
    if (!cp) return "esign";
    const auto c = static_cast<UChar32>(*cp);
    // Case by the Unicode case properties, so ª and º count as lower case
    // and a title-case digraph as a capital.
    const bool letter = u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
    if (letter && u_hasBinaryProperty(c, UCHAR_LOWERCASE)) return "eletter";
    if (letter && (u_hasBinaryProperty(c, UCHAR_UPPERCASE) || u_charType(c) == U_TITLECASE_LETTER)) return "ecapital";
    if (u_isdigit(c)) return "enumber";
    return "esign";
}

bool is_word_echo_character(std::string_view ch) {
    const auto cp = first_code_point(ch);
    return cp && (is_unicode_letter(*cp) || is_unicode_digit(*cp));
}

bool is_white_space_character(std::string_view ch) {
    const auto cp = first_code_point(ch);
    return cp && is_unicode_space(*cp);
}

}  // namespace tolvan
