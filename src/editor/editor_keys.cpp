// The program editor's key handlers: key-down, typed characters and key release.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::on_editor_key_down(wxKeyEvent& event) {
    if (handle_menu_keys(event)) return;
    event.Skip();
}
void MyFrame::on_editor_char(wxKeyEvent& event) { event.Skip(); }
void MyFrame::on_editor_key_up(wxKeyEvent& event) { event.Skip(); }

}  // namespace tolvan
