// The window's own keys, as the KeySink forwards them.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::on_key_down(wxKeyEvent& event) {
    if (handle_menu_keys(event)) return;
    event.Skip();
}
void MyFrame::on_key_up(wxKeyEvent& event) { event.Skip(); }
void MyFrame::on_char(wxKeyEvent& event) { event.Skip(); }


}  // namespace tolvan
