// The DATA pre-pass: the constants of every DATA statement of the program,
// in line order, collected once whenever the program changes as a whole.
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/basic_line.h"
#include "language/number_text.h"
#include "language/unicode_text.h"

namespace tolvan {

// Splits each program line at its colons and appends the constants of every part whose first token
// is DATA, in any letter case, to data_values. Parsing turns each item between commas into a
// number or a text. The list is extended and not emptied here, so a repeated pass needs it cleared
// first.
void TolvanInterpreter::preprocess_data_statements() {
    for (const auto& [number, line] : program_lines) {
        if (line.tokens.empty()) continue;
        for (const TokenList& part : split_commands_by_colon(line.tokens)) {
            const std::string* first = token_text(part.front());
            if (!first || upper_word(*first) != "DATA") continue;
            for (BasicValue& v : parse_data_constants(std::span<const Token>(part).subspan(1)))
                data_values.push_back(std::move(v));
        }
    }
}

std::vector<BasicValue> TolvanInterpreter::parse_data_constants(std::span<const Token> tokens) {
    std::vector<BasicValue> constants;
    std::string item;
    bool item_has_tokens = false;
    auto finish = [&] {
        const std::string_view text = strip_space(item);
        // Quotes are tested before the number, so "12" stays a text while a bare 12 becomes a
        // number. A lone quote mark is both front and back, hence the size check.
        if (!text.empty() && text.front() == '"' && text.back() == '"') {
            constants.emplace_back(std::string(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view()));
        } else if (auto n = read_float(text)) {
            constants.emplace_back(*n);
        } else {
            constants.emplace_back(std::string(text));
        }
        item.clear();
        item_has_tokens = false;
    };
    for (const Token& t : tokens) {
        const std::string text = token_to_text(t);
        if (text == ",") {
            // Items without tokens add no constant, so 1,,2 gives two.
            if (item_has_tokens) finish();
            continue;
        }
        // Tokens are joined before they are read: - and 5 become -5.
        item += text;
        item_has_tokens = true;
    }
    if (item_has_tokens) finish();
    return constants;
}

}  // namespace tolvan
