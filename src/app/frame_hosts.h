#pragma once
// The window's side of the speech worker, the sound manager and the
// speaking front-ends: the small interfaces through which they post to the
// GUI thread and read the settings, implemented over MyFrame.
#include <memory>
#include <mutex>

#include "speech/front_end_host.h"
#include "speech/sound_host.h"
#include "speech/speech_host.h"

namespace tolvan {

class MyFrame;

class FrameHosts {
public:
    explicit FrameHosts(MyFrame& frame);

    std::shared_ptr<SpeechHost> speech;
    std::unique_ptr<SoundHost> sound;
    std::unique_ptr<FrontEndHost> front_end;

    // Rebuilds what the sound manager reads after the settings changed.
    void settings_changed();
};

}  // namespace tolvan
