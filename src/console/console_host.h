#pragma once
// What the interactive console needs of the other parts of the window: the
// start-up, the screen, the input field, the runs, the editor and the menu.
// The frame's wiring implements it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "window/logic/input_hand_off.h"

namespace tolvan {

class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;

    // ---- the start (loop thread)
    virtual void wait_for_startup_done() = 0;
    // The start-up action this start began with.
    virtual std::string startup_action() = 0;
    virtual void wait_for_start_boxes() = 0;
    virtual double greeting_pause_seconds() = 0;
    virtual bool is_post_update_restart() = 0;
    virtual bool post_update_speech_guard() = 0;
    virtual void clear_startup_ready_suppression() = 0;
    // True once after a start that holds its "Ready" back.
    virtual bool take_startup_ready_suppression() = 0;
    virtual void greeting_done() = 0;
    // The window's teardown is under way.
    virtual bool tearing_down() = 0;

    // ---- screen and printer
    virtual void display_output(const std::string& text, bool nonblocking) = 0;
    // A typed line's echo (GUI thread).
    virtual void simple_append(const std::string& text) = 0;
    // A window message, on a row of its own after a waiting prompt: at once
    // on the GUI thread, queued from any thread.
    virtual void append_message(const std::string& text) = 0;
    virtual void queue_message_append(std::string text) = 0;
    virtual void flush_lprint_buffer() = 0;
    virtual bool virtual_screen_active() = 0;
    virtual void report_cursor_position() = 0;

    // ---- input field and the hand-off of typed lines
    virtual std::optional<InputHandOff::LoopLine> wait_loop_line() = 0;
    virtual void hand_off(const std::string& text, const std::string& phrase) = 0;
    virtual void abort_pending_input() = 0;
    virtual bool inline_input_active() = 0;
    virtual void set_inline_input_active(bool active) = 0;
    // A program's INPUT is waiting for its line (or about to).
    virtual bool input_requested() = 0;
    virtual bool line_edit_mode() = 0;
    virtual void set_line_edit_mode(bool on) = 0;
    virtual bool prompt_clears() = 0;
    virtual void clear_input_field() = 0;
    virtual void focus_input_field() = 0;
    // A dialog, a message box or the menu bar's menus have the keyboard.
    virtual bool box_holds_keyboard() = 0;
    // The field holds `text` and the keyboard, its caret at `caret`.
    virtual void put_input_field_template(const std::string& text, long caret) = 0;

    // ---- program runs
    virtual std::mutex& driver_mutex() = 0;
    virtual bool interpreter_is_running() = 0;
    virtual bool typed_command_running() = 0;
    virtual void run_typed_command(const std::function<void()>& command) = 0;
    virtual void run_command(const std::string& text) = 0;
    virtual void note_typed_line_end(bool line_starts_run) = 0;
    // True (and cleared) when a close came while the line ran.
    virtual bool take_close_after_stop() = 0;
    virtual bool cont_is_possible() = 0;

    // ---- editor
    virtual std::string editor_text() = 0;
    virtual std::optional<std::string> interpreter_last_loaded_text() = 0;
    virtual void set_editor_mirror(std::string text) = 0;
    virtual void sync_program_from_editor() = 0;
    virtual bool store_typed_line_in_editor(const std::string& typed) = 0;
    virtual void focus_editor() = 0;
    virtual bool editor_has_focus() = 0;
    virtual void announce_editor_current_line() = 0;
    virtual void report_editor_position() = 0;

    // ---- window
    virtual void update_menu_state() = 0;
    virtual void quit_app_from_interpreter() = 0;
    virtual void close_window() = 0;
};

}  // namespace tolvan
