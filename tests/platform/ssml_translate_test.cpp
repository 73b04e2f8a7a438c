/*
 * Checks the translation of speech markup into the SSML handed to the synthesizer, and the mapping
 * of the absmiddle value to an espeak pitch. A table pins exact results for chosen inputs. For
 * inputs whose exact result is not known, only_whitelisted parses the output on its own and
 * accepts nothing but the root, breaks, prosody and escaped text. That checker has its own test,
 * since the random test is worth no more than the checker it relies on.
 */
#include "platform/ssml_translate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

TEST(SsmlTranslate, WhitelistAndEscaping) {
    struct Case {
        std::string markup;
        std::string ssml;
        // Empty when the markup sets no usable pitch, which is different from a pitch of 0.
        std::optional<int> absmiddle;
    };
    // Several rows fix what happens to broken input: absmiddle 25 is clamped to 10, "abc" yields
    // no value, an unclosed prosody is closed at the end, and a lone "<" becomes text. Text of
    // dropped elements survives. The control character rows split their literals because a hex
    // escape takes in as many hex digits as follow it: "\x010A" would be one escape.
    const std::vector<Case> cases{
        {"<speak version=\"1.0\"><pitch absmiddle=\"0\">A &amp; B &lt;C&gt;</pitch></speak>",
         "<speak>A &amp; B &lt;C&gt;</speak>", 0},
        {"<speak version=\"1.0\"><pitch absmiddle=\"-7\">a<break time=\"250ms\"/>b</pitch></speak>",
         "<speak>a<break time=\"250ms\"/>b</speak>", -7},
        // an element that would run an outside program is dropped, its text kept
        {"<speak><audio src=\"x.wav\">fallback</audio></speak>", "<speak>fallback</speak>", std::nullopt},
        {"<speak><audio src='|rm -rf ~'/>x</speak>", "<speak>x</speak>", std::nullopt},
        // attribute values that are not plain numbers or keywords are dropped
        {"<break time=\"1s&quot; onload=&quot;x\"/>", "<speak><break/></speak>", std::nullopt},
        {"<prosody rate=\"fast\" volume=\"loud\" pitch=\"+10%\" foo=\"x\">t</prosody>",
         "<speak><prosody pitch=\"+10%\" rate=\"fast\" volume=\"loud\">t</prosody></speak>", std::nullopt},
        {"<sapi:prosody rate=\"fast\">t</sapi:prosody>", "<speak>t</speak>", std::nullopt},
        // the outermost pitch is the parameter; inner ones are dropped
        {"<pitch absmiddle=\"4\">a<pitch absmiddle=\"-9\">b</pitch></pitch>", "<speak>ab</speak>", 4},
        {"<pitch absmiddle=\"25\">x</pitch>", "<speak>x</speak>", 10},
        {"<pitch absmiddle=\"+3\">x</pitch>", "<speak>x</speak>", 3},
        {"<pitch absmiddle=\"abc\">x</pitch>", "<speak>x</speak>", std::nullopt},
        {"<?xml version=\"1.0\"?><!DOCTYPE speak><speak><!-- note -->hi</speak>", "<speak>hi</speak>", std::nullopt},
        {"<speak>1 < 2 > 0</speak>", "<speak>1 &lt; 2 &gt; 0</speak>", std::nullopt},
        {"<prosody rate=\"slow\"><emph>a</prosody>b</emph>", "<speak><prosody rate=\"slow\">a</prosody>b</speak>",
         std::nullopt},
        {"<prosody rate=\"slow\">unclosed", "<speak><prosody rate=\"slow\">unclosed</prosody></speak>", std::nullopt},
        {"<![CDATA[<b>&amp;]]>", "<speak>&lt;b&gt;&amp;amp;</speak>", std::nullopt},
        {"&#x41;&#66;&foo;&#0;", "<speak>AB&amp;foo;&amp;#0;</speak>", std::nullopt},
        {"<BREAK TIME=\"1s\"/>", "<speak><break time=\"1s\"/></speak>", std::nullopt},
        {"<voice name=\"x\"><say-as interpret-as=\"characters\">ab</say-as></voice>", "<speak>ab</speak>",
         std::nullopt},
        {"", "<speak></speak>", std::nullopt},
        {"<", "<speak>&lt;</speak>", std::nullopt},
        // controls never reach the synthesizer, however written; tab and line ends stay
        {"<speak>\x01" "0A\x01" "450S a\tb\r\nc\x7f\x1f</speak>", "<speak>0A450S a\tb\r\nc</speak>", std::nullopt},
        {"&#1;B1&#x1b;&#127;&#9;x", "<speak>B1\tx</speak>", std::nullopt},
        {"<![CDATA[\x01" "50S]]>", "<speak>50S</speak>", std::nullopt},
    };
    // EXPECT lets the remaining rows run after a failure, and the markup in the message tells
    // which row failed.
    for (const auto& c : cases) {
        const auto result = translate_markup_to_ssml(c.markup);
        EXPECT_EQ(result.ssml, c.ssml) << c.markup;
        EXPECT_EQ(result.absmiddle, c.absmiddle) << c.markup;
    }
}

