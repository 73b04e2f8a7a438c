// The debugger's variable list and the checks of the values and indices
// typed in its variable editor.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unicode/uchar.h>

#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

// The base name list_variables sorts by: "A$" and "A" both give "A", so they end up side by side.
// The result is a view into `key`, so `key` must outlive it.
std::string_view without_dollar(std::string_view key) {
    return key.ends_with('$') ? key.substr(0, key.size() - 1) : key;
}

// Marked noreturn so that parse_debug_value may end on this call without a return value.
[[noreturn]] void throw_not_a_number() { throw ValueError(_("Enter a valid number.")); }

// The text with every decimal digit (of any script) replaced by its ASCII
// digit; nullopt when it holds any other character outside ASCII.
std::optional<std::string> ascii_digits(std::string_view text) {
    // The checks and from_chars calls that follow know ASCII digits only, so digits of other
    // scripts are mapped here first. Scripts may be mixed within one number.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(text, pos, cp)) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (is_unicode_digit(cp)) {
            out += static_cast<char>('0' + u_charDigitValue(static_cast<UChar32>(cp)));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The number of ASCII digits in a row from `pos` on; 0 when `pos` is on another character or at
// the end of the text.
std::size_t digit_run(std::string_view s, std::size_t pos) {
    std::size_t start = pos;
    while (pos < s.size() && is_ascii_digit(s[pos])) ++pos;
    return pos - start;
}

// The empty check matters: an empty text has a run of 0 and a size of 0 and would pass without it.
bool all_digits(std::string_view s) { return !s.empty() && digit_run(s, 0) == s.size(); }

// [+-]?\d+
bool matches_integer(std::string_view s) {
    // At most one sign is taken off, so "+-5" leaves "-5" and fails, and a sign alone leaves
    // nothing and fails too.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    return all_digits(s);
}

// [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?
bool matches_float(std::string_view s) {
    // `pos` moves past each piece that is recognised. For "-1.5e3" it is 1 after the sign, 2 after
    // the 1, 3 after the point, 4 after the 5, 5 after the e and 6 at the end, which is the size,
    // so the text matches.
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    std::size_t int_digits = digit_run(s, pos);
    pos += int_digits;
    if (int_digits > 0) {
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            pos += digit_run(s, pos);
        }
    } else {
        // With no digit before the point, the point and a digit after it are both required: ".5"
        // passes, "." and an empty text do not.
        if (pos >= s.size() || s[pos] != '.') return false;
        ++pos;
        std::size_t frac = digit_run(s, pos);
        if (frac == 0) return false;
        pos += frac;
    }
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
        std::size_t exp_digits = digit_run(s, pos);
        // An "e" with no digits behind it refuses the whole text, so "2e" and "2e+" are not read
        // as 2.
        if (exp_digits == 0) return false;
        pos += exp_digits;
    }
    return pos == s.size();
}

