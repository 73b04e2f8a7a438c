/*
 * Reads, writes, classifies and case-maps UTF-8 text one code point at a time, with ICU supplying
 * the character data. Two decoders serve different needs: next_code_point replaces malformed input
 * with U+FFFD and carries on, while decode_utf8 reports it. Counting, stripping and conversion to
 * code points use the tolerant one; validation uses the strict one. Output is built through
 * append_utf8, which also replaces invalid code points. The functions keep no state of their own,
 * and the strip functions return views into the caller's text, which has to outlive them.
 */
#include "language/unicode_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace tolvan {

// Returns false at the end of the text and leaves cp untouched. Otherwise pos moves by at least
// one byte, even on malformed input, so loops over it terminate. Offsets pass through int32_t,
// which limits the text to less than 2 GiB. A U+FFFD in the result may also have been in the text
// itself.
bool next_code_point(std::string_view text, std::size_t& pos, char32_t& cp) {
    if (pos >= text.size()) return false;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    int32_t i = static_cast<int32_t>(pos);
    const int32_t length = static_cast<int32_t>(text.size());
    UChar32 c;
    U8_NEXT(s, i, length, c);
    cp = c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
    pos = static_cast<std::size_t>(i);
    return true;
}

// Surrogates and values above 0x10FFFF have no UTF-8 form, so U+FFFD replaces them before the
// length is chosen. Example: U+20AC falls in the three-byte range and gives E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8_from_code_point(char32_t cp) {
    std::string out;
    append_utf8(out, cp);
    return out;
}

// Requires pos < text.size(). A failure moves pos by one byte only, so that a valid character
// right after a bad lead byte is still found.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len;
    char32_t cp;
    char32_t min;
    // C0 and C1 could only begin overlong forms, and F5 and above only values past 0x10FFFF, so
    // they are refused here along with stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    if (text.size() - pos < len) {
        ++pos;
        return std::nullopt;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint8_t b = byte(pos + k);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Catches what the lead byte cannot show: E0 80 80 decodes to 0, below the minimum of 0x800,
    // and F4 90 80 80 decodes to 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += len;
    return cp;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size())
        if (!decode_utf8(text, pos)) return false;
    return true;
}

// Valid text is copied unchanged. Otherwise the result can be longer than the input, since a
// single bad byte becomes the three bytes EF BF BD; the reserve is just an estimate.
std::string to_valid_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(bytes, pos, cp)) append_utf8(out, cp);
    return out;
}

std::u32string to_code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t cp;
    while (next_code_point(text, pos, cp)) out.push_back(cp);
    return out;
}

std::string from_code_points(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) append_utf8(out, cp);
    return out;
}

// Agrees with the length of to_code_points, replacements included. Combining marks count
// separately.
std::size_t code_point_count(std::string_view text) {
    std::size_t pos = 0, n = 0;
    char32_t cp;
    while (next_code_point(text, pos, cp)) ++n;
    return n;
}

// Testing i < n first keeps pos from moving past the nth character. The original bytes are copied,
// so malformed ones survive here. A text with fewer than n characters comes back whole.
std::string first_code_points(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    char32_t cp;
    for (std::size_t i = 0; i < n && next_code_point(text, pos, cp); ++i) {
    }
    return std::string(text.substr(0, pos));
}

bool is_unicode_letter(char32_t cp) { return u_isalpha(static_cast<UChar32>(cp)); }

bool is_unicode_digit(char32_t cp) { return u_charType(static_cast<UChar32>(cp)) == U_DECIMAL_DIGIT_NUMBER; }

// Wider than is_unicode_digit: the superscript two is accepted here but is not a decimal digit
// number. Fractions such as one half have another numeric type and are refused.
bool is_unicode_decimal_or_digit(char32_t cp) {
    const int type = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_NUMERIC_TYPE);
    return type == U_NT_DECIMAL || type == U_NT_DIGIT;
}

// Follows the White_Space property, which does not include the controls 1C to 1F, unlike the set
// described for is_space_only.
bool is_unicode_space(char32_t cp) { return u_isUWhiteSpace(static_cast<UChar32>(cp)); }

bool is_unicode_word(char32_t cp) {
    if (cp == U'_') return true;
    if (cp < 0x80) {
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9');
    }
    return is_unicode_letter(cp) ||
           u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Changes only a to z and keeps the length. Bytes of multi-byte characters lie outside that range
// and pass through.
std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {

using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::string map_case(std::string_view text, CaseFn fn) {
    // UTF-8 -> UTF-16, map, back. Malformed bytes become U+FFFD on the way in.
    std::u16string src;
    src.reserve(text.size());
    std::size_t pos = 0;
    char32_t cp;
    while (next_code_point(text, pos, cp)) {
        // UTF-16 needs a surrogate pair here. For U+1F600, v is 0xF600, which gives D83D and DE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            src.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            src.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            src.push_back(static_cast<char16_t>(cp));
        }
    }
    // One UTF-16 unit can grow to as many as three when its case changes, so this size normally
    // makes a second call unnecessary.
    std::u16string dst(src.size() * 3 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = fn(reinterpret_cast<UChar*>(dst.data()), static_cast<int32_t>(dst.size()),
                   reinterpret_cast<const UChar*>(src.data()), static_cast<int32_t>(src.size()), "", &status);
    // On overflow n holds the length needed. The status has to be reset, because ICU functions do
    // nothing when they are handed a failure code.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        dst.assign(static_cast<std::size_t>(n) + 1, u'\0');
        status = U_ZERO_ERROR;
        n = fn(reinterpret_cast<UChar*>(dst.data()), static_cast<int32_t>(dst.size()),
               reinterpret_cast<const UChar*>(src.data()), static_cast<int32_t>(src.size()), "", &status);
    }
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U16_NEXT(reinterpret_cast<const UChar*>(dst.data()), i, n, c);
        append_utf8(out, static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

// The result can have a different number of characters: the German sharp s becomes SS. Positions
// in it therefore do not carry over to the original text.
std::string to_upper(std::string_view text) {
    if (is_ascii(text)) return ascii_upper(text);
    return map_case(text, u_strToUpper);
}

std::string to_lower(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return map_case(text, u_strToLower);
}

// Reduces a letter to its lower-case base: É becomes é, which decomposes to e and an accent, and e
// is returned. A letter without a decomposition, such as ø, is just lower-cased. The normalizer
// belongs to ICU and must not be deleted.
char32_t plain_lower_letter(char32_t cp) {
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString parts;
    if (U_FAILURE(status) || !nfd->getDecomposition(static_cast<UChar32>(lower), parts) || parts.isEmpty())
        return lower;
    // The base letter comes first; the marks follow it.
    return static_cast<char32_t>(parts.char32At(0));
}

std::string_view strip_leading_space(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decoding advances a copy, so the first character that is not a space stays in the
        // result.
        std::size_t next = pos;
        char32_t cp;
        next_code_point(text, next, cp);
        if (!is_unicode_space(cp)) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view strip_trailing_space(std::string_view text) {
    // Walk forward, remembering where the last non-space character ended.
    std::size_t pos = 0, end = 0;
    char32_t cp;
    while (next_code_point(text, pos, cp)) {
        if (!is_unicode_space(cp)) end = pos;
    }
    return text.substr(0, end);
}

std::string_view strip_space(std::string_view text) { return strip_trailing_space(strip_leading_space(text)); }

}  // namespace tolvan
