// DEF FN, FOR and NEXT: their syntax, the functions they define and the loop
// events the pairing check reads. Every failure ends the statement's check
// and records nothing; only the expressions inside report and go on.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "checker/program_checker.h"
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "engine/statement_split.h"
#include "language/basic_line.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/values.h"

namespace tolvan {

namespace {

bool is_ascii_letters(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string with_name(const std::string& message, const std::string& name) {
    return format_message(message, std::vector<MessageArg>{name});
}

}  // namespace

void ProgramChecker::def(std::span<const Token> args) {
    // FN written apart from its name reads as one name: DEF FN SUB(X) is DEF FNSUB(X).
    TokenList t(args.begin(), args.end());
    if (t.size() >= 2 && split_detail::item_is_word(t[0], "FN")) {
        if (const std::string* rest = token_text(t[1]); rest && is_ascii_letters(*rest)) {
            t[1] = Token(std::string("FN") + *rest);
            t.erase(t.begin());
        }
    }
    if (t.size() < 5 || !token_is(&t[1], "(") || !token_is(&t[3], ")") || !token_is(&t[4], "=")) {
        add(_("Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression"));
        return;
    }
    const std::string name = upper_word(token_to_text(t[0]));
    if (name.size() < 3 || name.compare(0, 2, "FN") != 0 || !is_ascii_letters(std::string_view(name).substr(2))) {
        add(with_name(_("Invalid function name '%s'. Must be 'FN' followed by one or more letters."), name));
        return;
    }
    const std::string parameter = token_to_text(t[2]);
    if (!is_ascii_letters(parameter) || parameter.size() > 2) {
        add(with_name(_("Invalid formal parameter name '%s'."), parameter));
        return;
    }
    // Defined before the body is looked at: a broken body still defines the name.
    defs.emplace(normalize_fn_name(name), cur);
    const std::span<const Token> body = std::span<const Token>(t).subspan(5);
    if (body.empty()) {
        add(_("Missing expression in function definition."));
        return;
    }
    expr(body, Kind::none, {normalize_var_name(parameter)});
}

void ProgramChecker::for_statement(std::span<const Token> toks) {
    std::optional<std::size_t> eq, to, step;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (!eq && token_is(&toks[i], "=")) eq = i;
        if (!to && split_detail::item_is_word(toks[i], "TO")) to = i;
        if (!step && split_detail::item_is_word(toks[i], "STEP")) step = i;
    }
    const auto invalid = [this] { add(_("Invalid syntax in FOR statement.")); };
    if (!eq || !to || *to < *eq || *eq != 2 || (step && *step < *to)) return invalid();
    const std::string* variable = token_text(toks[1]);
    if (!variable || !is_name_token(*variable) || variable->back() == '$' || is_reserved_word(upper_word(*variable)))
        return invalid();
    const std::size_t limit_end = step ? *step : toks.size();
    const std::span<const Token> start = toks.subspan(*eq + 1, *to - *eq - 1);
    const std::span<const Token> limit = toks.subspan(*to + 1, limit_end - *to - 1);
    const std::span<const Token> step_part = step ? toks.subspan(*step + 1) : std::span<const Token>{};
    if (start.empty() || limit.empty() || (step && step_part.empty())) return invalid();

    // The run words every failure of the bounds as its own; a STEP that
    // fails is taken back into the limit, so neither is judged then.
    const RunWords bound_words = statement_words(_("Invalid syntax in FOR statement."));
    expr(start, Kind::number, {}, bound_words);
    expr(limit, Kind::number, {}, step ? not_evaluated_as_written() : bound_words);
    if (step) expr(step_part, Kind::number, {}, not_evaluated_as_written());
    var_assign(*variable);
    LoopEvent event;
    event.kind = LoopEvent::Type::for_loop;
    event.keys.emplace_back(normalize_var_name(*variable), *variable);
    event.display = *variable;
    event.line = cur;
    event.conditional = false;
    events.push_back(std::move(event));
}

void ProgramChecker::next(std::span<const Token> args, bool in_then) {
    LoopEvent event;
    event.kind = LoopEvent::Type::next;
    event.line = cur;
    event.conditional = in_then;
    for (const TokenList& group : TolvanInterpreter::split_args_by_delimiter(args, ",")) {
        const std::string* name = group.size() == 1 ? token_text(group[0]) : nullptr;
        if (!name || !is_name_token(*name)) {
            std::string shown;
            for (const Token& token : group) {
                if (!shown.empty()) shown += ' ';
                shown += token_to_text(token);
            }
            add(msg_unexpected(Token(shown)));
            return;
        }
        event.keys.emplace_back(normalize_var_name(*name), *name);
    }
    events.push_back(std::move(event));
}

}  // namespace tolvan
