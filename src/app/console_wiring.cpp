// The interactive console's host over the frame.
#include <wx/textctrl.h>
#include <wx/window.h>

#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "app/start_boxes_controller.h"
#include "app/window_close.h"
#include "console/console_host.h"
#include "console/interactive_console.h"
#include "console/line_printer.h"
#include "console/output_area.h"
#include "console/program_runs.h"
#include "console/virtual_screen.h"
#include "editor/editor_commands.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"

namespace tolvan {

// Connects the interactive console to the start boxes, the output area, the input line, the runs,
// the editor and the menu, all reached through the frame. A typed line comes in through the input
// hand-off, runs through the program runs or is stored in the editor, and its output goes to the
// output area. Flags such as the active INPUT and the close after stop belong to those parts, not
// to this adapter, so other hosts over the same frame see the same values. The adapter stores a
// reference and touches nothing when it is built.
class ConsoleWiring final : public ConsoleHost {
public:
    explicit ConsoleWiring(MyFrame& frame) : f(frame) {}

    void wait_for_startup_done() override { f.start_boxes().wait_for_startup_done(); }
    std::string startup_action() override { return f.start_boxes().startup_action_of_start(); }
    void wait_for_start_boxes() override { f.start_boxes().wait_for_start_boxes(); }
    double greeting_pause_seconds() override { return f.options_.greeting_pause_seconds; }
    bool is_post_update_restart() override { return f.start_boxes().is_post_update_restart(); }
    bool post_update_speech_guard() override { return f.start_boxes().post_update_speech_guard(); }
    void clear_startup_ready_suppression() override { f.start_boxes().clear_startup_ready_suppression(); }
    bool take_startup_ready_suppression() override { return f.start_boxes().take_startup_ready_suppression(); }
    void greeting_done() override { f.start_boxes().greeting_done(); }
    bool tearing_down() override { return f.closing(); }

    void display_output(const std::string& text, bool nonblocking) override {
        // The console chooses just the text and whether to block; the two middle arguments are the
        // same for everything it displays this way.
        f.output_area().display_output(text, true, 56, nonblocking);
    }
    void simple_append(const std::string& text) override { f.output_area().simple_append(text); }
    void append_message(const std::string& text) override { f.output_area().append_message(text); }
    void queue_message_append(std::string text) override { f.output_area().queue_message_append(std::move(text)); }
    void flush_lprint_buffer() override { f.line_printer().flush_lprint_buffer(); }
    bool virtual_screen_active() override { return f.virtual_screen().active(); }
    void report_cursor_position() override { f.virtual_screen().report_cursor_position(); }

    std::optional<InputHandOff::LoopLine> wait_loop_line() override { return f.input_line().hand_off().wait_loop_line(); }
    void hand_off(const std::string& text, const std::string& phrase) override { f.input_line().hand_off().hand_off(text, phrase); }
    void abort_pending_input() override { f.input_line().hand_off().abort_pending(); }
    // This flag is also read by the window's close, which wakes a waiting INPUT when it is set. A
    // flag left on or off wrongly would therefore affect the close as well.
    bool inline_input_active() override { return f.input_line().inline_input_active().load(); }
    void set_inline_input_active(bool active) override { f.input_line().inline_input_active() = active; }
    bool box_holds_keyboard() override { return f.keyboard().box_holds_keyboard(); }
    bool input_requested() override { return f.input_line().hand_off().input_requested(); }
    bool line_edit_mode() override { return f.input_line().line_edit_mode().load(); }
    void set_line_edit_mode(bool on) override { f.input_line().line_edit_mode() = on; }
    bool prompt_clears() override { return f.input_line().owner().prompt_clears(); }
    void clear_input_field() override { f.input_line().clear_input_field(); }
    void focus_input_field() override { f.input_field->SetFocus(); }
    void put_input_field_template(const std::string& text, long caret) override {
        // ChangeValue sends no text event, so filling in the template is not taken for typing.
        f.input_field->ChangeValue(wxString::FromUTF8(text));
        // Focus first: GTK's entry puts its caret at the end when it takes the focus.
        f.input_field->SetFocus();
        // The caret counts characters of the control, not UTF-8 bytes: "é=1" is four bytes long,
        // but its end is position 3.
        f.input_field->SetInsertionPoint(caret);
    }

    // The mutex itself is handed out, unlocked; locking it and keeping the lock for long enough is
    // up to the caller.
    std::mutex& driver_mutex() override { return f.runs().driver_mutex(); }
    // The value is a momentary reading of an atomic. To act on it without the run changing in
    // between, the caller needs more than this call.
    bool interpreter_is_running() override { return f.runs().interpreter_is_running().load(); }
    bool typed_command_running() override { return f.runs().typed_command_running().load(); }
    void run_typed_command(const std::function<void()>& command) override { f.runs().run_typed_command(command); }
    void run_command(const std::string& text) override { f.runs().run_command(text); }
    void note_typed_line_end(bool line_starts_run) override { f.runs().note_typed_line_end(line_starts_run); }
    // Reading and clearing are one atomic step, so a request is used up by whoever takes it: after
    // set_close_after_stop the first call gives true and the next one false.
    bool take_close_after_stop() override { return f.runs().close_after_stop().exchange(false); }
    // An interpreter must already exist, as the pointer is used without a test.
    bool cont_is_possible() override { return f.runs().interpreter()->cont_is_possible.load(); }

    std::string editor_text() override { return f.editor->GetValue().utf8_string(); }
    // No value differs from an empty text: the first means no text is on record, the second that
    // the recorded text has no characters.
    std::optional<std::string> interpreter_last_loaded_text() override {
        return f.saved_state().interpreter_last_loaded_text();
    }
    void set_editor_mirror(std::string text) override { f.program_sync().set_editor_mirror(std::move(text)); }
    void sync_program_from_editor() override { f.program_sync().sync_program_from_editor(); }
    // The result goes back to the console unchanged, so it can tell whether the editor took the
    // line.
    bool store_typed_line_in_editor(const std::string& typed) override {
        return f.program_sync().store_typed_line_in_editor(typed);
    }
    void focus_editor() override { f.editor->SetFocus(); }
    // FindFocus gives the focused window of this application, or null when there is none, so the
    // answer is false while a dialog's field or another application has the keyboard.
    bool editor_has_focus() override { return wxWindow::FindFocus() == f.editor; }
    void announce_editor_current_line() override { f.editor_commands().announce_editor_current_line(); }
    void report_editor_position() override { f.editor_commands().on_report_position(); }

    void update_menu_state() override { f.menu().update_menu_state(); }
    void quit_app_from_interpreter() override { f.window_close().quit_app_from_interpreter(); }
    // This is an ordinary close request, which the close handler may refuse; the console must be
    // ready to go on afterwards.
    void close_window() override { f.Close(); }

private:
    MyFrame& f;
};

std::unique_ptr<ConsoleHost> make_console_host(MyFrame& frame) { return std::make_unique<ConsoleWiring>(frame); }

// The host is made here and moved into the console's constructor. Building the host reads nothing
// from the frame, so the order in which the frame sets up its other parts does not matter to it.
std::unique_ptr<InteractiveConsole> make_interactive_console(MyFrame& frame) {
    return std::make_unique<InteractiveConsole>(frame, make_console_host(frame));
}

}  // namespace tolvan
