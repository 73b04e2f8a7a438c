#pragma once
// The dialect's vocabulary: token bytes and their keywords, the kinds of
// words, the statement words, and the words kept but not carried out.
// All tables are constant and built at compile time; lookups take no lock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "language/token.h"

namespace tolvan {

// Constants of the interpreter that several parts of the system share.
inline constexpr int PROGRAM_RAM_BASE = 257;              // first record of the program image
inline constexpr double WATCH_QUIET_SECONDS = 0.3;        // quiet time before watches are announced
inline constexpr double WATCH_MAX_DELAY_SECONDS = 1.5;    // longest delay of a watch announcement

inline constexpr int FIRST_TOKEN_BYTE = 0x80;
inline constexpr int LAST_TOKEN_BYTE = 0xEB;
inline constexpr std::size_t TOKEN_COUNT = LAST_TOKEN_BYTE - FIRST_TOKEN_BYTE + 1;  // 108

// A read-only set of exact words with a sorted index for lookups.
class WordSet {
public:
    constexpr WordSet(const std::string_view* sorted, std::size_t count) : words_(sorted), count_(count) {}
    bool contains(std::string_view word) const noexcept;
    std::size_t size() const noexcept { return count_; }
    const std::string_view* begin() const noexcept { return words_; }
    const std::string_view* end() const noexcept { return words_ + count_; }

private:
    const std::string_view* words_;
    std::size_t count_;
};

// Token byte -> keyword text, for the bytes 0x80..0xEB.
class StandardTokenTable {
public:
    // The keyword of a byte; nothing for bytes without one.
    std::optional<std::string_view> find(int byte) const noexcept;
    bool contains(int byte) const noexcept { return byte >= FIRST_TOKEN_BYTE && byte <= LAST_TOKEN_BYTE; }
    // The keyword of a byte that has one (contains(byte) must hold).
    std::string_view at(int byte) const noexcept;
    std::size_t size() const noexcept { return TOKEN_COUNT; }
};

// Keyword text (exact, upper case) -> token byte. The exact inverse of
// STANDARD_TOKENS: 108 entries, nothing added.
class ReverseTokenTable {
public:
    std::optional<std::uint8_t> find(std::string_view keyword) const noexcept;
    bool contains(std::string_view keyword) const noexcept { return find(keyword).has_value(); }
    std::size_t size() const noexcept { return TOKEN_COUNT; }
};

extern const StandardTokenTable STANDARD_TOKENS;
extern const ReverseTokenTable REVERSE_TOKENS;

// The eleven kinds that get_token_type reports.
enum class TokenKind {
    Operator,
    Command,
    Function,
    Constants,
    KeywordFunction,
    Number,
    String,
    UserFunction,
    StringVar,
    NumericVar,
    Unknown,
};

// The kind's name: "OPERATOR", "COMMAND", ..., "UNKNOWN".
std::string_view token_kind_name(TokenKind kind) noexcept;
// The kinds after which an opening parenthesis follows without a blank.
bool attaches_parenthesis(TokenKind kind) noexcept;
inline constexpr std::array<TokenKind, 4> PARENTHESIS_KINDS = {TokenKind::Function, TokenKind::UserFunction,
                                                               TokenKind::StringVar, TokenKind::NumericVar};

// The word sets of the five word kinds.
struct TokenTypeSets {
    WordSet COMMAND;           // 53 words
    WordSet FUNCTION;          // 40 words
    WordSet OPERATOR;          // 15 words
    WordSet CONSTANTS;         // 2 words
    WordSet KEYWORD_FUNCTION;  // 3 words
    // The set of a word kind; nullptr for the other kinds.
    const WordSet* find(TokenKind kind) const noexcept;
    const WordSet* find(std::string_view kind_name) const noexcept;
};
extern const TokenTypeSets TOKEN_TYPES;

// Statement words of the dispatcher (44 words).
extern const WordSet COMMAND_KEYWORDS;
// Words read and kept but not carried out.
extern const WordSet UNSUPPORTED_COMMANDS;
extern const WordSet UNSUPPORTED_FUNCTIONS;  // empty

// The kind of one token of a token list.
TokenKind get_token_type(const Token& token);
TokenKind get_token_type(std::string_view text);
inline TokenKind get_token_type(const char* text) { return get_token_type(std::string_view(text)); }
inline TokenKind get_token_type(const std::string& text) { return get_token_type(std::string_view(text)); }

}  // namespace tolvan
