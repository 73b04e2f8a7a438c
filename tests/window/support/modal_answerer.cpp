/*
 * Records modal dialogs and ends them from inside their own event loops. Enter adds a record and
 * starts the timer, poll waits until the dialog is on screen and answers it, and Exit fills in the
 * result; current_ ties the three together.
 */
#include "window/support/modal_answerer.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/msgdlg.h>

namespace tolvan::testing {

void give_x_focus(wxWindow& window) {
    GtkWidget* widget = window.GetHandle();
    if (!widget || !gtk_widget_get_window(widget)) return;
    GdkWindow* gdk = gtk_widget_get_window(widget);
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    // Waits until the X server has handled the focus change, so keys simulated next find it in
    // place.
    XSync(GDK_WINDOW_XDISPLAY(gdk), False);
}

ModalAnswerer::ModalAnswerer(int answer) : answer_(answer) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
    Register();
}

ModalAnswerer::~ModalAnswerer() {
    timer_.Stop();
    Unregister();
}

int ModalAnswerer::Enter(wxDialog* dialog) {
    // A message box passes the hook twice: its own ShowModal, then the
    // dialog's.
    if (dialog == current_) return wxID_NONE;
    Seen seen;
    seen.title = dialog->GetTitle().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        seen.message = box->GetMessage().utf8_string();
        seen.style = box->GetMessageDialogStyle();
    }
    seen_.push_back(seen);
    current_ = dialog;
    // The modal loop has not started yet: look for the dialog on screen from
    // inside it.
    timer_.Start(5);
    // Any other value would become ShowModal's result without the dialog being shown.
    return wxID_NONE;
}

void ModalAnswerer::Exit(wxDialog* dialog) {
    if (dialog != current_) return;
    timer_.Stop();
    current_ = nullptr;
    if (!seen_.empty()) seen_.back().result = dialog->GetReturnCode();
}

void ModalAnswerer::poll() {
    if (!current_ || !current_->IsShownOnScreen()) return;
    // Stopped first, since a callback that pumps events would otherwise re-enter poll.
    timer_.Stop();
    wxDialog* dialog = current_;
    if (on_shown_) on_shown_(*dialog);
    // A dialog opened and closed inside the callback leaves current_ null, so nothing is ended
    // here.
    if (answer_ != wxID_NONE && current_ == dialog) dialog->EndModal(answer_);
}

}  // namespace tolvan::testing
