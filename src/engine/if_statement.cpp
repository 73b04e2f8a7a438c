// IF, THEN and ELSE. A chosen part that begins with a number is a jump; any
// other chosen part becomes the pending THEN context, whose statements the
// run loop carries out one per step. An IF inside a THEN part suspends the
// outer context on then_context_stack until the inner one is finished.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/evaluators.h"
#include "engine/flow_helpers.h"
#include "engine/interpreter.h"
#include "engine/statement_split.h"
#include "engine/then_parts.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

// A loop runs the same IF statements again and again: their split parts and
// line records are kept for the last few, so that opening a THEN context
// copies no tokens. A part's statements depend on its items alone.
struct ThenPartCache {
    struct Entry {
        std::shared_ptr<const ThenStatements> statements;  // its part() is the key
        std::optional<std::int64_t> line_number;
        std::shared_ptr<const TolvanBasicLine> line;
    };
    std::array<Entry, 8> entries;
    std::size_t next = 0;

    const Entry* find(std::span<const Token> part, std::optional<std::int64_t> line_number) const {
        for (const Entry& e : entries) {
            if (!e.statements || e.line_number != line_number) continue;
            const std::span<const Token> key = e.statements->part();
            if (key.size() != part.size()) continue;
            // The same place in a source the entry keeps alive is the same part.
            if (key.data() == part.data() || std::equal(key.begin(), key.end(), part.begin(), part.end())) return &e;
        }
        return nullptr;
    }
    // A part nested in `enclosing` views its tokens; any other is copied once.
    const Entry& add(std::span<const Token> part, std::optional<std::int64_t> line_number,
                     const std::shared_ptr<const ThenSource>& enclosing) {
        Entry& e = entries[next];
        next = (next + 1) % entries.size();
        if (enclosing && enclosing->holds(part)) {
            e.statements = std::make_shared<const ThenStatements>(enclosing, part);
        } else {
            auto source = std::make_shared<const ThenSource>(part);
            e.statements = std::make_shared<const ThenStatements>(source, source->tokens());
        }
        e.line_number = line_number;
        e.line = std::make_shared<const TolvanBasicLine>(line_number, TokenList{});
        return e;
    }
};

namespace {

std::string first_word(std::span<const Token> statement) {
    if (statement.empty()) return {};
    if (const std::string* s = token_text(statement.front())) return upper_word(*s);
    return token_display(&statement.front());
}


}  // namespace

bool TolvanInterpreter::execute_if_statement(std::span<const Token> if_tokens, const TolvanBasicLine& line_obj,
                                             const std::vector<std::int64_t>& sorted_line_numbers, std::int64_t) {
    std::size_t then_at = 0;
    for (std::size_t i = 0; i < if_tokens.size(); ++i)
        if (split_detail::item_is_word(if_tokens[i], "THEN")) { then_at = i; break; }
    if (then_at == 0) throw ValueError(_("Invalid IF syntax: missing 'THEN' keyword."));

    const std::span<const Token> condition = if_tokens.subspan(1, then_at - 1);
    const std::span<const Token> action = if_tokens.subspan(then_at + 1);
    // An IF inside a THEN part finds its ELSE in the part's index.
    const std::shared_ptr<const ThenSource> enclosing =
        then_context && then_context->commands ? then_context->commands->source() : nullptr;
    const bool indexed = enclosing && enclosing->holds(if_tokens);
    const auto own_else_of = [&](std::span<const Token> tokens) {
        return indexed ? enclosing->own_else_index(tokens) : find_own_else_index(tokens);
    };
    const std::optional<std::size_t> own_else = own_else_of(action);

    std::span<const Token> part;
    if (eval_bool(condition)) {
        part = own_else ? action.first(*own_else) : action;
    } else if (own_else) {
        part = action.subspan(*own_else + 1);
        // A second ELSE of the same IF ends its ELSE part.
        if (const auto next_else = own_else_of(part)) part = part.first(*next_else);
    }
    if (part.empty()) return false;

    if (!std::holds_alternative<std::string>(part.front())) {
        const flow::WrittenLineNumber target = flow::written_line_number(part.front());
        std::optional<std::int64_t> position;
        if (target.value && program_lines.count(*target.value))
            position = flow::line_position(sorted_line_numbers, *target.value);
        if (!position)
            throw ValueError(format_message(_("Target line %s does not exist."), std::vector<MessageArg>{target.text}));
        return flow::line_jump(*this, *position);
    }

    if (!then_part_cache) then_part_cache = std::make_shared<ThenPartCache>();
    const ThenPartCache::Entry* cached = then_part_cache->find(part, line_obj.line_number);
    if (!cached) cached = &then_part_cache->add(part, line_obj.line_number, enclosing);
    std::shared_ptr<const ThenStatements> statements = cached->statements;
    if (statements->empty()) return false;

    // The context keeps the number of the line that holds the outermost IF:
    // error messages, RETURN and FOR read it. An IF nested in a THEN part
    // shares its outer context's line.
    std::shared_ptr<const TolvanBasicLine> line =
        then_context && then_context->line.get() == &line_obj ? then_context->line : cached->line;
    if (then_context) {
        if (then_context_stack.size() >= flow::MAX_STACK_DEPTH)
            throw ValueError(format_message(_("Too many nested THEN/ELSE parts (more than %d)."),
                                            std::vector<MessageArg>{static_cast<std::int64_t>(flow::MAX_STACK_DEPTH)}));
        then_context_stack.push_back(std::move(*then_context));
    }
    then_context = ThenContext{std::move(statements), 0, std::move(line)};
    return true;
}

