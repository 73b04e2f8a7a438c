/*
 * Checks how BASIC program text turns into lines of typed tokens and how those lines are written
 * back. Text goes through text_to_lines, which yields lines with an optional number and a token
 * list; to_text, or detokenize_line for a bare list, turns them into text with uniform spacing.
 * Token lists are mostly compared through token_text. Further tests take read_text_lines, which
 * keeps the source words beside the parsed line, and two searches over UTF-32 text. The tests
 * share no state, so their order does not matter.
 */
#include "language/basic_line.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tolvan;

namespace {

// These three builders fix the kind of a token in the tables. Int leaves the digits empty, the
// form of an integer that fits in 64 bits; a larger expected one is written out as IntToken with
// digits.
Token S(const char* s) { return std::string(s); }
Token Int(std::int64_t v) { return IntToken{v, {}}; }
Token Dbl(double v) { return v; }

// Tags each token with its kind, so that the text 5 and the integer 5 differ here although both
// would be written alike. get_if yields null for another kind, so the last branch takes what is
// neither text nor integer.
std::string token_text(const TokenList& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (auto s = std::get_if<std::string>(&t)) out += "S[" + *s + "] ";
        else if (auto i = std::get_if<IntToken>(&t)) out += "Int[" + (i->is_big() ? i->digits : std::to_string(i->value)) + "] ";
        else out += "Dbl[" + token_to_text(t) + "] ";
    }
    return out;
}

struct LineCase {
    const char* text;
    std::optional<std::int64_t> number;
    TokenList tokens;
    const char* round_trip;  // to_text, or the statement text for a line without number
};

}  // namespace

