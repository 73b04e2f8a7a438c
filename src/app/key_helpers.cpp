/*
 * Translates by a fixed switch; Shift is not tested, so Shift+F6 also comes out as Backspace.
 */
#include "app/key_helpers.h"

namespace tolvan {

int get_mapped_key_code(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (event.ControlDown() || event.AltDown()) return code;
    switch (code) {
        case WXK_F6: return WXK_BACK;
        case WXK_F7: return WXK_DELETE;
        case WXK_F8: return WXK_RETURN;
        default: return code;
    }
}

}  // namespace tolvan
