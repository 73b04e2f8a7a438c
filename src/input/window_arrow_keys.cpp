// Arrow keys and Space in the window during a run: each press schedules an
// evaluation of everything held a moment later, which stores one
// cursor-key code per distinct combination, with its click.
#include <wx/event.h>
#include <wx/utils.h>

#include <gdk/gdk.h>

#include "window/window_services.h"
#include "input/input_host.h"
#include "input/keyboard.h"
#include "input/window_arrow_keys.h"

namespace tolvan {

int plain_arrow_key(int key_code) {
    switch (key_code) {
        case WXK_NUMPAD_UP: return WXK_UP;
        case WXK_NUMPAD_DOWN: return WXK_DOWN;
        case WXK_NUMPAD_LEFT: return WXK_LEFT;
        case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
        default: return key_code;
    }
}

bool Keyboard::arrow_space_key_down(wxKeyEvent& event, int key_code) {
    // A second arrow gives up the review's deferred opening.
    bool review_armed = host_.review_opening_armed();
    const ComboPress press = arrow_combos_.press(plain_arrow_key(key_code), event.ShiftDown(), review_armed);
    if (!review_armed && host_.review_opening_armed()) host_.disarm_review_opening();
    if (!press.consumed) return false;
    // Never cancelled: a later press schedules its own, and the first to
    // fire sees what is held by then.
    window_.post_delayed(press.delay_ms, [this] { evaluate_combo(); });
    return true;
}

void Keyboard::evaluate_combo() {
    const ComboEvaluation result = arrow_combos_.evaluate(shift_held_now(), host_.key_clicks_off());
    if (!result.code) return;
    if (result.click) window_.sounds().put(make_click(2));
    store_key_buffer(*result.code);
}

bool Keyboard::shift_held_now() const {
    // Shift is read when the evaluation runs, not from the key's event: a
    // Shift let go in between no longer counts. Without a display to ask,
    // the window's own record of the Shift key has to do.
    if (gdk_display_get_default() == nullptr) return shift_is_down_;
    return wxGetKeyState(WXK_SHIFT);
}

}  // namespace tolvan
