// The two window modes: the switch with its spoken titles, the Ctrl+F6
// toggle, the focus on activation and the refused-key tone.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::on_activate(wxActivateEvent& event) {
    // The focus goes to the current mode's control once the window is
    // active; during a run the window keeps the keys itself.
    if (event.GetActive() && !interpreter_is_running) {
        post([this] {
            if (active_mode == "conversational") input_field->SetFocus();
            else editor->SetFocus();
        });
    }
    event.Skip();
}

}  // namespace tolvan
