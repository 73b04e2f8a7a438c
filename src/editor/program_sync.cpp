// The interpreter's three editor callbacks. The editor text is mirrored in a
// thread-safe copy that each refill or clear updates at once, on the
// thread that changed the program. The program sync reads the control
// itself, through a read posted after the refill.
#include "editor/program_sync.h"

#include <stdexcept>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "editor/program_files_host.h"
#include "editor/saved_state.h"
#include "engine/interpreter.h"
#include "editor/logic/typed_program_line.h"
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

ProgramSync::ProgramSync(WindowServices& window, ProgramFilesHost& host, SavedState& saved)
    : window_(window), host_(host), saved_(saved) {}

std::string ProgramSync::editor_text_snapshot() const {
    std::lock_guard lock(editor_mirror_mutex_);
    return editor_mirror_;
}

void ProgramSync::set_editor_mirror(std::string text) {
    std::lock_guard lock(editor_mirror_mutex_);
    editor_mirror_ = std::move(text);
}

void ProgramSync::update_editor_display() {
    std::string text = program_text(*host_.interpreter());
    set_editor_mirror(text);
    window_.post([this, text = std::move(text)] {
        wxTextCtrl* editor = host_.editor_control();
        const long caret = editor->GetInsertionPoint();
        editor->SetValue(wxString::FromUTF8(text));
        editor->SetInsertionPoint(std::min<long>(caret, editor->GetLastPosition()));
    });
}

void ProgramSync::clear_program_display() {
    // NEW is the user replacing the program: the empty one is loaded.
    editor_program_not_loaded_ = false;
    set_editor_mirror(std::string());
    // The saved text is cleared first, so the emptied editor counts as not modified.
    window_.post([this] {
        saved_.forget_program();
        host_.editor_control()->Clear();
    });
    clear_debug_state();
}

void ProgramSync::clear_debug_state() {
    if (TolvanInterpreter* interpreter = host_.interpreter()) interpreter->clear_debug_state();
}

void ProgramSync::call_on_gui_thread_and_wait(const std::function<void()>& fn) {
    if (window_.on_gui_thread()) {
        fn();
        return;
    }
    auto done = std::make_shared<Event>();
    window_.post([fn, done] {
        fn();
        done->set();
    });
    // A window that closes serves no more posted calls: the wait ends then,
    // so no interpreter or loader thread hangs at exit.
    while (!done->wait_for_seconds(0.05))
        if (host_.window_closing()) throw std::runtime_error(_("The window is closing."));
}

std::string ProgramSync::read_editor_text() {
    // Only the GUI thread reads the control. From another thread the read
    // is posted after every change posted before it (a refill after RENUM,
    // a loaded text), so it sees what the editor is about to show.
    auto text = std::make_shared<std::string>();
    call_on_gui_thread_and_wait([this, text] {
        wxTextCtrl* editor = host_.editor_control();
        *text = editor ? editor->GetValue().utf8_string() : std::string();
    });
    return *text;
}

void ProgramSync::sync_program_from_editor() {
    try {
        std::vector<TolvanBasicLine> numbered;
        for (TolvanBasicLine& line : text_to_lines(read_editor_text())) {
            if (line.line_number && *line.line_number >= 0) numbered.push_back(std::move(line));
        }
        host_.interpreter()->reset();
        load_editor_program(numbered);
    } catch (const std::exception& e) {
        // On a line of its own: a prompt or a typed line follows it.
        const std::string message = format_message(_("Critical error in sync_program_from_editor: %s"),
                                                   std::vector<MessageArg>{exception_text(e)}) + "\n";
        window_.post([this, message] { window_.notify(message); });
    }
}

void ProgramSync::load_editor_program(const std::vector<TolvanBasicLine>& lines) {
    editor_program_not_loaded_ = true;
    if (!lines.empty()) host_.interpreter()->load_program(lines);
    editor_program_not_loaded_ = false;
}

bool ProgramSync::store_typed_line_in_editor(const std::string& typed) {
    if (!editor_program_not_loaded_) return false;
    const std::optional<TypedProgramLine> line = typed_program_line(typed);
    if (!line) return false;
    // A refill from the interpreter would put its empty program in place of
    // the user's: the line edits the text itself, as an edit in the editor would.
    call_on_gui_thread_and_wait([this, line = *line] {
        wxTextCtrl* editor = host_.editor_control();
        const long caret = editor->GetInsertionPoint();
        editor->SetValue(wxString::FromUTF8(with_program_line(editor->GetValue().utf8_string(), line)));
        editor->SetInsertionPoint(std::min<long>(caret, editor->GetLastPosition()));
    });
    // Said again while it does not fit; once it does, the interpreter holds it.
    sync_program_from_editor();
    // The notice is shown before the prompt the loop posts next.
    call_on_gui_thread_and_wait([] {});
    return true;
}

void ProgramSync::on_editor_text(wxCommandEvent& event) {
    const std::string text = host_.editor_control()->GetValue().utf8_string();
    set_editor_mirror(text);
    saved_.editor_text_changed(text);
    event.Skip();
}

}  // namespace tolvan
