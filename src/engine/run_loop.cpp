// The run loop: runs the stored program line by line in paced chunks,
// turns statement errors into the dialect's error message or a jump to the
// ON ERROR GOTO line, and reports the start and end of every run. stop()
// and resume_execution() end and continue runs.
#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/interpreter.h"
#include "engine/run_pacing.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

using Clock = std::chrono::steady_clock;

const std::chrono::nanoseconds CHUNK_DURATION = std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::duration<double>(TolvanInterpreter::TARGET_SECONDS_PER_CHUNK));

std::string error_text(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return exception_text(e);
    } catch (...) {
        return _("Unknown error.");
    }
}

bool is_shutdown(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BasicShutdown&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// ---- the executing thread ----

TolvanInterpreter::ExecutionScope::ExecutionScope(TolvanInterpreter& interp) : interp_(interp) {
    std::lock_guard guard(interp_.lock);
    if (interp_.execution_depth_ == 0) {
        interp_.executing_thread_ = std::this_thread::get_id();
        outermost_ = true;
    }
    ++interp_.execution_depth_;
}

TolvanInterpreter::ExecutionScope::~ExecutionScope() {
    {
        std::lock_guard guard(interp_.lock);
        --interp_.execution_depth_;
        if (outermost_) interp_.executing_thread_ = std::thread::id();
    }
    if (outermost_) interp_.apply_pending_stop_cleanup();
}

void TolvanInterpreter::apply_stop_cleanup_now() {
    stop_cleanup_pending_.store(false, std::memory_order_release);
    then_context.reset();
    then_context_stack.clear();
    last_jump_from_next = false;
    resume_from_cmd_index.reset();
}

void TolvanInterpreter::stop() {
    external_interrupt = true;
    set_termination_reason(std::string("interrupted"));
    is_running_ = false;
    cont_is_possible = true;
    if (pause_event) {
        try {
            pause_event->set();
        } catch (...) {
        }
    }
    bool here = true;
    {
        std::lock_guard guard(lock);
        if (execution_depth_ > 0 && executing_thread_ != std::this_thread::get_id()) {
            // Another thread is executing statements: it clears its own
            // contexts and markers at its next statement boundary.
            stop_cleanup_pending_.store(true, std::memory_order_release);
            here = false;
        }
    }
    if (here) apply_stop_cleanup_now();
}

bool TolvanInterpreter::resume_execution() {
    cont_is_possible = false;
    set_termination_reason(std::nullopt);
    debug_skip_next_check = true;
    return run_execution_loop();
}

void TolvanInterpreter::run_program(const std::vector<TolvanBasicLine>& lines) {
    reset();
    load_program(lines);
    current_line_idx = 0;
    run_execution_loop();
}

// ---- the loop ----

bool TolvanInterpreter::run_execution_loop() {
    ExecutionScope scope(*this);
    apply_pending_stop_cleanup();

    std::vector<std::int64_t> sorted_line_numbers;
    std::vector<RunLine> run_lines;
    sorted_line_numbers.reserve(program_lines.size());
    run_lines.reserve(program_lines.size());
    for (const auto& entry : program_lines) {
        sorted_line_numbers.push_back(entry.first);
        run_lines.push_back(RunLine{&entry.second, program_change_count_});
    }
    if (sorted_line_numbers.empty()) return false;

    const auto count = static_cast<std::int64_t>(sorted_line_numbers.size());
    if (current_line_idx && *current_line_idx >= count && is_running) {
        output_message(_("Error: Target line does not exist."));
        return false;
    }

    struct LoopActive {
        std::atomic<int>& depth;
        explicit LoopActive(std::atomic<int>& d) : depth(d) { ++depth; }
        ~LoopActive() { --depth; }
    } loop_active(run_loop_depth);

    set_termination_reason(std::nullopt);
    cont_is_possible = false;
    is_running_ = true;

    try {
        // Inside the protected part: a failing start report still ends the
        // run, so the run flag never stays set.
        if (set_running_state_callback) set_running_state_callback(true, std::nullopt);
        run_main_loop(sorted_line_numbers, run_lines);
    } catch (...) {
        end_run_steps(true);
        throw;
    }
    end_run_steps(false);
    return true;
}

void TolvanInterpreter::run_main_loop(const std::vector<std::int64_t>& sorted_line_numbers,
                                      std::vector<RunLine>& run_lines) {
    const auto count = static_cast<std::int64_t>(sorted_line_numbers.size());
    auto line_ahead = [&] { return current_line_idx && *current_line_idx >= 0 && *current_line_idx < count; };
    // The line at a position, looked up in program_lines again after a
    // statement that may have changed the program; none when the program no
    // longer holds it (a POKE into the image can unlink a line).
    auto line_at = [&](std::size_t position) -> const TolvanBasicLine* {
        RunLine& slot = run_lines[position];
        if (slot.looked_up_at != program_change_count_) {
            const auto it = program_lines.find(sorted_line_numbers[position]);
            slot.line = it == program_lines.end() ? nullptr : &it->second;
            slot.looked_up_at = program_change_count_;
        }
        return slot.line;
    };

    // What the error steps do with an error of a step. Returns after the
    // state is set; the caller leaves the chunk.
    auto handle_step_error = [&](const std::exception_ptr& error, bool then_step) {
        if (is_shutdown(error)) {
            set_termination_reason(std::string("ended"));
            is_running_ = false;
            if (quit_app_callback) quit_app_callback();
            return;
        }
        if (on_error_goto_line && program_lines.count(*on_error_goto_line)) {
            auto it = std::lower_bound(sorted_line_numbers.begin(), sorted_line_numbers.end(), *on_error_goto_line);
            if (it != sorted_line_numbers.end() && *it == *on_error_goto_line) {
                current_line_idx = static_cast<std::int64_t>(it - sorted_line_numbers.begin());
                then_context.reset();
                then_context_stack.clear();
                return;
            }
        }
        cont_is_possible = false;
        std::string line_text = "?";
        if (then_step) {
            if (then_context) {
                if (then_context->line && then_context->line->line_number)
                    line_text = std::to_string(*then_context->line->line_number);
            } else {
                line_text = _("in THEN/ELSE block");
            }
        } else if (line_ahead()) {
            line_text = std::to_string(sorted_line_numbers[static_cast<std::size_t>(*current_line_idx)]);
        }
        output_message(format_message(_("ERROR on line %(line_num)s: %(err_msg)s"),
                                      NamedArgs{{"line_num", line_text}, {"err_msg", error_text(error)}}));
        set_termination_reason(std::string("error"));
        is_running_ = false;
    };

    RunPacer pacer(CHUNK_DURATION);
    while (line_ahead() && is_running_) {
        apply_pending_stop_cleanup();
        if (!watch_pending.empty()) flush_watch(pause_event != nullptr && !pause_event->is_set());
        if (pause_event) {
            // Typed line edits may come in while the run is paused.
            if (!pause_event->wait_for(std::chrono::nanoseconds(0))) {
                pause_event->wait();
                ++program_change_count_;
            }
            if (!is_running_) break;
        }

        const bool paced = run_pacing_enabled.load(std::memory_order_relaxed);
        const Clock::time_point start_time = paced || chunk_observer ? Clock::now() : Clock::time_point();
        if (paced) pacer.chunk_started(start_time);
        int steps_run = 0;
        for (int step = 0; step < CHUNK_SIZE; ++step) {
            if (!line_ahead() || !is_running_) break;
            apply_pending_stop_cleanup();
            if (then_context) {
                ++steps_run;
                // A THEN statement may change the program too; telling which
                // costs more than looking the next lines up again.
                ++program_change_count_;
                try {
                    const bool jump_or_context_switch = execute_next_then_command(sorted_line_numbers);
                    if (!then_context && !jump_or_context_switch && is_running_ && current_line_idx)
                        ++*current_line_idx;
                } catch (...) {
                    handle_step_error(std::current_exception(), true);
                    break;
                }
                continue;
            }

            const std::int64_t line_num = sorted_line_numbers[static_cast<std::size_t>(*current_line_idx)];
            if (!breakpoints.empty() || step_mode || debug_skip_next_check) {
                if (std::optional<std::string> reason = debug_break_reason(line_num)) {
                    debug_stop(*reason);
                    break;
                }
            }
            const TolvanBasicLine* line = line_at(static_cast<std::size_t>(*current_line_idx));
            ++steps_run;
            try {
                // A line gone from the program is reached like a missing jump
                // target: the error steps report it (or ON ERROR GOTO takes it).
                if (!line)
                    throw ValueError(format_message(_("Line %s does not exist."), std::vector<MessageArg>{line_num}));
                const bool jump_or_context_switch = execute_single_line_commands(*line, sorted_line_numbers);
                if (!jump_or_context_switch && !then_context && is_running_ && current_line_idx)
                    ++*current_line_idx;
            } catch (...) {
                handle_step_error(std::current_exception(), false);
                break;
            }
        }

        if (chunk_observer) chunk_observer(start_time, steps_run);
        // A run about to end has nothing to wait for.
        if (paced && is_running_ && line_ahead()) pacer.chunk_ended();
    }
}

void TolvanInterpreter::end_run_steps(bool after_failure) {
    {
        // A loop left by a failure outside the steps ends as "ended" too.
        std::lock_guard guard(lock);
        if (!termination_reason_ && (is_running_ || after_failure)) termination_reason_ = std::string("ended");
    }
    is_running_ = false;
    step_mode = false;
    debug_skip_next_check = false;
    flush_watch(true);
    if (set_running_state_callback) set_running_state_callback(false, get_termination_reason());
}

}  // namespace tolvan
