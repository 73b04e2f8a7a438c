#pragma once
// What a spoken dialog asks of the window that opened it. A dialog never
// keeps a pointer to these: it looks its parent up at every event
// (`speech_services_of`), because a parent may offer only speech (the text
// viewer) or be gone while a posted call is still on its way.
#include <filesystem>
#include <functional>
#include <string>

#include "app/logic/language_files.h"
#include "platform/event.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxWindow;

namespace tolvan {

class Mixer;

// Speech and sound: every dialog's parent offers these.
class SpeechServices {
public:
    virtual ~SpeechServices() = default;
    virtual SpeechQueue& dialog_speech_queue() = 0;
    virtual SoundQueue& dialog_sound_queue() = 0;
    // Stops blocking speech, a tracked utterance, key echo and a sound.
    virtual Event& dialog_interrupt_event() = 0;
    // Character to spoken name; never null (possibly empty).
    virtual PronunciationMapPtr pronunciation_map() const = 0;
    // Purge speech of a non-empty text; never waits.
    virtual void speak(const std::string& text) = 0;
    // Blocking speech at the neutral pitch; `on_done` is posted to the GUI
    // thread once it has ended. False: this parent cannot (the caller then
    // acts at once, as if the speech had ended).
    virtual bool speak_with_done(const std::string& text, std::function<void()> on_done) {
        (void)text;
        (void)on_done;
        return false;
    }
    // The folder of the sound samples; empty: the current directory.
    virtual std::filesystem::path dialog_sounds_folder() const { return {}; }
    // The audio mixer for samples played directly; null when there is none.
    virtual Mixer* dialog_mixer() { return nullptr; }
};

// The speech services of `window` (a dialog's parent), or null when it
// offers none.
SpeechServices* speech_services_of(wxWindow* window);

}  // namespace tolvan
