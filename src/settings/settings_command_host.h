#pragma once
// What the Settings command needs of the rest of the window.
#include <functional>
#include <string>

#include "settings_store/default_settings.h"
#include "speech/speech_requests.h"
#include "speech/voices.h"

namespace tolvan {

class SettingsCommandHost {
public:
    // Owned through the frame's factory (frame_wiring.h).
    virtual ~SettingsCommandHost() = default;

    // The installed voices as the speech worker published them.
    virtual VoiceList voice_list() = 0;
    // The window's settings become `settings`, are saved (false: the save
    // failed and its error box has been shown) and applied.
    virtual void replace_settings(Settings settings) = 0;
    virtual bool save_settings() = 0;
    virtual void apply_settings() = 0;
    // "Interactive mode" or "Editor mode".
    virtual void announce_current_mode() = 0;
    // Blocking speech; `on_done` is posted once it has been spoken.
    virtual void speak_nonblocking_with_done(const std::string& text, std::function<void()> on_done) = 0;
};

}  // namespace tolvan
