/*
 * Reads numbers from text and repairs token lists. The number functions first check the shape of
 * the text, then produce an integer token or a double; integers beyond 64 bits keep their decimal
 * digits instead of losing precision. The list passes join split comparison operators, add an
 * opening parenthesis after TAB or SPC, and turn a percent sign with hexadecimal digits into one
 * integer. Each pass moves tokens into a fresh list and then replaces the caller's list, so
 * pointers into the old list do not survive a call.
 */
#include "language/token_bytes_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "language/unicode_text.h"

namespace tolvan::bytes_text {

namespace {

bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Gives 0 when `i` is at or past the end, so callers can probe behind a trailing point or sign
// without a check of their own.
std::size_t count_digits(std::string_view s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && is_ascii_digit(static_cast<std::uint8_t>(s[i + n]))) ++n;
    return n;
}

// Decimal digits of an unsigned number held in base-10^9 limbs, lowest first.
std::string limbs_to_decimal(const std::vector<std::uint32_t>& limbs) {
    std::string out;
    if (limbs.empty()) return "0";
    out = std::to_string(limbs.back());
    for (std::size_t k = limbs.size() - 1; k-- > 0;) {
        std::string part = std::to_string(limbs[k]);
        // Each limb below the top one stands for exactly nine digits, so its leading zeros must be
        // written: limbs 5 and 1 mean 1000000005, not 15.
        out.append(9 - part.size(), '0');
        out += part;
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_hex_digits(std::string_view s) {
    // Without this test an empty text would pass the loop and be merged as the number zero.
    if (s.empty()) return false;
    for (char c : s)
        if (hex_value(c) < 0) return false;
    return true;
}

// The integer of hexadecimal digits, with the exact decimal digits kept
// when it exceeds 64 bits.
IntToken int_token_from_hex(std::string_view hex, bool negative) {
    // One digit always stays, so "000" becomes "0" and not an empty text.
    std::size_t i = 0;
    while (i + 1 < hex.size() && hex[i] == '0') ++i;
    hex.remove_prefix(i);
    // Sixteen digits with the first below 8 reach at most 7FFFFFFFFFFFFFFF, the largest signed
    // 64-bit value, so neither the loop nor the negation can overflow.
    if (hex.size() < 16 || (hex.size() == 16 && hex_value(hex[0]) < 8)) {
        std::int64_t v = 0;
        for (char c : hex) v = v * 16 + hex_value(c);
        return IntToken{negative ? -v : v, {}};
    }
    // Seven hexadecimal digits (28 bits) per step keep limb * 2^28 + carry
    // inside 64 bits.
    std::vector<std::uint32_t> limbs{0};
    for (std::size_t k = 0; k < hex.size(); k += 7) {
        const std::size_t n = std::min<std::size_t>(7, hex.size() - k);
        std::uint64_t carry = 0;
        for (std::size_t d = 0; d < n; ++d) carry = carry * 16 + static_cast<std::uint64_t>(hex_value(hex[k + d]));
        // The last group may be shorter and needs its own scale: 17 digits go in as 7, 7 and 3,
        // and the last step multiplies by 2^12.
        const std::uint64_t scale = std::uint64_t{1} << (4 * n);
        for (auto& limb : limbs) {
            const std::uint64_t x = static_cast<std::uint64_t>(limb) * scale + carry;
            limb = static_cast<std::uint32_t>(x % 1000000000u);
            carry = x / 1000000000u;
        }
        // One new limb is enough: limb * 2^28 + carry stays below 10^9 * 2^28, so the carry out is
        // below 2^28 and fits under 10^9.
        if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    return IntToken{0, (negative ? "-" : "") + limbs_to_decimal(limbs)};
}

// A decimal text the double conversion reported out of range: infinity
// when its magnitude is large, zero when it is tiny.
double out_of_range_value(std::string_view s) {
    const std::size_t e_pos = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e_pos);
    std::int64_t exponent = 0;
    if (e_pos != std::string_view::npos) {
        std::size_t i = e_pos + 1;
        bool neg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
        for (; i < s.size(); ++i) {
            // Digits stop counting once the exponent has reached 10^9, so an endless exponent
            // cannot overflow; its sign and rough size are all that matter here.
            if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (neg) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    std::int64_t magnitude;  // decimal exponent of the first significant digit
    const std::size_t first = whole.find_first_not_of('0');
    if (first != std::string_view::npos) {
        magnitude = static_cast<std::int64_t>(whole.size() - first) - 1;
    } else {
        const std::string_view frac = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
        const std::size_t nz = frac.find_first_not_of('0');
        if (nz == std::string_view::npos) return 0.0;
        magnitude = -static_cast<std::int64_t>(nz) - 1;
    }
    // The value is already known to be out of range, so the sign of its decimal exponent settles
    // which way. "1e400" gives 0 + 400 and infinity; "0.001e-400" gives -3 - 400 and zero.
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

const std::string* text_of(const Token& t) { return std::get_if<std::string>(&t); }

}  // namespace

std::string_view strip_ascii_space(std::string_view s) {
    while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
    return s;
}

// True for a number that breaks off right after its exponent letter, such as "12e", "1.5E" or
// ".5e". "1.e" fails because a point needs a digit after it, and "e" alone fails for want of a
// number.
bool is_exponent_start(std::string_view s) {
    if (s.size() < 2 || (s.back() != 'e' && s.back() != 'E')) return false;
    const std::string_view body = s.substr(0, s.size() - 1);
    const std::size_t lead = count_digits(body, 0);
    if (lead == body.size()) return lead >= 1;
    if (body[lead] != '.') return false;
    const std::size_t frac = count_digits(body, lead + 1);
    return frac >= 1 && lead + 1 + frac == body.size();
}

// Accepts "5", ".5" and "1.5e-3"; refuses "5.", "e5", "1e" and a leading sign. The whole text has
// to match, so surrounding spaces fail as well.
bool matches_number_pattern(std::string_view s) {
    std::size_t i = count_digits(s, 0);
    const std::size_t lead = i;
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac = count_digits(s, i + 1);
        if (frac == 0) return false;
        i += 1 + frac;
    } else if (lead == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exp = count_digits(s, i);
        if (exp == 0) return false;
        i += exp;
    }
    return i == s.size();
}

IntToken int_token_from_decimal(std::string_view digits, bool negative) {
    // Leading zeros go first, so that a number kept as digits has one canonical form and equal
    // values compare equal.
    std::size_t i = 0;
    while (i + 1 < digits.size() && digits[i] == '0') ++i;
    digits.remove_prefix(i);
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The negative side reaches one further: 9223372036854775808 fits only with a minus sign.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (ec == std::errc() && ptr == digits.data() + digits.size() && magnitude <= limit) {
        // That extreme magnitude has no positive signed counterpart to negate, so the minimum is
        // returned directly.
        if (negative) return IntToken{magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude), {}};
        return IntToken{static_cast<std::int64_t>(magnitude), {}};
    }
    return IntToken{0, (negative ? "-" : "") + std::string(digits)};
}

std::optional<Token> number_token(std::string_view s) {
    // The pattern has to come first: from_chars by itself would also read words such as "inf".
    if (!matches_number_pattern(s)) return std::nullopt;
    // The spelling decides the type, not the value: "5" becomes an integer token and "5.0" a
    // double.
    if (s.find_first_of(".eE") == std::string_view::npos) return Token{int_token_from_decimal(s)};
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars leaves `v` untouched in this case, so the result must be worked out from the
    // text.
    if (ec == std::errc::result_out_of_range) return Token{out_of_range_value(s)};
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return Token{v};
}

bool is_space_only(std::string_view utf8) {
    std::size_t pos = 0;
    char32_t cp;
    while (next_code_point(utf8, pos, cp)) {
        const bool space = (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20) || is_unicode_space(cp);
        if (!space) return false;
    }
    return true;
}

// The passes below build a new list in one walk, so a hostile line of
// tens of thousands of tokens costs linear time.

void merge_comparison_pairs(TokenList& tokens) {
    TokenList out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto* a = text_of(tokens[i]);
        const auto* b = i + 1 < tokens.size() ? text_of(tokens[i + 1]) : nullptr;
        if (a && b && (*a == "<" || *a == "=" || *a == ">")) {
            const std::string joined = *a + *b;
            const char* merged = nullptr;
            if (joined == "<=" || joined == "=<") merged = "<=";
            else if (joined == ">=" || joined == "=>") merged = ">=";
            else if (joined == "<>" || joined == "><") merged = "<>";
            if (merged) {
                out.emplace_back(std::string(merged));
                // Skipping the second half keeps it out of another pair: "<", "=", ">" becomes
                // "<=" and ">", because a merged token is not looked at again.
                ++i;
                continue;
            }
        }
        out.push_back(std::move(tokens[i]));
    }
    tokens = std::move(out);
}

// Adds the "(" when a closing parenthesis follows with no opening one, colon or REM before it:
// TAB, 5, ")" becomes TAB, "(", 5, ")". The caller's list is left alone when it has fewer than two
// tokens.
void insert_tab_spc_parentheses(TokenList& tokens) {
    if (tokens.size() < 2) return;
    // What a forward search from each position meets first. An inserted "("
    // always lands before every later TAB or SPC, so it never changes what a
    // later search finds.
    enum class Stop : std::uint8_t { None, Opening, Closing, Other };
    std::vector<Stop> first_stop(tokens.size() + 1, Stop::None);
    // Going backwards lets each position take over the answer of the one after it, so no token is
    // searched twice. The extra slot at the end supplies None for the last token.
    for (std::size_t j = tokens.size(); j-- > 0;) {
        Stop here = Stop::None;
        if (const auto* t = text_of(tokens[j])) {  // a number's text holds none of ( ) :
            if (t->find('(') != std::string::npos) here = Stop::Opening;
            else if (t->find(')') != std::string::npos) here = Stop::Closing;
            else if (t->find(':') != std::string::npos || to_upper(*t) == "REM") here = Stop::Other;
        }
        first_stop[j] = here != Stop::None ? here : first_stop[j + 1];
    }
    TokenList out;
    out.reserve(tokens.size() + 4);
    const std::size_t last = tokens.size() - 1;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        bool insert = false;
        if (i < last) {
            if (const auto* word = text_of(tokens[i])) {
                const auto* next = text_of(tokens[i + 1]);
                const bool next_opens = next && !next->empty() && next->front() == '(';
                if (!next_opens && first_stop[i + 1] == Stop::Closing) {
                    const std::string upper = to_upper(*word);
                    insert = upper == "TAB" || upper == "SPC";
                }
            }
        }
        // `word` and `next` point into the old list, so the decision must be complete before this
        // token is moved out.
        out.push_back(std::move(tokens[i]));
        if (insert) out.emplace_back(std::string("("));
    }
    tokens = std::move(out);
}

void merge_hex_numbers(TokenList& tokens) {
    TokenList out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto* percent = text_of(tokens[i]);
        // When a double, or text that is not all hexadecimal digits, follows the percent sign,
        // nothing merges: the sign is copied as it is and the next token gets its own turn.
        if (percent && *percent == "%" && i + 1 < tokens.size()) {
            std::optional<IntToken> merged;
            if (const auto* n = std::get_if<IntToken>(&tokens[i + 1])) {
                // The integer's decimal text, read as hexadecimal digits.
                std::string digits = n->is_big() ? n->digits : std::to_string(n->value);
                // The sign is set aside because the conversion takes digits only: the integer -10
                // after a percent sign is read as "10" in hexadecimal, giving -16.
                const bool negative = !digits.empty() && digits.front() == '-';
                if (negative) digits.erase(0, 1);
                merged = int_token_from_hex(digits, negative);
            } else if (const auto* t = text_of(tokens[i + 1]); t && is_hex_digits(*t)) {
                merged = int_token_from_hex(*t, false);
            }
            if (merged) {
                out.emplace_back(std::move(*merged));
                ++i;
                continue;
            }
        }
        out.push_back(std::move(tokens[i]));
    }
    tokens = std::move(out);
}

}  // namespace tolvan::bytes_text
