// The interpreter's three editor callbacks. The editor text is mirrored in a
// thread-safe copy that each refill or clear updates at once, on the
// thread that changed the program, so a command that reads the editor right
// after (LIST, SAVE, RENUM on an empty program) sees what the editor will
// show, not the text before the posted refill has run.
#include "app/my_frame.h"
#include "editor/logic/dirty_rule.h"
#include "language/unicode_text.h"
#include "language/basic_line.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::string program_text(const TolvanInterpreter& interp) {
    std::string text;
    bool first = true;
    for (const auto& [number, line] : interp.program_lines) {
        if (!first) text += '\n';
        first = false;
        text += line.to_text();
    }
    return text;
}

}  // namespace

std::string MyFrame::editor_text_snapshot() const {
    std::lock_guard lock(editor_mirror_mutex_);
    return editor_mirror_;
}

void MyFrame::set_editor_mirror(std::string text) {
    std::lock_guard lock(editor_mirror_mutex_);
    editor_mirror_ = std::move(text);
}

void MyFrame::update_editor_display() {
    std::string text = program_text(*interpreter);
    set_editor_mirror(text);
    post([this, text = std::move(text)] {
        const long caret = editor->GetInsertionPoint();
        editor->SetValue(wxString::FromUTF8(text));
        editor->SetInsertionPoint(std::min<long>(caret, editor->GetLastPosition()));
    });
}

void MyFrame::clear_program_display() {
    set_editor_mirror(std::string());
    // The saved text is cleared first, so the emptied editor counts as not modified.
    post([this] {
        editor_last_saved_text.clear();
        current_program_filename.reset();
        editor->Clear();
    });
    clear_debug_state();
}

void MyFrame::clear_debug_state() {
    if (interpreter) interpreter->clear_debug_state();
}

void MyFrame::sync_program_from_editor() {
    try {
        std::vector<TolvanBasicLine> numbered;
        // The GUI thread reads the control itself (a text set without a
        // change event is not in the mirror yet); other threads the mirror.
        const std::string text = on_gui_thread() && editor ? editor->GetValue().utf8_string() : editor_text_snapshot();
        for (TolvanBasicLine& line : text_to_lines(text)) {
            if (line.line_number) numbered.push_back(std::move(line));
        }
        interpreter->reset();
        interpreter->load_program(numbered);
    } catch (const std::exception& e) {
        const std::string message = format_message(_("Critical error in sync_program_from_editor: %s"),
                                                   std::vector<MessageArg>{exception_text(e)});
        post([this, message] { notify(message); });
    }
}

void MyFrame::on_editor_text(wxCommandEvent& event) {
    const std::string text = editor->GetValue().utf8_string();
    set_editor_mirror(text);
    editor_dirty = editor_text_is_dirty(text, editor_last_saved_text);
    event.Skip();
}

}  // namespace tolvan
