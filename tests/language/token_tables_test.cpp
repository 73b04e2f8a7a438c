/*
 * Checks the keyword tables against each other and then the classifier that sorts tokens into
 * kinds. STANDARD_TOKENS maps a byte to its word and REVERSE_TOKENS maps it back, while
 * TOKEN_TYPES groups words by kind and includes some that have no byte. The command and
 * unsupported sets are separate lists that don't simply follow those kinds. Exact sizes are
 * checked along with sample words, so adding or removing a word means updating the counts here.
 */
#include "language/token_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tolvan;

// The rows are samples, and the size covers the rest: 0xEB - 0x80 + 1 = 108, one word for each
// byte. Lookups just outside that range, and outside the range of a byte, must come back empty.
TEST(StandardTokens, EveryByteFrom0x80To0xEBHasItsKeyword) {
    const std::pair<int, const char*> rows[] = {
        {0x80, "END"},   {0x81, "FORMAT"}, {0x87, "READ"},  {0x8F, "REM"},   {0x96, "PRINT"},
        {0x9E, "CALL"},  {0xA4, "SAY"},    {0xA9, "SETFORMAT"}, {0xAF, "TAB"}, {0xB2, "FN"},
        {0xB6, "ERROR"}, {0xB7, "ELSE"},   {0xB8, "+"},     {0xBA, "^"},     {0xBF, ">"},
        {0xC0, "="},     {0xC1, "<"},      {0xC7, "INP$"},  {0xD1, "PEEK$"}, {0xDF, "%"},
        {0xE0, "PI"},    {0xE2, "DVM"},    {0xE7, "POS"},   {0xEA, "TIME$"}, {0xEB, "DATE$"},
    };
    for (auto [byte, text] : rows) {
        auto found = STANDARD_TOKENS.find(byte);
        ASSERT_TRUE(found.has_value()) << byte;
        EXPECT_EQ(*found, text) << byte;
    }
    EXPECT_EQ(STANDARD_TOKENS.size(), 108u);
    for (int byte : {0, 0x7F, 0xEC, 0xFF, 256, -1}) EXPECT_FALSE(STANDARD_TOKENS.find(byte).has_value()) << byte;
}

