// The checker's records and entry points, and its driver: rows, offsets,
// numbering, stray characters, the statement dispatch and what it records.
#include <gtest/gtest.h>

#include <algorithm>

#include "checker/program_checker.h"
#include "checker/support/check_fixture.h"

namespace tolvan {
namespace {

using test::findings_of;

// The text is the line number in digits, or empty for an issue without one.
struct TextCase {
    std::string_view text;
    std::string expected;
};

TEST(CheckIssueText, WordingDependsOnlyOnWhetherThereIsALineNumber) {
    const TextCase cases[] = {
        {"10", "ERROR on line 10: Line 200 does not exist."},
        {"0", "ERROR on line 0: Line 200 does not exist."},
        {"", "Editor line 3: Line 200 does not exist."},
    };
    // Number 0 and no number must stay apart: 0 is a valid line number and gives the "on line"
    // wording, while an unset number falls back to the editor row. The row is the same in all
    // three cases and shows in the last alone.
    for (const TextCase& c : cases) {
        CheckIssue issue;
        if (!c.text.empty()) issue.line_number = std::stoll(std::string(c.text));
        issue.row = 3;
        issue.message = "Line 200 does not exist.";
        EXPECT_EQ(issue.text(), c.expected) << c.text;
    }
}

// An expected finding reads row|line number|offset|text, with a dash where the line has no number.
// The name is printed when the case fails.
struct FindingsCase {
    std::string_view name;
    std::string_view text;
    std::vector<std::string> expected;
};

void expect_findings(std::span<const FindingsCase> cases) {
    for (const FindingsCase& c : cases) EXPECT_EQ(findings_of(c.text), c.expected) << c.name;
}

// A number outside 0-65535 that can still be stored is kept in the finding, as with 70000. One
// past 64 bits cannot be, so the finding has a dash and the "Editor line" wording, though the
// message still quotes the digits. A number must be set apart from the first word: 10END counts as
// a line without a number.
TEST(CheckerDriver, NumberingAndRows) {
    const FindingsCase cases[] = {
        {"empty", "", {}},
        {"blank rows", " \t \n\n   \n", {}},
        {"only a line number", "10", {}},
        {"no line number", "PRINT 1",
         {"1|-|0|Editor line 1: Line without a line number is ignored when the program runs."}},
        {"no line number on the third row", "10 END\n\nPRINT 1",
         {"3|-|8|Editor line 3: Line without a line number is ignored when the program runs."}},
        {"a duplicate on the second row", "10 END\n10 END",
         {"2|10|7|ERROR on line 10: Line 10 is defined more than once."}},
        {"out of range", "70000 END", {"1|70000|0|ERROR on line 70000: Line number 70000 is out of range 0-65535."}},
        {"past 64 bits", "99999999999999999999 END",
         {"1|-|0|Editor line 1: Line number 99999999999999999999 is out of range 0-65535."}},
        {"number glued to the word", "10END",
         {"1|-|0|Editor line 1: Line without a line number is ignored when the program runs."}},
        {"line 0 is a line", "0 END", {}},
        {"65535 is in range", "65535 END", {}},
    };
    expect_findings(cases);
}

TEST(CheckerDriver, OffsetsCountCodePointsAndRowsSplitAtLineFeedsOnly) {
    const FindingsCase cases[] = {
        {"blank row between", "10 GOTO 20\n\n20 END #",
         {"3|20|12|ERROR on line 20: Syntax error: unexpected character '#'."}},
        {"letters with diacritics count once", "10 REM \xC4\x8D\xC5\xA1\xC5\x99\n20 END #",
         {"2|20|11|ERROR on line 20: Syntax error: unexpected character '#'."}},
        {"carriage return belongs to its row", "10 GOTO 20\r\n20 END #",
         {"2|20|12|ERROR on line 20: Syntax error: unexpected character '#'."}},
        {"a vertical tab keeps both lines on one row", "10 GOTO 20\v20 GOTO 30 #\n30 END #",
         {"1|20|0|ERROR on line 20: Syntax error: unexpected character '#'.",
          "2|30|24|ERROR on line 30: Syntax error: unexpected character '#'."}},
        {"one row, two unnumbered lines: one finding", "PRINT 1\fPRINT 2",
         {"1|-|0|Editor line 1: Line without a line number is ignored when the program runs."}},
    };
    expect_findings(cases);
}

// REM and DATA hide what follows them only as whole words outside a literal, so neither REMARK nor
// "DATA" in quotes does. The search stops at the first stray character of a line. An unnumbered
// row is searched as well, and its two findings differ in text, so both are kept.
TEST(CheckerDriver, StrayCharacters) {
    // The 0 is the start of the row, not the place of the # within it.
    const std::string stray_hash = "1|10|0|ERROR on line 10: Syntax error: unexpected character '#'.";
    const FindingsCase cases[] = {
        {"between two numbers", "10 PRINT 1 # 2", {stray_hash}},
        {"only the first is named", "10 PRINT 1 # 2 ! 3", {stray_hash}},
        {"in DATA", "10 DATA 1,#,2", {}},
        {"after REM", "10 PRINT 1 REM # here", {}},
        {"after a REM glued to a colon", "10 PRINT 1:REM #", {}},
        {"inside a literal", "10 PRINT \"#\"", {}},
        {"inside a literal left open", "10 PRINT \"#", {}},
        {"REM inside a literal does not hide it", "10 PRINT \"A REM B\" # 1", {stray_hash}},
        {"DATA inside a literal does not hide it", "10 PRINT \"DATA\" # 1", {stray_hash}},
        {"REMARK is no REM", "10 PRINT 1 # 2 : REMARK = 1", {stray_hash}},
        {"letter with a diacritic", "10 A\xC4\x8C = 1",
         {"1|10|0|ERROR on line 10: Syntax error: unexpected character '\xC4\x8C'."}},
        {"spaced operators and hex join", "10 A = 1 < = 2 : B = % FF", {}},
        {"unnumbered rows get both findings", "PRINT #",
         {"1|-|0|Editor line 1: Line without a line number is ignored when the program runs.",
          "1|-|0|Editor line 1: Syntax error: unexpected character '#'."}},
    };
    expect_findings(cases);
}

// The argument is the line's content without its number, and the result is the first stray
// character or none. A character before REM is still found, as in "@ REM #". The accented letter
// comes back whole, as both of its UTF-8 bytes.
TEST(CheckerDriver, StrayCharacterOfOneRowsContent) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"", std::nullopt},
        {"PRINT 1 # 2", "#"},
        {"A$ = \"x\" + B$ ; C", std::nullopt},
        {"A = %  1f", std::nullopt},
        {"A = 1 > < 2 = > 3", std::nullopt},
        {"@ REM #", "@"},
        {"X: DATA @", std::nullopt},
        {"DATAX @", "@"},
        {"\xC3\xA9", "\xC3\xA9"},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(ProgramChecker::stray_character(content), expected) << content;
}

