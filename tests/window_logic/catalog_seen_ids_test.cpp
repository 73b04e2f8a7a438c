// The programs new since the last opening: identities, the stored list as
// read from the settings, the three wordings of the notice, and what is
// stored afterwards.
#include "online/logic/catalog_seen_ids.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

using Ids = std::vector<std::string>;

// Only the name and the address are filled in, since identities and notices are made from these
// two.
CatalogRecord rec(std::string name, std::string url) { return {std::move(name), "", "", std::move(url), ""}; }

TEST(CatalogSeenIdsTest, IdentityIsTheTrimmedAddressElseTheTrimmedName) {
    EXPECT_EQ(record_identity(rec("Hra", " hra.bas\t")), "hra.bas");
    EXPECT_EQ(record_identity(rec(" Hra ", "")), "Hra");
    EXPECT_EQ(record_identity(rec(" Hra ", "  ")), "Hra");
    EXPECT_EQ(record_identity(rec(" ", "")), "");
}

TEST(CatalogSeenIdsTest, StoredListReadFromTheSettings) {
    struct Case {
        const char* what;
        Settings settings;
        Ids ids;
    };
    // A missing key or a value that is not a list reads as an empty list, which is the same as a
    // first opening. Inside a list, the elements "", null, false and 0 are dropped, while others
    // are turned into text: 12 becomes "12" and true becomes "true".
    const std::vector<Case> cases = {
        {"no key", Settings::object(), {}},
        {"not a list", {{CATALOG_SEEN_IDS_KEY, "a.bas"}}, {}},
        {"an object", {{CATALOG_SEEN_IDS_KEY, {{"a", 1}}}}, {}},
        {"empty elements left out", {{CATALOG_SEEN_IDS_KEY, {"", nullptr, false, 0, "a.bas"}}}, {"a.bas"}},
        {"others by their text form", {{CATALOG_SEEN_IDS_KEY, {"b.bas", 12, true}}}, {"b.bas", "12", "true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stored_seen_ids(c.settings), c.ids);
    }
}

TEST(CatalogSeenIdsTest, MessageWordingsAndNames) {
    EXPECT_EQ(new_items_message({"Demo"}), "1 new program was added to the catalog: Demo.");
    EXPECT_EQ(new_items_message({"A", "B"}), "2 new programs were added to the catalog: A and B.");
    EXPECT_EQ(new_items_message({"A", "B", "C"}), "3 new programs were added to the catalog: A, B and C.");
    EXPECT_EQ(new_items_message({"A", "B", "C", "D"}), "4 new programs were added to the catalog: A, B, C and D.");
    // From five programs on the wording changes to "A total of". The names are still listed in
    // full, with "and" and no comma before the last.
    EXPECT_EQ(new_items_message({"A", "B", "C", "D", "E"}),
              "A total of 5 new programs were added to the catalog: A, B, C, D and E.");
    Ids many;
    std::string listed;
    for (int i = 1; i <= 12; ++i) {
        many.push_back("P" + std::to_string(i));
        // The separator goes before each name: nothing before P1, " and " before P12 and a comma
        // before the others, giving "P1, P2, ... P11 and P12".
        listed += (i == 1 ? "" : i == 12 ? " and " : ", ") + many.back();
    }
    EXPECT_EQ(new_items_message(many), "A total of 12 new programs were added to the catalog: " + listed + ".");
}

TEST(CatalogSeenIdsTest, CheckAgainstTheStoredIdentities) {
    // Two records share the address z.bas, "Beta" has no address and is known by its name, and the
    // record of blanks has no identity at all. The six records therefore give four identities, and
    // "Beta" comes first because capitals precede small letters in code-point order.
    const std::vector<CatalogRecord> records = {rec("Zed", "z.bas"), rec("Alpha", "a.bas"), rec("Beta", ""),
                                                rec("Zed again", "z.bas"), rec(" ", "  "), rec("Gamma", "g.bas")};
    const Ids all = {"Beta", "a.bas", "g.bas", "z.bas"};  // code-point order, no duplicates, no empty identity
    struct Case {
        const char* what;
        Ids stored;
        std::optional<std::string> message;
    };
    // An empty stored list means there is nothing to compare with, so no notice is given although
    // every program is new. After that, records are compared by identity but announced by name:
    // with z.bas missing from the stored list, both "Zed" and "Zed again" are counted.
    const std::vector<Case> cases = {
        {"first opening", {}, std::nullopt},
        {"nothing new", {"a.bas", "z.bas", "Beta", "g.bas"}, std::nullopt},
        {"nothing new, a program gone", {"a.bas", "z.bas", "Beta", "g.bas", "old.bas"}, std::nullopt},
        {"one new, known by its name", {"a.bas", "z.bas", "g.bas"}, "1 new program was added to the catalog: Beta."},
        {"records sharing a new identity each add their name",
         {"a.bas", "Beta", "g.bas"},
         "2 new programs were added to the catalog: Zed and Zed again."},
        {"a changed address is a new program",
         {"old-a.bas", "z.bas", "Beta", "g.bas"},
         "1 new program was added to the catalog: Alpha."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NewItemsCheck check = check_new_catalog_items(records, c.stored);
        // The list to store is built from the records alone, so it is the same in each case. The
        // first opening already yields the full list, and "old.bas" drops out once its program has
        // gone.
        EXPECT_EQ(check.seen_ids, all);
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(CatalogSeenIdsTest, NewRecordsWithoutNamesAreNamedByTheirIdentities) {
    // "Known" is in the stored list, which keeps this from being a first opening. When no new
    // record has a name, the identities x.bas and y.bas take the place of names.
    const std::vector<CatalogRecord> records = {rec("Known", "k.bas"), rec("  ", "x.bas"), rec("", "y.bas")};
    const NewItemsCheck check = check_new_catalog_items(records, {"k.bas"});
    EXPECT_EQ(check.message, "2 new programs were added to the catalog: x.bas and y.bas.");
    // A blank name among named ones adds nothing.
    const std::vector<CatalogRecord> mixed = {rec("Known", "k.bas"), rec("  ", "x.bas"), rec("Named", "n.bas")};
    // Two records are new here, but the count follows the names listed, so the notice speaks of 1
    // program.
    EXPECT_EQ(check_new_catalog_items(mixed, {"k.bas"}).message, "1 new program was added to the catalog: Named.");
}

}  // namespace
}  // namespace tolvan
