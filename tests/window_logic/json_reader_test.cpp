// The JSON reader's own tree builder: the same values, key order and rule
// for a repeated key as nlohmann's parser, the same failures, and a reading
// that gives up once cancelled.
#include "json/json_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "language/lang.h"

namespace tolvan {
namespace {

// Walks the object in its own order, which for JsonValue is the order of insertion and not the
// alphabet.
std::vector<std::string> member_names(const JsonValue& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

// `count` members k0, k1, ... and then every one of them again with a new
// value: the wide object's index must find them all.
std::string wide_object_with_repeats(int count) {
    // A count of 2 gives {"k0":0,"k1":1,"k0":1000,"k1":1001}. The second round adds 1000, so for
    // counts up to 1000 each value tells which round it came from.
    std::string text = "{";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < count; ++i)
            text += (round || i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" +
                    std::to_string(round * 1000 + i);
    return text + "}";
}

TEST(JsonReaderTest, TreeEqualsTheLibrarysOwnWithKeyOrderAndTheRepeatedKeyRule) {
    const std::vector<std::string> texts = {
        R"({"b": 1, "a": 2, "c": 3})",
        // A repeated key keeps its first place and takes its last value.
        R"({"x": 1, "y": 2, "x": 3})",
        R"({"x": {"deep": [1, 2]}, "y": null, "x": "now a text"})",
        R"({"x": 1, "x": {"a": 1, "a": 2, "b": 3}})",
        // Objects after one another at the same depth share nothing.
        R"([{"name": "A", "url": "a"}, {"url": "b"}, {}, {"name": "C", "name": "D"}])",
        R"([[], {}, [[]], [{}], "", 0, -1, 1.5, 1e300, true, false, null, 18446744073709551615])",
        R"("only a text")",
        "  42  ",
        wide_object_with_repeats(3),
        wide_object_with_repeats(7),
        wide_object_with_repeats(8),
        wide_object_with_repeats(500),
        "{\"a\":[" + wide_object_with_repeats(20) + "," + wide_object_with_repeats(2) + "],\"a\":0,\"b\":" +
            wide_object_with_repeats(9) + "}",
    };
    for (const std::string& text : texts) {
        // Cut to 80 characters because the wide objects run to thousands.
        SCOPED_TRACE(text.substr(0, 80));
        const JsonValue expected = JsonValue::parse(text);
        const auto read = read_json_text(text, 64);
        ASSERT_TRUE(std::holds_alternative<JsonValue>(read)) << std::get<std::string>(read);
        const JsonValue& got = std::get<JsonValue>(read);
        EXPECT_EQ(got, expected);
        // Comparing the dumped texts makes a difference in key order visible.
        EXPECT_EQ(got.dump(), expected.dump()) << "the order of the keys";
        EXPECT_EQ(parse_json(text).dump(), expected.dump());
    }
    const JsonValue repeated = parse_json(wide_object_with_repeats(500));
    // 1000 members were written, and the repeats fell together with the first 500. k499 ends as 1
    // * 1000 + 499 = 1499.
    ASSERT_EQ(repeated.size(), 500u);
    EXPECT_EQ(member_names(repeated).front(), "k0");
    EXPECT_EQ(repeated["k499"], 1499);
}

TEST(JsonReaderTest, ParseJsonFailsAsTheLibraryDoesAndSkipsAByteOrderMark) {
    for (const std::string text : {"{\"a\": }", "[1, 2", "", "{\"x\": 1e400}", "{} x", "[\"\x01\"]"}) {
        // The expected message comes from the library at run time, so the comparison holds when
        // its wording changes.
        std::string expected;
        try {
            [[maybe_unused]] const JsonValue parsed = JsonValue::parse(text);
        } catch (const nlohmann::json::exception& e) {
            expected = e.what();
        }
        // Guards the table: a text the library accepts would leave nothing to compare.
        ASSERT_FALSE(expected.empty()) << text;
        try {
            (void)parse_json(text);
            ADD_FAILURE() << "read: " << text;
        } catch (const nlohmann::json::exception& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
    // parse_json passes over the three bytes of the mark, whereas read_json_text refuses the same
    // mark at column 1 in the next test.
    EXPECT_EQ(parse_json("\xEF\xBB\xBF{\"a\": 1}"), JsonValue::parse("{\"a\": 1}"));
}

TEST(JsonReaderTest, ErrorsSayWhereTheTextWentWrong) {
    // The messages depend on the language, so it is fixed before their text is compared.
    set_language("en");
    const auto failed = [](const std::string& text) {
        const auto read = read_json_text(text, 64);
        return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : std::string("read");
    };
    // Columns count from 1 and start again on each line: in the second line the brace that stands
    // where a value belongs is the seventh character.
    EXPECT_EQ(failed("{\"a\": 1,\n \"b\": }"), "The file is not valid JSON (line 2, column 7).");
    // A number too large for a double is reported where it starts, at the 2 in column 5.
    EXPECT_EQ(failed("[1, 2e400]"), "The file is not valid JSON (line 1, column 5).");
    EXPECT_EQ(failed("\xEF\xBB\xBF{}"), "The file is not valid JSON (line 1, column 1).");
    // The limit passed in is 64 levels, so the 65th bracket is the first one too many; 64 levels
    // are still read.
    EXPECT_EQ(failed(std::string(65, '[') + std::string(65, ']')), "The file is not valid JSON (line 1, column 65).");
    EXPECT_EQ(failed(std::string(64, '[') + std::string(64, ']')), "read");
}

TEST(JsonReaderTest, CancelledReadingGivesUpWithTheEmptyText) {
    std::string text = "[";
    for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + std::string("{\"name\":\"n\",\"url\":\"u\"}");
    text += "]";
    std::atomic<bool> cancel{false};
    // A flag that is present but not set changes nothing: the whole list is read.
    const auto whole = read_json_text(text, 64, &cancel);
    ASSERT_TRUE(std::holds_alternative<JsonValue>(whole));
    EXPECT_EQ(std::get<JsonValue>(whole).size(), 100000u);
    // Set before the reading starts, so the result does not depend on timing.
    cancel = true;
    const auto given_up = read_json_text(text, 64, &cancel);
    ASSERT_TRUE(std::holds_alternative<std::string>(given_up));
    // The empty text tells a cancelled reading from a failed one, which carries a message.
    EXPECT_EQ(std::get<std::string>(given_up), "");
}

TEST(JsonReaderTest, AppendMemberAddsAtTheEndWithoutSeeking) {
    JsonValue object = JsonValue::parse(R"({"b": 1, "a": 2})");
    append_member(object, "c", JsonValue("three"));
    // "0" is an ordinary key here and stays last; it is neither sorted to the front nor taken as
    // an index.
    append_member(object, "0", JsonValue::array());
    EXPECT_EQ(object.dump(), R"({"b":1,"a":2,"c":"three","0":[]})");
    EXPECT_EQ(object["c"], "three");
}

}  // namespace
}  // namespace tolvan