// Walks each token byte to its word and back. The set catches a word listed under two bytes, which
// the reverse table could map to only one of them.
TEST(ReverseTokens, IsTheExactInverseWithNothingAdded) {
    std::set<std::string> seen;
    for (int byte = FIRST_TOKEN_BYTE; byte <= LAST_TOKEN_BYTE; ++byte) {
        const auto text = STANDARD_TOKENS.at(byte);
        EXPECT_TRUE(seen.insert(std::string(text)).second) << text;
        auto back = REVERSE_TOKENS.find(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(seen.size(), 108u);
    EXPECT_EQ(REVERSE_TOKENS.find("REM"), std::optional<std::uint8_t>(143));
    EXPECT_EQ(REVERSE_TOKENS.find("DATE$"), std::optional<std::uint8_t>(235));
    // Words such as "?", RANDOMIZE and "<=" belong to a kind but have no byte of their own. "rem"
    // is missing because the lookup is case-sensitive.
    for (const char* missing : {"?", "RANDOMIZE", "<=", ">=", "<>", "LDE", "rem", ""})
        EXPECT_FALSE(REVERSE_TOKENS.find(missing).has_value()) << missing;
}

TEST(TokenTypes, KindSetsHaveTheirSizesAndNoSharedWords) {
    EXPECT_EQ(TOKEN_TYPES.COMMAND.size(), 53u);
    EXPECT_EQ(TOKEN_TYPES.FUNCTION.size(), 40u);
    EXPECT_EQ(TOKEN_TYPES.OPERATOR.size(), 15u);
    EXPECT_EQ(TOKEN_TYPES.CONSTANTS.size(), 2u);
    EXPECT_EQ(TOKEN_TYPES.KEYWORD_FUNCTION.size(), 3u);
    // A word in two kinds would be counted twice in total but kept once in the set, so equal sizes
    // prove that the five kinds share nothing: 53 + 40 + 15 + 2 + 3 = 113.
    std::set<std::string> all;
    std::size_t total = 0;
    for (const WordSet* set : {&TOKEN_TYPES.COMMAND, &TOKEN_TYPES.FUNCTION, &TOKEN_TYPES.OPERATOR,
                               &TOKEN_TYPES.CONSTANTS, &TOKEN_TYPES.KEYWORD_FUNCTION})
        for (auto w : *set) {
            all.insert(std::string(w));
            ++total;
        }
    EXPECT_EQ(all.size(), total);
    // ERROR has the byte 0xB6 but belongs to no kind, which is why get_token_type answers Unknown
    // for it.
    EXPECT_FALSE(all.count("ERROR"));
    for (const char* extra : {"?", "RANDOMIZE", "LDE", "<=", ">=", "<>"}) EXPECT_TRUE(all.count(extra)) << extra;
    // Addresses are compared, so find must return the member set itself and not a copy. Number is
    // recognized without a word list, so it gives a null pointer that callers have to check.
    EXPECT_EQ(TOKEN_TYPES.find("FUNCTION"), &TOKEN_TYPES.FUNCTION);
    EXPECT_EQ(TOKEN_TYPES.find(TokenKind::Constants), &TOKEN_TYPES.CONSTANTS);
    EXPECT_EQ(TOKEN_TYPES.find(TokenKind::Number), nullptr);
    EXPECT_TRUE(TOKEN_TYPES.FUNCTION.contains("LDE"));
    EXPECT_TRUE(TOKEN_TYPES.KEYWORD_FUNCTION.contains("TAB"));
}

// Without DATE$ and TIME$, 42 of these 44 words are also of the Command kind. The second list
// names statement words that are left out here, and "print" shows that the case must match.
TEST(CommandKeywords, DifferFromTheCommandKind) {
    EXPECT_EQ(COMMAND_KEYWORDS.size(), 44u);
    for (const char* w : {"DATE$", "TIME$", "?", "RANDOMIZE", "REM", "TO"}) EXPECT_TRUE(COMMAND_KEYWORDS.contains(w)) << w;
    for (const char* w : {"CALL", "CURSOR", "DEF", "EXIT", "FORMAT", "FREE", "LIST", "RENUM", "SAY", "SETFORMAT",
                          "SYSTEM", "print"})
        EXPECT_FALSE(COMMAND_KEYWORDS.contains(w)) << w;
    // Every other statement word is a command word.
    for (auto w : COMMAND_KEYWORDS) {
        // These two are accepted as command words without being required to belong to the Command
        // kind.
        if (w != "DATE$" && w != "TIME$") {
            EXPECT_TRUE(TOKEN_TYPES.COMMAND.contains(w)) << w;
        }
    }
}

// The function set is empty, and looking a word up in it must still work and answer false.
TEST(UnsupportedWords, CommandsAndAnEmptyFunctionSet) {
    EXPECT_EQ(UNSUPPORTED_COMMANDS.size(), 6u);
    for (const char* w : {"CALL", "ERROR", "EXIT", "FORMAT", "FREE", "SETFORMAT"})
        EXPECT_TRUE(UNSUPPORTED_COMMANDS.contains(w)) << w;
    EXPECT_FALSE(UNSUPPORTED_COMMANDS.contains("DVM"));
    EXPECT_EQ(UNSUPPORTED_FUNCTIONS.size(), 0u);
    EXPECT_FALSE(UNSUPPORTED_FUNCTIONS.contains("DVM"));
    EXPECT_FALSE(UNSUPPORTED_FUNCTIONS.contains(""));
}

TEST(SharedConstants, HaveTheirValues) {
    EXPECT_EQ(PROGRAM_RAM_BASE, 257);
    EXPECT_DOUBLE_EQ(WATCH_QUIET_SECONDS, 0.3);
    EXPECT_DOUBLE_EQ(WATCH_MAX_DELAY_SECONDS, 1.5);
}

// Words match in either case, and known words come before the variable patterns. A numeric
// variable is one letter with at most one digit, so A1 passes while AB and A12 are Unknown. FN
// followed by letters is a user function, but a final $ wins, making FNA$ a string variable. TAB
// sits in the KEYWORD_FUNCTION set and is still reported as Function; FN alone is reported as
// KeywordFunction.
TEST(GetTokenType, ClassifiesTokens) {
    // A lone quote counts as a String because it is both the first and the last character. With no
    // closing quote the text is Unknown, unless it ends in $, which makes it a StringVar.
    const std::pair<Token, TokenKind> cases[] = {
        {std::string("PRINT"), TokenKind::Command},
        {std::string("print"), TokenKind::Command},
        {std::string("Print"), TokenKind::Command},
        {std::string("?"), TokenKind::Command},
        {std::string("RANDOMIZE"), TokenKind::Command},
        {std::string("pi"), TokenKind::Constants},
        {std::string("EU"), TokenKind::Constants},
        {std::string("<>"), TokenKind::Operator},
        {std::string("%"), TokenKind::Operator},
        {std::string("AND"), TokenKind::Operator},
        {std::string("not"), TokenKind::Operator},
        {std::string("TAB"), TokenKind::Function},
        {std::string("spc"), TokenKind::Function},
        {std::string("LDE"), TokenKind::Function},
        {std::string("left$"), TokenKind::Function},
        {std::string("FN"), TokenKind::KeywordFunction},
        {std::string("FNAB"), TokenKind::UserFunction},
        {std::string("fnx"), TokenKind::UserFunction},
        {std::string("FNA1"), TokenKind::Unknown},
        {std::string("FNA$"), TokenKind::StringVar},
        {std::string("A"), TokenKind::NumericVar},
        {std::string("E"), TokenKind::NumericVar},
        {std::string("A1"), TokenKind::NumericVar},
        {std::string("\xC5\xBD"), TokenKind::NumericVar},        // a non-ASCII letter
        {std::string("B\xC2\xB2"), TokenKind::NumericVar},       // superscript two is a digit
        {std::string("AB"), TokenKind::Unknown},
        {std::string("ABC"), TokenKind::Unknown},
        {std::string("A12"), TokenKind::Unknown},
        {std::string("1A"), TokenKind::Unknown},
        {std::string("AB$"), TokenKind::StringVar},
        {std::string("NAME$"), TokenKind::StringVar},
        {std::string("ERROR"), TokenKind::Unknown},
        {std::string("("), TokenKind::Unknown},
        {std::string(")"), TokenKind::Unknown},
        {std::string(":"), TokenKind::Unknown},
        {std::string(","), TokenKind::Unknown},
        {std::string(""), TokenKind::Unknown},
        {IntToken{12, {}}, TokenKind::Number},
        {IntToken{0, "123456789012345678901234567890"}, TokenKind::Number},
        {1.5, TokenKind::Number},
        {std::string("\"HELLO\""), TokenKind::String},
        {std::string("\""), TokenKind::String},
        {std::string("\"ABC"), TokenKind::Unknown},
        {std::string("\"ABC$"), TokenKind::StringVar},
    };
    for (const auto& [token, kind] : cases) {
        // A number token holds no string, and std::get would throw on it, so failures show a fixed
        // label.
        const std::string shown = std::holds_alternative<std::string>(token) ? std::get<std::string>(token) : "<number>";
        // Comparing names makes a failure print words in place of enum values.
        EXPECT_EQ(token_kind_name(get_token_type(token)), token_kind_name(kind)) << shown;
    }
    EXPECT_EQ(get_token_type("print"), TokenKind::Command);
}

TEST(TokenKinds, NamesAndParenthesisSet) {
    const std::pair<TokenKind, const char*> names[] = {
        {TokenKind::Operator, "OPERATOR"},       {TokenKind::Command, "COMMAND"},
        {TokenKind::Function, "FUNCTION"},       {TokenKind::Constants, "CONSTANTS"},
        {TokenKind::KeywordFunction, "KEYWORD_FUNCTION"}, {TokenKind::Number, "NUMBER"},
        {TokenKind::String, "STRING"},           {TokenKind::UserFunction, "USER_FUNCTION"},
        {TokenKind::StringVar, "STRING_VAR"},    {TokenKind::NumericVar, "NUMERIC_VAR"},
        {TokenKind::Unknown, "UNKNOWN"},
    };
    int attached = 0;
    for (auto [kind, name] : names) {
        EXPECT_EQ(token_kind_name(kind), name);
        // The bool adds 0 or 1. A total of four, with the four kinds confirmed below, proves that
        // the other seven are false.
        attached += attaches_parenthesis(kind);
    }
    EXPECT_EQ(attached, 4);
    EXPECT_TRUE(attaches_parenthesis(TokenKind::Function));
    EXPECT_TRUE(attaches_parenthesis(TokenKind::UserFunction));
    EXPECT_TRUE(attaches_parenthesis(TokenKind::StringVar));
    EXPECT_TRUE(attaches_parenthesis(TokenKind::NumericVar));
    EXPECT_FALSE(attaches_parenthesis(TokenKind::KeywordFunction));
}
