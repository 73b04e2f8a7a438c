#pragma once
// What the sound manager needs of the main window: where the samples are,
// the current sound settings, and the way to cut, start and report speech.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace tolvan {

// The settings the sound manager reads, as one immutable snapshot; the
// window swaps in a new one when the settings change.
struct SoundSettings {
    bool sounds_enabled = true;       // the setting "sounds_enabled" (true when missing)
    double sound_volume_level = 1.0;  // 0.0 to 1.0
    std::string key_echo_mode = "voice";  // "voice", "sound" or "slova"
};

class SoundHost {
public:
    virtual ~SoundHost() = default;

    // The folder "Sounds" of the program folder.
    virtual std::filesystem::path sounds_directory() const = 0;
    virtual std::shared_ptr<const SoundSettings> sound_settings() const = 0;
    // Set by the editor when its echo-mode key switches to "slova"; the
    // manager clears it after the first echo sound.
    virtual std::atomic<bool>& first_key_after_mode_change() = 0;

    // Puts INTERRUPT on the speech queue.
    virtual void interrupt_speech() = 0;
    // Puts purge speech (SPEAK_PURGE, text) on the speech queue; not waited for.
    virtual void speak(const std::string& text) = 0;
    // Shows and speaks a message; posted to the GUI thread, never run on the caller's.
    virtual void notify(const std::string& message) = 0;
};

}  // namespace tolvan
