// One line typed in conversational mode: a numbered line edits the stored
// program, anything else runs at once. RUN, CONT, END and STOP typed as the
// first word are handled here; GOTO and GOSUB hand the run on to a thread
// that the window starts.
//
// A typed line runs to its end on the calling thread, including the THEN
// part of a typed IF and a FOR ... NEXT within the line. While a stopped
// program can be continued, typed lines leave its continuation (position,
// markers, FOR and GOSUB stacks) as they found it; changing the program
// makes CONT impossible.
#include <exception>
#include <string>
#include <vector>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/basic_line.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// What a stopped program needs for CONT.
struct Continuation {
    std::optional<std::int64_t> current_line_idx;
    std::optional<std::int64_t> resume_from_cmd_index;
    bool last_jump_from_next = false;
    std::vector<ForRecord> for_loop_stack;
    std::vector<ReturnRecord> return_stack;
    std::optional<std::string> termination_reason;
    std::optional<ThenContext> then_context;
    std::vector<ThenContext> then_context_stack;

    static Continuation of(const TolvanInterpreter& in) {
        return {in.current_line_idx, in.resume_from_cmd_index, in.last_jump_from_next, in.for_loop_stack,
                in.return_stack,     in.get_termination_reason(), in.then_context,    in.then_context_stack};
    }
    void restore(TolvanInterpreter& in) {
        in.then_context = std::move(then_context);
        in.then_context_stack = std::move(then_context_stack);
        in.current_line_idx = current_line_idx;
        in.resume_from_cmd_index = resume_from_cmd_index;
        in.last_jump_from_next = last_jump_from_next;
        in.for_loop_stack = std::move(for_loop_stack);
        in.return_stack = std::move(return_stack);
        in.set_termination_reason(std::move(termination_reason));
    }
};

enum class HandOver { None, Thread, HereLoop };

}  // namespace

