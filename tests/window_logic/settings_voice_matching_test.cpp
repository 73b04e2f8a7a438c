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

// Checks pick_matching_voice_name, which takes an interface language and a stored voice name and
// returns the name of the voice to switch to, or nullopt when the choice should stay as it is. One
// table drives the form that takes a ready list of tokens and a default voice; the last test
// drives the form that takes a platform and gets the voices from it. Tokens are built here from an
// id, a language attribute and a description, which falls back to the id.
VoiceTokenPtr token(const std::string& id, const std::string& language, const std::string& description = "") {
    // The Name attribute differs from both the id and the description, so a table row can show
    // which of them a stored name was found by.
    return std::make_shared<SimpleVoiceToken>(id, description.empty() ? id : description,
                                              std::map<std::string, std::string, std::less<>>{
                                                  {"Language", language}, {"Name", id + " name"}});
}

// A token whose Id cannot be read.
class BrokenToken : public VoiceToken {
public:
    // The Id fails while get_attribute still answers 405, so the token looks Czech but has no name
    // to return; the search has to go on to the next voice.
    std::string id() const override { throw SpeechError("no id"); }
    std::string get_description() const override { return "broken"; }
    std::optional<std::string> get_attribute(std::string_view) const override { return "405"; }
};

// The voice follows the interface language: a stored voice of that
// language stays (the user's own choice), one of another language gives
// way to a voice of the interface language where one is installed.
TEST(VoiceMatchingTest, TheVoiceFollowsTheInterfaceLanguageUnlessItSpeaksItAlready) {
    // The language attributes are Windows language ids in hexadecimal: 409 is US English, 405
    // Czech and 41b Slovak.
    const VoiceTokenPtr en = token("sapi-en", "409");
    const VoiceTokenPtr cs = token("sapi-cs", "405", "Czech Jakub");
    const VoiceTokenPtr cs2 = token("sapi-cs2", "405", "Czech Iveta");
    // One voice may list several languages, parted by a semicolon, and counts for each of them.
    const VoiceTokenPtr cs_onecore = token("onecore-cs", "405;409");
    const VoiceTokenPtr sk = token("sapi-sk", "41b");
    // The same Slovak id with a capital: the row that expects sapi-sk2 holds only if case is
    // ignored in the comparison.
    const VoiceTokenPtr sk2 = token("sapi-sk2", "41B");
    const VoiceTokenPtr es = token("sapi-es", "c0a");  // Spanish of Spain (modern sort)
    const VoiceTokenPtr broken = std::make_shared<BrokenToken>();
    struct Case {
        const char* what;
        std::string lang;
        std::optional<std::string> stored;
        // In the rows below, the flag in each pair is true just for the OneCore token.
        VoiceTokenList tokens;
        VoiceTokenPtr default_voice;
        std::optional<std::string> expected;
    };
    // A stored voice that is found and speaks the language stays, which gives nullopt. If it is
    // gone or none was set, and the default voice speaks the language, nothing needs setting
    // either. A stored voice of another language must be replaced by name even when the default
    // would do, as where sapi-cs gives way to sapi-en. With no voice of the language to be had,
    // the result is nullopt again.
    const std::vector<Case> cases = {
        {"language without an id", "de", "sapi-cs", {{en, false}, {cs, false}}, en, std::nullopt},
        {"Spanish is matched too", "es", std::nullopt, {{en, false}, {es, false}}, en, "sapi-es"},
        // The interface language changed: the voice follows it.
        {"Czech voice, Slovak interface", "sk", "sapi-cs", {{en, false}, {cs, false}, {sk, false}}, en, "sapi-sk"},
        {"Czech voice, Spanish interface", "es", "sapi-cs", {{en, false}, {cs, false}, {es, false}}, en, "sapi-es"},
        {"English voice, Czech interface", "cs", "sapi-en", {{en, false}, {cs, false}}, en, "sapi-cs"},
        {"found by its Name, of another language", "sk", "sapi-en name", {{en, false}, {sk, false}}, en,
         "sapi-sk"},
        {"the default voice speaks the new language", "en", "sapi-cs", {{cs, false}, {sk, false}, {en, false}}, en,
         "sapi-en"},
        {"the first voice of the language in list order", "sk", "sapi-cs", {{cs, false}, {sk2, false}, {sk, false}},
         en, "sapi-sk2"},
        {"no voice of the new language: the stored one stays", "sk", "sapi-cs", {{en, false}, {cs, false}}, en,
         std::nullopt},
        // A voice of the interface language is the user's own: kept.
        {"a voice of the language stays", "cs", "sapi-cs2", {{en, false}, {cs, false}, {cs2, false}}, en,
         std::nullopt},
        {"found by its description, of the language", "cs", "Czech Iveta", {{cs, false}, {cs2, false}}, en,
         std::nullopt},
        {"a voice of several languages speaks this one", "en", "onecore-cs", {{en, false}, {cs_onecore, true}}, en,
         std::nullopt},
        {"kept though the default speaks the language too", "sk", "sapi-sk2", {{sk, false}, {sk2, false}}, sk,
         std::nullopt},
        // A stored voice that is gone, or none.
        {"stored voice gone, default speaks the language", "cs", "gone", {{en, false}, {cs, false}}, cs,
         std::nullopt},
        {"stored voice gone, a voice of the language", "sk", "gone", {{en, false}, {sk, false}}, en, "sapi-sk"},
        {"no stored voice, only a OneCore voice speaks Czech", "cs", std::nullopt,
         {{en, false}, {cs_onecore, true}}, en, "onecore-cs"},
        {"a SAPI voice comes first in the list", "cs", std::nullopt,
         {{en, false}, {cs, false}, {cs_onecore, true}}, en, "sapi-cs"},
        {"an empty stored name is never found", "sk", "", {{en, false}, {sk, false}}, en, "sapi-sk"},
        {"stored voice gone, no voice of the language", "sk", "gone", {{en, false}, {cs, false}}, en, std::nullopt},
        {"no default voice", "sk", std::nullopt, {{en, false}, {sk, false}}, nullptr, "sapi-sk"},
        {"a token without a readable Id is skipped", "cs", "sapi-en", {{broken, false}, {en, false}, {cs_onecore, true}},
         en, "onecore-cs"},
        {"no voices at all", "cs", "sapi-en", {}, nullptr, std::nullopt},
    };
    // An exception let out by the broken token would fail the test here, so the function has to
    // deal with it itself.
    for (const auto& c : cases)
        EXPECT_EQ(pick_matching_voice_name(c.lang, c.stored, c.tokens, c.default_voice), c.expected) << c.what;
}

