#include "window/bring_to_front.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace tolvan {
namespace {

// The X server ignores a focus request older than the last focus change,
// so the request carries the server's time of now.
guint32 server_time_now(GtkWidget* widget) {
    guint32 when = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk = gtk_widget_get_window(widget);
    if (gdk && GDK_IS_X11_WINDOW(gdk)) when = gdk_x11_get_server_time(gdk);
#endif
    return when;
}

void present_now(GtkWidget* widget) {
    if (widget && GTK_IS_WINDOW(widget)) gtk_window_present_with_time(GTK_WINDOW(widget), server_time_now(widget));
}

gboolean present_when_mapped(GtkWidget* widget, GdkEvent*, gpointer) {
    // Focusing an unmapped window would fail: only now is it viewable.
    present_now(widget);
    return FALSE;
}

}  // namespace

std::uint32_t display_time_now(wxWindow& window) {
    // A top-level window's: GDK asks through a property change, which only
    // such a window is sure to hear.
    wxWindow* top = wxGetTopLevelParent(&window);
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    return widget && GTK_IS_WINDOW(widget) ? server_time_now(widget) : 0;
}

void take_keyboard_when_shown(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    if (widget && GTK_IS_WINDOW(widget)) g_signal_connect(widget, "map-event", G_CALLBACK(present_when_mapped), nullptr);
}

void bring_to_front_safely(wxTopLevelWindow& frame) {
    try {
        GtkWidget* widget = frame.GetHandle();
        if (widget && GTK_IS_WINDOW(widget)) {
            // Present asks the window manager to raise, show and focus the
            // window; without one, GDK focuses it itself. The toolkit's own
            // idea of the active window is not asked: without a window
            // manager it can be stale.
            gtk_window_present_with_time(GTK_WINDOW(widget), server_time_now(widget));
        }
        frame.Raise();
        frame.SetFocus();
    } catch (...) {
        try {
            frame.Raise();
            frame.RequestUserAttention();
            frame.SetFocus();
        } catch (...) {
        }
    }
}

KeyboardBackAfterModal::KeyboardBackAfterModal() { Register(); }

KeyboardBackAfterModal::~KeyboardBackAfterModal() { Unregister(); }

int KeyboardBackAfterModal::Enter(wxDialog*) { return wxID_NONE; }

void KeyboardBackAfterModal::Exit(wxDialog* dialog) {
    try {
        wxWindow* parent = dialog ? dialog->GetParent() : nullptr;
        auto* owner = parent ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent)) : nullptr;
        if (!owner || owner->IsBeingDeleted() || !owner->IsShown()) return;
        // The box is hidden by now; its owner keeps the control that had
        // the keyboard, which gets it back with the window.
        present_now(owner->GetHandle());
    } catch (...) {
    }
}

void keep_button_focused(wxDialog& box, int id) {
    auto focus = [&box, id] {
        try {
            if (auto* button = dynamic_cast<wxButton*>(box.FindWindow(id))) {
                button->SetDefault();
                button->SetFocus();
            }
        } catch (...) {
        }
    };
    box.Bind(wxEVT_SHOW, [focus](wxShowEvent& event) {
        if (event.IsShown()) focus();
        event.Skip();
    });
    box.Bind(wxEVT_ACTIVATE, [focus](wxActivateEvent& event) {
        if (event.GetActive()) focus();
        event.Skip();
    });
}

AttentionNudge::AttentionNudge(wxTopLevelWindow& box, int delay_ms) {
    timer_.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) {
        try {
            box.Raise();
            // GTK's hint itself: the toolkit's RequestUserAttention leaves a
            // 5 s timer that outlives a box closed sooner and then writes
            // through the freed window.
            if (GtkWidget* widget = box.GetHandle(); widget && GTK_IS_WINDOW(widget)) {
                gtk_window_set_urgency_hint(GTK_WINDOW(widget), TRUE);
            }
        } catch (...) {
        }
    });
    timer_.StartOnce(delay_ms);
}

AttentionNudge::~AttentionNudge() { timer_.Stop(); }

}  // namespace tolvan
