// The statements the line executor hands on by keyword: REM, DATA, OFF
// ERROR, CURSOR, PRINT/?/SAY, LPRINT, POKE, OUT, CLEAR here, the others
// in their own files, in the dialect's order of tests.
#include <algorithm>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/memory_map.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::string joined_texts(std::span<const Token> tokens) {
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i) out.push_back(' ');
        out += token_display(&tokens[i]);
    }
    return out;
}

void execute_off(TolvanInterpreter& interp, std::span<const Token> args) {
    if (!args.empty()) {
        const std::string* s = token_text(args[0]);
        if (s && upper_word(*s) == "ERROR") {
            interp.on_error_goto_line.reset();
            return;
        }
    }
    throw ValueError(format_message(_("Unknown command: OFF %s"), std::vector<MessageArg>{joined_texts(args)}));
}

void execute_cursor(TolvanInterpreter& interp, std::span<const Token> args) {
    const auto pieces = TolvanInterpreter::split_by_comma_outside_parens(args);
    if (pieces.size() != 2) throw ValueError(_("CURSOR command requires two arguments: x, y."));
    const BasicValue x_value = interp.eval_expr_from_tokens(pieces[0]);
    const BasicValue y_value = interp.eval_expr_from_tokens(pieces[1]);
    std::int64_t x;
    std::int64_t y;
    try {
        x = to_whole(x_value);
        y = to_whole(y_value);
    } catch (const ValueError&) {
        throw ValueError(_("Invalid CURSOR arguments: numbers x, y expected."));
    } catch (const OverflowError&) {
        throw ValueError(_("Invalid CURSOR arguments: numbers x, y expected."));
    }
    interp.current_print_col = std::clamp<std::int64_t>(x, 0, 79);
    interp.current_print_row = std::clamp<std::int64_t>(y, 0, 23);
    interp.cursor_was_set = true;
}

void execute_poke(TolvanInterpreter& interp, std::span<const Token> args) {
    const auto comma = std::find_if(args.begin(), args.end(), [](const Token& t) { return token_is(&t, ","); });
    if (comma == args.end()) throw ValueError(_("Invalid POKE syntax: 'address, value' expected."));
    const auto split = static_cast<std::size_t>(comma - args.begin());
    const std::int64_t address = to_whole(interp.eval_expr_from_tokens(args.first(split)));
    const std::int64_t value = to_whole(interp.eval_expr_from_tokens(args.subspan(split + 1)));
    if (!interp.memory_map) throw BasicRuntimeError(_("The memory of the machine is not available."));
    interp.memory_map->poke(address, value);
    if (interp.is_program_ram_address(address)) {
        interp.program_ram_dirty = true;
        interp.refresh_program_lines_from_memory_if_needed(true);
    }
}

void execute_out(TolvanInterpreter& interp, std::span<const Token> args) {
    const auto pieces = TolvanInterpreter::split_by_comma_outside_parens(args);
    if (pieces.size() < 2) throw ValueError(_("OUT command requires at least two arguments: OUT port, data."));
    const std::int64_t port = to_whole_masked(interp.eval_expr_from_tokens(pieces[0]), 0xFFFF);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::int64_t value = to_whole_masked(interp.eval_expr_from_tokens(pieces[i]), 0xFF);
        interp.out_port(BasicValue(port), BasicValue(value));
    }
}

}  // namespace

void TolvanInterpreter::handle_standard_command(std::span<const Token> tokens, const TolvanBasicLine&,
                                                std::int64_t) {
    if (tokens.empty()) return;
    const std::string* first = token_text(tokens[0]);
    const std::string cmd_name_str = first ? upper_word(*first) : token_display(&tokens[0]);
    const std::span<const Token> args = tokens.subspan(1);
    const std::string_view cmd = cmd_name_str;

    if (cmd == "REM") return;
    if (cmd == "OFF") return execute_off(*this, args);
    if (cmd == "CURSOR") return execute_cursor(*this, args);
    if (cmd == "PRINT" || cmd == "?" || cmd == "SAY") return execute_print_command(args);
    if (cmd == "LPRINT") return execute_lprint_command(args);
    if (cmd == "POKE") return execute_poke(*this, args);
    if (cmd == "OUT") return execute_out(*this, args);
    if (cmd == "DATA") return;  // collected when the program was loaded
    if (cmd == "RESTORE") return execute_restore(args);
    if (cmd == "READ") return execute_read(args);
    if (cmd == "DIM") return execute_dim(args);
    if (cmd == "CLEAR") {
        scalar_vars.clear();
        array_vars.clear();
        return;
    }
    if (cmd == "PITCH") return execute_pitch(args);
    if (cmd == "CLICK") return execute_click(args);
    if (cmd == "BEEP") return execute_beep(args);
    if (cmd == "SOUND") return execute_sound(args);
    if (cmd == "INPUT") return execute_input(args);
    if (cmd == "RANDOMIZE") return execute_randomize(args);
    if (cmd == "ERASE") return execute_erase(args);
    if (cmd == "RENUM") return execute_renum(args);
    if (cmd == "LIST") return execute_list(args);
    if (cmd == "LLIST") return execute_llist(args);
    if (cmd == "EDIT") return execute_edit(args);
    if (cmd == "MODE") return execute_mode(args);
    if (cmd == "KEY$") {
        execute_key_statement(args);  // the key is dropped
        return;
    }
    if (cmd == "LOAD") return execute_load(args);
    if (cmd == "SAVE") return execute_save(args);
    if (cmd == "DIR") return execute_dir(args);
    throw ValueError(format_message(_("Unknown command or syntax error: '%s'"), std::vector<MessageArg>{cmd_name_str}));
}

}  // namespace tolvan
