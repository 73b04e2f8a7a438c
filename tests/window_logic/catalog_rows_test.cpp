// How the catalog shows and orders its records: the Author and Year
// columns, the row text with its instructions hint, and the sort under the
// Czech collator and under the fold used when no collator could be chosen.
#include "online/logic/catalog_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "window/logic/platform_helpers.h"

namespace tolvan {
namespace {

// The author, the year and the instructions stay empty. The default address "u" is a marker:
// sorted_names prints an address only when it is another one.
CatalogRecord named(std::string name, std::string url = "u") { return {std::move(name), "", "", std::move(url), ""}; }

TEST(CatalogRowsTest, AuthorYearRowTextAndHint) {
    struct Case {
        CatalogRecord record;
        std::string row;
        std::string with_hint;
    };
    // Blank fields are recognized after trimming but shown untrimmed: " Jan " keeps its blanks,
    // while " \t " counts as no author. Only the exact year "0" is unknown; " 0" is shown as it
    // stands, and an empty year leaves the row ending in a comma and a blank. Instructions made of
    // blanks give no hint.
    const std::vector<Case> cases = {
        {{"Hra", "Jan", "1991", "h.bas", ""}, "Hra, Jan, 1991", "Hra, Jan, 1991"},
        {{"Hra", "", "0", "h.bas", "h.txt"}, "Hra, unknown author, unknown year",
         "Hra, unknown author, unknown year. Press F2 for instructions"},
        {{"Hra", " \t ", "", "h.bas", " \n"}, "Hra, unknown author, ", "Hra, unknown author, "},
        {{"", " Jan ", " 0", "", "  x.txt "}, ",  Jan ,  0", ",  Jan ,  0. Press F2 for instructions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(catalog_row_text(c.record), c.row);
        // The hint needs both the flag and instructions that are not blank; with the flag off, the
        // speech equals the row text in each case.
        EXPECT_EQ(catalog_row_speech(c.record, true), c.with_hint);
        EXPECT_EQ(catalog_row_speech(c.record, false), c.row);
    }
    EXPECT_EQ(fmt_author(""), "unknown author");
    EXPECT_EQ(fmt_author("\xE2\x80\x83"), "unknown author");  // an em space is a blank too
    EXPECT_EQ(fmt_year("1991"), "1991");
    EXPECT_EQ(fmt_year(""), "");
}

// A control shows a long text cut, by characters, ending in "…".
TEST(CatalogRowsTest, ShownTextIsCutAfterItsLengthInCharacters) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    // Two characters in four bytes. Doubled, they make 4 characters in 8 bytes, which just fit a
    // limit of 4; a count of bytes would cut them in half.
    const std::string czech = "\xC4\x8D\xC5\x99";  // čř
    // The ellipsis is added on top of the limit: "abcd" with a limit of 3 becomes "abc…", four
    // characters. A limit of 0 leaves the ellipsis alone. The emoji row has two characters of four
    // bytes each and keeps one whole, so a cut never falls inside a UTF-8 sequence.
    const std::vector<Case> cases = {
        {"", 3, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc\xE2\x80\xA6"},
        {czech + czech, 4, czech + czech},
        {czech + czech + "x", 4, czech + czech + "\xE2\x80\xA6"},
        {"a" + czech, 2, "a\xC4\x8D\xE2\x80\xA6"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80\xE2\x80\xA6"},
        {"abc", 0, "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown_text(c.text, c.max), c.shown) << c.text << " " << c.max;
    // 1 << 20 is 1048576 letters, a cell far longer than a control should get.
    const std::string megabyte(1 << 20, 'n');
    EXPECT_EQ(shown_text(megabyte, CATALOG_CELL_CHARS), std::string(CATALOG_CELL_CHARS, 'n') + "\xE2\x80\xA6");
}

TEST(CatalogRowsTest, InstructionsAreTestedAndOpenedTrimmed) {
    CatalogRecord record = named("Hra");
    // The control character 0x1C counts as a blank here, as space, tab and line feed do. Both
    // functions must agree on this, or a row could offer instructions whose address is empty.
    for (const char* blank : {"", " ", "\t\n ", "\x1C"}) {
        record.instructions = blank;
        EXPECT_FALSE(has_instructions(record)) << blank;
        EXPECT_EQ(instructions_address(record), "");
    }
    record.instructions = "  /guide.txt \r\n";
    EXPECT_TRUE(has_instructions(record));
    EXPECT_EQ(instructions_address(record), "/guide.txt");
}

// The records are taken by value, so the caller's list keeps its order. A null collator selects
// the fold. The address is added to the name, as in "Hra/2", to tell records with equal names
// apart in the result.
std::vector<std::string> sorted_names(std::vector<CatalogRecord> records, const icu::Collator* collator) {
    sort_catalog(records, collator);
    std::vector<std::string> names;
    for (const CatalogRecord& r : records) names.push_back(r.name + (r.url == "u" ? "" : "/" + r.url));
    return names;
}

// The tests change LC_ALL and the Czech locale flag, which belong to the whole process. The
// fixture puts both back, so that no test depends on which one ran before it.
class CatalogSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ok_ = CZECH_LOCALE_OK();
        // The text is copied, because a later setenv may make the pointer from getenv invalid. An
        // unset variable leaves the optional empty, which TearDown tells apart from a variable set
        // to an empty text.
        if (const char* value = std::getenv("LC_ALL")) saved_lc_all_ = value;
    }
    void TearDown() override {
        saved_lc_all_ ? ::setenv("LC_ALL", saved_lc_all_->c_str(), 1) : ::unsetenv("LC_ALL");
        // The locale is set up again only after LC_ALL has its old value, and the saved flag is
        // written last so that it is the value that stays.
        init_czech_locale_for_sort();
        set_czech_locale_ok(saved_ok_);
    }
    bool saved_ok_ = false;
    std::optional<std::string> saved_lc_all_;
};

TEST_F(CatalogSortTest, CzechCollationWhateverTheUserLocale) {
    // An English user: the catalog still sorts as Czech does (ch after h,
    // č after c, ř after r).
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ASSERT_TRUE(init_czech_locale_for_sort());
    set_czech_locale_ok(true);
    const std::unique_ptr<icu::Collator> collator = catalog_sort_collator();
    // The test stops here on null; sorting with a null collator would go on under the fold and
    // give a misleading failure below.
    ASSERT_NE(collator, nullptr);
    const std::vector<CatalogRecord> records = {named("Chata"), named("Hrad"), named("čert"), named("Cesta"),
                                                named("Řeka"), named("rak"), named("Zima"), named("Ahoj")};
    EXPECT_EQ(sorted_names(records, collator.get()),
              (std::vector<std::string>{"Ahoj", "Cesta", "čert", "Hrad", "Chata", "rak", "Řeka", "Zima"}));
}

TEST_F(CatalogSortTest, WithoutCollationTheFoldThenTheLowerCasedName) {
    set_czech_locale_ok(false);
    const std::unique_ptr<icu::Collator> collator = catalog_sort_collator();
    EXPECT_EQ(collator, nullptr);
    const std::vector<CatalogRecord> records = {named("Dog"), named("Čáp"), named("Cap"), named("čáp", "2"),
                                                named("Chata")};
    // "Cap", "Čáp" and "čáp" all fold to "cap", so the lower-cased names decide: "cap" comes
    // before "čáp". The last two are equal in that as well and keep their input order. The fold
    // sees "ch" as two plain letters, so "Chata" stands before "Dog".
    EXPECT_EQ(sorted_names(records, collator.get()),
              (std::vector<std::string>{"Cap", "Čáp", "čáp/2", "Chata", "Dog"}));
}

TEST_F(CatalogSortTest, EqualNamesKeepTheCatalogOrder) {
    ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
    ASSERT_TRUE(init_czech_locale_for_sort());
    // Both ways of comparing must be stable: the three records named "Hra" tie completely and keep
    // the order 1, 2, 3.
    for (bool collation : {true, false}) {
        SCOPED_TRACE(collation);
        set_czech_locale_ok(collation);
        const std::unique_ptr<icu::Collator> collator = catalog_sort_collator();
        const std::vector<CatalogRecord> records = {named("Hra", "1"), named("Abc"), named("Hra", "2"),
                                                    named("Hra", "3")};
        EXPECT_EQ(sorted_names(records, collator.get()),
                  (std::vector<std::string>{"Abc", "Hra/1", "Hra/2", "Hra/3"}));
    }
}

}  // namespace
}  // namespace tolvan
