// The shared audio device, recorded through SDL's disk driver.
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/support/disk_audio.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;

// Makes one channel of 16-bit samples; 0.2 s at 22050 gives 4410. The amplitude must stay within
// 32767, or the rounded value does not fit the sample type.
std::vector<std::int16_t> sine(double freq, double seconds, int rate, double amplitude) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * freq * i / rate)));
    return out;
}

// Polls until speech has drained. Running into the limit is not reported, so a test that depends
// on silence checks speech_active() afterwards.
void wait_until_quiet(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (audio::speech_active() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
}

class AudioDeviceTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so the device does not stay open for the next test. The
    // hook goes first because the tests' hooks refer to counters local to their bodies.
    void TearDown() override {
        audio::set_speech_first_sample_hook(nullptr);
        audio::close();
    }
};

TEST_F(AudioDeviceTest, SpeechIsResampledToTheDeviceAndPlaysForItsLength) {
    // The driver is chosen before open(), which is when the choice takes effect.
    const auto file = audio_test::use_disk_driver("speech");
    ASSERT_TRUE(audio::open());
    EXPECT_EQ(audio::driver_name(), "disk");
    std::atomic<int> hook_calls{0};
    audio::set_speech_first_sample_hook([&] { ++hook_calls; });

    const auto pcm = sine(1000, 0.2, 22050, 8000);
    audio::speech_write(pcm.data(), pcm.size(), 22050);
    EXPECT_TRUE(audio::speech_active());
    // All of it at the device rate, less what a callback may have taken already.
    const double queued = static_cast<double>(audio::speech_queued_frames());
    // Queued frames are counted at the device rate, not at 22050: at 44100 the 0.2 s become 8820
    // frames, and the accepted range is 4724 to 8822.
    EXPECT_LE(queued, 0.2 * audio::output_rate() + 2);
    EXPECT_GE(queued, 0.2 * audio::output_rate() - 4096);
    wait_until_quiet(3s);
    EXPECT_FALSE(audio::speech_active());
    EXPECT_EQ(audio::speech_queued_frames(), 0u);
    // An empty queue does not mean the last frames have reached the recording, so the device gets
    // time to write them before it is closed.
    std::this_thread::sleep_for(100ms);
    // Read before close(), while they still describe the device that made the recording.
    const int rate = audio::output_rate(), channels = audio::output_channels();
    audio::close();

    EXPECT_EQ(hook_calls.load(), 1);
    const auto x = audio_test::read_first_channel(file, channels);
    const auto span = audio_test::audible_span(x, 2000);
    ASSERT_FALSE(span.empty());
    EXPECT_NEAR(1000.0 * span.size() / rate, 200.0, 15.0);
    // Length and pitch together prove the resampling: 22050 Hz samples passed unchanged to a 44100
    // Hz device would last 100 ms and sound at 2000 Hz.
    EXPECT_NEAR(audio_test::peak_frequency(x, span.first, span.last, rate, 950, 1050, 1), 1000.0, 6.0);
    std::filesystem::remove(file);
}

TEST_F(AudioDeviceTest, ClearDropsQueuedSpeechAtOnce) {
    const auto file = audio_test::use_disk_driver("clear");
    ASSERT_TRUE(audio::open());
    std::atomic<int> hook_calls{0};
    audio::set_speech_first_sample_hook([&] { ++hook_calls; });
    const auto pcm = sine(500, 3.0, 22050, 8000);
    audio::speech_write(pcm.data(), pcm.size(), 22050);
    // Lets part of the 3 s play, so the clear hits speech that is already under way.
    std::this_thread::sleep_for(200ms);
    audio::speech_clear();
    EXPECT_EQ(audio::speech_queued_frames(), 0u);
    EXPECT_FALSE(audio::speech_active());
    std::this_thread::sleep_for(300ms);
    // New speech after a purge counts as new for the hook.
    audio::speech_write(pcm.data(), 2205, 22050);
    wait_until_quiet(2s);
    std::this_thread::sleep_for(50ms);
    const int rate = audio::output_rate(), channels = audio::output_channels();
    audio::close();

    EXPECT_EQ(hook_calls.load(), 2);
    const auto x = audio_test::read_first_channel(file, channels);
    const auto span = audio_test::audible_span(x, 2000);
    ASSERT_FALSE(span.empty());
    // Even with the pause counted in, the sound covers roughly 200 + 300 + 100 ms.
    EXPECT_LT(1000.0 * span.size() / rate, 1000.0);  // far from the 3 s written
    std::filesystem::remove(file);
}

TEST_F(AudioDeviceTest, SpeechWrittenWhileClosedIsDropped) {
    const auto pcm = sine(500, 0.1, 22050, 8000);
    audio::speech_write(pcm.data(), pcm.size(), 22050);
    EXPECT_FALSE(audio::speech_active());
    // With no device open the rate still has a usable default.
    EXPECT_EQ(audio::output_rate(), 44100);
}

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWithoutADevice) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    ASSERT_TRUE(audio::open());
    EXPECT_EQ(audio::driver_name(), "dummy");
    // The clock still runs: queued speech drains in about its own time.
    const auto pcm = sine(500, 0.3, 22050, 8000);
    const auto start = std::chrono::steady_clock::now();
    audio::speech_write(pcm.data(), pcm.size(), 22050);
    wait_until_quiet(5s);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(audio::speech_active());
    // A driver that threw the samples away at once would finish far sooner. The bound is below 300
    // ms because the queue empties a little before the sound would end.
    EXPECT_GE(took, 250ms);
    audio::close();
    // Closed again, the next open looks for the asked driver once more.
    const auto file = audio_test::use_disk_driver("again");
    ASSERT_TRUE(audio::open());
    EXPECT_EQ(audio::driver_name(), "disk");
    audio::close();
    std::filesystem::remove(file);
}

TEST_F(AudioDeviceTest, LeavesTheTerminationSignalsAlone) {
    const auto file = audio_test::use_disk_driver("signals");
    ASSERT_TRUE(audio::open());
    // SDL can install its own handlers for these two signals, which would keep them from ending
    // the program. Passing no new action to sigaction only reads the current one.
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        ASSERT_EQ(::sigaction(sig, nullptr, &current), 0);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << sig;
    }
    audio::close();
    std::filesystem::remove(file);
}

TEST_F(AudioDeviceTest, OpenIsIdempotentAcrossThreads) {
    const auto file = audio_test::use_disk_driver("threads");
    std::vector<std::thread> threads;
    std::atomic<int> opened{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // A thread that finds the device already open must get true as well, not just the one
            // that opened it.
            if (audio::open()) ++opened;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(opened.load(), 4);
    EXPECT_TRUE(audio::is_open());
    EXPECT_TRUE(audio::open());
    // Opens are not counted: one close() ends the device after five successful opens.
    audio::close();
    EXPECT_FALSE(audio::is_open());
    EXPECT_EQ(audio::driver_name(), "");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tolvan
