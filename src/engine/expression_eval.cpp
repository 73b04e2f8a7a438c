// The expression evaluator: recursive descent that computes while it reads.
#include <array>
#include <cmath>
#include <limits>

#include "engine/array_index.h"
#include "engine/bitwise_values.h"
#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/text_length.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {
namespace {

// Raised for minus, star, slash, power and negation when an operand is a text; plus reports its
// own mismatch because it also accepts two texts.
[[noreturn]] void throw_type_needs_number() {
    throw TypeError(_("Type mismatch: a number is required, not a text."));
}

// Signals a value with no usable finite form: a power past the double range, an infinity to be
// made whole, or a digit text past 64 bits.
[[noreturn]] void throw_too_large() { throw OverflowError(_("The number is too large.")); }

bool is_int(const BasicValue& v) { return std::holds_alternative<std::int64_t>(v); }

// Integers stay integers while the result fits; otherwise the double result.
BasicValue add_values(const BasicValue& a, const BasicValue& b) {
    if (is_int(a) && is_int(b)) {
        std::int64_t r;
        // The builtin returns true on overflow, and then the wrapped r is dropped.
        // 9223372036854775807 + 1 thus falls through to the double sum, 9223372036854775808.0.
        if (!__builtin_add_overflow(std::get<std::int64_t>(a), std::get<std::int64_t>(b), &r)) return r;
    }
    // Two doubles and mixed pairs also end here. parse_expression has ruled out texts before the
    // call.
    return as_double(a) + as_double(b);
}

BasicValue subtract_values(const BasicValue& a, const BasicValue& b) {
    if (is_int(a) && is_int(b)) {
        std::int64_t r;
        if (!__builtin_sub_overflow(std::get<std::int64_t>(a), std::get<std::int64_t>(b), &r)) return r;
    }
    return as_double(a) - as_double(b);
}

// Works like addition: an exact integer product while it fits, else a double. A double product
// past the range becomes infinity without an error, unlike a power.
BasicValue multiply_values(const BasicValue& a, const BasicValue& b) {
    if (is_int(a) && is_int(b)) {
        std::int64_t r;
        if (!__builtin_mul_overflow(std::get<std::int64_t>(a), std::get<std::int64_t>(b), &r)) return r;
    }
    return as_double(a) * as_double(b);
}

// Gives the text count times over. A zero or negative count is not an error but yields the empty
// text.
std::string repeat_text(const std::string& text, std::int64_t count) {
    if (count <= 0 || text.empty()) return {};
    const std::size_t chars = code_point_count(text);
    // The limit counts characters, not bytes, and is divided by the length instead of multiplying
    // count, so the test itself cannot overflow. Empty text has already returned, which keeps it
    // from becoming a zero divisor.
    if (static_cast<std::uint64_t>(count) > MAX_TEXT_LENGTH / chars) throw_text_too_long();
    std::string out;
    // Reserved in bytes, since a character may take several bytes; chars would be too small here.
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) out += text;
    return out;
}

// The special cases are settled in a fixed order before std::pow runs, so that an infinite result
// at the end can only mean overflow.
double power_of_doubles(double base, double exponent) {
    // Comes before the NaN tests: anything to the power 0 is 1, even NaN.
    if (exponent == 0.0) return 1.0;
    if (std::isnan(base)) return base;
    if (std::isnan(exponent)) return base == 1.0 ? 1.0 : exponent;
    // Infinite operands leave early, because an infinite result is correct for them and must not
    // be reported as too large.
    if (std::isinf(base) || std::isinf(exponent)) return std::pow(base, exponent);
    if (base == 0.0 && exponent < 0.0) throw ZeroDivisionError(_("Division by zero."));
    // An exponent is whole when truncation leaves it unchanged: -2 to the power 3.0 passes, -8 to
    // the power 0.5 is refused.
    if (base < 0.0 && std::trunc(exponent) != exponent)
        throw ValueError(_("A negative number cannot be raised to a fractional power."));
    const double r = std::pow(base, exponent);
    if (std::isinf(r)) throw_too_large();
    return r;
}