TEST(SsmlTranslate, EspeakPitchFromAbsoluteMiddle) {
    EXPECT_EQ(absmiddle_to_espeak_pitch(0), 50);
    EXPECT_EQ(absmiddle_to_espeak_pitch(10), 90);
    EXPECT_EQ(absmiddle_to_espeak_pitch(-10), 10);
    EXPECT_EQ(absmiddle_to_espeak_pitch(-5), 30);
    EXPECT_EQ(absmiddle_to_espeak_pitch(99), 90);
}

}  // namespace
}  // namespace tolvan

namespace tolvan {
namespace {

// Accepts ASCII letters, digits and the signs . + - % alone. Quotes, spaces, "&", ";" and control
// characters therefore fail: "+10%" passes, "a b" does not.
bool safe_value_chars(std::string_view v) {
    for (char c : v)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '+' ||
              c == '-' || c == '%'))
            return false;
    // The loop does not run for an empty value, which is refused here.
    return !v.empty();
}

// Checks that `ssml` holds only our root, breaks and prosody with the allowed
// attributes, balanced, and that every other "<", ">" and "&" is escaped.
::testing::AssertionResult only_whitelisted(const std::string& ssml) {
    // The tags are 7 and 8 characters long, so 15 is the shortest valid length and leaves an empty
    // body. The length test has to come before the substr, whose start would wrap around on a
    // shorter string.
    if (ssml.rfind("<speak>", 0) != 0 || ssml.size() < 15 || ssml.substr(ssml.size() - 8) != "</speak>")
        return ::testing::AssertionFailure() << "root: " << ssml;
    const std::string body = ssml.substr(7, ssml.size() - 15);
    // Prosody is the one element that may stay open, so a counter is enough to check nesting and
    // no stack of names is needed.
    int open_prosody = 0;
    std::size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        // The ">" that ends a tag is skipped together with its tag, so one met here stands in the
        // text.
        if (c == '>') return ::testing::AssertionFailure() << "bare '>' in " << ssml;
        if (c == '&') {
            const std::string_view rest(body.data() + i, body.size() - i);
            // Skipping the whole entity keeps its parts from being read again: "&amp;lt;" is one
            // entity followed by the plain text "lt;".
            if (rest.rfind("&amp;", 0) == 0) i += 5;
            else if (rest.rfind("&lt;", 0) == 0 || rest.rfind("&gt;", 0) == 0) i += 4;
            else return ::testing::AssertionFailure() << "bare '&' in " << ssml;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        // The tag ends at the first ">", even inside quotes. A value holding a bare ">" is thus
        // cut off and fails below for want of its closing quote.
        const auto end = body.find('>', i);
        if (end == std::string::npos) return ::testing::AssertionFailure() << "open tag in " << ssml;
        std::string tag = body.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag == "/prosody") {
            // Failing as soon as the count drops below zero catches "</prosody><prosody>", which a
            // check of the final count alone would let through.
            if (--open_prosody < 0) return ::testing::AssertionFailure() << "unbalanced in " << ssml;
            continue;
        }
        bool self_closing = !tag.empty() && tag.back() == '/';
        // The slash goes before the name is cut out, or "<break/>" would give the name "break/".
        if (self_closing) tag.pop_back();
        const auto space = tag.find(' ');
        const std::string name = tag.substr(0, space);
        // A break must close itself and a prosody must not. Other closing tags, such as "/speak",
        // end up here too and are refused as unknown names.
        if (!((name == "break" && self_closing) || (name == "prosody" && !self_closing)))
            return ::testing::AssertionFailure() << "element <" << tag << "> in " << ssml;
        if (name == "prosody") ++open_prosody;
        // The leading space stays in attrs, because the loop expects one space before each
        // attribute.
        std::string_view attrs = space == std::string::npos ? "" : std::string_view(tag).substr(space);
        while (!attrs.empty()) {
            if (attrs[0] != ' ') return ::testing::AssertionFailure() << "attributes of <" << tag << ">";
            // For ' time="1s"' eq is 5 and close is 9, so the name is the 4 characters from 1 and
            // the value the 2 characters from 7. Ten characters are then removed, which leaves
            // attrs empty and ends the loop.
            const auto eq = attrs.find("=\"");
            const auto close = eq == std::string_view::npos ? eq : attrs.find('"', eq + 2);
            if (close == std::string_view::npos) return ::testing::AssertionFailure() << "attribute in <" << tag << ">";
            const auto attr = attrs.substr(1, eq - 1);
            const bool allowed = name == "break" ? (attr == "time" || attr == "strength")
                                                 : (attr == "pitch" || attr == "rate" || attr == "volume");
            if (!allowed || !safe_value_chars(attrs.substr(eq + 2, close - eq - 2)))
                return ::testing::AssertionFailure() << "attribute " << attr << " in " << ssml;
            attrs.remove_prefix(close + 1);
        }
    }
    if (open_prosody != 0) return ::testing::AssertionFailure() << "unclosed prosody in " << ssml;
    return ::testing::AssertionSuccess();
}

