// The held keys for INP: published by the GUI thread after each key event
// of the window and when a run starts or ends, read by the interpreter.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::publish_held_keys() {
    keyboard_ports.publish({pressed_arrows, shift_is_down, space_is_down, held_action_keys, active_braille_keys});
}

std::int64_t MyFrame::get_inp_keyboard_state(std::int64_t port) {
    return keyboard_ports.read(port, is_braille_currently_active());
}

}  // namespace tolvan