// The double of a text that matches the float pattern. A value too large for
// a double is refused (an infinity in a variable breaks every later use); one
// too small becomes zero of the same sign.
double read_matched_float(std::string_view s) {
    // from_chars accepts no leading "+", so the sign is taken off and put back by hand. It also
    // gives an underflow its signed zero. `s` must not be empty, which the match guarantees.
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc() && end == s.data() + s.size()) return negative ? -value : value;
    // from_chars reports too large and too small with the same error and leaves `value` alone, so
    // from here the size is worked out from the text itself.
    if (ec != std::errc::result_out_of_range) throw_not_a_number();
    // Out of range: tell overflow from underflow by the decimal exponent of
    // the first significant digit.
    std::size_t e_pos = s.find_first_of("eE");
    // Without an exponent e_pos is npos and the mantissa is the whole text.
    std::string_view mantissa = s.substr(0, e_pos);
    long long exponent = 0;
    if (e_pos != std::string_view::npos) {
        std::string_view exp_text = s.substr(e_pos + 1);
        bool exp_negative = !exp_text.empty() && exp_text[0] == '-';
        if (!exp_text.empty() && (exp_text[0] == '+' || exp_text[0] == '-')) exp_text.remove_prefix(1);
        // Saturate: any exponent this long is far outside the double range.
        exp_text = exp_text.substr(std::min(exp_text.find_first_not_of('0'), exp_text.size()));
        // Leading zeros are gone by now, so "e0000000400" counts as 400, and up to nine digits fit
        // the type with room for the sum below.
        if (exp_text.size() > 9) {
            exponent = 1'000'000'000;
        } else {
            // An exponent of zeros only has become an empty text; from_chars fails on it and
            // leaves `exponent` at 0.
            std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
        }
        if (exp_negative) exponent = -exponent;
    }
    std::size_t point = mantissa.find('.');
    std::string_view int_part = mantissa.substr(0, point);
    // `magnitude` is the m for which the mantissa lies from 10^(m-1) up to 10^m. "0012.5" has two
    // digits from the first nonzero one, so m is 2; "0.001" has two zeros after the point, so m is
    // -2.
    std::size_t first_nonzero = int_part.find_first_not_of('0');
    long long magnitude = 0;
    if (first_nonzero != std::string_view::npos) {
        magnitude = static_cast<long long>(int_part.size() - first_nonzero);
    } else if (point != std::string_view::npos) {
        std::string_view frac = mantissa.substr(point + 1);
        magnitude = -static_cast<long long>(std::min(frac.find_first_not_of('0'), frac.size()));
    }
    // "1e400" gives 1 + 400 = 401 and is refused; "0.001e-400" gives -2 - 400 = -402 and becomes
    // zero. The sign of the sum is enough, since a double only runs out of range hundreds of
    // powers of ten away from 1.
    if (magnitude + exponent > 0) throw_not_a_number();
    return negative ? -0.0 : 0.0;
}

}  // namespace

// Joins the existing variables with the watched ones, so a watched variable that has no value yet
// is listed too. The set drops the pairs that come from both.
std::vector<TolvanInterpreter::VariablePair> TolvanInterpreter::list_variables() const {
    std::set<VariablePair> pairs;
    for (const auto& [key, value] : scalar_vars) pairs.emplace(key, "scalar");
    for (const auto& [key, array] : array_vars) pairs.emplace(key, "array");
    {
        // toggle_watch changes watched_vars under this same lock.
        std::lock_guard guard(lock);
        for (const auto& key : watched_vars) {
            // The "()" is the mark watch_key puts on arrays; it is cut off again, so that a
            // watched array and an existing one give the same pair.
            if (key.size() >= 2 && key.ends_with("()"))
                pairs.emplace(key.substr(0, key.size() - 2), "array");
            else
                pairs.emplace(key, "scalar");
        }
    }
    std::vector<VariablePair> result(pairs.begin(), pairs.end());
    // By the key without "$" (UTF-8 byte order is code point order), then the
    // numeric variable before the string one, then arrays before scalars.
    std::sort(result.begin(), result.end(), [](const VariablePair& a, const VariablePair& b) {
        // With A and A$ each used as scalar and array, the order is array A, scalar A, array A$,
        // scalar A$, and then B.
        std::string_view base_a = without_dollar(a.first), base_b = without_dollar(b.first);
        if (base_a != base_b) return base_a < base_b;
        bool string_a = a.first.ends_with('$'), string_b = b.first.ends_with('$');
        if (string_a != string_b) return !string_a;
        return a.second < b.second;  // "array" < "scalar"
    });
    return result;
}

// A variable without a value reads as an empty text or 0.0, by its "$", and is not created by
// being read.
BasicValue TolvanInterpreter::get_scalar_value(const std::string& var_key) const {
    auto it = scalar_vars.find(var_key);
    if (it != scalar_vars.end()) return it->second;
    if (var_key.ends_with('$')) return std::string();
    return 0.0;
}

