// The usage ping's body and settings: the form encoding byte for byte.
#include "online/logic/usage_ping.h"

#include <gtest/gtest.h>

#include "online/logic/form_encoding.h"

namespace tolvan {
namespace {

// Letters, digits and the marks . _ - ~ pass unchanged, and a blank becomes a plus sign. Each
// other byte becomes a percent sign and two upper-case hex digits, so a character outside ASCII
// gives one group per UTF-8 byte: Č is C4 8C and comes out as %C4%8C.
TEST(UsagePingBodyTest, FormEncodingKeepsOnlyLettersDigitsAndFourMarks) {
    struct Case {
        std::string text, encoded;
    } cases[] = {
        {"app_start", "app_start"},
        {"2.0", "2.0"},
        {"a-b~c", "a-b~c"},
        {"a b", "a+b"},
        {"https://h.test/x.bas", "https%3A%2F%2Fh.test%2Fx.bas"},
        {"hry/had.bas", "hry%2Fhad.bas"},
        {"Čáp+&=%", "%C4%8C%C3%A1p%2B%26%3D%25"},
        {"\n\t", "%0A%09"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(form_encode(c.text), c.encoded) << c.text;
}

// Only the values are encoded; the names and the = and & between them are written as they are. An
// unencoded & in a file name would otherwise start a new field.
TEST(UsagePingBodyTest, FieldsGoInTheirOrder) {
    EXPECT_EQ(usage_ping_body("app_start", "2.0", "0f8fad5b-d9cb-469f-a165-70867728950e"),
              "action=app_start&data=2.0&uuid=0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(usage_ping_body("play_game", "hry/Had a žába.bas", "unknown"),
              "action=play_game&data=hry%2FHad+a+%C5%BE%C3%A1ba.bas&uuid=unknown");
}

TEST(UsagePingBodyTest, SettingsDecideWhetherAndWhoseBody) {
    // A missing key counts as consent, so only an explicit false turns the ping off.
    EXPECT_TRUE(usage_ping_enabled(Settings::object()));
    EXPECT_TRUE(usage_ping_enabled(Settings{{"collect_analytics", true}}));
    EXPECT_FALSE(usage_ping_enabled(Settings{{"collect_analytics", false}}));
    EXPECT_EQ(usage_ping_user_id(Settings::object()), "unknown");
    // A null id is treated like a missing one.
    EXPECT_EQ(usage_ping_user_id(Settings{{"user_id", nullptr}}), "unknown");
    EXPECT_EQ(usage_ping_user_id(Settings{{"user_id", "abc"}}), "abc");
}

// The two limits use different units, milliseconds and seconds, for the same length of time.
TEST(UsagePingBodyTest, TheRequestIsHttpsOnlyWithThreeSecondTimeOuts) {
    const HttpOptions o = usage_ping_options();
    EXPECT_TRUE(o.https_only);
    EXPECT_EQ(o.connect_timeout_ms, 3000);
    EXPECT_EQ(o.idle_timeout_s, 3);
}

}  // namespace
}  // namespace tolvan
