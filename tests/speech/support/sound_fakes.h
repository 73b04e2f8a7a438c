#pragma once
// Test doubles for the sound manager: a mixer that keeps time like a real
// one (a sample is busy for its length; a loop until stopped) and records
// what it was asked, and a window side that records speech and messages.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "speech/sound_host.h"

namespace tolvan::sound_test {

using Clock = std::chrono::steady_clock;

struct FakeSample : MixerSample {
    SampleArray array;
    std::string origin;  // the file it was loaded from, or "" when made from an array
    double volume = 1.0;
};

struct PlayRecord {
    std::string origin;
    std::size_t frames = 0;
    double volume = 0.0;
    bool loop = false;
    Clock::time_point started;
    std::optional<Clock::time_point> stopped;  // by stop_all
};

class FakeMixer : public Mixer {
public:
    explicit FakeMixer(int rate = 1000) : rate_(rate) {}

    // A loadable file; any other path fails to load like a missing file.
    void add_file(const std::string& path, SampleArray array);
    // Channels the mixer has; play fails when all are busy.
    void set_channels(int n);
    // Makes the next from_array calls fail.
    void fail_from_array(bool fail);

    int rate() const override { return rate_; }
    int channel_count() const override;
    std::shared_ptr<MixerSample> load_wav(const std::string& path) override;
    SampleArray to_array(const MixerSample& sample) override;
    std::shared_ptr<MixerSample> from_array(const SampleArray& array) override;
    void set_volume(MixerSample& sample, double volume) override;
    std::optional<int> play(const std::shared_ptr<MixerSample>& sample, bool loop) override;
    bool is_busy(int channel) override;
    void stop_all() override;

    std::vector<PlayRecord> plays() const;
    std::vector<std::string> loads() const;  // every load_wav path, in order
    int stop_all_count() const;
    int busy_channels() const;

private:
    struct Channel {
        std::shared_ptr<MixerSample> sample;
        std::size_t play_index = 0;
        bool loop = false;
        Clock::time_point started;
        bool halted = true;
    };
    bool busy_locked(const Channel& c, Clock::time_point now) const;

    int rate_;
    mutable std::mutex mutex_;
    std::map<std::string, SampleArray> files_;
    std::vector<Channel> channels_ = std::vector<Channel>(8);
    bool fail_from_array_ = false;
    std::vector<PlayRecord> plays_;
    std::vector<std::string> loads_;
    int stop_all_count_ = 0;
};

class FakeSoundHost : public SoundHost {
public:
    explicit FakeSoundHost(std::filesystem::path dir) : dir_(std::move(dir)) {
        settings_ = std::make_shared<const SoundSettings>();
    }

    void set_settings(SoundSettings s) {
        std::lock_guard lock(mutex_);
        settings_ = std::make_shared<const SoundSettings>(std::move(s));
    }

    std::filesystem::path sounds_directory() const override { return dir_; }
    std::shared_ptr<const SoundSettings> sound_settings() const override {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    std::atomic<bool>& first_key_after_mode_change() override { return first_key_; }
    void interrupt_speech() override;
    void speak(const std::string& text) override;
    void notify(const std::string& message) override;

    // "INTERRUPT", "SPEAK_PURGE:<text>" in the order they were put.
    std::vector<std::string> speech() const;
    std::vector<std::string> messages() const;
    std::optional<Clock::time_point> last_interrupt_time() const;

private:
    std::filesystem::path dir_;
    mutable std::mutex mutex_;
    std::shared_ptr<const SoundSettings> settings_;
    std::atomic<bool> first_key_{false};
    std::vector<std::string> speech_;
    std::vector<std::string> messages_;
    std::optional<Clock::time_point> last_interrupt_;
};

// A mono array whose frame i has the value i (so tests can see which frames
// a resampling picked).
SampleArray ramp(std::size_t frames, int channels = 1);

}  // namespace tolvan::sound_test
