// Line execution: one line's statements, each handed to its handler by its
// first word, and GOSUB. The line is copied first, so a statement that
// replaces the program (a POKE into the program image, SAVE taking the
// editor's text) cannot pull the tokens from under the statements after it.
#include <algorithm>
#include <deque>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "engine/statement_split.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/token_tables.h"
#include "language/unicode_text.h"

namespace tolvan {

struct TolvanInterpreter::LineScratch {
    TolvanBasicLine line;                        // the copy the statements run from
    std::vector<std::span<const Token>> statements;
    // The statement being collected: its items, and whether they are a
    // contiguous run of line.tokens (then the statement is a view of it).
    std::vector<const Token*> items;
    bool contiguous = true;
    bool trimmed_last = false;
    std::vector<bool> trimmed;                   // per item: drop its last ":"
    std::deque<TokenList> owned;                 // statements that are not views

    void clear() {
        statements.clear();
        owned.clear();
    }
    // walk_statements' sink.
    void begin() {
        items.clear();
        trimmed.clear();
        contiguous = true;
    }
    void add(const Token& t) {
        if (!items.empty() && &t != items.back() + 1) contiguous = false;
        items.push_back(&t);
        trimmed.push_back(false);
    }
    void add_trimmed(const Token& t) {
        items.push_back(&t);
        trimmed.push_back(true);
        contiguous = false;
    }
    void end() {
        if (contiguous) {
            statements.emplace_back(items.front(), items.size());
            return;
        }
        TokenList& list = owned.emplace_back();
        list.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (trimmed[i]) {
                std::string s = std::get<std::string>(*items[i]);
                s.pop_back();
                list.emplace_back(std::move(s));
            } else {
                list.push_back(*items[i]);
            }
        }
        statements.emplace_back(list);
    }
    bool first_is_data() const { return !items.empty() && split_detail::item_is_word(*items.front(), "DATA"); }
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

enum class FirstWord { If, For, Def, Gosub, Jump, Stop, Let, Other };

// The statement's first word upper-cased, when it is text.
std::string first_word_of(const Token& t) {
    if (const std::string* s = token_text(t)) return upper_word(*s);
    return {};
}

FirstWord classify(std::string_view w) {
    switch (w.size()) {
        case 2:
            if (w == "IF") return FirstWord::If;
            if (w == "ON") return FirstWord::Jump;
            break;
        case 3:
            if (w == "FOR") return FirstWord::For;
            if (w == "DEF") return FirstWord::Def;
            if (w == "END" || w == "RUN" || w == "NEW") return FirstWord::Jump;
            if (w == "LET") return FirstWord::Let;
            break;
        case 4:
            if (w == "NEXT" || w == "GOTO") return FirstWord::Jump;
            if (w == "STOP") return FirstWord::Stop;
            break;
        case 5:
            if (w == "GOSUB") return FirstWord::Gosub;
            break;
        case 6:
            if (w == "RETURN" || w == "SYSTEM") return FirstWord::Jump;
            break;
        default:
            break;
    }
    return FirstWord::Other;
}

bool has_equals_item(std::span<const Token> statement) {
    return std::any_of(statement.begin(), statement.end(), [](const Token& t) { return token_is(&t, "="); });
}

// One statement by its first word; the jump-or-context flag.
bool dispatch_statement(TolvanInterpreter& interp, std::span<const Token> statement, const TolvanBasicLine& line,
                        const std::vector<std::int64_t>& sorted_line_numbers, std::int64_t cmd_index) {
    const std::string word = first_word_of(statement.front());
    switch (classify(word)) {
        case FirstWord::If:
            return interp.execute_if_statement(statement, line, sorted_line_numbers, cmd_index);
        case FirstWord::For:
            interp.handle_for_loop(statement, line, cmd_index, false);
            return false;
        case FirstWord::Def:
            interp.handle_def_fn(statement.subspan(1));
            return false;
        case FirstWord::Gosub:
            return interp.execute_gosub(statement, sorted_line_numbers, cmd_index + 1);
        case FirstWord::Jump:
            return interp.handle_jump_command(statement, sorted_line_numbers);
        case FirstWord::Stop: {
            const bool flag = interp.handle_jump_command(statement, sorted_line_numbers);
            interp.resume_from_cmd_index = cmd_index + 1;
            return flag;
        }
        case FirstWord::Let:
            interp.handle_assignment(statement.subspan(1));
            return false;
        case FirstWord::Other:
            break;
    }
    if (!COMMAND_KEYWORDS.contains(word) && has_equals_item(statement)) {
        interp.handle_assignment(statement);
        return false;
    }
    interp.handle_standard_command(statement, line, cmd_index);
    return false;
}

}  // namespace

bool TolvanInterpreter::execute_single_line_commands(const TolvanBasicLine& line_obj,
                                                     const std::vector<std::int64_t>& sorted_line_numbers) {
    if (line_obj.tokens.empty()) return false;
    LineScratchLease lease(*this);
    LineScratch& scratch = lease.get();
    scratch.line.line_number = line_obj.line_number;
    scratch.line.tokens.assign(line_obj.tokens.begin(), line_obj.tokens.end());
    split_detail::walk_statements(std::span<const Token>(scratch.line.tokens), scratch, false);

    std::size_t start = 0;
    if (last_jump_from_next) {
        last_jump_from_next = false;
        if (!for_loop_stack.empty() && for_loop_stack.back().for_line_number == line_obj.line_number)
            start = static_cast<std::size_t>(std::max<std::int64_t>(0, for_loop_stack.back().cmd_part_index + 1));
    } else if (resume_from_cmd_index) {
        start = static_cast<std::size_t>(std::max<std::int64_t>(0, *resume_from_cmd_index));
        resume_from_cmd_index.reset();
    }

    for (std::size_t i = start; i < scratch.statements.size(); ++i) {
        apply_pending_stop_cleanup();
        const std::span<const Token> statement = scratch.statements[i];
        if (statement.empty()) continue;
        if (dispatch_statement(*this, statement, scratch.line, sorted_line_numbers, static_cast<std::int64_t>(i)))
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
