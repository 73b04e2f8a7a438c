/*
 * Pins down, through the public factory and voice interface, how rates and language tags are
 * converted and how the speech platforms that make no sound behave. A test makes a platform, takes
 * a voice from it, calls speak and then watches the voice's running state. On the recording
 * platform each speak call also becomes a log entry holding the rate, volume and voice in force at
 * that moment, so those setters have to come before the call they should affect. The log is read
 * back either in memory or as JSON lines from a file.
 */
#include "platform/voice_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/voice_language_ids.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;

// The expected values fit 175 * 3^(rate/10) with the fraction dropped, held between 80 and 450.
// Rate 5 gives 175 * 1.732 = 303, and rate -8 gives 72, which is raised to 80.
TEST(RateToWpm, MappingAndClamp) {
    EXPECT_EQ(rate_to_wpm(0), 175);
    EXPECT_EQ(rate_to_wpm(5), 303);
    EXPECT_EQ(rate_to_wpm(-5), 101);
    EXPECT_EQ(rate_to_wpm(10), 450);   // 525 clamped
    EXPECT_EQ(rate_to_wpm(-10), 80);   // 58 clamped
    EXPECT_EQ(rate_to_wpm(-8), 80);    // 72 clamped
    EXPECT_EQ(rate_to_wpm(8), 421);
}

// Tags match without regard to case, and '_' works like '-'. A known region has its own id, an
// unknown region takes the id of its language, and an unknown language has none.
TEST(WindowsLanguageIds, TagsToIds) {
    EXPECT_EQ(windows_language_id("cs"), 0x405u);
    EXPECT_EQ(windows_language_id("sk"), 0x41Bu);
    EXPECT_EQ(windows_language_id("en"), 0x409u);
    EXPECT_EQ(windows_language_id("es"), 0x40Au);
    EXPECT_EQ(windows_language_id("en-gb"), 0x809u);
    EXPECT_EQ(windows_language_id("EN_us"), 0x409u);
    EXPECT_EQ(windows_language_id("en-029"), 0x409u);  // falls back to the language
    EXPECT_EQ(windows_language_id("es-419"), 0x580Au);
    EXPECT_EQ(windows_language_id("xx"), std::nullopt);
    // The attribute is upper-case hex without a prefix, joined by ';'. Both tags here resolve to
    // 409, which is written once; in the next check the unknown "xx" is left out without leaving
    // an empty place.
    EXPECT_EQ(windows_language_attribute({"en-029", "en"}), "409");
    EXPECT_EQ(windows_language_attribute({"cs", "xx", "sk"}), "405;41B");
    EXPECT_EQ(windows_language_attribute({}), "");
}

TEST(RecordingVoice, LogsEveryCallAndSpeaksForASimulatedTime) {
    RecordingOptions options;
    options.ms_per_char = 10;
    options.min_ms = 20;
    RecordingSpeechPlatform platform(options);
    auto voice = platform.create_voice();
    voice->set_rate(-3);
    voice->set_volume(40);
    voice->set_voice(default_recording_tokens()[1]);
    EXPECT_EQ(voice->running_state(), SRSE_DONE);
    const auto stream = voice->speak("<speak><pitch absmiddle=\"0\">abcde</pitch></speak>", 11);
    EXPECT_EQ(voice->running_state(), SRSE_IS_SPEAKING);
    // The utterance lasts 5 * 10 = 50 ms, above the 20 ms minimum, so a wait of 10 ms has to time
    // out and report false.
    EXPECT_FALSE(voice->wait_until_done(10));
    EXPECT_TRUE(voice->wait_until_done(200));  // 5 characters: 50 ms; tags do not count
    EXPECT_EQ(voice->running_state(), SRSE_DONE);
    // An empty text is still a call: it takes the next stream number and gets its own log entry.
    const auto second = voice->speak("", 2);
    EXPECT_EQ(second, stream + 1);
    const auto calls = platform.log()->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].flags, 11);
    EXPECT_EQ(calls[0].rate, -3);
    EXPECT_EQ(calls[0].volume, 40);
    EXPECT_EQ(calls[0].voice, "record:cs");
    EXPECT_EQ(calls[1].text, "");
}

