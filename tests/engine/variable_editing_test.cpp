// The debugger's variable list, scalar values and the checks of typed values
// and element indices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using Pairs = std::vector<TolvanInterpreter::VariablePair>;

// Error texts are compared literally, so the language is fixed before each test. GoogleTest builds
// a new fixture per test, so variables, watches and budget never carry over.
class VariableEditingTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter in;
};

// The key decides before the kind: both entries of A come ahead of both entries of A$, and within
// one key the array precedes the scalar.
TEST_F(VariableEditingTest, ListOrderKeyThenNumericThenArray) {
    in.scalar_vars["B"] = 1.0;
    in.scalar_vars["A$"] = std::string("x");
    in.scalar_vars["A"] = 2.0;
    in.array_vars.emplace("A", BasicArray({3}));
    in.array_vars.emplace("A$", BasicArray({3}, true));
    in.scalar_vars["AB"] = 1.0;
    in.scalar_vars["A1"] = 1.0;
    EXPECT_EQ(in.list_variables(), (Pairs{{"A", "array"},
                                          {"A", "scalar"},
                                          {"A$", "array"},
                                          {"A$", "scalar"},
                                          {"A1", "scalar"},  // A$ before A1: the "$" is left out first
                                          {"AB", "scalar"},  // digits before letters
                                          {"B", "scalar"}}));
}

TEST_F(VariableEditingTest, WatchedVariablesAreListedOnceWithOrWithoutValue) {
    in.toggle_watch("N$", "scalar");
    in.toggle_watch("A", "array");
    in.toggle_watch("C", "scalar");
    in.scalar_vars["C"] = 3.0;
    in.scalar_vars["N$"] = std::string("x");
    in.reset();  // values go, watches stay
    // C is now both watched and stored, which is the case that could list it twice; N$ and A are
    // listed through their watches alone.
    in.scalar_vars["C"] = 3.0;
    EXPECT_EQ(in.list_variables(), (Pairs{{"A", "array"}, {"C", "scalar"}, {"N$", "scalar"}}));
    EXPECT_EQ(std::get<std::string>(in.get_scalar_value("N$")), "");
    // Listing a watched array must not create it.
    EXPECT_FALSE(in.array_vars.contains("A"));
}

// The trailing $ picks the default, empty text for T$ and 0.0 for Y. The final size of 2 proves
// that neither read inserted an entry, as operator[] on a map would.
TEST_F(VariableEditingTest, ScalarValueOrDefaultStoresNothing) {
    in.scalar_vars["X"] = 4.5;
    in.scalar_vars["S$"] = std::string("hi");
    EXPECT_EQ(std::get<double>(in.get_scalar_value("X")), 4.5);
    EXPECT_EQ(std::get<std::string>(in.get_scalar_value("S$")), "hi");
    EXPECT_EQ(std::get<double>(in.get_scalar_value("Y")), 0.0);
    EXPECT_EQ(std::get<std::string>(in.get_scalar_value("T$")), "");
    EXPECT_EQ(in.scalar_vars.size(), 2u);
}

TEST_F(VariableEditingTest, TypedNumbers) {
    struct Case {
        std::string text;
        std::optional<BasicValue> value;  // none: "Enter a valid number."
    };
    // The form of the text picks the type: plain digits give an integer, while a point or exponent
    // gives a double even for a whole value, so 1e3 is 1000.0. Blanks are dropped at the ends but
    // refused inside.
    const std::vector<Case> cases = {
        {" 42 ", std::int64_t{42}},
        {"+7", std::int64_t{7}},
        {"007", std::int64_t{7}},
        {"-12", std::int64_t{-12}},
        {"\t-0\n", std::int64_t{0}},
        {"5.", 5.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"1e-400", 0.0},  // below the smallest double: zero
        {"99999999999999999999", 1e20},  // too many digits for an integer: the nearest double
        {"\u0664\u0662", std::int64_t{42}},  // decimal digits of another script
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1e", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"1 2", std::nullopt},
        {"e5", std::nullopt},
        {"1e999", std::nullopt},  // no infinity in a variable
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        if (c.value) {
            BasicValue got = TolvanInterpreter::parse_debug_value(false, c.text);
            // The index tells which alternative the value holds, so an integer returned where a
            // double is expected fails here, before the values are compared.
            ASSERT_EQ(got.index(), c.value->index());
            EXPECT_EQ(got, *c.value);
        } else {
            try {
                TolvanInterpreter::parse_debug_value(false, c.text);
                // Reached only when the parser returned without throwing. ADD_FAILURE does not
                // leave the test, so the remaining cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const ValueError& e) {
                EXPECT_STREQ(e.what(), "Enter a valid number.");
            }
        }
    }
}

