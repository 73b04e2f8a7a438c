#include "dialogs/dialog_services.h"

#include <wx/window.h>

namespace tolvan {

SpeechServices* speech_services_of(wxWindow* window) {
    return window ? dynamic_cast<SpeechServices*>(window) : nullptr;
}

KeyboardServices* keyboard_services_of(wxWindow* window) {
    return window ? dynamic_cast<KeyboardServices*>(window) : nullptr;
}

}  // namespace tolvan
