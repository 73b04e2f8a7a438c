// The program runs' host over the frame.
#include <mutex>

#include <wx/textctrl.h>

#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "app/start_boxes_controller.h"
#include "console/interactive_console.h"
#include "console/line_printer.h"
#include "console/output_area.h"
#include "console/program_runs.h"
#include "console/runs_host.h"
#include "console/virtual_screen.h"
#include "editor/debugger.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"

namespace tolvan {

// Gives the program runs their view of the window by forwarding each request to the editor, the
// output area, the console modes, the input line, the keyboard or the debugger. It stores only a
// reference to the frame, which must outlive it, and looks up the controller anew on each call.
// Flags of the input line are read and written in place, so both sides see one value. The
// factories below hand the adapter to the runs object, which then calls back through it.
class RunsWiring final : public RunsHost {
public:
    explicit RunsWiring(MyFrame& frame) : f(frame) {}

    std::string editor_text() override { return f.editor->GetValue().utf8_string(); }
    // An empty optional is distinct from an empty string here, so a caller can tell that no text
    // is recorded from a recorded text that is blank.
    std::optional<std::string> interpreter_last_loaded_text() override {
        return f.saved_state().interpreter_last_loaded_text();
    }
    void set_interpreter_last_loaded_text(std::string text) override {
        f.saved_state().set_interpreter_last_loaded_text(std::move(text));
    }
    void load_editor_program(const std::vector<TolvanBasicLine>& lines) override {
        f.program_sync().load_editor_program(lines);
    }

    void append_message(const std::string& text) override { f.output_area().append_message(text); }
    void display_output_nonblocking(const std::string& text) override {
        // The arguments after the text are the added newline, the pitch of 56 and the nonblocking
        // flag. No completion callback is passed, so the caller gets no signal when the output is
        // done.
        f.output_area().display_output(text, true, 56, true);
    }
    void clear_output_area() override { f.output_area().clear_output_area(); }
    void flush_lprint_buffer() override { f.line_printer().flush_lprint_buffer(); }
    bool virtual_screen_active() override { return f.virtual_screen().active(); }
    bool box_holds_keyboard() override { return f.keyboard().box_holds_keyboard(); }

    std::string active_mode() override { return f.console().active_mode(); }
    void set_active_mode(const std::string& mode) override { f.console().set_active_mode(mode); }
    void prepare_gui_for_conversational_input(bool announce_ready) override {
        f.console().prepare_gui_for_conversational_input(announce_ready);
    }
    void reset_to_conversational_mode() override { f.console().reset_to_conversational_mode(); }
    void play_invalid_key_sound() override { f.console().play_invalid_key_sound(); }

    // The three text controls are switched together, so a caller that disables them must pass true
    // later to make them all usable again.
    void enable_controls(bool enabled) override {
        f.input_field->Enable(enabled);
        f.editor->Enable(enabled);
        f.output_text->Enable(enabled);
    }
    void focus_window_keys() override { f.focus_window_keys(); }
    void focus_editor() override { f.editor->SetFocus(); }
    void focus_input_field() override { f.input_field->SetFocus(); }
    void update_menu_state() override { f.menu().update_menu_state(); }
    // Close() without force sends a close event that can be vetoed, so a return from here does not
    // mean that the window is going. While a program runs, the frame's close handling only stops
    // it and refuses that request.
    void close_window() override { f.Close(); }
    // Runs the menu or catalog command directly in this call instead of posting it, unlike the
    // action posted at the start of the window.
    void show_startup_screen() override { f.start_boxes().run_startup_action(); }
    // False as long as the stop event does not exist; after that it follows the event. It is a
    // separate signal from the frame's own closing flag, which tearing_down reads.
    bool close_started() override { return f.tts_thread_stop_event && f.tts_thread_stop_event->is_set(); }
    bool tearing_down() override { return f.closing(); }

    bool inline_input_active() override { return f.input_line().inline_input_active().load(); }
    // Assigns through the reference that the input line hands out, so the change reaches the same
    // flag that inline_input_active loads.
    void set_inline_input_active(bool active) override { f.input_line().inline_input_active() = active; }
    void set_line_edit_mode(bool on) override { f.input_line().line_edit_mode() = on; }
    void abort_pending_input() override { f.input_line().hand_off().abort_pending(); }
    void wake_input() override { f.input_line().hand_off().wake_input(); }
    bool input_requested() override { return f.input_line().hand_off().input_requested(); }
    void clear_input_field() override { f.input_line().clear_input_field(); }
    void empty_key_buffer() override { f.keyboard().clear_key_buffer(); }
    void hand_unread_keys_to_input_field() override {
        // The unread keys are taken from the keyboard first, converted by keys_typed_ahead, and
        // only the result goes to the input line.
        f.input_line().take_keys_typed_ahead(keys_typed_ahead(f.keyboard().take_unread_keys()));
    }
    void hold_keys_until_heard() override { f.keyboard().hold_keys_until_heard(); }
    // Same hold as hold_keys_until_heard, but with the box kind that has its words first; the next
    // method uses the kind whose words follow the opening.
    void hold_keys_until_question_shown() override {
        f.keyboard().hold_keys_until_heard(KeyGate::Box::words_first);
    }
    void hold_keys_until_screen_opens() override {
        f.keyboard().hold_keys_until_heard(KeyGate::Box::words_after_open);
    }
    void box_wait_over() override { f.keyboard().box_wait_over(); }
    void forget_arrows_and_space() override {
        // Release comes before publish, so that what is published is the state without these keys.
        // In the opposite order the published state would still show them as held.
        f.keyboard().release_arrows_and_space();
        f.keyboard().publish_held_keys();
    }
    void release_held_keys() override {
        // The same order as above, here for the held keys in general instead of the arrows and
        // space alone.
        f.keyboard().release_held_keys();
        f.keyboard().publish_held_keys();
    }

    void prune_breakpoints() override { f.debugger().prune_breakpoints(); }
    std::optional<std::int64_t> get_stopped_line_number() override { return f.debugger().get_stopped_line_number(); }
    bool move_editor_to_program_line(std::int64_t line_number) override {
        return f.debugger().move_editor_to_program_line(line_number);
    }

private:
    // Not owned. The runs object that holds this adapter is itself built from the same frame.
    MyFrame& f;
};

std::unique_ptr<RunsHost> make_runs_host(MyFrame& frame) { return std::make_unique<RunsWiring>(frame); }

// The host is created first and its ownership moves into the new ProgramRuns, so the adapter lives
// as long as that object keeps it. The frame is passed a second time because the runs also take it
// directly.
std::unique_ptr<ProgramRuns> make_program_runs(MyFrame& frame) {
    return std::make_unique<ProgramRuns>(frame, make_runs_host(frame));
}

}  // namespace tolvan
