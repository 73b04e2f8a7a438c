// The editor's four feedback sounds: a refused deletion, a line break and
// the two kinds of edge, each heard at once instead of speech.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::cantDeleteSound() {
    // Three separate tones rather than one long one: heard as a refusal.
    for (int i = 0; i < 3; ++i) sound_queue.put(make_sound({300.0}, 100.0, 3));
}

void MyFrame::newLineSound() { sound_queue.put(make_sound({123.0, 155.0, 185.0}, 150.0, 2)); }

void MyFrame::textLeftRightEdgeSound() {
    // Twice, so it differs from the single click after a line's last character.
    sound_queue.put(make_click(2));
    sound_queue.put(make_click(2));
}

void MyFrame::textUpDownEdgeSound() { sound_queue.put(make_click(1)); }

}  // namespace tolvan
