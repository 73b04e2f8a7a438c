// The Debug menu's breakpoint and single-step commands. The breakpoint set
// belongs to the interpreter and is only read and changed through its
// locked operations: a running program checks it before every line.
#include "editor/debugger.h"

#include <vector>

#include <wx/textctrl.h>
#include <wx/window.h>

#include "window/window_services.h"
#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// The id is the whole untranslated sentence with one %s: it is translated first and the number
// filled in after, so a translation may place the number where it likes.
std::string line_message(const char* id, std::int64_t line_number) {
    return format_message(_(id), std::vector<MessageArg>{line_number});
}

}  // namespace

Debugger::Debugger(WindowServices& window, std::unique_ptr<DebuggerHost> host, wxTextCtrl& editor)
    : window_(window), host_(std::move(host)), editor_(editor) {}

// A typed command drives the interpreter as a run does.
bool Debugger::refused_while_busy() {
    // True means the user has already had the sound or the words, so a caller just returns.
    if (host_->virtual_screen_active()) {
        host_->play_invalid_key_sound();
        return true;
    }
    if (host_->interpreter_busy()) {
        window_.speak(_("Program is running."));
        return true;
    }
    return false;
}

CaretProgramLine Debugger::get_editor_cursor_program_line() {
    // The qualifier is needed: inside the class the plain name would find this method, which takes
    // no arguments.
    return tolvan::get_editor_cursor_program_line(editor_.GetValue().utf8_string(), editor_.GetInsertionPoint());
}

// Unlike stepping, this is not refused while a program runs. The checks that can end the command
// come before the pruning, so a press on a blank or unnumbered line changes no breakpoint.
void Debugger::on_toggle_breakpoint() {
    if (host_->virtual_screen_active()) {
        host_->play_invalid_key_sound();
        return;
    }
    if (wxWindow::FindFocus() != &editor_) {
        window_.speak(_("Breakpoints can only be set in the program editor."));
        return;
    }
    // Read once: the text of a long program costs more than the rest of F9.
    const std::string text = editor_.GetValue().utf8_string();
    const CaretProgramLine caret = tolvan::get_editor_cursor_program_line(text, editor_.GetInsertionPoint());
    if (caret.kind == CaretLineKind::blank) return;
    if (caret.kind == CaretLineKind::nonumber) {
        window_.speak(_("This line has no program line number."));
        return;
    }
    prune_breakpoints(text);
    const std::int64_t line = *caret.line_number;
    if (host_->interpreter().breakpoint_list().contains(line)) {
        host_->interpreter().remove_breakpoint(line);
        window_.speak(line_message("Breakpoint removed at line %s.", line));
    } else {
        host_->interpreter().add_breakpoint(line);
        window_.speak(line_message("Breakpoint added at line %s.", line));
    }
}

void Debugger::on_step_line() {
    if (refused_while_busy()) return;
    host_->step_line();
}

void Debugger::on_clear_breakpoints() {
    host_->interpreter().clear_breakpoints();
    window_.speak(_("All breakpoints have been removed."));
}

void Debugger::on_read_breakpoints() {
    // Pruned first, so the list does not name lines that have been deleted from the editor.
    prune_breakpoints();
    window_.speak(breakpoint_list_message(host_->interpreter().breakpoint_list()));
}

// Each step needs the one before: no program may be running, it must have stopped at a line, and
// that line must still be in the editor. The caret is moved before the focus or the mode changes,
// so the editor comes up on the right line.
void Debugger::on_goto_current_line() {
    if (refused_while_busy()) return;
    const std::optional<std::int64_t> stopped = get_stopped_line_number();
    if (!stopped) {
        window_.speak(_("The program is not stopped."));
        return;
    }
    if (!move_editor_to_program_line(*stopped)) {
        window_.speak(line_message("Line %s not found.", *stopped));
        return;
    }
    // In editor mode only the focus is missing, and the line is announced 10 ms after it is set.
    // Otherwise the switch of mode takes the place of both.
    if (host_->editor_mode_active()) {
        editor_.SetFocus();
        window_.post_delayed(10, [this] { host_->announce_editor_current_line(); });
    } else {
        host_->switch_to_editor_mode();
    }
}

}  // namespace tolvan
