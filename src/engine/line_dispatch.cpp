// Line execution: one line's statements, each handed to its handler by its
// first word, and GOSUB. The line is copied first, so a statement that
// replaces the program (a POKE into the program image, SAVE taking the
// editor's text) cannot pull the tokens from under the statements after it.
#include <algorithm>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "engine/standard_dispatch.h"
#include "engine/statement_split.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/token_tables.h"
#include "language/unicode_text.h"

namespace tolvan {

// A statement is a view of the line's own tokens while it is a contiguous
// run of them; otherwise (blank items dropped, a trailing ":" cut off) its
// items are copies in `flat`. Before a statement that may replace the
// program (a POKE into the program image, SAVE taking the editor's text,
// RENUM, LIST reading the image back, NEW, RUN, ...) the statements from it
// on are copied too, so nothing is pulled from under them.
struct TolvanInterpreter::LineScratch {
    struct Ref {
        const Token* direct = nullptr;  // the first item in the line, or none for a copy
        std::size_t offset = 0;         // the first item in `flat`
        std::size_t count = 0;
    };
    TolvanBasicLine line;               // what handlers get: the line number only
    TokenList flat;                     // reused: grows to the longest copy needed
    std::size_t used = 0;               // items of `flat` in use
    std::vector<Ref> statements;

