#pragma once
// A dialog that a command shows modally, at start-up or later (the
// application menu, the program catalog). While it is shown the command
// registers it with the window's start boxes; an update found meanwhile
// ends it, and the command then offers the update instead of acting on the
// dialog's result.
#include <string>

namespace tolvan {

// An update offer held back while the first-run question or a start-up
// dialog is open.
struct PendingUpdate {
    std::string version;
    std::string installer_url;
};

class StartupDialog {
public:
    virtual ~StartupDialog() = default;
    // GUI thread. Marks the dialog cancelled, so none of its deferred steps
    // acts any more, and ends its modal loop with wxID_CANCEL once no other
    // modal runs above it (a box or viewer it opened ends first).
    virtual void cancel_for_update() = 0;
};

}  // namespace tolvan
