// What the window hands the interpreter: its callbacks and queues (the
// runs controller adds its pause event and memory map). The callbacks run
// on the interpreter's thread; whatever they do to the controls, they post.
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "engine/interpreter.h"
#include "language/memory_map.h"
#include "app/window_close.h"
#include "console/line_printer.h"
#include "console/output_area.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "editor/program_loading.h"
#include "editor/program_saving.h"
#include "editor/program_sync.h"

namespace tolvan {

// The lambdas capture the frame itself, so it must outlive every interpreter given these options.
// They look up members such as output_area_ when called, not when wired, so those parts may be
// created after this runs, but before the interpreter makes its first callback.
InterpreterOptions MyFrame::interpreter_wiring() {
    InterpreterOptions o;
    o.output_callback = [this](const std::string& text, const OutputOptions& opt) {
        output_area_->display_program_output(text, opt);
    };
    // This is assigned now, unlike the members used inside the lambdas, so tts_queue must already
    // be set up. The sound queue goes by address, and the Braille handler is given that same
    // queue.
    o.tts_queue = tts_queue;
    o.sound_queue = &sound_queue;
    o.erase_callback = [this] { output_area_->erase_output(); };
    o.update_editor_callback = [this] { program_sync_->update_editor_display(); };
    o.clear_program_callback = [this] { program_sync_->clear_program_display(); };
    o.sync_program_from_editor_callback = [this] { program_sync_->sync_program_from_editor(); };
    o.quit_app_callback = [this] {
        // The console is asked first; the window is closed from here only when it answers false.
        if (!console_->quit_after_typed_line()) window_close_->quit_app_from_interpreter();
    };
    o.lprint_callback = [this](const std::string& text, bool add_newline) {
        line_printer_->append_lprint_output(text, add_newline);
    };
    // Watch texts go through announce(), so they are dropped while there are no front-ends.
    o.watch_callback = [this](const std::string& text) { announce(text); };
    o.set_running_state_callback = [this](bool running, const std::optional<std::string>& reason) {
        runs_->set_interpreter_running_state(running, reason);
    };
    o.run_program_callback = [this](std::optional<std::int64_t> start_line) {
        runs_->trigger_run_from_thread(start_line);
    };
    o.continue_program_callback = [this] { runs_->continue_program(); };
    o.start_from_current_pos_callback = [this] { runs_->start_execution_from_current_pos(); };
    // The interpreter gets the typed values as the return value, so its thread is held here until
    // get_user_input() returns.
    o.input_callback = [this](const auto& prompt, const auto& vars) { return input_line_->get_user_input(prompt, vars); };
    o.prepare_line_edit_callback = [this](const std::string& line_text) { input_line_->prepare_gui_for_line_edit(line_text); };
    // This reads the keyboard object on the interpreter's thread, while key events reach the same
    // object on the window's thread. State used by both sides needs to be synchronised.
    o.key_callback = [this] { return keyboard_->get_key_buffer(); };
    o.inp_keyboard_callback = [this](std::int64_t port) { return keyboard_->get_inp_keyboard_state(port); };
    o.load_file_callback = [this](const std::string& filename) { program_loading_->handle_load_command(filename); };
    o.open_file_dialog_callback = [this] { program_loading_->trigger_load_file_dialog(); };
    o.program_saved_callback = [this](const std::string& path) { program_saving_->on_program_saved_from_command(path); };
    o.confirm_code_page_losses_callback = [this](const std::string& described) {
        // The answer must be returned, because the interpreter's save depends on it.
        return program_saving_->confirm_code_page_losses_from_command(described);
    };
    return o;
}

}  // namespace tolvan
