// The saved state of the program: what the editor held at the last load or
// save, against which the close handler's question is decided.
#include "editor/saved_state.h"

#include <exception>

#include <wx/textctrl.h>

#include "editor/logic/dirty_rule.h"
#include "editor/program_files_host.h"

namespace tolvan {

SavedState::SavedState(WindowServices& window, ProgramFilesHost& host) : window_(window), host_(host) {}

void SavedState::mark_editor_saved_state() {
    std::string text;
    try {
        if (wxTextCtrl* editor = host_.editor_control()) text = editor->GetValue().utf8_string();
    } catch (const std::exception&) {
        text.clear();
    }
    last_saved_text_ = std::move(text);
    dirty_ = false;
}

void SavedState::editor_text_changed(const std::string& text) {
    dirty_ = editor_text_is_dirty(text, last_saved_text_);
}

void SavedState::forget_program() {
    last_saved_text_.clear();
    current_program_filename_.reset();
}

}  // namespace tolvan
