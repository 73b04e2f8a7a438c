// IF with its THEN and ELSE branches, GOTO, GOSUB, ON and RUN. Constant jump
// targets are checked against the program's lines and collected for the
// reachability check; a computed target marks the program as jumping
// dynamically.
//
// IFs nest inside branches to any depth (a line of ten thousand is a valid
// program), so the branches are walked with a list of their own instead of
// by recursion, over one copy of the IF statement whose own ELSE positions the
// engine has indexed: a deep line costs time and memory in proportion to its
// length and no stack.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checker/program_checker.h"
#include "engine/evaluators.h"
#include "engine/flow_helpers.h"
#include "engine/statement_split.h"
#include "engine/then_parts.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {

bool is_zero(const Token& number) {
    if (const auto* i = std::get_if<IntToken>(&number)) return !i->is_big() && i->value == 0;
    return std::get<double>(number) == 0.0;
}

// A branch that the run would enter as THEN/ELSE part of its own: not
// empty, not a jump, and holding more than colons.
bool opens_part(std::span<const Token> branch) {
    if (branch.empty() || !token_text(branch.front())) return false;
    for (const Token& token : branch)
        if (!token_is(&token, ":")) return true;
    return false;
}

// A THEN or ELSE branch still to be examined, with the number of THEN/ELSE
// parts the run holds open while it runs the branch (its own included).
struct Branch {
    std::span<const Token> tokens;
    std::size_t parts = 0;
};

class IfWalk {
public:
    IfWalk(ProgramChecker& checker, std::span<const Token> tokens)
        : ck_(checker), source_(make_source(tokens)) {}

    std::span<const Token> tokens() const { return source_->tokens(); }

    // Examines the IF `toks` (a view of tokens()) and everything nested in it.
    void check_if_tree(std::span<const Token> toks) {
        check_if(toks, 0);
        drain();
    }

    // Examines a branch (a view of tokens()) as one of a top-level IF.
    void check_branch_tree(std::span<const Token> branch) {
        pending_.push_back({branch, 1});
        drain();
    }

private:
    // The statement dispatch hands over statements without blank items; a
    // branch from elsewhere may hold some.
    static std::shared_ptr<const ThenSource> make_source(std::span<const Token> tokens) {
        bool blanks = false;
        for (const Token& token : tokens) blanks = blanks || split_detail::is_blank_item(token);
        if (!blanks) return std::make_shared<const ThenSource>(tokens);
        TokenList kept;
        for (const Token& token : tokens)
            if (!split_detail::is_blank_item(token)) kept.push_back(token);
        return std::make_shared<const ThenSource>(kept);
    }

    // THEN branches before their ELSE branches, statements in order: the
    // order in which the run meets them.
    void drain() {
        while (!pending_.empty()) {
            const Branch branch = pending_.back();
            pending_.pop_back();
            if (const auto nested = check_branch(branch.tokens)) check_if(*nested, branch.parts);
        }
    }

    // `parts`: the THEN/ELSE parts open around this IF.
    void check_if(std::span<const Token> toks, std::size_t parts) {
        std::size_t then_at = 0;
        for (std::size_t i = 1; i < toks.size() && then_at == 0; ++i)
            if (split_detail::item_is_word(toks[i], "THEN")) then_at = i;
        if (then_at == 0) {
            ck_.add(_("Invalid IF syntax: missing 'THEN' keyword."));
            return;
        }
        const std::span<const Token> condition = toks.subspan(1, then_at - 1);
        if (condition.empty()) ck_.add(_("Expected expression in condition."));
        else ck_.condition(condition);

        const std::span<const Token> actions = toks.subspan(then_at + 1);
        if (actions.empty()) {
            ck_.add(_("Missing statement after THEN."));
            return;
        }
        const std::optional<std::size_t> own_else = source_->own_else_index(actions);
        const std::span<const Token> then_branch = own_else ? actions.first(*own_else) : actions;
        std::span<const Token> else_branch;
        if (own_else) {
            else_branch = actions.subspan(*own_else + 1);
            // A second ELSE of the same IF ends its ELSE branch; the rest is never run.
            if (const auto second = source_->own_else_index(else_branch)) else_branch = else_branch.first(*second);
        }
        // The run refuses to open a part beyond its limit: nothing deeper is run.
        if (parts > flow::MAX_STACK_DEPTH && (opens_part(then_branch) || opens_part(else_branch))) {
            ck_.add(format_message(_("Too many nested THEN/ELSE parts (more than %d)."),
                                   std::vector<MessageArg>{static_cast<std::int64_t>(flow::MAX_STACK_DEPTH)}));
            return;
        }
        if (!else_branch.empty()) pending_.push_back({else_branch, parts + 1});
        if (!then_branch.empty()) pending_.push_back({then_branch, parts + 1});
    }

