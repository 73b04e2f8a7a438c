// DEF FN, FOR and NEXT: their findings in whole programs, the functions they
// define and the loop events they leave for the pairing check.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "checker/program_checker.h"
#include "checker/support/check_fixture.h"
#include "checker/support/expected_finding.h"

namespace tolvan {
namespace {

using namespace test;

// Runs short BASIC programs through the checker and compares what comes out with tables of
// expected results. The tables of findings share one helper that compares the complete list of
// messages per program, so an extra, missing or reordered message fails the row. The other tests
// build a ProgramChecker per program, call check_text first and then read the state it leaves
// behind: the recorded definitions, the loop events or the assigned variables. Loop events are
// flattened to text before they are compared, so that a table row can hold a whole sequence.
struct ProgramCase {
    const char* program;
    std::vector<RowFinding> findings;
};

// Taking the array by reference keeps its length N, which the range-for needs; a plain pointer
// parameter would lose it.
template <std::size_t N>
void expect_findings(const ProgramCase (&cases)[N]) {
    for (const ProgramCase& c : cases)
        EXPECT_EQ(findings_of(c.program), findings_on_rows(c.program, c.findings)) << c.program;
}

const std::string kDefSyntax = "Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression";
const std::string kForSyntax = "Invalid syntax in FOR statement.";

// The name is expected in upper case even if the program writes it otherwise: "fn_a" is reported
// as FN_A.
std::string bad_name(const std::string& name) {
    return "Invalid function name '" + name + "'. Must be 'FN' followed by one or more letters.";
}
std::string bad_parameter(const std::string& name) { return "Invalid formal parameter name '" + name + "'."; }
// For NEXT the quoted text is the whole faulty group between commas, its tokens joined by single
// spaces: A(1) becomes "A ( 1 )", while NEXT I,1.5 quotes just "1.5".
std::string unexpected(const std::string& text) { return "Syntax error: unexpected '" + text + "'."; }

TEST(LoopChecksTest, DefFnFindings) {
    const ProgramCase cases[] = {
        {"10 DEF FNA(X)=X*2\n20 PRINT FNA(1)", {}},
        {"10 DEF FN A(X)=X*2\n20 PRINT FNA(1)", {}},
        {"10 DEF fn sub(X)=X\n20 PRINT FNSUB(1)", {}},
        {"10 DEF fnb(x)=x\n20 PRINT FNB(1)", {}},
        // The parameter is local to the body: no unassigned variable Q.
        {"10 DEF FNA(Q)=Q+1\n20 PRINT FNA(2)", {}},
        {"10 DEF FNAB(X)=1\n20 DEF FNABC(X)=2\n30 PRINT FNAB(1)", {}},
        {"10 DEF FNA(X,Y)=X", {{1, kDefSyntax}}},
        {"10 DEF FNA()=1", {{1, kDefSyntax}}},
        {"10 DEF FNA X=1", {{1, kDefSyntax}}},
        {"10 DEF FNA(X)", {{1, kDefSyntax}}},
        {"10 DEF", {{1, kDefSyntax}}},
        {"10 DEF FN (X)=1", {{1, bad_name("FN")}}},
        {"10 DEF FNA1(X)=1", {{1, bad_name("FNA1")}}},
        {"10 DEF FNA$(X)=\"A\"", {{1, bad_name("FNA$")}}},
        {"10 DEF fn_a(X)=1", {{1, bad_name("FN_A")}}},
        {"10 DEF GA(X)=1", {{1, bad_name("GA")}}},
        {"10 DEF FNA(XYZ)=1", {{1, bad_parameter("XYZ")}}},
        {"10 DEF FNA(X1)=1", {{1, bad_parameter("X1")}}},
        {"10 DEF FNA(5)=1", {{1, bad_parameter("5")}}},
        // A definition without a body still defines the name: no "not defined" for the call.
        {"10 DEF FNA(X)=\n20 PRINT FNA(1)", {{1, "Missing expression in function definition."}}},
        // The body's own problems are the expression checker's.
        {"10 DEF FNA(X)=X/0", {{1, "Division by zero."}}},
    };
    expect_findings(cases);
}

TEST(LoopChecksTest, DefFnRecordsTheFirstDefinitionOfAKey) {
    const std::pair<const char*, std::vector<std::pair<std::string, std::int64_t>>> cases[] = {
        {"10 DEF FNA(X)=X*2", {{"FNA", 10}}},
        {"10 DEF FN A(X)=X*2", {{"FNA", 10}}},
        {"10 DEF FN SUB(X)=X", {{"FNSU", 10}}},
        {"10 DEF FNAB(X)=1\n20 DEF FNABC(X)=2", {{"FNAB", 10}}},
        {"10 DEF FNA(X)=", {{"FNA", 10}}},
        {"10 DEF FNA(X,Y)=X\n20 DEF FNA1(X)=1\n30 DEF FNA(XYZ)=1", {}},
    };
    for (const auto& [program, expected] : cases) {
        // A new checker per row, so the entries read below can come only from this row's program.
        ProgramChecker checker;
        checker.check_text(program);
        std::vector<std::pair<std::string, std::int64_t>> defs;
        for (const auto& [key, line] : checker.defs) defs.emplace_back(key, *line->number);
        EXPECT_EQ(defs, expected) << program;
    }
}

// The accepted loops are closed by a NEXT, since an open one would add a "FOR without NEXT"
// finding. A refused FOR needs none, because it leaves no loop to pair.
TEST(LoopChecksTest, ForFindings) {
    const ProgramCase cases[] = {
        {"10 FOR I=1 TO 10 STEP 2\n20 NEXT I", {}},
        {"10 FOR I=1 TO 10\n20 NEXT I", {}},
        {"10 for i=1 to 3 step 1\n20 next i", {}},
        {"10 FOR I=1 TO 10 STEP -1\n20 NEXT I", {}},
        {"10 FOR A$=1 TO 3", {{1, kForSyntax}}},
        {"10 FOR A(1)=1 TO 3", {{1, kForSyntax}}},
        {"10 FOR 5=1 TO 3", {{1, kForSyntax}}},
        {"10 FOR PRINT=1 TO 3", {{1, kForSyntax}}},
        {"10 FOR I TO 5=1", {{1, kForSyntax}}},
        {"10 FOR I=1 STEP 2 TO 5", {{1, kForSyntax}}},
        {"10 FOR I=TO 5", {{1, kForSyntax}}},
        {"10 FOR I=1 TO", {{1, kForSyntax}}},
        {"10 FOR I=1 TO 5 STEP", {{1, kForSyntax}}},
        {"10 FOR I=1,5", {{1, kForSyntax}}},
        {"10 FOR =1 TO 5", {{1, kForSyntax}}},
        {"10 FOR", {{1, kForSyntax}}},
        // The parts are expressions: their problems are reported and the loop still counts.
        {"5 A$=\"X\"\n10 FOR I=A$ TO 3\n20 NEXT I", {{2, "Type mismatch: a number is expected."}}},
        {"10 FOR I=1 TO 3 STEP 1/0\n20 NEXT I", {{1, "Division by zero."}}},
    };
    expect_findings(cases);
}

TEST(LoopChecksTest, NextFindings) {
    const ProgramCase cases[] = {
        {"10 FOR I=1 TO 3\n20 NEXT", {}},
        {"10 FOR I=1 TO 3\n20 NEXT I,", {}},
        {"10 FOR I=1 TO 3\n20 NEXT ,I,,", {}},
        // A failing NEXT records nothing, so these programs have no loops to pair.
        {"10 NEXT I J", {{1, unexpected("I J")}}},
        {"10 NEXT 5", {{1, unexpected("5")}}},
        {"10 NEXT A(1)", {{1, unexpected("A ( 1 )")}}},
        {"10 NEXT I,1.5", {{1, unexpected("1.5")}}},
        {"10 NEXT \"I\"", {{1, unexpected("\"I\"")}}},
    };
    expect_findings(cases);
}

// One loop event as text: "FOR key=display@line" or "NEXT key:name,...@line",
// with "?" appended for a NEXT in a THEN or ELSE branch.
std::string event_text(const ProgramChecker::LoopEvent& e) {
    std::string out = e.kind == ProgramChecker::LoopEvent::Type::for_loop ? "FOR " : "NEXT ";
    for (std::size_t i = 0; i < e.keys.size(); ++i) {
        if (i) out += ",";
        // The first half of a pair is the shortened upper-case key, the second the name as the
        // program writes it: "for index" gives "IN=index".
        out += e.keys[i].first + (e.kind == ProgramChecker::LoopEvent::Type::for_loop ? "=" : ":") +
               e.keys[i].second;
    }
    // The kind is tested first because a bare NEXT has no keys, and front() on an empty list is
    // undefined.
    if (e.kind == ProgramChecker::LoopEvent::Type::for_loop && e.display != e.keys.front().second)
        out += " display " + e.display;
    out += "@" + std::to_string(*e.line->number);
    // The mark is not limited to NEXT, so a FOR wrongly flagged as conditional would show up as a
    // mismatch.
    if (e.conditional) out += "?";
    return out;
}

TEST(LoopChecksTest, LoopEventsInCheckOrder) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"10 FOR I=1 TO 10 STEP 2\n20 NEXT I", {"FOR I=I@10", "NEXT I:I@20"}},
        {"10 for index=1 to 3 step 1\n20 next", {"FOR IN=index@10", "NEXT @20"}},
        {"10 FOR J=1 TO 2: FOR I=1 TO 2\n20 NEXT I,J", {"FOR J=J@10", "FOR I=I@10", "NEXT I:I,J:J@20"}},
        {"10 FOR I=1 TO 2\n20 NEXT I,", {"FOR I=I@10", "NEXT I:I@20"}},
        {"10 FOR I=1 TO 2\n20 NEXT Count$", {"FOR I=I@10", "NEXT CO$:Count$@20"}},
        // A failing statement records nothing, not even its good groups.
        {"10 FOR I=1 TO 3\n20 NEXT I, J K", {"FOR I=I@10"}},
        {"10 FOR A$=1 TO 3\n20 FOR I=1,5", {}},
        // In a branch: a NEXT is conditional, a FOR never; THEN before ELSE.
        {"10 X=1: IF X THEN FOR I=1 TO 3 ELSE NEXT I", {"FOR I=I@10", "NEXT I:I@10?"}},
        {"10 X=1: IF X THEN NEXT I: NEXT ELSE IF X THEN NEXT J", {"NEXT I:I@10?", "NEXT @10?", "NEXT J:J@10?"}},
        {"10 X=1: IF X THEN IF X THEN NEXT A ELSE NEXT B ELSE NEXT C",
         {"NEXT A:A@10?", "NEXT B:B@10?", "NEXT C:C@10?"}},
        {"20 NEXT I\n10 FOR I=1 TO 3", {"FOR I=I@10", "NEXT I:I@20"}},
    };
    for (const auto& [program, expected] : cases) {
        ProgramChecker checker;
        checker.check_text(program);
        std::vector<std::string> events;
        for (const ProgramChecker::LoopEvent& e : checker.events) events.push_back(event_text(e));
        EXPECT_EQ(events, expected) << program;
    }
}

// These programs have no NEXT because their findings are not looked at. The variable is looked up
// as "I" even where the program writes "i". "FOR I=1 TO" shows that a valid variable and start
// value are not enough: the whole statement must be accepted first.
TEST(LoopChecksTest, ForMarksItsVariableAssignedOnlyWhenAccepted) {
    const std::pair<const char*, bool> cases[] = {
        {"10 FOR I=1 TO 3 STEP 2", true},
        {"10 for i=1 to 3", true},
        {"10 FOR I=1 STEP 2 TO 5", false},
        {"10 FOR I=1 TO", false},
    };
    for (const auto& [program, assigned] : cases) {
        ProgramChecker checker;
        checker.check_text(program);
        EXPECT_EQ(checker.assigned.count("I") == 1, assigned) << program;
    }
}

}  // namespace
}  // namespace tolvan
