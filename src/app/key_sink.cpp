#include "app/key_sink.h"

#include "app/my_frame.h"
#include "input/keyboard.h"

namespace tolvan {

KeySink::KeySink(wxWindow* parent, MyFrame& frame)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxWANTS_CHARS | wxBORDER_NONE),
      frame_(frame) {
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        frame_.keyboard().on_key_down(e);
        // Whichever step took the key, the ports show what is held now.
        frame_.keyboard().publish_held_keys();
    });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { frame_.keyboard().on_char(e); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { frame_.keyboard().on_key_up(e); });
}

}  // namespace tolvan
