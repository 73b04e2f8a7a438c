// The dialect's constants and built-in functions.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/memory_map.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/random_source.h"
#include "language/unicode_text.h"

namespace tolvan::builtins {
namespace {

// The order matters: takes_no_arguments tests the range TIME_S to TIF, so a function without
// arguments has to stand between those two. PI is 0, a valid code, so test the result of lookup
// against -1 and not against zero.
enum Code : int {
    PI, EU,
    TIME_S, DATE_S, KEY_S, POS, XPOS, YPOS, TIC, TIF,
    ABS, ASC, ATN, CHR_S, COS, DEC, DEG, EXP, HEX_S, INP, INP_S, INT, LDE, LEFT_S, LEN, LOG, MID_S, PEEK,
    PEEK_S, RAD, RIGHT_S, RND, SGN, SIN, SQR, STR_S, TAN, VAL,
    DVM, TEC, TEF, LGD,
};

const std::unordered_map<std::string_view, int>& table() {
    static const std::unordered_map<std::string_view, int> words = {
        {"PI", PI},       {"EU", EU},       {"TIME$", TIME_S}, {"DATE$", DATE_S}, {"KEY$", KEY_S},
        {"POS", POS},     {"XPOS", XPOS},   {"YPOS", YPOS},    {"TIC", TIC},      {"TIF", TIF},
        {"ABS", ABS},     {"ASC", ASC},     {"ATN", ATN},      {"CHR$", CHR_S},   {"COS", COS},
        {"DEC", DEC},     {"DEG", DEG},     {"EXP", EXP},      {"HEX$", HEX_S},   {"INP", INP},
        {"INP$", INP_S},  {"INT", INT},     {"LDE", LDE},      {"LEFT$", LEFT_S}, {"LEN", LEN},
        {"LOG", LOG},     {"MID$", MID_S},  {"PEEK", PEEK},    {"PEEK$", PEEK_S}, {"RAD", RAD},
        {"RIGHT$", RIGHT_S}, {"RND", RND},  {"SGN", SGN},      {"SIN", SIN},      {"SQR", SQR},
        {"STR$", STR_S},  {"TAN", TAN},     {"VAL", VAL},      {"DVM", DVM},      {"TEC", TEC},
        {"TEF", TEF},     {"LGD", LGD},
    };
    return words;
}

std::string two_digits(int v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(0, 1, '0');
    return s;
}

std::string prefixed(char c, std::string text) {
    text.insert(text.begin(), c);
    return text;
}

// Pads with zeros but never cuts: 10 with min_digits 2 gives 0A, 300 gives 12C. A 64-bit number
// has at most 16 hexadecimal digits, so the buffer cannot run out.
std::string hex_upper(std::uint64_t v, std::size_t min_digits) {
    std::array<char, 20> buf;
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, 16);
    std::string s(buf.data(), res.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (s.size() < min_digits) s.insert(0, min_digits - s.size(), '0');
    return s;
}

// Upper-case hexadecimal of a whole number, a minus sign before a negative one.
std::string hex_signed(std::int64_t n, std::size_t min_digits) {
    if (n >= 0) return hex_upper(static_cast<std::uint64_t>(n), min_digits);
    // The subtraction is done unsigned because the lowest 64-bit integer has no positive
    // counterpart and negating it would overflow. The minus sign uses up one of the wanted places:
    // -5 with min_digits 2 becomes -5, not -05.
    return prefixed('-', hex_upper(0 - static_cast<std::uint64_t>(n), min_digits > 1 ? min_digits - 1 : 1));
}

[[noreturn]] void throw_missing(std::string_view name) {
    throw IndexError(format_message(_("Missing argument for function %s."), std::vector<MessageArg>{std::string(name)}));
}

[[noreturn]] void throw_invalid(std::string_view name) {
    throw ValueError(format_message(_("Invalid argument for function %s."), std::vector<MessageArg>{std::string(name)}));
}

// Guards the access by the number of values really passed, so a function asking for a missing
// argument raises an error naming itself instead of reading past the span.
const BasicValue& arg(std::span<const BasicValue> args, std::size_t i, std::string_view name) {
    if (i >= args.size()) throw_missing(name);
    return args[i];
}

// Slices by code points with the rules of negative and too large positions.
std::string slice(std::string_view text, std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
    const std::u32string cps = to_code_points(text);
    const std::int64_t len = static_cast<std::int64_t>(cps.size());
    // A negative position counts from the end, and the result is then held within the text. For
    // HELLO, -2 becomes 3 and slicing from there gives LO; -9 becomes -4 and then 0, the start.
    auto fix = [len](std::int64_t p) {
        if (p < 0) p += len;
        return std::clamp<std::int64_t>(p, 0, len);
    };
    const std::int64_t a = from ? fix(*from) : 0;
    const std::int64_t b = to ? fix(*to) : len;
    if (b <= a) return {};
    return from_code_points(std::u32string_view(cps).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
}

// Reads the longest number at the start of the text and ignores the rest; text without one gives
// 0, never an error. Spaces are removed first, wherever they stand, so "1 2.5X" is read as 12.5.
double read_val(const std::string& source) {
    std::string s;
    s.reserve(source.size());
    for (char c : source)
        if (c != ' ') s.push_back(c);
    // Answers false past the end of the text, so the digit loops below need no bounds check of
    // their own.
    auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t end = 0;
    if (digit(i)) {
        while (digit(i)) ++i;
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (digit(i)) ++i;
        }
        // A point after digits belongs to the number even with nothing behind it, as in "5.",
        // whereas a number that starts with the point needs a digit after it.
        end = i;
    } else if (i < s.size() && s[i] == '.' && digit(i + 1)) {
        ++i;
        while (digit(i)) ++i;
        end = i;
    } else {
        return 0.0;
    }
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t k = end + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        // The exponent counts only when it has a digit; otherwise end stays before the E. So "2E3"
        // gives 2000, while "2E+" and "2EX" give 2.
        if (digit(k)) {
            while (digit(k)) ++k;
            end = k;
        }
    }
    if (auto v = read_float(std::string_view(s).substr(0, end))) return *v;
    return 0.0;
}

// A number that is not negative gets a space where the minus sign would stand, so 5 becomes " 5"
// and -5 stays "-5"; a text comes back unchanged. Infinity fails the isfinite test and is written
// by plain_number, as fractions are.
std::string str_text(const BasicValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i >= 0 ? prefixed(' ', std::to_string(*i)) : std::to_string(*i);
    const double d = std::get<double>(v);
    std::string body = (std::isfinite(d) && std::trunc(d) == d) ? display_number(d) : plain_number(d);
    return (!std::isnan(d) && d >= 0.0) ? prefixed(' ', std::move(body)) : body;
}

double rnd(std::span<const BasicValue> args, std::size_t count, TolvanInterpreter& interp) {
    if (count != 1)
        throw ValueError(_("Function RND requires exactly 1 argument: RND(x) where x>0, x=0, or x<0."));
    double a;
    try {
        a = to_number(args[0]);
    } catch (const std::exception&) {
        throw ValueError(_("The argument for function RND must be a number (e.g., RND(1))."));
    }
    // A negative argument seeds the generator and then draws, so the result is the first number
    // after that seed. Zero repeats the last result without drawing, which leaves the sequence
    // where it was; if nothing has been drawn yet, zero draws like a positive argument.
    if (a < 0) {
        seed_random(a);
    } else if (a == 0 && interp.last_rnd_value) {
        return *interp.last_rnd_value;
    }
    const double r = random_double();
    interp.last_rnd_value = r;
    return r;
}

double checked_trig(double x, double (*f)(double), std::string_view name) {
    // The sine, cosine or tangent of infinity would be NaN; raising the error here keeps that out
    // of the program's arithmetic.
    if (std::isinf(x)) throw_invalid(name);
    return f(x);
}

std::int64_t peek_byte(TolvanInterpreter& interp, std::int64_t address) {
    if (interp.memory_map) return interp.memory_map->peek(address);
    // Without a memory every cell reads 0, after the same address check.
    if (address < 0 || address > 65535) throw ValueError(_("The address must be an integer in the range 0-65535."));
    return 0;
}

}  // namespace

