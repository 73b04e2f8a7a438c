#pragma once
// One item of a program line's token list and the program line record.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvan {

// An integer token. Literals too large for 64 bits keep their exact decimal
// digits in `digits` (then `value` is unused); otherwise `digits` is empty.
struct IntToken {
    std::int64_t value = 0;
    std::string digits;
    bool is_big() const { return !digits.empty(); }
    bool operator==(const IntToken&) const = default;
};

// A token is a text (keyword, name, operator, punctuation, string literal
// with its quotes, comment), an integer or a double.
using Token = std::variant<std::string, IntToken, double>;
using TokenList = std::vector<Token>;

struct TolvanBasicLine {
    std::optional<std::int64_t> line_number;
    TokenList tokens;
    std::optional<std::string> raw_line;  // token bytes as read, none for text

    TolvanBasicLine() = default;
    TolvanBasicLine(std::optional<std::int64_t> number, TokenList toks,
                    std::optional<std::string> raw = std::nullopt)
        : line_number(number), tokens(std::move(toks)), raw_line(std::move(raw)) {}

    std::string to_text() const;  // "<number> <detokenized statement>"
};

inline const std::string* token_text(const Token& t) { return std::get_if<std::string>(&t); }

}  // namespace tolvan
