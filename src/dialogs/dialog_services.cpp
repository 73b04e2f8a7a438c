/*
 * Finds what a window offers by a run-time cast, so a null window or one of another kind yields
 * null.
 */
#include "dialogs/dialog_services.h"

#include <wx/window.h>

namespace tolvan {

SpeechServices* speech_services_of(wxWindow* window) {
    return window ? dynamic_cast<SpeechServices*>(window) : nullptr;
}

KeyboardServices* keyboard_services_of(wxWindow* window) {
    auto* owner = window ? dynamic_cast<KeyboardServicesOwner*>(window) : nullptr;
    return owner ? &owner->keyboard_services() : nullptr;
}

}  // namespace tolvan
