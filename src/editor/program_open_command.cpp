// File > Open program (Ctrl+O), LOAD ? and DIR: the spoken list of the
// programs folder, then the loader of the chosen file.
#include "app/my_frame.h"
#include "dialogs/program_open_dialog.h"
#include "dialogs/spoken_list.h"
#include "editor/logic/program_load_texts.h"
#include "language/lang.h"

namespace tolvan {

void MyFrame::trigger_load_file_dialog() {
    post([this] { load_file(); });
}

void MyFrame::load_file() {
    const std::string title = _("List of saved programs");
    auto* dialog = new ProgramOpenDialog(this, wxString::FromUTF8(title), programs_folder, *tts_queue,
                                         *tts_interrupt_event, sound_queue);
    // The first row is selected and spoken once the title has been said;
    // nothing happens when the list has closed by then.
    announce_title_then(*tts_queue, title, dialog, [dialog] { dialog->announce_and_select_first_item(); });
    const int result = dialog->ShowModal();
    if (result == wxID_OK) {
        const std::optional<std::filesystem::path> path = dialog->selected_path;
        if (path && !path->empty()) {
            // The loader starts before the dialog goes.
            const int switches = mode_switches;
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
        post([this] { reset_to_conversational_mode(); });
    }
    dialog->Destroy();
    // Again once the pending events have run: the closing dialog's own
    // focus handling may come after this.
    input_field->SetFocus();
    post([this] { input_field->SetFocus(); });
}

}  // namespace tolvan
