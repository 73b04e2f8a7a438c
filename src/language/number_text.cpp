/*
 * Converts between numbers and text. For output, a double is reduced to its shortest round-trip
 * digits and a decimal exponent, and these are laid out in positional or exponent form; the
 * display form writes whole values with all their digits instead. For input, text is first
 * normalised to ASCII and then checked against a strict grammar. Text that does not fit gives an
 * empty optional, whereas turning a double into an integer throws when it has no int64 value.
 */
#include "language/number_text.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// The shortest round-trip digits of a finite, non-zero magnitude and the
// decimal exponent of its first digit (d.ddd x 10^exp).
struct ShortestDigits {
    // Holds no point: 1250.0 is "125" with exponent 3.
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortest_digits(double magnitude) {
    // Ample room: the shortest scientific form of a double has at most 17 digits plus sign, point
    // and exponent.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    ShortestDigits out;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') out.digits.push_back(*p);
    if (p < res.ptr) {
        ++p;  // 'e'
        int exp = 0;
        const bool negative = *p == '-';
        // from_chars accepts a minus but not a plus, so the sign is taken off by hand.
        if (*p == '+' || *p == '-') ++p;
        std::from_chars(p, res.ptr, exp);
        out.exponent = negative ? -exp : exp;
    }
    return out;
}

std::string exponent_form(const ShortestDigits& sd) {
    std::string out;
    out.push_back(sd.digits[0]);
    if (sd.digits.size() > 1) {
        out.push_back('.');
        out.append(sd.digits, 1);
    }
    out.push_back('e');
    out.push_back(sd.exponent < 0 ? '-' : '+');
    const int mag = sd.exponent < 0 ? -sd.exponent : sd.exponent;
    // The exponent has at least two digits: "15" with exponent -7 becomes "1.5e-07".
    if (mag < 10) out.push_back('0');
    out += std::to_string(mag);
    return out;
}

// Positional form; `point_zero` adds ".0" to a text without fraction digits.
std::string positional_form(const ShortestDigits& sd, bool point_zero) {
    std::string out;
    const int n = static_cast<int>(sd.digits.size());
    if (sd.exponent < 0) {
        out = "0.";
        // "125" with exponent -3 gets two zeros after the point and becomes "0.00125".
        out.append(static_cast<std::size_t>(-sd.exponent - 1), '0');
        out += sd.digits;
        return out;
    }
    // "125" with exponent 1 has two integer digits and becomes "12.5"; with exponent 3 it has four
    // and is padded to "1250".
    const int int_digits = sd.exponent + 1;
    if (n <= int_digits) {
        out = sd.digits;
        out.append(static_cast<std::size_t>(int_digits - n), '0');
        if (point_zero) out += ".0";
    } else {
        out.assign(sd.digits, 0, static_cast<std::size_t>(int_digits));
        out.push_back('.');
        out.append(sd.digits, static_cast<std::size_t>(int_digits));
    }
    return out;
}

const char* non_finite_text(double v) {
    if (std::isnan(v)) return "nan";
    return v < 0 ? "-inf" : "inf";
}

// All decimal digits of an integral double of any size.
std::string exact_integer_digits(double magnitude) {
    // Below 2^63 the cast is exact. Larger values need the long arithmetic that follows.
    if (magnitude < 9223372036854775808.0) return std::to_string(static_cast<std::int64_t>(magnitude));
    int exp2 = 0;
    const double frac = std::frexp(magnitude, &exp2);  // magnitude = frac * 2^exp2, frac in [0.5, 1)
    // A double carries 53 significant bits, so scaling by 2^53 gives a whole number and loses
    // nothing.
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    int shift = exp2 - 53;  // >= 11 here
    // Little-endian limbs in base 10^9.
    std::vector<std::uint32_t> limbs;
    while (mantissa) {
        limbs.push_back(static_cast<std::uint32_t>(mantissa % 1000000000u));
        mantissa /= 1000000000u;
    }
    while (shift > 0) {
        // A limb is below 10^9, which is less than 2^30, so shifting by at most 30 bits and adding
        // the carry fits in 64 bits.
        const int step = shift > 30 ? 30 : shift;
        shift -= step;
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t x = (static_cast<std::uint64_t>(limb) << step) + carry;
            limb = static_cast<std::uint32_t>(x % 1000000000u);
            carry = x / 1000000000u;
        }
        while (carry) {
            limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
            carry /= 1000000000u;
        }
    }
    std::string out = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        std::string part = std::to_string(*it);
        // Each limb below the top one stands for nine digits, so its leading zeros are put back:
        // top limb 1 followed by 5 gives "1000000005".
        out.append(9 - part.size(), '0');
        out += part;
    }
    return out;
}

