#pragma once
// What the window's settings need of the rest of the window: the parts that
// follow a change of the settings.
#include <filesystem>
#include <memory>

#include "platform/voice.h"

namespace tolvan {

class SettingsHost {
public:
    // Owned through the frame's factory (frame_wiring.h).
    virtual ~SettingsHost() = default;

    // A voice object of its own for choosing a voice before the speech
    // worker starts; null when none can be made.
    virtual std::unique_ptr<SpeechPlatform> make_speech_platform() = 0;
    // What the speech and sound workers read of the settings is rebuilt.
    virtual void settings_changed() = 0;
    virtual void set_sound_volume(double level) = 0;
    // The interpreter's SAVE and LOAD follow the programs folder.
    virtual void programs_folder_changed(const std::filesystem::path& folder) = 0;
    // The speech worker is asked to take the voice settings.
    virtual void apply_voice_settings() = 0;
};

}  // namespace tolvan