// The last column is often not the input: blanks are normalized, %C000 comes back as 12*4096 =
// 49152, and => is written >=. A question mark becomes PRINT in a numbered line but stays in one
// without number. After REM the rest of the line is one token, trailing blanks included. Numbers
// may touch, so 1.2.3 reads as 1.2 and .3.
TEST(TextToLines, TokenizesAndWritesBackOneLine) {
    const std::optional<std::int64_t> none;
    const LineCase cases[] = {
        {"10 PRINT 2+2", 10, {S("PRINT"), Int(2), S("+"), Int(2)}, "10 PRINT 2 + 2"},
        {"PRINT 2+2", none, {S("PRINT"), Int(2), S("+"), Int(2)}, "PRINT 2 + 2"},
        {"  20   print a$;", 20, {S("print"), S("a$"), S(";")}, "20 print a$;"},
        {"10 ? 5", 10, {S("PRINT"), Int(5)}, "10 PRINT 5"},
        {"? 5", none, {S("?"), Int(5)}, "? 5"},
        {"10 REM ?", 10, {S("REM"), S("?")}, "10 REM ?"},
        {"10 rem Hello  ", 10, {S("REM"), S("Hello  ")}, "10 REM Hello  "},
        {"10 REM", 10, {S("REM"), S("")}, "10 REM "},
        {"10 PRINT 1:REM X", 10, {S("PRINT"), Int(1), S(":"), S("REM"), S("X")}, "10 PRINT 1:REM X"},
        {"10 A=1: REM X", 10, {S("A"), S("="), Int(1), S(":"), S("REM"), S("X")}, "10 A = 1:REM X"},
        {"10 REMARK", 10, {S("REMARK")}, "10 REMARK"},
        {"10 X_REM", 10, {S("X_REM")}, "10 X_REM"},
        {"10 IF A< =B THEN 20", 10, {S("IF"), S("A"), S("<="), S("B"), S("THEN"), Int(20)}, "10 IF A <= B THEN 20"},
        {"10 IF A=>B", 10, {S("IF"), S("A"), S(">="), S("B")}, "10 IF A >= B"},
        {"10 IF A=\t<B", 10, {S("IF"), S("A"), S("<="), S("B")}, "10 IF A <= B"},
        {"10 IF A> <B", 10, {S("IF"), S("A"), S("<>"), S("B")}, "10 IF A <> B"},
        {"10 POKE % C000,1", 10, {S("POKE"), Int(49152), S(","), Int(1)}, "10 POKE 49152, 1"},
        {"10 X=%ff", 10, {S("X"), S("="), Int(255)}, "10 X = 255"},
        {"10 X=.5", 10, {S("X"), S("="), Dbl(0.5)}, "10 X = 0.5"},
        {"10 X=1E3", 10, {S("X"), S("="), Dbl(1000.0)}, "10 X = 1000.0"},
        {"10 X=1E-5", 10, {S("X"), S("="), Dbl(1e-05)}, "10 X = 1e-05"},
        {"10 X=1e16", 10, {S("X"), S("="), Dbl(1e16)}, "10 X = 1e+16"},
        {"10 X=007", 10, {S("X"), S("="), Int(7)}, "10 X = 7"},
        {"10 X=1.", 10, {S("X"), S("="), Int(1)}, "10 X = 1"},
        {"10 X=1.2.3", 10, {S("X"), S("="), Dbl(1.2), Dbl(0.3)}, "10 X = 1.2 0.3"},
        {"10 X=2E", 10, {S("X"), S("="), Int(2), S("E")}, "10 X = 2 E"},
        {"10 X=-5", 10, {S("X"), S("="), S("-"), Int(5)}, "10 X = - 5"},
        {"10 A=1:B=2", 10, {S("A"), S("="), Int(1), S(":"), S("B"), S("="), Int(2)}, "10 A = 1:B = 2"},
        {"10 PRINT A;B,C", 10, {S("PRINT"), S("A"), S(";"), S("B"), S(","), S("C")}, "10 PRINT A; B, C"},
        {"10 PRINT \"A\"\"B\"", 10, {S("PRINT"), S("\"A\""), S("\"B\"")}, "10 PRINT \"A\" \"B\""},
        {"10 DIM A(5)", 10, {S("DIM"), S("A"), S("("), Int(5), S(")")}, "10 DIM A(5)"},
        {"10 DIM AB(5)", 10, {S("DIM"), S("AB"), S("("), Int(5), S(")")}, "10 DIM AB (5)"},
        {"10 PRINT LEN(A$)", 10, {S("PRINT"), S("LEN"), S("("), S("A$"), S(")")}, "10 PRINT LEN(A$)"},
        {"10 Y=FNAB(1)", 10, {S("Y"), S("="), S("FNAB"), S("("), Int(1), S(")")}, "10 Y = FNAB(1)"},
        {"10 PRINT TAB(5)", 10, {S("PRINT"), S("TAB"), S("("), Int(5), S(")")}, "10 PRINT TAB(5)"},
        {"10PRINT", none, {Int(10), S("PRINT")}, "10 PRINT"},
        {"10\tPRINT 5", none, {Int(10), S("PRINT"), Int(5)}, "10 PRINT 5"},
        {"10", 10, {}, "10 "},
        {"10 ", 10, {}, "10 "},
        {"0010 END", 10, {S("END")}, "10 END"},
        {"10 PRINT A#", 10, {S("PRINT"), S("A")}, "10 PRINT A"},
        {"10 PRINT \"HI  ", 10, {S("PRINT"), S("\"HI")}, "10 PRINT \"HI"},
        {"10 DATA 1,HELLO WORLD", 10, {S("DATA"), Int(1), S(","), S("HELLO"), S("WORLD")}, "10 DATA 1, HELLO WORLD"},
        {"10 PRINT 'x' [&!] \\ \xC5\xA1", 10, {S("PRINT"), S("x")}, "10 PRINT x"},
        {"10 A=B|C", 10, {S("A"), S("="), S("B"), S("|"), S("C")}, "10 A = B | C"},
        // Unicode digits are decimal digits, in the line number and in numbers.
        {"\xD9\xA1\xD9\xA0 X=\xD9\xA3", 10, {S("X"), S("="), Int(3)}, "10 X = 3"},
        // Only a plain blank separates the line number.
        {"10\xC2\xA0PRINT", none, {Int(10), S("PRINT")}, "10 PRINT"},
    };
    for (const auto& c : cases) {
        const auto lines = text_to_lines(c.text);
        // The test must stop here on a wrong count, because lines[0] is read next and would not
        // exist for an empty result.
        ASSERT_EQ(lines.size(), 1u) << c.text;
        const TolvanBasicLine& line = lines[0];
        EXPECT_EQ(line.line_number, c.number) << c.text;
        EXPECT_EQ(token_text(line.tokens), token_text(c.tokens)) << c.text;
        EXPECT_EQ(line.to_text(), c.round_trip) << c.text;
        EXPECT_FALSE(line.raw_line.has_value());
    }
}