// Two integers with an exponent of zero or more are computed exactly by repeated squaring. A
// negative exponent or an overflow goes to the double version, so 2^-1 gives 0.5.
BasicValue power_values(const BasicValue& a, const BasicValue& b) {
    if (is_int(a) && is_int(b)) {
        const std::int64_t base = std::get<std::int64_t>(a);
        const std::int64_t exp = std::get<std::int64_t>(b);
        if (exp >= 0) {
            std::int64_t result = 1, factor = base;
            bool overflow = false;
            // Each set bit of the exponent multiplies the current factor in. For 3^5: e=5 gives
            // result 3 and factor 9, e=2 gives factor 81, e=1 gives result 243.
            for (std::int64_t e = exp; e > 0 && !overflow; e >>= 1) {
                if (e & 1) overflow = __builtin_mul_overflow(result, factor, &result);
                // The factor is not squared after the last bit. For 2^32 that extra square would
                // be 2^64 and overflow, although the result itself fits.
                if (e > 1 && !overflow) overflow = __builtin_mul_overflow(factor, factor, &factor);
            }
            if (!overflow) return result;
        }
    }
    return power_of_doubles(as_double(a), as_double(b));
}

BasicValue negate_value(const BasicValue& v) {
    if (is_string(v)) throw_type_needs_number();
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        // The smallest integer has no positive counterpart in 64 bits, so its negation is returned
        // as the double 9223372036854775808.0.
        if (*i != std::numeric_limits<std::int64_t>::min()) return -*i;
        return -static_cast<double>(*i);
    }
    return -std::get<double>(v);
}

// The characters between the quotes of a string literal; an open literal
// gives everything after its quote.
std::string literal_text(const std::string& token) {
    // The size test keeps a lone quote from counting as both opening and closing quote; it falls
    // to the next line and gives the empty text.
    if (token.size() >= 2 && token.back() == '"') return token.substr(1, token.size() - 2);
    return token.substr(1);
}

}  // namespace

// ---- token helpers ----

