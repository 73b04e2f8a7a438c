/*
 * Runs real espeak-ng synthesis into a sink that keeps the samples in memory, and judges speech by
 * the length and loudness of what arrives. The fixture passes the sink to the platform, creates a
 * voice from it and keeps its own handle to the sink for reading. Most tests go through
 * synthesise, which empties the sink, speaks, waits for the end and returns a copy of the samples.
 * The purge tests call speak directly, because they have to act while an utterance is still
 * running.
 */
#include "platform/voice_espeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolvan {
namespace {

using namespace std::chrono_literals;

// Keeps what espeak-ng synthesises, as fast as it comes.
class CapturingSink : public SpeechPcmSink {
public:
    bool open() override { return true; }
    // The samples are copied, so the caller's buffer is not needed after the call. The lock lets a
    // test read while synthesis is still writing.
    void write(const std::int16_t* mono, std::size_t frames, int sample_rate) override {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), mono, mono + frames);
        rate_ = sample_rate;
        ++writes_;
    }
    // Drops the samples but leaves writes_ alone. The purge test depends on this: it compares
    // write counts across a purge that empties the sink.
    void clear() override {
        std::lock_guard lock(mutex_);
        samples_.clear();
        ++clears_;
    }
    // Nothing is played, so no sound is ever pending once the samples have been stored.
    bool active() override { return false; }

    // Returns a copy, so a test can examine it without holding the lock.
    std::vector<std::int16_t> samples() const {
        std::lock_guard lock(mutex_);
        return samples_;
    }
    std::size_t writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    int rate() const {
        std::lock_guard lock(mutex_);
        return rate_;
    }
    // Unlike clear(), this also sets the write count back to zero, so that a test counts just its
    // own utterance.
    void reset() {
        std::lock_guard lock(mutex_);
        samples_.clear();
        writes_ = 0;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::size_t writes_ = 0;
    std::size_t clears_ = 0;
    int rate_ = 0;
};