// Lines that arrive already split into tokens have no editor text behind them: the row is the
// position in the list, counted from 1, and the offset stays 0.
TEST(CheckerDriver, CheckLinesUsesPositionsAsRowsAndNoOffsets) {
    const std::vector<TolvanBasicLine> lines = {
        TolvanBasicLine(70000, TokenList{std::string("END")}),
        TolvanBasicLine(std::nullopt, TokenList{std::string("PRINT")}),
    };
    std::vector<std::string> found;
    for (const CheckIssue& issue : check_program_lines(lines)) found.push_back(test::finding_line(issue));
    EXPECT_EQ(found, (std::vector<std::string>{
                         "1|70000|0|ERROR on line 70000: Line number 70000 is out of range 0-65535.",
                         "2|-|0|Editor line 2: Line without a line number is ignored when the program runs.",
                     }));
}

// What the second pass records of each line.
struct LineCase {
    // A line counts as code when it holds some statement other than REM and DATA. It is terminal
    // when its last statement does not let the program run on into the next line.
    std::string_view text;
    bool code;
    bool terminal;
};

// The last statement decides: "PRINT 1 : END" is terminal, "END : PRINT 1" is not. STOP is not
// terminal, and neither is a jump that depends on a condition, as after IF or in ON. Keywords
// count in either case, as "new" shows.
TEST(CheckerDriver, CodeAndTerminalLines) {
    const LineCase cases[] = {
        {"10", false, false},
        {"10 STOP", true, false},
        {"10 GOTO 10", true, true},
        {"10 RETURN", true, true},
        {"10 RUN", true, true},
        {"10 new", true, true},
        {"10 SYSTEM", true, true},
        {"10 PRINT 1 : END", true, true},
        {"10 END : PRINT 1", true, false},
        {"10 ON X GOTO 10", true, false},
        {"10 IF X THEN GOTO 10", true, false},
        {"10 DATA 1, 2", false, false},
        {"10 REM GOTO", false, false},
        {"10 DATA 1 : REM x", false, false},
        {"10 DATA 1 : PRINT", true, false},
    };
    for (const LineCase& c : cases) {
        ProgramChecker checker;
        checker.check_text(c.text);
        // at() throws on a missing key, so this also requires an entry for a line that has a
        // number and nothing else.
        EXPECT_EQ(checker.code_line.at(10), c.code) << c.text;
        EXPECT_EQ(checker.terminal.at(10), c.terminal) << c.text;
    }
}

