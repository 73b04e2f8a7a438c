// Jumps, subroutines, ON, and the statements that end or restart a run:
// GOTO, RETURN, ON ERROR GOTO, ON ... GOTO/GOSUB, END, STOP, NEW, RUN and
// SYSTEM. NEXT lives with FOR in for_next.cpp. A jump never runs a line: it
// sets the position and tells the caller not to advance.
#include <charconv>
#include <cmath>
#include <memory>

#include "engine/evaluators.h"
#include "engine/flow_helpers.h"
#include "engine/interpreter.h"
#include "engine/statement_split.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace flow {

namespace {

// Bytes that may begin or end white space (ASCII blanks and controls that
// count as space, or any byte of a non-ASCII character).
bool may_be_space(char c) {
    // Where plain char is signed, bytes from 0x80 up are negative and the first test below would
    // miss them.
    const auto u = static_cast<unsigned char>(c);
    // A yes may be wrong, since many non-ASCII characters are not space. It only sends joined_text
    // down its slower path, where strip_space decides.
    return u >= 0x80 || c == ' ' || (u >= 0x09 && u <= 0x0D) || (u >= 0x1C && u <= 0x1F);
}

}  // namespace

// A single text item with no possible space at either end is returned as it is. Otherwise the
// items are joined first and stripped once, so blanks between items survive: "A " and "B" give "A
// B". No items give an empty text, which is how execute_next recognises a NEXT without a name.
std::string joined_text(std::span<const Token> tokens) {
    if (tokens.size() == 1) {
        const std::string* s = token_text(tokens[0]);
        if (s && (s->empty() || (!may_be_space(s->front()) && !may_be_space(s->back())))) return *s;
    }
    std::string out;
    for (const Token& t : tokens) {
        if (const std::string* s = token_text(t)) out += *s;
        else out += token_display(&t);
    }
    return std::string(strip_space(out));
}

std::string int_text(std::int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check. It writes no terminating zero, hence the length
    // taken from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// The position is taken unchecked, so callers look it up first. Open FOR loops and GOSUB records
// stay: a GOTO out of a loop leaves its record on for_loop_stack. The result is always true, so
// that a handler can return it directly.
bool line_jump(TolvanInterpreter& in, std::int64_t position) {
    in.current_line_idx = position;
    in.then_context.reset();
    in.then_context_stack.clear();
    return true;
}

std::int64_t jump_target(TolvanInterpreter& in, std::span<const Token> expression) {
    return to_whole(in.eval_expr_from_tokens(expression));
}

// An item that is neither an integer nor a double leaves both fields empty, and RUN reads the
// empty text as "not a number". 120.9 gives the value 120 and the text "120".
WrittenLineNumber written_line_number(const Token& t) {
    WrittenLineNumber out;
    if (const auto* i = std::get_if<IntToken>(&t)) {
        if (i->is_big()) out.text = i->digits;
        else out.value = i->value;
    } else if (const auto* d = std::get_if<double>(&t)) {
        const double whole = std::trunc(*d);
        // 2^63 is one more than the largest 64-bit integer, so the strict comparison keeps to_int
        // within range. NaN and the infinities fail isfinite and end up as text only.
        if (std::isfinite(whole) && std::fabs(whole) < 0x1.0p63) out.value = to_int(whole);
        else out.text = display_number(whole);
    }
    // The text comes from the truncated value, so a message names the line that was really looked
    // for.
    if (out.value) out.text = int_text(*out.value);
    return out;
}

namespace {

// The length picks the few words worth comparing, so a new keyword belongs under the case of its
// own length; anywhere else it can never match. The word must already be known to be ASCII.
Word classify_ascii(std::string_view w) {
    switch (w.size()) {
        case 2:
            if (equals_upper_ascii(w, "IF")) return Word::If;
            if (equals_upper_ascii(w, "ON")) return Word::On;
            break;
        case 3:
            if (equals_upper_ascii(w, "FOR")) return Word::For;
            if (equals_upper_ascii(w, "DEF")) return Word::Def;
            if (equals_upper_ascii(w, "END")) return Word::End;
            if (equals_upper_ascii(w, "NEW")) return Word::New;
            if (equals_upper_ascii(w, "RUN")) return Word::Run;
            if (equals_upper_ascii(w, "LET")) return Word::Let;
            break;
        case 4:
            if (equals_upper_ascii(w, "GOTO")) return Word::Goto;
            if (equals_upper_ascii(w, "NEXT")) return Word::Next;
            if (equals_upper_ascii(w, "STOP")) return Word::Stop;
            break;
        case 5:
            if (equals_upper_ascii(w, "GOSUB")) return Word::Gosub;
            break;
        case 6:
            if (equals_upper_ascii(w, "RETURN")) return Word::Return;
            if (equals_upper_ascii(w, "SYSTEM")) return Word::System;
            break;
        default:
            break;
    }
    return Word::Other;
}

}  // namespace

Word classify_word(const Token& first) {
    const std::string* s = token_text(first);
    if (!s) return Word::Other;
    if (is_ascii(*s)) return classify_ascii(*s);
    // Upper-casing may change a non-ASCII word's length.
    const std::string upper = upper_word(*s);
    // A word that is still not ASCII after upper-casing cannot equal a keyword, so it needs no
    // comparison.
    return is_ascii(upper) ? classify_ascii(upper) : Word::Other;
}

}  // namespace flow

