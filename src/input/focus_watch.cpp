#include "input/focus_watch.h"

#include <wx/event.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/window.h>

#include "input/keyboard.h"

namespace tolvan {
namespace {

// The spoken message boxes (errors, About, questions) have no keys of
// their own; the spoken dialogs give Ctrl its meaning themselves.
bool is_in_message_box(wxWindow* window) {
    return window && dynamic_cast<wxGenericMessageDialog*>(wxGetTopLevelParent(window));
}

}  // namespace

FocusWatch::FocusWatch(Keyboard& keyboard) : keyboard_(keyboard) { wxEvtHandler::AddFilter(this); }

FocusWatch::~FocusWatch() { wxEvtHandler::RemoveFilter(this); }

int FocusWatch::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_CONTROL &&
        is_in_message_box(dynamic_cast<wxWindow*>(event.GetEventObject()))) {
        keyboard_.cut_speech();
    } else if (type == wxEVT_SET_FOCUS) {
        keyboard_.note_focus_change(dynamic_cast<wxWindow*>(event.GetEventObject()));
    } else if (type == wxEVT_KILL_FOCUS && !static_cast<wxFocusEvent&>(event).GetWindow()) {
        // Focus left for no window of ours (another application).
        keyboard_.note_focus_change(nullptr);
    }
    return Event_Skip;
}

}  // namespace tolvan