// Works in int, since the magnitude of -32768 does not fit into 16 bits. No samples give 0, the
// same as silence.
int peak(const std::vector<std::int16_t>& samples) {
    int p = 0;
    for (auto s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

class EspeakVoiceTest : public testing::Test {
protected:
    // A new platform and voice for each test keep a changed rate, volume or voice from reaching
    // the next one.
    void SetUp() override {
        platform_ = make_espeak_speech_platform(sink_);
        voice_ = platform_->create_voice();
    }

    // Returns null for an unknown id.
    VoiceTokenPtr token(const std::string& id) {
        for (const auto& t : voice_->get_voices())
            if (t->id() == id) return t;
        return nullptr;
    }

    // Speaks and waits for the synthesis to end; returns the samples.
    std::vector<std::int16_t> synthesise(const std::string& text, int flags) {
        sink_->reset();
        voice_->speak(text, flags);
        // EXPECT is used because ASSERT cannot return from a function that has a result. After a
        // timeout the samples so far are still returned.
        EXPECT_TRUE(voice_->wait_until_done(20000));
        return sink_->samples();
    }

    // Members are destroyed in reverse order: the voice first, then the platform, and the test's
    // handle to the sink last.
    std::shared_ptr<CapturingSink> sink_ = std::make_shared<CapturingSink>();
    std::unique_ptr<SpeechPlatform> platform_;
    std::unique_ptr<VoiceObject> voice_;
};

TEST_F(EspeakVoiceTest, VoicesAreTokensWithWindowsLanguageIds) {
    struct Case {
        const char* id;
        const char* language;
    };
    // The language attribute is the Windows language id in hexadecimal without a prefix: 405 is
    // Czech, 41B Slovak, 40A Spanish and 409 US English.
    for (const auto& c : {Case{"espeak-ng:zlw/cs", "405"}, Case{"espeak-ng:zlw/sk", "41B"},
                          Case{"espeak-ng:roa/es", "40A"}, Case{"espeak-ng:gmw/en-US", "409"}}) {
        const auto t = token(c.id);
        ASSERT_TRUE(t) << c.id;
        EXPECT_EQ(t->get_attribute("Language"), c.language);
        EXPECT_EQ(t->get_attribute("Name"), t->get_description());
    }
    EXPECT_EQ(voice_->voice()->id(), "espeak-ng:gmw/en");
    EXPECT_THROW(platform_->enumerate_category("HKEY_LOCAL_MACHINE\\x"), SpeechError);
}

TEST_F(EspeakVoiceTest, ProducesSpeechForEachInterfaceLanguage) {
    struct Case {
        const char* id;
        const char* text;
    };
    for (const auto& c : {Case{"espeak-ng:zlw/cs", "Dobrý den, připraven."}, Case{"espeak-ng:gmw/en", "Ready."},
                          Case{"espeak-ng:zlw/sk", "Dobrý deň."}, Case{"espeak-ng:roa/es", "Listo, señor."}}) {
        voice_->set_voice(token(c.id));
        const auto samples = synthesise(
            "<speak version=\"1.0\"><pitch absmiddle=\"0\">" + std::string(c.text) + "</pitch></speak>", 11);
        EXPECT_GT(samples.size(), 2205u) << c.id;  // more than 0.1 s
        // The length alone would also pass for silence, so the loudness is checked too.
        EXPECT_GT(peak(samples), 1000) << c.id;
        EXPECT_EQ(sink_->rate(), 22050);
    }
}

TEST_F(EspeakVoiceTest, BreakMakesTheAudioLonger) {
    const auto plain = synthesise("<speak version=\"1.0\"><pitch absmiddle=\"0\">one two</pitch></speak>", 11);
    const auto paused = synthesise(
        "<speak version=\"1.0\"><pitch absmiddle=\"0\">one <break time=\"1000ms\"/> two</pitch></speak>", 11);
    // The added break is one second, 22050 samples. Asking for 22050 * 8 / 10 = 17640 more leaves
    // room for differences in the speech around it.
    EXPECT_GT(paused.size(), plain.size() + 22050 * 8 / 10);
}

TEST_F(EspeakVoiceTest, VolumeZeroIsSilent) {
    voice_->set_volume(0);
    const auto samples = synthesise("Silence please", 19);
    // Volume zero must still deliver samples, all of them zero, and not skip the utterance.
    EXPECT_FALSE(samples.empty());
    EXPECT_EQ(peak(samples), 0);
    voice_->set_volume(100);
    EXPECT_GT(peak(synthesise("Loud again", 19)), 1000);
}

TEST_F(EspeakVoiceTest, RateChangesTheLength) {
    voice_->set_rate(-10);
    const auto slow = synthesise("one two three four five", 19);
    voice_->set_rate(10);
    const auto fast = synthesise("one two three four five", 19);
    EXPECT_GT(slow.size(), fast.size() * 2);
    // The values 11 and 101 are the first ones above the highest rate and volume used here, and
    // must be refused with an error.
    EXPECT_THROW(voice_->set_rate(11), SpeechError);
    EXPECT_THROW(voice_->set_volume(101), SpeechError);
}

TEST_F(EspeakVoiceTest, PlainTextReadsMarkupCharactersAsText) {
    const auto as_text = synthesise("<b>", 19);
    // As markup, the same characters form an empty element with nothing to say, so the result must
    // be shorter than the text reading.
    const auto as_markup = synthesise("<speak><b></b></speak>", 11);
    EXPECT_GT(as_text.size(), 2205u);
    EXPECT_LT(as_markup.size(), as_text.size());
}

TEST_F(EspeakVoiceTest, ALoneCharacterIsReadByItsName) {
    // The last string is one character in two UTF-8 bytes, so the name must be found by character
    // and not by byte.
    for (const char* c : {".", "<", ",", "?", "&", "\xC3\xA9"}) EXPECT_GT(synthesise(c, 19).size(), 2205u) << c;
}

// espeak-ng reads U+0001 as the start of an embedded command: silence,
// rate, punctuation reading. With the controls dropped, a text sounds the
// same as the text without them, in plain text and in markup alike.
TEST_F(EspeakVoiceTest, ControlCharactersChangeNothingButTheirOwnRemoval) {
    struct Case {
        const char* name;
        std::string with_controls;
        std::string without;
    };
    // The literals are split after the hex escape, or the digits and letters that follow would be
    // taken as part of it.
    const std::vector<Case> cases{
        {"amplitude zero", "\x01" "0A one two three four", "0A one two three four"},
        {"rate 450", "\x01" "450S one two three four", "450S one two three four"},
        {"punctuation read", "\x01" "B1 one, two; three. four", "B1 one, two; three. four"},
        {"other controls", "one\x02 two\x1b three\x7f four\x0c", "one two three four"},
    };
    struct Mode {
        int flags;
        const char* before;
        const char* after;
    };
    for (const Mode& mode : {Mode{19, "", ""}, Mode{11, "<speak><pitch absmiddle=\"0\">", "</pitch></speak>"},
                             Mode{3, "", ""}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", flags " + std::to_string(mode.flags));
            const auto expected = synthesise(mode.before + c.without + mode.after, mode.flags);
            const auto heard = synthesise(mode.before + c.with_controls + mode.after, mode.flags);
            // Half a second at least, so that two nearly empty results cannot pass as alike.
            ASSERT_GT(expected.size(), 22050u / 2);
            EXPECT_NEAR(static_cast<double>(heard.size()), static_cast<double>(expected.size()),
                        expected.size() * 0.05);
            // A command that sets the amplitude to zero could leave the length unchanged, so the
            // loudness has to be checked as well.
            EXPECT_GT(peak(heard), 1000);
        }
    }
    // With the controls dropped no text is left, and so no samples may arrive.
    EXPECT_TRUE(synthesise("\x01\x02\x7f", 19).empty());
}

TEST_F(EspeakVoiceTest, PurgeStopsTheSynthesis) {
    std::string long_text;
    // Long enough that synthesis is still running when the purge arrives.
    for (int i = 0; i < 200; ++i) long_text += "This sentence is long and it goes on. ";
    sink_->reset();
    voice_->speak(long_text, 19);
    // Waits for three writes, so that the purge hits an utterance in progress. The deadline keeps
    // a voice that never writes from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (sink_->writes() < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_GE(sink_->writes(), 3u);
    EXPECT_EQ(voice_->running_state(), SRSE_IS_SPEAKING);
    voice_->speak("", 2);
    EXPECT_TRUE(voice_->wait_until_done(500));
    EXPECT_EQ(voice_->running_state(), SRSE_DONE);
    // An unchanged count over the next 100 ms shows that no late block arrives after the purge.
    const auto writes_after_purge = sink_->writes();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(sink_->writes(), writes_after_purge);
    EXPECT_TRUE(sink_->samples().empty());
}

TEST_F(EspeakVoiceTest, SpeakWithPurgeReplacesTheUtterance) {
    std::string long_text;
    for (int i = 0; i < 200; ++i) long_text += "Words and more words. ";
    const auto s1 = voice_->speak(long_text, 19);
    const auto s2 = voice_->speak("Short.", 19);
    // The second utterance gets the next number although it replaced the first.
    EXPECT_EQ(s2, s1 + 1);
    EXPECT_TRUE(voice_->wait_until_done(5000));
    // Only the short text was synthesised to its end.
    EXPECT_LT(sink_->samples().size(), 22050u * 3);
}

}  // namespace
}  // namespace tolvan
