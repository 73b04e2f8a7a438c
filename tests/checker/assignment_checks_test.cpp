// Checks of assignment targets, INPUT, READ, DIM and assignments, on whole
// editor texts: the findings as row, line number, offset and text(), and
// what the checks record for the whole-program checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checker/program_checker.h"
#include "checker/support/check_fixture.h"
#include "checker/support/finding_table.h"

namespace tolvan {
namespace {

using test::expect_findings;

using Sizes = std::vector<std::optional<std::int64_t>>;
using Consts = std::vector<std::optional<double>>;

// Every DIM declaration of one key as (sizes, line number, name).
struct Declared {
    // One entry per dimension, without a value where the size is no constant or does not fit 64
    // bits.
    Sizes sizes;
    std::int64_t line = 0;
    // The name as the program spells it; the key it is filed under is shortened and upper case, so
    // abc is found under AB.
    std::string name;
    // The defaulted comparison goes member by member, which lets EXPECT_EQ compare whole vectors
    // of these.
    bool operator==(const Declared&) const = default;
};

// A key that was not declared gives an empty list, so a case can expect that nothing was recorded.
// A declaration on a line without a number would show as -1.
std::vector<Declared> declared(const ProgramChecker& checker, const std::string& key) {
    std::vector<Declared> out;
    const auto it = checker.dims.find(key);
    if (it == checker.dims.end()) return out;
    for (const ProgramChecker::DimDecl& d : it->second) out.push_back({d.sizes, d.line->number.value_or(-1), d.name});
    return out;
}

// One array element reference without its line pointer, so that expected values can be written as
// literals. An index that has no constant value is nullopt.
struct Referenced {
    std::string key;
    std::string name;
    Consts consts;
    bool operator==(const Referenced&) const = default;
};

std::vector<Referenced> referenced(const ProgramChecker& checker) {
    std::vector<Referenced> out;
    for (const ProgramChecker::ArrayRef& r : checker.array_refs) out.push_back({r.key, r.name, r.consts});
    return out;
}

// A missing or malformed target is reported as an invalid assignment, while a word that cannot
// begin a target, such as 5, a literal or a keyword, is named as unexpected.
TEST(AssignmentChecksTest, TargetsAndValues) {
    expect_findings({
        {"10 LET X", {"Invalid syntax in assignment statement."}},
        {"10 LET =5", {"Invalid syntax in assignment statement."}},
        // The value is checked although there is no target.
        {"10 LET =\"A\"+1",
         {"Invalid syntax in assignment statement.",
          "Type mismatch: a string and a number cannot be combined."}},
        {"10 5=3", {"Syntax error: unexpected '5'."}},
        {"10 LET \"A\"=3", {"Syntax error: unexpected '\"A\"'."}},
        {"10 LET PRINT=3", {"Syntax error: unexpected 'PRINT'."}},
        {"10 A B=1", {"Invalid syntax in assignment statement."}},
        {"10 A(1=2", {"Invalid syntax in assignment statement."}},
        {"10 A(1)2=2", {"Invalid syntax in assignment statement."}},
        {"10 A=1=2", {}},  // the second = is a comparison in the value
        {"10 A(\"X\")=1", {"Type mismatch: a number is expected."}},
        {"10 LET count=1", {}},
    });
}

TEST(AssignmentChecksTest, FindingsCarryTheirOwnRowLineAndOffset) {
    // Offsets are those of the row's start: row 2 begins after the 6 characters of "5 A=1" and its
    // line feed, row 4 after 6 + 8 + 1 = 15. The colon ends the INPUT without a variable, so A$=5
    // is a statement of its own and both findings share row 4.
    EXPECT_EQ(test::findings_of("5 A=1\n7 DIM A\n\n9 INPUT \"Q\";:A$=5"),
              (std::vector<std::string>{
                  "2|7|6|ERROR on line 7: Invalid syntax in DIM declaration: A",
                  "4|9|15|ERROR on line 9: Missing variable name in INPUT.",
                  "4|9|15|ERROR on line 9: Cannot assign a number to a string variable.",
              }));
}

// The kinds are compared once target and value have both been understood. If either has failed,
// its own finding stands alone, so one mistake does not produce a second message.
TEST(AssignmentChecksTest, KindOfTheValueAgainstTheTarget) {
    expect_findings({
        {"10 A$=5", {"Cannot assign a number to a string variable."}},
        {"10 A=\"X\"", {"Cannot assign a string to a numeric variable."}},
        {"10 A$(2)=5", {"Cannot assign a number to a string array."}},
        {"10 B(1)=\"X\"", {"Cannot assign a string to a numeric array."}},
        {"10 LET A$=\"X\"+\"Y\":B=2*3", {}},
        {"10 DEF FNX(Y)=Y:A$=FNX(1):A=FNX(1)", {}},
        // A failed target leaves the kind unjudged; a failed value too.
        {"10 5=\"X\"", {"Syntax error: unexpected '5'."}},
        {"10 A$=1+\"X\"", {"Type mismatch: a string and a number cannot be combined."}},
        // A SAY with = is an assignment; a PRINT with = is printed.
        {"10 SAY=\"X\"", {"Syntax error: unexpected 'SAY'."}},
        {"10 A=1:PRINT A=\"X\"", {}},
    });
}

TEST(AssignmentChecksTest, AnElementTargetIsAnArrayReferenceNeverAnAssignment) {
    ProgramChecker element;
    element.check_text("10 A(1,2)=0:B$(N+1)=\"X\"");
    // N+1 has no value known to the checker, so the reference is still recorded but its index is
    // nullopt.
    EXPECT_EQ(referenced(element),
              (std::vector<Referenced>{{"A", "A", {1.0, 2.0}}, {"B$", "B$", {std::nullopt}}}));
    EXPECT_FALSE(element.assigned.count("A"));
    EXPECT_FALSE(element.assigned.count("B$"));

    ProgramChecker plain;
    plain.check_text("10 A=0:LET abc$=\"X\"");
    EXPECT_TRUE(plain.assigned.count("A"));
    // The key keeps the first two letters and the type sign: abc$ becomes AB$.
    EXPECT_TRUE(plain.assigned.count("AB$"));
    EXPECT_TRUE(plain.array_refs.empty());

    // An index is kept as folded, not truncated.
    ProgramChecker folded;
    // 2.5*3 is folded to 7.5 and stored that way; truncating it toward zero is left to the range
    // check of the arrays.
    folded.check_text("10 A(2.5*3)=1");
    EXPECT_EQ(referenced(folded), (std::vector<Referenced>{{"A", "A", {7.5}}}));
}

// What stands before the first semicolon is the prompt, which may be an expression, even a plain
// number. A second semicolon stays in the variable list, where B;C is no valid target. After a
// comma instead, a literal is itself taken as a target and named as unexpected.
TEST(AssignmentChecksTest, InputDividesPromptAndVariablesAtTheFirstSemicolon) {
    expect_findings({
        {"10 INPUT", {"Missing variable name in INPUT."}},
        {"10 INPUT \"Name\";", {"Missing variable name in INPUT."}},
        // Without variables the prompt is not looked at.
        {"10 INPUT 1+\"A\";", {"Missing variable name in INPUT."}},
        {"10 INPUT \"Name\";N$", {}},
        {"10 INPUT \"Name\",N$", {"Syntax error: unexpected '\"Name\"'."}},
        {"10 INPUT 5;A", {}},
        {"10 INPUT 1+\"A\";X", {"Type mismatch: a string and a number cannot be combined."}},
        {"10 INPUT A,B$,C(2)", {}},
        {"10 INPUT \"A\";B;C", {"Invalid syntax in assignment statement."}},
        {"10 INPUT A,5,B", {"Syntax error: unexpected '5'."}},
    });
    ProgramChecker checker;
    // The plain variable goes to the assigned names, the element to the array references, the same
    // split as for LET.
    checker.check_text("10 INPUT \"?\";A,B$(3)");
    EXPECT_TRUE(checker.assigned.count("A"));
    EXPECT_EQ(referenced(checker), (std::vector<Referenced>{{"B$", "B$", {3.0}}}));
}

// READ splits its targets as INPUT does: B$(3) leaves an array reference and does not make B$ an
// assigned variable.
TEST(AssignmentChecksTest, ReadTargetsAreRecorded) {
    ProgramChecker checker;
    checker.check_text("10 READ A,B$(3)\n20 DATA 1,\"X\"");
    EXPECT_TRUE(checker.assigned.count("A"));
    EXPECT_FALSE(checker.assigned.count("B$"));
    EXPECT_EQ(referenced(checker), (std::vector<Referenced>{{"B$", "B$", {3.0}}}));
}

// Unbalanced parentheses give one finding for the whole statement, even when an earlier
// declaration in it is sound. Otherwise the faulty declaration is quoted in its message. Empty
// places between commas are passed over, so DIM alone gives no finding.
TEST(AssignmentChecksTest, DimDeclarationsAndTheirFindings) {
    expect_findings({
        {"10 DIM A(10),B$(5,5)", {}},
        {"10 DIM A(10", {"Invalid DIM syntax: Mismatched parentheses."}},
        {"10 DIM A(1),B(2", {"Invalid DIM syntax: Mismatched parentheses."}},
        {"10 DIM A", {"Invalid syntax in DIM declaration: A"}},
        {"10 DIM PRINT(5)", {"Invalid syntax in DIM declaration: PRINT(5)"}},
        {"10 DIM 5(3)", {"Invalid syntax in DIM declaration: 5(3)"}},
        {"10 DIM A(5),B", {"Invalid syntax in DIM declaration: B"}},
        {"10 DIM A(1)+2", {"Invalid syntax in DIM declaration: A(1)+2"}},
        {"10 DIM A(2,\"X\")", {"Type mismatch: a number is expected."}},
        {"10 DIM ,A(1),", {}},
        {"10 DIM", {}},
    });
}

// Sizes are truncated toward zero, 2.7 to 2 and -2.7 to -2. A constant that has no 64-bit integer
// value is recorded as unknown: 1E999 is beyond a double, the difference of two such is not a
// number, and 1E19 exceeds the limit of about 9.22E18. A repeated DIM is recorded again rather
// than replacing the first.
TEST(AssignmentChecksTest, DimRecordsEachDeclarationWithItsTruncatedSizes) {
    struct DimCase {
        std::string text;
        std::string key;
        std::vector<Declared> expected;
    };
    const std::vector<DimCase> cases = {
        {"10 DIM A(10),B$(5,5)", "A", {{{10}, 10, "A"}}},
        {"10 DIM A(10),B$(5,5)", "B$", {{{5, 5}, 10, "B$"}}},
        {"10 DIM A(2.7)", "A", {{{2}, 10, "A"}}},
        {"10 DIM A(-2.7)", "A", {{{-2}, 10, "A"}}},
        {"10 N=3:DIM A(N)", "A", {{{std::nullopt}, 10, "A"}}},
        {"10 DIM A(2*3,\"X\")", "A", {{{6, std::nullopt}, 10, "A"}}},
        {"10 DIM A()", "A", {{{}, 10, "A"}}},
        {"10 DIM A(1E999)", "A", {{{std::nullopt}, 10, "A"}}},
        {"10 DIM A(1E999-1E999)", "A", {{{std::nullopt}, 10, "A"}}},
        {"10 DIM A(1E19)", "A", {{{std::nullopt}, 10, "A"}}},
        {"10 DIM A(10", "A", {}},
        {"10 DIM A(5),B", "A", {{{5}, 10, "A"}}},
        {"10 DIM ,A(1),", "A", {{{1}, 10, "A"}}},
        {"10 DIM A(5),A(6)", "A", {{{5}, 10, "A"}, {{6}, 10, "A"}}},
        {"10 DIM AB(5)\n20 DIM abc(6)", "AB", {{{5}, 10, "AB"}, {{6}, 20, "abc"}}},
    };
    for (const DimCase& c : cases) {
        // A fresh checker per case, so the records of one program cannot reach the next.
        ProgramChecker checker;
        checker.check_text(c.text);
        EXPECT_EQ(declared(checker, c.key), c.expected) << c.text << " / " << c.key;
        // A declaration is neither an assignment nor an element reference.
        EXPECT_TRUE(checker.array_refs.empty()) << c.text;
        EXPECT_FALSE(checker.assigned.count(c.key)) << c.text;
    }
}

TEST(AssignmentChecksTest, DimRecordsArraySpellingsInDeclarationOrder) {
    ProgramChecker checker;
    checker.check_text("10 DIM AB(5)\n20 DIM abc(6),X(1)");
    EXPECT_EQ(checker.dim_order, (std::vector<std::string>{"AB", "X"}));
    // Variables and arrays have separate spelling groups, so both the kind and the key are needed
    // to find the right one.
    const auto group = std::find_if(checker.spellings.begin(), checker.spellings.end(),
                                    [](const ProgramChecker::SpellingGroup& g) { return g.kind == "array" && g.key == "AB"; });
    // Stops the test here if the group is missing; the lines below dereference the iterator.
    ASSERT_NE(group, checker.spellings.end());
    ASSERT_EQ(group->spellings.size(), 2u);
    EXPECT_EQ(group->spellings[0].first, "AB");
    // Spellings are compared in upper case, so abc is listed as ABC, whereas the declaration
    // itself keeps "abc".
    EXPECT_EQ(group->spellings[1].first, "ABC");
    EXPECT_EQ(group->spellings[1].second->number, 20);
}

}  // namespace
}  // namespace tolvan