// One accepted text uses the permitted constructs together. Each rejected one breaks a single
// rule: element, attribute name, value characters, balance, bare "&" and bare ">".
TEST(SsmlTranslate, TheWhitelistCheckRejectsWhatMustNotPass) {
    EXPECT_TRUE(only_whitelisted("<speak>a &amp; <break time=\"1s\"/><prosody rate=\"fast\">b</prosody></speak>"));
    EXPECT_FALSE(only_whitelisted("<speak><audio src=\"x\"/></speak>"));
    EXPECT_FALSE(only_whitelisted("<speak><break time=\"1s\" src=\"x\"/></speak>"));
    EXPECT_FALSE(only_whitelisted("<speak><prosody rate=\"a b\">x</prosody></speak>"));
    EXPECT_FALSE(only_whitelisted("<speak><prosody rate=\"fast\">x</speak>"));
    EXPECT_FALSE(only_whitelisted("<speak>a & b</speak>"));
    EXPECT_FALSE(only_whitelisted("<speak>a > b</speak>"));
}

TEST(SsmlTranslate, RandomMarkupYieldsOnlyWhitelistedSsml) {
    // The pieces are halves of tags, quotes, comments and entities, so that joining them gives
    // mostly broken markup with some valid tags by chance.
    const std::vector<std::string> pieces{
        "<", ">", "/", "/>", "</", "speak", "audio", "src=", "\"", "'", "&", "amp;", "lt;", "#x41;", "#0;",
        "prosody", "break", "pitch", "absmiddle=\"3\"", " ", "a", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>",
        "=", "time", "rate", "volume", "\"1s\"", "'x|y'", "sapi:", "\n", "\xC3\xA9", "mark", "name"};
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        // The multiplication wraps at 32 bits as intended for unsigned values. The low bits of
        // such a generator repeat after short periods, so the lowest eight are dropped.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string markup;
        // The count runs from 0 to 23, so empty markup is tried as well.
        const int count = static_cast<int>(next() % 24);
        for (int k = 0; k < count; ++k) markup += pieces[next() % pieces.size()];
        const auto result = translate_markup_to_ssml(markup);
        ASSERT_TRUE(only_whitelisted(result.ssml)) << "from: " << markup;
        if (result.absmiddle) {
            ASSERT_GE(*result.absmiddle, -10);
            ASSERT_LE(*result.absmiddle, 10);
        }
    }
}

}  // namespace
}  // namespace tolvan
