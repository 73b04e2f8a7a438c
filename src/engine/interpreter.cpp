/*
 * Builds the interpreter from its options and holds the small helpers that the rest of the engine
 * leans on: locked access to the termination reason, message output and the nesting limit of
 * evaluations. The reason is shared between threads and so goes through the lock, while the depth
 * count is a plain int that belongs to the running thread.
 */
#include "engine/interpreter.h"

#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

// Members are initialized in the order the class declares them, whatever the order here.
// thermal_sensor is declared before clock, so it copies options.clock before clock moves it away;
// with the declarations swapped it would copy from a moved-from clock.
TolvanInterpreter::TolvanInterpreter(InterpreterOptions options)
    : watch_callback(std::move(options.watch_callback)),
      input_callback(std::move(options.input_callback)),
      output_callback(std::move(options.output_callback)),
      lprint_callback(std::move(options.lprint_callback)),
      tts_queue(options.tts_queue),
      sound_queue(options.sound_queue),
      memory_map(options.memory_map),
      erase_callback(std::move(options.erase_callback)),
      key_callback(std::move(options.key_callback)),
      set_running_state_callback(std::move(options.set_running_state_callback)),
      set_key_echo_callback(std::move(options.set_key_echo_callback)),
      update_editor_callback(std::move(options.update_editor_callback)),
      pause_event(options.pause_event),
      run_program_callback(std::move(options.run_program_callback)),
      continue_program_callback(std::move(options.continue_program_callback)),
      clear_program_callback(std::move(options.clear_program_callback)),
      open_file_dialog_callback(std::move(options.open_file_dialog_callback)),
      load_file_callback(std::move(options.load_file_callback)),
      sync_program_from_editor_callback(std::move(options.sync_program_from_editor_callback)),
      prepare_prompt_callback(std::move(options.prepare_prompt_callback)),
      program_saved_callback(std::move(options.program_saved_callback)),
      confirm_code_page_losses_callback(std::move(options.confirm_code_page_losses_callback)),
      start_from_current_pos_callback(std::move(options.start_from_current_pos_callback)),
      quit_app_callback(std::move(options.quit_app_callback)),
      inp_keyboard_callback(std::move(options.inp_keyboard_callback)),
      prepare_line_edit_callback(std::move(options.prepare_line_edit_callback)),
      thermal_sensor(options.clock),
      clock(std::move(options.clock)) {}

// Returns a copy made under the lock, so the caller's text stays intact when another thread sets a
// new reason.
std::optional<std::string> TolvanInterpreter::get_termination_reason() const {
    std::lock_guard guard(lock);
    return termination_reason_;
}

// The mutex is not recursive: a caller that already holds the lock must not call this.
void TolvanInterpreter::set_termination_reason(std::optional<std::string> reason) {
    std::lock_guard guard(lock);
    termination_reason_ = std::move(reason);
}

// Without an output callback the text is dropped, including the errors run_command reports.
void TolvanInterpreter::output_message(const std::string& text) {
    if (output_callback) output_callback(text, OutputOptions{});
}

TolvanInterpreter::DepthGuard::DepthGuard(TolvanInterpreter& interp) : interp_(interp) {
    // The test precedes the increment because a constructor that throws gets no destructor call.
    // With 256 guards alive the count is 256; the next one throws and leaves it there, and
    // unwinding the others brings it back to 0.
    if (interp_.eval_depth_ >= MAX_EVAL_DEPTH)
        throw BasicRuntimeError(format_message(
            _("Expressions or function calls are nested too deeply (more than %d levels)."),
            std::vector<MessageArg>{static_cast<std::int64_t>(MAX_EVAL_DEPTH)}));
    ++interp_.eval_depth_;
}

}  // namespace tolvan