void TolvanInterpreter::run_command(std::string_view command_str) {
    const std::string stripped(strip_space(command_str));
    if (stripped.empty()) return;
    std::vector<TolvanBasicLine> lines = text_to_lines(stripped);
    if (lines.empty()) {
        output_message(format_message(_("Syntax Error: %s"), std::vector<MessageArg>{stripped}));
        return;
    }
    TolvanBasicLine& line_obj = lines.front();

    // ---- a numbered line edits the program ----
    if (line_obj.line_number) {
        const std::int64_t number = *line_obj.line_number;
        // The program image and .bas files hold line numbers in 16 bits.
        if (number < 0 || number > 65535) {
            output_message(_("Invalid line number."));
            return;
        }
        if (line_obj.tokens.empty())
            program_lines.erase(number);
        else
            program_lines.insert_or_assign(number, std::move(line_obj));
        cont_is_possible = false;
        sync_program_to_memory_map();
        if (update_editor_callback) update_editor_callback();
        return;
    }

    // ---- an immediate command ----
    const std::string first_word = line_obj.tokens.empty() ? std::string() : upper_word(token_to_text(line_obj.tokens[0]));
    const bool was_continuable = cont_is_possible;
    std::optional<Continuation> saved;
    if (was_continuable && first_word != "CONT") saved = Continuation::of(*this);
    if (first_word != "CONT") {
        resume_from_cmd_index = 0;
        last_jump_from_next = false;
        // A THEN part left behind by a run that failed inside it is not
        // the typed line's.
        then_context.reset();
        then_context_stack.clear();
    }
    std::vector<std::int64_t> sorted_line_numbers;
    sorted_line_numbers.reserve(program_lines.size());
    for (const auto& entry : program_lines) sorted_line_numbers.push_back(entry.first);
    const auto line_count = static_cast<std::int64_t>(sorted_line_numbers.size());
    const auto at_program_line = [&] {
        return current_line_idx && *current_line_idx >= 0 && *current_line_idx < line_count;
    };

    bool delegated_to_new_thread = false;
    bool ran_loop_here = false;
    HandOver hand_over = HandOver::None;
    is_running_ = true;
    try {
        {
            ExecutionScope scope(*this);
            apply_pending_stop_cleanup();
            if (first_word == "RUN") {
                std::optional<std::int64_t> start_line;
                bool valid = true;
                if (line_obj.tokens.size() > 1) {
                    const Token& item = line_obj.tokens[1];
                    BasicValue value;
                    if (const auto* s = token_text(item))
                        value = *s;
                    else if (const auto* i = std::get_if<IntToken>(&item); i && !i->is_big())
                        value = i->value;
                    else
                        value = number_token_value(item);
                    try {
                        start_line = to_whole(value);
                    } catch (const BasicError&) {
                        valid = false;
                    }
                }
                if (!valid)
                    output_message(_("Invalid line number."));
                else if (run_program_callback)
                    run_program_callback(start_line);
            } else if (first_word == "CONT") {
                if (cont_is_possible) {
                    if (continue_program_callback) hand_over = HandOver::Thread;
                } else {
                    output_message(_("Can't continue."));
                }
            } else if (first_word == "END" || first_word == "STOP") {
                // Only the first word counts: nothing else of the line runs.
            } else {
                bool jumped_in_then = false;
                while (is_running_) {
                    bool jump;
                    if (then_context) {
                        // The THEN part of a typed IF runs here to its end.
                        jump = execute_next_then_command(sorted_line_numbers);
                        if (jump) jumped_in_then = true;
                    } else {
                        jump = execute_single_line_commands(line_obj, sorted_line_numbers);
                        if (jump && !then_context && !last_jump_from_next && first_word == "IF") jumped_in_then = true;
                    }
                    if (then_context) continue;
                    if (jump && last_jump_from_next) {
                        // NEXT of the typed line went back to its FOR.
                        jumped_in_then = false;
                        continue;
                    }
                    if (jump && (first_word == "GOTO" || first_word == "GOSUB" || (jumped_in_then && at_program_line()))) {
                        if (first_word == "GOSUB" && !return_stack.empty()) {
                            // RETURN from a typed GOSUB ends the run instead of
                            // going on at whatever line was current before.
                            if (auto* r = std::get_if<LineReturn>(&return_stack.back())) r->line_idx = line_count;
                        }
                        hand_over = start_from_current_pos_callback ? HandOver::Thread : HandOver::HereLoop;
                    }
                    break;
                }
                if (hand_over == HandOver::HereLoop) {
                    ran_loop_here = true;
                    run_execution_loop();
                }
            }
        }
        if (hand_over == HandOver::Thread) {
            // Called outside the execution scope: from here on the new thread
            // owns the run state.
            if (first_word == "CONT")
                continue_program_callback();
            else
                start_from_current_pos_callback();
            delegated_to_new_thread = true;
        }
    } catch (const BasicShutdown&) {
        if (!delegated_to_new_thread) is_running_ = false;
        throw;
    } catch (const std::exception& e) {
        output_message(format_message(_("ERROR: %s"), std::vector<MessageArg>{exception_text(e)}));
    } catch (...) {
        output_message(format_message(_("ERROR: %s"), std::vector<MessageArg>{_("Unknown error.")}));
    }
    if (delegated_to_new_thread) return;
    is_running_ = false;
    if (ran_loop_here) return;

    // Nothing of a typed line stays pending.
    then_context.reset();
    then_context_stack.clear();
    if (first_word == "STOP") {
        cont_is_possible = true;
        if (saved) saved->restore(*this);
    } else if (first_word == "END") {
        cont_is_possible = false;
    } else if (first_word != "CONT") {
        // A typed line never makes CONT possible (an interrupted LIST calls
        // stop()), and where CONT stays possible it continues as before.
        cont_is_possible = was_continuable && cont_is_possible;
        if (cont_is_possible && saved) saved->restore(*this);
    }
}

}  // namespace tolvan
