// catalog.json made records: which elements are taken, what each field
// holds for every kind of JSON value, and the bodies that fail (not JSON, a
// byte-order mark, nesting beyond the cap) or decode with U+FFFD.
#include "online/logic/catalog_json.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// Feeds JSON bodies to parse_catalog and compares the records or the error text it returns. Most
// of the tests that expect records go through records_of, which also checks that the load didn't
// fail, and compare with records built by rec. A load has failed when it carries an error, even an
// empty one, and then has no records. No server or file is involved, so what is checked here is
// the parsing alone, records in the order of the body.
CatalogRecord rec(std::string name, std::string author, std::string year, std::string url,
                  std::string instructions = "") {
    return {std::move(name), std::move(author), std::move(year), std::move(url), std::move(instructions)};
}

std::vector<CatalogRecord> records_of(const std::string& body) {
    CatalogLoad load = parse_catalog(body);
    // The error is read only if the check fails, so a good load without one is never dereferenced.
    EXPECT_FALSE(load.failed()) << *load.error;
    return load.records;
}

// An element is kept if it is an object with the key "name" and at least one of "url" and "file".
// The keys count, not their values, so the record with two empty texts stays. Four of the ten
// elements pass, and B before A shows that nothing is sorted.
TEST(CatalogJsonTest, AcceptanceKeepsObjectsWithNameAndAnAddressKeyInFileOrder) {
    const std::string body = R"([
        {"name": "Only name"},
        {"url": "no-name.bas"},
        "a text",
        42,
        null,
        ["name", "url"],
        {"name": "B", "url": "b.bas"},
        {"name": "File only", "file": "f.bas"},
        {"name": "", "url": ""},
        {"name": "A", "url": "a.bas", "extra": {"ignored": true}}
    ])";
    EXPECT_EQ(records_of(body), (std::vector<CatalogRecord>{rec("B", "", "", "b.bas"), rec("File only", "", "", "f.bas"),
                                                            rec("", "", "", ""), rec("A", "", "", "a.bas")}));
}

TEST(CatalogJsonTest, FieldsHoldTheTextFormOfEachValue) {
    struct Case {
        const char* what;
        std::string element;
        CatalogRecord expected;
    };
    // A value is first judged empty or not, then turned into text. Null, false, 0, an empty text,
    // an empty list and an empty object give way to "file" when they stand in "url", but blanks
    // don't. The year differs: 0, 0.0 and false become "0", and only null leaves it empty. The
    // last number is the largest that fits 64 unsigned bits, so it must not pass through a signed
    // type or a double.
    const std::vector<Case> cases = {
        {"all five as texts", R"({"name":"Hra","author":"Jan","year":"1991","url":"h.bas","instructions":"h.txt"})",
         rec("Hra", "Jan", "1991", "h.bas", "h.txt")},
        {"a year as an integer", R"({"name":"N","url":"u","year":1991})", rec("N", "", "1991", "u")},
        {"a year of integer 0", R"({"name":"N","url":"u","year":0})", rec("N", "", "0", "u")},
        {"a year of 0.0", R"({"name":"N","url":"u","year":0.0})", rec("N", "", "0", "u")},
        {"a year of false", R"({"name":"N","url":"u","year":false})", rec("N", "", "0", "u")},
        {"a year of null is no year", R"({"name":"N","url":"u","year":null})", rec("N", "", "", "u")},
        {"a fractional year as JSON", R"({"name":"N","url":"u","year":1991.5})", rec("N", "", "1991.5", "u")},
        {"url empty: the file", R"({"name":"N","url":"","file":"f.bas"})", rec("N", "", "", "f.bas")},
        {"url null: the file", R"({"name":"N","url":null,"file":"f.bas"})", rec("N", "", "", "f.bas")},
        {"url 0: the file", R"({"name":"N","url":0,"file":"f.bas"})", rec("N", "", "", "f.bas")},
        {"url of blanks is an address", R"({"name":"N","url":"  ","file":"f.bas"})", rec("N", "", "", "  ")},
        {"url wins over file", R"({"name":"N","url":"u.bas","file":"f.bas"})", rec("N", "", "", "u.bas")},
        {"an integer name", R"({"name":7,"url":"u"})", rec("7", "", "", "u")},
        {"true, a list and an object compact", R"({"name":true,"author":[1, "a"],"url":{"k": 2}})",
         rec("true", "[1,\"a\"]", "", "{\"k\":2}")},
        {"empty list, object and false are empty", R"({"name":[],"author":{},"url":false,"file":"f"})",
         rec("", "", "", "f")},
        {"blanks around an author are kept", R"({"name":"N","url":"u","author":" Jan "})", rec("N", " Jan ", "", "u")},
        {"a large unsigned integer", R"({"name":18446744073709551615,"url":"u"})",
         rec("18446744073709551615", "", "", "u")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CatalogRecord> got = records_of("[" + c.element + "]");
        // Stops the case here if the element was dropped, before the first record is read.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.expected);
    }
}

TEST(CatalogJsonTest, ATopLevelThatIsNoListHasNoRecordsAndNoError) {
    // Each body is valid JSON, so an empty result comes from its shape and not from an error.
    for (const std::string body : {R"({"name":"A","url":"a"})", "42", R"("text")", "null", "[]"}) {
        SCOPED_TRACE(body);
        const CatalogLoad load = parse_catalog(body);
        EXPECT_FALSE(load.failed());
        EXPECT_TRUE(load.records.empty());
    }
}

TEST(CatalogJsonTest, InvalidUtf8BecomesReplacementCharacters) {
    // C8 and E1 each open a longer sequence that the next byte doesn't continue, and FF can't
    // occur in UTF-8. Each of the three becomes one U+FFFD, and the p between them survives.
    const std::vector<CatalogRecord> got = records_of("[{\"name\":\"Hra \xC8\xE1p\xFF\",\"url\":\"u\"}]");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "Hra \xEF\xBF\xBD\xEF\xBF\xBDp\xEF\xBF\xBD");
}

