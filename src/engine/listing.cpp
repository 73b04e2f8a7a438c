// LIST, LLIST, EDIT and MODE.
#include <algorithm>
#include <vector>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// A program typed into the editor but never run is taken into the
// interpreter before it is listed or edited. The editor's trouble is not
// the statement's.
void sync_empty_program(TolvanInterpreter& interp) {
    if (!interp.program_lines.empty() || !interp.sync_program_from_editor_callback) return;
    try {
        interp.sync_program_from_editor_callback();
    } catch (const BasicShutdown&) {
        throw;
    } catch (...) {
    }
}

// The first line LIST or LLIST shows: none without arguments. A start far
// beyond any line number lists nothing rather than failing.
std::optional<std::int64_t> listing_start(TolvanInterpreter& interp, std::span<const Token> args, bool llist) {
    if (args.empty()) return std::nullopt;
    auto invalid = [llist] {
        return ValueError(llist ? _("LLIST: invalid parameter.") : _("LIST: invalid parameter."));
    };
    try {
        return to_whole_clamped(interp.eval_expr_from_tokens(args));
    } catch (const ValueError&) {
        throw invalid();
    } catch (const TypeError&) {
        throw invalid();
    }
}

// Index of the first line at or after `start` in the ascending numbers.
std::size_t first_listed(const std::vector<std::int64_t>& numbers, std::optional<std::int64_t> start) {
    if (!start) return 0;
    return static_cast<std::size_t>(std::lower_bound(numbers.begin(), numbers.end(), *start) - numbers.begin());
}

std::vector<std::int64_t> line_numbers(const TolvanInterpreter& interp) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(interp.program_lines.size());
    for (const auto& entry : interp.program_lines) numbers.push_back(entry.first);
    return numbers;
}

}  // namespace

void TolvanInterpreter::execute_list(std::span<const Token> args) {
    const std::optional<std::int64_t> start = listing_start(*this, args, false);
    const OutputOptions line_options{true, pitch_period.load(), std::nullopt, std::nullopt};
    auto empty_line = [&] {
        if (output_callback) output_callback("", line_options);
    };

    sync_empty_program(*this);
    if (program_lines.empty()) return empty_line();
    refresh_program_lines_from_memory_if_needed(false);

    const std::vector<std::int64_t> numbers = line_numbers(*this);
    const std::size_t first = first_listed(numbers, start);
    if (first >= numbers.size()) return empty_line();

    external_interrupt = false;
    set_termination_reason(std::nullopt);

    // A listing typed at the prompt counts as a run for the window, so that
    // its interrupt command can end it. Inside a program run the run's own
    // state holds.
    bool temp_running_announced = false;
    if (set_running_state_callback && !run_loop_active()) {
        try {
            set_running_state_callback(true, std::nullopt);
            temp_running_announced = true;
        } catch (const BasicShutdown&) {
            throw;
        } catch (...) {
        }
    }
    auto announce_end = [&] {
        if (!temp_running_announced || !set_running_state_callback) return;
        try {
            set_running_state_callback(false, std::nullopt);
        } catch (...) {
        }
    };

    try {
        for (std::size_t i = first; i < numbers.size(); ++i) {
            if (external_interrupt) break;
            // The program may change under a callback (the editor sync of
            // another statement); a line gone missing ends the listing.
            const auto it = program_lines.find(numbers[i]);
            if (it == program_lines.end()) break;
            const std::string text = it->second.to_text();
            if (output_callback) output_callback(text, line_options);
            if (external_interrupt) break;
        }
    } catch (...) {
        announce_end();
        throw;
    }
    announce_end();
}

void TolvanInterpreter::execute_llist(std::span<const Token> args) {
    const std::optional<std::int64_t> start = listing_start(*this, args, true);
    sync_empty_program(*this);
    if (program_lines.empty()) return;
    refresh_program_lines_from_memory_if_needed(false);

    const std::vector<std::int64_t> numbers = line_numbers(*this);
    const std::size_t first = first_listed(numbers, start);
    if (first >= numbers.size()) return;

    external_interrupt = false;
    set_termination_reason(std::nullopt);
    for (std::size_t i = first; i < numbers.size(); ++i) {
        if (external_interrupt) break;
        const auto it = program_lines.find(numbers[i]);
        if (it == program_lines.end()) break;
        if (lprint_callback) lprint_callback(it->second.to_text(), true);
    }
}

void TolvanInterpreter::execute_edit(std::span<const Token> args) {
    if (args.empty()) throw ValueError(_("Syntax error: EDIT requires a line number."));
    sync_empty_program(*this);
    std::int64_t number = 0;
    try {
        number = to_whole_clamped(eval_expr_from_tokens(args));
    } catch (const BasicShutdown&) {
        throw;
    } catch (const BasicError&) {
        throw ValueError(_("Syntax error: EDIT requires a line number."));
    }
    const auto it = program_lines.find(number);
    if (it == program_lines.end()) {
        output_message(format_message(_("ERROR: Line %s does not exist."), std::vector<MessageArg>{number}));
        return;
    }
    if (!prepare_line_edit_callback) return;
    const std::string text = it->second.to_text();
    try {
        prepare_line_edit_callback(text);
    } catch (const BasicShutdown&) {
        throw;
    } catch (...) {
    }
}

void TolvanInterpreter::execute_mode(std::span<const Token> args) {
    if (args.empty()) throw ValueError(_("MODE command requires argument 0 or 1."));
    const std::int64_t value = to_whole_clamped(eval_expr_from_tokens(args));
    if (value != 0 && value != 1) throw ValueError(_("Invalid value for MODE. Use 0 or 1."));
    output_mode = value;
}

}  // namespace tolvan
