#pragma once
// The one audio output device of the program, shared by the sound samples
// (SDL2_mixer) and by speech. Speech PCM is queued here and mixed in after
// the mixer's own channels, so both go out through the same device.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tolvan::audio {

// Starts SDL audio and the mixer. Safe to call again and from any thread.
// Without a usable device it falls back to SDL's "dummy" driver so that
// timing and completion still work; false only when even that fails.
bool open();

// Stops the mixer and SDL audio; queued speech is dropped. Stop every user
// of the mixer first.
void close();

bool is_open();

// True while the silent "dummy" driver stands in because no device could be
// opened (not when the dummy driver was asked for by name).
bool is_stand_in();

// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), or ""
// while closed.
std::string driver_name();

// Frames per second of the device (the mixer's rate); the rate we ask for
// while the device is closed.
int output_rate();

// Output channels of the device (2 while closed).
int output_channels();

// Queues mono speech samples; they are resampled to the device rate. Dropped
// when the device is not open, so no caller waits for audio that never plays.
void speech_write(const std::int16_t* mono, std::size_t frames, int sample_rate);

// Drops all queued speech; the next callback mixes none.
void speech_clear();

// Speech frames (at the device rate) still waiting to be mixed.
std::size_t speech_queued_frames();

// True while queued speech is left to play.
bool speech_active();

// Called on the audio thread when the first sample of speech written into an
// empty queue is mixed (for latency measurement). Keep it short.
void set_speech_first_sample_hook(std::function<void()> hook);

}  // namespace tolvan::audio