bool equals_upper_ascii(std::string_view text, std::string_view upper) {
    // Only text is folded to upper case, so the caller must pass upper already in capitals, as in
    // "OR" or "INF".
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// Gives a double even for an integer token, so a 7 in the program enters the arithmetic as 7.0. An
// integer too big for 64 bits is read from its digits; a text token gives 0.
double number_token_value(const Token& t) {
    if (const auto* d = std::get_if<double>(&t)) return *d;
    if (const auto* i = std::get_if<IntToken>(&t)) {
        if (!i->is_big()) return static_cast<double>(i->value);
        if (auto v = read_float(i->digits)) return *v;
    }
    return 0.0;
}

// Handles a function name split into two tokens, FN and then a word. The word is joined to FN and
// the key is returned only if such a function is defined; the caller then has to step past the
// second token.
std::optional<std::string> fn_key_written_apart(const Token* name, const TolvanInterpreter& interp) {
    const std::string* text = text_token(name);
    if (!text || text->empty() || interp.user_functions.empty()) return std::nullopt;
    std::size_t pos = 0;
    char32_t cp;
    // Letters alone qualify, so an opening parenthesis or a name with a digit after FN is not
    // taken as part of the function name.
    while (next_code_point(*text, pos, cp))
        if (!is_unicode_letter(cp)) return std::nullopt;
    std::string key = normalize_fn_name("FN" + upper_word(*text));
    if (!interp.user_functions.count(key)) return std::nullopt;
    return key;
}

// Text of a token for error messages. A null pointer, meaning the expression has ended, is shown
// as None.
std::string token_display(const Token* t) {
    if (!t) return "None";
    if (const auto* s = std::get_if<std::string>(t)) return *s;
    if (const auto* i = std::get_if<IntToken>(t)) return i->is_big() ? i->digits : std::to_string(i->value);
    return plain_number(std::get<double>(*t));
}

std::string upper_word(std::string_view text) {
    if (is_ascii(text)) return ascii_upper(text);
    return to_upper(text);
}

// Builds the key under which a variable or array is stored: the first two characters in capitals,
// plus the dollar sign of a text name. COUNTER and cost both give CO, while COUNTER$ gives CO$ and
// stays separate.
std::string var_key(std::string_view name) {
    const bool is_str = !name.empty() && name.back() == '$';
    const std::string_view rest = is_str ? name.substr(0, name.size() - 1) : name;
    if (rest.empty()) return {};
    const std::size_t n = rest.size() >= 2 ? 2 : 1;
    const auto b0 = static_cast<unsigned char>(rest[0]);
    // A one-character name gets 0 as its second byte, which passes the ASCII test below and is
    // never written to the key.
    const auto b1 = n == 2 ? static_cast<unsigned char>(rest[1]) : 0;
    // Two bytes decide: a later non-ASCII character is cut off anyway, while one within these two
    // needs the full normalization.
    if (b0 < 0x80 && b1 < 0x80) {
        // Filled first and made a string once: push_back checks capacity each time.
        char key[3];
        std::size_t length = 0;
        key[length++] = static_cast<char>(b0 >= 'a' && b0 <= 'z' ? b0 - 32 : b0);
        if (n == 2) key[length++] = static_cast<char>(b1 >= 'a' && b1 <= 'z' ? b1 - 32 : b1);
        if (is_str) key[length++] = '$';
        return std::string(key, length);
    }
    return normalize_var_name(name);
}

// ---- conversions ----

std::optional<double> read_number_text_slow(std::string_view text) {
    // Sorts out texts that cannot be numbers before the costlier read_float. Among words starting
    // with a letter, INF, NAN and INFINITY alone get through.
    if (text.empty()) return std::nullopt;
    const char first = text[0];
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
        // Setting this bit folds an ASCII letter to lower case. COUNT is dropped here by its first
        // letter; INT passes and is dropped by the whole-word test below.
        const char f = static_cast<char>(first | 0x20);
        if (f != 'i' && f != 'n') return std::nullopt;
        if (!(equals_upper_ascii(text, "INF") || equals_upper_ascii(text, "NAN") ||
              equals_upper_ascii(text, "INFINITY")))
            return std::nullopt;
    } else if (first == '"' || first == '(' || first == ')' || first == ',' || first == '$') {
        return std::nullopt;
    }
    return read_float(text);
}

double to_number(const BasicValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    const std::string& s = std::get<std::string>(v);
    if (auto n = read_number_text(s)) return *n;
    throw ValueError(format_message(_("'%s' is not a number."), std::vector<MessageArg>{s}));
}

// Strict conversion to a 64-bit integer: a value that is not whole text or is out of range throws
// instead of being adjusted.
std::int64_t to_whole(const BasicValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::isinf(*d)) throw_too_large();
        return to_int(*d);
    }
    const std::string& s = std::get<std::string>(v);
    // Reading goes in two steps to tell two errors apart: abc has no digits and is not a whole
    // number, while 99999999999999999999 has digits but is too large.
    if (auto digits = read_int_digits(s)) {
        if (auto n = read_int(*digits)) return *n;
        throw_too_large();
    }
    throw ValueError(format_message(_("'%s' is not a whole number."), std::vector<MessageArg>{s}));
}

// The counterpart of to_whole that reports a value without a 64-bit form by an empty result
// instead of an exception.
std::optional<std::int64_t> try_to_whole(const BasicValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) {
        // The bounds of to_int; NaN fails both comparisons.
        const double t = std::trunc(*d);
        // The upper bound is strict because 2^63 is a valid double but one more than the largest
        // integer; -2^63 itself still fits.
        if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) return std::nullopt;
        return to_int(t);
    }
    if (auto digits = read_int_digits(std::get<std::string>(v))) return read_int(*digits);
    return std::nullopt;
}