// A text is taken as typed, outer spaces included. A number is tried as an integer first and then
// as a double, so "12" gives the integer 12 but "12." the double 12.0.
BasicValue TolvanInterpreter::parse_debug_value(bool is_string_var, std::string_view text) {
    if (is_string_var) return std::string(text);
    std::optional<std::string> ascii = ascii_digits(strip_space(text));
    if (!ascii) throw_not_a_number();
    // A view into `ascii`, which has to stay alive until the number is read.
    std::string_view s = *ascii;
    if (matches_integer(s)) {
        std::string_view digits = s;
        bool negative = false;
        // from_chars takes no "+", so either sign comes off and only a minus goes back: "+7" is
        // parsed as "7".
        if (digits[0] == '+' || digits[0] == '-') {
            negative = digits[0] == '-';
            digits.remove_prefix(1);
        }
        // Parse with the sign so that the most negative integer still fits.
        std::string signed_digits = negative ? "-" + std::string(digits) : std::string(digits);
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), value);
        if (ec == std::errc() && end == signed_digits.data() + signed_digits.size()) return value;
        // More digits than an integer holds: the nearest double instead.
        return read_matched_float(s);
    }
    if (matches_float(s)) return read_matched_float(s);
    throw_not_a_number();
}

// Throws ValueError unless the text has one index for each dimension and each lies within it, so
// on return every index is from 0 to its dimension's size less one.
std::vector<std::int64_t> TolvanInterpreter::parse_array_indices(const std::string& var_key,
                                                                 std::string_view text) const {
    auto found = array_vars.find(var_key);
    if (found == array_vars.end()) throw ValueError(_("Array is not defined."));
    const BasicArray& array = found->second;

    // Split at each comma, keeping empty parts: "1,,2" gives three parts, and an empty text gives
    // one empty part, which is then refused as a number.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.push_back(strip_space(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() != array.dims.size()) {
        throw ValueError(format_message(_("Incorrect number of indices. Expected %(expected)s, got %(actual)s."),
                                        NamedArgs{{"expected", static_cast<std::int64_t>(array.dims.size())},
                                                  {"actual", static_cast<std::int64_t>(parts.size())}}));
    }
    std::vector<std::int64_t> indices;
    indices.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> digits = ascii_digits(parts[i]);
        // Signs are not digits, so "-1" is reported as an invalid number rather than out of range,
        // and `value` below is never negative.
        if (!digits || !all_digits(*digits)) throw_not_a_number();
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
        const bool fits = ec == std::errc() && end == digits->data() + digits->size();
        // `fits` has to be tested as well: when the digits overflow, `value` stays 0 and would
        // pass the range test.
        if (!fits || value >= array.dims[i]) {
            MessageArg index_arg = value;
            if (!fits) {
                // Too long for an integer: name it by its digits.
                std::size_t nz = digits->find_first_not_of('0');
                // Digits that overflow include a nonzero one, so `nz` is always found.
                index_arg = digits->substr(nz);
            }
            throw ValueError(format_message(
                _("Index %(index)s is out of range for dimension %(dim_idx)s (0-%(max_val)s)."),
                NamedArgs{{"index", index_arg},
                          {"dim_idx", static_cast<std::int64_t>(i)},
                          {"max_val", array.dims[i] - 1}}));
        }
        indices.push_back(value);
    }
    return indices;
}

// Charged before it is stored: if the budget or the text length refuses the value, the exception
// leaves the old one in place. Replacing a text of 3 bytes by one of 5 adds 2 to the bytes in use.
void TolvanInterpreter::store_edited_scalar(const std::string& var_key, BasicValue value) {
    auto it = scalar_vars.find(var_key);
    charge_store(it != scalar_vars.end() ? &it->second : nullptr, value);
    scalar_vars.insert_or_assign(var_key, std::move(value));
}

void TolvanInterpreter::store_edited_element(const std::string& var_key, const std::vector<std::int64_t>& indices,
                                             BasicValue value) {
    auto found = array_vars.find(var_key);
    if (found == array_vars.end()) throw ValueError(_("Array is not defined."));
    // The reference serves twice: the old value in it is what charge_store gives back, and the new
    // value is moved into it only after the charge has succeeded.
    BasicValue& element = found->second.element_to_set(indices, value);
    charge_store(&element, value);
    element = std::move(value);
}

}  // namespace tolvan
