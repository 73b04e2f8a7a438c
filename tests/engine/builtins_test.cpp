// The built-in constants and functions, with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/evaluators.h"
#include "engine/support/test_host.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/memory_map.h"
#include "language/support/error_text.h"
#include "language/token_tables.h"

namespace tolvan {
namespace {

using test::tokenize;

// GoogleTest builds a new fixture for each test, so variables, waiting keys and memory held by the
// host start fresh and tests may change them freely.
class BuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected messages are English, so the language has to be chosen before anything is
        // evaluated.
        set_language("en");
        // The LEFT$ and RIGHT$ cases of the value table read this variable.
        interp().scalar_vars["A$"] = std::string("HELLO");
    }
    TolvanInterpreter& interp() { return host.interp(); }
    BasicValue eval(std::string_view text) { return host.eval(text); }
    template <class E>
    std::string error_of(std::string_view text) {
        // The test:: prefix is required: without it the name would find this member function
        // instead of the helper.
        return test::error_of<E>([&] { host.eval(text); });
    }
    test::TestHost host;
};

// Builds the std::string explicitly, so the expected value is certain to be a text and no
// conversion from a char pointer is involved.
BasicValue text(const char* s) { return BasicValue(std::string(s)); }

// Ties the token tables to the builtins: a word added to the FUNCTION table that lookup does not
// know gives a negative id and fails here.
TEST_F(BuiltinsTest, EveryFunctionAndConstantWordIsKnown) {
    for (std::string_view word : TOKEN_TYPES.FUNCTION) EXPECT_GE(builtins::lookup(word), 0) << word;
    for (std::string_view word : TOKEN_TYPES.CONSTANTS) EXPECT_TRUE(builtins::is_constant(builtins::lookup(word)));
}

