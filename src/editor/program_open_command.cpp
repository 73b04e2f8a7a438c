// File > Open program (Ctrl+O), LOAD ? and DIR: the spoken list of the
// programs folder, then the loader of the chosen file.
#include "editor/program_loading.h"

#include "window/window_services.h"
#include "dialogs/program_open_dialog.h"
#include "dialogs/spoken_list.h"
#include "window/logic/program_load_texts.h"
#include "editor/program_files_host.h"
#include "language/lang.h"

namespace tolvan {

void ProgramLoading::trigger_load_file_dialog() {
    window_.post([this] { load_file(); });
}

void ProgramLoading::load_file() {
    const std::string title = _("List of saved programs");
    auto* dialog = new ProgramOpenDialog(window_.window(), wxString::FromUTF8(title), host_.programs_folder(),
                                         window_.speech_queue(), window_.speech_interrupt(), window_.sounds());
    // The first row is selected and spoken once the title has been said;
    // nothing happens when the list has closed by then.
    announce_title_then(window_.speech_queue(), title, dialog, [dialog] { dialog->announce_and_select_first_item(); });
    const int result = dialog->ShowModal();
    if (result == wxID_OK) {
        const std::optional<std::filesystem::path> path = dialog->selected_path;
        if (path && !path->empty()) {
            // The loader starts before the dialog goes.
            const int switches = host_.mode_switches();
            if (has_extension_any_case(*path, ".bas")) {
                start_program_loader([this, p = *path, switches] { load_program_in_background(p, switches); });
            } else if (has_extension_any_case(*path, ".txt")) {
                start_program_loader([this, p = *path, switches] { load_text_program_in_background(p, switches); });
            } else {
                dialog->Destroy();
                return;
            }
        }
    } else {
        window_.post([this] { host_.reset_to_conversational_mode(); });
    }
    dialog->Destroy();
    // Again once the pending events have run: the closing dialog's own
    // focus handling may come after this.
    host_.focus_input_field();
    window_.post([this] { host_.focus_input_field(); });
}

}  // namespace tolvan
