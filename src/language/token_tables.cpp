/*
 * Translates token bytes to keywords and back, and sorts a token's text into kinds such as
 * command, function, string or variable. The literal tables in the anonymous namespace are sorted
 * at compile time, so that lookups can use binary search. Text goes through get_token_type:
 * to_upper makes the key, word_kind searches the joint index, and rules about the text's shape
 * decide when no listed word matches. The public sets are views onto the sorted arrays. The byte
 * table and the word lists are written separately, so a new keyword with a byte and a kind needs
 * an entry in both.
 */
#include "language/token_tables.h"

#include <algorithm>
#include <utility>

#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Position alone gives the byte: index i belongs to 0x80 + i, so 0x96 is index 22, PRINT.
// Inserting or moving a word therefore shifts the bytes of its neighbours. Some listed words have
// no byte, among them ?, RANDOMIZE, LDE, <=, >= and <>, and the reverse lookup finds nothing for
// them.
constexpr std::array<std::string_view, TOKEN_COUNT> KEYWORD_OF_BYTE = {
    "END",   "FORMAT",    "FOR",    "NEXT",  "DATA",  "INPUT",  "DIM",   "READ",     // 0x80
    "LET",   "GOTO",      "RUN",    "IF",    "RESTORE", "GOSUB", "RETURN", "REM",    // 0x88
    "STOP",  "OUT",       "ON",     "EXIT",  "LLIST", "POKE",   "PRINT", "DEF",      // 0x90
    "CONT",  "LIST",      "CLEAR",  "LOAD",  "SAVE",  "NEW",    "CALL",  "BEEP",     // 0x98
    "FREE",  "SYSTEM",    "RENUM",  "LPRINT", "SAY",  "EDIT",   "DIR",   "MODE",     // 0xA0
    "ERASE", "SETFORMAT", "CURSOR", "SOUND", "OFF",   "CLICK",  "PITCH", "TAB",      // 0xA8
    "TO",    "SPC",       "FN",     "THEN",  "NOT",   "STEP",   "ERROR", "ELSE",     // 0xB0
    "+",     "-",         "^",      "/",     "*",     "AND",    "OR",    ">",        // 0xB8
    "=",     "<",         "SGN",    "INT",   "ABS",   "RAD",    "DEG",   "INP$",     // 0xC0
    "SQR",   "RND",       "LOG",    "LGD",   "EXP",   "COS",    "SIN",   "TAN",      // 0xC8
    "ATN",   "PEEK$",     "LEN",    "STR$",  "HEX$",  "DEC",    "INP",   "PEEK",     // 0xD0
    "VAL",   "ASC",       "CHR$",   "LEFT$", "RIGHT$", "MID$",  "KEY$",  "%",        // 0xD8
    "PI",    "EU",        "DVM",    "TIC",   "TIF",   "TEC",    "TEF",   "POS",      // 0xE0
    "XPOS",  "YPOS",      "TIME$",  "DATE$",                                         // 0xE8
};

using ByteEntry = std::pair<std::string_view, std::uint8_t>;

// Derived from KEYWORD_OF_BYTE, so the two directions cannot drift apart. Pairs compare by keyword
// first, which is the order ReverseTokenTable::find relies on.
constexpr std::array<ByteEntry, TOKEN_COUNT> BYTE_OF_KEYWORD = [] {
    std::array<ByteEntry, TOKEN_COUNT> entries{};
    for (std::size_t i = 0; i < TOKEN_COUNT; ++i)
        entries[i] = {KEYWORD_OF_BYTE[i], static_cast<std::uint8_t>(FIRST_TOKEN_BYTE + i)};
    std::sort(entries.begin(), entries.end());
    return entries;
}();

// Lets the lists below be written in any order. N has to match the number of words: a list that is
// too short would leave empty words, which sort to the front and count as members.
template <std::size_t N>
constexpr std::array<std::string_view, N> sorted_words(std::array<std::string_view, N> words) {
    std::sort(words.begin(), words.end());
    return words;
}

