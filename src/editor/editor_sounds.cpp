// The editor's four feedback sounds: a refused deletion, a line break and
// the two kinds of edge, each heard at once instead of speech.
#include "editor/editor_commands.h"

#include "window/window_services.h"
#include "speech/sound_requests.h"

namespace tolvan {

void EditorCommands::cantDeleteSound() {
    // Three separate tones rather than one long one: heard as a refusal.
    for (int i = 0; i < 3; ++i) window_.sounds().put(make_sound({300.0}, 100.0, 3));
}

void EditorCommands::newLineSound() { window_.sounds().put(make_sound({123.0, 155.0, 185.0}, 150.0, 2)); }

void EditorCommands::textLeftRightEdgeSound() {
    // Twice, so it differs from the single click after a line's last character.
    window_.sounds().put(make_click(2));
    window_.sounds().put(make_click(2));
}

void EditorCommands::textUpDownEdgeSound() { window_.sounds().put(make_click(1)); }

}  // namespace tolvan