// Both ways of reaching a voice throw SpeechError here; the matching must turn that into nullopt
// and not let the error out.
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
    // The default voice speaks English and nothing is stored, so there is nothing to change. With
    // record:sk stored, as below, the same language gives record:en.
    EXPECT_EQ(pick_matching_voice_name("en", std::nullopt, recording), std::nullopt);
    EXPECT_EQ(pick_matching_voice_name("sk", "record:cs", recording), "record:sk");
    EXPECT_EQ(pick_matching_voice_name("es", "record:cs", recording), "record:es");
    EXPECT_EQ(pick_matching_voice_name("cs", "record:sk", recording), "record:cs");
    EXPECT_EQ(pick_matching_voice_name("en", "record:sk", recording), "record:en");
    // This text is not the Id, yet the voice is found by it: a name that was not found would give
    // record:sk, since the default voice speaks English.
    EXPECT_EQ(pick_matching_voice_name("sk", "Recorded Slovak", recording), std::nullopt);

    RecordingOptions with_onecore;
    // English is the only voice in the ordinary list and Slovak stands only in the OneCore
    // category, so the result shows that the platform form searches that category as well.
    with_onecore.tokens = {token("sapi-en", "409")};
    with_onecore.categories[ONECORE_VOICES_CATEGORY_ID] = {token("onecore-sk", "41B")};
    RecordingSpeechPlatform onecore(with_onecore);
    EXPECT_EQ(pick_matching_voice_name("sk", "gone", onecore), "onecore-sk");

    NoVoicePlatform none;
    EXPECT_EQ(pick_matching_voice_name("cs", std::nullopt, none), std::nullopt);
    // Checked after eight matchings on this platform, none of which may leave a call in its log.
    EXPECT_TRUE(recording.log()->calls().empty()) << "matching says nothing";
}

}  // namespace
}  // namespace tolvan