namespace {

ValueError line_missing(std::int64_t t) {
    return ValueError(format_message(_("Line %s does not exist."), std::vector<MessageArg>{t}));
}

// The position of an existing line, or "Line %s does not exist.".
std::int64_t existing_line_position(TolvanInterpreter& in, const std::vector<std::int64_t>& sorted_line_numbers,
                                    std::int64_t t) {
    // The program and the caller's sorted list are asked separately. The second test covers a
    // number that the list lacks, where reading the position would be undefined.
    if (!in.program_lines.count(t)) throw line_missing(t);
    const auto position = flow::line_position(sorted_line_numbers, t);
    if (!position) throw line_missing(t);
    return *position;
}

// The kind of the newest record decides where to go: a ThenContext leads back into a THEN or ELSE
// part, a LineReturn to a statement of a line.
bool execute_return(TolvanInterpreter& in, const std::vector<std::int64_t>& sorted_line_numbers) {
    if (in.return_stack.empty()) throw ValueError(_("RETURN without GOSUB."));
    // The record leaves the stack before the checks below, so a RETURN that fails there has still
    // used it up.
    ReturnRecord record = std::move(in.return_stack.back());
    in.return_stack.pop_back();
    if (auto* context = std::get_if<ThenContext>(&record)) {
        std::optional<std::int64_t> position;
        if (context->line && context->line->line_number)
            position = flow::line_position(sorted_line_numbers, *context->line->line_number);
        // A THEN part of a typed line has no line to come back to.
        if (!position) throw ValueError(_("RETURN cannot find the line of its GOSUB."));
        // The suspended outer parts in then_context_stack are left alone, because the GOSUB in
        // execute_on left them there for this part to fall back to.
        in.then_context = std::move(*context);
        in.current_line_idx = *position;
        return true;
    }
    const LineReturn& back = std::get<LineReturn>(record);
    // Loops opened inside the subroutine are dropped with it: if one loop was open at the GOSUB
    // and three are now, the newest two go. Loops the subroutine has already closed are not
    // brought back.
    in.then_context.reset();
    while (in.for_loop_stack.size() > back.for_depth) in.for_loop_stack.pop_back();
    in.current_line_idx = back.line_idx;
    in.resume_from_cmd_index = back.cmd_index;
    return true;
}

// The statement index after the first ON statement of the current line.
std::int64_t on_resume_index(TolvanInterpreter& in, const std::vector<std::int64_t>& sorted_line_numbers) {
    // Without a current line, -1 fails the range test and the result is 1, the statement after the
    // first.
    const std::int64_t here = in.current_line_idx.value_or(-1);
    if (here < 0 || here >= static_cast<std::int64_t>(sorted_line_numbers.size())) return 1;
    const auto line = in.program_lines.find(sorted_line_numbers[static_cast<std::size_t>(here)]);
    if (line == in.program_lines.end()) return 1;
    const StatementList statements = TolvanInterpreter::split_line_into_commands(line->second.tokens);
    // Statements count from 0, so an ON standing second is found at 1 and gives 2, the index of
    // the third.
    for (std::size_t i = 0; i < statements.size(); ++i)
        if (!statements[i].empty() && split_detail::item_is_word(statements[i].front(), "ON"))
            return static_cast<std::int64_t>(i) + 1;
    return 1;
}

// False means that no jump took place and the run goes on with the next statement; true means that
// the position has been set.
bool execute_on(TolvanInterpreter& in, std::span<const Token> tokens,
                const std::vector<std::int64_t>& sorted_line_numbers) {
    // ON ERROR GOTO line
    if (tokens.size() >= 4 && split_detail::item_is_word(tokens[1], "ERROR") &&
        split_detail::item_is_word(tokens[2], "GOTO")) {
        // The target is worked out and checked when ON ERROR runs, not when an error occurs. The
        // line number is kept rather than its position.
        const std::int64_t t = flow::jump_target(in, tokens.subspan(3));
        if (!in.program_lines.count(t)) throw line_missing(t);
        in.on_error_goto_line = t;
        return false;
    }

    // ON selector GOTO|GOSUB line, line, ...
    std::size_t keyword_index = 0;
    bool gosub = false;
    // The first GOTO or GOSUB ends the selector. Item 0 is the word ON itself, so index 0 is free
    // to mean that neither was found.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (split_detail::item_is_word(tokens[i], "GOTO")) { keyword_index = i; break; }
        if (split_detail::item_is_word(tokens[i], "GOSUB")) { keyword_index = i; gosub = true; break; }
    }
    if (keyword_index == 0) throw ValueError(_("Invalid ON syntax: missing GOTO or GOSUB."));

