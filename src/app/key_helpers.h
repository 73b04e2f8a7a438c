#pragma once
// Key helpers shared by the editor, the input field, the window's own keys
// and the dialogs with text fields.
#include <wx/event.h>

namespace tolvan {

// F6, F7 and F8 act as Backspace, Delete and Enter when neither Ctrl nor
// Alt is held; every other key keeps its code.
int get_mapped_key_code(const wxKeyEvent& event);

}  // namespace tolvan