TEST(RecordingVoice, PurgeEndsTheUtteranceAndEmptyMarkupSaysNothing) {
    RecordingOptions options;
    options.ms_per_char = 100;
    RecordingSpeechPlatform platform(options);
    auto voice = platform.create_voice();
    // 11 characters at 100 ms each keep the voice busy for 1100 ms, long enough for the next call
    // to arrive in the middle of the speech.
    voice->speak("a long text", 19);
    EXPECT_EQ(voice->running_state(), SRSE_IS_SPEAKING);
    voice->speak("", 2);
    EXPECT_EQ(voice->running_state(), SRSE_DONE);
    // Only the purge that came while the text was being spoken cut it.
    voice->speak("", 2);
    const auto calls = platform.log()->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].cut);
    // The cut mark sits on the entry of the call that did the cutting, not on the utterance that
    // was cut, so calls[0] stays false.
    EXPECT_TRUE(calls[1].cut);
    EXPECT_FALSE(calls[2].cut);
    // With the tags taken away no character is left, so the voice is done at once and no minimum
    // time is spent.
    voice->speak("<speak version=\"1.0\"><pitch absmiddle=\"0\"></pitch></speak>", 11);
    EXPECT_EQ(voice->running_state(), SRSE_DONE);
    EXPECT_THROW(voice->set_rate(11), SpeechError);
    EXPECT_THROW(voice->set_volume(-1), SpeechError);
}

TEST(RecordingVoice, JsonLinesInTheFile) {
    const auto path = std::filesystem::temp_directory_path() / "tolvan_voice_record_test.jsonl";
    // A file left from an earlier run would supply the first line read below.
    std::filesystem::remove(path);
    {
        // The inner block destroys the voice and the platform before the file is opened for
        // reading.
        auto platform = make_speech_platform("record:" + path.string());
        EXPECT_EQ(platform->backend_name(), "record");
        auto voice = platform->create_voice();
        voice->speak("say \"hi\"\\\n\x01", 19);
    }
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"text\":\"say \\\"hi\\\"\\\\\\n\\u0001\""), std::string::npos) << line;
    // No setter was called, so these are the defaults: rate 0, volume 100 and the English voice.
    // The closing brace in the pattern shows that "cut" is the last field.
    EXPECT_NE(line.find("\"flags\":19,\"rate\":0,\"volume\":100,\"voice\":\"record:en\",\"cut\":false}"),
              std::string::npos)
        << line;
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the time.
    EXPECT_EQ(line.rfind("{\"time_ms\":", 0), 0u);
    std::filesystem::remove(path);
}

TEST(SpeechPlatformFactory, BackendsByName) {
    EXPECT_EQ(make_speech_platform("null")->backend_name(), "null");
    EXPECT_THROW(make_speech_platform("sapi"), SpeechError);
    // A log that cannot be opened is reported when the platform is made, not at the first speech.
    EXPECT_THROW(make_speech_platform("record:/nonexistent-dir/x/log"), SpeechError);
    // The pointer to the platform is a temporary that ends with this statement; the voice is used
    // on its own from here.
    auto null_voice = make_null_speech_platform()->create_voice();
    null_voice->speak("x", 11);
    EXPECT_EQ(null_voice->running_state(), SRSE_IS_SPEAKING);  // seen once, then done
    EXPECT_EQ(null_voice->running_state(), SRSE_DONE);
    EXPECT_TRUE(null_voice->wait_until_done(0));
    EXPECT_THROW(make_null_speech_platform()->enumerate_category("x"), SpeechError);
}

// TOLVAN_SPEECH=null offers and starts on the recorded voices; the
// worker's stand-in after a failed start claims no voice at all.
TEST(SpeechPlatformFactory, NullBackendHasTheRecordedVoices) {
    // Joins id and description, so that comparing two lists checks both, and their order too.
    const auto ids = [](VoiceObject& voice) {
        std::vector<std::string> out;
        for (const auto& token : voice.get_voices()) out.push_back(token->id() + " " + token->get_description());
        return out;
    };
    auto recorded = make_speech_platform("record:")->create_voice();
    auto silent = make_speech_platform("null")->create_voice();
    // Without this size check, two empty lists would also compare equal below.
    ASSERT_EQ(ids(*recorded).size(), 4u);
    EXPECT_EQ(ids(*silent), ids(*recorded));
    ASSERT_NE(silent->voice(), nullptr);
    EXPECT_EQ(silent->voice()->id(), recorded->voice()->id());
    auto stand_in = make_null_speech_platform()->create_voice();
    EXPECT_TRUE(stand_in->get_voices().empty());
    EXPECT_EQ(stand_in->voice(), nullptr);
}

}  // namespace
}  // namespace tolvan
