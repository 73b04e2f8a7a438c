#include "online/catalog_command.h"

#include <optional>
#include <string>

#include "window/window_services.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "online/catalog_command_host.h"
#include "online/catalog_download.h"
#include "online/program_database_dialog.h"

namespace tolvan {

CatalogCommand::CatalogCommand(WindowServices& window, CatalogCommandHost& host, CatalogDownload& download)
    : window_(window), host_(host), download_(download) {}

void CatalogCommand::on_open_program_database() {
    auto dialog = std::make_unique<ProgramDatabaseDialog>(window_.window(), host_.catalog_host());
    host_.register_startup_dialog(dialog.get());
    const int result = dialog->ShowModal();
    if (std::optional<PendingUpdate> offer = host_.startup_dialog_closed()) {
        // The update offer takes over: the result is not looked at, nothing
        // is said and the mode stays.
        try {
            dialog->Hide();
        } catch (...) {
        }
        dialog.reset();
        host_.post_update_offer(std::move(*offer));
        return;
    }
    if (result == wxID_ABORT) {
        dialog.reset();
        host_.close_main_window();
        return;
    }
    if (result == wxID_OK && dialog->has_selected_record()) {
        const std::string address(strip_space(dialog->selected_record().url));
        dialog.reset();
        if (!address.empty()) {
            download_.start(address);
        } else {
            // The return says "Ready", so the notice adds none of its own.
            window_.notify(_("ERROR: Record has no URL.") + "\n", [this] { host_.reset_to_conversational_mode(); },
                           "");
        }
        return;
    }
    dialog.reset();
    window_.post([this] { host_.reset_to_conversational_mode(); });
}

}  // namespace tolvan
