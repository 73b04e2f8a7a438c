// The Debug menu's breakpoint and single-step commands. The breakpoint set
// belongs to the interpreter and is only read and changed through its
// locked operations: a running program checks it before every line.
#include <vector>

#include "app/my_frame.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::string line_message(const char* id, std::int64_t line_number) {
    return format_message(_(id), std::vector<MessageArg>{line_number});
}

// The first two refusals of Ctrl+F4 and Ctrl+Shift+G: the virtual screen,
// then a program that runs (a typed command drives the interpreter as a run
// does). True when the command was refused.
bool refused_while_busy(MyFrame& f) {
    if (f.virtual_screen_active) {
        f.play_invalid_key_sound();
        return true;
    }
    if (f.interpreter_busy()) {
        f.speak(_("Program is running."));
        return true;
    }
    return false;
}

}  // namespace

void MyFrame::bind_debugger_commands() {
    Bind(wxEVT_MENU, &MyFrame::on_toggle_breakpoint, this, ID_TOGGLE_BREAKPOINT);
    Bind(wxEVT_MENU, &MyFrame::on_step_line, this, ID_STEP_LINE);
    Bind(wxEVT_MENU, &MyFrame::on_clear_breakpoints, this, ID_CLEAR_BREAKPOINTS);
    Bind(wxEVT_MENU, &MyFrame::on_read_breakpoints, this, ID_READ_BREAKPOINTS);
    Bind(wxEVT_MENU, &MyFrame::on_goto_current_line, this, ID_GOTO_CURRENT_LINE);
}

CaretProgramLine MyFrame::get_editor_cursor_program_line() {
    return tolvan::get_editor_cursor_program_line(editor->GetValue().utf8_string(), editor->GetInsertionPoint());
}

void MyFrame::on_toggle_breakpoint(wxCommandEvent&) {
    if (virtual_screen_active) {
        play_invalid_key_sound();
        return;
    }
    if (wxWindow::FindFocus() != editor) {
        speak(_("Breakpoints can only be set in the program editor."));
        return;
    }
    // Read once: the text of a long program costs more than the rest of F9.
    const std::string text = editor->GetValue().utf8_string();
    const CaretProgramLine caret = tolvan::get_editor_cursor_program_line(text, editor->GetInsertionPoint());
    if (caret.kind == CaretLineKind::blank) return;
    if (caret.kind == CaretLineKind::nonumber) {
        speak(_("This line has no program line number."));
        return;
    }
    prune_breakpoints(text);
    const std::int64_t line = *caret.line_number;
    if (interpreter->breakpoint_list().contains(line)) {
        interpreter->remove_breakpoint(line);
        speak(line_message("Breakpoint removed at line %s.", line));
    } else {
        interpreter->add_breakpoint(line);
        speak(line_message("Breakpoint added at line %s.", line));
    }
}

void MyFrame::on_step_line(wxCommandEvent&) {
    if (refused_while_busy(*this)) return;
    mode_before_run = active_mode;
    if (interpreter->cont_is_possible) {
        // No thread runs now; the continuation's thread reads the flag.
        interpreter->step_mode = true;
        continue_program();
        return;
    }
    start_in_step_mode = true;
    run_program();
}

void MyFrame::on_clear_breakpoints(wxCommandEvent&) {
    interpreter->clear_breakpoints();
    speak(_("All breakpoints have been removed."));
}

void MyFrame::on_read_breakpoints(wxCommandEvent&) {
    prune_breakpoints();
    speak(breakpoint_list_message(interpreter->breakpoint_list()));
}

void MyFrame::on_goto_current_line(wxCommandEvent&) {
    if (refused_while_busy(*this)) return;
    const std::optional<std::int64_t> stopped = get_stopped_line_number();
    if (!stopped) {
        speak(_("The program is not stopped."));
        return;
    }
    if (!move_editor_to_program_line(*stopped)) {
        speak(line_message("Line %s not found.", *stopped));
        return;
    }
    if (active_mode == "editor") {
        editor->SetFocus();
        post_delayed(10, [this] { announce_editor_current_line(); });
    } else {
        on_set_active_mode("editor");
    }
}

}  // namespace tolvan