// Gives the digits of a whole value too large for to_whole, for example of 1e19 or of the text
// 99999999999999999999. Integers, infinities and NaN give nothing.
std::optional<std::string> digits_beyond_64_bits(const BasicValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::isfinite(*d) && std::fabs(*d) >= 0x1.0p63) return display_number(std::trunc(*d));
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        if (auto digits = read_int_digits(*s); digits && !read_int(*digits)) return digits;
    }
    return std::nullopt;
}

// Forces a huge value to plus or minus 2^62 instead of failing. An infinity and a text that is no
// whole number still throw.
std::int64_t to_whole_clamped(const BasicValue& v) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 62;
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::isinf(*d)) throw_too_large();
        // Tested on the double itself, since a value such as 1e30 could not be converted first and
        // clamped afterwards.
        if (!std::isnan(*d) && std::fabs(*d) >= static_cast<double>(kLimit)) return *d < 0 ? -kLimit : kLimit;
        return to_int(*d);
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (auto digits = read_int_digits(*s)) {
            if (auto n = read_int(*digits)) return std::clamp(*n, -kLimit, kLimit);
            // The digits do not fit 64 bits, so the sign alone decides which limit applies.
            return (*digits)[0] == '-' ? -kLimit : kLimit;
        }
    }
    return std::clamp(to_whole(v), -kLimit, kLimit);
}

// Gives the low bits of a whole number under mask, also for doubles beyond 64 bits, whose low bits
// are taken from the mantissa instead of a conversion.
std::int64_t to_whole_masked(const BasicValue& v, std::uint64_t mask) {
    if (const auto* d = std::get_if<double>(&v)) {
        if (!std::isnan(*d) && !std::isinf(*d) && std::fabs(*d) >= 0x1.0p62) {
            // |d| = mant * 2^shift with shift >= 10: its low bits are those of mant shifted.
            int e = 0;
            // frexp gives m from 0.5 up to below 1, and scaling by 2^53 makes it an exact whole
            // number. For 2^62, m is 0.5 and e is 63, so mant is 2^52 and shift is 10.
            const double m = std::frexp(std::fabs(*d), &e);
            const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
            const int shift = e - 53;
            // Shifting a 64-bit value by 64 or more is undefined in C++; from there on all the low
            // bits are zero anyway.
            std::uint64_t low = shift >= 64 ? 0 : (mant << shift) & mask;
            // Negates in two's complement. For -(2^63 + 2048) with mask 0xFFFF, low is 2048 and
            // becomes 65536 - 2048 = 63488.
            if (*d < 0) low = (0 - low) & mask;
            return static_cast<std::int64_t>(low);
        }
    }
    // The unsigned cast keeps the two's complement bits of a negative number: -1 with mask 0xFFFF
    // gives 65535.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(to_whole(v)) & mask);
}

std::string to_text(const BasicValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return plain_number(std::get<double>(v));
}

// ---- comparisons ----

std::optional<CompareOp> compare_op_of(const Token* t) {
    const std::string* s = text_token(t);
    // Tokens longer than two characters cannot be operators. The order of the two characters
    // counts, so => is not recognized.
    if (!s || s->empty() || s->size() > 2) return std::nullopt;
    const std::string& x = *s;
    if (x.size() == 1) {
        if (x[0] == '=') return CompareOp::Eq;
        if (x[0] == '<') return CompareOp::Lt;
        if (x[0] == '>') return CompareOp::Gt;
        return std::nullopt;
    }
    if (x == "<=") return CompareOp::Le;
    if (x == ">=") return CompareOp::Ge;
    if (x == "<>") return CompareOp::Ne;
    return std::nullopt;
}

namespace {
// With NaN on either side, Ne holds and the other five operators do not. Texts are ordered byte by
// byte, so "Z" comes before "a".
template <class T>
bool apply_compare(const T& l, const T& r, CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return l == r;
        case CompareOp::Ne: return !(l == r);
        case CompareOp::Lt: return l < r;
        case CompareOp::Gt: return l > r;
        case CompareOp::Le: return l <= r;
        case CompareOp::Ge: return l >= r;
    }
    return false;
}
}  // namespace

