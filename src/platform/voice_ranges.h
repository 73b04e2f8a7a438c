#pragma once
// The rate and volume a voice object takes: values outside the ranges are
// refused with a SpeechError, as the system voice refuses them.
#include "language/lang.h"
#include "platform/voice.h"

namespace tolvan {

inline int checked_voice_rate(int rate) {
    if (rate < -10 || rate > 10) throw SpeechError(_("rate out of range"));
    return rate;
}

inline int checked_voice_volume(int volume) {
    if (volume < 0 || volume > 100) throw SpeechError(_("volume out of range"));
    return volume;
}

}  // namespace tolvan
