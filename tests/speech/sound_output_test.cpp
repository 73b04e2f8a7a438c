// Sounds through the real mixer, recorded with SDL's disk audio driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "language/lang.h"
#include "platform/audio_device.h"
#include "platform/sdl_mixer.h"
#include "platform/support/disk_audio.h"
#include "speech/sound_manager.h"
#include "speech/support/sound_fakes.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using sound_test::Clock;
using sound_test::FakeSoundHost;

// Covers the whole path from request to recorded samples, with a fake host but the real mixer and
// the staged sound files. Tests then measure length, pitch and loudness in the recording.
class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    void TearDown() override { audio::close(); }

    // Plays one request through a manager on the real mixer and returns the
    // first output channel as recorded, with the time the request took.
    std::vector<double> record(const std::string& tag, const SoundRequest& request, const SoundSettings& settings,
                               double* seconds, std::optional<std::chrono::milliseconds> stop_after = std::nullopt) {
        // The disk driver must be chosen before the device is opened, or the sound would go
        // elsewhere.
        const auto file = audio_test::use_disk_driver(tag);
        EXPECT_TRUE(audio::open());
        // Read after opening, since the device decides the rate; the tests turn sample counts into
        // milliseconds with it.
        rate_ = audio::output_rate();
        const int channels = audio::output_channels();
        {
            // This block makes the manager and mixer go away before the audio device is closed
            // beneath them.
            SdlMixer mixer;
            FakeSoundHost host(std::filesystem::path(TOLVAN_STAGE_DIR) / "Sounds");
            host.set_settings(settings);
            Event interrupt;
            SoundQueue queue;
            SoundManager manager(mixer, host, queue, interrupt);
            std::this_thread::sleep_for(100ms);  // some silence first
            std::thread stopper;
            if (stop_after)
                stopper = std::thread([&] {
                    std::this_thread::sleep_for(*stop_after);
                    interrupt.set();  // a key press while the sound plays
                });
            const auto start = Clock::now();
            manager.handle_request(request);
            // Joined before the time is taken, because the thread refers to locals of this block.
            // The reported seconds are therefore at least stop_after.
            if (stopper.joinable()) stopper.join();
            *seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // Keeps recording a little longer, so that the end of the sound is followed by silence
            // in the file.
            std::this_thread::sleep_for(150ms);
            messages_ = host.messages();
        }
        audio::close();
        // The file is read once the device is closed and the recording is complete.
        auto x = audio_test::read_first_channel(file, channels);
        std::filesystem::remove(file);
        return x;
    }

    int rate_ = 44100;
    std::vector<std::string> messages_;
};

TEST_F(SoundOutputTest, A880HzToneOf300MsSoundsAt880HzFor300Ms) {
    double seconds = 0;
    const auto x = record("tone", make_sound({880}, 300, 0), SoundSettings{true, 1.0, "voice"}, &seconds);
    EXPECT_TRUE(messages_.empty());
    EXPECT_GE(seconds, 0.3);
    const auto span = audio_test::audible_span(x, 500);
    ASSERT_FALSE(span.empty());
    // A span counts samples: at 44100 per second, 13230 of them make 300 ms. The 30 ms tolerance
    // leaves room for buffering and for quiet edges below the threshold.
    const double ms = 1000.0 * span.size() / rate_;
    EXPECT_NEAR(ms, 300.0, 30.0);
    // Searches 800 to 960 Hz in half-hertz steps for the strongest frequency, which must lie
    // within 4 Hz of 880.
    EXPECT_NEAR(audio_test::peak_frequency(x, span.first, span.last, rate_, 800, 960, 0.5), 880.0, 4.0);
    std::printf("recorded tone: %.1f ms\n", ms);
}

TEST_F(SoundOutputTest, AChordSoundsAllItsNotes) {
    double seconds = 0;
    const auto x = record("chord", make_sound({440, 660}, 300, 0), SoundSettings{true, 1.0, "voice"}, &seconds);
    const auto span = audio_test::audible_span(x, 500);
    ASSERT_FALSE(span.empty());
    const double a = audio_test::magnitude_at(x, span.first, span.last, 440, rate_);
    const double e = audio_test::magnitude_at(x, span.first, span.last, 660, rate_);
    // 550 Hz is not in the chord and lies halfway between its notes, so it serves as the
    // background level. Each note must be over ten times stronger, which a single tone or noise
    // would not satisfy.
    const double off = audio_test::magnitude_at(x, span.first, span.last, 550, rate_);
    EXPECT_GT(a, 10 * off);
    EXPECT_GT(e, 10 * off);
}

TEST_F(SoundOutputTest, WithSoundsOffTheOutputIsSilentButTakesAsLong) {
    double seconds = 0;
    const auto x = record("off", make_sound({880}, 300, 0), SoundSettings{false, 1.0, "voice"}, &seconds);
    EXPECT_GE(seconds, 0.3);
    ASSERT_FALSE(x.empty());
    // With a threshold of 0 any sample other than zero would count, so this asks for complete
    // silence and not just a quiet sound.
    EXPECT_TRUE(audio_test::audible_span(x, 0).empty());

    const auto beep = record("beep_off", BeepCmd{nullptr}, SoundSettings{false, 1.0, "voice"}, &seconds);
    EXPECT_TRUE(audio_test::audible_span(beep, 0).empty());
    EXPECT_GE(seconds, 0.15);  // beep.wav lasts 180 ms
}

TEST_F(SoundOutputTest, AStopSignalSilencesALongTone) {
    double seconds = 0;
    // The signal comes 300 ms into a 2 s tone. Both the request and the recorded sound are
    // checked, since a call could return early while the mixer went on playing.
    const auto x = record("stop", make_sound({440}, 2000, 0), SoundSettings{true, 1.0, "voice"}, &seconds, 300ms);
    const auto span = audio_test::audible_span(x, 500);
    ASSERT_FALSE(span.empty());
    const double ms = 1000.0 * span.size() / rate_;
    EXPECT_LT(seconds, 1.0);
    EXPECT_LT(ms, 1000.0);  // far below the 2 s asked for
    std::printf("stop signal at 300 ms: request ended after %.1f ms, recorded sound %.1f ms\n", seconds * 1000.0, ms);
}

TEST_F(SoundOutputTest, ExtremeFrequenciesPlayForTheirLengthWithoutFailing) {
    // One cycle at 0.0001 Hz lasts 10,000 s, and 1e9 Hz is far above what the output rate can
    // carry. Neither may fail, report an error or change the 100 ms length, even though no pitch
    // could be heard.
    for (double f : {0.0001, 1e9}) {
        double seconds = 0;
        record("extreme", make_sound({f}, 100, 0), SoundSettings{true, 1.0, "voice"}, &seconds);
        EXPECT_TRUE(messages_.empty()) << f;
        EXPECT_GE(seconds, 0.1) << f;
        EXPECT_LT(seconds, 2.0) << f;
    }
}

TEST_F(SoundOutputTest, AClickOfAProgramPlaysItsSample) {
    double seconds = 0;
    // Period 56 is neutral, so the staged click plays at its own speed.
    const auto x = record("click", make_click(2, 56, nullptr), SoundSettings{true, 1.0, "voice"}, &seconds);
    EXPECT_FALSE(audio_test::audible_span(x, 500).empty());
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace tolvan
