// The window's key releases during a run: a released Braille chord becomes
// its character, a Space that served nothing reaches the program, and the
// held keys that the combinations and the keyboard ports read are let go.
#include <wx/event.h>

#include "window/key_helpers.h"
#include "input/input_host.h"
#include "input/keyboard.h"
#include "input/window_arrow_keys.h"

namespace tolvan {
namespace {

// F6, F7 and F8 are Backspace, Delete and Enter at their release whatever
// modifier is held, so a held key is always let go; the keypad's Enter and
// arrows are the main keys.
int released_key_code(const wxKeyEvent& event) {
    switch (const int code = event.GetKeyCode()) {
        case WXK_F6: return WXK_BACK;
        case WXK_F7: return WXK_DELETE;
        case WXK_F8: case WXK_NUMPAD_ENTER: return WXK_RETURN;
        default: return plain_arrow_key(code);
    }
}

}  // namespace

void Keyboard::on_key_up(wxKeyEvent& event) {
    host_.review_window_key_up(event);
    const int key = released_key_code(event);

    if (braille_handler_ && is_braille_currently_active() && braille_handler_->is_chord_key(key)) {
        // The first release decodes the whole chord; its other keys only
        // leave it.
        const bool space_used = key == WXK_SPACE && arrow_with_space_combo_;
        if (!space_used && !braille_chord_processed_) {
            const std::optional<std::string> ch = braille_handler_->process_chord(active_braille_keys_, space_is_down_);
            if (braille_handler_->space_consumed) arrow_combos_.space_served();
            if (ch && !ch->empty()) {
                if (*ch == " ") braille_handler_->reset_prefix_state();
                handle_character_input(*ch);
            }
            braille_chord_processed_ = true;
        }
        active_braille_keys_.erase(key);
    }

    if (arrow_combos_.release(key, host_.inline_input_active())) {
        store_key_buffer(32);
        if (braille_handler_ && is_braille_currently_active()) braille_handler_->reset_prefix_state();
    }
    if (key == WXK_RETURN || key == WXK_BACK || key == WXK_DELETE) held_action_keys_.erase(key);
    if (key == WXK_SHIFT) shift_is_down_ = false;
    if (key == WXK_SHIFT || key == WXK_CONTROL || key == WXK_ALT) drop_modifier_alone();
    publish_held_keys();
    event.Skip();
}

}  // namespace tolvan
