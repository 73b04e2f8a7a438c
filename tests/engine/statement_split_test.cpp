// Cutting lines into statements, DATA parts and arguments, and finding the
// ELSE of an IF.
#include <gtest/gtest.h>

#include "engine/interpreter.h"
#include "engine/support/test_host.h"
#include "language/basic_line.h"

namespace tolvan {
namespace {

using test::tokenize;

// The statements as texts, items joined by "|".
std::vector<std::string> shapes(const StatementList& statements) {
    std::vector<std::string> out;
    for (const TokenList& s : statements) {
        std::string text;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i) text += "|";
            // A number item and a word with the same text look alike in the result: IntToken 1 and
            // the string "1" both give "1". The comparison covers the cutting, not the item types.
            text += token_to_text(s[i]);
        }
        out.push_back(text);
    }
    return out;
}

// Some cases list their items by hand, to fix blank items, an unclosed literal or the text behind
// REM exactly, whatever the tokenizer would make of them.
struct SplitCase {
    TokenList tokens;
    std::vector<std::string> expected;
};

TEST(StatementSplitTest, LinesSplitIntoStatements) {
    // Once a statement begins with IF, the rest of the line stays in one piece, colons included,
    // because they belong to its branches. In a DATA statement REM and IF are plain items, in
    // either case of letters. The text behind REM is a single item, so its colon does not cut.
    // Empty statements between or around colons vanish.
    const SplitCase cases[] = {
        {tokenize("PRINT 1 : PRINT 2"), {"PRINT|1", "PRINT|2"}},
        {tokenize("PRINT 1 : : PRINT 2"), {"PRINT|1", "PRINT|2"}},
        {tokenize(": PRINT 1 :"), {"PRINT|1"}},
        {TokenList{std::string("A"), std::string("="), IntToken{1, {}}, std::string(":"), std::string("REM"),
                   std::string("X: Y")},
         {"A|=|1", "REM|X: Y"}},
        {TokenList{std::string("REM"), std::string("hello")}, {"REM|hello"}},
        {tokenize("IF A THEN PRINT 1 : PRINT 2 ELSE PRINT 3"), {"IF|A|THEN|PRINT|1|:|PRINT|2|ELSE|PRINT|3"}},
        {tokenize("DATA 1 , REM , 2 : PRINT 3"), {"DATA|1|,|REM|,|2", "PRINT|3"}},
        {tokenize("data 1 , if : PRINT 3"), {"data|1|,|if", "PRINT|3"}},
        // An open string literal ending in ":" ends its statement without the colon.
        {TokenList{std::string("PRINT"), std::string("\"AB:"), std::string("X")}, {"PRINT|\"AB", "X"}},
        // Blank items belong to no statement.
        {TokenList{std::string("PRINT"), std::string("  "), IntToken{1, {}}, std::string(""), std::string(":"),
                   std::string(" ")},
         {"PRINT|1"}},
        {TokenList{}, {}},
    };
    for (const SplitCase& c : cases) {
        // The guard is for the case without items, whose expected list is empty and has no
        // front().
        EXPECT_EQ(shapes(TolvanInterpreter::split_line_into_commands(c.tokens)), c.expected)
            << (c.expected.empty() ? std::string("(empty)") : c.expected.front());
    }
    // IF, A, THEN, PRINT, 1, the colon, PRINT, 2, ELSE, PRINT and 3 make 11 items, all in the
    // first statement.
    const TokenList if_line = tokenize("IF A THEN PRINT 1 : PRINT 2 ELSE PRINT 3");
    EXPECT_EQ(TolvanInterpreter::split_line_into_commands(if_line).front().size(), 11u);
}

TEST(StatementSplitTest, ColonPartsForDataHaveNoIfOrDataRule) {
    // Unlike the splitter above, this one cuts an IF line at its colon, lets REM open a new part
    // inside DATA, and keeps a blank item. Swapping the two functions would change which DATA
    // values are found.
    const SplitCase cases[] = {
        {tokenize("PRINT 1 : DATA 5"), {"PRINT|1", "DATA|5"}},
        {tokenize("IF X THEN DATA 5 : DATA 6"), {"IF|X|THEN|DATA|5", "DATA|6"}},
        {TokenList{std::string("DATA"), IntToken{1, {}}, std::string("REM"), std::string("DATA 5")},
         {"DATA|1", "REM|DATA 5"}},
        {TokenList{std::string("DATA"), std::string(" "), std::string(":")}, {"DATA| "}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(shapes(TolvanInterpreter::split_commands_by_colon(c.tokens)), c.expected) << c.expected.front();
}

// Only separators at depth 0 cut, so the comma in A(1,2) stays. Empty arguments are dropped, not
// returned as empty lists: "1 ; ; 2" gives two, and a caller can't tell that one was left out. In
// the last case the depth is -1 at the first comma and 0 again at the second.
TEST(StatementSplitTest, ArgumentsSplitOutsideParentheses) {
    EXPECT_EQ(shapes(TolvanInterpreter::split_args_by_delimiter(tokenize("A ( 1 , 2 ) , B"), ",")),
              (std::vector<std::string>{"A|(|1|,|2|)", "B"}));
    EXPECT_EQ(shapes(TolvanInterpreter::split_args_by_delimiter(tokenize("1 ; ; 2"), ";")),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(shapes(TolvanInterpreter::split_args_by_delimiter(tokenize(", 1 ,"), ",")),
              (std::vector<std::string>{"1"}));
    // After an unmatched ")" separators do not split until the depth is back at 0.
    EXPECT_EQ(shapes(TolvanInterpreter::split_args_by_delimiter(tokenize("1 ) , 2 ( , 3"), ",")),
              (std::vector<std::string>{"1|)|,|2|(", "3"}));
}

TEST(StatementSplitTest, OwnElseSkipsTheElseOfAnInnerIf) {
    // The list begins behind the THEN of the outer IF. The inner IF at 0 claims the ELSE at 4,
    // which leaves the one at 6 for the outer IF.
    EXPECT_EQ(TolvanInterpreter::find_own_else_index(tokenize("IF B THEN X ELSE Y ELSE Z")), 6u);
    EXPECT_EQ(TolvanInterpreter::find_own_else_index(tokenize("X else Y")), 1u);
    EXPECT_EQ(TolvanInterpreter::find_own_else_index(tokenize("X")), std::nullopt);
    EXPECT_EQ(TolvanInterpreter::find_own_else_index(TokenList{}), std::nullopt);
}

TEST(StatementSplitTest, AssignmentWithoutLetNeedsANonKeywordAndAnEqualsItem) {
    struct Case {
        std::string_view word;
        std::string_view statement;
        bool assignment;
    };
    // Two conditions must hold: the first word is no keyword, and an item that is exactly "="
    // follows somewhere, not necessarily next, as "SAY X = 1" shows. "<=" is one item and does not
    // count.
    const Case cases[] = {
        {"A", "A = 1", true},
        {"SAY", "SAY X = 1", true},        // SAY is no statement keyword
        {"CURSOR", "CURSOR = 3", true},
        {"PRINT", "PRINT X = 1", false},
        {"?", "? X = 1", false},
        {"LET", "LET A = 1", false},        // LET has its own route
        {"A", "A 1", false},
        {"A", "A <= 1", false},             // only a lone "=" item counts
        {"", "5 = 3", true},                // a number is no keyword
    };
    for (const Case& c : cases)
        EXPECT_EQ(TolvanInterpreter::is_assignment_without_let(c.word, tokenize(c.statement)), c.assignment) << c.statement;
}

}  // namespace
}  // namespace tolvan
