#pragma once
// The window's keys: a focusable 1x1 child that forwards key down, char and
// key up to the frame's handlers. GTK gives a frame itself no key events
// while a control holds the focus, so "give the window the keyboard" means
// focusing this child.
#include <wx/window.h>

namespace tolvan {

class MyFrame;

class KeySink : public wxWindow {
public:
    KeySink(wxWindow* parent, MyFrame& frame);
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    MyFrame& frame_;
};

}  // namespace tolvan
