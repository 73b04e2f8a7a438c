#include "checker/syntax_probe.h"

#include <cstddef>
#include <exception>

#include "checker/program_checker.h"
#include "engine/evaluators.h"

namespace tolvan {
namespace {

// Arrays made on first use stay small: a probe is no place for the run's
// gigabyte of variables.
constexpr std::size_t PROBE_VARIABLE_BYTES = std::size_t{1} << 24;

BasicValue seed_for(std::string_view name) {
    if (!name.empty() && name.back() == '$') return BasicValue(std::string("1"));
    return BasicValue(1.0);
}

}  // namespace

SyntaxProbe::SyntaxProbe() {
    sandbox_.syntax_probe = true;
    sandbox_.variable_budget = PROBE_VARIABLE_BYTES;
}

std::optional<std::string> SyntaxProbe::refusal(std::span<const Token> tokens, Entry entry,
                                                const std::set<std::string>& local) {
    if (tokens.empty()) return std::nullopt;
    try {
        // Values that make the fewest evaluation errors (no empty text for
        // ASC, no zero divisor), so that the form is reached.
        sandbox_.clear_variables();
        for (const Token& token : tokens) {
            const std::string* text = token_text(token);
            if (text && is_name_token(*text)) sandbox_.assign_scalar(var_key(*text), seed_for(*text));
        }
        std::optional<LocalVars> parameter;
        if (!local.empty()) parameter.emplace(*local.begin(), seed_for(*local.begin()));
        if (entry == Entry::condition) sandbox_.eval_bool(tokens);
        else sandbox_.eval_expr_from_tokens(tokens, parameter ? &*parameter : nullptr);
    } catch (const ExpressionSyntaxError& refused) {
        return std::string(refused.what());
    } catch (...) {
        // Anything else depends on the values, or is reported by the run.
    }
    return std::nullopt;
}

}  // namespace tolvan
