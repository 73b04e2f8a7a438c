#include "dialogs/innermost_modal_end.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>

namespace tolvan {

namespace {
constexpr int kRetryMs = 50;
}  // namespace

InnermostModalEnd::InnermostModalEnd(wxDialog& dialog) : dialog_(dialog) {
    retry_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { try_end(); });
}

InnermostModalEnd::~InnermostModalEnd() { retry_.Stop(); }

bool InnermostModalEnd::is_innermost() const {
    if (!dialog_.IsModal()) return false;
    // A modal GTK window holds the top of the grab stack; one opened above
    // this dialog takes it until it closes.
    GtkWidget* top = gtk_grab_get_current();
    return top == nullptr || top == dialog_.GetHandle();
}

void InnermostModalEnd::end(int code) {
    code_ = code;
    try_end();
}

void InnermostModalEnd::try_end() {
    if (is_innermost()) {
        retry_.Stop();
        dialog_.EndModal(code_);
        return;
    }
    if (!retry_.IsRunning()) retry_.Start(kRetryMs);
}

}  // namespace tolvan
