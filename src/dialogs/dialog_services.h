#pragma once
// What a spoken dialog asks of the window that opened it. A dialog never
// keeps a pointer to these: it looks its parent up at every event
// (`speech_services_of`), because a parent may offer only speech (the text
// viewer) or be gone while a posted call is still on its way.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "window/logic/language_files.h"
#include "platform/event.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxWindow;

namespace tolvan {

class BrailleInputHandler;
class Mixer;
class TextClipboard;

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

// The main window's Braille chord state, shared by its own key handlers and
// a dialog's field (GUI thread only).
struct BrailleChordState {
    std::set<int>& active_braille_keys;  // chord keys held now
    std::set<int>& braille_chord_keys;   // pressed since the chord began
    bool& braille_chord_processed;       // the chord became text already
};

// Keyboard type, Braille chords and key echo: only the main window offers
// these; a field whose parent offers only speech types and echoes plainly.
class KeyboardServices {
public:
    virtual ~KeyboardServices() = default;
    virtual bool dialog_is_braille_active() const = 0;
    virtual void dialog_toggle_braille_keyboard() = 0;
    virtual void dialog_toggle_key_echo() = 0;
    // Null until the language files are loaded.
    virtual BrailleInputHandler* dialog_braille_handler() = 0;
    virtual BrailleChordState dialog_chord_state() = 0;
    virtual std::string dialog_key_echo_mode() const = 0;  // "voice", "sound", "slova"
    virtual std::string& dialog_word_buffer() = 0;
    // The window's echo of one typed character by its key echo mode.
    virtual void dialog_process_char_echo(const std::string& ch) = 0;
    virtual void dialog_play_char_type_sound(const std::string& ch) = 0;
    // The clipboard the window's fields use; null: the system clipboard.
    virtual TextClipboard* dialog_clipboard() { return nullptr; }
};

// A window that offers keyboard services (the main window: its keyboard's).
class KeyboardServicesOwner {
public:
    virtual ~KeyboardServicesOwner() = default;
    virtual KeyboardServices& keyboard_services() = 0;
};

// The keyboard services of `window`, or null when it offers none.
KeyboardServices* keyboard_services_of(wxWindow* window);

}  // namespace tolvan
