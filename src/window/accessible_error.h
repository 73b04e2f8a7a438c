#pragma once
// The spoken error box: the error is spoken before the box is shown, and the
// speech is stopped when the box is closed.
#include <optional>
#include <string>

#include "platform/event.h"
#include "speech/speech_requests.h"

class wxWindow;

namespace tolvan {

// The speech an error box's owner carries; either may be null.
struct OwnerSpeech {
    SpeechQueue* tts_queue = nullptr;
    Event* tts_interrupt_event = nullptr;
};

// Windows other than the main window that speak (the spoken dialogs)
// derive from this as well, so that error boxes they own are spoken too.
class SpeakingWindow {
public:
    virtual ~SpeakingWindow() = default;
    virtual OwnerSpeech owner_speech() const = 0;
};

// The main window's speech, a SpeakingWindow's, or none.
OwnerSpeech owner_speech_of(wxWindow* owner);

// Speaks "<title>. <message>. Press Enter." as one blocking request (no
// stop is added after a title or message that ends in one),
// waiting at most 2 s for it, then shows the modal box; after it closes,
// sets the interrupt event and cuts the speech off. `message` and `title`
// are translated already; no title means "Error". Returns when the box has
// been closed.
void show_accessible_error(wxWindow* owner, const std::string& message,
                           const std::optional<std::string>& title = std::nullopt);
// The same with the speech given rather than looked up on the owner.
void show_accessible_error(wxWindow* owner, const OwnerSpeech& speech, const std::string& message,
                           const std::optional<std::string>& title = std::nullopt);

}  // namespace tolvan