int lookup(std::string_view upper_name) {
    // The search is exact, so the name must already be in upper case and include its $ where it
    // has one.
    const auto& words = table();
    auto it = words.find(upper_name);
    return it == words.end() ? -1 : it->second;
}

bool is_constant(int code) { return code == PI || code == EU; }
bool takes_no_arguments(int code) { return code >= TIME_S && code <= TIF; }
bool is_dec_or_hex(int code) { return code == DEC || code == HEX_S; }

// Every code other than PI yields e, so callers have to ask is_constant first.
BasicValue constant_value(int code) { return code == PI ? std::numbers::pi : std::numbers::e; }

BasicValue call_without_arguments(int code, TolvanInterpreter& interp) {
    switch (code) {
        case TIME_S: {
            // The clock is read once for all three fields; separate readings could straddle a
            // change of minute and give a time that never was. Five past nine and seven seconds
            // reads "09 05 07".
            const LocalDateTime t = interp.local_now();
            return two_digits(t.hour) + " " + two_digits(t.minute) + " " + two_digits(t.second);
        }
        case DATE_S: {
            const LocalDateTime t = interp.local_now();
            std::string year = std::to_string(t.year);
            if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
            return two_digits(t.day) + " " + two_digits(t.month) + " " + year;
        }
        case KEY_S: return KeyReplayFrame::read_key(interp);
        case POS:
        case XPOS: return interp.current_print_col;
        case YPOS: return interp.current_print_row;
        case TIC: return interp.thermal_sensor.get_tic();
        case TIF: return interp.thermal_sensor.get_tif();
        default: return 0.0;
    }
}

