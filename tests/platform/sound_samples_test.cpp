// The generated sound samples of the staged program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/sdl_mixer.h"
#include "platform/support/disk_audio.h"

namespace tolvan {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(TOLVAN_STAGE_DIR) / "Sounds";

// Builds the 36 base names, without folder or extension: snd0 to snd9, click0 to click19 and six
// single ones. A sample that is not listed here is not covered by the load and generator tests.
std::vector<std::string> all_sample_names() {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("snd" + std::to_string(i));
    for (int i = 0; i < 20; ++i) names.push_back("click" + std::to_string(i));
    for (const char* n : {"beep", "eletter", "ecapital", "enumber", "esign", "menu"}) names.push_back(n);
    return names;
}

// The device is opened once for the whole suite, while mixer_ is built anew for each test, after
// audio::open() has run.
class SoundSamplesTest : public ::testing::Test {
protected:
    // SDL takes its driver from the environment when audio is opened, so the variable has to be
    // set first. The dummy driver needs no sound card.
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio::open());
    }
    static void TearDownTestSuite() { audio::close(); }

    // The first channel of a sample as the mixer holds it.
    std::vector<double> load(const std::string& name) {
        const auto sample = mixer_.load_wav((kSounds / (name + ".wav")).string());
        const SampleArray a = mixer_.to_array(*sample);
        std::vector<double> out;
        // Values are interleaved by frame, so stepping by the channel count stays on channel 0: in
        // stereo, indexes 0, 2, 4 and so on.
        for (std::size_t i = 0; i < a.frames(); ++i) out.push_back(a.values[i * static_cast<std::size_t>(a.channels)]);
        return out;
    }
    // At 44100 frames a second, 2205 values give 1000 * 2205 / 44100 = 50 ms.
    double ms(const std::vector<double>& x) const { return 1000.0 * static_cast<double>(x.size()) / mixer_.rate(); }

    SdlMixer mixer_;
};

TEST_F(SoundSamplesTest, EverySampleLoadsWithTheMixer) {
    for (const auto& name : all_sample_names()) {
        std::vector<double> x;
        ASSERT_NO_THROW(x = load(name)) << name;
        EXPECT_GT(x.size(), 0u) << name;
        // A file of near-zero values has a size too, so at least one value must exceed 1000 in
        // magnitude.
        EXPECT_GT(audio_test::audible_span(x, 1000).size(), 0u) << name << " is silent";
    }
}

TEST_F(SoundSamplesTest, ToneSamplesSoundAt440HzAndLoopWithoutASeam) {
    ASSERT_EQ(mixer_.rate(), 44100);  // the rate they were written at: no conversion
    std::vector<std::vector<double>> cycles;
    for (int shape = 0; shape < 10; ++shape) {
        const auto one = load("snd" + std::to_string(shape));
        ASSERT_EQ(one.size() % 2205, 0u) << shape;  // whole cycles: 22 cycles are 2205 frames
        // Looped for one second, as a tone plays it.
        std::vector<double> x;
        while (x.size() < 44100) x.insert(x.end(), one.begin(), one.end());
        // One second of sound resolves about 1 Hz, which is why the tolerance below is 2 Hz
        // although the scan moves in steps of 0.1 Hz.
        const double peak = audio_test::peak_frequency(x, 0, x.size(), 44100, 400, 480, 0.1);
        EXPECT_NEAR(peak, 440.0, 2.0) << "snd" << shape;
        // 440 Hz is the fundamental: nothing below it, and no overtone stronger.
        const double fundamental = audio_test::magnitude_at(x, 0, x.size(), 440, 44100);
        // A wave that repeats only every second cycle would show up at half the frequency.
        EXPECT_LT(audio_test::magnitude_at(x, 0, x.size(), 220, 44100), 0.01 * fundamental) << shape;
        // The highest overtone tested is 20 * 440 = 8800 Hz, well below half the sample rate.
        for (int k = 2; k <= 20; ++k)
            EXPECT_LE(audio_test::magnitude_at(x, 0, x.size(), 440.0 * k, 44100), fundamental) << shape << " " << k;
        // The step from the last frame back to the first is like any other step.
        double largest_step = 0;
        for (std::size_t i = 1; i < one.size(); ++i) largest_step = std::max(largest_step, std::abs(one[i] - one[i - 1]));
        EXPECT_LE(std::abs(one.front() - one.back()), largest_step) << shape;
        // Cutting to the first 2205 frames gives the shapes equal lengths, so the comparison below
        // can go frame by frame.
        cycles.emplace_back(one.begin(), one.begin() + 2205);
    }
    // Ten different timbres.
    for (std::size_t a = 0; a < cycles.size(); ++a) {
        for (std::size_t b = a + 1; b < cycles.size(); ++b) {
            // The squared difference is measured against the energy of the first shape. A copy at
            // 95 percent volume differs by 0.05 * 0.05 = 0.0025 of the energy, below the 0.01
            // limit, and counts as the same timbre.
            double diff = 0, energy = 0;
            for (std::size_t i = 0; i < cycles[a].size(); ++i) {
                diff += (cycles[a][i] - cycles[b][i]) * (cycles[a][i] - cycles[b][i]);
                energy += cycles[a][i] * cycles[a][i];
            }
            EXPECT_GT(diff, 0.01 * energy) << "snd" << a << " and snd" << b;
        }
    }
}

TEST_F(SoundSamplesTest, ClicksAndEchoSoundsAreShortAndDistinct) {
    std::vector<std::vector<double>> seen;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("click" + std::to_string(i));
    for (const char* n : {"eletter", "ecapital", "enumber", "esign"}) names.push_back(n);
    for (const auto& name : names) {
        const auto x = load(name);
        EXPECT_LE(ms(x), 100.0) << name;
        // seen grows in the order of names, so index j finds the name of the earlier sample that
        // matches.
        for (std::size_t j = 0; j < seen.size(); ++j) EXPECT_NE(x, seen[j]) << name << " and " << names[j];
        seen.push_back(x);
    }
    EXPECT_LE(ms(load("click2")), 20.0);  // the key click, heard most
}

TEST(SoundSamplesBuild, GeneratorIsDeterministic) {
    const auto tool = std::filesystem::path(TOLVAN_BINARY_DIR) / "tools" / "tolvan_gen_sounds";
    ASSERT_TRUE(std::filesystem::exists(tool));
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto out = std::filesystem::temp_directory_path() / ("tolvan_gen_sounds_" + std::to_string(::getpid()));
    ASSERT_EQ(std::system((tool.string() + " " + out.string()).c_str()), 0);
    // A file that cannot be opened reads as an empty string, not as an error.
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const auto& name : all_sample_names()) {
        const auto again = bytes(out / (name + ".wav"));
        // Without this check, a file missing on both sides would compare as equal.
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_EQ(again, bytes(kSounds / (name + ".wav"))) << name;
    }
    // The loop uses EXPECT, so the folder is removed even after a mismatch.
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace tolvan
