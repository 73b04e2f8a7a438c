/*
 * Loads, converts and plays samples with SDL2_mixer on the shared audio device. A sample wraps one
 * chunk, made from a WAV file or from an array of frames, and frees it when destroyed. Making a
 * sample needs an open device and throws MixerError without one; the busy and channel count
 * queries then answer false and zero instead.
 */
#include "platform/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "language/lang.h"
#include "platform/audio_device.h"

namespace tolvan {
namespace {

class SdlSample : public MixerSample {
public:
    // Takes over the chunk. `owned` is the memory an array-made chunk points into; moving the
    // vector keeps its buffer's address.
    SdlSample(Mix_Chunk* chunk, std::vector<std::int16_t> owned) : chunk_(chunk), owned_(std::move(owned)) {}
    ~SdlSample() override {
        // Halts any channel still playing the chunk, then frees it (safe
        // also after the mixer has closed).
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    SdlSample(const SdlSample&) = delete;
    SdlSample& operator=(const SdlSample&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
    std::vector<std::int16_t> owned_;  // the frames of a sample made from an array
};

// The reference cast throws std::bad_cast for a sample of another mixer's type.
const SdlSample& as_sdl(const MixerSample& sample) { return dynamic_cast<const SdlSample&>(sample); }

void require_device() {
    if (!audio::open()) throw MixerError(_("No sound device could be opened."));
}

}  // namespace

SdlMixer::SdlMixer() { audio::open(); }

int SdlMixer::rate() const { return audio::output_rate(); }

// -1 asks for the current count without changing it.
int SdlMixer::channel_count() const { return audio::is_open() ? Mix_AllocateChannels(-1) : 0; }

std::shared_ptr<MixerSample> SdlMixer::load_wav(const std::string& path) {
    require_device();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    // The mixer's own text is English: ours says the same.
    if (!chunk) throw MixerError(_("The sound file cannot be read."));
    return std::make_shared<SdlSample>(chunk, std::vector<std::int16_t>{});
}

SampleArray SdlMixer::to_array(const MixerSample& sample) {
    const Mix_Chunk* chunk = as_sdl(sample).chunk();
    SampleArray array;
    array.channels = audio::output_channels();
    const std::size_t frame_bytes = sizeof(std::int16_t) * static_cast<std::size_t>(array.channels);
    // Rounds down to whole frames: 10 bytes in stereo, at 4 bytes a frame, give 2 frames.
    const std::size_t frames = chunk->alen / frame_bytes;
    array.values.resize(frames * static_cast<std::size_t>(array.channels));
    std::memcpy(array.values.data(), chunk->abuf, frames * frame_bytes);
    return array;
}

std::shared_ptr<MixerSample> SdlMixer::from_array(const SampleArray& array) {
    require_device();
    if (array.channels != audio::output_channels())
        throw MixerError(_("The sound has the wrong number of channels."));
    if (array.frames() == 0) throw MixerError(_("The sound is empty."));
    // Mix_QuickLoad_RAW keeps the pointer it is given and copies nothing, so the sample needs
    // frames of its own. A trailing partial frame is left out.
    std::vector<std::int16_t> owned(array.values.begin(),
                                    array.values.begin() + static_cast<std::ptrdiff_t>(array.frames() * array.channels));
    auto* bytes = reinterpret_cast<Uint8*>(owned.data());
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(owned.size() * sizeof(std::int16_t)));
    if (!chunk) throw MixerError(_("The sound cannot be prepared."));
    return std::make_shared<SdlSample>(chunk, std::move(owned));
}

void SdlMixer::set_volume(MixerSample& sample, double volume) {
    // NaN and infinities become silence. A volume of 0.5 gives 64 of SDL's 128 steps.
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    Mix_VolumeChunk(as_sdl(sample).chunk(), static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

std::optional<int> SdlMixer::play(const std::shared_ptr<MixerSample>& sample, bool loop) {
    if (!sample) return std::nullopt;
    // The channel holds no reference to the sample, so the caller must keep it while it should
    // sound.
    const int channel = Mix_PlayChannel(-1, as_sdl(*sample).chunk(), loop ? -1 : 0);
    if (channel < 0) return std::nullopt;
    return channel;
}

bool SdlMixer::is_busy(int channel) { return audio::is_open() && Mix_Playing(channel) != 0; }

void SdlMixer::stop_all() {
    if (audio::is_open()) Mix_HaltChannel(-1);
}

}  // namespace tolvan
