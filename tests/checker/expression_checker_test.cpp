// The expression checker: grammar, kinds, folded constants, built-in
// arguments, what it records in the checker, and its shared helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/program_checker.h"
#include "checker/support/check_fixture.h"
#include "language/basic_line.h"
#include "language/lang.h"
#include "language/number_text.h"
#include "language/token_tables.h"

namespace tolvan {
namespace {

using Kind = ProgramChecker::Kind;

// The tokens of an expression as the tokenizer gives them in a program line.
TokenList tokens_of(std::string_view text) {
    // The "10 " makes the tokenizer see a program line; the number is kept apart from the tokens,
    // so the expression starts at the first one. The empty test guards front() when the text
    // yields no line.
    const auto lines = text_to_lines("10 " + std::string(text));
    return lines.empty() ? TokenList{} : lines.front().tokens;
}

// Writes the kind, then the folded constant, with "-" for whichever is unknown: 1 / 4 gives "n
// 0.25", X ^ 2 gives "n -", and a call of a user function gives "- -".
std::string describe(const ProgramChecker::ExprResult& r) {
    std::string out = r.kind == Kind::number ? "n" : r.kind == Kind::string ? "s" : "-";
    if (!r.constant) return out + " -";
    if (const double* d = std::get_if<double>(&*r.constant)) return out + " " + plain_number(*d);
    return out + " \"" + std::get<std::string>(*r.constant) + "\"";
}

// One checker with one line under check.
class ExprCheck {
public:
    // cur has to be set before expr() runs, since a finding takes its line number and row from the
    // line under check. It points into this same object, so a copy of an ExprCheck would still
    // refer to the line of the one it was copied from.
    ExprCheck() {
        line.number = 10;
        line.row = 1;
        ck.cur = &line;
    }
    // "kind constant" of the result, or the findings joined with " / ".
    std::string run(const TokenList& tokens, Kind want = Kind::none, const std::set<std::string>& local = {}) {
        const auto r = ck.expr(tokens, want, local);
        // A result together with a finding, or neither, breaks the contract of expr(). Both states
        // become texts that no test expects, so they show up as failures. Findings pile up in ck
        // across calls, so a second run on the same object would report the first one's finding
        // again; use a new ExprCheck for each expression.
        if (r) return ck.issues.empty() ? describe(*r) : "finding with a result";
        std::string out;
        for (const CheckIssue& issue : ck.issues) out += (out.empty() ? "" : " / ") + issue.message;
        return out.empty() ? "no result and no finding" : out;
    }
    // Goes through the tokenizer; the overload above takes hand-built tokens for sequences that
    // source text would not produce.
    std::string run(std::string_view text, Kind want = Kind::none, const std::set<std::string>& local = {}) {
        return run(tokens_of(text), want, local);
    }
    // The key is the upper-cased name cut to two characters, followed by the name as written:
    // count gives "CO count".
    std::vector<std::string> uses() const {
        std::vector<std::string> out;
        for (const auto& u : ck.uses) out.push_back(u.key + " " + u.name);
        return out;
    }
    // Each index adds one slot with a comma after it, "-" where its value is not constant. Cx(1,
    // N, 2.5) gives "CX Cx [1.0,-,2.5,]", and empty parentheses give "[]".
    std::vector<std::string> array_refs() const {
        std::vector<std::string> out;
        for (const auto& a : ck.array_refs) {
            std::string s = a.key + " " + a.name + " [";
            for (const auto& c : a.consts) s += (c ? plain_number(*c) : std::string("-")) + ",";
            out.push_back(s + "]");
        }
        return out;
    }
    std::vector<std::string> fn_calls() const {
        std::vector<std::string> out;
        // A call must point at the line under check; any other pointer adds " elsewhere" and fails
        // the comparison.
        for (const auto& f : ck.fn_calls) out.push_back(f.key + " " + f.name + (f.line == &line ? "" : " elsewhere"));
        return out;
    }