    void clear() {
        statements.clear();
        used = 0;
    }
    void push(const Token& t) {
        if (used < flat.size()) {
            Token& slot = flat[used];
            const std::string* text = std::get_if<std::string>(&t);
            std::string* slot_text = std::get_if<std::string>(&slot);
            if (text && slot_text) slot_text->assign(*text);  // reuses the buffer
            else slot = t;
        } else {
            flat.push_back(t);
        }
        ++used;
    }
    // Turns the statement into copies.
    void copy_out(Ref& r) {
        if (!r.direct) return;
        r.offset = used;
        for (std::size_t i = 0; i < r.count; ++i) push(r.direct[i]);
        r.direct = nullptr;
    }
    // walk_statements' sink.
    void begin() { statements.emplace_back(); }
    void add(const Token& t) {
        Ref& r = statements.back();
        if (r.count == 0) {
            r.direct = &t;
        } else if (r.direct && &t != r.direct + r.count) {
            copy_out(r);
            push(t);
        } else if (!r.direct) {
            push(t);
        }
        ++r.count;
    }
    void add_trimmed(const Token& t) {
        Ref& r = statements.back();
        if (r.count == 0) r.offset = used;
        copy_out(r);
        push(t);
        std::get<std::string>(flat[used - 1]).pop_back();
        ++r.count;
    }
    void end() {}
    bool first_is_data() const {
        const Ref& r = statements.back();
        if (r.count == 0) return false;
        return split_detail::item_is_word(r.direct ? r.direct[0] : flat[r.offset], "DATA");
    }
    // Copies every statement from `first` on out of the line.
    void detach_from(std::size_t first) {
        for (std::size_t i = first; i < statements.size(); ++i) copy_out(statements[i]);
    }
    std::span<const Token> statement(std::size_t i) const {
        const Ref& r = statements[i];
        return r.direct ? std::span<const Token>(r.direct, r.count) : std::span<const Token>(flat).subspan(r.offset, r.count);
    }
};

// Lends a scratch buffer for one line execution and takes it back after.
class LineScratchLease {
public:
    explicit LineScratchLease(TolvanInterpreter& interp) : interp_(interp) {
        if (interp_.line_scratch_pool_.empty()) {
            scratch_ = std::make_shared<TolvanInterpreter::LineScratch>();
        } else {
            scratch_ = std::move(interp_.line_scratch_pool_.back());
            interp_.line_scratch_pool_.pop_back();
        }
    }
    ~LineScratchLease() {
        scratch_->clear();
        interp_.line_scratch_pool_.push_back(std::move(scratch_));
    }
    LineScratchLease(const LineScratchLease&) = delete;
    LineScratchLease& operator=(const LineScratchLease&) = delete;
    TolvanInterpreter::LineScratch& get() { return *scratch_; }

private:
    TolvanInterpreter& interp_;
    std::shared_ptr<TolvanInterpreter::LineScratch> scratch_;
};

namespace {

// Where a statement goes, by its first word (in the dispatch order).
enum class Route { If, For, Def, Gosub, Jump, Stop, Let, Assign, Standard };

Route route_by_word(std::string_view w) {
    switch (w.size()) {
        case 2:
            if (w == "IF") return Route::If;
            if (w == "ON") return Route::Jump;
            break;
        case 3:
            if (w == "FOR") return Route::For;
            if (w == "DEF") return Route::Def;
            if (w == "END" || w == "RUN" || w == "NEW") return Route::Jump;
            if (w == "LET") return Route::Let;
            break;
        case 4:
            if (w == "NEXT" || w == "GOTO") return Route::Jump;
            if (w == "STOP") return Route::Stop;
            break;
        case 5:
            if (w == "GOSUB") return Route::Gosub;
            break;
        case 6:
            if (w == "RETURN" || w == "SYSTEM") return Route::Jump;
            break;
        default:
            break;
    }
    return Route::Standard;
}

Route route_of(std::string_view word, std::span<const Token> statement) {
    const Route route = route_by_word(word);
    if (route == Route::Standard && TolvanInterpreter::is_assignment_without_let(word, statement)) return Route::Assign;
    return route;
}

// Statements that never change program_lines while they run may run
// straight from the line's tokens; the others run from a copy.
bool leaves_program_alone(Route route, std::string_view word) {
    switch (route) {
        case Route::Jump:
            return word != "RUN" && word != "NEW" && word != "SYSTEM";
        case Route::Standard: {
            static constexpr std::string_view SAFE[] = {
                "PRINT", "?",    "REM",   "DATA",  "LPRINT", "SAY",  "CURSOR", "OUT",       "READ",  "RESTORE", "DIM",
                "CLEAR", "OFF",  "INPUT", "PITCH", "CLICK",  "BEEP", "SOUND",  "RANDOMIZE", "ERASE", "MODE",    "KEY$",
            };
            for (std::string_view safe : SAFE)
                if (word == safe) return true;
            return false;
        }
        default:
            return true;
    }
}

// One statement; the jump-or-context flag.
bool dispatch_statement(TolvanInterpreter& interp, Route route, std::string_view word,
                        std::span<const Token> statement, const TolvanBasicLine& line,
                        const std::vector<std::int64_t>& sorted_line_numbers, std::int64_t cmd_index) {
    switch (route) {
        case Route::If:
            return interp.execute_if_statement(statement, line, sorted_line_numbers, cmd_index);
        case Route::For:
            interp.handle_for_loop(statement, line, cmd_index, false);
            return false;
        case Route::Def:
            interp.handle_def_fn(statement.subspan(1));
            return false;
        case Route::Gosub:
            return interp.execute_gosub(statement, sorted_line_numbers, cmd_index + 1);
        case Route::Jump:
            return interp.handle_jump_command(statement, sorted_line_numbers);
        case Route::Stop: {
            const bool flag = interp.handle_jump_command(statement, sorted_line_numbers);
            interp.resume_from_cmd_index = cmd_index + 1;
            return flag;
        }
        case Route::Let:
            interp.handle_assignment(statement.subspan(1));
            return false;
        case Route::Assign:
            interp.handle_assignment(statement);
            return false;
        case Route::Standard:
            run_standard_command(interp, word, statement);
            return false;
    }
    return false;
}

}  // namespace

bool TolvanInterpreter::execute_single_line_commands(const TolvanBasicLine& line_obj,
                                                     const std::vector<std::int64_t>& sorted_line_numbers) {
    if (line_obj.tokens.empty()) return false;
    LineScratchLease lease(*this);
    LineScratch& scratch = lease.get();
    scratch.line.line_number = line_obj.line_number;
    split_detail::walk_statements(std::span<const Token>(line_obj.tokens), scratch, false);

    std::size_t start = 0;
    if (last_jump_from_next) {
        last_jump_from_next = false;
        if (!for_loop_stack.empty() && for_loop_stack.back().for_line_number == line_obj.line_number)
            start = static_cast<std::size_t>(std::max<std::int64_t>(0, for_loop_stack.back().cmd_part_index + 1));
    } else if (resume_from_cmd_index) {
        start = static_cast<std::size_t>(std::max<std::int64_t>(0, *resume_from_cmd_index));
        resume_from_cmd_index.reset();
    }

    // A stop is a stop: whatever a statement waited for (INPUT, speech, a
    // sound), nothing more of the line runs once the run or the typed line
    // it belongs to was stopped. A line executed outside both has no stop.
    const bool stoppable = is_running_.load(std::memory_order_acquire);
    for (std::size_t i = start; i < scratch.statements.size(); ++i) {
        if (stoppable && !is_running_.load(std::memory_order_acquire)) return false;
        apply_pending_stop_cleanup();
        std::span<const Token> statement = scratch.statement(i);
        if (statement.empty()) continue;
        char buffer[16];
        std::string slow;
        const std::string_view word = statement_word(statement.front(), buffer, slow);
        const Route route = route_of(word, statement);
        if (!leaves_program_alone(route, word)) {
            ++program_change_count_;
            if (scratch.statements[i].direct) {
                scratch.detach_from(i);
                statement = scratch.statement(i);
            }
        }
        if (dispatch_statement(*this, route, word, statement, scratch.line, sorted_line_numbers,
                               static_cast<std::int64_t>(i)))
            return true;
        if (then_context) return true;
    }
    return false;
}

bool TolvanInterpreter::execute_gosub(std::span<const Token> tokens, const std::vector<std::int64_t>& sorted_line_numbers,
                                      std::int64_t next_cmd_index) {
    if (tokens.size() < 2) throw ValueError(_("GOSUB missing target line number."));
    const BasicValue target_value = eval_expr_from_tokens(tokens.subspan(1));
    const std::int64_t target = to_whole(target_value);
    const auto not_found = [&] {
        return ValueError(format_message(_("Line %s for GOSUB does not exist."), std::vector<MessageArg>{target}));
    };
    if (!program_lines.count(target)) throw not_found();
    const auto it = std::lower_bound(sorted_line_numbers.begin(), sorted_line_numbers.end(), target);
    if (it == sorted_line_numbers.end() || *it != target) throw not_found();
    push_return_record(LineReturn{current_line_idx.value_or(-1), next_cmd_index, for_loop_stack.size()});
    current_line_idx = static_cast<std::int64_t>(it - sorted_line_numbers.begin());
    return true;
}

}  // namespace tolvan