// Texts are measured in characters, not bytes: "čšž" has length 3 although it takes six bytes in
// UTF-8, and ASC("č") is its code point 269. A negative count drops characters from the far end:
// LEFT$(A$,-2) keeps 5-2=3 characters, "HEL", and RIGHT$(A$,-2) keeps "LLO". Counts beyond the
// length give the whole text.
TEST_F(BuiltinsTest, Values) {
    // INT rounds down (-2.5 gives -3), while CHR$ and HEX$ cut the fraction. STR$ puts a space
    // before a number without a minus sign, so STR$(7) has length 2, but NaN gets none. VAL
    // ignores spaces and reads the longest numeric start: "1E3X" gives 1000 and "1E" gives 1. DEC
    // reads hexadecimal text, so 0x1A is 1*16+10=26; seventeen F digits exceed a double's
    // precision and round up to 16^17.
    struct Case { const char* expr; BasicValue expected; } cases[] = {
        {"pi", std::numbers::pi}, {"Pi", std::numbers::pi}, {"EU", std::numbers::e},
        {"ABS(-2.5)", 2.5}, {"ABS(\"-5\")", 5.0}, {"ASC(\"A\")", 65.0}, {"ASC(\"č\")", 269.0}, {"ASC(5)", 53.0},
        {"ATN(1)", std::atan(1.0)}, {"CHR$(65)", text("A")}, {"CHR$(65.9)", text("A")}, {"CHR$(200)", text("È")},
        {"COS(0)", 1.0}, {"DEC(\"0x1A\")", 26.0}, {"DEC(\" ff \")", 255.0}, {"DEC(\"-ff\")", -255.0},
        {"DEC(\"F_F\")", 255.0}, {"DEC(\"FFFFFFFFFFFFFFFFF\")", 295147905179352825856.0},
        {"DEG(1)", 57.29577951308232}, {"EXP(0)", 1.0},
        {"HEX$(255)", text("FF")}, {"HEX$((1+2))", text("3")}, {"HEX$(1,2)", text("1")}, {"HEX$(0)", text("0")},
        {"HEX$(4096)", text("1000")}, {"HEX$(15.9)", text("F")}, {"HEX$(-255)", text("-FF")},
        {"HEX$(\"16\")", text("10")}, {"HEX$(1E20)", text("56BC75E2D63100000")},
        {"HEX$(-9223372036854775808)", text("-8000000000000000")},
        {"INT(2.7)", 2.0}, {"INT(-2.5)", -3.0}, {"INT(-0.5)", -1.0},
        {"LDE(1000)", 3.0}, {"LOG(1)", 0.0},
        {"LEFT$(A$,2)", text("HE")}, {"LEFT$(A$,0)", text("")}, {"LEFT$(A$,-2)", text("HEL")}, {"LEFT$(A$,99)", text("HELLO")},
        {"RIGHT$(A$,2)", text("LO")}, {"RIGHT$(A$,0)", text("")}, {"RIGHT$(A$,9)", text("HELLO")},
        {"RIGHT$(A$,-2)", text("LLO")}, {"LEFT$(A$,1E30)", text("HELLO")},
        {"LEN(\"ABC\")", 3.0}, {"LEN(5)", 3.0}, {"LEN(\"čšž\")", 3.0}, {"LEN(STR$(7))", 2.0},
        {"MID$(\"ABCDE\",2,3)", text("BCD")}, {"MID$(\"ABC\",4)", text("")}, {"MID$(\"ABC\",3,0)", text("")},
        {"MID$(\"ABCDE\",1,-2)", text("ABC")}, {"MID$(\"ABCDE\",2)", text("BCDE")}, {"MID$(\"ŽLUŤ\",2,2)", text("LU")},
        {"RAD(180)", 180 * 0.017453292519943295}, {"SGN(-3)", -1.0}, {"SGN(0)", 0.0}, {"SGN(2)", 1.0},
        {"SGN(NAN)", 0.0}, {"SIN(0)", 0.0}, {"SIN(1,2)", std::sin(1.0)}, {"SQR(0)", 0.0}, {"SQR(16)", 4.0},
        {"STR$(0)", text(" 0")}, {"STR$(5)", text(" 5")}, {"STR$(-5)", text("-5")}, {"STR$(2.5)", text(" 2.5")},
        {"STR$(1E-5)", text(" 1e-05")}, {"STR$(\"A\")", text("A")}, {"STR$(1E20)", text(" 100000000000000000000")},
        {"STR$(-0)", text(" 0")}, {"STR$(INF)", text(" inf")}, {"STR$(NAN)", text("nan")},
        {"TAN(0)", 0.0},
        {"VAL(\"12AB\")", 12.0}, {"VAL(\" 1 2 \")", 12.0}, {"VAL(\"-.5\")", -0.5}, {"VAL(\"1.2.3\")", 1.2},
        {"VAL(\"1E3X\")", 1000.0}, {"VAL(\"1E\")", 1.0}, {"VAL(\"ABC\")", 0.0}, {"VAL(\".\")", 0.0},
        {"VAL(\"\")", 0.0}, {"VAL(5)", 5.0}, {"VAL(\"1E999\")", INFINITY}, {"VAL(\"+7.\")", 7.0},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

// These failures share the type ValueError and differ only in text. MID$ counts positions from 1,
// so start 0 is refused, whereas start 4 in a text of three characters is a valid way to get an
// empty result. CHR$(1E30) must get the same range message as 256, although it fits no integer
// type.
TEST_F(BuiltinsTest, SpecificMessages) {
    struct Case { const char* expr; const char* message; } cases[] = {
        {"SIN 1", "Function SIN requires parentheses and arguments (e.g., SIN(...))."},
        {"SIN(1", "Expected ')' at the end of the argument list for function 'SIN'."},
        {"RND()", "Function RND requires exactly 1 argument: RND(x) where x>0, x=0, or x<0."},
        {"RND(1,2)", "Function RND requires exactly 1 argument: RND(x) where x>0, x=0, or x<0."},
        {"RND(\"X\")", "The argument for function RND must be a number (e.g., RND(1))."},
        {"MID$(\"ABC\",0)", "The start position for MID$ must be greater than 0."},
        {"MID$(\"ABC\")", "Wrong number of arguments for function MID$."},
        {"MID$(\"ABC\",1,2,3)", "Wrong number of arguments for function MID$."},
        {"CHR$(256)", "The argument for CHR$ must be in the range 0-255."},
        {"CHR$(-1)", "The argument for CHR$ must be in the range 0-255."},
        {"CHR$(1E30)", "The argument for CHR$ must be in the range 0-255."},
        {"ASC(\"\")", "The argument for ASC cannot be an empty string."},
        {"SQR(-1)", "The argument for SQR cannot be negative."},
        {"PEEK(70000)", "The address must be an integer in the range 0-65535."},
        {"PEEK(-1)", "The address must be an integer in the range 0-65535."},
        {"PEEK$(65536)", "The address must be an integer in the range 0-65535."},
        {"DVM(1)", "Unsupported function: DVM"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<ValueError>(c.expr), c.message) << c.expr;
}

// The exception type matters here, not the text. Too few arguments raise IndexError for SIN and
// LEFT$, unlike MID$ and RND, which raise ValueError with their own message. INT refuses a text
// outright, while ABS tries to convert it and fails only on "X". CHR$ cuts the fraction of a
// number but does not accept it in a text, so "5.5" fails. DEC allows single underscores between
// digits, not double ones.
TEST_F(BuiltinsTest, FailureKinds) {
    EXPECT_THROW(eval("SIN()"), IndexError);
    EXPECT_THROW(eval("LEFT$(\"A\")"), IndexError);
    EXPECT_THROW(eval("LOG(0)"), ValueError);
    EXPECT_THROW(eval("LOG(-1)"), ValueError);
    EXPECT_THROW(eval("LDE(0)"), ValueError);
    EXPECT_THROW(eval("COS(INF)"), ValueError);
    EXPECT_THROW(eval("SIN(-INF)"), ValueError);
    EXPECT_THROW(eval("TAN(INF)"), ValueError);
    EXPECT_THROW(eval("INT(\"5\")"), TypeError);
    EXPECT_THROW(eval("INT(INF)"), OverflowError);
    EXPECT_THROW(eval("INT(NAN)"), ValueError);
    EXPECT_THROW(eval("EXP(1000)"), OverflowError);
    EXPECT_THROW(eval("DEC(255)"), ValueError);
    EXPECT_THROW(eval("DEC(\"0xG\")"), ValueError);
    EXPECT_THROW(eval("DEC(\"F__F\")"), ValueError);
    EXPECT_THROW(eval("ABS(\"X\")"), ValueError);
    EXPECT_THROW(eval("CHR$(\"5.5\")"), ValueError);
    EXPECT_THROW(eval("HEX$(INF)"), OverflowError);
    // Only overflow upwards is an error: e to minus infinity is exactly 0, while EXP(1000) exceeds
    // the largest double.
    EXPECT_EQ(eval("EXP(-INF)"), BasicValue(0.0));
}

// The host's clock is set by hand, so the results do not depend on when the test runs. Hours,
// minutes, seconds, days and months are padded to two digits.
TEST_F(BuiltinsTest, NoArgumentFunctionsLeaveParenthesesForTheCaller) {
    host.set_now({2026, 1, 1, 23, 59, 9, 0, 3});
    EXPECT_EQ(eval("TIME$"), text("23 59 09"));
    EXPECT_EQ(eval("DATE$"), text("01 01 2026"));
    // With day and month different, this date shows that the day comes first; 1 January above
    // could not tell the two orders apart.
    host.set_now({2025, 11, 3, 9, 5, 7, 0, 0});
    EXPECT_EQ(eval("time$"), text("09 05 07"));
    EXPECT_EQ(eval("DATE$"), text("03 11 2025"));
    // The evaluator is used directly, because eval returns only a value and would not show which
    // token comes next. TIME$ must consume its own word and leave the parenthesis unread.
    const TokenList tokens = tokenize("TIME$()");
    ExpressionEvaluator e(tokens, interp());
    EXPECT_EQ(e.parse_bitwise_or(), text("09 05 07"));
    EXPECT_TRUE(token_is(e.current_token(), "("));
}

// Without a waiting key the result is an empty text, not an error. Reading a key removes it, so
// the second read is empty again.
TEST_F(BuiltinsTest, KeyTakesEachKeyOnce) {
    EXPECT_EQ(eval("KEY$"), text(""));
    host.press_key("A");
    EXPECT_EQ(eval("KEY$"), text("A"));
    EXPECT_EQ(eval("KEY$"), text(""));
}

// The position comes back as std::int64_t, unlike the doubles expected from the numeric functions
// above. POS and XPOS both give the column.
TEST_F(BuiltinsTest, PrintPositionIsAnInteger) {
    interp().current_print_col = 4;
    interp().current_print_row = 2;
    EXPECT_EQ(eval("POS"), BasicValue(std::int64_t{4}));
    EXPECT_EQ(eval("XPOS"), BasicValue(std::int64_t{4}));
    EXPECT_EQ(eval("YPOS"), BasicValue(std::int64_t{2}));
}

// The order of the calls matters, because they share one generator. A negative argument seeds it
// and returns a value, 0 repeats the last value, and a positive argument draws the next one
// whatever its size, so RND(10) can match an earlier RND(1).
TEST_F(BuiltinsTest, RandomNumbers) {
    const double a = as_double(eval("RND(-3)"));
    const double b = as_double(eval("RND(-3)"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(as_double(eval("RND(0)")), a);
    const double next = as_double(eval("RND(1)"));
    EXPECT_NE(next, a);
    EXPECT_EQ(as_double(eval("RND(-3)")), a);
    EXPECT_EQ(as_double(eval("RND(10)")), next);  // the same sequence after the same seed
    for (int i = 0; i < 1000; ++i) {
        const double r = as_double(eval("RND(1)"));
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    // A new host has no last value for RND(0) to repeat, so the call has to produce one in range
    // and store it.
    test::TestHost fresh;
    ASSERT_FALSE(fresh.interp().last_rnd_value);
    const double first = as_double(fresh.eval("RND(0)"));
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    EXPECT_EQ(fresh.interp().last_rnd_value, first);
}

// PEEK$ gives two hexadecimal digits, so 10 reads as "0A". The address loses its fraction, which
// makes 5.9 read address 5, and an address not written here reads as 0.
TEST_F(BuiltinsTest, MemoryFunctions) {
    host.memory()->poke(10, 10);
    host.memory()->poke(5, 77);
    host.memory()->poke(11, 255);
    EXPECT_EQ(eval("PEEK$(10)"), text("0A"));
    EXPECT_EQ(eval("PEEK$(11)"), text("FF"));
    EXPECT_EQ(eval("PEEK(5.9)"), BasicValue(77.0));
    EXPECT_EQ(eval("PEEK(12)"), BasicValue(0.0));
}

// Port numbers wrap at 65536 instead of failing as PEEK addresses do: -1 becomes 65535, and 65546
// becomes 65546-65536=10.
TEST_F(BuiltinsTest, PortFunctions) {
    interp().out_port(std::int64_t{65535}, std::int64_t{7});
    EXPECT_EQ(eval("INP(-1)"), BasicValue(7.0));
    interp().out_port(std::int64_t{10}, std::int64_t{10});
    EXPECT_EQ(eval("INP$(10)"), text("0A"));
    EXPECT_EQ(eval("INP(65546)"), BasicValue(10.0));
    EXPECT_EQ(eval("INP(1E20)"), BasicValue(0.0));  // 10^20 is a multiple of 65536
}

TEST_F(BuiltinsTest, Thermometer) {
    // The clock must be set before at_ten is built, since its starting temperature depends on the
    // hour. The fixture's own host already existed by then, so it cannot serve here.
    host.set_now({2026, 1, 1, 10, 0, 0, 0, 3});
    test::TestHost at_ten;  // its thermometer starts at the 10 o'clock target
    EXPECT_EQ(at_ten.eval("TIC"), BasicValue(21.5));
    // This is the same temperature in Fahrenheit: 21.5*9/5+32=70.7.
    EXPECT_EQ(at_ten.eval("TIF"), BasicValue(70.7));
}

}  // namespace
}  // namespace tolvan
