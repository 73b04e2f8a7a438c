// AND and OR on whole numbers of any size, the range messages that numbers
// beyond 64 bits meet as indices, addresses and counts, and user functions
// whose name is written apart from FN in PRINT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/program_runner.h"
#include "engine/support/typed_commands_fixture.h"

namespace tolvan {
namespace {

struct TypedCase {
    std::string line;
    std::string printed;  // the one output text the line gives
};

class WholeNumbersTest : public test::TypedCommandsTest {
protected:
    // Types each case's line and checks the one text it printed.
    void check(const std::vector<TypedCase>& cases) {
        for (const TypedCase& c : cases) {
            const std::size_t before = outputs().size();
            type(c.line);
            const std::vector<std::string> all = outputs();
            ASSERT_EQ(all.size(), before + 1) << c.line;
            EXPECT_EQ(all.back(), c.printed) << c.line;
        }
    }
};

const std::string kE300 =
    "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443"
    "8328838781769425232353604305756447921847867069828483872009265758037378302337947880900593689532349707999450811"
    "19038967640880074652742780142494579258788820056842838115669472196386865459400540160";

TEST_F(WholeNumbersTest, AndAndOrWorkOnTheExactValuesInTwosComplement) {
    check({
        {"PRINT 1E20 AND 1E20", " 100000000000000000000"},
        {"PRINT 2^63 AND 2^63", " 9223372036854775808"},
        {"PRINT 2^64 AND -1", " 18446744073709551616"},
        {"PRINT 2^64-2048 AND 2^64", " 0"},
        // Mixed with small numbers: the bits of the exact values.
        {"PRINT 1E20 AND 2^20", " 1048576"},
        {"PRINT -1E20 AND 2^21", " 2097152"},
        {"PRINT 5.9 AND 2^70+7", " 0"},
        {"PRINT 1E20 AND \"-1\"", " 100000000000000000000"},
        // Negative numbers, also across a whole 64-bit limb.
        {"PRINT -2^63 AND -2^63", "-9223372036854775808"},
        {"PRINT -1E20 AND -1E20", "-100000000000000000000"},
        {"PRINT 0-2^64 AND 0-2^64", "-18446744073709551616"},
        {"PRINT 0-2^64 OR -1E20", "-7766279631452241920"},
        {"PRINT -2^64 OR -1E20", "-81553255926290448384"},  // -2^64 is (-2)^64
        {"PRINT -1E300 OR 1E300",
         "-59480676339111322511922499925996022405250408066375778362230874372637626286416174941806732579846254023591"
         "9489516077189220181834098217962283116332232440957850313188336178983949577074563933719094748095678312940574"
         "882427099482751152035262839576139463233204818042181657565129506139525873664"},
        {"PRINT -1 AND 1E300", " " + kE300},
        {"PRINT -1.7976931348623157E308 AND -1.7976931348623157E308",
         "-17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154"
         "0458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133"
         "942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"},
    });
}

TEST_F(WholeNumbersTest, ResultsRoundToTheNearestDoubleWithTiesToEven) {
    check({
        {"PRINT 2^63 OR 1", " 9223372036854775808"},
        {"PRINT -1E20 OR 5", "-100000000000000000000"},
        {"PRINT 1E300 OR 1", " " + kE300},
        // Number texts keep every digit: 2^63 + 1025, + 1024 (a tie, down to
        // the even mantissa) and + 3072 (a tie, up to the even one).
        {"PRINT \"9223372036854776833\" AND -1", " 9223372036854777856"},
        {"PRINT \"9223372036854776832\" AND -1", " 9223372036854775808"},
        {"PRINT \"9223372036854778880\" AND -1", " 9223372036854779904"},
        // 2^130 + 2^77 + 1: the bit that decides is in the second limb, the
        // one that breaks the tie in the first.
        {"PRINT \"1361129467683754004969225881555719684097\" OR 0", " 1361129467683754156084953333384366522368"},
        {"PRINT \"1361129467683754004969225881555719684096\" OR 0", " 1361129467683753853853498429727072845824"},
        {"PRINT \"-1361129467683754004969225881555719684097\" OR 0", "-1361129467683754156084953333384366522368"},
        {"PRINT \"-18446744073709551616\" OR 1", "-18446744073709551616"},
        {"PRINT \" 1_000_000_000_000_000_000_000 \" AND 1E22", " 407107543101081649152"},
    });
}

TEST_F(WholeNumbersTest, ResultsBeyondTheLargestDoubleAndOverlongTextsAreTooLarge) {
    check({
        {"PRINT 1.7976931348623157E308 OR 2^970", "ERROR: The number is too large."},
        {"PRINT \"" + std::string(4300, '1') + "\" AND 255", " 199"},
        {"PRINT \"" + std::string(4301, '1') + "\" AND 255", "ERROR: The number is too large."},
        {"PRINT \"1" + std::string(400, '0') + "\" OR 0", "ERROR: The number is too large."},
        // What was an error before stays one.
        {"PRINT INF AND 1", "ERROR: The number is too large."},
        {"PRINT \"5.5\" AND 1", "ERROR: '5.5' is not a whole number."},
    });
}

TEST_F(WholeNumbersTest, IndicesAddressesAndCountsBeyond64BitsMeetTheirOwnRangeMessages) {
    check({
        {"PRINT A(1E20)", "ERROR: Index 100000000000000000000 is out of range for dimension 0 (0-10)."},
        {"PRINT A(-1E20)", "ERROR: Index -100000000000000000000 is out of range for dimension 0 (0-10)."},
        {"A(1E20)=5", "ERROR: Index 100000000000000000000 is out of range for the last dimension (0-10)."},
        {"DIM Z(2,3): PRINT Z(1E20,9)", "ERROR: Index 100000000000000000000 is out of range for dimension 0 (0-2)."},
        {"PRINT Z(2,\"123456789012345678901\")",
         "ERROR: Index 123456789012345678901 is out of range for dimension 1 (0-3)."},
        {"Z(1E20,9)=1", "ERROR: Index 100000000000000000000 is out of range for dimension 0 (0-2)."},
        // The checks keep their order: the count first, then dimension by dimension.
        {"PRINT Z(9,1E20)", "ERROR: Index 9 is out of range for dimension 0 (0-2)."},
        {"PRINT Z(1E20)", "ERROR: Incorrect number of indices. Expected 2, got 1."},
        {"POKE 1E20,1", "ERROR: The address must be an integer in the range 0-65535."},
        {"POKE -1E20,1", "ERROR: The address must be an integer in the range 0-65535."},
        {"POKE 1000,1E20", "ERROR: The value must be an integer in the range 0-255"},
        {"DIM Q(1E20)", "ERROR: The array is too large: at most 16777216 elements are allowed."},
        {"PRINT SPC(1E20)", "ERROR: The count for SPC is too large (at most 65535)."},
        {"PRINT TAB(1E20)", "ERROR: The count for TAB is too large (at most 65535)."},
    });
}

struct ProgramCase {
    const char* program;
    const char* screen;  // the whole output area afterwards
};

// Programs through the real run loop, each on a fresh interpreter.
void check_programs(const std::vector<ProgramCase>& cases) {
    for (const ProgramCase& c : cases) {
        test::TestHost host;
        test::use_run_loop(host);
        host.add_input_answers({"4"});
        ASSERT_TRUE(host.run_program(c.program).finished) << c.program;
        EXPECT_EQ(test::screen_text(host.recording()), c.screen) << c.program;
    }
}

TEST(WholeNumbersRunTest, ProgramsComputeAndReportLikeTypedLines) {
    check_programs({
        {"10 A=1E20\n20 PRINT A AND A; -A OR 5; A AND 2^20",
         " 100000000000000000000-100000000000000000000 1048576\n"},
        {"10 DATA 7\n20 READ R(1E20)",
         "ERROR on line 20: Index 100000000000000000000 is out of range for the last dimension (0-10).\n"},
        {"10 INPUT S(2^64)",
         "ERROR on line 10: Index 18446744073709551616 is out of range for the last dimension (0-10).\n"},
        {"10 POKE 2^63,0", "ERROR on line 10: The address must be an integer in the range 0-65535.\n"},
    });
}

class FnWrittenApartTest : public WholeNumbersTest {};

TEST_F(FnWrittenApartTest, PrintCallsTheFunctionWhateverTheBlanksAroundItsNameAndOnlyThen) {
    type("DEF FN B(X)=X*2");
    check({
        {"PRINT FN B(1)", " 2"},
        {"PRINT FNB(1)", " 2"},
        {"PRINT FN B (1)", " 2"},
        {"PRINT fn b(1)", " 2"},
        {"PRINT FN B(1);FN B(2)", " 2 4"},
        {"PRINT 1 FN B(3) 5", " 1 6 5"},
        {"PRINT FN B(FN B(1))", " 4"},
        {"PRINT FN B", "ERROR: Expected '(' after function call 'FNB'."},
    });
    type("LPRINT FN B(5)");
    const auto lprints = host.recording().lprints;
    ASSERT_EQ(lprints.size(), 1u);
    EXPECT_EQ(lprints[0].first, " 10");

    // Before a name that is no function, FN is still the variable and the
    // array FN, and the name a value of its own.
    type("FN=5: FN(2)=7: X=3");
    check({
        {"PRINT FNX", " 5"},
        {"PRINT FNX(2)", " 7"},
        {"PRINT FN X", " 5 3"},
        {"PRINT FN 2", " 5 2"},
        {"PRINT FN BX(1)", " 5 0"},
    });
}

TEST(FnWrittenApartRunTest, AProgramCallsTheFunctionWrittenApart) {
    check_programs({
        {"10 DEF FN B(X)=X*2\n20 PRINT FN B(1)\n30 PRINT FNB(2); FN B (3)\n40 Y = FN B(4): PRINT Y",
         " 2\n 4 6\n 8\n"},
    });
}

}  // namespace
}  // namespace tolvan
