// IF, GOTO, GOSUB, ON and RUN: their findings in whole programs, the jump
// targets they collect and the lines of thousands of nested IFs.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/program_checker.h"
#include "checker/support/check_fixture.h"
#include "checker/support/expected_finding.h"

namespace tolvan {
namespace {

using namespace test;

struct FlowCase {
    std::string program;
    std::vector<RowFinding> findings;
    std::set<std::int64_t> targets;
    bool dynamic_jump = false;
};

// Checks each case's findings, and its targets and dynamic-jump flag.
void check_cases(const std::vector<FlowCase>& cases) {
    for (const FlowCase& c : cases) {
        ProgramChecker checker;
        std::vector<std::string> findings;
        for (const CheckIssue& issue : checker.check_text(c.program)) findings.push_back(test::finding_line(issue));
        EXPECT_EQ(findings, findings_on_rows(c.program, c.findings)) << c.program;
        EXPECT_EQ(checker.targets, c.targets) << c.program;
        EXPECT_EQ(checker.dynamic_jump, c.dynamic_jump) << c.program;
    }
}

std::string line_missing(const std::string& n) { return "Line " + n + " does not exist."; }
std::string target_missing(const std::string& n) { return "Target line " + n + " does not exist."; }
std::string gosub_missing(const std::string& n) { return "Line " + n + " for GOSUB does not exist."; }
std::string on_missing(const std::string& n, const std::string& mode) {
    return "Line " + n + " for ON/" + mode + " does not exist.";
}
std::string unexpected(const std::string& text) { return "Syntax error: unexpected '" + text + "'."; }
const std::string kNoThen = "Invalid IF syntax: missing 'THEN' keyword.";
const std::string kCommas = "Invalid ON syntax: line numbers separated by commas expected.";
const std::string kBadRun = "Error: Invalid line number for RUN.";

TEST(FlowChecksTest, IfStatements) {
    check_cases({
        {"10 X=1: IF X GOTO 100", {{1, kNoThen}}, {}},
        {"10 X=1: IF X PRINT 1/0 ELSE GOTO 100", {{1, kNoThen}}, {}},
        {"10 IF THEN GOTO 500", {{1, "Expected expression in condition."}, {1, line_missing("500")}}, {500}},
        {"10 X=1: IF X THEN", {{1, "Missing statement after THEN."}}, {}},
        {"10 IF THEN", {{1, "Expected expression in condition."}, {1, "Missing statement after THEN."}}, {}},
        {"10 IF 1/0 THEN GOTO 500", {{1, "Division by zero."}, {1, line_missing("500")}}, {500}},
        {"10 X=1: IF X THEN 100 ELSE 200\n100 END", {{1, target_missing("200")}}, {100, 200}},
        // The rest of a branch that opens with a line number is never run.
        {"10 X=1: IF X THEN 100 : GOTO 900\n100 END", {}, {100}},
        {"10 X=1: IF X THEN 100 ELSE 100 GOTO 900\n100 END", {}, {100}},
        {"1 X=1: IF X THEN 1.9", {}, {1}},
        // Each IF owns its ELSE; a second ELSE of one IF is dropped silently.
        {"10 A=1: B=1: IF A THEN IF B THEN GOTO 910 ELSE GOTO 920 ELSE GOTO 930",
         {{1, line_missing("910")}, {1, line_missing("920")}, {1, line_missing("930")}},
         {910, 920, 930}},
        {"10 A=1: IF A THEN GOTO 910 ELSE GOTO 920 ELSE GOTO 930",
         {{1, line_missing("910")}, {1, line_missing("920")}},
         {910, 920}},
        {"10 A=1: IF A THEN GOTO 910 ELSE IF A THEN GOTO 920 ELSE GOTO 930",
         {{1, line_missing("910")}, {1, line_missing("920")}, {1, line_missing("930")}},
         {910, 920, 930}},
        {"10 X=1: IF X THEN ELSE 100\n100 END", {}, {100}},
        {"10 X=1: IF X THEN PRINT 1 ELSE", {}, {}},
        {"10 x=1: if x then goto 910 else goto 920",
         {{1, line_missing("910")}, {1, line_missing("920")}},
         {910, 920}},
        // Statements of a branch are checked in order, and each fault of a line is listed once.
        {"10 X=1: IF X THEN GOTO 900: GOTO 900: GOSUB 900", {{1, line_missing("900")}, {1, gosub_missing("900")}},
         {900}},
        {"10 X=1: IF X THEN GOTO 900\n20 IF X THEN GOTO 900", {{1, line_missing("900")}, {2, line_missing("900")}},
         {900}},
    });
}

TEST(FlowChecksTest, GotoAndGosub) {
    check_cases({
        {"10 GOTO", {{1, "Missing target line number."}}, {}},
        {"10 GOSUB", {{1, "GOSUB missing target line number."}}, {}},
        {"10 GOTO 100\n100 END", {}, {100}},
        {"100 END\n10 GOTO 100", {}, {100}},
        {"10 GOTO 50+50\n100 END", {}, {100}},
        {"10 GOTO (3*5.5)\n16 END", {}, {16}},
        {"10 GOTO 900", {{1, line_missing("900")}}, {900}},
        {"10 GOSUB 500", {{1, gosub_missing("500")}}, {500}},
        {"10 N=1: GOTO N*10", {}, {}, true},
        {"10 A$=\"X\": GOTO A$", {{1, "Type mismatch: a number is expected."}}, {}, true},
        {"10 GOTO \"100\"", {{1, "Type mismatch: a number is expected."}}, {}, true},
        {"10 GOTO 100 200\n100 END", {{1, unexpected("200")}}, {}, true},
        // A constant with no whole value of 64 bits names no line.
        {"10 GOTO 99999999999999999999", {{1, line_missing("99999999999999999999")}}, {}},
        // No finite number: the run stops converting it, before any line is looked for.
        {"10 GOTO 1E999", {{1, "The number is too large."}}, {}},
        {"10 GOTO 1E999-1E999", {{1, "Cannot convert a value that is not a number to an integer."}}, {}},
        {"10 X=1: IF X THEN 1E999", {{1, target_missing("inf")}}, {}},
        {"10 X=1: ON X GOTO 1E999", {{1, on_missing("inf", "GOTO")}}, {}},
        // All the digits of the double, as the run shows large whole numbers.
        {"10 GOTO 1E300",
         {{1, line_missing("10000000000000000525047602552044202487044685811081591549158541155118024579889081"
                           "95786371375080447864043704443832883878176942523235360430575644792184786706982848"
                           "38720092657580373783023379478809005936895323497079994508111903896764088007465274"
                           "2780142494579258788820056842838115669472196386865459400540160")}},
         {}},
    });
}

TEST(FlowChecksTest, Run) {
    check_cases({
        {"10 RUN", {}, {}},
        {"10 RUN 10", {}, {10}},
        {"10 RUN 20", {{1, line_missing("20")}}, {20}},
        {"10 RUN 10.7", {}, {10}},
        {"10 RUN \"GAME\"", {{1, kBadRun}}, {}},
        {"10 RUN 10+10", {{1, kBadRun}}, {}},
        {"10 RUN 10,20", {{1, kBadRun}}, {}},
        {"10 RUN 10 20", {{1, kBadRun}}, {}},
        {"10 X=1: RUN X", {{1, kBadRun}}, {}},
    });
}

TEST(FlowChecksTest, OnStatements) {
    check_cases({
        {"10 X=1: ON X GOTO 100,200,300\n100 END\n300 END", {{1, on_missing("200", "GOTO")}}, {100, 200, 300}},
        {"10 x=1: on x gosub 100", {{1, on_missing("100", "GOSUB")}}, {100}},
        {"10 X=1: ON X GOTO 100,0,200\n100 END\n200 END", {}, {100, 200}},
        {"1 X=1\n10 ON X GOTO 1.5", {}, {1}},
        {"10 X=1: ON X GOTO 100 200\n100 END", {{1, unexpected("200")}}, {100}},
        {"10 X=1: ON X GOTO ,100", {{1, unexpected(",")}}, {}},
        {"10 X=1: ON X GOTO A", {{1, unexpected("A")}}, {}},
        {"10 X=1: ON X GOTO 100,,200\n100 END", {{1, unexpected(",")}}, {100}},
        {"10 X=1: ON X GOTO 100,\n100 END", {{1, kCommas}}, {100}},
        {"10 X=1: ON X GOTO", {{1, kCommas}}, {}},
        {"10 X=1: ON X PRINT 100", {{1, "Invalid ON syntax: missing GOTO or GOSUB."}}, {}},
        {"10 ON", {{1, "Invalid ON syntax: missing GOTO or GOSUB."}}, {}},
        {"10 ON GOTO 100\n100 END", {{1, "Unexpected end of expression."}}, {100}},
        {"10 ON \"A\" GOTO 100\n100 END", {{1, "Type mismatch: a number is expected."}}, {100}},
        {"10 ON ERROR GOTO 1000", {{1, line_missing("1000")}}, {1000}},
        {"10 ON ERROR GOTO 0", {{1, line_missing("0")}}, {0}},
        {"0 REM\n10 on error goto 0", {}, {0}},
        {"10 ON ERROR GOTO 50+50\n100 END", {}, {100}},
        {"10 N=1: ON ERROR GOTO N*100", {}, {}, true},
        // Without a target ERROR is read as the selector.
        {"10 ON ERROR GOTO", {{1, unexpected("ERROR")}, {1, kCommas}}, {}},
        {"10 ON ERROR GOSUB 100\n100 END", {{1, unexpected("ERROR")}}, {100}},
        {"10 X=1: ON X GOTO 99999999999999999999", {{1, on_missing("99999999999999999999", "GOTO")}}, {}},
    });
}

TEST(FlowChecksTest, GosubFlagComesFromGosubOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"10 X=1: ON X GOSUB 100\n100 END", true},
        {"10 X=1: on x gosub 100\n100 END", true},
        {"10 X=1: ON X GOTO 100\n100 END", false},
        {"10 ON ERROR GOTO 100\n100 END", false},
        {"10 X=1: ON X PRINT 100\n100 END", false},
    };
    for (const auto& [program, gosub] : cases) {
        ProgramChecker checker;
        checker.check_text(program);
        EXPECT_EQ(checker.has_gosub, gosub) << program;
    }
}

