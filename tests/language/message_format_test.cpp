/*
 * Runs format_message over tables of a format text, its arguments and the exact text expected
 * back. The first test looks arguments up by name, the second takes them from a list in order, and
 * the argument type alone picks between the two. Both tables hold one rule: a placeholder that
 * can't be filled stays in the output as written.
 */
#include "language/message_format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tolvan;

// Under %d a double is cut toward zero, so -3.9 gives -3 and not -4. 1e23 is past the range of a
// 64-bit integer and still comes out in full, while NaN has no integer value and leaves its
// placeholder standing.
TEST(FormatMessage, FillsNamedPlaceholders) {
    struct Case {
        const char* fmt;
        NamedArgs args;
        const char* expected;
    };
    const Case cases[] = {
        {"Index %(index)s is out of range for dimension %(dim_idx)s (0-%(max_val)s).",
         {{"index", std::int64_t{11}}, {"dim_idx", std::int64_t{0}}, {"max_val", std::int64_t{10}}},
         "Index 11 is out of range for dimension 0 (0-10)."},
        {"Value %(v)s", {{"v", 5.0}}, "Value 5.0"},
        {"Value %(v)s", {{"v", 1e-05}}, "Value 1e-05"},
        {"Count %(n)d", {{"n", 3.9}}, "Count 3"},
        {"Count %(n)d", {{"n", -3.9}}, "Count -3"},
        {"Count %(n)d", {{"n", std::int64_t{42}}}, "Count 42"},
        {"Code 0x%(token_code)X.", {{"token_code", std::int64_t{0xEC}}}, "Code 0xEC."},
        {"Name %(name)s!", {{"name", std::string("A$")}}, "Name A$!"},
        {"100%% sure, %(a)s", {{"a", std::string("x")}}, "100% sure, x"},
        {"Twice %(a)s and %(a)s", {{"a", std::int64_t{1}}}, "Twice 1 and 1"},
        // Missing, mistyped or unfinished placeholders stay as written.
        {"Missing %(nope)s here", {{"a", std::int64_t{1}}}, "Missing %(nope)s here"},
        {"Kind %(a)d", {{"a", std::string("text")}}, "Kind %(a)d"},
        {"Open %(a", {{"a", std::int64_t{1}}}, "Open %(a"},
        {"Odd %(a)q", {{"a", std::int64_t{1}}}, "Odd %(a)q"},
        {"Positional %s", {{"a", std::int64_t{1}}}, "Positional %s"},
        {"Trailing %", {}, "Trailing %"},
        {"50 % off", {}, "50 % off"},
        {"Big %(n)d", {{"n", 1e23}}, "Big 99999999999999991611392"},
        {"Nan %(n)d", {{"n", std::numeric_limits<double>::quiet_NaN()}}, "Nan %(n)d"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_message(c.fmt, c.args), c.expected) << c.fmt;
}

// A placeholder that rejects its argument still uses it up: given "t" and "u", %d can't take "t"
// and stays, then %s gets "u". %% and named placeholders use up nothing, so the %s after them gets
// the first argument.
TEST(FormatMessage, FillsPositionalPlaceholdersInOrder) {
    struct Case {
        const char* fmt;
        std::vector<MessageArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%s + %s = %d", {std::string("a"), std::int64_t{2}, 4.0}, "a + 2 = 4"},
        {"%s", {2.5}, "2.5"},
        {"%s", {1e16}, "1e+16"},
        {"%X/%x", {std::int64_t{255}, std::int64_t{-255}}, "FF/-ff"},
        {"%X", {16.7}, "10"},
        {"Only %s and %s", {std::string("one")}, "Only one and %s"},
        {"None %s", {}, "None %s"},
        {"Named %(a)s then %s", {std::string("x")}, "Named %(a)s then x"},
        {"Kind %d then %s", {std::string("t"), std::string("u")}, "Kind %d then u"},
        {"%%d %s", {std::int64_t{1}}, "%d 1"},
        {"\xC5\xA0patn\xC3\xBD %s", {std::string("\xC3\xA1")}, "\xC5\xA0patn\xC3\xBD \xC3\xA1"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_message(c.fmt, c.args), c.expected) << c.fmt;
}
