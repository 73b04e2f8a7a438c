// The variable editor's prompts, the text a value starts from, and the two
// entry checks over the edges users meet.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/logic/variable_edit_texts.h"
#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/support/built_catalogs.h"
#include "language/values.h"

namespace tolvan {
namespace {

// The language is a process-wide setting, so it is set before each test rather than inherited from
// the one before. GoogleTest builds a new fixture object for each test, so variables put into the
// interpreter do not carry over.
class VariableEditTextsTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter in;
};

// BasicArray is built from the highest index of each dimension, not from element counts, so {10,
// 5} reads back as "10,5". The maxima and the element's indices are joined by a comma without a
// blank.
TEST_F(VariableEditTextsTest, PromptsNameTheMaximaAndTheElement) {
    EXPECT_EQ(array_indices_prompt("A", BasicArray({10, 5})), "Element indices of array A, maximum 10,5");
    EXPECT_EQ(array_indices_prompt("N$", BasicArray({10}, true)), "Element indices of array N$, maximum 10");
    EXPECT_EQ(array_element_name("A", {3, 2}), "A(3,2)");
    EXPECT_EQ(variable_value_prompt("A(3,2)"), "Value of variable A(3,2)");
    EXPECT_EQ(variable_value_prompt("NA$"), "Value of variable NA$");
}

TEST_F(VariableEditTextsTest, PromptsInCzech) {
    // Checked before any global setting changes: a fatal failure leaves the test at once, and
    // nothing would then need restoring.
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    set_language("cs");
    // The Czech texts are collected first and compared only after the language and the catalog
    // directory are back.
    const std::string indices = array_indices_prompt("A", BasicArray({10, 5}));
    const std::string value = variable_value_prompt("A");
    set_language("en");
    set_locale_dir_for_tests(saved_dir);
    EXPECT_EQ(indices, "Indexy prvku pole A, nejvýše 10,5");
    EXPECT_EQ(value, "Hodnota proměnné A");
}

// Whole numbers carry no decimal part whether held as double or as integer. Strings come without
// quotes and keep their outer blanks, so confirming an untouched text would not alter the value.
TEST_F(VariableEditTextsTest, InitialTextIsTheValueAsTheListShowsIt) {
    const std::pair<BasicValue, std::string> cases[] = {
        {5.0, "5"},
        {std::int64_t{-12}, "-12"},
        {0.5, "0.5"},
        {std::string("HELLO"), "HELLO"},
        {std::string("  two words "), "  two words "},
        {std::string(), ""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(variable_initial_text(value), text);
    // An unassigned variable offers what get_scalar_value gives.
    EXPECT_EQ(variable_initial_text(in.get_scalar_value("X")), "0");
    // The $ at the end of the name picks the default: an empty string here, where the plain name X
    // gave 0.
    EXPECT_EQ(variable_initial_text(in.get_scalar_value("X$")), "");
}

// A numeric entry may have blanks around it, but the rest must be a number as a whole: "12abc" is
// refused rather than read as 12, and a decimal comma is refused too. For a string variable the
// listed entries all pass, the empty one included.
TEST_F(VariableEditTextsTest, ValueCheck) {
    struct Case {
        bool is_string;
        std::string entry;
        std::optional<std::string> error;
    };
    const std::string bad = "Enter a valid number.";
    const Case cases[] = {
        {false, "  -12  ", std::nullopt}, {false, ".5", std::nullopt},  {false, "1E3", std::nullopt},
        {false, "1e-3", std::nullopt},    {false, "+7", std::nullopt},  {false, "1,5", bad},
        {false, "12abc", bad},            {false, "", bad},             {false, "   ", bad},
        {true, "", std::nullopt},         {true, "  x", std::nullopt},  {true, "\"quoted\"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The factory returns the check as a callable, and no value means that the entry is
        // accepted.
        EXPECT_EQ(make_value_validator(c.is_string)(c.entry), c.error) << c.is_string << " '" << c.entry << "'";
    }
}

TEST_F(VariableEditTextsTest, IndicesCheck) {
    in.array_vars.emplace("A", BasicArray({10, 5}));
    // Built once and used for every entry. It finds the array by name at each call, which is why
    // the last check below can report that the array has gone.
    const LineEntryValidator check = make_indices_validator(in, "A");
    // Indices run from 0 to the maximum inclusive, so 10,5 is the last valid element. The count is
    // checked before the numbers: an empty entry counts as one item and gets the count message. A
    // negative index fails as a number, not as a range error.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"3 , 2", std::nullopt},
        {"10,5", std::nullopt},
        {"0,0", std::nullopt},
        {"3", "Incorrect number of indices. Expected 2, got 1."},
        {"1,2,3", "Incorrect number of indices. Expected 2, got 3."},
        {"11, 0", "Index 11 is out of range for dimension 0 (0-10)."},
        {"0,6", "Index 6 is out of range for dimension 1 (0-5)."},
        {"-1,0", "Enter a valid number."},
        {"1.5,0", "Enter a valid number."},
        {"", "Incorrect number of indices. Expected 2, got 1."},
    };
    for (const auto& [entry, error] : cases) EXPECT_EQ(check(entry), error) << "'" << entry << "'";
    // The array may be gone by the time the dialog's OK is pressed.
    in.array_vars.clear();
    EXPECT_EQ(check("1,1"), std::optional<std::string>("Array is not defined."));
}

}  // namespace
}  // namespace tolvan
