// Arrow keys and Space in the window during a run: each press schedules an
// evaluation of everything held a moment later, which stores one
// cursor-key code per distinct combination, with its click.
#include <wx/utils.h>

#include <gdk/gdk.h>

#include "app/my_frame.h"
#include "input/window_arrow_keys.h"

namespace tolvan {
namespace {

constexpr int kKeyClickOffByte = 51257;

bool key_clicks_off(const MyFrame& f) {
    try {
        return f.memory_map && f.memory_map->peek(kKeyClickOffByte) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int plain_arrow_key(int key_code) {
    switch (key_code) {
        case WXK_NUMPAD_UP: return WXK_UP;
        case WXK_NUMPAD_DOWN: return WXK_DOWN;
        case WXK_NUMPAD_LEFT: return WXK_LEFT;
        case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
        default: return key_code;
    }
}

bool MyFrame::arrow_space_key_down(wxKeyEvent& event, int key_code) {
    const ComboPress press = arrow_combos.press(plain_arrow_key(key_code), event.ShiftDown(), vs_pending);
    if (!press.consumed) return false;
    // Never cancelled: a later press schedules its own, and the first to
    // fire sees what is held by then.
    post_delayed(press.delay_ms, [this] { evaluate_combo(); });
    return true;
}

void MyFrame::evaluate_combo() {
    const ComboEvaluation result = arrow_combos.evaluate(shift_held_now(), key_clicks_off(*this));
    if (!result.code) return;
    if (result.click) sound_queue.put(make_click(2));
    store_key_buffer(*result.code);
}

bool MyFrame::shift_held_now() const {
    // Shift is read when the evaluation runs, not from the key's event: a
    // Shift let go in between no longer counts. Without a display to ask,
    // the window's own record of the Shift key has to do.
    if (gdk_display_get_default() == nullptr) return shift_is_down;
    return wxGetKeyState(WXK_SHIFT);
}

}  // namespace tolvan
