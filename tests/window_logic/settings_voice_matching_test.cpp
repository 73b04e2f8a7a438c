// The start-up's voice choice for the interface language.
#include "settings_store/voice_matching.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/voice_record.h"
#include "platform/voice_simple_token.h"

namespace tolvan {
namespace {

VoiceTokenPtr token(const std::string& id, const std::string& language, const std::string& description = "") {
    return std::make_shared<SimpleVoiceToken>(id, description.empty() ? id : description,
                                              std::map<std::string, std::string, std::less<>>{
                                                  {"Language", language}, {"Name", id + " name"}});
}

// A token whose Id cannot be read.
class BrokenToken : public VoiceToken {
public:
    std::string id() const override { throw SpeechError("no id"); }
    std::string get_description() const override { return "broken"; }
    std::optional<std::string> get_attribute(std::string_view) const override { return "405"; }
};

TEST(VoiceMatchingTest, PicksOnlyWhenStoredAndDefaultVoicesDoNotServe) {
    const VoiceTokenPtr en = token("sapi-en", "409");
    const VoiceTokenPtr cs = token("sapi-cs", "405", "Czech Jakub");
    const VoiceTokenPtr cs_onecore = token("onecore-cs", "405;409");
    const VoiceTokenPtr sk = token("sapi-sk", "41b");
    const VoiceTokenPtr es = token("sapi-es", "c0a");  // Spanish of Spain (modern sort)
    const VoiceTokenPtr broken = std::make_shared<BrokenToken>();
    struct Case {
        const char* what;
        std::string lang;
        std::optional<std::string> stored;
        VoiceTokenList tokens;
        VoiceTokenPtr default_voice;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"language without an id", "de", std::nullopt, {{en, false}, {cs, false}}, en, std::nullopt},
        {"Spanish is matched too", "es", std::nullopt, {{en, false}, {es, false}}, en, "sapi-es"},
        {"installed stored voice of another language stays", "cs", "sapi-en", {{en, false}, {cs, false}}, en,
         std::nullopt},
        {"stored voice found by its description", "cs", "Czech Jakub", {{en, false}, {cs, false}}, en,
         std::nullopt},
        {"stored voice found by its Name", "sk", "sapi-en name", {{en, false}, {sk, false}}, en, std::nullopt},
        {"stored voice gone, default speaks the language", "cs", "gone", {{en, false}, {cs, false}}, cs,
         std::nullopt},
        {"no stored voice, only a OneCore voice speaks Czech", "cs", std::nullopt,
         {{en, false}, {cs_onecore, true}}, en, "onecore-cs"},
        {"a SAPI voice comes first in the list", "cs", std::nullopt,
         {{en, false}, {cs, false}, {cs_onecore, true}}, en, "sapi-cs"},
        {"an empty stored name is never found", "sk", "", {{en, false}, {sk, false}}, en, "sapi-sk"},
        {"stored voice gone, no voice of the language", "sk", "gone", {{en, false}, {cs, false}}, en, std::nullopt},
        {"no default voice", "sk", std::nullopt, {{en, false}, {sk, false}}, nullptr, "sapi-sk"},
        {"a token without a readable Id is skipped", "cs", std::nullopt, {{broken, false}, {cs_onecore, true}}, en,
         "onecore-cs"},
        {"no voices at all", "cs", std::nullopt, {}, nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pick_matching_voice_name(c.lang, c.stored, c.tokens, c.default_voice), c.expected) << c.what;
}

class NoVoicePlatform : public SpeechPlatform {
public:
    std::unique_ptr<VoiceObject> create_voice() override { throw SpeechError("no voice"); }
    std::vector<VoiceTokenPtr> enumerate_category(const std::string&) override { throw SpeechError("none"); }
    std::string backend_name() const override { return "none"; }
};

TEST(VoiceMatchingTest, OverATemporaryVoiceOfThePlatform) {
    // The recording voices: English (the default voice), Czech, Slovak, Spanish.
    RecordingSpeechPlatform recording;
    EXPECT_EQ(pick_matching_voice_name("cs", std::nullopt, recording), "record:cs");
    EXPECT_EQ(pick_matching_voice_name("es", std::nullopt, recording), "record:es");
    EXPECT_EQ(pick_matching_voice_name("en", std::nullopt, recording), std::nullopt);
    EXPECT_EQ(pick_matching_voice_name("sk", "record:cs", recording), std::nullopt);

    RecordingOptions with_onecore;
    with_onecore.tokens = {token("sapi-en", "409")};
    with_onecore.categories[ONECORE_VOICES_CATEGORY_ID] = {token("onecore-sk", "41B")};
    RecordingSpeechPlatform onecore(with_onecore);
    EXPECT_EQ(pick_matching_voice_name("sk", "gone", onecore), "onecore-sk");

    NoVoicePlatform none;
    EXPECT_EQ(pick_matching_voice_name("cs", std::nullopt, none), std::nullopt);
    EXPECT_TRUE(recording.log()->calls().empty()) << "matching says nothing";
}

}  // namespace
}  // namespace tolvan
