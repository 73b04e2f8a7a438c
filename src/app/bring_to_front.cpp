#include "app/bring_to_front.h"

#include <gtk/gtk.h>

namespace tolvan {

void bring_to_front_safely(wxTopLevelWindow& frame) {
    try {
        GtkWidget* widget = frame.GetHandle();
        if (widget && GTK_IS_WINDOW(widget) && !frame.IsActive()) {
            // Present asks the window manager to raise, show and focus the
            // window; without one, the X server's own stacking applies.
            gtk_window_present_with_time(GTK_WINDOW(widget), GDK_CURRENT_TIME);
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

}  // namespace tolvan
