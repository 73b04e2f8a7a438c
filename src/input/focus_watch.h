#pragma once
// Tells the window which kind of window holds the keyboard focus, for the
// automatic keyboard type; an application-wide filter, since the focus
// events of dialogs never reach the main window. For the same reason it
// gives a bare Ctrl pressed in a spoken message box its stop of the speech
// under way.
#include <wx/eventfilter.h>

namespace tolvan {

class Keyboard;

class FocusWatch : public wxEventFilter {
public:
    explicit FocusWatch(Keyboard& keyboard);
    ~FocusWatch() override;
    int FilterEvent(wxEvent& event) override;

private:
    Keyboard& keyboard_;
};

}  // namespace tolvan
