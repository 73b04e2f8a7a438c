// Checks of the standard commands, on whole editor texts: each case lists
// every finding of its text as row, line number, offset and text().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/program_checker.h"
#include "checker/support/check_fixture.h"
#include "checker/support/finding_table.h"

namespace tolvan {
namespace {

using test::expect_findings;

// A table row passes only if its list matches all findings of the text, so an empty list demands
// that nothing is reported. An unsupported word is named in capitals (exit gives EXIT), while an
// unknown one is quoted as typed (foo stays 'foo'). In "PRINT:1.5" the colon starts a second
// statement, and there 1.5 is judged as a command word.
TEST(StandardChecksTest, UnknownAndUnsupportedWords) {
    expect_findings({
        {"10 FORMAT 1", {"Unsupported command: FORMAT"}},
        {"10 exit", {"Unsupported command: EXIT"}},
        {"10 FOO 1", {"Unknown command or syntax error: 'FOO'"}},
        {"10 foo", {"Unknown command or syntax error: 'foo'"}},
        {"10 CONT", {"Unknown command or syntax error: 'CONT'"}},
        {"10 5", {"Unknown command or syntax error: '5'"}},
        {"10 PRINT:1.5", {"Unknown command or syntax error: '1.5'"}},
        // An unknown word stops the statement: its arguments are not looked at.
        {"10 FOO \"A\"+1", {"Unknown command or syntax error: 'FOO'"}},
        {"10 REM anything at all", {}},
        {"10 RANDOMIZE:RESTORE:ERASE A:KEY$", {}},
    });
}

// The first row has 18 characters and its newline, the empty row adds one more newline, so row 3
// starts at offset 20. The offset points at the start of the row, not at the digits two spaces
// later, and the empty row still counts towards the row number.
TEST(StandardChecksTest, FindingsCarryTheirOwnRowLineAndOffset) {
    EXPECT_EQ(test::findings_of("10 CLICK 20:BEEP 1\n\n  30 PITCH\n40 MODE 1"),
              (std::vector<std::string>{
                  "1|10|0|ERROR on line 10: CLICK sound number must be between 0 and 19.",
                  "1|10|0|ERROR on line 10: Syntax error: BEEP takes no arguments.",
                  "3|30|20|ERROR on line 30: PITCH command requires an argument.",
              }));
}

// Values lose their fraction before the range is tested: 19.9 counts as 19 and -0.5 as 0, so both
// pass for CLICK, just as 255.9 passes for PITCH and 1.9 for MODE. A whole -1 stays below the
// range. Constant arithmetic is worked out first, so 10+10 is refused as 20.
TEST(StandardChecksTest, RangedCommandsTruncateTowardZero) {
    expect_findings({
        {"10 CLICK", {"CLICK command requires a sound number."}},
        {"10 CLICK 20", {"CLICK sound number must be between 0 and 19."}},
        {"10 CLICK -1", {"CLICK sound number must be between 0 and 19."}},
        {"10 CLICK 19.9", {}},
        {"10 CLICK -0.5", {}},
        {"10 X=1:CLICK X", {}},
        {"10 click 10+10", {"CLICK sound number must be between 0 and 19."}},
        {"10 CLICK 1, 2", {"Syntax error: unexpected ','."}},
        {"10 CLICK \"A\"", {"Type mismatch: a number is expected."}},
        {"10 PITCH", {"PITCH command requires an argument."}},
        {"10 PITCH 256", {"PITCH value must be in range 0\u2013255."}},
        {"10 PITCH 255.9", {}},
        {"10 MODE", {"MODE command requires argument 0 or 1."}},
        {"10 MODE 2", {"Invalid value for MODE. Use 0 or 1."}},
        {"10 MODE -1", {"Invalid value for MODE. Use 0 or 1."}},
        {"10 MODE 1.9", {}},
    });
}

// 1E999 is too large for a double and becomes infinity, and infinity minus infinity is NaN;
// neither can be truncated to an integer. The row of twenty nines is finite but exceeds a 64-bit
// integer. They must get the ordinary range message, because converting such a double to an
// integer type is undefined in C++.
TEST(StandardChecksTest, ConstantsWithoutAWholeValueAreOutOfRange) {
    expect_findings({
        {"10 CLICK 1E999", {"CLICK sound number must be between 0 and 19."}},
        {"10 PITCH -1E999", {"PITCH value must be in range 0\u2013255."}},
        {"10 MODE 1E999-1E999", {"Invalid value for MODE. Use 0 or 1."}},
        {"10 CLICK 99999999999999999999", {"CLICK sound number must be between 0 and 19."}},
        {"10 POKE 1E999,1E999-1E999",
         {"The address must be an integer in the range 0-65535.",
          "The value must be an integer in the range 0-255"}},
    });
}

// Empty groups do not count, so "CURSOR 1,,2" has the two arguments it needs. OUT sets only a
// minimum: a third argument is allowed, but its type is still checked. For RENUM the increment is
// judged by value, so 1-1 is refused like a plain 0, while a 0 in the third place is accepted.
TEST(StandardChecksTest, CountedArgumentLists) {
    expect_findings({
        {"10 CURSOR 5", {"CURSOR command requires two arguments: x, y."}},
        {"10 CURSOR 1,2,3", {"CURSOR command requires two arguments: x, y."}},
        {"10 CURSOR 1,,2", {}},
        {"10 CURSOR 1,\"A\"", {"Type mismatch: a number is expected."}},
        {"10 BEEP", {}},
        {"10 BEEP 1", {"Syntax error: BEEP takes no arguments."}},
        {"10 DIR", {}},
        {"10 DIR A", {"Syntax error: DIR command expects no arguments."}},
        {"10 OUT 5", {"OUT command requires at least two arguments: OUT port, data."}},
        {"10 OUT 1,2,3", {}},
        {"10 OUT 1,2,\"A\"", {"Type mismatch: a number is expected."}},
        {"10 CLEAR", {}},
        {"10 CLEAR \"A\"", {"Type mismatch: a number is expected."}},
        {"10 LIST", {}},
        {"10 LLIST 10", {}},
        {"10 LIST \"A\"", {"Type mismatch: a number is expected."}},
        {"10 EDIT", {"Syntax error: EDIT requires a line number."}},
        {"10 EDIT 10", {}},
        {"10 RENUM 100,0", {"RENUM: increment cannot be 0."}},
        {"10 RENUM 100,1-1", {"RENUM: increment cannot be 0."}},
        {"10 RENUM 100,10,0", {}},
        // Groups after the increment are not read.
        {"10 RENUM 100,0,\"A\"", {"RENUM: increment cannot be 0."}},
        {"10 RENUM \"A\",10", {"Type mismatch: a number is expected."}},
    });
}

// The message repeats the rest of the statement after "OFF ", so a bare OFF leaves a trailing
// space that the expected text must keep. Once ERROR follows, later tokens such as the 5 are not
// reported.
TEST(StandardChecksTest, OffAcceptsOnlyError) {
    expect_findings({
        {"10 OFF ERROR", {}},
        {"10 off error 5", {}},
        {"10 OFF", {"Unknown command: OFF "}},
        {"10 OFF X 1", {"Unknown command: OFF X 1"}},
        {"10 OFF 1.5", {"Unknown command: OFF 1.5"}},
    });
}

// The rules run from missing argument to argument count, then to the kind of token, then to an
// empty name, and one statement yields one finding. An opening quote with nothing after it counts
// as an empty name. Inside quotes a question mark is an ordinary filename.
TEST(StandardChecksTest, LoadAppliesItsFirstFailingRule) {
    expect_findings({
        {"10 LOAD", {"Syntax error: LOAD requires an argument."}},
        {"10 LOAD \"A\" \"B\"",
         {"Syntax error: LOAD command expects exactly one argument (e.g., LOAD \"game\" or LOAD ?)."}},
        {"10 LOAD A$", {"Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."}},
        {"10 LOAD 5", {"Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."}},
        // In a numbered line the tokenizer turns ? into PRINT, as the run sees it.
        {"10 LOAD ?", {"Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."}},
        {"10 LOAD \"\"", {"Syntax error: Missing filename."}},
        {"10 LOAD \"", {"Syntax error: Missing filename."}},
        {"10 LOAD \"game\"", {}},
        {"10 LOAD \"?\"", {}},
    });
}

TEST(StandardChecksTest, LoadAcceptsALoneQuestionMarkToken) {
    const std::vector<TolvanBasicLine> lines = {
        TolvanBasicLine(10, TokenList{std::string("LOAD"), std::string("?")}),
        TolvanBasicLine(20, TokenList{std::string("LOAD"), std::string("PRINT")}),
    };
    // These lines were not cut from a text, so the row expected below is the place in the vector,
    // 2 for the second line, and the offset is 0.
    const std::vector<CheckIssue> issues = check_program_lines(lines);
    // This must be an ASSERT: with an empty list the next statement would read past its end.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(test::finding_line(issues[0]),
              "2|20|0|ERROR on line 20: Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?.");
}

// A leading literal ends the check, so the mismatched 1+"A" behind "P" goes unnoticed. Anything
// else is checked as an expression that must give a string. The A$ case assigns the variable
// first, because one that is never assigned would bring a finding of its own.
TEST(StandardChecksTest, SaveTakesALiteralOrAStringExpression) {
    expect_findings({
        {"10 SAVE",
         {"Syntax error: SAVE command expects exactly one argument (e.g., SAVE \"program\" or SAVE A$)."}},
        {"10 A$=\"P\":SAVE A$", {}},
        {"10 SAVE \"P\"", {}},
        {"10 SAVE \"P\" 1+\"A\"", {}},  // after a literal nothing more is read
        {"10 SAVE 5", {"Type mismatch: a string is expected."}},
    });
}

// Semicolons separate the parts and commas separate the frequencies inside the first one. Since
// empty parts vanish before the parts are counted, "SOUND ;" is the same as SOUND with nothing
// after it. The first three parts must be numeric.
TEST(StandardChecksTest, SoundDropsEmptyParts) {
    expect_findings({
        {"10 SOUND", {"SOUND command requires at least one frequency."}},
        {"10 SOUND ;", {"SOUND command requires at least one frequency."}},
        {"10 SOUND 440,550;200;1", {}},
        // The empty first part is dropped: "A" is the frequency, 2 the length.
        {"10 SOUND ;\"A\";2", {"Type mismatch: a number is expected."}},
        {"10 SOUND 1,\"A\"", {"Type mismatch: a number is expected."}},
        {"10 SOUND 1;\"A\"", {"Type mismatch: a number is expected."}},
        {"10 SOUND 1;2;3;\"A\"", {}},  // a fourth part is not read
    });
}

// Address and value are checked independently, so "70000,300" gives two findings, the address
// first. Fractions are cut before the range test: 65535.9 counts as 65535 and -0.5 as 0. "(1,2)"
// falls apart into "(1" and "2)", and each half reports its own syntax error.
TEST(StandardChecksTest, PokeSplitsAtTheFirstCommaAndChecksBothRanges) {
    expect_findings({
        {"10 POKE 100", {"Invalid POKE syntax: 'address, value' expected."}},
        {"10 POKE 70000,300",
         {"The address must be an integer in the range 0-65535.",
          "The value must be an integer in the range 0-255"}},
        {"10 POKE -1,0", {"The address must be an integer in the range 0-65535."}},
        {"10 POKE 0,256", {"The value must be an integer in the range 0-255"}},
        {"10 POKE 65535.9,255.9", {}},
        {"10 POKE -0.5,-0.5", {}},
        {"10 A=1:B=2:POKE A,B", {}},
        {"10 POKE ,5", {"Unexpected end of expression."}},
        // The first comma splits even inside parentheses.
        {"10 POKE (1,2)", {"Unexpected end of expression.", "Syntax error: unexpected ')'."}},
    });
}

// Unbalanced parentheses give one finding and no further errors about the broken expression. Items
// may follow each other without a separator, so spc(2)1 is accepted, but TAB(5)+1 is not, because
// the form is not a number that an operator can extend. A mistake in a later item is still found.
TEST(StandardChecksTest, PrintItemsAndTheirSpcAndTabForms) {
    expect_findings({
        {"10 PRINT", {}},
        {"10 PRINT (1", {"Mismatched parentheses in PRINT statement."}},
        {"10 ? (1", {"Mismatched parentheses in PRINT statement."}},
        {"10 SAY 1)", {"Mismatched parentheses in PRINT statement."}},
        {"10 LPRINT \"A\"+1", {"Type mismatch: a string and a number cannot be combined."}},
        {"10 X=1:PRINT TAB(5);X", {}},
        {"10 PRINT TAB(5)+1", {"Invalid argument for TAB."}},
        {"10 PRINT spc(2)1", {}},
        {"10 A$=\"X\":PRINT spc(A$)", {"Type mismatch: a number is expected."}},
        {"10 PRINT TAB()", {"Unexpected end of expression."}},
        {"10 PRINT 1 \"A\";2,\"B\"", {}},
        {"10 PRINT 1;\"A\"+2", {"Type mismatch: a string and a number cannot be combined."}},
    });
}

// The READ cases include a DATA statement, since READ without one is itself a finding. The content
// of DATA is not checked, so "#" passes.
TEST(StandardChecksTest, ReadDataAndClearAreRecorded) {
    expect_findings({
        {"10 READ:DATA 1", {}},
        {"10 READ A,B$(3)\n20 DATA 1,\"X\"", {}},
        {"10 READ 5,A:DATA 1", {"Syntax error: unexpected '5'."}},
        {"10 DATA #, anything at all", {}},
    });
    // This part works on a ProgramChecker object because the table helper returns only findings,
    // while the recorded reads and flags stay in the checker after check_text.
    ProgramChecker checker;
    checker.check_text("10 READ\n20 READ:READ\n30 CLEAR");
    ASSERT_EQ(checker.reads.size(), 3u);
    EXPECT_EQ(checker.reads[0]->number, 10);
    EXPECT_EQ(checker.reads[1]->number, 20);
    EXPECT_EQ(checker.reads[2]->number, 20);
    EXPECT_TRUE(checker.has_clear);
    EXPECT_FALSE(checker.has_data);

    // A second checker starts with nothing recorded, so the CLEAR and the READs of the first
    // program cannot affect these results.
    ProgramChecker with_data;
    with_data.check_text("10 DATA 1");
    EXPECT_TRUE(with_data.has_data);
    EXPECT_FALSE(with_data.has_clear);
    EXPECT_TRUE(with_data.reads.empty());
}

}  // namespace
}  // namespace tolvan