// "10 X=1: IF X THEN IF X THEN ... <innermost>" with `depth` IFs.
std::string nested_ifs(std::size_t depth, const std::string& innermost) {
    std::string line = "10 X=1:";
    line.reserve(depth * 10 + innermost.size() + 8);
    for (std::size_t i = 0; i < depth; ++i) line += " IF X THEN";
    return line + " " + innermost;
}

// "10 X=1: IF X THEN 10 ELSE IF X THEN 10 ELSE ... <innermost>" with `depth` IFs.
std::string nested_elses(std::size_t depth, const std::string& innermost) {
    std::string line = "10 X=1:";
    for (std::size_t i = 0; i < depth; ++i) line += " IF X THEN 10 ELSE";
    return line + " " + innermost;
}

const std::string kTooDeep = "Too many nested THEN/ELSE parts (more than 10000).";
const std::string kPastMemory = "Program is too large to fit into memory map at address 257.";

// The run holds one part open per IF around the innermost statement, the
// outermost excepted, and refuses to open more than 10,000: a line of
// 10,001 nested IFs runs, one of 10,002 does not.
TEST(FlowChecksTest, ThousandsOfNestedIfsAreCheckedToTheRunsLimit) {
    check_cases({
        {nested_ifs(10'000, "GOTO 900"), {{1, line_missing("900")}}, {900}},
        {nested_ifs(10'001, "GOTO 900"), {{1, line_missing("900")}}, {900}},
        {nested_ifs(10'002, "GOTO 900"), {{1, kTooDeep}}, {}},
        // Past 64 KB the run refuses the program before any line runs.
        {nested_ifs(20'000, "GOTO 900"), {{1, kPastMemory}, {1, kTooDeep}}, {}},
        // A jump opens no part, so it is examined at any depth.
        {nested_ifs(10'002, "900"), {{1, target_missing("900")}}, {900}},
        {nested_elses(10'001, "GOTO 900"), {{1, kPastMemory}, {1, line_missing("900")}}, {10, 900}},
        {nested_elses(10'002, "GOTO 900"), {{1, kPastMemory}, {1, kTooDeep}}, {10}},
        // Shallow branches of the same line are still examined.
        {nested_ifs(10'002, "GOTO 900 ELSE GOTO 910") + " ELSE GOTO 920",
         {{1, kTooDeep}, {1, line_missing("920")}},
         {920}},
    });
}

// Runs `work` on a thread of its own whose stack holds `bytes`.
void run_on_stack_of(std::size_t bytes, std::function<void()> work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    const auto trampoline = [](void* f) -> void* {
        (*static_cast<std::function<void()>*>(f))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, trampoline, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// The walk of nested branches takes no stack per level: a quarter of a
// megabyte (a thirty-second of the GUI thread's) is enough for the deepest line.
TEST(FlowChecksTest, NestedIfsNeedNoStackPerLevel) {
    std::vector<std::string> findings;
    const std::string program = nested_ifs(10'001, "GOTO 900") + "\n20 " + nested_elses(10'001, "GOTO 900").substr(3);
    run_on_stack_of(256 * 1024, [&] { findings = findings_of(program); });
    EXPECT_EQ(findings, (std::vector<std::string>{finding_on_row(program, 1, line_missing("900")),
                                                  finding_on_row(program, 2, kPastMemory),
                                                  finding_on_row(program, 2, line_missing("900"))}));
}

TEST(FlowChecksTest, ThousandsOfNestedNextsAreConditionalEvents) {
    ProgramChecker checker;
    checker.check_text("5 FOR I=1 TO 2\n" + nested_ifs(10'000, "NEXT I"));
    ASSERT_EQ(checker.events.size(), 2u);
    EXPECT_TRUE(checker.events[1].conditional);
    EXPECT_EQ(*checker.events[1].line->number, 10);
}

}  // namespace
}  // namespace tolvan
