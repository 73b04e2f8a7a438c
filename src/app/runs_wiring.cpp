// The program runs' host over the frame, and the frame's forwards to the
// runs controller for callers not yet moved to it.
#include <mutex>

#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "console/program_runs.h"
#include "console/run_threads.h"
#include "console/runs_host.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"

namespace tolvan {

class RunsWiring final : public RunsHost {
public:
    explicit RunsWiring(MyFrame& frame) : f(frame) {}

    std::string editor_text() override { return f.editor->GetValue().utf8_string(); }
    std::optional<std::string> interpreter_last_loaded_text() override {
        return f.saved_state().interpreter_last_loaded_text();
    }
    void set_interpreter_last_loaded_text(std::string text) override {
        f.saved_state().set_interpreter_last_loaded_text(std::move(text));
    }
    void load_editor_program(const std::vector<TolvanBasicLine>& lines) override {
        f.program_sync().load_editor_program(lines);
    }

    void simple_append(const std::string& text) override { f.simple_append(text); }
    void display_output_nonblocking(const std::string& text) override { f.display_output(text, true, 56, true); }
    void clear_output_area() override { f.clear_output_area(); }
    void flush_lprint_buffer() override { f.flush_lprint_buffer(); }
    bool virtual_screen_active() override { return f.virtual_screen_active.load(); }

    std::string active_mode() override { return f.console().active_mode(); }
    void set_active_mode(const std::string& mode) override { f.console().set_active_mode(mode); }
    std::string mode_before_run() override { return f.mode_before_run; }
    void set_mode_before_run(const std::string& mode) override { f.mode_before_run = mode; }
    void prepare_gui_for_conversational_input(bool announce_ready) override {
        f.console().prepare_gui_for_conversational_input(announce_ready);
    }
    void reset_to_conversational_mode() override { f.console().reset_to_conversational_mode(); }
    void play_invalid_key_sound() override { f.console().play_invalid_key_sound(); }

    void enable_controls(bool enabled) override {
        f.input_field->Enable(enabled);
        f.editor->Enable(enabled);
        f.output_text->Enable(enabled);
    }
    void focus_window_keys() override { f.focus_window_keys(); }
    void focus_editor() override { f.editor->SetFocus(); }
    void focus_input_field() override { f.input_field->SetFocus(); }
    void update_menu_state() override { f.menu().update_menu_state(); }
    void close_window() override { f.Close(); }
    bool close_started() override { return f.tts_thread_stop_event && f.tts_thread_stop_event->is_set(); }
    bool tearing_down() override { return f.closing(); }

    bool inline_input_active() override { return f.inline_input_active.load(); }
    void set_inline_input_active(bool active) override { f.inline_input_active = active; }
    void set_line_edit_mode(bool on) override { f.line_edit_mode = on; }
    void abort_pending_input() override { f.input_hand_off.abort_pending(); }
    void wake_input() override { f.input_hand_off.wake_input(); }
    bool input_requested() override { return f.input_hand_off.input_requested(); }
    void clear_input_field() override { f.clear_input_field(); }
    void empty_key_buffer() override {
        std::lock_guard lock(f.key_buffer_lock);
        f.last_key_pressed.clear();
    }
    void forget_arrows_and_space() override {
        f.pressed_arrows.clear();
        f.space_is_down = false;
        f.publish_held_keys();
    }
    void release_held_keys() override {
        f.shift_is_down = false;
        f.held_action_keys.clear();
        f.space_is_down = false;
        f.pressed_arrows.clear();
        f.active_braille_keys.clear();
        f.publish_held_keys();
    }

    void prune_breakpoints() override { f.prune_breakpoints(); }
    std::optional<std::int64_t> get_stopped_line_number() override { return f.get_stopped_line_number(); }
    bool move_editor_to_program_line(std::int64_t line_number) override {
        return f.move_editor_to_program_line(line_number);
    }

private:
    MyFrame& f;
};

std::unique_ptr<RunsHost> make_runs_host(MyFrame& frame) { return std::make_unique<RunsWiring>(frame); }

std::unique_ptr<ProgramRuns> make_program_runs(MyFrame& frame) {
    return std::make_unique<ProgramRuns>(frame, make_runs_host(frame));
}

// ---- forwards: ProgramRuns
void join_interpreter_thread(MyFrame& frame) { frame.runs().join_run_thread(); }

void MyFrame::bind_run_commands() {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { runs().run_program(); }, run_item->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { runs().on_interrupt_program(); }, interrupt_item->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { runs().on_pause_program(); }, pause_item->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { runs().on_clear_memory(); }, clear_memory_item->GetId());
}
void MyFrame::run_program(std::optional<std::int64_t> start_line) { runs().run_program(start_line); }
void MyFrame::trigger_run_from_thread(std::optional<std::int64_t> start_line) { runs().trigger_run_from_thread(start_line); }
void MyFrame::continue_program() { runs().continue_program(); }
void MyFrame::start_execution_from_current_pos() { runs().start_execution_from_current_pos(); }
void MyFrame::on_interrupt_program() { runs().on_interrupt_program(); }
void MyFrame::on_pause_program() { runs().on_pause_program(); }
void MyFrame::on_resume_program() { runs().on_resume_program(); }
void MyFrame::on_clear_memory() { runs().on_clear_memory(); }
void MyFrame::set_interpreter_running_state(bool is_running, std::optional<std::string> reason) {
    runs().set_interpreter_running_state(is_running, std::move(reason));
}
void MyFrame::set_interpreter_running_state_on_main_thread(bool state, std::optional<std::string> reason) {
    runs().set_interpreter_running_state_on_main_thread(state, std::move(reason));
}
bool MyFrame::interpreter_busy() const { return runs_->interpreter_busy(); }
std::unique_lock<std::mutex> MyFrame::take_interpreter_for_load() { return runs().take_interpreter_for_load(); }

}  // namespace tolvan
