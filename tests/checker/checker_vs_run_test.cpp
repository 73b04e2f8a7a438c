// One-fault programs through the interpreter and through the checker: the
// finding reads exactly as the error line the run prints. Programs too
// large for memory, which the run refuses to load: the finding carries the
// refusal's words.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "checker/check_issue.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/basic_line.h"
#include "language/memory_map.h"
#include "language/token_tables.h"

namespace tolvan {
namespace {

// Feeds the same BASIC program to the interpreter and to the checker and holds both to one
// expected text. For one-fault programs the run's last output and the checker's issue texts are
// compared with the same table row. For oversized programs the interpreter only loads the lines,
// and the refusal it throws is compared with the message of the checker's issue; cutting the
// program by line number then shows that the reported line is the first that breaks the fit. Each
// helper that needs an interpreter builds its own host, so nothing carries over between cases.
struct RunCase {
    const char* program;
    const char* line;  // what the run prints, and the checker's only finding
};

// Each program may hold one fault only, because the checker's whole list must equal the single
// line. Texts match to the last character, including a missing full stop, as in "Out of DATA". The
// PITCH literal is split after \x93 because a hex escape swallows every hex digit that follows, so
// the "255" would otherwise become part of it.
const RunCase CASES[] = {
    {"10 PRINT 1/0", "ERROR on line 10: Division by zero."},
    {"10 GOTO 50", "ERROR on line 10: Line 50 does not exist."},
    {"10 GOSUB 50", "ERROR on line 10: Line 50 for GOSUB does not exist."},
    {"10 RETURN", "ERROR on line 10: RETURN without GOSUB."},
    {"10 READ A", "ERROR on line 10: Out of DATA"},
    {"10 DIM A(5)\n20 DIM A(8)", "ERROR on line 20: Array 'A' already dimensioned."},
    {"10 DIM A(5)\n20 PRINT A(6)", "ERROR on line 20: Index 6 is out of range for dimension 0 (0-5)."},
    {"10 PRINT B(11)", "ERROR on line 10: Index 11 is out of range for dimension 0 (0-10)."},
    {"10 DIM A(5)\n20 PRINT A(1,2)", "ERROR on line 20: Incorrect number of indices. Expected 1, got 2."},
    {"10 NEXT", "ERROR on line 10: NEXT without FOR."},
    {"10 PITCH 300", "ERROR on line 10: PITCH value must be in range 0\xE2\x80\x93" "255."},
    {"10 POKE 70000,1", "ERROR on line 10: The address must be an integer in the range 0-65535."},
    {"10 PRINT PEEK(70000)", "ERROR on line 10: The address must be an integer in the range 0-65535."},
    {"10 PRINT CHR$(300)", "ERROR on line 10: The argument for CHR$ must be in the range 0-255."},
    {"10 DEF FNA1(X)=1", "ERROR on line 10: Invalid function name 'FNA1'. Must be 'FN' followed by one or more letters."},
    {"10 DEF FNA(X,Y)=X", "ERROR on line 10: Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression"},
    {"10 FOR I=1", "ERROR on line 10: Invalid syntax in FOR statement."},
    {"10 PRNT 5", "ERROR on line 10: Unknown command or syntax error: 'PRNT'"},
    {"10 PRINT 1+", "ERROR on line 10: Unexpected end of expression."},
    {"10 ON 1 GOTO 50", "ERROR on line 10: Line 50 for ON/GOTO does not exist."},
    {"10 POKE 5", "ERROR on line 10: Invalid POKE syntax: 'address, value' expected."},
    {"10 PRINT MID$(\"A\")", "ERROR on line 10: Wrong number of arguments for function MID$."},
    {"10 PRINT MID$(\"A\",0)", "ERROR on line 10: The start position for MID$ must be greater than 0."},
    {"10 PRINT (1", "ERROR on line 10: Mismatched parentheses in PRINT statement."},
    {"10 INPUT", "ERROR on line 10: Missing variable name in INPUT."},
    {"10 X=1: ON X GOSUB 50", "ERROR on line 10: Line 50 for ON/GOSUB does not exist."},
    {"10 X=1: ON X", "ERROR on line 10: Invalid ON syntax: missing GOTO or GOSUB."},
    {"10 GOSUB", "ERROR on line 10: GOSUB missing target line number."},
    {"10 GOTO 70000", "ERROR on line 10: Line 70000 does not exist."},
    {"10 NEXT I", "ERROR on line 10: NEXT without FOR."},
    {"10 DIM A(5),A(6)", "ERROR on line 10: Array 'A' already dimensioned."},
    {"10 DIM A", "ERROR on line 10: Invalid syntax in DIM declaration: A"},
    {"10 DEF FNA(XYZ)=1", "ERROR on line 10: Invalid formal parameter name 'XYZ'."},
    {"10 DEF FNA(X)=", "ERROR on line 10: Missing expression in function definition."},
    {"10 DEF FNA(X)=X\n20 PRINT FNA(1,2)", "ERROR on line 20: Expected ')' after argument for function 'FNA'."},
    {"10 PRINT SQR(-1)", "ERROR on line 10: The argument for SQR cannot be negative."},
    {"10 PRINT ASC(\"\")", "ERROR on line 10: The argument for ASC cannot be an empty string."},
    {"10 PRINT CHR$(-1)", "ERROR on line 10: The argument for CHR$ must be in the range 0-255."},
    {"10 PRINT MID$(\"A\",1,2,3)", "ERROR on line 10: Wrong number of arguments for function MID$."},
    {"10 PRINT RND", "ERROR on line 10: Function RND requires parentheses and arguments (e.g., RND(...))."},
    {"10 PRINT (1))", "ERROR on line 10: Mismatched parentheses in PRINT statement."},
    {"10 POKE 1,300", "ERROR on line 10: The value must be an integer in the range 0-255"},
    {"10 PITCH", "ERROR on line 10: PITCH command requires an argument."},
    {"10 MODE 9", "ERROR on line 10: Invalid value for MODE. Use 0 or 1."},
    // A jump target that is no finite number: the run's conversion words.
    {"10 GOTO 1E400", "ERROR on line 10: The number is too large."},
    {"10 GOSUB -1E400", "ERROR on line 10: The number is too large."},
    {"10 GOTO 1E400-1E400", "ERROR on line 10: Cannot convert a value that is not a number to an integer."},
    {"10 ON ERROR GOTO 1E400", "ERROR on line 10: The number is too large."},
};

std::string run_line(const char* program) {
    test::TestHost host;
    test::use_run_loop(host);
    const test::RunResult result = host.run_program(program);
    EXPECT_TRUE(result.finished) << program;
    const test::Recording recording = host.recording();
    // Only the last output counts, so statements may print before the fault. With no output,
    // back() would be undefined; the empty string matches no row and fails the comparison instead.
    return recording.outputs.empty() ? std::string() : recording.outputs.back().text;
}

// Uses text(), which carries the "ERROR on line N: " prefix the run prints; the bare message would
// not match.
std::vector<std::string> checker_lines(const char* program) {
    std::vector<std::string> out;
    for (const CheckIssue& issue : check_program_text(program)) out.push_back(issue.text());
    return out;
}

TEST(CheckerVsRunTest, TheFindingReadsAsTheLineTheRunPrints) {
    for (const RunCase& c : CASES) {
        EXPECT_EQ(run_line(c.program), c.line) << c.program;
        // Comparing the whole vector also fails on a second or repeated finding, not just on a
        // wrong text.
        EXPECT_EQ(checker_lines(c.program), std::vector<std::string>{c.line}) << c.program;
    }
}

// What the run says when it cannot lay the program out in memory, before
// anything runs; none when it loads the program.
std::optional<std::string> run_refusal(const std::vector<TolvanBasicLine>& lines) {
    // Loads without running, so what is caught here comes from setting up or loading the lines.
    // Any std::exception counts as a refusal, which is why callers compare the words and not just
    // whether there is a value. The text is copied into the result before the exception object
    // goes away.
    test::TestHost host;
    try {
        host.interp().load_program(lines);
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::nullopt;
}

std::vector<TolvanBasicLine> numbered_below(const std::vector<TolvanBasicLine>& lines, std::int64_t end) {
    std::vector<TolvanBasicLine> out;
    for (const TolvanBasicLine& line : lines)
        if (line.line_number && *line.line_number < end) out.push_back(line);
    return out;
}

std::string rows_of(int count, const std::string& statement) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += std::to_string(10 * n) + " " + statement + "\n";
    return text;
}

const std::string kTooLargeForMemory = "Program is too large to fit into memory map at address 257.";

TEST(CheckerVsRunTest, AProgramTooLargeForMemoryIsReportedInTheRunsWordsWhereItStopsFitting) {
    const std::string huge_rem = "REM " + std::string(100000, 'x');
    // In the 5000-row case 2175 rows fit and row 2176 does not, which agrees with the 2000-row
    // case loading. The huge line is found under number 20 wherever it is written. When a later
    // row reuses number 20, the huge text is gone from the program, so the checker has to measure
    // the lines that remain and not each row it reads.
    const struct {
        const char* what;
        std::string program;
        std::optional<std::int64_t> refused_at;  // the line from which it does not fit
    } cases[] = {
        {"one line of 100 KB", "10 PRINT 1\n20 " + huge_rem + "\n30 END\n", 20},
        {"the huge line written first", "20 " + huge_rem + "\n10 PRINT 1\n30 END\n", 20},
        {"5000 short lines", rows_of(5000, "PRINT \"A LINE OF THE PROGRAM\""), 21760},
        {"the huge line replaced by a later row", "20 " + huge_rem + "\n10 PRINT 1\n20 END\n", std::nullopt},
        {"2000 short lines", rows_of(2000, "PRINT \"A LINE OF THE PROGRAM\""), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TolvanBasicLine> lines = text_to_lines(c.program);
        std::vector<std::optional<std::int64_t>> found_at;
        for (const CheckIssue& issue : check_program_text(c.program))
            if (issue.message == kTooLargeForMemory) found_at.push_back(issue.line_number);
        if (!c.refused_at) {
            EXPECT_EQ(run_refusal(lines), std::nullopt);
            EXPECT_TRUE(found_at.empty());
            // The checks below dereference refused_at, so cases that fit must leave here.
            continue;
        }
        EXPECT_EQ(run_refusal(lines), kTooLargeForMemory);
        // One entry is expected although later lines do not fit either: with 5000 rows, 2825 of
        // them lie at or beyond the limit.
        EXPECT_EQ(found_at, std::vector<std::optional<std::int64_t>>{c.refused_at});
        // Everything before that line fits; with it, the program does not.
        EXPECT_EQ(run_refusal(numbered_below(lines, *c.refused_at)), std::nullopt);
        EXPECT_EQ(run_refusal(numbered_below(lines, *c.refused_at + 1)), kTooLargeForMemory);
    }
}

TEST(CheckerVsRunTest, ATokenizedLineThatJustFitsIsNotReportedAndOneByteMoreIs) {
    // The record's header and terminator, and the end marker after the image.
    const std::size_t largest = MemoryMap::MEMORY_SIZE - PROGRAM_RAM_BASE - 5 - 2;
    for (const std::size_t size : {largest, largest + 1}) {
        SCOPED_TRACE(size);
        // Built directly from bytes, not from source text, so that its stored length is exactly
        // size and the limit can be hit to the byte.
        const TolvanBasicLine line(1, {}, std::string(size, 'A'));
        std::vector<CheckIssue> expected;
        if (size > largest) expected.push_back(CheckIssue{1, 1, 0, kTooLargeForMemory});
        // The explicit optional gives both branches of the conditional a common type; a plain
        // string and nullopt have none.
        EXPECT_EQ(run_refusal({line}), size > largest ? std::optional<std::string>(kTooLargeForMemory) : std::nullopt);
        EXPECT_EQ(check_program_lines({line}), expected);
    }
}

}  // namespace
}  // namespace tolvan
