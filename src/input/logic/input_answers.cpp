/*
 * Fills the variables of an INPUT one at a time from a queue of comma-separated parts, and asks
 * the source for a new line only when the queue is empty. The count of answers collected is also
 * the index of the current variable, so a refused part, which adds no answer, leaves the same
 * variable waiting. Parts still queued when the last variable is filled are dropped.
 */
#include "input/logic/input_answers.h"

#include <deque>

#include "engine/evaluators.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

std::string default_answer(const InputVarDescriptor& var) { return var.is_string ? std::string() : "0"; }

// There is at least one part, even for an empty line, so the caller can take the front right after
// a split. A comma at the end adds an empty part: "3, 4," gives "3", "4" and "".
std::deque<std::string> split_answers(std::string_view line) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        const std::string_view part = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        // The queue keeps its own copies, because it outlives the line they were cut from.
        parts.emplace_back(strip_space(part));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

bool is_input_number(std::string_view candidate) {
    // The reading allows blanks around a number; an answer is stripped
    // before it gets here, so a blank inside is never a number's.
    if (candidate.empty() || strip_space(candidate).size() != candidate.size()) return false;
    return read_number_text(candidate).has_value();
}

std::vector<std::string> collect_input_answers(const std::optional<std::string>& prompt,
                                               const std::vector<InputVarDescriptor>& vars,
                                               InputLineSource& source) {
    std::vector<std::string> collected;
    std::deque<std::string> pending;
    std::optional<std::string> prompt_for_this_turn = prompt;
    while (collected.size() < vars.size()) {
        const InputVarDescriptor& var = vars[collected.size()];
        if (pending.empty()) {
            const std::string asked = prompt_for_this_turn ? *prompt_for_this_turn : _("Enter data");
            const std::optional<std::string> line = source.request_line(asked);
            if (!line) break;
            prompt_for_this_turn.reset();
            const std::string_view typed = strip_space(*line);
            if (typed.empty()) {
                // An empty line answers the current variable alone.
                collected.push_back(default_answer(var));
                continue;
            }
            pending = split_answers(typed);
        }
        std::string candidate = std::move(pending.front());
        pending.pop_front();
        if (candidate.empty()) {
            collected.push_back(default_answer(var));
        } else if (var.is_string || is_input_number(candidate)) {
            collected.push_back(std::move(candidate));
        } else {
            // With two numeric variables and the line "1,x,3", the first keeps "1", "x" is
            // refused, and "3" goes too rather than landing in the second.
            source.refuse_answer();
            pending.clear();  // the same variable again, from a new line
        }
    }
    return collected;
}

}  // namespace tolvan