constexpr auto COMMAND_WORDS = sorted_words(std::array<std::string_view, 53>{
    "?", "BEEP", "CALL", "CLEAR", "CLICK", "CONT", "CURSOR", "DATA", "DEF", "DIM", "DIR", "EDIT", "ELSE", "END",
    "ERASE", "EXIT", "FOR", "FORMAT", "FREE", "GOSUB", "GOTO", "IF", "INPUT", "LET", "LIST", "LLIST", "LOAD",
    "LPRINT", "MODE", "NEW", "NEXT", "OFF", "ON", "OUT", "PITCH", "POKE", "PRINT", "RANDOMIZE", "READ", "REM",
    "RENUM", "RESTORE", "RETURN", "RUN", "SAVE", "SAY", "SETFORMAT", "SOUND", "STEP", "STOP", "SYSTEM", "THEN",
    "TO"});
constexpr auto FUNCTION_WORDS = sorted_words(std::array<std::string_view, 40>{
    "ABS", "ASC", "ATN", "CHR$", "COS", "DATE$", "DEC", "DEG", "DVM", "EXP", "HEX$", "INP", "INP$", "INT",
    "KEY$", "LDE", "LEFT$", "LEN", "LGD", "LOG", "MID$", "PEEK", "PEEK$", "POS", "RAD", "RIGHT$", "RND", "SGN",
    "SIN", "SQR", "STR$", "TAN", "TEC", "TEF", "TIC", "TIF", "TIME$", "VAL", "XPOS", "YPOS"});
constexpr auto OPERATOR_WORDS = sorted_words(std::array<std::string_view, 15>{
    "%", "*", "+", "-", "/", "<", "<=", "<>", "=", ">", ">=", "AND", "NOT", "OR", "^"});
constexpr auto CONSTANT_WORDS = sorted_words(std::array<std::string_view, 2>{"EU", "PI"});
constexpr auto KEYWORD_FUNCTION_WORDS = sorted_words(std::array<std::string_view, 3>{"FN", "SPC", "TAB"});

// Not a subset of COMMAND_WORDS: DATE$ and TIME$ stand here although their kind is Function, while
// commands such as CALL, DEF and LIST are absent. A change to one list does not carry over to the
// other.
constexpr auto COMMAND_KEYWORD_WORDS = sorted_words(std::array<std::string_view, 44>{
    "?", "BEEP", "CLEAR", "CLICK", "CONT", "DATA", "DATE$", "DIM", "DIR", "EDIT", "ELSE", "END", "ERASE",
    "FOR", "GOSUB", "GOTO", "IF", "INPUT", "LET", "LLIST", "LOAD", "LPRINT", "MODE", "NEW", "NEXT", "OFF",
    "ON", "OUT", "PITCH", "POKE", "PRINT", "RANDOMIZE", "READ", "REM", "RESTORE", "RETURN", "RUN", "SAVE",
    "SOUND", "STEP", "STOP", "THEN", "TIME$", "TO"});
constexpr auto UNSUPPORTED_COMMAND_WORDS = sorted_words(std::array<std::string_view, 6>{
    "CALL", "ERROR", "EXIT", "FORMAT", "FREE", "SETFORMAT"});

// One index over the five word kinds, in the order get_token_type tests
// them (no word belongs to two kinds; TAB and SPC answer as functions).
using KindEntry = std::pair<std::string_view, TokenKind>;
// Summed from the lists, so the index grows with them; now 53 + 40 + 15 + 2 + 3 = 113.
constexpr std::size_t KIND_ENTRY_COUNT =
    COMMAND_WORDS.size() + FUNCTION_WORDS.size() + OPERATOR_WORDS.size() + CONSTANT_WORDS.size() +
    KEYWORD_FUNCTION_WORDS.size();

constexpr std::array<KindEntry, KIND_ENTRY_COUNT> KIND_OF_WORD = [] {
    std::array<KindEntry, KIND_ENTRY_COUNT> entries{};
    std::size_t n = 0;
    for (auto w : OPERATOR_WORDS) entries[n++] = {w, TokenKind::Operator};
    for (auto w : COMMAND_WORDS) entries[n++] = {w, TokenKind::Command};
    for (auto w : FUNCTION_WORDS) entries[n++] = {w, TokenKind::Function};
    for (auto w : CONSTANT_WORDS) entries[n++] = {w, TokenKind::Constants};
    // Function is one of the PARENTHESIS_KINDS and KeywordFunction is not, so attaches_parenthesis
    // holds for TAB and SPC but not for FN. TAB and SPC still belong to
    // TOKEN_TYPES.KEYWORD_FUNCTION and not to FUNCTION, so set membership and get_token_type
    // differ for them.
    for (auto w : KEYWORD_FUNCTION_WORDS)
        entries[n++] = {w, (w == "TAB" || w == "SPC") ? TokenKind::Function : TokenKind::KeywordFunction};
    std::sort(entries.begin(), entries.end(),
              [](const KindEntry& a, const KindEntry& b) { return a.first < b.first; });
    return entries;
}();

