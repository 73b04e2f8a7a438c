// PRINT, ?, SAY and LPRINT: items, zones, SPC and TAB, number texts, the
// pending separator and the position CURSOR leaves.
#include <gtest/gtest.h>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/support/error_text.h"

namespace tolvan {
namespace {

using test::execute_typed;

// The host lives as long as one test, so column, row, pending separators and recorded calls carry
// over between the statements of a test, but never into the next test.
class PrintOutputTest : public ::testing::Test {
protected:
    // The expected error texts are English, so the language has to be fixed before any statement
    // runs.
    void SetUp() override { set_language("en"); }
    TolvanInterpreter& interp() { return host.interp(); }
    // Runs the statements and gives the output calls as (text, newline).
    std::vector<std::pair<std::string, bool>> print(std::initializer_list<const char*> statements) {
        // All statements run before the recording is read, and the recording is not emptied first:
        // outputs made earlier in the same test would come back as well.
        for (const char* s : statements) execute_typed(interp(), s);
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& r : host.recording().outputs) out.emplace_back(r.text, r.options.add_newline);
        return out;
    }
    // E is the exception type the statement must raise. execute_typed lets it out to the caller,
    // unlike run_command, which turns errors into output text.
    template <class E>
    std::string error_of(const char* statement) {
        return test::error_of<E>([&] { execute_typed(interp(), statement); });
    }
    test::TestHost host;
};

// The text is the whole argument of the single output call. The line end is not part of it but
// travels as the newline flag, which is false after a closing separator.
struct PrintCase {
    const char* statement;
    const char* text;
    bool newline;
};

TEST_F(PrintOutputTest, OneStatementGivesOneTextLaidOutByTheDialectsRules) {
    // Zones are 8 columns wide: after "A" the comma adds 7 blanks, and after "ABCDEFGH", already
    // at column 8, a full 8. TAB counts from 1, so TAB(5) puts X after 4 blanks, and a TAB to a
    // column already passed adds nothing. SPC drops fractions (2.9 gives 2 blanks) and takes a
    // negative count as none.
    const PrintCase cases[] = {
        {"PRINT", "", true},
        {"PRINT 1;2", " 1 2", true},
        {"PRINT -1;-2", "-1-2", true},
        {"PRINT \"A\";1", "A 1", true},
        {"PRINT 0", " 0", true},
        {"PRINT 2.5", " 2.5", true},
        {"PRINT 10/4", " 2.5", true},
        {"PRINT 1E20", " 100000000000000000000", true},
        {"PRINT \"A\",\"B\"", "A       B", true},
        {"PRINT ,\"A\"", "        A", true},
        {"PRINT \"ABCDEFGH\",\"X\"", "ABCDEFGH        X", true},
        {"PRINT TAB(5);\"X\"", "    X", true},
        {"PRINT TAB(0);\"X\"", "X", true},
        {"PRINT TAB(1);\"X\"", "X", true},
        {"PRINT \"ABCDEF\";TAB(3);\"X\"", "ABCDEFX", true},
        {"PRINT SPC(3);\"X\"", "   X", true},
        {"PRINT SPC(-2);\"X\"", "X", true},
        {"PRINT SPC(2.9);\"X\"", "  X", true},
        {"PRINT spc(1);\"X\"", " X", true},
        {"PRINT SPC();\"X\"", "X", true},
        {"PRINT TAB();\"X\"", "X", true},
        {"PRINT TAB(5)\"X\"", "    X", true},
        {"PRINT \"A\" \"B\"", "AB", true},
        {"PRINT \"AB\";", "AB", false},
        {"? \"Q\"", "Q", true},
        {"SAY \"S\"", "S", true},
        {"print 2+2", " 4", true},
        // Columns count characters, not bytes.
        {"PRINT \"ŽÁ\",\"X\"", "ŽÁ      X", true},
        // A speech control sequence is text like any other.
        {"PRINT \"!%P30HI\",\"X\"", "!%P30HI X", true},
    };
    for (const PrintCase& c : cases) {
        // Each case needs its own host: a statement such as PRINT "AB"; leaves a column and a
        // pending separator that would shift the next text.
        test::TestHost fresh;
        execute_typed(fresh.interp(), c.statement);
        const auto outputs = fresh.recording().outputs;
        // The checks below read outputs[0], so the test must stop here when the call is missing.
        ASSERT_EQ(outputs.size(), 1u) << c.statement;
        EXPECT_EQ(outputs[0].text, c.text) << c.statement;
        EXPECT_EQ(outputs[0].options.add_newline, c.newline) << c.statement;
        // Every output carries the pitch period, here the one a new interpreter starts with, while
        // a cursor position comes along only after CURSOR.
        EXPECT_EQ(outputs[0].options.pitch_period, 56) << c.statement;
        EXPECT_FALSE(outputs[0].options.cursor_row.has_value()) << c.statement;
    }
}

TEST_F(PrintOutputTest, ValuesSideBySidePrintAsIfASemicolonStoodBetween) {
    interp().scalar_vars["A"] = 3.0;
    interp().scalar_vars["B"] = 4.0;
    // The array shares its name with the scalar A; the parenthesis in A(1) picks the array, whose
    // untouched element prints as 0.
    interp().array_vars.emplace("A", BasicArray({10}));
    // An operator wins over a gap: A -1 is the subtraction 3-1, and A AND B is one value, 0. NOT
    // is different here: it prints a 0 of its own, and then A prints 3.
    EXPECT_EQ(print({"PRINT A B", "PRINT A -1", "PRINT (A)B", "PRINT A(1)", "PRINT A AND B", "PRINT NOT A"}),
              (std::vector<std::pair<std::string, bool>>{
                  {" 3 4", true}, {" 2", true}, {" 3 4", true}, {" 0", true}, {" 0", true}, {" 0 3", true}}));
}

TEST_F(PrintOutputTest, TheSeparatorThatEndsAStatementCarriesOver) {
    // PRINT ; and PRINT , produce no text and call nothing; the comma stays
    // pending and moves the next statement's text to the next zone.
    EXPECT_EQ(print({"PRINT \"A\";", "PRINT \"B\"", "PRINT \"C\",", "PRINT \"D\"", "PRINT ;", "PRINT ,"}),
              (std::vector<std::pair<std::string, bool>>{{"A", false}, {"B", true}, {"C", false}, {"       D", true}}));
    // The comma is only remembered at this point. No blanks have been counted yet, which is why
    // the column is still 0.
    EXPECT_EQ(interp().pending_print_separator, std::optional<std::string>(","));
    EXPECT_EQ(interp().current_print_col, 0);
    execute_typed(interp(), "PRINT \"E\"");
    // The blanks go out with the statement after the comma. E starts from column 0 and gets 8 of
    // them, while D above followed the one-character "C" and got 7.
    EXPECT_EQ(host.recording().outputs.back().text, "        E");
}

TEST_F(PrintOutputTest, ColumnAndRowFollowTheText) {
    execute_typed(interp(), "PRINT \"AB\";");
    EXPECT_EQ(interp().current_print_col, 2);
    EXPECT_EQ(interp().current_print_row, 0);
    EXPECT_EQ(interp().pending_print_separator, std::optional<std::string>(";"));
    execute_typed(interp(), "PRINT \"C\"");
    EXPECT_EQ(interp().current_print_col, 0);
    EXPECT_EQ(interp().current_print_row, 1);
    // Ending the line clears the separator, so nothing is left to act on the next statement.
    EXPECT_EQ(interp().pending_print_separator, std::nullopt);
}

TEST_F(PrintOutputTest, CursorPlacesTheNextOutputOnce) {
    // A value other than the starting one shows that the output takes the interpreter's current
    // setting.
    interp().pitch_period = 80;
    execute_typed(interp(), "CURSOR 10,5");
    EXPECT_TRUE(host.recording().outputs.empty());
    execute_typed(interp(), "PRINT \"X\"");
    execute_typed(interp(), "PRINT \"Y\"");
    const auto outputs = host.recording().outputs;
    ASSERT_EQ(outputs.size(), 2u);
    // CURSOR names the column first and the row second, so 10,5 arrives as row 5, column 10.
    EXPECT_EQ(outputs[0].options.cursor_row, 5);
    EXPECT_EQ(outputs[0].options.cursor_col, 10);
    EXPECT_EQ(outputs[0].options.pitch_period, 80);
    EXPECT_FALSE(outputs[1].options.cursor_row.has_value());
    EXPECT_FALSE(interp().cursor_was_set);
    // Row 5 from CURSOR plus one line end each for X and Y.
    EXPECT_EQ(interp().current_print_row, 7);

    // Columns are held to 0 through 79 and rows to 0 through 23; fractions are cut, not rounded,
    // so 1.9,2.9 becomes 1,2.
    const std::pair<const char*, std::pair<int, int>> clamps[] = {
        {"CURSOR 100,-5", {79, 0}}, {"CURSOR 1.9,2.9", {1, 2}}, {"CURSOR -3,99", {0, 23}}};
    for (const auto& [statement, position] : clamps) {
        execute_typed(interp(), statement);
        EXPECT_EQ(interp().current_print_col, position.first) << statement;
        EXPECT_EQ(interp().current_print_row, position.second) << statement;
        EXPECT_TRUE(interp().cursor_was_set);
    }
    // The pending comma's blanks become part of the placed text.
    execute_typed(interp(), "PRINT \"A\",");
    execute_typed(interp(), "CURSOR 3,4");
    execute_typed(interp(), "PRINT \"B\"");
    const auto last = host.recording().outputs.back();
    // The blanks are counted from the column CURSOR set, not from where "A" ended: 3 to the next
    // zone at 8 makes 5.
    EXPECT_EQ(last.text, "     B");
    EXPECT_EQ(last.options.cursor_col, 3);
    EXPECT_EQ(last.options.cursor_row, 4);
}

TEST_F(PrintOutputTest, FailuresNameTheirCauseAndSendNothing) {
    // A text is refused even when it reads as a number, like "1.5" below. An error inside the
    // argument keeps its own type, as 1/0 shows.
    EXPECT_EQ(error_of<ValueError>("PRINT SPC(\"X\")"), "Invalid argument for SPC.");
    EXPECT_EQ(error_of<ValueError>("PRINT TAB(\"1.5\")"), "Invalid argument for TAB.");
    EXPECT_EQ(error_of<ValueError>("PRINT (1"), "Mismatched parentheses in PRINT statement.");
    EXPECT_EQ(error_of<ValueError>("LPRINT (1"), "Mismatched parentheses in PRINT statement.");
    EXPECT_EQ(error_of<ZeroDivisionError>("PRINT SPC(1/0)"), "Division by zero.");
    EXPECT_EQ(error_of<ValueError>("PRINT SPC(100000)"), "The count for SPC is too large (at most 65535).");
    EXPECT_EQ(error_of<ValueError>("PRINT TAB(70000)"), "The count for TAB is too large (at most 65535).");
    EXPECT_TRUE(host.recording().outputs.empty());
    // Pieces before the failing one stay counted in the column.
    interp().current_print_col = 0;
    EXPECT_EQ(error_of<ZeroDivisionError>("PRINT \"ABC\";1/0"), "Division by zero.");
    // The column moves as each piece is laid out, before the text is sent, so the 3 characters of
    // "ABC" count although nothing was output.
    EXPECT_EQ(interp().current_print_col, 3);
    EXPECT_EQ(interp().current_print_row, 0);
}

TEST_F(PrintOutputTest, WithoutAnOutputCallbackThePositionStillMoves) {
    test::TestHost bare(test::TestHost::Config{.with_callbacks = false});
    execute_typed(bare.interp(), "CURSOR 4,4");
    execute_typed(bare.interp(), "PRINT \"AB\";");
    // Column 4 from CURSOR plus the two characters of "AB".
    EXPECT_EQ(bare.interp().current_print_col, 6);
    // With no callback to receive the position, the flag stays set; with one, the first output
    // clears it.
    EXPECT_TRUE(bare.interp().cursor_was_set);
    EXPECT_EQ(bare.interp().pending_print_separator, std::optional<std::string>(";"));
}

TEST_F(PrintOutputTest, LprintKeepsItsOwnColumn) {
    for (const char* s : {"LPRINT", "LPRINT \"A\";", "LPRINT \"B\"", "LPRINT \"A\",", "LPRINT \"B\"", "LPRINT 5",
                          "LPRINT -5", "LPRINT TAB(10);\"X\"", "LPRINT ;"})
        execute_typed(interp(), s);
    // Nine statements give eight calls, since LPRINT ; sends nothing and only leaves its separator
    // pending.
    EXPECT_EQ(host.recording().lprints,
              (std::vector<std::pair<std::string, bool>>{{"", true},
                                                         {"A", false},
                                                         {"B", true},
                                                         {"A", false},
                                                         {"       B", true},
                                                         {" 5", true},
                                                         {"-5", true},
                                                         {"         X", true}}));
    EXPECT_EQ(interp().pending_lprint_separator, std::optional<std::string>(";"));
    // PRINT and LPRINT never touch each other's line.
    execute_typed(interp(), "PRINT \"P\";");
    execute_typed(interp(), "LPRINT \"L\"");
    EXPECT_EQ(interp().current_print_col, 1);
    EXPECT_EQ(interp().current_lprint_col, 0);
    // The pending PRINT semicolon and column 1 have no effect on the printer's text.
    EXPECT_EQ(host.recording().lprints.back(), (std::pair<std::string, bool>{"L", true}));
}

}  // namespace
}  // namespace tolvan
