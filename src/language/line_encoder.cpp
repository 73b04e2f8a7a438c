/*
 * Encodes a token list into line bytes in one pass from left to right. A token is first reduced to
 * its text, then written as a keyword code, a quoted literal or code page text. Two flags carry
 * state from token to token: a remark lasts to the end of the list, while DATA ends at a colon
 * token. The blank before a token depends on its text, the token before it and these flags.
 */
#include "language/line_encoder.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "language/bas_format.h"
#include "language/kamenicky.h"
#include "language/token_tables.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

// The shortest digits that read back as the same double, laid out with an
// exponent (sign, at least two digits) when the decimal exponent is below
// -4 or at least 16, else in positional form.
std::string shortest_fraction_text(double v) {
    // Expects a finite v: the text of inf or nan has no e to split at, so encoded_number_text
    // handles those first.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    // from_chars accepts a minus but no plus sign.
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // 0.00001 has the digit 1 and the exponent -5, so it becomes 1e-05.
    if (exponent < -4 || exponent >= 16) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        // 0.05 is 5e-02, so one zero goes between the point and the digits.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            // 12.5 has the digits 125 and the exponent 1: two digits go before the point.
            out.append(digits, 0, whole);
            out.push_back('.');
            out.append(digits, whole);
        }
    }
    return out;
}

bool is_plus_or_minus(std::string_view t) { return t == "+" || t == "-"; }

}  // namespace

std::string encoded_number_text(const Token& number) {
    if (const auto* i = std::get_if<IntToken>(&number)) return i->is_big() ? i->digits : std::to_string(i->value);
    if (const auto* d = std::get_if<double>(&number)) {
        const double v = *d;
        if (std::isnan(v)) return "nan";
        if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
        // Also true for -0.0, whose sign to_chars would keep.
        if (v == 0.0) return "0";
        if (v == std::trunc(v)) {
            // Every digit of the whole number the double holds.
            char buf[400];
            // The largest double has 309 digits, so 400 characters hold any value with its sign.
            auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
            return std::string(buf, res.ptr);
        }
        return shortest_fraction_text(v);
    }
    return std::get<std::string>(number);
}

std::string encode_line_tokens(const TokenList& tokens, bool with_blanks) {
    std::string out;
    bool rem_mode = false;
    bool data_mode = false;
    std::string previous_text;
    const Token* previous = nullptr;
    for (const Token& token : tokens) {
        const std::string text = encoded_number_text(token);
        if (with_blanks) {
            // A remark's text gets no blank added, not even right after REM.
            if (previous && !rem_mode) {
                // The tokens ( 1 , 2 ) come out as (1, 2). After DATA a sign joins its number, so
                // - and 5 give -5.
                const bool no_blank =
                    previous_text == ":" || previous_text == "(" || text == ";" || text == "," || text == ":" ||
                    text == ")" || (text == "(" && attaches_parenthesis(get_token_type(*previous))) ||
                    (data_mode && is_plus_or_minus(previous_text));
                if (!no_blank) out.push_back(' ');
            }
            previous = &token;
            previous_text = text;
        }

        if (rem_mode) {
            out += utf8_to_kamenicky(text);
            continue;
        }
        const std::string upper = to_upper(text);
        if (upper == "REM") {
            out.push_back(static_cast<char>(REM_CODE));
            rem_mode = true;
            continue;
        }
        // The size test keeps a lone quote mark, front and back at once, from being written as
        // two.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            out.push_back('"');
            out += utf8_to_kamenicky(std::string_view(text).substr(1, text.size() - 2));
            out.push_back('"');
            continue;
        }
        // Within DATA a sign stays a character, so this test must come before the keyword lookup.
        if (data_mode && is_plus_or_minus(text)) {
            out += text;
        } else if (auto code = REVERSE_TOKENS.find(upper)) {
            out.push_back(static_cast<char>(*code));
        } else {
            out += utf8_to_kamenicky(text);
        }
        if (!data_mode && upper == "DATA") {
            data_mode = true;
        } else if (data_mode && text == ":") {
            data_mode = false;
        }
    }
    return out;
}

std::string tokenize_line_tokens_to_bytes(const TokenList& tokens) { return encode_line_tokens(tokens, true); }

}  // namespace tolvan