// With true as first argument the text is for a string variable: blanks stay, "12" is not turned
// into a number, and empty input is valid.
TEST_F(VariableEditingTest, TypedTextIsTakenUnchanged) {
    for (const std::string text : {"", "  padded  ", "12", "a,b"})
        EXPECT_EQ(std::get<std::string>(TolvanInterpreter::parse_debug_value(true, text)), text);
}

TEST_F(VariableEditingTest, TypedIndices) {
    // A bound is itself a valid index, so A takes 0 to 10 and B takes 0 to 2 by 0 to 3.
    in.array_vars.emplace("A", BasicArray({10}));
    in.array_vars.emplace("B", BasicArray({2, 3}));
    struct Case {
        std::string key;
        std::string text;
        std::vector<std::int64_t> indices;  // expected when `error` is empty
        std::string error;
    };
    // The number of comma-separated parts is checked before their content: "3," on A has two parts
    // and fails on the count, while "1," on B has the right count and fails on its empty second
    // part. Signs are refused, even the plus that typed numbers allow. An index too long for an
    // integer is still reported as out of range, with its digits as typed.
    const std::vector<Case> cases = {
        {"A", " 3 ", {3}, ""},
        {"A", "10\t", {10}, ""},
        {"A", "007", {7}, ""},
        {"A", "11", {}, "Index 11 is out of range for dimension 0 (0-10)."},
        {"A", "99999999999999999999", {}, "Index 99999999999999999999 is out of range for dimension 0 (0-10)."},
        {"A", "-1", {}, "Enter a valid number."},
        {"A", "+1", {}, "Enter a valid number."},
        {"A", "1.0", {}, "Enter a valid number."},
        {"A", "1 2", {}, "Enter a valid number."},
        {"A", "", {}, "Enter a valid number."},
        {"A", "3,4", {}, "Incorrect number of indices. Expected 1, got 2."},
        {"A", "3,", {}, "Incorrect number of indices. Expected 1, got 2."},
        {"B", "1, 2", {1, 2}, ""},
        {"B", "1,4", {}, "Index 4 is out of range for dimension 1 (0-3)."},
        {"B", "3,0", {}, "Index 3 is out of range for dimension 0 (0-2)."},
        {"B", "1,", {}, "Enter a valid number."},
        {"B", "1", {}, "Incorrect number of indices. Expected 2, got 1."},
        {"C", "1", {}, "Array is not defined."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " \"" + c.text + "\"");
        if (c.error.empty()) {
            EXPECT_EQ(in.parse_array_indices(c.key, c.text), c.indices);
        } else {
            try {
                in.parse_array_indices(c.key, c.text);
                ADD_FAILURE() << "accepted";
            } catch (const ValueError& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        }
    }
}

// The editor's stores: no watch report, but the storage budget is kept,
// and a store that does not fit changes nothing.
TEST_F(VariableEditingTest, EditedStoresKeepTheBudgetAndMakeNoWatchReport) {
    // Both targets are watched so that an empty watch_pending later shows the editor's stores skip
    // the report, not that nobody was watching.
    ASSERT_TRUE(in.toggle_watch("A$", "scalar"));
    ASSERT_TRUE(in.toggle_watch("B$", "array"));
    in.array_vars.emplace("B$", BasicArray({3}, true));
    // Measured after the array is created, so the differences below come from the stored texts
    // alone.
    const std::size_t before = in.variable_bytes_used();
    in.store_edited_scalar("A$", std::string("HELLO"));
    in.store_edited_element("B$", {2}, std::string("XY"));
    // HELLO adds 5 bytes and XY adds 2.
    EXPECT_EQ(in.variable_bytes_used(), before + 7);
    EXPECT_TRUE(in.watch_pending.empty());
    EXPECT_EQ(std::get<std::string>(in.scalar_vars.at("A$")), "HELLO");
    EXPECT_EQ(std::get<std::string>(in.array_vars.at("B$").get_value({2})), "XY");

    in.store_edited_scalar("A$", std::string("H"));  // the replaced text is given back
    // H takes 1 byte in place of 5, and with the 2 of XY that makes 3.
    EXPECT_EQ(in.variable_bytes_used(), before + 3);

    // Two bytes stay free. The 8 bytes of TOO LONG need 7 more in A$, where H is given back, and 8
    // more in the empty element, so both stores must fail.
    in.variable_budget = in.variable_bytes_used() + 2;
    EXPECT_THROW(in.store_edited_scalar("A$", std::string("TOO LONG")), ValueError);
    EXPECT_THROW(in.store_edited_element("B$", {0}, std::string("TOO LONG")), ValueError);
    EXPECT_EQ(std::get<std::string>(in.scalar_vars.at("A$")), "H");
    EXPECT_EQ(std::get<std::string>(in.array_vars.at("B$").get_value({0})), "");
    EXPECT_THROW(in.store_edited_element("C", {0}, 1.0), ValueError);
}

}  // namespace
}  // namespace tolvan
