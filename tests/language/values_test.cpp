/*
 * Checks how variable and function names are reduced to short keys, how a value becomes display
 * text, and how BasicArray stores elements and refuses bad input. The conversion tests run tables
 * of input and expected text. The array tests build arrays from upper bounds and go through
 * set_value and get_value; those that compare error messages select English first, because the
 * wording follows the interface language.
 */
#include "language/values.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "language/errors.h"
#include "language/lang.h"
#include "language/support/error_text.h"

using namespace tolvan;

namespace {

using test::error_of;

}  // namespace

TEST(NormalizeVarName, TakesTwoCharactersUpperCased) {
    // A final $ is set aside, at most two characters of the rest are kept, and the $ is put back:
    // "a$$" splits into "a$" and "$" and gives "A$$". A lone $ gives nothing. Characters are
    // counted, not bytes, and the cut comes before upper-casing: the other order would turn the
    // last row into "SS".
    const std::pair<const char*, const char*> cases[] = {
        {"count", "CO"}, {"X", "X"},   {"A1B", "A1"}, {"name$", "NA$"}, {"Q$", "Q$"}, {"", ""},
        {"$", ""},       {"a$$", "A$$"}, {"1x", "1X"}, {"\xC5\xBElu\xC5\xA5", "\xC5\xBDL"},  // žluť -> ŽL
        {"\xC3\x9F" "a", "SSA"},                                                          // ß upper-cases to SS
    };
    for (auto [name, key] : cases) EXPECT_EQ(normalize_var_name(name), key) << name;
    // A number's text is not cut to two characters, and it keeps the ".0" that format_basic_value
    // leaves out.
    EXPECT_EQ(normalize_var_name(BasicValue(5.0)), "5.0");
    EXPECT_EQ(normalize_var_name(BasicValue(std::int64_t{12})), "12");
    EXPECT_EQ(normalize_var_name(BasicValue(std::string("abc$"))), "AB$");
    EXPECT_EQ(normalize_var_name(Token(IntToken{7, {}})), "7");
    EXPECT_EQ(normalize_var_name(Token(std::string("colour"))), "CO");
}

TEST(NormalizeFnName, TakesFnAndTwoCharacters) {
    // The FN prefix is matched in either case and up to two characters after it are kept. A bare
    // "fn" or a name without the prefix comes back as it was, not even upper-cased.
    const std::pair<const char*, const char*> cases[] = {
        {"FNSUB", "FNSU"}, {"fnsu", "FNSU"}, {"FNA", "FNA"}, {"FN", "FN"},  {"fn", "fn"},
        {"xyz", "xyz"},    {"FNAB1", "FNAB"}, {"fNa1", "FNA1"}, {"", ""},   {"FXAB", "FXAB"},
    };
    for (auto [name, key] : cases) EXPECT_EQ(normalize_fn_name(name), key) << name;
}