    // Checks the branch's statements; an IF that ends the branch is handed
    // back for the walk instead.
    std::optional<std::span<const Token>> check_branch(std::span<const Token> branch) {
        if (!token_text(branch.front())) {
            // A number opens a jump; whatever follows it is never run.
            ck_.register_jump(branch.front(), _("Target line %s does not exist."));
            return std::nullopt;
        }
        const ThenStatements statements(source_, branch);
        for (std::size_t i = 0; i < statements.size(); ++i) {
            const std::span<const Token> statement = statements[i];
            // An IF takes the rest of the branch, so it is always the last statement.
            if (i + 1 == statements.size() && split_detail::item_is_word(statement.front(), "IF") &&
                source_->holds(statement))
                return statement;
            ck_.statement(statement, true);
        }
        return std::nullopt;
    }

    ProgramChecker& ck_;
    std::shared_ptr<const ThenSource> source_;
    std::vector<Branch> pending_;
};

}  // namespace

void ProgramChecker::if_statement(std::span<const Token> toks) {
    IfWalk walk(*this, toks);
    walk.check_if_tree(walk.tokens());
}

void ProgramChecker::actions(std::span<const Token> branch) {
    if (branch.empty()) return;
    IfWalk walk(*this, branch);
    if (!walk.tokens().empty()) walk.check_branch_tree(walk.tokens());
}

void ProgramChecker::jump(std::span<const Token> args, const std::string& missing_line_msg,
                          const std::string& missing_target_msg) {
    if (args.empty()) {
        add(missing_target_msg);
        return;
    }
    const std::optional<ExprResult> result = expr(args, Kind::number);
    // The run turns the target into a whole number first: an infinite or
    // undefined one stops it with that conversion's words, not a missing line.
    std::optional<double> number;
    if (args.size() == 1) {
        if (const auto* d = std::get_if<double>(&args.front())) number = *d;
    } else if (result && result->constant && std::holds_alternative<double>(*result->constant)) {
        number = std::get<double>(*result->constant);
    }
    if (number && !std::isfinite(*number)) {
        try {
            (void)to_whole(BasicValue(*number));
        } catch (const BasicError& error) {
            add(error.message());
            return;
        }
    }
    if (args.size() == 1 && !token_text(args.front())) {
        register_jump(args.front(), missing_line_msg);
    } else if (result && result->constant && std::holds_alternative<double>(*result->constant)) {
        register_jump(Token(std::get<double>(*result->constant)), missing_line_msg);
    } else {
        dynamic_jump = true;
    }
}

void ProgramChecker::register_jump(const Token& target, const std::string& missing_line_msg,
                                   const std::optional<std::string>& mode) {
    // The run's own reading of a written line number: truncated toward zero,
    // and a value beyond 64 bits (or not a number) names no line at all.
    const flow::WrittenLineNumber line = flow::written_line_number(target);
    if (line.value) {
        targets.insert(*line.value);
        if (lines.count(*line.value)) return;
    }
    const MessageArg shown = line.value ? MessageArg(*line.value) : MessageArg(line.text);
    if (mode) add(format_message(missing_line_msg, NamedArgs{{"target_line_num", shown}, {"jump_mode", *mode}}));
    else add(format_message(missing_line_msg, std::vector<MessageArg>{shown}));
}

std::string msg_line_missing() { return _("Line %s does not exist."); }

void ProgramChecker::run_command(std::span<const Token> toks) {
    if (toks.size() == 1) return;
    if (toks.size() == 2 && !token_text(toks[1])) {
        register_jump(toks[1], msg_line_missing());
        return;
    }
    add(_("Error: Invalid line number for RUN."));
}

void ProgramChecker::on(std::span<const Token> toks) {
    if (toks.size() >= 4 && split_detail::item_is_word(toks[1], "ERROR") &&
        split_detail::item_is_word(toks[2], "GOTO")) {
        // Checked as the GOTO it is, with GOTO's messages.
        statement(toks.subspan(2), false);
        return;
    }
    std::size_t word_at = 0;
    for (std::size_t i = 1; i < toks.size() && word_at == 0; ++i)
        if (split_detail::item_is_word(toks[i], "GOTO") || split_detail::item_is_word(toks[i], "GOSUB")) word_at = i;
    if (word_at == 0) {
        add(_("Invalid ON syntax: missing GOTO or GOSUB."));
        return;
    }
    const std::string mode = split_detail::item_is_word(toks[word_at], "GOSUB") ? "GOSUB" : "GOTO";
    if (mode == "GOSUB") has_gosub = true;
    expr(toks.subspan(1, word_at - 1), Kind::number);

    const std::span<const Token> list = toks.subspan(word_at + 1);
    const std::string missing = _("Line %(target_line_num)s for ON/%(jump_mode)s does not exist.");
    bool want_number = true;
    for (const Token& token : list) {
        const bool number = !token_text(token);
        if (want_number ? !number : !token_is(&token, ",")) {
            add(msg_unexpected(token));
            return;
        }
        // A 0 in the list stands for "no jump" and names no line.
        if (want_number && !is_zero(token)) register_jump(token, missing, mode);
        want_number = !want_number;
    }
    if (list.empty() || want_number) add(_("Invalid ON syntax: line numbers separated by commas expected."));
}

}  // namespace tolvan
