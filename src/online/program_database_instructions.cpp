// F2 in the catalog: the selected program's instructions read aloud in the
// text viewer, then the catalog's title and the same row again.
#include <wx/listctrl.h>

#include "window/logic/text_download.h"
#include "dialogs/text_viewer_dialog.h"
#include "language/lang.h"
#include "online/catalog_host.h"
#include "online/logic/catalog_rows.h"
#include "online/program_database_dialog.h"

namespace tolvan {

void ProgramDatabaseDialog::open_instructions(const std::string& instr_url, const std::string& program_name) {
    // Only shown, never spoken: a megabyte of it would hold the window.
    const std::string title = program_name.empty() ? _("Instructions") : shown_text(program_name, CATALOG_CELL_CHARS);
    try {
        NestedModal above(*this);
        TextDownload download{instr_url, host_.http_client(), host_.service_host(), instruction_text_options()};
        TextViewerDialog viewer(this, title, host_.speech_queue(), host_.interrupt_event(), host_.sound_queue(),
                                host_.pronunciation_map(), /*auto_read=*/true, std::move(download));
        viewer.ShowModal();
    } catch (...) {
    }
    if (ended_) return;  // an update offer ended the catalog meanwhile
    try {
        file_list_->SetFocus();
    } catch (...) {
    }
    try {
        speak_title_then([this] { after_catalog_title(); });
    } catch (...) {
    }
}

void ProgramDatabaseDialog::after_catalog_title() {
    try {
        file_list_->SetFocus();
    } catch (...) {
    }
    later(50, [this] { speak_current_selection(); });
}

}  // namespace tolvan
