#pragma once
// What File > Program catalog needs of the rest of the window: the
// catalog's own host, the start-up dialog's slot with the update offer that
// may end it, the window's close and the return to conversational mode.
#include <optional>

#include "dialogs/startup_dialog.h"

namespace tolvan {

class CatalogHost;

class CatalogCommandHost {
public:
    virtual ~CatalogCommandHost() = default;

    virtual CatalogHost& catalog_host() = 0;
    // The dialog is the window's start-up dialog until it has closed; the
    // closing clears the slot, marks the start done and gives the update
    // offer that ended the dialog, if one did.
    virtual void register_startup_dialog(StartupDialog* dialog) = 0;
    virtual std::optional<PendingUpdate> startup_dialog_closed() = 0;
    // Posts the update offer's dialog.
    virtual void post_update_offer(PendingUpdate offer) = 0;
    // The main window's ordinary close (its save question included).
    virtual void close_main_window() = 0;
    virtual void reset_to_conversational_mode() = 0;
};

}  // namespace tolvan
