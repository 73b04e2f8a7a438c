// Arrays against their DIM statements, and the lines no path can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "checker/program_checker.h"
#include "checker/support/row_findings.h"

namespace tolvan {
namespace {

struct Case {
    const char* program;
    std::vector<std::string> findings;
};

std::string out_of_range(int row, int line, const std::string& index, int dim, int max) {
    return std::to_string(row) + "|ERROR on line " + std::to_string(line) + ": Index " + index +
           " is out of range for dimension " + std::to_string(dim) + " (0-" + std::to_string(max) + ").";
}

std::string count_mismatch(int row, int line, int expected, int actual) {
    return std::to_string(row) + "|ERROR on line " + std::to_string(line) + ": Incorrect number of indices. Expected " +
           std::to_string(expected) + ", got " + std::to_string(actual) + ".";
}

TEST(ArrayChecksTest, HoldsReferencesAgainstTheFirstDim) {
    const Case cases[] = {
        // Without DIM: 0 to 10 in as many dimensions as the first reference has.
        {"10 A(11)=1", {out_of_range(1, 10, "11", 0, 10)}},
        {"10 A(10)=1", {}},
        {"10 A(2,11)=1\n20 PRINT A(3,4)", {out_of_range(1, 10, "11", 1, 10)}},
        {"10 PRINT A(1,2)\n20 PRINT A(3)", {count_mismatch(2, 20, 2, 1)}},
        {"10 DIM A(5)\n20 PRINT A(6)", {out_of_range(2, 20, "6", 0, 5)}},
        // Truncated toward zero.
        {"10 DIM A(5)\n20 PRINT A(5.9)", {}},
        {"10 DIM A(5)\n20 PRINT A(-0.5)", {}},
        {"10 DIM A(5)\n20 PRINT A(-1.5)", {out_of_range(2, 20, "-1", 0, 5)}},
        {"10 DIM B(3,4)\n20 B(1,9)=0", {out_of_range(2, 20, "9", 1, 4)}},
        // Every dimension of one reference is examined.
        {"10 DIM B(3,4)\n20 PRINT B(-1,9)", {out_of_range(2, 20, "-1", 0, 3), out_of_range(2, 20, "9", 1, 4)}},
        // A count mismatch skips the range test.
        {"10 DIM B(3,4)\n20 PRINT B(99)", {count_mismatch(2, 20, 2, 1)}},
        {"10 N=5\n20 DIM A(N)\n30 PRINT A(99)", {}},
        {"10 DIM A(5)\n20 I=9\n30 PRINT A(I)", {}},
        {"10 DIM A(5)\n20 DIM A(8)", {"2|ERROR on line 20: Array 'A' already dimensioned."}},
        // Spellings are judged before the arrays.
        {"10 DIM abc(5)\n20 DIM ABD(8)\n30 DIM Ab(2)",
         {"2|ERROR on line 20: Variables ABC and ABD are the same variable, only the first two characters of a name "
          "are significant.",
          "2|ERROR on line 20: Array 'ABD' already dimensioned.",
          "3|ERROR on line 30: Variables ABC and AB are the same variable, only the first two characters of a name "
          "are significant.",
          "3|ERROR on line 30: Array 'Ab' already dimensioned."}},
        {"10 DIM A(5)\n20 DIM A(8)\n30 CLEAR", {}},
        {"10 DIM A(5)\n20 DIM A(8)\n30 PRINT A(7)",
         {"2|ERROR on line 20: Array 'A' already dimensioned.", out_of_range(3, 30, "7", 0, 5)}},
        // The first DIM holds wherever it stands.
        {"10 PRINT A(7)\n20 DIM A(3)", {out_of_range(1, 10, "7", 0, 3)}},
        {"10 PRINT A()\n20 PRINT A(1)", {count_mismatch(2, 20, 0, 1)}},
        // Strings and numbers are two arrays.
        {"10 DIM A$(2)\n20 PRINT A(9)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::row_findings(c.program), c.findings) << c.program;
}

// A constant index without a finite value is passed over; the indices and
// references after it are still examined. One beyond 64 bits is named with
// all of its digits.
TEST(ArrayChecksTest, IndicesWithoutAFiniteValueArePassedOver) {
    ProgramChecker checker;
    const std::deque<ProgramChecker::Line> rows = {{10, {}, 0, 1, std::nullopt, {}}};
    const double inf = std::numeric_limits<double>::infinity();
    checker.array_refs = {
        {"A", "A", {inf, 12.0}, &rows[0]},
        {"A", "A", {std::nan(""), -inf}, &rows[0]},
        {"A", "A", {1e20, 3.0}, &rows[0]},
    };
    checker.check_arrays();
    std::vector<std::string> messages;
    for (const CheckIssue& issue : checker.issues) messages.push_back(issue.message);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Index 12 is out of range for dimension 1 (0-10).",
                            "Index 100000000000000000000 is out of range for dimension 0 (0-10).",
                        }));
}

TEST(ArrayChecksTest, ReportsTheFirstLineOfEachUnreachableStretch) {
    const Case cases[] = {
        {"10 GOTO 30\n20 PRINT 1\n30 END", {"2|ERROR on line 20: This line can never be reached."}},
        {"10 END\n20 REM\n30 PRINT 1\n40 PRINT 2", {"3|ERROR on line 30: This line can never be reached."}},
        {"10 END\n20 PRINT 1\n30 GOTO 10\n40 PRINT 2", {"2|ERROR on line 20: This line can never be reached."}},
        {"10 GOSUB 100\n20 END\n100 PRINT 1\n110 RETURN", {}},
        {"5 A=1\n10 IF A THEN 30\n20 END\n30 PRINT 1", {}},
        {"5 A=1\n10 IF A THEN 20 ELSE 40\n20 END\n30 PRINT 2\n40 END",
         {"4|ERROR on line 30: This line can never be reached."}},
        {"10 STOP\n20 PRINT 1", {}},
        {"10 PRINT 1: GOTO 10\n20 PRINT 2", {"2|ERROR on line 20: This line can never be reached."}},
        {"10 GOTO 10: PRINT 1\n20 PRINT 2", {}},
        {"10 GOTO 50\n20 PRINT 1\n30 DATA 5\n40 PRINT 2\n50 GOTO 30",
         {"2|ERROR on line 20: This line can never be reached."}},
        {"10 X=30\n20 GOTO X\n30 END\n40 PRINT 1", {}},
        {"10 END\n20 DATA 5\n30 DATA 6", {}},
        // A new stretch after a reachable line is reported again.
        {"10 GOTO 30\n20 PRINT 1\n30 RETURN\n40 PRINT 2",
         {"2|ERROR on line 20: This line can never be reached.", "3|ERROR on line 30: RETURN without GOSUB.",
          "4|ERROR on line 40: This line can never be reached."}},
        // Line order decides, whatever the rows: the finding is on line 30's row.
        {"30 PRINT 1\n10 END", {"1|ERROR on line 30: This line can never be reached."}},
        {"10 END\n20 NEW\n30 RUN\n40 SYSTEM", {"2|ERROR on line 20: This line can never be reached."}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::row_findings(c.program), c.findings) << c.program;
}

}  // namespace
}  // namespace tolvan