// Gives nothing for a text that is not hexadecimal and throws only when the number is too large
// for a double, so a caller can word the first case itself. Spaces around the text, a sign and a
// 0x prefix are accepted.
std::optional<double> read_hex_text(std::string_view text) {
    std::string_view s = strip_space(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    bool prefixed = false;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        prefixed = true;
    }
    // Digits with single underscores between them (one may follow the prefix).
    std::string digits;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '_') {
            // An underscore at the very start is allowed only after a prefix: 0x_FF and F_F pass,
            // while _FF, F__F and FF_ are refused.
            const bool after_ok = i == 0 ? prefixed : s[i - 1] != '_';
            if (!after_ok || i + 1 == s.size() || s[i + 1] == '_') return std::nullopt;
            continue;
        }
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return std::nullopt;
        digits.push_back(c);
    }
    if (digits.empty()) return std::nullopt;
    const std::size_t first = digits.find_first_not_of('0');
    // A text of zeros only has no first significant digit; without this return, substr would be
    // called with npos and throw. The sign is dropped here, so -0 gives plain 0.
    if (first == std::string::npos) return 0.0;
    std::string_view sig = std::string_view(digits).substr(first);
    // The top 64 bits, with a sticky bit for anything below: rounds exactly.
    const std::size_t head = std::min<std::size_t>(sig.size(), 16);
    std::uint64_t top = 0;
    std::from_chars(sig.data(), sig.data() + head, top, 16);
    const bool sticky = sig.substr(head).find_first_not_of('0') != std::string_view::npos;
    if (sticky) top |= 1;
    const long long shift = static_cast<long long>(sig.size() - head) * 4;
    // With digits left over, top is at least 2 to the 60th, so a shift above 1100 is far past the
    // largest double. Leaving here also keeps the cast to int in range; smaller shifts that still
    // overflow are caught by the isinf test.
    if (shift > 1100) throw OverflowError(_("The number is too large."));
    const double value = std::ldexp(static_cast<double>(top), static_cast<int>(shift));
    if (std::isinf(value)) throw OverflowError(_("The number is too large."));
    return negative ? -value : value;
}

