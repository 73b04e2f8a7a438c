#pragma once
// The mixer on SDL2_mixer, through the shared audio device.
#include "platform/mixer.h"

namespace tolvan {

class SdlMixer : public Mixer {
public:
    // Opens the shared audio device (tolvan::audio::open) if it is not open.
    SdlMixer();

    int rate() const override;
    int channel_count() const override;
    std::shared_ptr<MixerSample> load_wav(const std::string& path) override;
    SampleArray to_array(const MixerSample& sample) override;
    std::shared_ptr<MixerSample> from_array(const SampleArray& array) override;
    void set_volume(MixerSample& sample, double volume) override;
    std::optional<int> play(const std::shared_ptr<MixerSample>& sample, bool loop) override;
    bool is_busy(int channel) override;
    void stop_all() override;
};

}  // namespace tolvan
