// Line execution and the statements built with it: dispatch by first word,
// GOSUB, assignment, DEF FN, OFF ERROR, POKE, OUT, CLEAR, RANDOMIZE, ERASE,
// KEY$ and the error for what nothing recognises.
#include <gtest/gtest.h>

#include "engine/evaluators.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/basic_line.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/random_source.h"
#include "language/support/error_text.h"

namespace tolvan {
namespace {

using test::execute_typed;

// Runs statements one by one without the run loop. Errors therefore reach the test as exceptions,
// with their type and bare message, before a loop could add "ERROR on line".
class StatementsTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter& interp() { return host.interp(); }
    void run(std::initializer_list<const char*> statements) {
        for (const char* s : statements) execute_typed(interp(), s);
    }
    template <class E>
    std::string error_of(const char* statement) {
        // The type E is part of the check: TypeError, ValueError, BasicError and BasicShutdown are
        // told apart here, not just their texts.
        return test::error_of<E>([&] { execute_typed(interp(), statement); });
    }
    // at() throws for a missing key, so a variable stored under a wrong name fails the test
    // instead of quietly reading as a default.
    const BasicValue& var(const std::string& key) { return interp().scalar_vars.at(key); }
    test::TestHost host;
};

TEST_F(StatementsTest, AssignmentStoresUnderTheTwoCharacterKey) {
    // ABC and ABD both shorten to AB, so the second overwrites the first and AB holds 2. Names are
    // stored in capitals, and the $ does not bind the type: S$ takes a number and T a text.
    run({"A=5", "LET B=A*2", "ABC=1", "ABD=2", "T=\"TEXT\"", "S$=5", "n$=\"x\""});
    EXPECT_EQ(var("A"), BasicValue(5.0));
    EXPECT_EQ(var("B"), BasicValue(10.0));
    EXPECT_EQ(var("AB"), BasicValue(2.0));
    EXPECT_EQ(var("T"), BasicValue(std::string("TEXT")));
    EXPECT_EQ(var("S$"), BasicValue(5.0));
    EXPECT_EQ(var("N$"), BasicValue(std::string("x")));
    // Items after the name are ignored.
    run({"Q W = 3"});
    EXPECT_EQ(var("Q"), BasicValue(3.0));
    // PRINT A=5 is a comparison printed, not an assignment.
    run({"PRINT A=5"});
    EXPECT_EQ(test::output_texts(host.recording()), std::vector<std::string>{" 1"});
    EXPECT_EQ(var("A"), BasicValue(5.0));
}

TEST_F(StatementsTest, ArrayElementsCreateTheirArrayOnFirstUse) {
    run({"X(3)=7", "M(1,2)=4", "I=2", "A(I+1)=I"});
    EXPECT_EQ(interp().array_vars.at("X").dims, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(interp().array_vars.at("X").get_value({3}), BasicValue(7.0));
    EXPECT_EQ(interp().array_vars.at("M").dims, (std::vector<std::int64_t>{11, 11}));
    EXPECT_EQ(interp().array_vars.at("A").get_value({3}), BasicValue(2.0));
    EXPECT_EQ(error_of<BasicError>("X(11)=1"), "Index 11 is out of range for the last dimension (0-10).");
    // Array elements are strict about types, unlike plain variables, where S$=5 is accepted.
    EXPECT_EQ(error_of<TypeError>("N$(2)=5"), "Cannot assign a number to a string array.");
    EXPECT_EQ(error_of<TypeError>("N(2)=\"A\""), "Cannot assign a string to a numeric array.");
    EXPECT_EQ(interp().array_vars.count("N$"), 1u);  // created even though the store failed
    EXPECT_EQ(error_of<ValueError>("LET A 5"), "Invalid syntax in assignment statement.");
    EXPECT_EQ(error_of<ValueError>("LET =5"), "Invalid syntax in assignment statement.");
}

TEST_F(StatementsTest, TheLongerTextMarksItsVariable) {
    run({"A$=\"AB\""});
    EXPECT_EQ(interp().last_extended_string_var_name, std::optional<std::string>("A$"));
    // Cleared because the next lines mark A$ again; without this the old mark would satisfy the
    // check.
    interp().last_extended_string_var_name.reset();
    run({"A$=\"ABCDE\"", "A$=\"X\""});
    EXPECT_EQ(interp().last_extended_string_var_name, std::optional<std::string>("A$"));
    // B$ gets the mark and keeps it: an empty text is not longer than no text, D has no $ in its
    // name, and E(1) is an array element holding a number.
    run({"B$=\"ABCDEFGHIJK\"", "C$=\"\"", "D=\"LONG TEXT\"", "E(1)=2"});
    EXPECT_EQ(interp().last_extended_string_var_name, std::optional<std::string>("B$"));
    // Characters, not bytes: two accented letters are no longer than two letters.
    run({"B$=\"ŽŽ\"", "F$=\"AB\"", "F$=\"ŽŠ\""});
    EXPECT_EQ(interp().last_extended_string_var_name, std::optional<std::string>("F$"));
}

TEST_F(StatementsTest, DefFnStoresAFunctionThatLaterExpressionsCall) {
    run({"DEF FNA(X)=X*2"});
    EXPECT_EQ(interp().user_functions.at("FNA").param_name, "X");
    EXPECT_EQ(host.eval("FNA(3)"), BasicValue(6.0));
    // FNSQ and FNSQUARE share one entry, since just two letters after FN count; the later
    // definition wins and FNSQ(4) is 16, not 0. The body is evaluated at the call, so FNC(1) uses
    // the Y of that moment, 20, and gives 21.
    run({"DEF FN B(X)=X+1", "DEF FNSQ(X)=0", "DEF FNSQUARE(X)=X*X", "Y=10", "DEF FNC(X)=X+Y", "Y=20",
         "DEF FNE(AB)=AB"});
    EXPECT_EQ(host.eval("FNB(1)"), BasicValue(2.0));
    EXPECT_EQ(host.eval("FNSQ(4)"), BasicValue(16.0));
    EXPECT_EQ(host.eval("FNC(1)"), BasicValue(21.0));
    EXPECT_EQ(host.eval("FNE(7)"), BasicValue(7.0));

    // A parameter is one or two letters: AB was accepted above, while ABC and X1 are refused.
    const std::pair<const char*, const char*> failures[] = {
        {"DEF FN(X)=X", "Invalid function name 'FN'. Must be 'FN' followed by one or more letters."},
        {"DEF X(A)=A", "Invalid function name 'X'. Must be 'FN' followed by one or more letters."},
        {"DEF FNA(ABC)=1", "Invalid formal parameter name 'ABC'."},
        {"DEF FNA(X1)=1", "Invalid formal parameter name 'X1'."},
        {"DEF FNA(X)Y=1", "Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression"},
        {"DEF FNA(X)=", "Missing expression in function definition."},
        {"DEF FNA X = 1", "Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression"},
        {"DEF", "Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression"},
    };
    for (const auto& [statement, message] : failures) EXPECT_EQ(error_of<ValueError>(statement), message) << statement;
    // A failed definition leaves the earlier one in place.
    EXPECT_EQ(host.eval("FNA(3)"), BasicValue(6.0));
}

TEST_F(StatementsTest, GosubPushesItsReturnRecordAndJumps) {
    interp().load_program(text_to_lines("10 GOSUB 100: PRINT \"BACK\"\n20 END\n100 RETURN"));
    const std::vector<std::int64_t> sorted{10, 20, 100};
    interp().current_line_idx = 0;
    // True means that a jump took place and the rest of the line must not run, which is why "BACK"
    // is not printed.
    EXPECT_TRUE(interp().execute_single_line_commands(interp().program_lines.at(10), sorted));
    EXPECT_EQ(interp().current_line_idx, 2);
    ASSERT_EQ(interp().return_stack.size(), 1u);
    const auto& record = std::get<LineReturn>(interp().return_stack.back());
    EXPECT_EQ(record.line_idx, 0);
    // Points to the statement after the GOSUB, PRINT "BACK", counted from 0. for_depth is the
    // number of FOR loops open at the call, none here.
    EXPECT_EQ(record.cmd_index, 1);
    EXPECT_EQ(record.for_depth, 0u);
    EXPECT_TRUE(host.recording().outputs.empty());

    interp().current_line_idx = 0;
    // The target is cut to a whole number, 100.7 to 100.
    EXPECT_TRUE(execute_typed(interp(), "GOSUB 100.7"));
    EXPECT_EQ(interp().current_line_idx, 2);
    EXPECT_EQ(error_of<ValueError>("GOSUB"), "GOSUB missing target line number.");
    EXPECT_EQ(error_of<ValueError>("GOSUB 999"), "Line 999 for GOSUB does not exist.");
    // One record from the line and one from the typed GOSUB. The two failed ones left nothing
    // behind, so a later RETURN can't go back to a jump that never happened.
    EXPECT_EQ(interp().return_stack.size(), 2u);
}

TEST_F(StatementsTest, LineMarkersChooseWhereTheLineStarts) {
    interp().load_program(text_to_lines("10 PRINT 1: PRINT 2: PRINT 3\n20\n30 PRINT 4"));
    const std::vector<std::int64_t> sorted{10, 20, 30};
    // Counts from 0, so 2 picks the third statement and only " 3" is printed. The marker is used
    // up by the first line that has tokens; left in place, it would cut off the start of the next
    // line too.
    interp().resume_from_cmd_index = 2;
    // A line without tokens keeps the marker for the next line.
    interp().program_lines.at(20).tokens.clear();
    EXPECT_FALSE(interp().execute_single_line_commands(interp().program_lines.at(20), sorted));
    EXPECT_EQ(interp().resume_from_cmd_index, 2);
    EXPECT_FALSE(interp().execute_single_line_commands(interp().program_lines.at(10), sorted));
    EXPECT_EQ(test::output_texts(host.recording()), std::vector<std::string>{" 3"});
    EXPECT_FALSE(interp().resume_from_cmd_index.has_value());

    // After a NEXT jump the line restarts after the FOR of the innermost loop.
    ForRecord loop;
    loop.for_line_number = 10;
    loop.cmd_part_index = 0;
    interp().for_loop_stack.push_back(loop);
    interp().last_jump_from_next = true;
    EXPECT_FALSE(interp().execute_single_line_commands(interp().program_lines.at(10), sorted));
    EXPECT_FALSE(interp().last_jump_from_next);
    EXPECT_EQ(test::output_texts(host.recording()), (std::vector<std::string>{" 3", " 2", " 3"}));
}

TEST_F(StatementsTest, AStatementThatReplacesTheProgramDoesNotDisturbTheRestOfItsLine) {
    host.load = [](TolvanInterpreter& in, const std::string& text) { in.load_program(text_to_lines(text)); };
    host.load_program_text("10 POKE 263,0: PRINT \"STILL HERE\"\n20 PRINT 2");
    const std::vector<std::int64_t> sorted{10, 20};
    // The POKE lands in the image of line 10 and makes the program be read back.
    EXPECT_TRUE(interp().is_program_ram_address(263));
    // The argument refers to a line inside the map that the POKE replaces. The statements have to
    // be taken out of it before the first one runs, or the PRINT would read items that no longer
    // exist.
    EXPECT_FALSE(interp().execute_single_line_commands(interp().program_lines.at(10), sorted));
    EXPECT_EQ(test::output_texts(host.recording()), std::vector<std::string>{"STILL HERE"});
    EXPECT_EQ(host.recording().update_editor_calls, 1);
}

TEST_F(StatementsTest, OffErrorSwitchesTheTrapOff) {
    interp().on_error_goto_line = 100;
    run({"off error"});
    EXPECT_FALSE(interp().on_error_goto_line.has_value());
    // The message joins the word, a blank and the remaining items, so a lone OFF ends in a blank.
    EXPECT_EQ(error_of<ValueError>("OFF"), "Unknown command: OFF ");
    EXPECT_EQ(error_of<ValueError>("OFF GOTO 10"), "Unknown command: OFF GOTO 10");
}

TEST_F(StatementsTest, CursorChecksItsArguments) {
    // "CURSOR 5," counts as one argument because the splitter drops the empty part behind the
    // comma. The flag checked at the end shows that no failed call moved the cursor.
    EXPECT_EQ(error_of<ValueError>("CURSOR 5"), "CURSOR command requires two arguments: x, y.");
    EXPECT_EQ(error_of<ValueError>("CURSOR 1,2,3"), "CURSOR command requires two arguments: x, y.");
    EXPECT_EQ(error_of<ValueError>("CURSOR 5,"), "CURSOR command requires two arguments: x, y.");
    EXPECT_EQ(error_of<ValueError>("CURSOR \"A\",1"), "Invalid CURSOR arguments: numbers x, y expected.");
    EXPECT_FALSE(interp().cursor_was_set);
}

TEST_F(StatementsTest, PokeStoresBytesAndChecksItsArguments) {
    run({"POKE 51257,1", "POKE 1000, 2+3"});
    EXPECT_EQ(host.memory()->peek(51257), 1);
    EXPECT_EQ(host.memory()->peek(1000), 5);
    EXPECT_EQ(error_of<ValueError>("POKE 70000,1"), "The address must be an integer in the range 0-65535.");
    EXPECT_EQ(error_of<ValueError>("POKE 1000,256"), "The value must be an integer in the range 0-255");
    EXPECT_EQ(error_of<ValueError>("POKE 1000"), "Invalid POKE syntax: 'address, value' expected.");
    // Still the 5 from 2+3: both failed POKEs to address 1000 were refused before anything was
    // written.
    EXPECT_EQ(host.memory()->peek(1000), 5);
}

TEST_F(StatementsTest, OutWritesEveryValueToOnePort) {
    // The values go to the same port one after another, so just the last one, 3, remains visible.
    run({"OUT 160,1,2,3"});
    EXPECT_EQ(interp().port_state.at(160), 3);
    // Values wrap to a byte and ports to 16 bits, without an error: 300 - 256 = 44, and -1 becomes
    // port 65535. POKE, by contrast, refuses what is out of range.
    run({"OUT 160,300", "OUT -1,7"});
    EXPECT_EQ(interp().port_state.at(160), 44);
    EXPECT_EQ(interp().port_state.at(65535), 7);
    EXPECT_EQ(error_of<ValueError>("OUT 160"), "OUT command requires at least two arguments: OUT port, data.");
    EXPECT_EQ(error_of<BasicShutdown>("OUT 184,0"), "System shutdown via power strobe port $B8.");
}

TEST_F(StatementsTest, ClearEmptiesVariablesOnly) {
    // Set directly, with the pointer in the middle, so that a CLEAR that also reset the DATA
    // position would show. The function FNA has to survive as well, and the argument 5 changes
    // nothing checked here.
    interp().data_values = {1.0, 2.0};
    interp().data_pointer = 1;
    run({"A=1", "X(2)=3", "DEF FNA(X)=X", "CLEAR 5"});
    EXPECT_TRUE(interp().scalar_vars.empty());
    EXPECT_TRUE(interp().array_vars.empty());
    EXPECT_EQ(interp().data_pointer, 1);
    EXPECT_EQ(host.eval("FNA(4)"), BasicValue(4.0));
}

TEST_F(StatementsTest, RemAndDataDoNothing) {
    // None of the three may reach a callback or store a variable, even though the text behind REM
    // is a valid statement.
    run({"REM PRINT 1", "DATA 1,2", "rem"});
    EXPECT_EQ(host.recording().total_calls(), 0u);
    EXPECT_TRUE(interp().scalar_vars.empty());
}

TEST_F(StatementsTest, EraseKeyAndRandomize) {
    run({"ERASE"});
    EXPECT_EQ(host.recording().erase_calls, 1);
    host.press_key("A");
    run({"KEY$"});
    EXPECT_EQ(host.recording().key_calls, 1);
    // Asking once more gives an empty text: the statement took the key from the queue, so a later
    // key query will not see it.
    EXPECT_EQ(interp().key_callback(), "");  // the key was taken and dropped

    seed_random(5);
    const double first = random_double();
    // Back to the same seed: if RANDOMIZE 5 did nothing, or seeded exactly as seed_random(5) does,
    // the next number would equal `first`.
    seed_random(5);
    run({"RANDOMIZE 5"});
    EXPECT_NE(random_double(), first);

    // Two different gaps: with no callbacks at all ERASE stays silent, while a host that lacks
    // only the erase callback gets a line of text in its place.
    test::TestHost bare(test::TestHost::Config{.with_callbacks = false});
    execute_typed(bare.interp(), "ERASE");  // nothing to call, nothing fails
    test::TestHost no_erase;
    no_erase.interp().erase_callback = nullptr;
    execute_typed(no_erase.interp(), "ERASE");
    EXPECT_EQ(test::output_texts(no_erase.recording()), std::vector<std::string>{"ERASE: (callback is not defined)"});
}

TEST_F(StatementsTest, UnrecognisedStatementsNameTheirKeyword) {
    // Words are reported in capitals, and just the first one is named. X and A are valid variable
    // names, but without an "=" item they are no assignment and end in the same error.
    const std::pair<const char*, const char*> cases[] = {
        {"PRNT 5", "Unknown command or syntax error: 'PRNT'"},
        {"prnt 5", "Unknown command or syntax error: 'PRNT'"},
        {"X", "Unknown command or syntax error: 'X'"},
        {"CALL 5", "Unknown command or syntax error: 'CALL'"},
        {"A 5", "Unknown command or syntax error: 'A'"},
    };
    for (const auto& [statement, message] : cases) EXPECT_EQ(error_of<ValueError>(statement), message) << statement;
}

TEST_F(StatementsTest, BlankItemsAndAColonAtTheEndOfAnItemAreHandledInALine) {
    // Blank items are skipped. The unclosed literal loses its colon, prints A and ends its
    // statement, so the next PRINT needs no separator. REM begins a statement of its own straight
    // behind the 2. There is no line number, as for a typed line.
    const TolvanBasicLine line(std::nullopt,
                               TokenList{std::string("PRINT"), std::string(" "), IntToken{1, {}}, std::string(":"),
                                         std::string(""), std::string("PRINT"), std::string("\"A:"),
                                         std::string("PRINT"), IntToken{2, {}}, std::string("REM"), std::string("")});
    // The list of line numbers can be empty because nothing on this line jumps.
    EXPECT_FALSE(interp().execute_single_line_commands(line, {}));
    EXPECT_EQ(test::output_texts(host.recording()), (std::vector<std::string>{" 1", "A", " 2"}));
}

}  // namespace
}  // namespace tolvan