TEST(CheckerDriver, OnlyTheLastRowOfADuplicateNumberIsChecked) {
    ProgramChecker checker;
    checker.check_text("10 END\n10 RETURN\n20 RETURN\n10 GOSUB 20");
    // The size is asserted before the element is used, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(checker.returns.size(), 1u);
    EXPECT_EQ(checker.returns[0]->row, 3);
    EXPECT_TRUE(checker.has_gosub);
    ASSERT_TRUE(checker.lines.contains(10));
    EXPECT_EQ(checker.lines.at(10)->row, 4);
    EXPECT_EQ(checker.lines.at(10)->offset, 27);
}

// 70000 is out of range but is still a number, so its RETURN is recorded. The other two rows have
// no number that can be stored and their statements are passed over.
TEST(CheckerDriver, OutOfRangeLinesAreStillCheckedUnnumberedRowsAreNot) {
    ProgramChecker checker;
    checker.check_text("70000 RETURN\nRETURN\n99999999999999999999 RETURN");
    ASSERT_EQ(checker.returns.size(), 1u);
    EXPECT_EQ(checker.returns[0]->number, 70000);
}

TEST(CheckerDriver, AddReportsEachMessageOncePerRowAndLine) {
    ProgramChecker checker;
    ProgramChecker::Line first;
    first.number = 10;
    first.row = 1;
    ProgramChecker::Line second;
    second.number = 20;
    second.row = 2;
    second.offset = 7;
    // add() without a line reports on the current one, so this must be set before the calls below.
    checker.cur = &first;
    checker.add("B");
    checker.add("A");
    checker.add("B");
    checker.add("A", &second);
    checker.add("A", &second);
    checker.add("C");
    std::vector<std::string> found;
    for (const CheckIssue& issue : checker.issues) found.push_back(test::finding_line(issue));
    EXPECT_EQ(found, (std::vector<std::string>{"1|10|0|ERROR on line 10: B", "1|10|0|ERROR on line 10: A",
                                               "2|20|7|ERROR on line 20: A", "1|10|0|ERROR on line 10: C"}));
}

// The variable count, the array Count and x$ make three groups, in the order they are first met.
// COST joins COUNT because both shorten to CO, and the later COUNT on the second line adds no
// spelling, so the first line stays with it.
TEST(CheckerDriver, SpellingsKeepTheirFirstLineInFirstSeenOrder) {
    ProgramChecker checker;
    ProgramChecker::Line first;
    first.row = 1;
    ProgramChecker::Line second;
    second.row = 2;
    checker.cur = &first;
    checker.var_use("count");
    checker.array_ref("Count", {1.0});
    checker.cur = &second;
    checker.var_assign("COST");
    checker.var_use("COUNT");
    checker.var_assign("x$");
    ASSERT_EQ(checker.spellings.size(), 3u);
    const ProgramChecker::SpellingGroup& co = checker.spellings[0];
    EXPECT_EQ(co.kind, "var");
    EXPECT_EQ(co.key, "CO");
    ASSERT_EQ(co.spellings.size(), 2u);
    EXPECT_EQ(co.spellings[0].first, "COUNT");
    // Pointers are compared here: a spelling refers to the very line that was current when it was
    // first met.
    EXPECT_EQ(co.spellings[0].second, &first);
    EXPECT_EQ(co.spellings[1].first, "COST");
    EXPECT_EQ(co.spellings[1].second, &second);
    EXPECT_EQ(checker.spellings[1].kind, "array");
    EXPECT_EQ(checker.spellings[2].key, "X$");
    // Reading a name and assigning it are recorded apart: the two uses are count and COUNT, while
    // COST and x$ appear among the assigned keys.
    EXPECT_EQ(checker.uses.size(), 2u);
    EXPECT_EQ(checker.uses[1].line, &second);
    EXPECT_EQ(checker.assigned, (std::set<std::string>{"CO", "X$"}));
    ASSERT_EQ(checker.array_refs.size(), 1u);
    // The reference keeps the program's own spelling, though its group lists spellings in upper
    // case.
    EXPECT_EQ(checker.array_refs[0].name, "Count");
}