// Sorting puts equal words side by side, so comparing neighbours finds each repetition, including
// a word written twice in one list. Without this check word_kind would silently answer with
// whichever duplicate came first.
static_assert([] {
    for (std::size_t i = 1; i < KIND_OF_WORD.size(); ++i)
        if (KIND_OF_WORD[i - 1].first == KIND_OF_WORD[i].first) return false;
    return true;
}(), "a word belongs to two kinds");

// Expects an upper-case key, since the index holds upper-case words. lower_bound may stop at a
// different word, hence the equality test: PRINTX lands on RAD and yields nothing.
std::optional<TokenKind> word_kind(std::string_view key) noexcept {
    auto it = std::lower_bound(KIND_OF_WORD.begin(), KIND_OF_WORD.end(), key,
                               [](const KindEntry& e, std::string_view k) { return e.first < k; });
    if (it != KIND_OF_WORD.end() && it->first == key) return it->second;
    return std::nullopt;
}

// True for an empty text, so the caller tests for that itself. Malformed UTF-8 reads as U+FFFD,
// which is not a letter, and gives false.
bool all_letters(std::string_view text) {
    std::size_t pos = 0;
    char32_t cp;
    while (next_code_point(text, pos, cp))
        if (!is_unicode_letter(cp)) return false;
    return true;
}

}  // namespace

// Compares exact bytes, so the caller has to supply upper case. It depends on the array having
// been sorted in the same order.
bool WordSet::contains(std::string_view word) const noexcept {
    return std::binary_search(words_, words_ + count_, word);
}

// Taking an int lets values such as -1 or 256 be refused by the range test instead of wrapping
// onto a valid byte.
std::optional<std::string_view> StandardTokenTable::find(int byte) const noexcept {
    if (!contains(byte)) return std::nullopt;
    return KEYWORD_OF_BYTE[static_cast<std::size_t>(byte - FIRST_TOKEN_BYTE)];
}

std::string_view StandardTokenTable::at(int byte) const noexcept {
    return KEYWORD_OF_BYTE[static_cast<std::size_t>(byte - FIRST_TOKEN_BYTE)];
}

std::optional<std::uint8_t> ReverseTokenTable::find(std::string_view keyword) const noexcept {
    auto it = std::lower_bound(BYTE_OF_KEYWORD.begin(), BYTE_OF_KEYWORD.end(), keyword,
                               [](const ByteEntry& e, std::string_view k) { return e.first < k; });
    if (it != BYTE_OF_KEYWORD.end() && it->first == keyword) return it->second;
    return std::nullopt;
}

const StandardTokenTable STANDARD_TOKENS{};
const ReverseTokenTable REVERSE_TOKENS{};

// The initialisers are matched to the members by position, and all five have the same type, so a
// swapped pair would still compile. Keep the order of TokenTypeSets.
const TokenTypeSets TOKEN_TYPES{
    WordSet(COMMAND_WORDS.data(), COMMAND_WORDS.size()),
    WordSet(FUNCTION_WORDS.data(), FUNCTION_WORDS.size()),
    WordSet(OPERATOR_WORDS.data(), OPERATOR_WORDS.size()),
    WordSet(CONSTANT_WORDS.data(), CONSTANT_WORDS.size()),
    WordSet(KEYWORD_FUNCTION_WORDS.data(), KEYWORD_FUNCTION_WORDS.size()),
};

const WordSet COMMAND_KEYWORDS(COMMAND_KEYWORD_WORDS.data(), COMMAND_KEYWORD_WORDS.size());
const WordSet UNSUPPORTED_COMMANDS(UNSUPPORTED_COMMAND_WORDS.data(), UNSUPPORTED_COMMAND_WORDS.size());
// A null pointer with count 0 forms a valid empty range, so contains simply answers false.
const WordSet UNSUPPORTED_FUNCTIONS(nullptr, 0);

