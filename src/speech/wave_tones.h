#pragma once
// Tones made from the recorded tone samples snd0.wav .. snd9.wav (each a
// waveform at 440 Hz): a sample is resampled by f / 440 and looped for the
// tone's length; several frequencies sound together as a chord.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "platform/event.h"
#include "platform/mixer.h"
#include "speech/sound_host.h"
#include "speech/sound_requests.h"

namespace tolvan {

// Nearest-frame resampling: the frames at positions k * factor, rounded half
// to even, for k = 0 .. ceil(N / factor) - 1, dropping positions that round
// to N. A factor above 1 gives a shorter, higher sound. At most `max_frames`
// frames are built (the leading part of the full result). Throws
// std::invalid_argument unless the factor is finite and above 0.
SampleArray speedx(const SampleArray& sound_array, double factor,
                   std::size_t max_frames = std::numeric_limits<std::size_t>::max());

class WaveTones {
public:
    // `stop` is an extra stop signal for shutdown; may be null.
    WaveTones(Mixer& mixer, SoundHost& host, Event& tts_interrupt_event, const std::atomic<bool>* stop = nullptr);

    // A sample of the sounds folder, or null after reporting the failure.
    std::shared_ptr<MixerSample> load_sound_file(const std::string& filename);

    // Plays the tone or silence and returns when it has ended or was stopped.
    // Failures are reported through notify, never thrown.
    void play_sound_from_params(const ToneParams& params);

    // The volume of the next play: the volume level, or 0 with sounds off.
    double current_volume() const;

    // True once the stop signal (or shutdown) is set.
    bool stop_requested() const;

private:
    // Waits up to `seconds` or until stopped.
    void wait_or_stop(double seconds);

    Mixer& mixer_;
    SoundHost& host_;
    Event& tts_interrupt_event_;
    const std::atomic<bool>* stop_;
};

}  // namespace tolvan
