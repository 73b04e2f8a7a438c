// The whole-program phase: RETURN without GOSUB, READ without DATA, undefined
// user functions, variables never assigned and clashing spellings, and the
// order in which its findings follow the statement findings of one row.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "checker/check_issue.h"
#include "checker/program_checker.h"
#include "checker/support/row_findings.h"

namespace tolvan {
namespace {

struct VarCase {
    const char* program;
    std::vector<std::string> findings;
};

std::string same_variable(int row, int line, const std::string& first, const std::string& second) {
    return std::to_string(row) + "|ERROR on line " + std::to_string(line) + ": Variables " + first + " and " +
           second + " are the same variable, only the first two characters of a name are significant.";
}

TEST(VariableChecksTest, JudgesVariablesAndFunctionsOverTheWholeProgram) {
    const VarCase cases[] = {
        {"10 PRINT A", {"1|ERROR on line 10: Variable A is used but never assigned a value."}},
        // Where the assignment stands does not matter.
        {"10 PRINT X\n20 X=1", {}},
        {"10 PRINT ab\n20 PRINT ABC",
         {"1|ERROR on line 10: Variable ab is used but never assigned a value.", same_variable(2, 20, "AB", "ABC")}},
        // Once per variable, at its first use in line order, named as written there.
        {"20 PRINT Ab\n10 PRINT aB: PRINT AB", {"2|ERROR on line 10: Variable aB is used but never assigned a value."}},
        {"10 count=1\n20 PRINT COUNT", {}},
        {"10 A=1\n20 PRINT A(1)", {}},
        {"10 AB=1\n20 AB$=\"X\"\n30 PRINT ABC$", {same_variable(3, 30, "AB$", "ABC$")}},
        // Three spellings: both findings name the first one met.
        {"10 COUNT=1\n20 PRINT COLOR\n30 PRINT COAT",
         {same_variable(2, 20, "COUNT", "COLOR"), same_variable(3, 30, "COUNT", "COAT")}},
        // CX is a variable of its own (key CX), as in the run.
        {"10 COUNT=1\n20 PRINT COLOR\n30 PRINT CX",
         {same_variable(2, 20, "COUNT", "COLOR"), "3|ERROR on line 30: Variable CX is used but never assigned a value."}},
        // First means first met, not first in any sorted order.
        {"10 COZ=1\n20 PRINT COA", {same_variable(2, 20, "COZ", "COA")}},
        {"10 ZZZ=1: AAA=1\n20 PRINT ZZ; AA", {same_variable(2, 20, "ZZZ", "ZZ"), same_variable(2, 20, "AAA", "AA")}},
        {"10 DIM COUNT(3)\n20 COLOR(1)=2", {same_variable(2, 20, "COUNT", "COLOR")}},
        {"10 RETURN", {"1|ERROR on line 10: RETURN without GOSUB."}},
        {"10 RETURN: RETURN", {"1|ERROR on line 10: RETURN without GOSUB."}},
        {"10 K=1\n20 IF K THEN RETURN\n30 RETURN",
         {"2|ERROR on line 20: RETURN without GOSUB.", "3|ERROR on line 30: RETURN without GOSUB."}},
        {"10 K=1\n20 ON K GOSUB 30\n30 RETURN", {}},
        {"10 GOSUB 30\n20 END\n30 RETURN", {}},
        // READ assigns its variable, so only the missing DATA is reported.
        {"10 READ A", {"1|ERROR on line 10: Out of DATA"}},
        {"10 READ A, B\n20 READ C\n30 DATA 1", {}},
        {"10 PRINT FNA(1)", {"1|ERROR on line 10: Function FNA is not defined."}},
        {"5 DEF FNAB(X)=X\n10 PRINT FNABC(2)", {}},
        {"10 PRINT FNA(1)\n20 PRINT FNA(2)+FNA(3)",
         {"1|ERROR on line 10: Function FNA is not defined.", "2|ERROR on line 20: Function FNA is not defined."}},
        // The parameter of a definition is no use of the program variable.
        {"10 DEF FNA(Q)=Q*2\n20 PRINT FNA(1)", {}},
        {"10 X=1\n20 DEF FNA(Q)=Q*X\n30 PRINT FNA(1)", {}},
    };
    for (const VarCase& c : cases) EXPECT_EQ(test::row_findings(c.program), c.findings) << c.program;
}

// On one row, statement findings come first, then the whole-program findings
// in their fixed order.
TEST(VariableChecksTest, WholeProgramFindingsFollowTheStatementFindingsInStepOrder) {
    const auto findings = test::row_findings(
        "10 END\n"
        "20 FOR I=1 TO 2: RETURN: READ Q: PRINT FNA(1)+ZZ+ZZZ+A(11): PRINT 1/0");
    const std::vector<std::string> expected = {
        "2|ERROR on line 20: Division by zero.",
        "2|ERROR on line 20: FOR without NEXT.",
        "2|ERROR on line 20: RETURN without GOSUB.",
        "2|ERROR on line 20: Out of DATA",
        "2|ERROR on line 20: Function FNA is not defined.",
        "2|ERROR on line 20: Variable ZZ is used but never assigned a value.",
        same_variable(2, 20, "ZZ", "ZZZ"),
        "2|ERROR on line 20: Index 11 is out of range for dimension 0 (0-10).",
        "2|ERROR on line 20: This line can never be reached.",
    };
    EXPECT_EQ(findings, expected);
}

// Each finding carries its own line's row and offset, not those of the line
// the statement checks ended on.
TEST(VariableChecksTest, FindingsCarryTheRowAndOffsetOfTheirOwnLine) {
    ProgramChecker checker;
    const std::deque<ProgramChecker::Line> rows = {
        {10, {}, 0, 1, std::nullopt, {}},
        {20, {}, 12, 3, std::nullopt, {}},
    };
    checker.cur = &rows[1];
    checker.returns = {&rows[0]};
    checker.reads = {&rows[1]};
    checker.uses = {{"AB", "ab", &rows[0]}};
    checker.fn_calls = {{"FNQ", "FNQ", &rows[0]}};
    checker.spellings = {{"var", "AB", {{"AB", &rows[0]}, {"ABC", &rows[1]}}}};
    checker.finish();
    const std::vector<CheckIssue> expected = {
        {10, 1, 0, "RETURN without GOSUB."},
        {20, 3, 12, "Out of DATA"},
        {10, 1, 0, "Function FNQ is not defined."},
        {10, 1, 0, "Variable ab is used but never assigned a value."},
        {20, 3, 12,
         "Variables AB and ABC are the same variable, only the first two characters of a name are significant."},
    };
    EXPECT_EQ(checker.issues, expected);
}

}  // namespace
}  // namespace tolvan