TEST(CatalogJsonTest, FailuresSayWhereTheTextWentWrong) {
    // Built from the cap itself, so both bodies follow a change of it. One more pair of brackets
    // around the allowed depth makes the opening bracket at column cap + 1 the first one too many.
    const std::string nested_ok = std::string(CATALOG_MAX_NESTING, '[') + std::string(CATALOG_MAX_NESTING, ']');
    const std::string too_deep = "[" + nested_ok + "]";
    struct Case {
        const char* what;
        std::string body;
        std::string error;
    };
    // Lines and columns count from 1, and a text that breaks off is reported one past its last
    // character: the second line {"name" has 7 characters, so column 8. The NUL body is given with
    // its length, as the literal would otherwise end after the bracket.
    const std::vector<Case> cases = {
        {"a byte-order mark", "\xEF\xBB\xBF[]", "Error loading the catalog: The file is not valid JSON (line 1, column 1)."},
        {"not JSON", "[{\"name\": }]", "Error loading the catalog: The file is not valid JSON (line 1, column 11)."},
        {"cut off on the second line", "[\n{\"name\"", "Error loading the catalog: The file is not valid JSON (line 2, column 8)."},
        {"an empty body", "", "Error loading the catalog: The file is not valid JSON (line 1, column 1)."},
        {"a NUL byte", std::string("[\0]", 3), "Error loading the catalog: The file holds a NUL byte, which is not JSON text."},
        {"nesting beyond the cap", too_deep,
         "Error loading the catalog: The file is not valid JSON (line 1, column " +
             std::to_string(CATALOG_MAX_NESTING + 1) + ")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogLoad load = parse_catalog(c.body);
        // Must hold before the error is dereferenced below.
        ASSERT_TRUE(load.failed());
        EXPECT_EQ(*load.error, c.error);
        EXPECT_TRUE(load.records.empty());
    }
    // Nesting up to the cap is read.
    EXPECT_FALSE(parse_catalog(nested_ok).failed());
}

// Cancelled (the dialog has closed): the reading gives up, and what it
// hands on is a failure without a description or records.
TEST(CatalogJsonTest, CancelledParsingGivesNoRecordsAndNoMessage) {
    std::string body = "[";
    for (int i = 0; i < 20000; ++i) body += (i ? "," : "") + std::string(R"({"name": "P", "url": "p.bas"})");
    body += "]";
    std::atomic<bool> cancel{false};
    // With the flag passed but not raised, the whole list comes back, so the empty result below is
    // due to the cancelling alone.
    EXPECT_EQ(parse_catalog(body, &cancel).records.size(), 20000u);
    cancel = true;
    const CatalogLoad load = parse_catalog(body, &cancel);
    ASSERT_TRUE(load.failed());
    // An empty text, not a missing one: the load still counts as failed, but there is nothing to
    // show.
    EXPECT_EQ(*load.error, "");
    EXPECT_TRUE(load.records.empty());
}

}  // namespace
}  // namespace tolvan
