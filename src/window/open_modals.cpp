#include "window/open_modals.h"

namespace tolvan {

OpenModals::OpenModals() { Register(); }

OpenModals::~OpenModals() { Unregister(); }

int OpenModals::Enter(wxDialog*) {
    last_enter_.mark();
    ++open_;
    return wxID_NONE;
}

void OpenModals::Exit(wxDialog*) {
    // Marked first: a reader that sees none open sees the return too.
    last_exit_.mark();
    if (open_.load() > 0) --open_;
}

}  // namespace tolvan