// Both operands must be texts or both numbers; a mixed pair makes std::get throw. Callers settle
// that case first.
bool compare_same_kind(const BasicValue& l, const BasicValue& r, CompareOp op) {
    if (is_string(l)) return apply_compare(std::get<std::string>(l), std::get<std::string>(r), op);
    // Integers are compared as integers, because as doubles 9007199254740993 and 9007199254740992
    // would be equal.
    if (is_int(l) && is_int(r)) return apply_compare(std::get<std::int64_t>(l), std::get<std::int64_t>(r), op);
    if (is_int(l) || is_int(r)) {
        // Exact: a long double holds every 64-bit integer and every double.
        const long double a = is_int(l) ? static_cast<long double>(std::get<std::int64_t>(l)) : std::get<double>(l);
        const long double b = is_int(r) ? static_cast<long double>(std::get<std::int64_t>(r)) : std::get<double>(r);
        return apply_compare(a, b, op);
    }
    return apply_compare(std::get<double>(l), std::get<double>(r), op);
}

// ---- the evaluator ----

namespace {
// The upper-cased logical word of a token: only AND and OR matter here.
bool is_word(const Token* t, std::string_view upper) {
    const std::string* s = text_token(t);
    return s && equals_upper_ascii(*s, upper);
}
bool is_symbol(const Token* t, char c) {
    const std::string* s = text_token(t);
    return s && s->size() == 1 && (*s)[0] == c;
}
}  // namespace

// Lowest level of the descent: OR, then AND, plus and minus, star and slash, power, factor. Each
// level reads its operands from the next tighter one and loops, so equal operators group from the
// left. A token that no level knows ends the loops and stays current for the caller.
BasicValue ExpressionEvaluator::parse_bitwise_or() {
    BasicValue value = parse_bitwise_and();
    while (is_word(current_token(), "OR")) {
        next_token();
        BasicValue right = parse_bitwise_and();
        value = bitwise_or_values(value, right);
    }
    return value;
}

BasicValue ExpressionEvaluator::parse_bitwise_and() {
    BasicValue value = parse_expression();
    while (is_word(current_token(), "AND")) {
        next_token();
        // The right side is evaluated whatever the left one is. There is no short circuit, so its
        // function calls and newly created variables take effect.
        BasicValue right = parse_expression();
        value = bitwise_and_values(value, right);
    }
    return value;
}

BasicValue ExpressionEvaluator::parse_expression() {
    BasicValue value = parse_term();
    for (;;) {
        const Token* t = current_token();
        const bool plus = is_symbol(t, '+');
        if (!plus && !is_symbol(t, '-')) return value;
        next_token();
        BasicValue right = parse_term();
        if (plus) {
            // The kinds are checked once both sides are evaluated: two texts are joined, two
            // numbers added, and a mix is an error even if the text reads as a number.
            const bool ls = is_string(value), rs = is_string(right);
            if (ls && rs) {
                append_text(std::get<std::string>(value), std::get<std::string>(right));
            } else if (ls || rs) {
                throw TypeError(format_message(_("Type mismatch: text and number cannot be combined with '%s'."),
                                               std::vector<MessageArg>{std::string("+")}));
            } else {
                value = add_values(value, right);
            }
        } else {
            if (is_string(value) || is_string(right)) throw_type_needs_number();
            value = subtract_values(value, right);
        }
    }
}