TEST(CheckerDriver, OneMessageIsListedOncePerRowWhateverReportsIt) {
    const FindingsCase cases[] = {
        {"two statements", "10 PRINT 1/0: PRINT 2/0", {"1|10|0|ERROR on line 10: Division by zero."}},
        {"two rows of one line number keep their own", "10 PRINT 1/0\n10 PRINT 2/0",
         {"2|10|13|ERROR on line 10: Line 10 is defined more than once.",
          "2|10|13|ERROR on line 10: Division by zero."}},
    };
    expect_findings(cases);
}

TEST(CheckerDriver, FindingsComeInRowOrderAndInReportOrderWithinARow) {
    const FindingsCase cases[] = {
        {"a whole-program finding on row 2 before a statement finding on row 5",
         "10 PRINT 1\n20 READ A\n\n\n30 PRINT 1/0",
         {"2|20|11|ERROR on line 20: Out of DATA", "5|30|23|ERROR on line 30: Division by zero."}},
        {"rows, not line numbers, decide", "20 PRINT 1/0\n10 PRINT 2/0",
         {"1|20|0|ERROR on line 20: Division by zero.", "2|10|13|ERROR on line 10: Division by zero."}},
        {"first pass, then statements", "10 PRINT 1/0 #",
         {"1|10|0|ERROR on line 10: Syntax error: unexpected character '#'.",
          "1|10|0|ERROR on line 10: Division by zero."}},
    };
    expect_findings(cases);
}

// The dispatch by first word: a statement is checked exactly as the form it
// is dispatched as.
TEST(CheckerDriver, AnEqualsSignMakesAnAssignmentOnlyAfterANonKeyword) {
    // Both texts of a pair must give the same messages. SAY and CURSOR before an equals sign are
    // handled as LET with that word, while PRINT and ? take the whole of A = 1 as a comparison to
    // print.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"10 SAY A = 1", "10 LET SAY A = 1"},
        {"10 CURSOR = 5", "10 LET CURSOR = 5"},
        {"10 PRINT A = 1", "10 PRINT (A = 1)"},
        {"10 ? A = 1", "10 PRINT (A = 1)"},
    };
    for (const auto& [text, same_as] : cases) EXPECT_EQ(test::messages_of(text), test::messages_of(same_as)) << text;
    // The two forms differ, so the table tells them apart.
    EXPECT_NE(test::messages_of("10 LET PRINT A = 1"), test::messages_of("10 PRINT (A = 1)"));
    EXPECT_NE(test::messages_of("10 LET SAY A = 1"), test::messages_of("10 SAY (A = 1)"));

    // The records show what messages cannot: A = B assigns A, whereas PRINT A = B reads both
    // names, A first, and assigns nothing.
    ProgramChecker assignment;
    assignment.check_text("10 A = B");
    EXPECT_TRUE(assignment.assigned.contains("A"));
    ProgramChecker comparison;
    comparison.check_text("10 PRINT A = B");
    EXPECT_FALSE(comparison.assigned.contains("A"));
    ASSERT_EQ(comparison.uses.size(), 2u);
    EXPECT_EQ(comparison.uses[0].name, "A");
}

}  // namespace
}  // namespace tolvan
