// FOR and NEXT. The two meet only through for_loop_stack: FOR pushes a
// record, NEXT steps the newest one and sends the run back to the statement
// after its FOR, either in the FOR's line or inside the THEN part that holds
// it. A loop whose first test fails still runs its body once; its NEXT then
// drops it without stepping.
#include <optional>

#include "engine/evaluators.h"
#include "engine/flow_helpers.h"
#include "engine/interpreter.h"
#include "engine/statement_split.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::optional<double> number_of(const BasicValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return std::nullopt;
}

double step_number(const BasicValue& step) {
    if (auto n = number_of(step)) return *n;
    throw TypeError(_("Type mismatch: a number is required, not a text."));
}

// value <= end (or >= for a falling loop): two numbers, or two texts in
// code point order.
bool within(const BasicValue& value, const BasicValue& end, CompareOp op) {
    const auto a = number_of(value);
    const auto b = number_of(end);
    if (a && b) return op == CompareOp::Le ? *a <= *b : *a >= *b;
    if (!a && !b) return compare_same_kind(value, end, op);
    throw TypeError(format_message(_("Type mismatch: a text and a number cannot be compared with '%s'."),
                                   std::vector<MessageArg>{std::string(op == CompareOp::Le ? "<=" : ">=")}));
}

// The loop test: a rising (or zero) step goes on while the value is at most
// the end, a falling one while it is at least the end.
bool loop_goes_on(const BasicValue& value, const BasicValue& end, const BasicValue& step) {
    const double s = step_number(step);
    if (s >= 0) return within(value, end, CompareOp::Le);
    if (s < 0) return within(value, end, CompareOp::Ge);
    return false;  // NaN step
}

std::optional<std::size_t> find_word(std::span<const Token> tokens, std::string_view upper) {
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (split_detail::item_is_word(tokens[i], upper)) return i;
    return std::nullopt;
}

}  // namespace

void TolvanInterpreter::handle_for_loop(std::span<const Token> tokens, const TolvanBasicLine& line_obj,
                                        std::int64_t cmd_index, bool in_context) {
    std::string name;
    BasicValue start_value;
    BasicValue end_value;
    BasicValue step_value = 1.0;
    try {
        std::optional<std::size_t> eq;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (token_is(&tokens[i], "=")) { eq = i; break; }
        const std::optional<std::size_t> to = find_word(tokens, "TO");
        if (!eq || !to) throw ValueError("FOR");
        name = flow::joined_text(flow::slice(tokens, 1, *eq));
        const std::span<const Token> start_expr = flow::slice(tokens, *eq + 1, *to);

        std::span<const Token> end_expr = flow::slice(tokens, *to + 1, tokens.size());
        if (const auto step_at = find_word(tokens, "STEP")) {
            try {
                step_value = eval_expr_from_tokens(flow::slice(tokens, *step_at + 1, tokens.size()));
                end_expr = flow::slice(tokens, *to + 1, *step_at);
            } catch (const ValueError&) {
                step_value = 1.0;  // the whole tail is the end expression
            }
        }
        start_value = eval_expr_from_tokens(start_expr);
        end_value = eval_expr_from_tokens(end_expr);
    } catch (const ValueError&) {
        throw ValueError(_("Invalid syntax in FOR statement."));
    } catch (const IndexError&) {
        throw ValueError(_("Invalid syntax in FOR statement."));
    }

    if (for_loop_stack.size() >= flow::MAX_STACK_DEPTH)
        throw ValueError(format_message(_("Too many open FOR loops (more than %d)."),
                                        std::vector<MessageArg>{static_cast<std::int64_t>(flow::MAX_STACK_DEPTH)}));

    const std::string key = var_key(name);
    assign_scalar(key, start_value);
    const bool goes_on = loop_goes_on(start_value, end_value, step_value);

    ForRecord record;
    record.variable_name = std::move(name);
    record.loop_start_line_idx = current_line_idx.value_or(0);
    record.for_line_number = line_obj.line_number;
    record.cmd_part_index = cmd_index;
    record.end_value = std::move(end_value);
    record.step_value = std::move(step_value);
    record.skip_loop = !goes_on;
    record.in_context = in_context;
    for_loop_stack.push_back(std::move(record));
}

namespace flow {

bool execute_next(TolvanInterpreter& in, std::span<const Token> args,
                  const std::vector<std::int64_t>& /*sorted_line_numbers*/) {
    auto& stack = in.for_loop_stack;
    if (stack.empty()) throw ValueError(_("NEXT without FOR."));

    // One name between each two commas; NEXT alone gives one empty name.
    std::size_t from = 0;
    for (std::size_t cut = 0; cut <= args.size(); ++cut) {
        if (cut < args.size() && !token_is(&args[cut], ",")) continue;
        const std::string name = joined_text(slice(args, from, cut));
        from = cut + 1;

        if (stack.empty()) throw ValueError(_("NEXT without FOR."));
        std::string key = var_key(stack.back().variable_name);
        if (!name.empty()) {
            std::string wanted = var_key(name);
            if (wanted != key) {
                std::optional<std::size_t> found;
                for (std::size_t i = stack.size() - 1; i-- > 0;)
                    if (var_key(stack[i].variable_name) == wanted) { found = i; break; }
                if (!found)
                    throw ValueError(format_message(
                        _("Variable mismatch in FOR-NEXT: expected NEXT %(expected)s, found NEXT %(found)s"),
                        NamedArgs{{"expected", stack.back().variable_name}, {"found", name}}));
                stack.resize(*found + 1);
                key = std::move(wanted);
            }
        }
        const ForRecord& record = stack.back();
        if (record.skip_loop) {
            stack.pop_back();
            continue;
        }

        double current = 0.0;
        if (const auto it = in.scalar_vars.find(key); it != in.scalar_vars.end()) {
            const auto n = number_of(it->second);
            if (!n) throw TypeError(_("Type mismatch: a number is required, not a text."));
            current = *n;
        }
        const BasicValue next_value = current + step_number(record.step_value);
        in.assign_scalar(key, next_value);

        if (loop_goes_on(next_value, record.end_value, record.step_value)) {
            if (record.in_context && in.then_context) {
                in.then_context->next_index = static_cast<std::size_t>(record.cmd_part_index + 1);
                return true;
            }
            in.current_line_idx = record.loop_start_line_idx;
            in.last_jump_from_next = true;
            if (in.then_context) {
                in.then_context.reset();
                in.then_context_stack.clear();
            }
            return true;
        }
        stack.pop_back();
    }
    return false;
}

}  // namespace flow
}  // namespace tolvan