TEST(FormatBasicValue, WritesDisplayText) {
    // The large whole doubles are written without an exponent, so 1e23 shows the exact value of
    // its nearest double. Negative zero loses its sign.
    const std::pair<BasicValue, const char*> cases[] = {
        {5.0, "5"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.00001, "1e-05"},
        {-0.0, "0"},
        {1e22, "10000000000000000000000"},
        {1e23, "99999999999999991611392"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::int64_t{-42}, "-42"},
        {std::string(""), ""},
        {std::string("HELLO 1.0"), "HELLO 1.0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_basic_value(value), text) << text;
}

TEST(BasicArray, ConstructionSetsSizesAndDefaults) {
    set_language("en");  // messages are checked in English
    // Bounds are inclusive and indices start at 0, so a bound of 10 gives 11 elements.
    BasicArray a({10});
    ASSERT_EQ(a.dims, (std::vector<std::int64_t>{11}));
    EXPECT_FALSE(a.is_string);
    ASSERT_EQ(a.elements().size(), 11u);
    for (std::int64_t i = 0; i <= 10; ++i) {
        const BasicValue& v = a.get_value({i});
        ASSERT_TRUE(std::holds_alternative<double>(v));
        EXPECT_EQ(std::get<double>(v), 0.0);
    }
    BasicArray s({2, 3}, true);
    EXPECT_EQ(s.dims, (std::vector<std::int64_t>{3, 4}));
    EXPECT_TRUE(s.is_string);
    EXPECT_EQ(s.elements().size(), 12u);
    for (std::int64_t i = 0; i < 3; ++i)
        for (std::int64_t j = 0; j < 4; ++j) EXPECT_EQ(s.get_value({i, j}), BasicValue(std::string()));
    // A bound of -1 makes a dimension of size 0, which is legal; having no dimension at all is the
    // error.
    BasicArray empty({-1});
    EXPECT_EQ(empty.dims, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(empty.elements().empty());
    EXPECT_EQ(error_of<ValueError>([] { BasicArray none({}); }), "The array must have at least one dimension.");
}

TEST(BasicArray, ElementsAreIndependentAndKeptUnconverted) {
    BasicArray a({AUTO_DIM_SIZE, AUTO_DIM_SIZE});
    // The swapped indices would expose two elements sharing a slot. Variants are equal only when
    // they hold the same type, so an integer stored as 7.0 would fail here.
    a.set_value({3, 4}, std::int64_t{7});
    a.set_value({4, 3}, 2.5);
    EXPECT_EQ(a.get_value({3, 4}), BasicValue(std::int64_t{7}));
    EXPECT_EQ(a.get_value({4, 3}), BasicValue(2.5));
    EXPECT_EQ(a.get_value({3, 3}), BasicValue(0.0));
    EXPECT_EQ(a.get_value({10, 10}), BasicValue(0.0));
    BasicArray s({2}, true);
    s.set_value({1}, std::string("X"));
    EXPECT_EQ(s.get_value({1}), BasicValue(std::string("X")));
    EXPECT_EQ(s.get_value({0}), BasicValue(std::string()));
}

TEST(BasicArray, ReportsErrorsInOrderWithTheirMessages) {
    set_language("en");  // messages are checked in English
    BasicArray one({10});
    BasicArray two({AUTO_DIM_SIZE, AUTO_DIM_SIZE});
    BasicArray str({5}, true);
    BasicArray hollow({3, -1});
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string expected;
    };
    // Reads number the dimension that failed, while writes call the final one "the last dimension"
    // and number those before it. The index is checked before the kind of value: a number written
    // to str at -1 reports the range. The size 0 dimension of hollow has -1 as its highest index,
    // hence "0--1".
    const Case value_errors[] = {
        {"read past the end", [&] { (void)one.get_value({11}); },
         "Index 11 is out of range for dimension 0 (0-10)."},
        {"write past the end", [&] { one.set_value({11}, 1.0); },
         "Index 11 is out of range for the last dimension (0-10)."},
        {"read with two indices", [&] { (void)one.get_value({1, 2}); },
         "Incorrect number of indices. Expected 1, got 2."},
        {"write with no index", [&] { one.set_value({}, 1.0); }, "Incorrect number of indices. Expected 1, got 0."},
        {"read of first dimension", [&] { (void)two.get_value({11, 0}); },
         "Index 11 is out of range for dimension 0 (0-10)."},
        {"read of second dimension", [&] { (void)two.get_value({0, -1}); },
         "Index -1 is out of range for dimension 1 (0-10)."},
        {"write of first dimension", [&] { two.set_value({-3, 0}, 1.0); },
         "Index -3 is out of range for dimension 0 (0-10)."},
        {"write of last dimension", [&] { two.set_value({0, 12}, 1.0); },
         "Index 12 is out of range for the last dimension (0-10)."},
        {"range before kind", [&] { str.set_value({-1}, 1.0); },
         "Index -1 is out of range for the last dimension (0-5)."},
        {"empty dimension", [&] { (void)hollow.get_value({1, 0}); },
         "Index 0 is out of range for dimension 1 (0--1)."},
    };
    for (const auto& c : value_errors) EXPECT_EQ(error_of<ValueError>(c.run), c.expected) << c.what;
    EXPECT_EQ(error_of<TypeError>([&] { str.set_value({0}, 1.0); }), "Cannot assign a number to a string array.");
    EXPECT_EQ(error_of<TypeError>([&] { str.set_value({0}, std::int64_t{1}); }),
              "Cannot assign a number to a string array.");
    EXPECT_EQ(error_of<TypeError>([&] { one.set_value({0}, std::string("A")); }),
              "Cannot assign a string to a numeric array.");
    // A failed write leaves the array unchanged.
    EXPECT_EQ(str.get_value({0}), BasicValue(std::string()));
    EXPECT_EQ(one.get_value({0}), BasicValue(0.0));
}

TEST(BasicArray, RefusesMoreThanTheElementCap) {
    set_language("en");  // messages are checked in English
    const std::string too_large = "The array is too large: at most 16777216 elements are allowed.";
    // Each bound stands for one element more than its number, so 16777216 is one over the cap and
    // 4096 by 4096 means 4097 * 4097 = 16785409 elements. The largest 64-bit bound has no
    // successor in its type, so it must be refused without simply adding 1.
    const std::vector<std::int64_t> refused[] = {
        {16'777'216},
        {4096, 4096},
        {std::numeric_limits<std::int64_t>::max()},
        {4'294'967'296, 4'294'967'296},  // the product overflows 64 bits
        {1'000'000, 1'000'000, 1'000'000},
    };
    for (const auto& bounds : refused)
        EXPECT_EQ(error_of<ValueError>([&] { BasicArray a(bounds); }), too_large) << bounds[0];
    BasicArray at_cap({16'777'215});
    EXPECT_EQ(at_cap.elements().size(), 16'777'216u);
    // An empty dimension holds nothing, so the other bound does not count.
    BasicArray hollow({1'000'000'000, -1});
    EXPECT_TRUE(hollow.elements().empty());
}