BasicValue ExpressionEvaluator::parse_term() {
    BasicValue value = parse_power();
    for (;;) {
        const Token* t = current_token();
        const bool times = is_symbol(t, '*');
        if (!times && !is_symbol(t, '/')) return value;
        next_token();
        BasicValue right = parse_power();
        if (times) {
            // Repetition needs a count held as an integer, on either side of the star. A double
            // count, even 3.0, ends in the type error below.
            if (is_string(value) && is_int(right)) {
                value = repeat_text(std::get<std::string>(value), std::get<std::int64_t>(right));
            } else if (is_int(value) && is_string(right)) {
                value = repeat_text(std::get<std::string>(right), std::get<std::int64_t>(value));
            } else if (is_string(value) || is_string(right)) {
                throw_type_needs_number();
            } else {
                value = multiply_values(value, right);
            }
        } else {
            if (is_string(value) || is_string(right)) throw_type_needs_number();
            // Testing the converted divisor catches integer 0, 0.0 and -0.0 in one comparison. The
            // quotient is a double even for two integers: 7 / 2 gives 3.5.
            const double divisor = as_double(right);
            if (divisor == 0.0) throw ZeroDivisionError(_("Division by zero."));
            value = as_double(value) / divisor;
        }
    }
}

// Powers group from the left, so 2^3^2 is 8^2 = 64. A sign belongs to the factor and binds
// tighter: -2^2 is 4, and 2^-1 needs no parentheses.
BasicValue ExpressionEvaluator::parse_power() {
    BasicValue value = parse_factor();
    while (is_symbol(current_token(), '^')) {
        next_token();
        BasicValue right = parse_factor();
        if (is_string(value) || is_string(right)) throw_type_needs_number();
        value = power_values(value, right);
    }
    return value;
}

BasicValue ExpressionEvaluator::parse_factor() {
    const Token* token = current_token();
    if (!token) throw ExpressionSyntaxError(_("Unexpected end of expression."));
    // Moves on before the dispatch, so the helpers called below start at the token after the one
    // judged here.
    next_token();
    const std::string* text = text_token(token);
    if (!text) return number_token_value(*token);
    const std::string& s = *text;
    if (s.size() == 1) {
        switch (s[0]) {
            case '-': {
                // A sign or parenthesis recurses, so a long run of them nests as deep as it is
                // long; the guard counts each level while it is open.
                TolvanInterpreter::DepthGuard guard(interp_);
                return negate_value(parse_factor());
            }
            case '+': {
                TolvanInterpreter::DepthGuard guard(interp_);
                return parse_factor();
            }
            case '%': return parse_hex_marker();
            case '(': {
                TolvanInterpreter::DepthGuard guard(interp_);
                return parse_parenthesized();
            }
            default: break;
        }
    }
    if (!s.empty() && s[0] == '"') return literal_text(s);
    // eval_expr turns numbers into text tokens too, so a text must be tried as a number before it
    // is taken for a name.
    if (auto n = read_number_text(s)) return *n;
    return parse_word(s);
}

// The percent sign takes the next token as its operand. With none left, or with a text that has no
// hexadecimal reading, the result is 0 and not an error.
BasicValue ExpressionEvaluator::parse_hex_marker() {
    const Token* t = current_token();
    if (!t) return 0.0;
    next_token();
    if (const std::string* s = text_token(t)) {
        if (auto v = builtins::read_hex_text(*s)) return *v;
        return 0.0;
    }
    return number_token_value(*t);
}

// Accepts one comparison between two full expressions inside the parentheses. True is -1 here, not
// the 1 of eval_expr_from_tokens, so (3>1)*5 gives -5.
BasicValue ExpressionEvaluator::parse_parenthesized() {
    BasicValue value = parse_bitwise_or();
    if (auto op = compare_op_of(current_token())) {
        // Kept before stepping past the operator, because the error message below still needs its
        // text.
        const std::string op_text = token_display(current_token());
        next_token();
        BasicValue right = parse_bitwise_or();
        bool holds;
        // Unlike eval_simple_comparison, a text is not read as a number here: ("5"=5) is false,
        // and ordering the two is an error.
        if (is_string(value) != is_string(right)) {
            if (*op == CompareOp::Eq) holds = false;
            else if (*op == CompareOp::Ne) holds = true;
            else
                throw TypeError(format_message(_("Type mismatch: a text and a number cannot be compared with '%s'."),
                                               std::vector<MessageArg>{op_text}));
        } else {
            holds = compare_same_kind(value, right, *op);
        }
        value = holds ? -1.0 : 0.0;
    }
    if (!token_is(current_token(), ")"))
        throw ExpressionSyntaxError(format_message(_("Expected ')', found '%s' after parenthesized expression."),
                                                   std::vector<MessageArg>{token_display(current_token())}));
    next_token();
    return value;
}