// The ASCII value of a decimal digit of any script, or -1.
int digit_value(char32_t cp) {
    if (cp >= U'0' && cp <= U'9') return static_cast<int>(cp - U'0');
    if (cp < 0x80) return -1;
    if (!is_unicode_digit(cp)) return -1;
    return u_charDigitValue(static_cast<UChar32>(cp));
}

// Strips surrounding white space, maps decimal digits of every script to
// ASCII and removes underscores that stand between two digits. Nothing when
// an underscore stands elsewhere or a non-ASCII character is not a digit.
std::optional<std::string> ascii_number_text(std::string_view text) {
    const std::u32string cps = to_code_points(strip_space(text));
    std::string out;
    out.reserve(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        if (cp == U'_') {
            // "1_000" passes, while "_1", "1_" and "1__0" do not, because an underscore is not
            // itself a digit.
            if (i == 0 || i + 1 == cps.size() || digit_value(cps[i - 1]) < 0 || digit_value(cps[i + 1]) < 0)
                return std::nullopt;
            continue;
        }
        const int d = digit_value(cp);
        if (d >= 0) {
            out.push_back(static_cast<char>('0' + d));
        } else if (cp < 0x80) {
            // Signs, points, letters and inner spaces pass through unchanged; the callers decide
            // whether they fit.
            out.push_back(static_cast<char>(cp));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes a leading "+" or "-" off the text; true when it was "-".
bool take_sign(std::string_view& s) {
    // Only one sign is removed, so "+-5" keeps its minus and the callers then refuse it.
    const bool negative = !s.empty() && s[0] == '-';
    if (negative || (!s.empty() && s[0] == '+')) s.remove_prefix(1);
    return negative;
}

// The second text must already be in lower case; only the first is folded.
bool equals_ignore_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

std::string plain_number(double v) {
    if (!std::isfinite(v)) return non_finite_text(v);
    // Minus zero compares equal to zero, so only signbit can tell them apart.
    if (v == 0.0) return std::signbit(v) ? "-0.0" : "0.0";
    const ShortestDigits sd = shortest_digits(std::fabs(v));
    // 1e15 prints as "1000000000000000.0" but 1e16 as "1e+16"; 0.0001 stays positional, while
    // 0.00001 becomes "1e-05".
    std::string body = (sd.exponent < -4 || sd.exponent >= 16) ? exponent_form(sd) : positional_form(sd, true);
    return v < 0 ? "-" + body : body;
}

std::string display_number(double v) {
    if (!std::isfinite(v)) return non_finite_text(v);
    if (v == 0.0) return "0";
    const double magnitude = std::fabs(v);
    std::string body;
    if (std::trunc(magnitude) == magnitude) {
        // Gives the exact value and not the shortest digits: 1e23 shows as
        // 99999999999999991611392, the double nearest to it.
        body = exact_integer_digits(magnitude);
    } else {
        const ShortestDigits sd = shortest_digits(magnitude);
        // No upper limit is needed here, because a double with a fraction is always below 2^53.
        body = sd.exponent < -4 ? exponent_form(sd) : positional_form(sd, false);
    }
    return v < 0 ? "-" + body : body;
}

std::optional<double> read_float(std::string_view text) {
    const auto ascii = ascii_number_text(text);
    if (!ascii || ascii->empty()) return std::nullopt;
    std::string_view s = *ascii;
    // The sign comes off first and is applied again to the result, since from_chars would refuse a
    // leading plus.
    const double sign = take_sign(s) ? -1.0 : 1.0;
    if (equals_ignore_case(s, "inf") || equals_ignore_case(s, "infinity"))
        return sign * std::numeric_limits<double>::infinity();
    // copysign sets the sign of a NaN reliably, which a multiplication by -1 need not do.
    if (equals_ignore_case(s, "nan")) return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);

    // digits [. digits] [e [sign] digits], with at least one mantissa digit.
    std::size_t i = 0, mantissa_digits = 0;
    int int_digits = 0, frac_digits = 0;
    // Kept only to tell overflow from underflow later, since from_chars reports both with the same
    // error.
    int lead_int_index = -1, lead_frac_index = -1;  // where the first non-zero digit stands
    bool seen_nonzero = false, seen_point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (is_digit(c)) {
            ++mantissa_digits;
            if (seen_point) ++frac_digits; else ++int_digits;
            if (c != '0' && !seen_nonzero) {
                seen_nonzero = true;
                // frac_digits already counts this digit, so "0.001" stores 3, which negated is its
                // decimal exponent. The integer index counts from 0.
                if (seen_point) lead_frac_index = frac_digits; else lead_int_index = int_digits - 1;
            }
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (mantissa_digits == 0) return std::nullopt;
    long long exp_value = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
        ++i;
        bool exp_negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
        const std::size_t exp_start = i;
        // Further digits are still consumed but no longer added once the value reaches 100000000,
        // so a long exponent cannot overflow and stays far outside the range of a double.
        for (; i < s.size() && is_digit(s[i]); ++i)
            if (exp_value < 100000000) exp_value = exp_value * 10 + (s[i] - '0');
        // An "e" without digits and any text after the exponent are refused.
        if (i == exp_start || i != s.size()) return std::nullopt;
        if (exp_negative) exp_value = -exp_value;
    }
    // A mantissa of zeros is zero whatever the exponent, as in "0e999", and keeps its sign.
    if (!seen_nonzero) return sign * 0.0;
    double value = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero.
        const long long lead_exp = lead_int_index >= 0 ? int_digits - 1 - lead_int_index : -lead_frac_index;
        // "1e400" gives 0 + 400, which is positive and so infinity; "0.001e-400" gives -3 - 400
        // and so zero.
        const long long leading = lead_exp + exp_value;
        value = leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return sign * value;
}

// Returns the digits as text, so the length is not limited by an integer type. Leading zeros and a
// plus are dropped: "+007" gives "7".
std::optional<std::string> read_int_digits(std::string_view text) {
    const auto ascii = ascii_number_text(text);
    if (!ascii || ascii->empty()) return std::nullopt;
    std::string_view s = *ascii;
    const bool negative = take_sign(s);
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!is_digit(c)) return std::nullopt;
    while (s.size() > 1 && s[0] == '0') s.remove_prefix(1);
    // Returned before the sign is added, so "-0" also reads as "0".
    if (s == "0") return std::string("0");
    return (negative ? "-" : "") + std::string(s);
}

std::optional<std::int64_t> read_int(std::string_view text) {
    const auto digits = read_int_digits(text);
    if (!digits) return std::nullopt;
    std::int64_t value = 0;
    auto res = std::from_chars(digits->data(), digits->data() + digits->size(), value);
    // A value outside int64 gives nothing here, although read_int_digits accepted its digits.
    if (res.ec != std::errc() || res.ptr != digits->data() + digits->size()) return std::nullopt;
    return value;
}

std::int64_t to_int(double v) {
    // NaN must be caught first: it compares false with both limits below and would reach the cast.
    if (std::isnan(v)) throw ValueError(_("Cannot convert a value that is not a number to an integer."));
    if (std::isinf(v)) throw ValueError(_("Cannot convert an infinite value to an integer."));
    const double t = std::trunc(v);
    // The limits are 2^63, excluded, and -2^63, included. They are tested on the truncated value,
    // because casting a double outside them is undefined.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        throw OverflowError(format_message(_("The number %s is too large to convert to an integer."),
                                           std::vector<MessageArg>{display_number(t)}));
    return static_cast<std::int64_t>(t);
}

}  // namespace tolvan
