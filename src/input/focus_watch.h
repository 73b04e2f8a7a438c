#pragma once
// Tells the window which kind of window holds the keyboard focus, for the
// automatic keyboard type; an application-wide filter, since the focus
// events of dialogs never reach the main window.
#include <wx/eventfilter.h>

namespace tolvan {

class MyFrame;

class FocusWatch : public wxEventFilter {
public:
    explicit FocusWatch(MyFrame& frame);
    ~FocusWatch() override;
    int FilterEvent(wxEvent& event) override;

private:
    MyFrame& frame_;
};

}  // namespace tolvan
