#pragma once
// What every controller of the main window needs of the window itself:
// calls posted to the GUI thread, the speaking front-ends, the settings
// snapshot and the queues. The frame implements it; a controller keeps a
// reference and needs nothing else of the frame for these.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/event.h"
#include "settings_store/default_settings.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxWindow;

namespace tolvan {

class WindowServices {
public:
    // ---- calls to the GUI thread: safe from any thread; a call whose window
    // is gone does nothing; one that fails is reported (report_failure)
    virtual void post(std::function<void()> fn) = 0;
    virtual void post_delayed(int ms, std::function<void()> fn) = 0;
    virtual bool on_gui_thread() const = 0;
    // "ERROR: <the failure's text>" heard and shown; the window goes on.
    virtual void report_failure(const std::exception_ptr& failure) = 0;
    // A daemon thread waits for `done` (at most `limit_seconds` when given)
    // and then posts `fn`; the waiting never holds up the GUI thread.
    virtual void post_when_set(std::shared_ptr<Event> done, std::optional<double> limit_seconds,
                               std::function<void()> fn) = 0;

    // ---- speech (any thread)
    virtual void speak(const std::string& text) = 0;
    virtual void announce(const std::string& text, std::int64_t pitch = 56) = 0;
    // Shows the text and speaks it; once spoken, the callback is posted and
    // "ready" adds "Ready", "mode" adds "Interactive mode".
    virtual void notify(const std::string& text, std::function<void()> callback = {},
                        const std::string& announce_after = "ready") = 0;
    // The spoken error box (GUI thread); returns when it is closed.
    virtual void show_error_dialog(const std::string& message, std::optional<std::string> title = std::nullopt) = 0;
    virtual SpeechQueue& speech_queue() = 0;
    virtual SoundQueue& sounds() = 0;
    // Stops blocking speech, a tracked utterance, key echo and a sound.
    virtual Event& speech_interrupt() = 0;

    // ---- the settings: an immutable snapshot, swapped whole (any thread)
    virtual SettingsSnapshot settings() const = 0;

    // The window that owns dialogs and controls (GUI thread).
    virtual wxWindow* window() = 0;

protected:
    ~WindowServices() = default;
};

}  // namespace tolvan
