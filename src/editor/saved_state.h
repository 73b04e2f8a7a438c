#pragma once
// The saved state of the program: its name, what the editor held at the
// last load or save (against which the close's question is decided), what
// the interpreter was last loaded from, and the save question itself.
// GUI thread, unless a member says otherwise.
#include <optional>
#include <string>

namespace tolvan {

class ProgramFilesHost;
class WindowServices;

class SavedState {
public:
    SavedState(WindowServices& window, ProgramFilesHost& host);

    // The editor's whole text becomes the saved text; dirty is cleared.
    // Loading and saving call it (posted from other threads).
    void mark_editor_saved_state();
    // The spoken question of a close with unsaved changes: wxID_YES,
    // wxID_NO or wxID_CANCEL.
    int show_save_question();

    // The editor's text changed: dirty when it differs from the saved text.
    void editor_text_changed(const std::string& text);
    // NEW replaced the program: no name, and an empty editor is unchanged.
    void forget_program();

    bool editor_dirty() const { return dirty_; }
    const std::string& editor_last_saved_text() const { return last_saved_text_; }
    const std::optional<std::string>& current_program_filename() const { return current_program_filename_; }
    void set_current_program_filename(std::optional<std::string> name) { current_program_filename_ = std::move(name); }
    // The editor text the interpreter's program was last loaded from; none
    // when it may differ.
    const std::optional<std::string>& interpreter_last_loaded_text() const { return last_loaded_; }
    void set_interpreter_last_loaded_text(std::optional<std::string> text) { last_loaded_ = std::move(text); }

private:
    WindowServices& window_;
    ProgramFilesHost& host_;
    bool dirty_ = false;
    std::optional<std::string> last_loaded_;
    std::string last_saved_text_;
    std::optional<std::string> current_program_filename_;
};

}  // namespace tolvan