// Between quotes nothing is rewritten: A<  >B keeps its blanks, although the same signs outside
// would join to <>. An unclosed literal runs to the end of the line and takes a REM inside it
// along. In the last row REM stands between two quotes yet outside a literal, so it starts a
// remark.
TEST(TextToLines, StringLiteralsAreKeptAsTyped) {
    const LineCase cases[] = {
        {"10 PRINT \"DO NOT REM\"", 10, {S("PRINT"), S("\"DO NOT REM\"")}, "10 PRINT \"DO NOT REM\""},
        {"10 PRINT \"A<  >B\";\"X = > Y\"", 10, {S("PRINT"), S("\"A<  >B\""), S(";"), S("\"X = > Y\"")},
         "10 PRINT \"A<  >B\"; \"X = > Y\""},
        {"10 PRINT \"% FF\"", 10, {S("PRINT"), S("\"% FF\"")}, "10 PRINT \"% FF\""},
        {"10 PRINT \"a\" REM b", 10, {S("PRINT"), S("\"a\""), S("REM"), S("b")}, "10 PRINT \"a\" REM b"},
        {"10 PRINT \"open REM here", 10, {S("PRINT"), S("\"open REM here")}, "10 PRINT \"open REM here"},
        {"10 PRINT \"a\"REM\"b", 10, {S("PRINT"), S("\"a\""), S("REM"), S("\"b")}, "10 PRINT \"a\" REM \"b"},
    };
    for (const auto& c : cases) {
        const auto lines = text_to_lines(c.text);
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].line_number, c.number) << c.text;
        EXPECT_EQ(token_text(lines[0].tokens), token_text(c.tokens)) << c.text;
        EXPECT_EQ(lines[0].to_text(), c.round_trip) << c.text;
    }
}

TEST(TextToLines, SplitsAtEveryLineBreakKind) {
    const char* breaks[] = {"\n", "\r", "\r\n", "\v", "\f", "\x1c", "\x1d", "\x1e",
                            "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    for (const char* br : breaks) {
        // The break also follows the second line, so a size of 2 shows that a closing break opens
        // no third line.
        const std::string text = std::string("10 A=1") + br + "20 B=2" + br;
        const auto lines = text_to_lines(text);
        ASSERT_EQ(lines.size(), 2u) << text;
        EXPECT_EQ(lines[0].line_number, 10);
        EXPECT_EQ(lines[1].line_number, 20);
        EXPECT_EQ(lines[1].to_text(), "20 B = 2");
    }
    // CR LF is one break: no blank line comes between, and blank lines give nothing anyway.
    EXPECT_EQ(text_to_lines("10 A\r\n\r\n \t\n20 B").size(), 2u);
}

TEST(TextToLines, EmptyAndBlankTextsGiveNoLines) {
    for (const char* text : {"", "   ", "\n\n", " \t \r\n \xE3\x80\x80 \n"}) EXPECT_TRUE(text_to_lines(text).empty()) << text;
}

// The parser neither sorts nor replaces: 5 stays behind both lines numbered 10, and the second 10
// does not overwrite the first.
TEST(TextToLines, KeepsLinesWithEqualNumbersInTextOrder) {
    const auto lines = text_to_lines("10 A=1\n10 B=2\n5 C=3");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].to_text(), "10 A = 1");
    EXPECT_EQ(lines[1].to_text(), "10 B = 2");
    EXPECT_EQ(lines[2].to_text(), "5 C = 3");
}

// An integer too large for 64 bits is kept as decimal digits, whatever its notation: eighteen hex
// F are 2^72 - 1, or 4722366482869645213695. The tokens are X, =, the decimal number, + and the
// hex number, hence the indexes 2 and 4.
TEST(TextToLines, HugeNumbersKeepTheirDigits) {
    const auto lines = text_to_lines("10 X=123456789012345678901234567890+%FFFFFFFFFFFFFFFFFF");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].tokens.size(), 5u);
    const auto& big = std::get<IntToken>(lines[0].tokens[2]);
    EXPECT_EQ(big.digits, "123456789012345678901234567890");
    const auto& hex = std::get<IntToken>(lines[0].tokens[4]);
    EXPECT_EQ(hex.digits, "4722366482869645213695");
    EXPECT_EQ(lines[0].to_text(), "10 X = 123456789012345678901234567890 + 4722366482869645213695");
    // The largest 64-bit value still fits; one more does not.
    const auto fits = text_to_lines("X=9223372036854775807");
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ(std::get<IntToken>(fits[0].tokens[2]), (IntToken{std::numeric_limits<std::int64_t>::max(), {}}));
    const auto over = text_to_lines("X=9223372036854775808");
    EXPECT_EQ(std::get<IntToken>(over[0].tokens[2]).digits, "9223372036854775808");
    EXPECT_EQ(std::get<double>(text_to_lines("X=1e999")[0].tokens[2]), std::numeric_limits<double>::infinity());
}

