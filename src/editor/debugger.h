#pragma once
// The Debug menu's commands: breakpoints, single step, the variable list
// and the program check; where a stopped program stands and the editor's
// caret on a program line. The breakpoint set belongs to the interpreter and
// is only read and changed through its locked operations: a running program
// checks it before every line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/debugger_host.h"
#include "dialogs/logic/line_entry.h"
#include "editor/logic/caret_program_line.h"

class wxTextCtrl;

namespace tolvan {

class WindowServices;

class Debugger {
public:
    Debugger(WindowServices& window, std::unique_ptr<DebuggerHost> host, wxTextCtrl& editor);
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // ---- the Debug menu (GUI thread)
    void on_toggle_breakpoint();
    void on_step_line();
    void on_clear_breakpoints();
    void on_read_breakpoints();
    void on_goto_current_line();
    // The variable list, reopened after each value edit (variable_list_command.cpp).
    void on_show_variable_list();
    // The static check of the editor's program (program_check_command.cpp).
    void on_check_program();

    // The program line of the editor row under the caret.
    CaretProgramLine get_editor_cursor_program_line();
    // GUI thread: breakpoints on lines the editor no longer has are dropped.
    void prune_breakpoints();
    // The same for a text just read from the editor (reading a long one costs).
    void prune_breakpoints(const std::string& editor_text);
    // The line a program stopped before; none while it runs or cannot go on.
    std::optional<std::int64_t> get_stopped_line_number();
    // False when no editor row carries the number (nothing moves then).
    bool move_editor_to_program_line(std::int64_t line_number);

private:
    // The first two refusals of Ctrl+F4 and Ctrl+Shift+G: the virtual
    // screen, then a program that runs. True when refused.
    bool refused_while_busy();
    // The focus back to the current mode's field; the mode said 50 ms later.
    void return_from_list();
    // One variable or element; the message the list says first, if any.
    std::optional<std::string> edit_variable_value(const std::string& key, const std::string& kind);
    // The entered text, or none when the dialog was cancelled.
    std::optional<std::string> ask_variable_input(const std::string& prompt, const std::string& initial_text,
                                                  LineEntryValidator validator);

    WindowServices& window_;
    std::unique_ptr<DebuggerHost> host_;
    wxTextCtrl& editor_;
};

}  // namespace tolvan
