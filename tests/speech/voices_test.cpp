/*
 * Checks how voice tokens are matched to a language or to a stored setting, and how the voice list
 * shown to the user is built. The tests use in-memory tokens and a recording platform, so no
 * installed voices are needed. A token that throws on every read is mixed in to show that one bad
 * voice neither stops a search nor spoils the list.
 */
#include "speech/voices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/voice_record.h"
#include "platform/voice_simple_token.h"
#include "speech/support/speech_fakes.h"

namespace tolvan {
namespace {

// An attribute passed as nullopt is left out of the map altogether, which is a different case from
// one present with an empty value.
VoiceTokenPtr token(std::string id, std::string description, std::optional<std::string> language,
                    std::optional<std::string> name = std::nullopt) {
    std::map<std::string, std::string, std::less<>> attributes;
    if (language) attributes["Language"] = *language;
    if (name) attributes["Name"] = *name;
    return std::make_shared<SimpleVoiceToken>(std::move(id), std::move(description), std::move(attributes));
}

TEST(VoiceLanguage, MatchesPrimaryLanguageIds) {
    struct Case {
        std::optional<std::string> language;
        int target;
        bool matches;
    };
    // The attribute holds hexadecimal language ids, and the primary language is the low ten bits:
    // 0x41B & 0x3FF is 0x1B, or 27, and 0x809 gives 9 just as 0x409 does. With several ids
    // separated by semicolons one match is enough, and an unparsable entry such as zz is passed
    // over.
    const std::vector<Case> cases{
        {"409", 9, true},        {"405", 5, true},       {"41B", 27, true},       {"41b", 27, true},
        {"40A", 10, true},       {"809", 9, true},       {"409;405", 9, true},    {"409;405", 5, true},
        {"409;405", 27, false},  {";zz; 405 ", 5, true}, {"", 5, false},          {std::nullopt, 5, false},
        {"405", 9, false},       {"0x41B", 27, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(voice_token_matches_language(*token("id", "d", c.language), c.target), c.matches)
            << c.language.value_or("<none>") << " / " << c.target;
}

TEST(VoiceLanguage, UnreadableAttributeMatchesNothing) {
    // get_attribute() throws SpeechError here, and the matcher has to turn that into false.
    EXPECT_FALSE(voice_token_matches_language(speech_test::BrokenToken(), 5));
}

TEST(VoiceLanguage, PrimaryIdsOfTheInterfaceLanguages) {
    EXPECT_EQ(LANG_PRIMARY_IDS.at("cs"), 5);
    EXPECT_EQ(LANG_PRIMARY_IDS.at("en"), 9);
    EXPECT_EQ(LANG_PRIMARY_IDS.at("sk"), 27);
    EXPECT_EQ(LANG_PRIMARY_IDS.at("es"), 10);
    EXPECT_EQ(LANG_PRIMARY_IDS.size(), 4u);
}

TEST(MatchVoiceToken, IdBeatsDescriptionBeatsName) {
    const auto first = token("id-1", "Alpha", "405", "Beta");
    const auto second = token("id-2", "Beta", "409", "Gamma");
    const auto onecore = token("core-1", "Delta", "41B", "Delta name");
    // This Id equals the description of the first token, so "Alpha" finds this one only if all Ids
    // are tried before any description.
    const auto last = token("Alpha", "Omega", "409");
    const VoiceTokenList list{{first, false}, {second, false}, {onecore, true}, {last, false}};
    struct Case {
        std::optional<std::string> stored;
        VoiceTokenPtr expected;
    };
    // Stored values are compared with the plain description, so the text with the OneCore suffix
    // finds nothing.
    const std::vector<Case> cases{
        {"id-2", second},        // by Id
        {"core-1", onecore},     // a OneCore voice's Id, in the second part
        {"Beta", second},        // description of the second beats Name of the first
        {"Gamma", second},       // by Name
        {"Alpha", last},         // Id of the last beats description of the first
        {"Delta", onecore},      // description without the suffix
        {"Delta (OneCore)", nullptr},
        {"beta", nullptr},       // case-sensitive
        {"", nullptr},
        {std::nullopt, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(match_voice_token(list, c.stored), c.expected) << c.stored.value_or("<none>");
}

TEST(MatchVoiceToken, UnreadableTokenIsSkipped) {
    const auto good = token("good", "Good", "405");
    // The broken token comes first, so the search must get past its exception to reach the good
    // one.
    const VoiceTokenList list{{std::make_shared<speech_test::BrokenToken>(), false}, {good, false}};
    EXPECT_EQ(match_voice_token(list, "Good"), good);
}

TEST(VoiceList, SuffixForOneCoreAndUnreadableTokensLeftOut) {
    RecordingOptions options;
    options.tokens = {token("a", "Voice A", "405"), std::make_shared<speech_test::BrokenToken>(),
                      token("b", "Voice B", "409")};
    options.categories[ONECORE_VOICES_CATEGORY_ID] = {token("c", "Voice C", "41B")};
    RecordingSpeechPlatform platform(options);
    auto speaker = platform.create_voice();
    const auto tokens = enumerate_voice_tokens(platform, *speaker);
    // The raw enumeration still holds the unreadable token, hence four entries with the OneCore
    // voice last; build_voice_list() then drops it and leaves three.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_TRUE(tokens[3].is_onecore);
    const VoiceList list = build_voice_list(tokens);
    // Names and Ids stay parallel: index 2 is "Voice C (OneCore)" in one vector and "c" in the
    // other.
    EXPECT_EQ(list.available_voices, (std::vector<std::string>{"Voice A", "Voice B", "Voice C (OneCore)"}));
    EXPECT_EQ(list.available_voice_ids, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(VoiceList, WithoutTheOneCoreCategoryOnlyTheVoicesOwnVoices) {
    RecordingSpeechPlatform platform;
    auto speaker = platform.create_voice();
    const auto tokens = enumerate_voice_tokens(platform, *speaker);
    // No categories are configured here, so a failed or empty OneCore lookup must add nothing to
    // the voice's own tokens.
    ASSERT_EQ(tokens.size(), default_recording_tokens().size());
    for (const auto& entry : tokens) EXPECT_FALSE(entry.is_onecore);
}

}  // namespace
}  // namespace tolvan