    ProgramChecker ck;
    ProgramChecker::Line line;
};

// A new checker for each call keeps findings and recorded names of one expression out of the next.
std::string check(std::string_view text, Kind want = Kind::none) { return ExprCheck().run(text, want); }

class ExpressionCheckerTest : public ::testing::Test {
protected:
    // The expected messages are English literals, so the language is set before each test.
    void SetUp() override { set_language("en"); }
};

struct ExprCase {
    const char* text;
    const char* expected;
};

void expect_all(std::initializer_list<ExprCase> cases) {
    for (const ExprCase& c : cases) EXPECT_EQ(check(c.text), c.expected) << c.text;
}

// An operand that is missing at the end of the tokens is worded differently from a wrong token:
// "(1" and "(1 2" get different findings. Words are quoted as typed ('not'), numbers as they are
// displayed (1E16 as '1e+16'). NOT stands above the comparisons, so it is refused as an operand of
// + or =. Comparisons chain, accept mixed kinds and give a number without a folded value. A string
// without its closing quote is still a string.
TEST_F(ExpressionCheckerTest, Grammar) {
    expect_all({
        {"", "Unexpected end of expression."},
        {"(1", "Unexpected end of expression."},
        {"-", "Unexpected end of expression."},
        {"1 +", "Unexpected end of expression."},
        {"1 2", "Syntax error: unexpected '2'."},
        {"1 2.5", "Syntax error: unexpected '2.5'."},
        {"1 1E16", "Syntax error: unexpected '1e+16'."},
        {"(1 2", "Expected ')', found '2' after parenthesized expression."},
        {"(1 A", "Expected ')', found 'A' after parenthesized expression."},
        {"1)", "Syntax error: unexpected ')'."},
        {")", "Syntax error: unexpected ')'."},
        {"NOT 1 = 2", "n -"},
        {"NOT NOT X", "n -"},
        {"not x and y or z", "n -"},
        {"1 + NOT 0", "Syntax error: unexpected 'NOT'."},
        {"1 = not 0", "Syntax error: unexpected 'not'."},
        {"A$ = 5", "n -"},
        {"1 < 2 < 3", "n -"},
        {"A = B = C", "n -"},
        {"\"A\" <> B$", "n -"},
        {"- - 3", "n 3.0"},
        {"-+3", "n -3.0"},
        {"+A$", "Type mismatch: a number is expected."},
        {"TO", "Syntax error: unexpected 'TO'."},
        {"to", "Syntax error: unexpected 'to'."},
        {"X + THEN", "Syntax error: unexpected 'THEN'."},
        {"pi", "n 3.141592653589793"},
        {"Pi", "n 3.141592653589793"},
        {"eu", "n 2.718281828459045"},
        {"Pi$", "s -"},
        {"\"ABC", "s \"ABC\""},
        {"\"", "s \"\""},
        {"\"\"", "s \"\""},
        {"\"A\"", "s \"A\""},
    });
}

// Only + has the message for mixed kinds, as it alone takes strings too; the other operators
// simply ask for a number. Division needs just a constant zero on the right, so X / (2 - 2) is
// reported with X unknown. The kind check comes first: A$ / 0 is a type mismatch. Overflow is no
// finding: 1E308 * 10 folds to inf.
TEST_F(ExpressionCheckerTest, KindsOfOperators) {
    expect_all({
        {"A$ + 1", "Type mismatch: a string and a number cannot be combined."},
        {"1 + A$", "Type mismatch: a string and a number cannot be combined."},
        {"A$ - B$", "Type mismatch: a number is expected."},
        {"-A$", "Type mismatch: a number is expected."},
        {"A$ * 2", "Type mismatch: a number is expected."},
        {"2 ^ A$", "Type mismatch: a number is expected."},
        {"A$ OR 1", "Type mismatch: a number is expected."},
        {"1 AND A$", "Type mismatch: a number is expected."},
        {"NOT A$", "Type mismatch: a number is expected."},
        {"A$ + B$", "s -"},
        {"\"A\" + \"B\"", "s \"AB\""},
        {"\"A\" + B$ + \"C\"", "s -"},
        {"X / 0", "Division by zero."},
        {"X / (2 - 2)", "Division by zero."},
        {"X / -0", "Division by zero."},
        {"A$ / 0", "Type mismatch: a number is expected."},
        {"1 / 4", "n 0.25"},
        {"7 - 2 * 3", "n 1.0"},
        {"(7 - 2) * 3", "n 15.0"},
        {"1E308 * 10", "n inf"},
    });
}

// Powers group from the left and the sign binds tighter: 2^3^2 is 8^2 = 64, not 512, and -2^2 is
// (-2)^2 = 4. Where finite operands have no finite real result, as in 0 ^ -1 or 10 ^ 400, the
// constant is dropped without a finding, while 1E400 ^ 2 starts from inf and stays inf.
TEST_F(ExpressionCheckerTest, Powers) {
    expect_all({
        {"2^3^2", "n 64.0"},
        {"-2^2", "n 4.0"},
        {"2^-1", "n 0.5"},
        {"(-8) ^ (1/3)", "n -"},
        {"0 ^ -1", "n -"},
        {"10 ^ 400", "n -"},
        {"(-8) ^ 0", "n 1.0"},
        {"0 ^ 0", "n 1.0"},
        {"(-2) ^ 3", "n -8.0"},
        {"X ^ 2", "n -"},
        {"1E400 ^ 2", "n inf"},
    });
}

TEST_F(ExpressionCheckerTest, BuiltInFunctions) {
    expect_all({
        {"CHR$(256)", "The argument for CHR$ must be in the range 0-255."},
        {"CHR$(255.5)", "The argument for CHR$ must be in the range 0-255."},
        {"CHR$(-0.5)", "The argument for CHR$ must be in the range 0-255."},
        {"CHR$(0.5)", "s -"},
        {"CHR$(255)", "s -"},
        {"PEEK(65535.9)", "n -"},
        {"PEEK(-0.5)", "n -"},
        {"PEEK(-1)", "The address must be an integer in the range 0-65535."},
        {"PEEK(65536)", "The address must be an integer in the range 0-65535."},
        {"PEEK(1E400)", "The address must be an integer in the range 0-65535."},
        {"PEEK(1E400 - 1E400)", "The address must be an integer in the range 0-65535."},
        {"MID$(A$, 0)", "The start position for MID$ must be greater than 0."},
        {"MID$(A$, 0.5, 2)", "The start position for MID$ must be greater than 0."},
        {"MID$(A$, 2)", "s -"},
        {"MID$(A$, 2, 3)", "s -"},
        {"MID$(A$)", "Wrong number of arguments for function MID$."},
        {"MID$(A$, 1, 2, 3)", "Wrong number of arguments for function MID$."},
        {"LEN()", "Wrong number of arguments for function LEN."},
        {"LEFT$(A$)", "Wrong number of arguments for function LEFT$."},
        {"ASC(\"\")", "The argument for ASC cannot be an empty string."},
        {"ASC(\"A\")", "n -"},
        {"SQR(-1)", "The argument for SQR cannot be negative."},
        {"SQR(-X)", "n -"},
        {"LEN(5)", "Type mismatch: a string is expected."},
        {"LEFT$(5, 1)", "Type mismatch: a string is expected."},
        {"LEFT$(A$, B$)", "Type mismatch: a number is expected."},
        {"STR$(A$)", "Type mismatch: a number is expected."},
        {"RND", "Function RND requires parentheses and arguments (e.g., RND(...))."},
        {"rnd + 1", "Function RND requires parentheses and arguments (e.g., RND(...))."},
        {"LEN(A$", "Expected ')' at the end of the argument list for function 'LEN'."},
        {"LEN(A$ B$)", "Expected ')' at the end of the argument list for function 'LEN'."},
        {"TIME$", "s -"},
        {"time$ + DATE$ + KEY$", "s -"},
        {"POS + XPOS + YPOS + TIC + TIF", "n -"},
        {"TIME$()", "Syntax error: unexpected '('."},
        {"TEC(1)", "Unsupported function: TEC"},
        {"dvm(1)", "Unsupported function: DVM"},
        {"TEF", "Unsupported function: TEF"},
        {"LGD(2)", "Unsupported function: LGD"},
        {"HEX$(255) + INP$(1) + PEEK$(2) + RIGHT$(\"AB\", 1)", "s -"},
        {"INT(1) + RND(1) + ABS(1) + ATN(1) + COS(1) + DEG(1) + EXP(1) + LDE(1) + LOG(1)", "n -"},
        {"RAD(1) + SGN(1) + SIN(1) + TAN(1) + INP(1) + VAL(\"1\") + DEC(\"F\")", "n -"},
        {"LEN(CHR$(65))", "n -"},
    });
}

// The kind of a user function's result is unknown and takes that of the other operand: FNA(1) + A$
// is a string, FNA(1) + FNB(2) stays open. Written as one word without parentheses, FNA is a plain
// variable, but after a separate FN the parenthesis is required. Array lists may be empty or end
// in a comma; a function call needs exactly one argument.
TEST_F(ExpressionCheckerTest, UserFunctionsArraysAndVariables) {
    expect_all({
        {"FN A(1)", "- -"},
        {"FNA(1)", "- -"},
        {"FNA(1) + A$", "s -"},
        {"FNA(1) + 1", "n -"},
        {"FNA(1) + FNB(2)", "- -"},
        {"-FNA(1)", "- -"},
        {"FNA$(\"X\")", "- -"},
        {"FNA(1, 2)", "Expected ')' after argument for function 'FNA'."},
        {"FN A", "Expected '(' after function call 'FNA'."},
        {"FN A$(1)", "Syntax error: unexpected 'FN'."},
        {"FN", "Syntax error: unexpected 'FN'."},
        {"FNA()", "Syntax error: unexpected ')'."},
        {"FNA", "n -"},
        {"A()", "n -"},
        {"A(1,)", "n -"},
        {"B$(1, 2)", "s -"},
        {"A(1", "Expected ',' or ')' in array index list."},
        {"A(1 2)", "Expected ',' or ')' in array index list."},
        {"A(\"X\")", "Type mismatch: a number is expected."},
        {"A(", "Unexpected end of expression."},
        {"A1_B$", "s -"},
        {"_X", "n -"},
    });
}

// These token lists have the marker apart from its digits. A number after it keeps its value, here
// 31; digits held as a word, such as FG, give a number without a constant; nothing after it is an
// unfinished expression.
TEST_F(ExpressionCheckerTest, HexMarkerStandingAlone) {
    ExprCheck ck;
    EXPECT_EQ(ck.run(TokenList{std::string("%"), IntToken{31, {}}}), "n 31.0");
    EXPECT_EQ(ExprCheck().run(TokenList{std::string("%"), std::string("FG")}), "n -");
    EXPECT_EQ(ExprCheck().run(TokenList{std::string("%")}), "Unexpected end of expression.");
    EXPECT_EQ(check("%1F + 1"), "n 32.0");  // joined by the tokenizer
}

// The wanted kind applies to the final result, not to the operands, so A$ = B$ satisfies a wanted
// number. An unknown kind satisfies either wish.
TEST_F(ExpressionCheckerTest, WantedKind) {
    EXPECT_EQ(check("A$", Kind::number), "Type mismatch: a number is expected.");
    EXPECT_EQ(check("1", Kind::string), "Type mismatch: a string is expected.");
    EXPECT_EQ(check("FNA(1)", Kind::number), "- -");
    EXPECT_EQ(check("FNA(1)", Kind::string), "- -");
    EXPECT_EQ(check("1 + 1", Kind::number), "n 2.0");
    EXPECT_EQ(check("A$ = B$", Kind::number), "n -");
}

// 310 nines exceed the largest double, about 1.8E308, and become inf without a finding. A divisor
// that is not a number is not equal to zero, so it is not reported, while inf / 0 still is.
TEST_F(ExpressionCheckerTest, ExtremeNumbers) {
    EXPECT_EQ(check(std::string(310, '9')), "n inf");
    EXPECT_EQ(check("1E400"), "n inf");
    EXPECT_EQ(check("1E400 - 1E400"), "n nan");
    EXPECT_EQ(check("X / (1E400 - 1E400)"), "n -");
    EXPECT_EQ(check(std::string(310, '9') + " / 0"), "Division by zero.");
}

TEST_F(ExpressionCheckerTest, NestingDeeperThanTheInterpreterAllowsIsOneFinding) {
    const std::string too_deep = "Expressions or function calls are nested too deeply (more than 256 levels).";
    // close stays empty for prefix signs and NOT, which have no closing part.
    auto wrap = [](const std::string& open, int n, const std::string& inner, const std::string& close) {
        std::string s;
        for (int k = 0; k < n; ++k) s += open;
        s += inner;
        for (int k = 0; k < n; ++k) s += close;
        return s;
    };
    // 256 levels pass and 257 do not, whether the levels come from parentheses, signs, NOT, calls
    // or array indices. The 256 minus signs are an even number and cancel out to 1.0. A chain of
    // 5000 comparisons stays on one level, so its length does not count towards the limit.
    struct Deep {
        std::string text;
        std::string expected;
    } cases[] = {
        {wrap("(", 256, "1", ")"), "n 1.0"},
        {wrap("(", 257, "1", ")"), too_deep},
        {wrap("(", 5000, "1", ")"), too_deep},
        {wrap("-", 256, "1", ""), "n 1.0"},
        {wrap("- ", 257, "1", ""), too_deep},
        {wrap("NOT ", 300, "1", ""), too_deep},
        {wrap("FNA(", 300, "1", ")"), too_deep},
        {wrap("A(", 300, "1", ")"), too_deep},
        {wrap("ABS(", 300, "1", ")"), too_deep},
        {wrap("1 = ", 5000, "1", ""), "n -"},
    };
    // Texts run to some 20000 characters, so a failure shows just the first 12.
    for (const Deep& c : cases) EXPECT_EQ(check(c.text), c.expected) << c.text.substr(0, 12);
}

TEST_F(ExpressionCheckerTest, RecordsUsesArraysAndCallsBeforeAProblem) {
    ExprCheck a;
    EXPECT_EQ(a.run("A$ - B$"), "Type mismatch: a number is expected.");
    EXPECT_EQ(a.uses(), (std::vector<std::string>{"A$ A$", "B$ B$"}));

    ExprCheck b;
    // The only fault is the final - Z$, so everything before it must already be recorded when the
    // finding is made. Names inside indices and arguments (N, Q) count as uses, while the array
    // names go to array_refs alone. Function keys are FN plus two letters: fnxyz is kept as FNXYZ
    // under FNXY, upper-cased, unlike variables, which keep their spelling.
    EXPECT_EQ(b.run("count + Cx(1, N, 2.5) + FN ab(Q) + fnxyz(1) + A(1,) + A() - Z$"),
              "Type mismatch: a number is expected.");
    EXPECT_EQ(b.uses(), (std::vector<std::string>{"CO count", "N N", "Q Q", "Z$ Z$"}));
    EXPECT_EQ(b.array_refs(), (std::vector<std::string>{"CX Cx [1.0,-,2.5,]", "A A [1.0,]", "A A []"}));
    EXPECT_EQ(b.fn_calls(), (std::vector<std::string>{"FNAB FNAB", "FNXY FNXYZ"}));

    // Without parentheses FNA is recorded as a variable, under the two-character key FN, and not
    // as a call.
    ExprCheck c;
    EXPECT_EQ(c.run("FNA"), "n -");
    EXPECT_EQ(c.uses(), (std::vector<std::string>{"FN FNA"}));
    EXPECT_TRUE(c.fn_calls().empty());

    ExprCheck d;  // a call is recorded only once it is closed
    EXPECT_EQ(d.run("FNA(X, 2)"), "Expected ')' after argument for function 'FNA'.");
    EXPECT_EQ(d.uses(), (std::vector<std::string>{"X X"}));
    EXPECT_TRUE(d.fn_calls().empty());
}

TEST_F(ExpressionCheckerTest, LocalParameterIsNotAUse) {
    ExprCheck ck;
    // The local name hides only the plain variable X. XY is a different variable, and X(3) still
    // refers to an array of the program.
    EXPECT_EQ(ck.run("X * 2 + XY + X(3) + Y", Kind::none, {"X"}), "n -");
    EXPECT_EQ(ck.uses(), (std::vector<std::string>{"XY XY", "Y Y"}));
    EXPECT_EQ(ck.array_refs(), (std::vector<std::string>{"X X [3.0,]"}));
}

TEST_F(ExpressionCheckerTest, OneFindingPerExpressionOnTheLineUnderCheck) {
    ExprCheck ck;
    // The text holds two faults, a zero divisor and a mix of kinds; the first one ends the check
    // of the expression.
    EXPECT_EQ(ck.run("1 / 0 + A$"), "Division by zero.");
    // ASSERT stops the test here, as indexing an empty list below would be undefined.
    ASSERT_EQ(ck.ck.issues.size(), 1u);
    EXPECT_EQ(ck.ck.issues[0].line_number, 10);
    EXPECT_EQ(ck.ck.issues[0].row, 1);
}

TEST_F(ExpressionCheckerTest, SharedHelpers) {
    EXPECT_TRUE(is_number_token(Token{IntToken{2, {}}}));
    EXPECT_TRUE(is_number_token(Token{2.5}));
    EXPECT_FALSE(is_number_token(Token{std::string("2")}));

    // A whole double keeps its ".0" while an integer token has none. An integer token that carries
    // its digits as text shows those digits, not its numeric field: the entry with 0 and thirty
    // digits displays the digits.
    struct Display {
        Token token;
        const char* text;
    } displays[] = {
        {IntToken{2, {}}, "2"}, {2.5, "2.5"}, {1e16, "1e+16"}, {2.0, "2.0"},
        {IntToken{0, "123456789012345678901234567890"}, "123456789012345678901234567890"},
        {std::string("a$"), "a$"},
    };
    for (const Display& d : displays) EXPECT_EQ(token_display(d.token), d.text);
    EXPECT_EQ(msg_unexpected(Token{1e16}), "Syntax error: unexpected '1e+16'.");

    // A name starts with an ASCII letter or an underscore, goes on with letters, digits and
    // underscores, and may end in one $. A letter outside ASCII, such as Č, is refused.
    struct Name {
        const char* text;
        bool ok;
    } names[] = {{"A", true},  {"a1$", true}, {"_", true},   {"_9_$", true}, {"", false},  {"$", false},
                 {"1A", false}, {"A$$", false}, {"A$B", false}, {"A-B", false}, {"Č", false}, {"\"A\"", false}};
    for (const Name& n : names) EXPECT_EQ(is_name_token(n.text), n.ok) << n.text;

    const char* reserved[] = {
        "?",     "AND",    "BEEP",   "CALL",   "CLEAR",     "CLICK",  "CONT",    "CURSOR", "DATA",  "DATE$",
        "DEF",   "DIM",    "DIR",    "EDIT",   "ELSE",      "END",    "ERASE",   "ERROR",  "EXIT",  "FN",
        "FOR",   "FORMAT", "FREE",   "GOSUB",  "GOTO",      "IF",     "INPUT",   "LET",    "LIST",  "LLIST",
        "LOAD",  "LPRINT", "MODE",   "NEW",    "NEXT",      "NOT",    "OFF",     "ON",     "OR",    "OUT",
        "PITCH", "POKE",   "PRINT",  "RANDOMIZE", "READ",   "REM",    "RENUM",   "RESTORE", "RETURN", "RUN",
        "SAVE",  "SAY",    "SETFORMAT", "SOUND", "SPC",     "STEP",   "STOP",    "SYSTEM", "TAB",   "THEN",
        "TIME$", "TO"};
    // Fixes the length of the list, so a word added or removed here has to be matched by a new
    // count.
    EXPECT_EQ(std::size(reserved), 62u);
    for (const char* w : reserved) EXPECT_TRUE(is_reserved_word(w)) << w;
    // Nothing beyond the 62: every word of the statement tables is among them.
    const std::set<std::string_view> listed(std::begin(reserved), std::end(reserved));
    // A word added to any of these three tables fails here until the list above has it too.
    for (const WordSet* table : {&COMMAND_KEYWORDS, &TOKEN_TYPES.COMMAND, &UNSUPPORTED_COMMANDS})
        for (std::string_view w : *table) EXPECT_TRUE(listed.count(w)) << w;
    // The lookup is case-sensitive: "print" is not found. A caller has to pass upper case, and the
    // expression checker does refuse a lower-case "to" as an operand.
    for (const char* w : {"A", "PI", "LEN", "KEY$", "TIME", "print", "FNA", "TEC", "POS", "XOR", "DATE"})
        EXPECT_FALSE(is_reserved_word(w)) << w;

    EXPECT_EQ(msg_need_number(), "Type mismatch: a number is expected.");
    EXPECT_EQ(msg_need_string(), "Type mismatch: a string is expected.");
    EXPECT_EQ(msg_mixed(), "Type mismatch: a string and a number cannot be combined.");
}

// Whole programs: the finding belongs to the row of the line whose
// expression failed, whichever statement holds the expression.
TEST_F(ExpressionCheckerTest, FindingsOfWholePrograms) {
    // 300 levels are well past the limit of 256, here inside a statement and not as a bare
    // expression.
    std::string deep = "10 IF ";
    for (int k = 0; k < 300; ++k) deep += "(";
    deep += "1";
    for (int k = 0; k < 300; ++k) deep += ")";
    deep += " THEN 10";
    struct Program {
        std::string text;
        std::vector<std::string> findings;
    } programs[] = {
        {"10 IF 1 THEN 10\n\n20 IF 1/0 THEN 10\n30 IF (1 THEN 10",
         {"3|20|17|ERROR on line 20: Division by zero.", "4|30|35|ERROR on line 30: Unexpected end of expression."}},
        {"10 FOR I = 1 TO TEC(1)\n20 NEXT I", {"1|10|0|ERROR on line 10: Unsupported function: TEC"}},
        {"10 IF PEEK(1E400) THEN 10", {"1|10|0|ERROR on line 10: The address must be an integer in the range 0-65535."}},
        {"10 IF " + std::string(310, '9') + " + 1E400 THEN 10", {}},
        {deep, {"1|10|0|ERROR on line 10: Expressions or function calls are nested too deeply (more than 256 levels)."}},
        {"10 DEF FNA(X) = X * 2\n20 IF FNA(1) THEN 10", {}},
        {"10 PRINT 1/0", {"1|10|0|ERROR on line 10: Division by zero."}},
        {"10 PRINT \"A\" + 1", {"1|10|0|ERROR on line 10: Type mismatch: a string and a number cannot be combined."}},
        {"10 A = 1 2", {"1|10|0|ERROR on line 10: Syntax error: unexpected '2'."}},
        {"10 PRINT 1 + NOT 0", {"1|10|0|ERROR on line 10: Syntax error: unexpected 'NOT'."}},
        {"10 PRINT TIME$()", {"1|10|0|ERROR on line 10: Syntax error: unexpected '('."}},
        {"10 PRINT SQR(-1); ASC(\"\")",
         {"1|10|0|ERROR on line 10: The argument for SQR cannot be negative.",
          "1|10|0|ERROR on line 10: The argument for ASC cannot be an empty string."}},
        {"10 A$ = \"X\": B$ = A$\n20 PRINT A$ - B$", {"2|20|21|ERROR on line 20: Type mismatch: a number is expected."}},
        {"10 A$ = \"\"\n20 PRINT A$ = 5; 1 < 2 < 3", {}},
        {"10 PRINT CHR$(2^3^2 * 3); CHR$(-2^2 * 63)", {}},
        {"10 PRINT CHR$(2^3^2 * 4)", {"1|10|0|ERROR on line 10: The argument for CHR$ must be in the range 0-255."}},
    };
    // IF hands over only what stands before THEN, so "(1 THEN" ends unexpectedly instead of
    // finding THEN. One finding per expression still allows two per line, as SQR(-1); ASC("")
    // shows. The CHR$ rows check the grouping of powers through its range: 64 * 3 = 192 and 4 * 63
    // = 252 pass, 64 * 4 = 256 does not.
    for (const Program& p : programs) EXPECT_EQ(test::findings_of(p.text), p.findings) << p.text.substr(0, 40);
}

}  // namespace
}  // namespace tolvan
