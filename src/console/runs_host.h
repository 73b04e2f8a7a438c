#pragma once
// What program runs need of the other parts of the window: the editor's
// program, the screen, the input field and keyboard, the debugger, the
// mode and the menu. The frame's wiring implements it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "language/basic_line.h"

namespace tolvan {

class RunsHost {
public:
    virtual ~RunsHost() = default;

    // ---- the editor's program
    virtual std::string editor_text() = 0;
    virtual std::optional<std::string> interpreter_last_loaded_text() = 0;
    virtual void set_interpreter_last_loaded_text(std::string text) = 0;
    // The interpreter, just reset, takes these lines (throws when they do not fit).
    virtual void load_editor_program(const std::vector<TolvanBasicLine>& lines) = 0;

    // ---- screen and printer (GUI thread, but display_output_nonblocking)
    // A window message, on a row of its own after a waiting prompt.
    virtual void append_message(const std::string& text) = 0;
    virtual void display_output_nonblocking(const std::string& text) = 0;
    virtual void clear_output_area() = 0;
    virtual void flush_lprint_buffer() = 0;
    virtual bool virtual_screen_active() = 0;

    // ---- the interactive mode
    virtual std::string active_mode() = 0;
    virtual void set_active_mode(const std::string& mode) = 0;
    virtual void prepare_gui_for_conversational_input(bool announce_ready) = 0;
    virtual void reset_to_conversational_mode() = 0;
    virtual void play_invalid_key_sound() = 0;

    // ---- controls, focus and the menu (GUI thread)
    // The input field, the editor and the output area together.
    virtual void enable_controls(bool enabled) = 0;
    virtual void focus_window_keys() = 0;
    virtual void focus_editor() = 0;
    virtual void focus_input_field() = 0;
    // A dialog, a message box or the menu bar's menus have the keyboard.
    virtual bool box_holds_keyboard() = 0;
    virtual void update_menu_state() = 0;
    virtual void close_window() = 0;
    // The after-run action "startup_screen": the start-up menu or catalog.
    virtual void show_startup_screen() = 0;
    // The window has begun to close (no run may start), and its teardown
    // is under way (waits end).
    virtual bool close_started() = 0;
    virtual bool tearing_down() = 0;

    // ---- input field and keyboard
    virtual bool inline_input_active() = 0;
    virtual void set_inline_input_active(bool active) = 0;
    virtual void set_line_edit_mode(bool on) = 0;
    virtual void abort_pending_input() = 0;
    virtual void wake_input() = 0;
    virtual bool input_requested() = 0;
    virtual void clear_input_field() = 0;
    virtual void empty_key_buffer() = 0;
    // A run's end: the keys stored for the program that it never read go
    // to the input field as typed (its lines ended with Enter are handed
    // off, the rest stays in the field).
    virtual void hand_unread_keys_to_input_field() = 0;
    // A run's end in any other place: those keys, and the keys typed on
    // until the user pauses, are dropped and the drop heard.
    virtual void hold_keys_until_heard() = 0;
    // The same for a place that is a box still to come, whose keys are
    // dropped until it opens: a question said before its box shows, or a
    // start-up screen that begins as it opens. `box_wait_over` after the
    // call that would open it: a box that did not come leaves the window
    // as the place.
    virtual void hold_keys_until_question_shown() = 0;
    virtual void hold_keys_until_screen_opens() = 0;
    virtual void box_wait_over() = 0;
    // Arrows and Space are up (a run's start), then the ports published.
    virtual void forget_arrows_and_space() = 0;
    // Every held key is up (a run's end), then the ports published.
    virtual void release_held_keys() = 0;

    // ---- debugger
    virtual void prune_breakpoints() = 0;
    virtual std::optional<std::int64_t> get_stopped_line_number() = 0;
    virtual bool move_editor_to_program_line(std::int64_t line_number) = 0;
};

}  // namespace tolvan
