/*
 * Reads, replaces and selects text of a wxTextCtrl directly in its GTK buffer, so the text stays
 * UTF-8 without passing through wxString. Positions are GTK character offsets, not byte offsets.
 */
#include "dialogs/control_text.h"

#include <gtk/gtk.h>

#include <wx/textctrl.h>

namespace tolvan {
namespace {

// Works only for a multi-line control, whose widget is a GtkTextView. The buffer still belongs to
// the view and must not be released.
GtkTextBuffer* buffer_of(const wxTextCtrl& ctrl) {
    return gtk_text_view_get_buffer(GTK_TEXT_VIEW(const_cast<wxTextCtrl&>(ctrl).GetConnectWidget()));
}

// GTK returns a newly allocated copy, which is freed here; TRUE includes invisible text.
std::string text_between(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end) {
    gchar* raw = gtk_text_buffer_get_text(buffer, start, end, TRUE);
    std::string out = raw ? raw : "";
    g_free(raw);
    return out;
}

}  // namespace

// The size is passed because a string_view need not end in a null byte.
void set_control_text_utf8(wxTextCtrl& ctrl, std::string_view text) {
    gtk_text_buffer_set_text(buffer_of(ctrl), text.data(), static_cast<gint>(text.size()));
    ctrl.SetInsertionPoint(0);
}

std::string control_range_utf8(const wxTextCtrl& ctrl, long from, long to) {
    // GTK reads offset -1 as the end of the text, so negative values must not reach it. The range
    // excludes `to`: 1 to 2 of "aéb" gives "é", which is two bytes.
    if (from < 0) from = 0;
    if (to <= from) return {};
    GtkTextBuffer* buffer = buffer_of(ctrl);
    GtkTextIter start;
    GtkTextIter end;
    // Offsets past the end give the end iterator.
    gtk_text_buffer_get_iter_at_offset(buffer, &start, static_cast<gint>(from));
    gtk_text_buffer_get_iter_at_offset(buffer, &end, static_cast<gint>(to));
    return text_between(buffer, &start, &end);
}

std::string control_text_utf8(const wxTextCtrl& ctrl) {
    GtkTextBuffer* buffer = buffer_of(ctrl);
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    return text_between(buffer, &start, &end);
}

void select_control_range(wxTextCtrl& ctrl, long anchor, long caret) {
    GtkTextBuffer* buffer = buffer_of(ctrl);
    GtkTextIter insert;
    GtkTextIter bound;
    gtk_text_buffer_get_iter_at_offset(buffer, &insert, static_cast<gint>(caret));
    gtk_text_buffer_get_iter_at_offset(buffer, &bound, static_cast<gint>(anchor));
    // Sets both ends in one step. Anchor 8 and caret 3 select characters 3 to 7 with the caret at
    // the left, so extending the selection continues from there.
    gtk_text_buffer_select_range(buffer, &insert, &bound);
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(ctrl.GetConnectWidget()), gtk_text_buffer_get_insert(buffer));
}

}  // namespace tolvan
