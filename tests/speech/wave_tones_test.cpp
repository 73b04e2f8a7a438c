/*
 * Checks the resampling of tone samples and the playing of tones, chords and silences built on it.
 * The Speedx tests compare exact frame numbers on a ramp, where each frame's value is its own
 * index. The WaveTonesTest fixture plays through a fake mixer that records loads, starts and
 * stops, while small files on disk let the lookup of samples work for real. Playing blocks for the
 * length of the tone, so many tests measure elapsed time as well as what the mixer recorded.
 */
#include "speech/wave_tones.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "language/lang.h"
#include "speech/support/sound_fakes.h"
#include "support/test_folder_name.h"

namespace tolvan {
namespace {

using sound_test::Clock;
using sound_test::FakeMixer;
using sound_test::FakeSoundHost;
using sound_test::ramp;

// Takes the first channel of each frame; on a ramp these values show directly which input frames
// were picked.
std::vector<int> frames_of(const SampleArray& a) {
    std::vector<int> out;
    for (std::size_t i = 0; i < a.frames(); ++i) out.push_back(a.values[i * static_cast<std::size_t>(a.channels)]);
    return out;
}

struct SpeedxCase {
    double factor;
    std::vector<int> expected;
};

TEST(Speedx, PicksNearestFramesWithHalvesToEven) {
    // Output frame i takes input frame i * factor, rounded with halves to even, until the result
    // reaches the input length. With 1.5 the positions 1.5, 4.5 and 7.5 give 2, 4 and 8, and the
    // last one, 19.5, rounds to 20 and is dropped. With 25 only position 0 lies inside the 20
    // frames.
    const std::vector<SpeedxCase> cases = {
        {2.0, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {1.5, {0, 2, 3, 4, 6, 8, 9, 10, 12, 14, 15, 16, 18}},
        {800.0 / 440.0, {0, 2, 4, 5, 7, 9, 11, 13, 15, 16, 18}},
        {25.0, {0}},
        {1.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    const SampleArray input = ramp(20);
    for (const auto& c : cases) EXPECT_EQ(frames_of(speedx(input, c.factor)), c.expected) << "factor " << c.factor;
    EXPECT_EQ(frames_of(input).size(), 20u);  // the input is left as it was
}

TEST(Speedx, HalfSpeedRepeatsFramesAndDropsThePositionThatRoundsToN) {
    const auto out = frames_of(speedx(ramp(20), 0.5));
    // Twenty frames at half speed give 40 positions, 0 to 19.5. The last rounds to 20, one past
    // the end, so 39 remain. The uneven repeats come from the same rounding: 0.5 goes to 0, but
    // 1.5 and 2.5 both go to 2.
    ASSERT_EQ(out.size(), 39u);
    const std::vector<int> head(out.begin(), out.begin() + 12);
    EXPECT_EQ(head, (std::vector<int>{0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6}));
    EXPECT_EQ(out.back(), 19);
}

TEST(Speedx, KeepsTheChannelsOfAFrameTogether) {
    SampleArray stereo;
    stereo.channels = 2;
    for (int i = 0; i < 10; ++i) {
        stereo.values.push_back(static_cast<std::int16_t>(i));
        // The second channel is offset by 100, so a swapped or split frame would show up in the
        // values.
        stereo.values.push_back(static_cast<std::int16_t>(100 + i));
    }
    const auto out = speedx(stereo, 2.0);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.values, (std::vector<std::int16_t>{0, 100, 2, 102, 4, 104, 6, 106, 8, 108}));
}

TEST(Speedx, BuildsNoMoreThanTheCapAllows) {
    // A frequency of 0.0001 Hz would otherwise need billions of frames.
    const auto out = speedx(ramp(4410), 0.0001 / 440.0, 5000);
    EXPECT_EQ(out.frames(), 5000u);
    EXPECT_EQ(out.values.front(), 0);
    EXPECT_EQ(speedx(ramp(20), 0.5, 7).frames(), 7u);
    // The cap only cuts: 20 frames at double speed give 10, and a limit of 1000 does not pad them.
    EXPECT_EQ(speedx(ramp(20), 2.0, 1000).frames(), 10u);
}

TEST(Speedx, RefusesFactorsThatAreNotPositiveNumbers) {
    // NaN compares false with everything, so a plain test for zero or less would let it through,
    // and infinity is positive; both need their own check.
    for (double f : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(speedx(ramp(20), f), std::invalid_argument) << f;
}

// A sounds folder with real (empty) files, since a missing tone sample is
// found by looking at the folder; the fake mixer supplies their frames.
class WaveTonesTest : public ::testing::Test {
protected:
    // The language is fixed because the tests compare whole English messages. Process id and test
    // name keep the folders of parallel runs apart.
    void SetUp() override {
        set_language("en");
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvan_tones_" + std::to_string(::getpid()) + "_" +
                tolvan::test::test_folder_name());
        std::filesystem::create_directories(dir_);
        for (int shape : {0, 1, 2, 3, 4}) add_tone(shape);  // snd3 stays unloadable below
        host_ = std::make_unique<FakeSoundHost>(dir_);
        // The tones object works on the mixer, host and event of this fixture. It is declared
        // after them and so is destroyed first.
        tones_ = std::make_unique<WaveTones>(mixer_, *host_, interrupt_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Shape 3 gets a file on disk but no frames in the mixer, so it passes the check for existence
    // and fails on loading. That separates the two error messages.
    void add_tone(int shape) {
        const auto p = dir_ / ("snd" + std::to_string(shape) + ".wav");
        std::ofstream(p) << "x";
        if (shape != 3) mixer_.add_file(p.string(), ramp(kToneFrames));
    }
    // The braces at the call sites give the frequencies, the length in milliseconds and the shape
    // number, which selects the snd file. The result is in seconds.
    double timed(const ToneParams& params) {
        const auto start = Clock::now();
        tones_->play_sound_from_params(params);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    static constexpr std::size_t kToneFrames = 100;
    std::filesystem::path dir_;
    FakeMixer mixer_{44100};
    Event interrupt_;
    std::unique_ptr<FakeSoundHost> host_;
    std::unique_ptr<WaveTones> tones_;
};

TEST_F(WaveTonesTest, ToneAtTheBaseFrequencyLoopsTheSampleUnchangedForItsLength) {
    const double seconds = timed({{440}, 500, 0});
    const auto plays = mixer_.plays();
    ASSERT_EQ(plays.size(), 1u);
    // A play made from an array has an empty origin, so a path here proves that 440 Hz skips
    // resampling.
    EXPECT_EQ(plays[0].origin, path("snd0.wav"));  // loaded, not remade from an array
    EXPECT_EQ(plays[0].frames, kToneFrames);
    EXPECT_TRUE(plays[0].loop);
    ASSERT_TRUE(plays[0].stopped.has_value());
    EXPECT_GE(seconds, 0.5);
    EXPECT_EQ(mixer_.busy_channels(), 0);
    EXPECT_TRUE(host_->messages().empty());
}

TEST_F(WaveTonesTest, OtherFrequenciesAreResampledByTheirRatioTo440) {
    timed({{800}, 100, 1});
    const auto plays = mixer_.plays();
    ASSERT_EQ(plays.size(), 1u);
    // At 800 Hz the factor is about 1.82, so 100 frames shrink to 55; position 55 lands on 100,
    // just past the end.
    EXPECT_EQ(plays[0].frames, speedx(ramp(kToneFrames), 800.0 / 440.0).frames());
    EXPECT_EQ(plays[0].origin, "");
}

TEST_F(WaveTonesTest, AChordReadsTheSampleOncePerNoteAndStopsAllNotesTogether) {
    timed({{123, 155, 185}, 150, 2});
    const auto plays = mixer_.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(mixer_.loads(), std::vector<std::string>(3, path("snd2.wav")));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plays[i].frames, speedx(ramp(kToneFrames), std::vector<double>{123, 155, 185}[i] / 440.0).frames());
        ASSERT_TRUE(plays[i].stopped.has_value());
        // Equal stop times, not merely close ones, show that the notes end in a single stop and
        // not one after another.
        EXPECT_EQ(*plays[i].stopped, *plays[0].stopped);
        EXPECT_LT(plays[i].started, *plays[0].stopped);
    }
    // The length counts from the start of the last note, so the full chord sounds for at least 150
    // ms.
    EXPECT_GE(*plays[0].stopped - plays[2].started, std::chrono::milliseconds(150));
}

TEST_F(WaveTonesTest, WithoutAFrequencyAboveZeroItIsASilenceThatReadsNoSample) {
    // Shape 5 has no file, so any attempt to look up the sample would leave a message. An empty
    // list, a zero and a negative frequency must all skip that step and still wait out the length.
    for (const auto& freqs : std::vector<std::vector<double>>{{}, {0}, {0, -5}}) {
        const double seconds = timed({freqs, 250, 5});  // snd5.wav does not exist
        EXPECT_GE(seconds, 0.25);
        EXPECT_LT(seconds, 2.0);
    }
    EXPECT_TRUE(mixer_.loads().empty());
    EXPECT_TRUE(mixer_.plays().empty());
    EXPECT_TRUE(host_->messages().empty());
    // One stop per call, silences included: a silence also ends whatever was playing before.
    EXPECT_EQ(mixer_.stop_all_count(), 3);
}

TEST_F(WaveTonesTest, FrequenciesOfZeroOrBelowAreLeftOut) {
    timed({{200, 0}, 50, 4});
    ASSERT_EQ(mixer_.plays().size(), 1u);
    EXPECT_EQ(mixer_.plays()[0].frames, speedx(ramp(kToneFrames), 200.0 / 440.0).frames());
}

TEST_F(WaveTonesTest, ZeroLengthStartsAndStopsAtOnce) {
    EXPECT_LT(timed({{440}, 0, 0}), 0.5);
    ASSERT_EQ(mixer_.plays().size(), 1u);
    EXPECT_TRUE(mixer_.plays()[0].stopped.has_value());
    EXPECT_LT(timed({{}, 0, 0}), 0.5);
    // A negative length is treated like zero and does not wait.
    EXPECT_LT(timed({{}, -20, 0}), 0.5);
}

TEST_F(WaveTonesTest, MissingToneSampleIsReportedAndNothingPlays) {
    // The error returns at once without waiting out the 1000 ms, and the mixer is never asked to
    // load the file.
    EXPECT_LT(timed({{440}, 1000, 12}), 0.5);
    EXPECT_EQ(host_->messages(), std::vector<std::string>{"ERROR: File '" + path("snd12.wav") + "' not found."});
    EXPECT_TRUE(mixer_.loads().empty());
    EXPECT_TRUE(mixer_.plays().empty());
}

TEST_F(WaveTonesTest, UnloadableToneSampleIsReportedAsAPlayingError) {
    timed({{440}, 1000, 3});
    EXPECT_EQ(host_->messages(),
              std::vector<std::string>{"ERROR playing SOUND: Couldn't open '" + path("snd3.wav") + "'"});
    EXPECT_TRUE(mixer_.plays().empty());
}

TEST_F(WaveTonesTest, FailedResamplingIsReportedAsAPlayingError) {
    mixer_.fail_from_array(true);
    // 300 Hz is chosen because it needs a new array; 440 Hz would play the loaded sample and never
    // reach the failing call.
    timed({{300}, 1000, 0});
    EXPECT_EQ(host_->messages(), std::vector<std::string>{"ERROR playing SOUND: out of sample memory"});
    EXPECT_TRUE(mixer_.plays().empty());
}

TEST_F(WaveTonesTest, StopSignalEndsALongTone) {
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        interrupt_.set();
    });
    const double seconds = timed({{440}, 2000, 0});
    // The thread must be joined before it goes out of scope, since destroying a joinable
    // std::thread ends the program.
    stopper.join();
    EXPECT_GE(seconds, 0.3);
    EXPECT_LT(seconds, 1.5);  // far below the 2 s of the tone
    std::printf("tone stopped %.1f ms after its start (signal at 300 ms)\n", seconds * 1000.0);
}

TEST_F(WaveTonesTest, VolumeFollowsTheSettingsAndSoundsOffKeepTheLength) {
    host_->set_settings({true, 0.4, "voice"});
    timed({{440}, 50, 0});
    // With sounds off the tone is still played at volume 0, so a program keeps its timing whatever
    // the setting.
    host_->set_settings({false, 0.4, "voice"});
    const double seconds = timed({{440}, 500, 0});
    const auto plays = mixer_.plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_DOUBLE_EQ(plays[0].volume, 0.4);
    EXPECT_DOUBLE_EQ(plays[1].volume, 0.0);
    EXPECT_GE(seconds, 0.5);
}

TEST_F(WaveTonesTest, AVeryLowNoteBuildsOnlyWhatItsLengthNeeds) {
    timed({{0.0001}, 200, 0});  // SOUND 0.0001
    ASSERT_EQ(mixer_.plays().size(), 1u);
    // 200 ms plus a margin of 100 ms.
    EXPECT_LE(mixer_.plays()[0].frames, 44100u * 3 / 10);

    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        interrupt_.set();
    });
    // The length alone would allow a huge buffer here, so a second limit of ten seconds applies.
    // The event is what ends the call.
    timed({{0.0001}, 1e12, 0});  // and a length of about 30 years
    stopper.join();
    ASSERT_EQ(mixer_.plays().size(), 2u);
    EXPECT_LE(mixer_.plays()[1].frames, 441000u);  // ten seconds at most
}

TEST_F(WaveTonesTest, NotesBeyondTheMixerChannelsAreNotPrepared) {
    mixer_.set_channels(4);
    timed({{100, 200, 300, 400, 500, 600, 700}, 50, 0});
    // Loads are counted as well as plays, since preparing notes that get no channel would waste
    // work. The first four frequencies are kept in their given order, so the last play is the 400
    // Hz one.
    EXPECT_EQ(mixer_.loads().size(), 4u);
    ASSERT_EQ(mixer_.plays().size(), 4u);
    EXPECT_EQ(mixer_.plays()[3].frames, speedx(ramp(kToneFrames), 400.0 / 440.0).frames());
}

TEST_F(WaveTonesTest, LoadingASampleFileReportsAMissingFileWithItsFullPath) {
    mixer_.add_file(path("beep.wav"), ramp(10));
    EXPECT_NE(tones_->load_sound_file("beep.wav"), nullptr);
    EXPECT_TRUE(host_->messages().empty());
    // The caller passes a bare name; the message shows it joined to the sounds folder.
    EXPECT_EQ(tones_->load_sound_file("nothing.wav"), nullptr);
    EXPECT_EQ(host_->messages(),
              std::vector<std::string>{"ERROR: Failed to play file '" + path("nothing.wav") +
                                       "'. The file does not exist or is corrupted."});
}

}  // namespace
}  // namespace tolvan
