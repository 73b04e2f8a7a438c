// The statements the line executor hands on by keyword: REM, DATA, OFF
// ERROR, CURSOR, PRINT/?/SAY, LPRINT, POKE, OUT, CLEAR here, the others
// in their own files, in the dialect's order of tests.
#include <algorithm>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "engine/standard_dispatch.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/memory_map.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// Puts one space between the display texts, for use in an error message; no tokens give an empty
// string.
std::string joined_texts(std::span<const Token> tokens) {
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i) out.push_back(' ');
        out += token_display(&tokens[i]);
    }
    return out;
}

// Looks only at the first argument, in any letter case. A bare OFF, a number or another word falls
// through to the error, which quotes the arguments.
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
    // Both arguments are evaluated outside the try block, so an error inside an expression keeps
    // its own message; only a failed conversion to a whole number gets the CURSOR text.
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
    // Positions off the screen are moved to its edge instead of refused: CURSOR 100, -3 gives
    // column 79, row 0.
    interp.current_print_col = std::clamp<std::int64_t>(x, 0, 79);
    interp.current_print_row = std::clamp<std::int64_t>(y, 0, 23);
    interp.cursor_was_set = true;
}

void execute_poke(TolvanInterpreter& interp, std::span<const Token> args) {
    const auto comma = std::find_if(args.begin(), args.end(), [](const Token& t) { return token_is(&t, ","); });
    if (comma == args.end()) throw ValueError(_("Invalid POKE syntax: 'address, value' expected."));
    // For the items 100 , 5 the comma is at index 1, so the address is the first item and the
    // value starts at index 2, past the comma.
    const auto split = static_cast<std::size_t>(comma - args.begin());
    // Clamped: a number beyond 64 bits is out of range like any other, and
    // the memory map's range messages say so.
    const std::int64_t address = to_whole_clamped(interp.eval_expr_from_tokens(args.first(split)));
    const std::int64_t value = to_whole_clamped(interp.eval_expr_from_tokens(args.subspan(split + 1)));
    // Tested only after both expressions have been evaluated, so an error in either of them is
    // reported first.
    if (!interp.memory_map) throw BasicRuntimeError(_("The memory of the machine is not available."));
    interp.memory_map->poke(address, value);
    // A write into the program's own RAM may change the program lines, so they are marked dirty
    // before the refresh is requested. Other addresses skip this.
    if (interp.is_program_ram_address(address)) {
        interp.program_ram_dirty = true;
        interp.refresh_program_lines_from_memory_if_needed(true);
    }
}

void execute_out(TolvanInterpreter& interp, std::span<const Token> args) {
    const auto pieces = TolvanInterpreter::split_by_comma_outside_parens(args);
    if (pieces.size() < 2) throw ValueError(_("OUT command requires at least two arguments: OUT port, data."));
    // The port goes through a 16-bit mask and the data below through an 8-bit one, where POKE
    // clamps its numbers instead.
    const std::int64_t port = to_whole_masked(interp.eval_expr_from_tokens(pieces[0]), 0xFFFF);
    // Each value is sent before the next is evaluated: OUT 5, 1, 2 sends 1, then 2, to port 5. If
    // a later expression fails, the earlier values have already gone out.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::int64_t value = to_whole_masked(interp.eval_expr_from_tokens(pieces[i]), 0xFF);
        interp.out_port(BasicValue(port), BasicValue(value));
    }
}

}  // namespace

// The result is a view into `buffer` or `slow`, so both must stay alive and unchanged as long as
// the word is in use.
std::string_view statement_word(const Token& first, char (&buffer)[16], std::string& slow) {
    const std::string* s = token_text(first);
    if (!s) {
        slow = token_display(&first);
        return slow;
    }
    // Words of up to 15 bytes take the fast way. No terminator is written to the buffer; the
    // length of the returned view alone marks the end.
    if (s->size() < sizeof buffer) {
        bool ascii = true;
        for (std::size_t i = 0; i < s->size(); ++i) {
            char c = (*s)[i];
            // One byte outside ASCII ends the attempt. What the buffer holds by then is ignored,
            // and upper_word below starts again from the whole text.
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
            // Only a to z change, so signs and digits pass through: key$ becomes KEY$ and ? stays
            // as it is.
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            buffer[i] = c;
        }
        if (ascii) return std::string_view(buffer, s->size());
    }
    slow = upper_word(*s);
    return slow;
}

void TolvanInterpreter::handle_standard_command(std::span<const Token> tokens, const TolvanBasicLine&,
                                                std::int64_t) {
    // Protects the access to tokens[0] here and the subspan(1) in run_standard_command, which both
    // need at least one token.
    if (tokens.empty()) return;
    // Local storage for the word, which lives until the statement has finished; a nested call gets
    // its own.
    char buffer[16];
    std::string slow;
    run_standard_command(*this, statement_word(tokens[0], buffer, slow), tokens);
}

// Expects a non-empty token list and a keyword that is already upper-cased, since the comparisons
// are exact. The tokens themselves keep their original spelling, and handlers receive them without
// the keyword.
void run_standard_command(TolvanInterpreter& interp, std::string_view cmd, std::span<const Token> tokens) {
    const std::span<const Token> args = tokens.subspan(1);
    if (cmd == "REM") return;
    if (cmd == "OFF") return execute_off(interp, args);
    if (cmd == "CURSOR") return execute_cursor(interp, args);
    if (cmd == "PRINT" || cmd == "?" || cmd == "SAY") return interp.execute_print_command(args);
    if (cmd == "LPRINT") return interp.execute_lprint_command(args);
    if (cmd == "POKE") return execute_poke(interp, args);
    if (cmd == "OUT") return execute_out(interp, args);
    if (cmd == "DATA") return;  // collected when the program was loaded
    if (cmd == "RESTORE") return interp.execute_restore(args);
    if (cmd == "READ") return interp.execute_read(args);
    if (cmd == "DIM") return interp.execute_dim(args);
    if (cmd == "CLEAR") return interp.clear_variables();
    if (cmd == "PITCH") return interp.execute_pitch(args);
    if (cmd == "CLICK") return interp.execute_click(args);
    if (cmd == "BEEP") return interp.execute_beep(args);
    if (cmd == "SOUND") return interp.execute_sound(args);
    if (cmd == "INPUT") return interp.execute_input(args);
    if (cmd == "RANDOMIZE") return interp.execute_randomize(args);
    if (cmd == "ERASE") return interp.execute_erase(args);
    if (cmd == "RENUM") return interp.execute_renum(args);
    if (cmd == "LIST") return interp.execute_list(args);
    if (cmd == "LLIST") return interp.execute_llist(args);
    if (cmd == "EDIT") return interp.execute_edit(args);
    if (cmd == "MODE") return interp.execute_mode(args);
    if (cmd == "KEY$") {
        interp.execute_key_statement(args);  // the key is dropped
        return;
    }
    if (cmd == "LOAD") return interp.execute_load(args);
    if (cmd == "SAVE") return interp.execute_save(args);
    if (cmd == "DIR") return interp.execute_dir(args);
    // Reached when no test matched. The message shows the upper-cased word, so foo is reported as
    // 'FOO'.
    throw ValueError(format_message(_("Unknown command or syntax error: '%s'"), std::vector<MessageArg>{std::string(cmd)}));
}

}  // namespace tolvan
