#include "window/accessible_error.h"

#include <memory>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/logic/sentence_stop.h"
#include "window/window_services.h"
#include "language/lang.h"

namespace tolvan {

namespace {
// Long enough for the worker to start speaking; a long message goes on
// under the box and Enter cuts it off.
constexpr double kSpeechWaitSeconds = 2.0;
constexpr double kErrorPitch = 56;
}  // namespace

OwnerSpeech owner_speech_of(wxWindow* owner) {
    // The main window is the one owner that provides the window's services.
    if (auto* main = dynamic_cast<WindowServices*>(owner)) return {&main->speech_queue(), &main->speech_interrupt()};
    if (auto* speaking = dynamic_cast<SpeakingWindow*>(owner)) return speaking->owner_speech();
    return {};
}

void show_accessible_error(wxWindow* owner, const std::string& message, const std::optional<std::string>& title) {
    show_accessible_error(owner, owner_speech_of(owner), message, title);
}

void show_accessible_error(wxWindow* owner, const OwnerSpeech& speech, const std::string& message,
                           const std::optional<std::string>& title) {
    const std::string caption = title ? *title : _("Error");

    if (speech.tts_queue) {
        try {
            auto done = std::make_shared<Event>();
            SpeakBlocking request;
            // A text that ends in a stop of its own gets no second one.
            request.text = SpeechPayload(with_stop(caption) + " " + with_stop(message) + " " + _("Press Enter."));
            request.pitch_period = kErrorPitch;
            request.completion_event = done;
            speech.tts_queue->put(std::move(request));
            done->wait_for_seconds(kSpeechWaitSeconds);
        } catch (...) {
            // The box is shown all the same.
        }
    }

    {
        // The generic box: GTK's native one gives the window no key or show
        // events, so it could not be answered the way the others are.
        wxGenericMessageDialog box(owner, wxString::FromUTF8(message), wxString::FromUTF8(caption),
                                   wxOK | wxICON_ERROR);
        box.ShowModal();
    }

    if (speech.tts_interrupt_event) {
        try {
            speech.tts_interrupt_event->set();
        } catch (...) {
        }
    }
    if (speech.tts_queue) {
        try {
            speech.tts_queue->put(Interrupt{});
        } catch (...) {
        }
    }
}

}  // namespace tolvan
