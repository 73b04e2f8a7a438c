// Breakpoints and single step: the check the run loop makes before it starts
// a line, the stop for the debugger, and the debugger state of a program.
#include "engine/interpreter.h"

namespace tolvan {

void TolvanInterpreter::clear_debug_state() {
    {
        std::lock_guard guard(lock);
        breakpoints.clear();
        watched_vars.clear();
        watch_pending.clear();
    }
    step_mode = false;
    debug_skip_next_check = false;
}

std::optional<std::string> TolvanInterpreter::debug_break_reason(std::int64_t line_num) {
    // CONT resumes the stopped line once without stopping there again.
    if (debug_skip_next_check.exchange(false)) return std::nullopt;
    // A line re-entered in the middle (after RETURN, or NEXT looping back to
    // its FOR) is not newly started.
    if (resume_from_cmd_index || last_jump_from_next) return std::nullopt;
    if (step_mode) return std::string("step");
    if (!breakpoints.empty()) {
        std::lock_guard guard(lock);
        if (breakpoints.contains(line_num)) return std::string("breakpoint");
    }
    return std::nullopt;
}

void TolvanInterpreter::debug_stop(const std::string& reason) {
    step_mode = false;
    stop();
    // current_line_idx stays on the line that did not run, so CONT starts there.
    set_termination_reason(reason);
}

void TolvanInterpreter::add_breakpoint(std::int64_t line_num) {
    std::lock_guard guard(lock);
    breakpoints.insert(line_num);
}

void TolvanInterpreter::remove_breakpoint(std::int64_t line_num) {
    std::lock_guard guard(lock);
    breakpoints.erase(line_num);
}

void TolvanInterpreter::clear_breakpoints() {
    std::lock_guard guard(lock);
    breakpoints.clear();
}

void TolvanInterpreter::keep_breakpoints_only(const std::set<std::int64_t>& existing_lines) {
    std::lock_guard guard(lock);
    breakpoints.retain_if([&](std::int64_t line) { return existing_lines.contains(line); });
}

std::set<std::int64_t> TolvanInterpreter::breakpoint_list() const {
    std::lock_guard guard(lock);
    return breakpoints.items();
}

}  // namespace tolvan
