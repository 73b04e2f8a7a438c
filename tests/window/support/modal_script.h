#pragma once
// Drives a dialog from inside its own modal loop: once it is on screen it
// gets the X focus and `script` runs (pressing keys, answering boxes with a
// ModalAnswerer made inside the script). A dialog the script left open is
// then cancelled, so the test always goes on; `left_open` tells which.
#include <functional>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "window/support/modal_answerer.h"

namespace tolvan::testing {

struct ModalRun {
    int result = wxID_NONE;
    bool left_open = false;
};

inline ModalRun run_modal(wxDialog& dialog, const std::function<void()>& script) {
    ModalRun run;
    bool started = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (started || !dialog.IsShownOnScreen()) return;
        started = true;
        timer.Stop();
        give_x_focus(dialog);
        script();
        if (dialog.IsModal()) {
            run.left_open = true;
            dialog.EndModal(wxID_CANCEL);
        }
    });
    timer.Start(5);
    run.result = dialog.ShowModal();
    timer.Stop();
    return run;
}

}  // namespace tolvan::testing
