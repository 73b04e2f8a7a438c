// The window's key releases, as the KeySink forwards them.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::on_key_up(wxKeyEvent& event) {
    virtual_screen_window_key_up(event);
    event.Skip();
}

}  // namespace tolvan
