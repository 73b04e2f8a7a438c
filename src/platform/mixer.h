#pragma once
// The audio mixer as the sound manager uses it: samples loaded from WAV
// files, turned into frame arrays and back, played once or in a loop on a
// free channel, with a volume per sample. SdlMixer is the real one; tests
// use a fake.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvan {

// Failures of the mixer; what() is our translated text, never the mixer's.
class MixerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sample's frames in the mixer's format: signed 16-bit, `channels`
// interleaved values per frame.
struct SampleArray {
    int channels = 1;
    std::vector<std::int16_t> values;

    std::size_t frames() const { return channels > 0 ? values.size() / static_cast<std::size_t>(channels) : 0; }
};

// A loaded sample. Dropping the last reference stops it if it still plays.
class MixerSample {
public:
    virtual ~MixerSample() = default;
};

class Mixer {
public:
    virtual ~Mixer() = default;

    // Frames per second at which samples play.
    virtual int rate() const = 0;
    // How many samples can play at once.
    virtual int channel_count() const = 0;
    // Throws MixerError when the file is missing or not a WAV file the mixer reads.
    virtual std::shared_ptr<MixerSample> load_wav(const std::string& path) = 0;
    virtual SampleArray to_array(const MixerSample& sample) = 0;
    // Throws MixerError for an empty array or one of the wrong channel count.
    virtual std::shared_ptr<MixerSample> from_array(const SampleArray& array) = 0;
    // 0.0 (silent) to 1.0.
    virtual void set_volume(MixerSample& sample, double volume) = 0;
    // Plays on a free channel, once or looping until stopped; the channel, or
    // nothing when every channel is busy.
    virtual std::optional<int> play(const std::shared_ptr<MixerSample>& sample, bool loop) = 0;
    virtual bool is_busy(int channel) = 0;
    virtual void stop_all() = 0;
};

}  // namespace tolvan
