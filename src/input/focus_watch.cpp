#include "input/focus_watch.h"

#include <wx/window.h>

#include "app/my_frame.h"

namespace tolvan {

FocusWatch::FocusWatch(MyFrame& frame) : frame_(frame) { wxEvtHandler::AddFilter(this); }

FocusWatch::~FocusWatch() { wxEvtHandler::RemoveFilter(this); }

int FocusWatch::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SET_FOCUS) {
        frame_.note_focus_change(wxDynamicCast(event.GetEventObject(), wxWindow));
    } else if (type == wxEVT_KILL_FOCUS && !static_cast<wxFocusEvent&>(event).GetWindow()) {
        // Focus left for no window of ours (another application).
        frame_.note_focus_change(nullptr);
    }
    return Event_Skip;
}

}  // namespace tolvan