// Leading digits that are too large for a line number are not lost: they become the first token of
// a line without number. The limit is that of integer tokens, so 2^63 - 1 is still accepted.
TEST(TextToLines, ALineNumberBeyond64BitsMakesAnUnnumberedLine) {
    const auto lines = text_to_lines("99999999999999999999 PRINT 1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].line_number.has_value());
    EXPECT_EQ(token_text(lines[0].tokens), token_text({IntToken{0, "99999999999999999999"}, S("PRINT"), Int(1)}));
    const auto max = text_to_lines("9223372036854775807 END");
    EXPECT_EQ(max[0].line_number, std::numeric_limits<std::int64_t>::max());
}

// An opening parenthesis joins a one-letter name or A$, but FN and PRINT keep a blank before it. A
// comma has a blank behind it, a colon has none. An empty or blank text token suppresses the added
// blanks around it, so PRINT, an empty text and A give PRINTA. After REM a blank follows even
// before an empty text or a colon.
TEST(DetokenizeLine, SpacingRules) {
    struct Case {
        TokenList tokens;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{S("PRINT")}, "PRINT"},
        {{S("A"), S("("), Int(1), S(","), Int(2), S(")")}, "A(1, 2)"},
        {{S("A$"), S("("), Int(1), S(")")}, "A$(1)"},
        {{S("X"), S("="), S("FN"), S("("), Int(1), S(")")}, "X = FN (1)"},
        {{S("PRINT"), S("("), Int(1), S(")")}, "PRINT (1)"},
        {{S("GOTO"), Int(10), S(":"), S("END")}, "GOTO 10:END"},
        {{S("PRINT"), S(""), S("A")}, "PRINTA"},
        {{S("PRINT"), S("  "), S("A")}, "PRINT  A"},
        {{S("rem"), S("")}, "rem "},
        {{S("REM"), S(":")}, "REM :"},
        {{S("("), S("REM"), S("x")}, "(REM x"},
        {{S("PRINT"), Dbl(2.5), IntToken{-3, {}}, Dbl(-0.0)}, "PRINT 2.5 -3 -0.0"},
        {{S("X"), S("="), Dbl(1e22)}, "X = 1e+22"},
    };
    for (const auto& c : cases) EXPECT_EQ(detokenize_line(c.tokens), c.text) << c.text;
}

TEST(TolvanBasicLine, ToTextWritesNumberBlankStatement) {
    EXPECT_EQ(TolvanBasicLine(65535, {S("END")}).to_text(), "65535 END");
    EXPECT_EQ(TolvanBasicLine(0, {}).to_text(), "0 ");
    EXPECT_EQ(TolvanBasicLine(std::nullopt, {S("RUN")}).to_text(), "RUN");
}

// The digits column depends on how the number is set off, not on its size: twenty nines keep their
// word although line_number is empty, while in 10X no blank follows the digits, so they stay in
// the statement.
TEST(ReadTextLines, KeepsEachLinesNumberWordAndStatementBesideItsRecord) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;  // "number|digits|statement|tokens" per line
    };
    const Case cases[] = {
        {"10 PRINT 1", {"10|10|PRINT 1|S[PRINT] Int[1] "}},
        {"  99999999999999999999 END", {"-|99999999999999999999|END|Int[99999999999999999999] S[END] "}},
        {"PRINT", {"-||PRINT|S[PRINT] "}},
        {"10", {"10|10||"}},
        {"10X Y", {"-||10X Y|Int[10] S[X] S[Y] "}},
        {"10 A\v 20 B\n", {"10|10|A|S[A] ", "20|20|B|S[B] "}},
        {" \t ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const TextLineParts& p : read_text_lines(c.text))
            got.push_back((p.line.line_number ? std::to_string(*p.line.line_number) : std::string("-")) + "|" +
                          p.number_digits + "|" + p.statement + "|" + token_text(p.line.tokens));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

// Positions count UTF-32 characters from 0: in the first row the quoted REM at 7 is passed over
// and the match is the rem at 14. An underscore beside the word makes it part of a longer one, a
// period does not.
TEST(FindWordOutsideLiterals, WholeWordsInAnyCaseOutsideStringLiterals) {
    const std::pair<const char32_t*, std::size_t> cases[] = {
        {U"PRINT \"REM\" : rem x", 14},
        {U"PRINT \"open REM", std::u32string::npos},
        {U"REMARK", std::u32string::npos},
        {U"X_REM", std::u32string::npos},
        {U"A.Rem", 2},
        {U"\u010DREM", std::u32string::npos},  // a letter with a diacritic is part of the word
        {U"", std::u32string::npos},
    };
    for (const auto& [text, at] : cases) EXPECT_EQ(find_word_outside_literals(text, "REM"), at);
}

// Split pairs such as > < and a hex number with a blank after the % are matched whole, so they
// drop nothing. In % g no hex digit follows, and the % itself is reported. Characters inside a
// literal, even an unclosed one, belong to it.
TEST(FirstDroppedCharacter, IsTheFirstCharacterNoTokenMatches) {
    const std::pair<const char32_t*, std::optional<char32_t>> cases[] = {
        {U"PRINT 1 # 2 ! 3", U'#'},
        {U"A = 1 > < 2 = > 3 : B = % ff", std::nullopt},
        {U"PRINT \"#\" ; \"!", std::nullopt},
        {U"  \t", std::nullopt},
        {U"X\u00e9", U'\u00e9'},
        {U"% g", U'%'},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(first_dropped_character(code), expected);
}
