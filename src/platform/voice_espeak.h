#pragma once
// The espeak-ng backend: synthesis in synchronous mode on one engine thread,
// its PCM handed to a sink (the shared audio device by default).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/voice.h"

namespace tolvan {

// Where synthesised speech goes.
class SpeechPcmSink {
public:
    virtual ~SpeechPcmSink() = default;
    virtual bool open() = 0;
    virtual void write(const std::int16_t* mono, std::size_t frames, int sample_rate) = 0;
    // Drops everything not yet heard.
    virtual void clear() = 0;
    // True while written speech is still to be heard.
    virtual bool active() = 0;
};

// The program's audio device (tolvan::audio).
std::shared_ptr<SpeechPcmSink> make_audio_device_sink();

// espeak-ng is one engine per process: every espeak platform shares it, and
// the sink of the platform made last receives the speech. Throws SpeechError
// when espeak-ng or the sink cannot start.
std::unique_ptr<SpeechPlatform> make_espeak_speech_platform(std::shared_ptr<SpeechPcmSink> sink);

}  // namespace tolvan