// Expects a finite whole number; HEX$ rules out infinity and NaN and truncates before calling.
std::string hex_of_double(double whole) {
    const double magnitude = std::fabs(whole);
    std::string digits;
    if (magnitude < 0x1.0p64) {
        digits = hex_upper(static_cast<std::uint64_t>(magnitude), 1);
    } else {
        // Splits the number into a 53-bit integer and a power of two. Each four bits of the shift
        // are one zero digit, and the remaining 0 to 3 bits go into the integer, which still fits
        // in 64. For 2 to the 65th, e is 66 and shift 13: the integer moves one bit left, giving 2
        // and 13 zeros, and three more zeros follow.
        int e = 0;
        const double m = std::frexp(magnitude, &e);
        const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
        const int shift = e - 53;  // > 0 here
        digits = hex_upper(mant << (shift % 4), 1) + std::string(static_cast<std::size_t>(shift / 4), '0');
    }
    return whole < 0 ? prefixed('-', std::move(digits)) : digits;
}

// The name serves only the error messages; the code picks the function. Constants and functions
// without arguments have no case here and would end in the default error, so they must go to
// constant_value and call_without_arguments.
BasicValue apply(int code, std::string_view name, std::span<const BasicValue> args, std::size_t count,
                 TolvanInterpreter& interp) {
    switch (code) {
        case ABS: return std::fabs(to_number(arg(args, 0, name)));
        case ASC: {
            const std::string s = to_text(arg(args, 0, name));
            // Checked first because next_code_point needs a character to decode. The result is a
            // whole code point, not the first byte of the text.
            if (s.empty()) throw ValueError(_("The argument for ASC cannot be an empty string."));
            std::size_t pos = 0;
            char32_t cp = 0;
            next_code_point(s, pos, cp);
            return static_cast<double>(cp);
        }
        case ATN: return std::atan(to_number(arg(args, 0, name)));
        case CHR_S: {
            const std::int64_t n = to_whole_clamped(arg(args, 0, name));
            if (n < 0 || n > 255) throw ValueError(_("The argument for CHR$ must be in the range 0-255."));
            // The number is taken as a code point, so 128 to 255 become one character of two UTF-8
            // bytes; LEN still counts it as 1.
            return utf8_from_code_point(static_cast<char32_t>(n));
        }
        case COS: return checked_trig(to_number(arg(args, 0, name)), [](double v) { return std::cos(v); }, name);
        case DEC: {
            const std::string s = to_text(arg(args, 0, name));
            if (auto v = read_hex_text(s)) return *v;
            throw ValueError(format_message(_("'%s' is not a hexadecimal number."), std::vector<MessageArg>{s}));
        }
        case DEG: return to_number(arg(args, 0, name)) * 57.29577951308232;
        case EXP: {
            const double x = to_number(arg(args, 0, name));
            const double r = std::exp(x);
            // Only a finite argument that overflows is an error; an argument that is already
            // infinite passes its infinity on.
            if (std::isinf(r) && !std::isinf(x)) throw OverflowError(_("The number is too large."));
            return r;
        }
        case HEX_S: {
            const BasicValue& v = arg(args, 0, name);
            if (const auto* d = std::get_if<double>(&v)) {
                if (std::isinf(*d)) throw OverflowError(_("The number is too large."));
                // From 2 to the 63rd upwards a double no longer fits the 64-bit integer that
                // hex_signed takes, so it goes by way of hex_of_double. NaN is kept out of that
                // path and left to to_whole.
                if (!std::isnan(*d) && std::fabs(*d) >= 0x1.0p63) return hex_of_double(std::trunc(*d));
            }
            return hex_signed(to_whole(v), 1);
        }
        case INP: return static_cast<double>(interp.inp_port(to_whole_masked(arg(args, 0, name), 0xFFFF)));
        case INP_S: return hex_signed(interp.inp_port(to_whole_masked(arg(args, 0, name), 0xFFFF)), 2);
        case INT: {
            const BasicValue& v = arg(args, 0, name);
            // Texts and integers are dealt with first, so the std::get below can rely on holding a
            // double.
            if (is_string(v)) throw TypeError(_("Type mismatch: a number is required, not a text."));
            if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
            const double x = std::get<double>(v);
            if (std::isinf(x)) throw OverflowError(_("The number is too large."));
            if (std::isnan(x)) throw_invalid(name);
            // Rounds down, not towards zero: 2.5 gives 2 and -2.5 gives -3.
            return std::floor(x);
        }
        case LDE:
        case LOG: {
            const double x = to_number(arg(args, 0, name));
            if (x <= 0.0) throw_invalid(name);
            return code == LOG ? std::log(x) : std::log10(x);
        }
        case LEFT_S: {
            const std::string s = to_text(arg(args, 0, name));
            return slice(s, std::nullopt, to_whole_clamped(arg(args, 1, name)));
        }
        case LEN: return static_cast<double>(code_point_count(to_text(arg(args, 0, name))));
        case MID_S: {
            // The count is tested before args is indexed directly, without the check that arg()
            // makes.
            if (count != 2 && count != 3)
                throw ValueError(format_message(_("Wrong number of arguments for function %s."),
                                                std::vector<MessageArg>{std::string("MID$")}));
            const std::string s = to_text(args[0]);
            const std::int64_t p = to_whole_clamped(args[1]);
            if (p < 1) throw ValueError(_("The start position for MID$ must be greater than 0."));
            // BASIC counts characters from 1 and slice from 0, hence p - 1: MID$ of HELLO from 2
            // gives ELLO, and with length 3 the slice runs from 1 to 4, ELL.
            if (count == 2) return slice(s, p - 1, std::nullopt);
            return slice(s, p - 1, p - 1 + to_whole_clamped(args[2]));
        }
        case PEEK: return static_cast<double>(peek_byte(interp, to_whole_clamped(arg(args, 0, name))));
        case PEEK_S:
            return hex_signed(peek_byte(interp, to_whole_clamped(arg(args, 0, name))), 2);
        case RAD: return to_number(arg(args, 0, name)) * 0.017453292519943295;
        case RIGHT_S: {
            const std::string s = to_text(arg(args, 0, name));
            const std::int64_t n = to_whole_clamped(arg(args, 1, name));
            // Zero needs its own case: -0 is 0, and slicing from 0 would return the whole text
            // instead of nothing. A count longer than the text does return the whole text, as
            // slice stops at the start.
            if (n == 0) return std::string();
            return slice(s, -n, std::nullopt);
        }
        case RND: return rnd(args, count, interp);
        case SGN: {
            const double x = to_number(arg(args, 0, name));
            // NaN is neither above nor below zero and so gives 0.
            return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
        }
        case SIN: return checked_trig(to_number(arg(args, 0, name)), [](double v) { return std::sin(v); }, name);
        case SQR: {
            const double x = to_number(arg(args, 0, name));
            if (x < 0) throw ValueError(_("The argument for SQR cannot be negative."));
            return std::sqrt(x);
        }
        case STR_S: return str_text(arg(args, 0, name));
        case TAN: return checked_trig(to_number(arg(args, 0, name)), [](double v) { return std::tan(v); }, name);
        case VAL: return read_val(to_text(arg(args, 0, name)));
        default:
            // DVM, TEC, TEF and LGD belong to the machine's vocabulary but
            // have no meaning here.
            throw ValueError(format_message(_("Unsupported function: %s"), std::vector<MessageArg>{std::string(name)}));
    }
}

}  // namespace tolvan::builtins
