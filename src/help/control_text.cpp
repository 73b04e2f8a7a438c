/*
 * Fills the GTK text buffer behind the wx control directly, passing the length in bytes, so no
 * closing zero is needed.
 */
#include "help/control_text.h"

#include <gtk/gtk.h>

#include <wx/textctrl.h>

namespace tolvan {

void set_control_text_utf8(wxTextCtrl& ctrl, std::string_view text) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(ctrl.GetConnectWidget()));
    gtk_text_buffer_set_text(buffer, text.data(), static_cast<gint>(text.size()));
    ctrl.SetInsertionPoint(0);
}

}  // namespace tolvan
