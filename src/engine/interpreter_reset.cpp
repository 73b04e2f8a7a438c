/*
 * Two depths of clearing interpreter state: reset() also discards the program, its functions and
 * the port state, while soft_reset() keeps those along with data_values and only rewinds
 * data_pointer.
 */
#include "engine/interpreter.h"

namespace tolvan {

void TolvanInterpreter::reset() {
    clear_variables();
    program_lines.clear();

    current_line_idx = 0;
    data_pointer = 0;
    data_values.clear();
    return_stack.clear();

    then_context.reset();
    then_context_stack.clear();
    for_loop_stack.clear();
    user_functions.clear();

    sound_length = 4;
    sound_shape = 0;

    last_jump_from_next = false;
    // A leftover index would make the next executed line skip statements: STOP at index 1 stores
    // 2, so that line would begin at its third.
    resume_from_cmd_index.reset();
    is_running_ = false;

    step_mode = false;
    debug_skip_next_check = false;
    {
        std::lock_guard guard(lock);
        watch_pending.clear();  // dropped without an announcement
    }

    output_mode = 0;
    pending_print_separator.reset();
    pending_lprint_separator.reset();
    current_lprint_col = 0;

    cont_is_possible = false;
    set_termination_reason(std::nullopt);

    current_print_col = 0;
    current_print_row = 0;
    pitch_period = 56;
    external_interrupt = false;
    last_rnd_value.reset();

    // Values written by OUT take precedence over the latch for ports 0x91 to 0x97; with both gone,
    // INP reads the current time there.
    port_state.clear();
    rtc_latch.reset();

    program_ram_valid = false;
    program_ram_dirty = false;
    program_ram_end_exclusive.reset();

    on_error_goto_line.reset();
    last_extended_string_var_name.reset();
}

void TolvanInterpreter::soft_reset() {
    clear_variables();
    // GOSUB records hold the for_loop_stack depth at the call, so both stacks are emptied
    // together.
    return_stack.clear();
    then_context_stack.clear();
    for_loop_stack.clear();

    data_pointer = 0;
    then_context.reset();
    cont_is_possible = false;

    pending_print_separator.reset();
    pending_lprint_separator.reset();
    current_lprint_col = 0;

    current_print_col = 0;
    current_print_row = 0;
    pitch_period = 56;

    last_rnd_value.reset();
    on_error_goto_line.reset();
    last_extended_string_var_name.reset();
}

}  // namespace tolvan
