// INPUT. The window asks the user: it gets the prompt and one descriptor per
// variable in a single call and gives back one answer text per variable
// (fewer when the run stopped meanwhile). The statement converts and stores
// the answers.
#include "engine/evaluators.h"
#include "engine/flow_helpers.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {

void TolvanInterpreter::execute_input(std::span<const Token> args) {
    std::span<const Token> prompt_tokens;
    std::span<const Token> var_tokens = args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (token_is(&args[i], ";")) {
            prompt_tokens = args.first(i);
            var_tokens = args.subspan(i + 1);
            break;
        }
    }
    if (var_tokens.empty()) throw ValueError(_("Missing variable name in INPUT."));
    const std::vector<std::span<const Token>> groups = split_by_comma_outside_parens(var_tokens);

    // No prompt (none, or a leading semicolon) reaches the window as none, so
    // that it can ask with its own words; a numeric prompt as its plain text.
    std::optional<std::string> prompt;
    if (!prompt_tokens.empty()) prompt = to_text(eval_expr_from_tokens(prompt_tokens));

    std::vector<InputVarDescriptor> descriptors;
    descriptors.reserve(groups.size());
    for (std::span<const Token> group : groups) {
        const std::string name = flow::target_name(group);
        descriptors.push_back(InputVarDescriptor{name, !name.empty() && name.back() == '$'});
    }

    std::vector<std::string> answers;
    if (input_callback) {
        flush_watch(true);  // pending watch announcements come before the question
        answers = input_callback(prompt, descriptors);
    } else {
        answers.assign(descriptors.size(), std::string());
    }

    for (std::size_t i = 0; i < groups.size() && i < answers.size(); ++i) {
        const std::span<const Token> group = groups[i];
        const std::string key = var_key(descriptors[i].name);
        if (flow::is_element_target(group)) {
            BasicArray& array = flow::array_for_element(*this, key, group);
            const ArrayIndices indices = flow::element_indices(*this, group);
            BasicValue value = array.is_string ? BasicValue(answers[i]) : BasicValue(to_number(BasicValue(answers[i])));
            indices.check_oversized(array, true);
            assign_array_element(key, array, indices.values(), std::move(value));
            continue;
        }
        BasicValue value =
            descriptors[i].is_string ? BasicValue(answers[i]) : BasicValue(to_number(BasicValue(answers[i])));
        track_string_var_extension(key, value);
        assign_scalar(key, std::move(value));
    }
    // Fewer answers than variables: the wait was ended without a line (an
    // interrupt, a change of mode, the close). The run ends there as
    // interrupted, whichever way the wait was ended.
    if (answers.size() < descriptors.size() && is_running_.load()) stop();
}

}  // namespace tolvan
