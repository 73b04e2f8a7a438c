#pragma once
// The expression evaluator and the condition evaluator, and the value
// conversions they share with the built-in functions. Both evaluators read
// a token list through a cursor over the caller's tokens: nothing is copied.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/token.h"
#include "language/value.h"

namespace tolvan {

// An expression the evaluators refuse for its form alone (a parenthesis,
// an operand or an argument list missing), whatever its variables hold. A
// value error, so every handler of those treats it alike; the program
// checker tells it apart.
class ExpressionSyntaxError : public ValueError {
public:
    using ValueError::ValueError;
};

// ---- token helpers ----

// The text of a text token, or nullptr for a number token.
inline const std::string* text_token(const Token* t) { return t ? std::get_if<std::string>(t) : nullptr; }
inline bool token_is(const Token* t, std::string_view text) {
    const std::string* s = text_token(t);
    return s && *s == text;
}
// ASCII case-insensitive equality with an upper-case word.
bool equals_upper_ascii(std::string_view text, std::string_view upper);
// A token's text form in messages: a text unchanged, an integer as its
// digits, a double in its plain form, "None" for no token.
std::string token_display(const Token* t);
// The double value of a number token.
double number_token_value(const Token& t);
// FN written apart from its name (FN AB(3)): the function key when `name` is
// a text of letters only and FN joined with it names a defined function.
std::optional<std::string> fn_key_written_apart(const Token* name, const TolvanInterpreter& interp);

// ---- value conversions ----

// A text that reads as a number (sign, decimal literal or inf/infinity/nan,
// white space around it, underscores between digits).
std::optional<double> read_number_text_slow(std::string_view text);
inline std::optional<double> read_number_text(std::string_view text) {
    // Names are the common case: a text that begins with an ASCII letter
    // other than i and n (inf, infinity, nan) is never a number.
    if (text.empty()) return std::nullopt;
    const char f = static_cast<char>(text[0] | 0x20);
    if (f >= 'a' && f <= 'z' && f != 'i' && f != 'n') return std::nullopt;
    return read_number_text_slow(text);
}
// "number": a double, an integer as its double, a number text; otherwise a
// value error.
double to_number(const BasicValue& v);
// "whole number": exact for integers and number texts, doubles truncated.
// NaN and unreadable texts are value errors; infinities and values outside
// 64 bits are overflow errors.
std::int64_t to_whole(const BasicValue& v);
// As to_whole, for callers that only judge values (the program checker):
// nothing where to_whole would raise an error.
std::optional<std::int64_t> try_to_whole(const BasicValue& v);
// As to_whole, but values beyond +/-2^62 are clamped (for slice positions and
// arguments whose own range check reports them).
std::int64_t to_whole_clamped(const BasicValue& v);
// The exact digits of a whole number beyond 64 bits: a double of 2^63 or
// more (its fraction dropped), or a text of such digits. Nothing otherwise.
std::optional<std::string> digits_beyond_64_bits(const BasicValue& v);
// The low bits (mask = 2^k - 1, k <= 32) of a whole number in two's
// complement, exact at any size.
std::int64_t to_whole_masked(const BasicValue& v, std::uint64_t mask);
// "text": plain form of a double, digits of an integer, a text unchanged.
std::string to_text(const BasicValue& v);
// The variable key of a name as written.
std::string var_key(std::string_view name);
// Upper-cases a word (ASCII fast path, full Unicode otherwise).
std::string upper_word(std::string_view text);

// ---- comparisons ----

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };
// One of = < > <= >= <>.
inline bool is_comparison_text(const std::string& s) {
    const std::size_t n = s.size();
    if (n == 1) return s[0] == '=' || s[0] == '<' || s[0] == '>';
    if (n == 2) return (s[0] == '<' && (s[1] == '=' || s[1] == '>')) || (s[0] == '>' && s[1] == '=');
    return false;
}
std::optional<CompareOp> compare_op_of(const Token* t);
// Compares two numbers or two texts (code point order).
bool compare_same_kind(const BasicValue& l, const BasicValue& r, CompareOp op);

// ---- the expression evaluator ----

class ExpressionEvaluator {
public:
    ExpressionEvaluator(std::span<const Token> tokens, TolvanInterpreter& interpreter,
                        const LocalVars* local_vars = nullptr)
        : pos_(tokens.data()), end_(tokens.data() + tokens.size()), interp_(interpreter), local_vars_(local_vars) {}

    BasicValue parse_bitwise_or();
    BasicValue parse_bitwise_and();
    BasicValue parse_expression();
    BasicValue parse_term();
    BasicValue parse_power();
    BasicValue parse_factor();

    // The token under the cursor, or nullptr when the tokens are used up.
    const Token* current_token() const { return pos_ < end_ ? pos_ : nullptr; }
    void next_token() { if (pos_ < end_) ++pos_; }

private:
    BasicValue parse_parenthesized();
    BasicValue parse_hex_marker();
    BasicValue parse_word(const std::string& text);
    std::optional<BasicValue> try_user_function(const std::string& upper_text);
    BasicValue parse_array_element(const std::string& name);
    BasicValue read_scalar(const std::string& name);
    BasicValue call_builtin(int function, std::string_view name);

    const Token* pos_;
    const Token* end_;
    TolvanInterpreter& interp_;
    const LocalVars* local_vars_;
};

// ---- the condition evaluator ----

class BooleanEvaluator {
public:
    BooleanEvaluator(std::span<const Token> tokens, TolvanInterpreter& interpreter,
                     const LocalVars* local_vars = nullptr);

    bool parse();
    bool parse_or_expression();
    bool parse_and_expression();
    bool parse_not_expression();
    bool parse_primary();

    const Token* current_token() const { return pos_ < end_ ? pos_ : nullptr; }
    void next_token() { if (pos_ < end_) ++pos_; }

private:
    const Token* pos_;
    const Token* end_;
    TolvanInterpreter& interp_;
    const LocalVars* local_vars_;
};

// Keys read by KEY$ while a comparison is tried. When the attempt fails and
// the whole expression is evaluated again, the second pass gets the same
// keys in the same order instead of taking (and losing) further ones.
class KeyReplayFrame {
public:
    explicit KeyReplayFrame(const TolvanInterpreter& interp);
    ~KeyReplayFrame();
    KeyReplayFrame(const KeyReplayFrame&) = delete;
    KeyReplayFrame& operator=(const KeyReplayFrame&) = delete;
    // The attempt failed: from now on hand out the recorded keys first.
    void start_replay() { replaying_ = true; }

    // KEY$: a replayed key when one is due, else the key callback's.
    static std::string read_key(TolvanInterpreter& interp);

private:
    const TolvanInterpreter* interp_;
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    bool replaying_ = false;
};

// Built-in functions and arithmetic helpers shared by the evaluator.
namespace builtins {
// The function code of an upper-cased name of the FUNCTION or CONSTANTS
// kind, or -1.
int lookup(std::string_view upper_name);
bool is_constant(int code);
bool takes_no_arguments(int code);
bool is_dec_or_hex(int code);
BasicValue constant_value(int code);
BasicValue call_without_arguments(int code, TolvanInterpreter& interp);
BasicValue apply(int code, std::string_view name, std::span<const BasicValue> args, std::size_t arg_count,
                 TolvanInterpreter& interp);
// Reads a hexadecimal whole number: blanks around it, a sign, an optional 0x
// prefix, digits with single underscores between them.
std::optional<double> read_hex_text(std::string_view text);
// HEX$ digits of a whole number given as a double, exact at any size.
std::string hex_of_double(double whole);
}  // namespace builtins

}  // namespace tolvan