const WordSet* TokenTypeSets::find(TokenKind kind) const noexcept {
    switch (kind) {
        case TokenKind::Command: return &COMMAND;
        case TokenKind::Function: return &FUNCTION;
        case TokenKind::Operator: return &OPERATOR;
        case TokenKind::Constants: return &CONSTANTS;
        case TokenKind::KeywordFunction: return &KEYWORD_FUNCTION;
        default: return nullptr;
    }
}

// Accepts the exact upper-case spellings from token_kind_name. The loop visits just the kinds that
// own a set, so NUMBER gives nullptr like an unknown name.
const WordSet* TokenTypeSets::find(std::string_view kind_name) const noexcept {
    for (TokenKind kind : {TokenKind::Command, TokenKind::Function, TokenKind::Operator, TokenKind::Constants,
                           TokenKind::KeywordFunction})
        if (token_kind_name(kind) == kind_name) return find(kind);
    return nullptr;
}

// There is no default label, so a compiler can warn when a new enumerator lacks a case. The return
// after the switch covers values outside the enumeration.
std::string_view token_kind_name(TokenKind kind) noexcept {
    switch (kind) {
        case TokenKind::Operator: return "OPERATOR";
        case TokenKind::Command: return "COMMAND";
        case TokenKind::Function: return "FUNCTION";
        case TokenKind::Constants: return "CONSTANTS";
        case TokenKind::KeywordFunction: return "KEYWORD_FUNCTION";
        case TokenKind::Number: return "NUMBER";
        case TokenKind::String: return "STRING";
        case TokenKind::UserFunction: return "USER_FUNCTION";
        case TokenKind::StringVar: return "STRING_VAR";
        case TokenKind::NumericVar: return "NUMERIC_VAR";
        case TokenKind::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

bool attaches_parenthesis(TokenKind kind) noexcept {
    return std::find(PARENTHESIS_KINDS.begin(), PARENTHESIS_KINDS.end(), kind) != PARENTHESIS_KINDS.end();
}

// The order of the tests matters: listed words win over shapes, so TIME$ is a Function and not a
// StringVar, and PI is a constant. Case is ignored for words. An empty text passes every test and
// ends as Unknown.
TokenKind get_token_type(std::string_view token) {
    const std::string key = to_upper(token);
    if (auto kind = word_kind(key)) return *kind;

    if (!token.empty() && token.front() == '"' && token.back() == '"') return TokenKind::String;

    // FN followed by letters only names a user function.
    if (key.size() >= 2 && key[0] == 'F' && key[1] == 'N') {
        // The two letters are skipped in the original token, not in key, because upper-casing can
        // change the length of the text. fnabc leaves abc and is a UserFunction; FNA1 fails the
        // letter test and ends as Unknown. A bare FN was already answered by word_kind.
        std::size_t pos = 0;
        char32_t cp;
        next_code_point(token, pos, cp);
        next_code_point(token, pos, cp);
        const std::string_view rest = token.substr(pos);
        if (!rest.empty() && all_letters(rest)) return TokenKind::UserFunction;
    }

    // Comes after the FN rule, whose letter test rejects the dollar sign, so FNA$ is reported here
    // as a StringVar.
    if (!token.empty() && token.back() == '$') return TokenKind::StringVar;

    std::size_t pos = 0;
    char32_t first = 0, second = 0;
    if (next_code_point(token, pos, first)) {
        // A failed second read means exactly one character; pos at the end after two reads means
        // exactly two. So A and A1 are numeric variables, while AB and A12 are Unknown.
        if (!next_code_point(token, pos, second)) {
            if (is_unicode_letter(first)) return TokenKind::NumericVar;
        } else if (pos == token.size()) {
            if (is_unicode_letter(first) && is_unicode_decimal_or_digit(second)) return TokenKind::NumericVar;
        }
    }
    return TokenKind::Unknown;
}

// The stored type decides here: any alternative other than a string is a Number. Digits held as a
// string go through the text rules and come out as Unknown.
TokenKind get_token_type(const Token& token) {
    if (const auto* text = std::get_if<std::string>(&token)) return get_token_type(std::string_view(*text));
    return TokenKind::Number;
}

}  // namespace tolvan
