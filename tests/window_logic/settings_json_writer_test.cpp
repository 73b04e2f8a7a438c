// settings.json's exact layout: what earlier versions wrote, byte for byte.
#include "settings_store/settings_json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// Compares the text from write_settings_json with expected text byte for byte, first for the full
// defaults, then for small values that each show a rule of the layout, and at the end parses the
// output again. The writer takes a Settings value and returns the whole text, so no file is
// involved. Because the comparisons are exact, a change of indent, key order, escaping or number
// form fails here.
TEST(SettingsJsonWriterTest, DefaultsInTheStoredLayout) {
    Settings s = default_settings("/home/jan/Dokumenty/Tolvan Basic");
    // Assigning to a key that exists keeps its place, so this list and user_id stay where the
    // defaults have them; language is new and goes after them.
    s["catalog_last_seen_ids"] = Settings::array({"a1", "b2"});
    s["user_id"] = "0b1e2f3a-4c5d-4e6f-8a9b-0c1d2e3f4a5b";
    s["language"] = "en";
    // The text ends with the closing brace, without a newline.
    const std::string expected =
        "{\n"
        "    \"programs_folder\": \"/home/jan/Dokumenty/Tolvan Basic\",\n"
        "    \"voice_enabled\": true,\n"
        "    \"voice_name\": null,\n"
        "    \"voice_rate\": 10,\n"
        "    \"voice_pitch\": 10,\n"
        "    \"voice_volume\": 100,\n"
        "    \"sounds_enabled\": true,\n"
        "    \"sound_volume\": 100,\n"
        "    \"last_run_version\": null,\n"
        "    \"first_run_after_update\": false,\n"
        "    \"check_updates_on_start\": true,\n"
        "    \"update_channel\": \"stable\",\n"
        "    \"run_after_open_from_catalog\": false,\n"
        "    \"suppress_load_errors_after_loading\": false,\n"
        "    \"announce_running_on_start\": true,\n"
        "    \"after_run_action\": \"startup_screen\",\n"
        "    \"set_conversational_after_run\": true,\n"
        "    \"catalog_last_seen_ids\": [\n"
        "        \"a1\",\n"
        "        \"b2\"\n"
        "    ],\n"
        "    \"collect_analytics\": true,\n"
        "    \"user_id\": \"0b1e2f3a-4c5d-4e6f-8a9b-0c1d2e3f4a5b\",\n"
        "    \"language\": \"en\"\n"
        "}";
    EXPECT_EQ(write_settings_json(s), expected);
}

TEST(SettingsJsonWriterTest, ValuesAndNesting) {
    struct Case {
        const char* what;
        Settings value;
        std::string expected;
    };
    // The emoji is U+1F600: less 0x10000 that is 0xF600, whose upper ten bits give d83d and lower
    // ten de00. A whole float keeps its .0, so 5.0 reads back as a float and not as an integer,
    // and 0.1 + 0.2 needs 17 digits to come back unchanged. Infinity has no JSON form and becomes
    // null. The literal with \xFF is split before the b, which would otherwise count as a further
    // digit of the hex escape.
    const std::vector<Case> cases = {
        {"empty object", Settings::object(), "{}"},
        {"empty list", Settings{{"ids", Settings::array()}}, "{\n    \"ids\": []\n}"},
        {"keys in insertion order, not sorted", Settings{{"zeta", 1}, {"alpha", 2}},
         "{\n    \"zeta\": 1,\n    \"alpha\": 2\n}"},
        {"list of lists and objects one level deeper each",
         Settings{{"k", Settings::array({Settings::array({1}), Settings{{"x", Settings::object()}}})}},
         "{\n    \"k\": [\n        [\n            1\n        ],\n        {\n            \"x\": {}\n        }\n    ]\n}"},
        {"Czech letter", Settings{{"p", "/home/Petr/Dokumenty/Tolvan č"}},
         "{\n    \"p\": \"/home/Petr/Dokumenty/Tolvan \\u010d\"\n}"},
        {"non-ASCII key, upper-case letter escaped in lower-case hex", Settings{{"Žluť", "Ω"}},
         "{\n    \"\\u017dlu\\u0165\": \"\\u03a9\"\n}"},
        {"above U+FFFF as a surrogate pair", Settings{{"e", "\xF0\x9F\x98\x80"}},
         "{\n    \"e\": \"\\ud83d\\ude00\"\n}"},
        {"quotes, backslash and control characters", Settings{{"c", "a\"b\\c\n\r\t\b\f\x01\x1f\x7f"}},
         "{\n    \"c\": \"a\\\"b\\\\c\\n\\r\\t\\b\\f\\u0001\\u001f\\u007f\"\n}"},
        {"slash stays as it is", Settings{{"s", "a/b"}}, "{\n    \"s\": \"a/b\"\n}"},
        {"bytes that are not UTF-8", Settings{{"b", std::string("a\xFF" "b")}},
         "{\n    \"b\": \"a\\ufffdb\"\n}"},
        {"integers, negative and unsigned",
         Settings{{"i", -7}, {"u", std::uint64_t{18446744073709551615u}}, {"z", 0}},
         "{\n    \"i\": -7,\n    \"u\": 18446744073709551615,\n    \"z\": 0\n}"},
        {"floats in their shortest round-trip form",
         Settings{{"a", 0.35}, {"b", 5.0}, {"c", 1e-05}, {"d", 1e16}, {"e", -2.5}, {"f", 0.1 + 0.2}},
         "{\n    \"a\": 0.35,\n    \"b\": 5.0,\n    \"c\": 1e-05,\n    \"d\": 1e+16,\n    \"e\": -2.5,\n"
         "    \"f\": 0.30000000000000004\n}"},
        {"a number that is not finite", Settings{{"n", std::numeric_limits<double>::infinity()}},
         "{\n    \"n\": null\n}"},
        {"a bare list at the top", Settings::array({true, nullptr}), "[\n    true,\n    null\n]"},
    };
    for (const auto& c : cases) EXPECT_EQ(write_settings_json(c.value), c.expected) << c.what;
}

TEST(SettingsJsonWriterTest, OutputIsAsciiAndReadsBackUnchanged) {
    const Settings s{{"programs_folder", "/tmp/Programy č \xF0\x9F\x98\x80 \"q\""},
                     {"list", Settings::array({"ř", 1.5, -3})},
                     {"nested", Settings{{"ü", nullptr}}}};
    const std::string text = write_settings_json(s);
    // The loop variable is unsigned because plain char may be signed; bytes from 0x80 up would
    // then be negative and pass the check.
    for (unsigned char c : text) ASSERT_LT(c, 0x80) << text;
    ASSERT_NE(text.back(), '\n');
    // Parsing undoes the escapes, so equality shows that the accented letters, in keys as in
    // values, and the surrogate pair come back as the same UTF-8 bytes.
    EXPECT_EQ(Settings::parse(text), s);
}

}  // namespace
}  // namespace tolvan
