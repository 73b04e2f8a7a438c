// The variable list's rows and words: each row read from the interpreter as
// it is now (values, arrays, watches), the start row kept in the list, the
// opening words and the watch toggle's words.
#include "dialogs/logic/variable_rows.h"

#include <gtest/gtest.h>

#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/support/built_catalogs.h"

namespace tolvan {
namespace {

// English is set before each test because the expected words are translated texts and the language
// outlives a single test. The interpreter is new each time, so the tests fill it themselves and
// the rows depend on nothing else.
class VariableRowsTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter in;
};

TEST_F(VariableRowsTest, RowTextsFollowTheInterpreter) {
    in.scalar_vars["A"] = 5.0;
    in.scalar_vars["X"] = 0.1;
    in.scalar_vars["S$"] = std::string("say \"hi\"");
    in.scalar_vars["E$"] = std::string();
    in.array_vars.emplace("M", BasicArray({5, 3}));  // DIM M(5,3)
    in.array_vars.emplace("N$", BasicArray({10}, true));
    // toggle_watch flips the state of a name and kind together, so one call on a fresh interpreter
    // turns the watch on. A watch needs no existing variable.
    in.toggle_watch("B", "scalar");   // never assigned
    in.toggle_watch("T$", "scalar");  // never assigned
    in.toggle_watch("C", "array");    // no such array
    in.toggle_watch("M", "array");
    struct Case {
        VariableEntry entry;
        const char* text;
    };
    // Quotes inside a string are shown as they are, with none added around it. An empty string is
    // spoken as a word, since silence after the comma would tell the listener nothing. An
    // unassigned number reads as 0, while an array that does not exist is reported as not defined.
    const Case cases[] = {
        {{"A", "scalar"}, "A, 5"},
        {{"X", "scalar"}, "X, 0.1"},
        {{"S$", "scalar"}, "S$, say \"hi\""},
        {{"E$", "scalar"}, "E$, empty"},
        {{"M", "array"}, "Watched M(), array, maximum indices 5,3"},
        {{"N$", "array"}, "N$(), array, maximum indices 10"},
        {{"B", "scalar"}, "Watched B, 0"},
        {{"T$", "scalar"}, "Watched T$, empty"},
        {{"C", "array"}, "Watched C(), array, not defined"},
    };
    // The variables come from a hash-free view of the case: only name and kind are passed, and the
    // value and the watch mark are looked up in the interpreter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.key + " " + c.entry.kind);
        EXPECT_EQ(variable_row_text(in, c.entry), c.text);
    }
    // Asked anew: a later value and a dropped watch show at once.
    in.scalar_vars["A"] = std::string("now text");
    // The second toggle on the same key switches the watch off. B has no value either, so it drops
    // out of the entries listed below, yet its row text can still be asked for.
    in.toggle_watch("B", "scalar");
    EXPECT_EQ(variable_row_text(in, {"A", "scalar"}), "A, now text");
    EXPECT_EQ(variable_row_text(in, {"B", "scalar"}), "B, 0");
    // The rows in the interpreter's order, watched keys without a value too.
    EXPECT_EQ(variable_entries(in),
              (std::vector<VariableEntry>{{"A", "scalar"}, {"C", "array"}, {"E$", "scalar"}, {"M", "array"},
                                          {"N$", "array"}, {"S$", "scalar"}, {"T$", "scalar"}, {"X", "scalar"}}));
}

// The function takes element counts, while the arrays above are built from maxima. A dimension
// with 6 elements has the indices 0 to 5, so {6, 4} gives "5,3", and a single element gives "0".
TEST_F(VariableRowsTest, ArrayMaximaAreCountsMinusOneWithoutBlanks) {
    EXPECT_EQ(array_maxima_text({6, 4}), "5,3");
    EXPECT_EQ(array_maxima_text({1}), "0");
    EXPECT_EQ(array_maxima_text({11, 11, 3}), "10,10,2");
}

// The result is the requested row limited to 0 through count - 1: row 7 of 3 becomes 2, and -1
// becomes 0. An empty list also gives 0, although it has no such row, so the result alone does not
// prove that a row exists.
TEST_F(VariableRowsTest, StartRowStaysInTheList) {
    struct Case {
        long requested, count, row;
    };
    const Case cases[] = {{7, 3, 2}, {-1, 3, 0}, {1, 3, 1}, {0, 0, 0}, {5, 0, 0}, {2, 3, 2}};
    for (const Case& c : cases) EXPECT_EQ(clamp_start_row(c.requested, c.count), c.row) << c.requested << " of " << c.count;
}

// The parts come in a fixed order: message, title, row. An empty message is left out just like a
// missing one, so no stray separator is spoken. A missing row is replaced by the sentence saying
// that there are no variables.
TEST_F(VariableRowsTest, OpeningWordsJoinedByFullStopAndBlank) {
    struct Case {
        std::optional<std::string> message;
        bool title;
        std::optional<std::string> row;
        const char* heard;
    };
    const Case cases[] = {
        {std::nullopt, true, "A, 5", "Variable list. A, 5"},
        {std::nullopt, true, std::nullopt, "Variable list. There are no variables."},
        {std::nullopt, false, "A, 5", "A, 5"},
        {"", false, "A, 5", "A, 5"},
        {"Array is not defined.", false, "C(), array, not defined", "Array is not defined.. C(), array, not defined"},
        {"Done", true, "A, 5", "Done. Variable list. A, 5"},
        {std::nullopt, false, std::nullopt, "There are no variables."},
    };
    for (const Case& c : cases) EXPECT_EQ(variable_list_opening(c.message, c.title, c.row), c.heard);
}

// When a watch is switched on, the row text passes unchanged, because it already starts with the
// word for watched. When it is switched off that word is gone from the row, so a sentence is put
// in front.
TEST_F(VariableRowsTest, WatchToggleWords) {
    EXPECT_EQ(watch_toggle_speech(true, "Watched A, 5"), "Watched A, 5");
    EXPECT_EQ(watch_toggle_speech(false, "A, 5"), "Watching cancelled. A, 5");
}

TEST_F(VariableRowsTest, CzechWords) {
    // A fatal check, made while no global setting has changed yet; without catalogs the
    // comparisons below would only show untranslated texts.
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    set_language("cs");
    in.toggle_watch("C", "array");
    // The single dimension is given by its highest index, so the row reports 2 although the array
    // has three elements.
    in.array_vars.emplace("M", BasicArray({2}));
    const std::string undefined = variable_row_text(in, {"C", "array"});
    const std::string maxima = variable_row_text(in, {"M", "array"});
    const std::string opening = variable_list_opening(std::nullopt, true, std::nullopt);
    const std::string cancelled = watch_toggle_speech(false, "A, 5");
    // The language and directory are restored before the comparisons, so later tests find them as
    // they were.
    set_language("en");
    set_locale_dir_for_tests(saved_dir);
    EXPECT_EQ(undefined, "Sledováno C(), pole, nedefinováno");
    EXPECT_EQ(maxima, "M(), pole, nejvyšší indexy 2");
    EXPECT_EQ(opening, "Seznam proměnných. Nejsou žádné proměnné.");
    EXPECT_EQ(cancelled, "Sledování zrušeno. A, 5");
}

}  // namespace
}  // namespace tolvan