bool TolvanInterpreter::execute_next_then_command(const std::vector<std::int64_t>& sorted_line_numbers) {
    if (!then_context) return false;
    if (!then_context->commands || then_context->next_index >= then_context->commands->size()) {
        if (then_context_stack.empty()) {
            then_context.reset();
        } else {
            then_context = std::move(then_context_stack.back());
            then_context_stack.pop_back();
        }
        return false;
    }

    // Held here: the statement may replace or drop the context (RUN, NEW, a
    // jump) while its tokens are still in use.
    const std::shared_ptr<const ThenStatements> commands = then_context->commands;
    const std::shared_ptr<const TolvanBasicLine> line = then_context->line;
    const std::size_t index = then_context->next_index;
    then_context->next_index = index + 1;

    const std::span<const Token> statement = (*commands)[index];
    static const TolvanBasicLine no_line;
    const TolvanBasicLine& context_line = line ? *line : no_line;
    const flow::Word word = statement.empty() ? flow::Word::Other : flow::classify_word(statement.front());

    switch (word) {
        case flow::Word::If: {
            const bool opened = execute_if_statement(statement, context_line, sorted_line_numbers, -1);
            return opened && !then_context;
        }
        case flow::Word::For:
            handle_for_loop(statement, context_line, static_cast<std::int64_t>(index), true);
            return false;
        case flow::Word::Gosub: {
            if (statement.size() < 2) throw ValueError(_("GOSUB missing target line number."));
            const std::int64_t target = flow::jump_target(*this, statement.subspan(1));
            std::optional<std::int64_t> position;
            if (program_lines.count(target)) position = flow::line_position(sorted_line_numbers, target);
            if (!position)
                throw ValueError(
                    format_message(_("Line %s for GOSUB does not exist."), std::vector<MessageArg>{target}));
            push_return_record(*then_context);
            then_context.reset();
            current_line_idx = *position;
            return true;
        }
        case flow::Word::Stop: {
            // The part survives STOP, so that CONT goes on after it.
            std::optional<ThenContext> saved = then_context;
            std::vector<ThenContext> saved_stack = then_context_stack;
            const bool flag = handle_jump_command(statement, sorted_line_numbers);
            then_context = std::move(saved);
            then_context_stack = std::move(saved_stack);
            return flag;
        }
        case flow::Word::Def:
            handle_def_fn(statement.subspan(1));
            return false;
        case flow::Word::Goto:
        case flow::Word::Return:
        case flow::Word::End:
        case flow::Word::On:
        case flow::Word::Next:
        case flow::Word::New:
        case flow::Word::Run:
        case flow::Word::System:
            return handle_jump_command(statement, sorted_line_numbers);
        case flow::Word::Let:
            handle_assignment(statement.subspan(1));
            return false;
        case flow::Word::Other:
            break;
    }
    if (is_assignment_without_let(first_word(statement), statement)) {
        handle_assignment(statement);
        return false;
    }
    handle_standard_command(statement, context_line, -1);
    return false;
}

}  // namespace tolvan