    const std::int64_t selector = flow::jump_target(in, flow::slice(tokens, 1, keyword_index));
    // Text items such as the commas are skipped and the numbers are taken as written, not
    // evaluated. In ON K GOTO 100,200 a K of 2 picks targets[1], which is 200.
    std::vector<const Token*> targets;
    for (std::size_t i = keyword_index + 1; i < tokens.size(); ++i)
        if (!std::holds_alternative<std::string>(tokens[i])) targets.push_back(&tokens[i]);
    // A selector outside the list is no error: 0, a negative number or 3 with two targets simply
    // falls through.
    if (selector < 1 || selector > static_cast<std::int64_t>(targets.size())) return false;

    // Only a whole number names a line; a fraction stays in the message.
    const Token& chosen = *targets[static_cast<std::size_t>(selector - 1)];
    std::optional<std::int64_t> line_number;
    MessageArg shown;
    if (const auto* i = std::get_if<IntToken>(&chosen)) {
        if (i->is_big()) shown = i->digits;
        else { shown = i->value; line_number = i->value; }
    } else {
        const double d = std::get<double>(chosen);
        shown = d;
        // A fraction such as 100.5 fails the first test, and so does NaN. An infinity passes it
        // and is stopped by the second.
        if (std::trunc(d) == d && std::fabs(d) < 0x1.0p63) line_number = to_int(d);
    }
    std::optional<std::int64_t> position;
    if (line_number && in.program_lines.count(*line_number))
        position = flow::line_position(sorted_line_numbers, *line_number);
    if (!position)
        throw ValueError(format_message(_("Line %(target_line_num)s for ON/%(jump_mode)s does not exist."),
                                        NamedArgs{{"target_line_num", shown},
                                                  {"jump_mode", std::string(gosub ? "GOSUB" : "GOTO")}}));

    // Everything that can fail on the target has been checked by now, so a bad line number leaves
    // no record behind for a later RETURN.
    if (gosub) {
        if (in.then_context) {
            // Inside a THEN or ELSE part the subroutine returns into that
            // part, as GOSUB does there; the suspended parts stay.
            in.push_return_record(*in.then_context);
            // Cleared by hand because line_jump would also empty then_context_stack.
            in.then_context.reset();
            in.current_line_idx = *position;
            return true;
        }
        const std::int64_t resume_index = on_resume_index(in, sorted_line_numbers);
        // This must come before line_jump, which overwrites the current position being saved. The
        // loop count is what execute_return later trims for_loop_stack to.
        in.push_return_record(LineReturn{in.current_line_idx.value_or(-1), resume_index, in.for_loop_stack.size()});
    }
    return flow::line_jump(in, *position);
}

