#include "language/token_bytes_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "language/unicode_text.h"

namespace tolvan::bytes_text {

namespace {

bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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
    if (s.empty()) return false;
    for (char c : s)
        if (hex_value(c) < 0) return false;
    return true;
}

// The integer of hexadecimal digits, with the exact decimal digits kept
// when it exceeds 64 bits.
IntToken int_token_from_hex(std::string_view hex, bool negative) {
    std::size_t i = 0;
    while (i + 1 < hex.size() && hex[i] == '0') ++i;
    hex.remove_prefix(i);
    if (hex.size() < 16 || (hex.size() == 16 && hex_value(hex[0]) < 8)) {
        std::int64_t v = 0;
        for (char c : hex) v = v * 16 + hex_value(c);
        return IntToken{negative ? -v : v, {}};
    }
    std::vector<std::uint32_t> limbs{0};
    for (char c : hex) {
        std::uint64_t carry = static_cast<std::uint64_t>(hex_value(c));
        for (auto& limb : limbs) {
            const std::uint64_t x = static_cast<std::uint64_t>(limb) * 16 + carry;
            limb = static_cast<std::uint32_t>(x % 1000000000u);
            carry = x / 1000000000u;
        }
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
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

const std::string* text_of(const Token& t) { return std::get_if<std::string>(&t); }

}  // namespace

std::string_view strip_ascii_space(std::string_view s) {
    while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
    return s;
}

bool is_exponent_start(std::string_view s) {
    if (s.size() < 2 || (s.back() != 'e' && s.back() != 'E')) return false;
    const std::string_view body = s.substr(0, s.size() - 1);
    const std::size_t lead = count_digits(body, 0);
    if (lead == body.size()) return lead >= 1;
    if (body[lead] != '.') return false;
    const std::size_t frac = count_digits(body, lead + 1);
    return frac >= 1 && lead + 1 + frac == body.size();
}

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
    std::size_t i = 0;
    while (i + 1 < digits.size() && digits[i] == '0') ++i;
    digits.remove_prefix(i);
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (ec == std::errc() && ptr == digits.data() + digits.size() && magnitude <= limit) {
        if (negative) return IntToken{magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude), {}};
        return IntToken{static_cast<std::int64_t>(magnitude), {}};
    }
    return IntToken{0, (negative ? "-" : "") + std::string(digits)};
}

std::optional<Token> number_token(std::string_view s) {
    if (!matches_number_pattern(s)) return std::nullopt;
    if (s.find_first_of(".eE") == std::string_view::npos) return Token{int_token_from_decimal(s)};
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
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

void merge_comparison_pairs(TokenList& tokens) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const auto* a = text_of(tokens[i]);
        const auto* b = text_of(tokens[i + 1]);
        if (!a || !b || (*a != "<" && *a != "=" && *a != ">")) continue;
        const std::string joined = *a + *b;
        const char* merged = nullptr;
        if (joined == "<=" || joined == "=<") merged = "<=";
        else if (joined == ">=" || joined == "=>") merged = ">=";
        else if (joined == "<>" || joined == "><") merged = "<>";
        if (!merged) continue;
        tokens[i] = std::string(merged);
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

void insert_tab_spc_parentheses(TokenList& tokens) {
    std::size_t i = 0;
    while (i + 1 < tokens.size()) {
        const auto* word = text_of(tokens[i]);
        bool inserted = false;
        if (word) {
            const std::string upper = to_upper(*word);
            const auto* next = text_of(tokens[i + 1]);
            if ((upper == "TAB" || upper == "SPC") && !(next && !next->empty() && next->front() == '(')) {
                bool closing = false;
                for (std::size_t j = i + 1; j < tokens.size(); ++j) {
                    const auto* t = text_of(tokens[j]);
                    if (!t) continue;  // a number's text holds none of ( ) :
                    if (t->find('(') != std::string::npos) break;
                    if (t->find(')') != std::string::npos) {
                        closing = true;
                        break;
                    }
                    if (t->find(':') != std::string::npos) break;
                    if (to_upper(*t) == "REM") break;
                }
                if (closing) {
                    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, Token{std::string("(")});
                    inserted = true;
                }
            }
        }
        i += inserted ? 2 : 1;
    }
}

void merge_hex_numbers(TokenList& tokens) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const auto* percent = text_of(tokens[i]);
        if (!percent || *percent != "%") continue;
        std::optional<IntToken> merged;
        if (const auto* n = std::get_if<IntToken>(&tokens[i + 1])) {
            // The integer's decimal text, read as hexadecimal digits.
            std::string digits = n->is_big() ? n->digits : std::to_string(n->value);
            const bool negative = !digits.empty() && digits.front() == '-';
            if (negative) digits.erase(0, 1);
            merged = int_token_from_hex(digits, negative);
        } else if (const auto* t = text_of(tokens[i + 1]); t && is_hex_digits(*t)) {
            merged = int_token_from_hex(*t, false);
        }
        if (!merged) continue;
        tokens[i] = *merged;
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

}  // namespace tolvan::bytes_text