// Resolves a word in a fixed order: built-in name, user function, array element if a parenthesis
// follows, then plain variable. An earlier kind hides a later one of the same name.
BasicValue ExpressionEvaluator::parse_word(const std::string& text) {
    const bool ascii = is_ascii(text);
    // Keywords are ASCII words of 2 to 6 letters; only PI and EU have two.
    // Other names skip the table without being upper-cased.
    int code = -1;
    // Stays empty for an ASCII word that is no built-in, so plain variable names are not
    // upper-cased; the user function branch fills it when needed.
    std::string upper;
    if (ascii) {
        const std::size_t n = text.size();
        if (n >= 2 && n <= 6) {
            char buf[6];
            for (std::size_t i = 0; i < n; ++i) {
                const char c = text[i];
                buf[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
            const std::string_view word(buf, n);
            if (n > 2 || word == "PI" || word == "EU") code = builtins::lookup(word);
            if (code >= 0) upper.assign(word);
        }
    } else {
        upper = upper_word(text);
        code = builtins::lookup(upper);
    }
    if (code >= 0) {
        if (builtins::is_constant(code)) return builtins::constant_value(code);
        if (builtins::takes_no_arguments(code)) return builtins::call_without_arguments(code, interp_);
        return call_builtin(code, upper);
    }
    const bool maybe_fn = ascii ? (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f') &&
                                   (text[1] == 'N' || text[1] == 'n'))
                                : upper.starts_with("FN");
    if (maybe_fn && !interp_.user_functions.empty()) {
        if (upper.empty()) upper = upper_word(text);
        // A word that starts with FN but names no defined function is no error; it goes on as an
        // array or variable.
        if (auto v = try_user_function(upper)) return std::move(*v);
    }
    if (token_is(current_token(), "(")) return parse_array_element(text);
    return read_scalar(text);
}

// Returns nothing only when no token has been consumed, so parse_word can go on from the same
// place. The step past a separately written name happens only once its function is known to exist.
std::optional<BasicValue> ExpressionEvaluator::try_user_function(const std::string& upper_text) {
    std::string key = normalize_fn_name(upper_text);
    if (upper_text == "FN") {
        if (auto joined = fn_key_written_apart(current_token(), interp_)) {
            key = std::move(*joined);
            next_token();
        }
    }
    auto it = interp_.user_functions.find(key);
    if (it == interp_.user_functions.end()) return std::nullopt;
    if (!token_is(current_token(), "("))
        throw ExpressionSyntaxError(
            format_message(_("Expected '(' after function call '%s'."), std::vector<MessageArg>{key}));
    next_token();
    // Stays open while the argument and the body are evaluated, so a function that calls itself is
    // counted at every level.
    TolvanInterpreter::DepthGuard guard(interp_);
    BasicValue argument = parse_bitwise_or();
    if (!token_is(current_token(), ")"))
        throw ExpressionSyntaxError(
            format_message(_("Expected ')' after argument for function '%s'."), std::vector<MessageArg>{key}));
    next_token();
    // DEF is a statement, so the definition cannot change while its body runs.
    const FunctionDef& def = it->second;
    // The argument was evaluated with the caller's local variables; the body gets a fresh set
    // holding just its own parameter, so parameters of outer functions are not visible in it.
    LocalVars locals(def.param_name, std::move(argument));
    return interp_.eval_expr_from_tokens(def.expression_tokens, &locals);
}

BasicValue ExpressionEvaluator::parse_array_element(const std::string& name) {
    next_token();  // past "("
    ArrayIndices indices;
    {
        TolvanInterpreter::DepthGuard guard(interp_);
        while (!token_is(current_token(), ")")) {
            indices.add(parse_bitwise_or());
            if (token_is(current_token(), ",")) {
                next_token();
            } else if (!token_is(current_token(), ")")) {
                throw ExpressionSyntaxError(_("Expected ',' or ')' in array index list."));
            }
        }
    }
    next_token();  // past ")"
    // The array is looked up after the indices are evaluated, since an index expression may itself
    // create arrays and change the table.
    std::string key = var_key(name);
    auto it = interp_.array_vars.find(key);
    if (it == interp_.array_vars.end()) {
        const bool is_str = !name.empty() && name.back() == '$';
        // An array used without a declaration is created with as many dimensions as there are
        // indices, each of the automatic size: A(3,4) makes a two-dimensional one.
        it = interp_.create_array(std::move(key), std::vector<std::int64_t>(indices.values().size(), AUTO_DIM_SIZE),
                                  is_str);
    }
    indices.check_oversized(it->second, false);
    return it->second.get_value(indices.values());
}

BasicValue ExpressionEvaluator::read_scalar(const std::string& name) {
    std::string key = var_key(name);
    if (local_vars_) {
        // A function parameter hides a program variable with the same key. Both are found by the
        // shortened key, so two names that agree in it are the same variable.
        if (const BasicValue* v = local_vars_->find(key)) return *v;
    }
    auto& vars = interp_.scalar_vars;
    if (auto it = vars.find(key); it != vars.end()) return it->second;
    // Reading a variable creates it, so the debugger lists it afterwards.
    const bool is_str = !name.empty() && name.back() == '$';
    return vars.emplace(std::move(key), is_str ? BasicValue(std::string()) : BasicValue(0.0)).first->second;
}

BasicValue ExpressionEvaluator::call_builtin(int function, std::string_view name) {
    if (!token_is(current_token(), "("))
        throw ExpressionSyntaxError(
            format_message(_("Function %(func)s requires parentheses and arguments (e.g., %(func)s(...))."),
                           NamedArgs{{"func", std::string(name)}}));
    next_token();
    TolvanInterpreter::DepthGuard guard(interp_);
    // Functions take the arguments they need by position; more are evaluated
    // and ignored, so only the first few are kept.
    std::array<BasicValue, 4> args;
    std::size_t count = 0;
    if (!token_is(current_token(), ")")) {
        // These functions get their argument as a whole run of tokens evaluated through the
        // general entry point, so a comparison may stand in it without parentheses of its own.
        if (builtins::is_dec_or_hex(function)) {
            const Token* start = pos_;
            int depth = 0;
            while (pos_ < end_) {
                if (token_is(pos_, "(")) ++depth;
                else if (token_is(pos_, ")")) {
                    // A closing parenthesis at depth 0 belongs to the call. In (1+2)*3) the first
                    // one only brings depth from 1 back to 0, and the scan stops at the second.
                    if (depth == 0) break;
                    --depth;
                }
                ++pos_;
            }
            // Without a closing parenthesis the run reaches the end of the tokens; it is still
            // evaluated, and the check below then reports the missing one.
            args[0] = interp_.eval_expr_from_tokens(std::span<const Token>(start, pos_), local_vars_);
            count = 1;
        } else {
            for (;;) {
                BasicValue v = parse_bitwise_or();
                if (count < args.size()) args[count] = std::move(v);
                // Counts the dropped arguments as well. With six arguments, apply receives four
                // values and a count of 6.
                ++count;
                if (!token_is(current_token(), ",")) break;
                next_token();
            }
        }
    }
    if (!token_is(current_token(), ")"))
        throw ExpressionSyntaxError(format_message(_("Expected ')' at the end of the argument list for function '%s'."),
                                                   std::vector<MessageArg>{std::string(name)}));
    next_token();
    return builtins::apply(function, name, std::span<const BasicValue>(args.data(), std::min(count, args.size())),
                           count, interp_);
}

}  // namespace tolvan