bool execute_run_statement(TolvanInterpreter& in, std::span<const Token> args) {
    // The reset comes before the argument is examined, so a RUN that names a bad line has reset
    // the state all the same.
    in.soft_reset();
    std::int64_t start = 0;
    if (!args.empty()) {
        // Only the first item counts, and it is not evaluated.
        std::optional<std::int64_t> target;
        // Still empty after the parsing below, this means that the item was no number at all,
        // which gets a different message from a missing line.
        std::string shown;
        if (const std::string* text = token_text(args[0])) {
            try {
                // to_whole throws on a text it cannot convert; the catch then leaves both target
                // and shown empty.
                target = to_whole(BasicValue(*text));
                shown = flow::int_text(*target);
            } catch (const BasicError&) {
            }
        } else {
            const flow::WrittenLineNumber written = flow::written_line_number(args[0]);
            target = written.value;
            shown = written.text;
        }
        if (shown.empty()) {
            in.cont_is_possible = false;
            in.output_message(_("Error: Invalid line number for RUN."));
            return false;
        }
        if (!target || !in.program_lines.count(*target)) {
            in.cont_is_possible = false;
            in.output_message(format_message(_("ERROR: Line %s does not exist."), std::vector<MessageArg>{shown}));
            return false;
        }
        for (const auto& entry : in.program_lines) {
            if (entry.first == *target) break;
            ++start;
        }
    }
    in.current_line_idx = start;
    return true;
}

void execute_system(TolvanInterpreter& in) {
    if (in.tts_queue) {
        // The event is shared, so it stays valid for both sides after the request has been moved
        // into the queue. This thread then blocks until the event is set.
        auto done = std::make_shared<Event>();
        SpeakBlocking request;
        request.text = SpeechPayload("Ahoj");
        request.pitch_period = static_cast<double>(in.pitch_period.load());
        request.completion_event = done;
        in.tts_queue->put(std::move(request));
        done->wait();
    }
    in.set_termination_reason(std::string("ended"));
    in.is_running_ = false;
    in.current_line_idx.reset();  // no line: the run ends at its next check
    // Called last, so that the callback finds the run already marked as ended.
    if (in.quit_app_callback) in.quit_app_callback();
}

}  // namespace

// The limit is tested before the push: record 10,000 still fits, and the next one throws with the
// stack unchanged.
void TolvanInterpreter::push_return_record(ReturnRecord record) {
    if (return_stack.size() >= flow::MAX_STACK_DEPTH)
        throw ValueError(format_message(_("Too many nested GOSUB calls (more than %d)."),
                                        std::vector<MessageArg>{static_cast<std::int64_t>(flow::MAX_STACK_DEPTH)}));
    return_stack.push_back(std::move(record));
}

bool TolvanInterpreter::handle_jump_command(std::span<const Token> tokens,
                                            const std::vector<std::int64_t>& sorted_line_numbers) {
    if (tokens.empty()) return false;
    const std::span<const Token> args = tokens.subspan(1);

    switch (flow::classify_word(tokens[0])) {
        case flow::Word::Goto:
            // The target is evaluated and looked up before line_jump runs, so a failing GOTO
            // leaves the position and the pending THEN parts as they were.
            return flow::line_jump(*this,
                                   existing_line_position(*this, sorted_line_numbers, flow::jump_target(*this, args)));

        case flow::Word::Return:
            return execute_return(*this, sorted_line_numbers);

        case flow::Word::On:
            return execute_on(*this, tokens, sorted_line_numbers);

        case flow::Word::End:
            set_termination_reason(std::string("ended"));
            is_running = false;
            // One past the last line, so there is no line left to run.
            current_line_idx = static_cast<std::int64_t>(sorted_line_numbers.size());
            then_context.reset();
            then_context_stack.clear();
            cont_is_possible = false;
            return true;

        case flow::Word::Stop:
            stop();
            // Set after stop(), so that this value is the one that stands; END sets the opposite.
            cont_is_possible = true;
            return true;

        case flow::Word::New:
            if (clear_program_callback) clear_program_callback();
            reset();
            // Set after reset(), so that nothing reset() does to the reason can replace it.
            set_termination_reason(std::string("new"));
            current_line_idx.reset();  // no line: the run ends at its next check
            return true;

        case flow::Word::Run:
            return execute_run_statement(*this, args);

        case flow::Word::System:
            execute_system(*this);
            return true;

        case flow::Word::Next:
            return flow::execute_next(*this, args, sorted_line_numbers);

        // IF, FOR, DEF, GOSUB and LET have words of their own but are not carried out here. They
        // return false like an ON without a match, so false alone does not tell the caller whether
        // the statement was handled.
        default:
            break;
    }
    return false;
}

}  // namespace tolvan
