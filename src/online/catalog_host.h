#pragma once
// What the program catalog dialog needs of the main window: its speech and
// sounds, the settings with their save, the one HTTP client and the service
// host, calls posted to the GUI thread once something has ended, and the
// spoken application menu.
#include <functional>
#include <memory>
#include <string>

#include "window/logic/language_files.h"
#include "platform/event.h"
#include "platform/http_client.h"
#include "settings_store/default_settings.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxWindow;

namespace tolvan {

class CatalogHost {
public:
    // Owned through the frame's factory (frame_wiring.h).
    virtual ~CatalogHost() = default;

    virtual SpeechQueue& speech_queue() = 0;
    virtual SoundQueue& sound_queue() = 0;
    // Stops blocking speech, key echo and a sound.
    virtual Event& interrupt_event() = 0;
    // Characters the instruction viewer speaks singly; never null.
    virtual PronunciationMapPtr pronunciation_map() const = 0;

    // Any thread.
    virtual SettingsSnapshot settings() const = 0;
    // GUI thread: the window's settings become `settings`; then saved
    // (false: the save failed and its spoken error box has been shown).
    virtual void replace_settings(Settings settings) = 0;
    virtual bool save_settings() = 0;

    // Any thread.
    virtual std::shared_ptr<const HttpClient> http_client() const = 0;
    virtual std::string service_host() const = 0;
    // GUI thread: a thread of the window's waits for `done`, then posts `fn`
    // to the GUI thread; nothing is posted once the window has gone, so the
    // waiting may outlive the dialog and this host.
    virtual void post_when_set(std::shared_ptr<Event> done, std::function<void()> fn) = 0;

    // GUI thread: the spoken application menu, built on the main window's
    // menu bar and modal above everything; returns when it has closed. True when a
    // command was chosen (it is posted to the main window as a menu event).
    virtual bool show_application_menu() = 0;
};

}  // namespace tolvan
