// RENUM: new line numbers at a fixed step, with every jump target that
// names a line of the program rewritten, so that the program keeps jumping
// to the same statements.
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

bool is_number_token(const Token& t) { return !std::holds_alternative<std::string>(t); }

// A number token as a whole number (truncated), when it has one.
std::optional<std::int64_t> token_whole(const Token& t) {
    if (const auto* i = std::get_if<IntToken>(&t)) {
        if (i->is_big()) return std::nullopt;
        return i->value;
    }
    if (const auto* d = std::get_if<double>(&t)) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 0x1.0p63) return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(*d));
    }
    return std::nullopt;
}

class Remapper {
public:
    explicit Remapper(const std::map<std::int64_t, std::int64_t>& new_numbers) : new_numbers_(new_numbers) {}

    // The new number of a line of the old program; any other number stays,
    // written as a whole number.
    Token remap_line_number_if_known(const Token& t) const {
        const std::optional<std::int64_t> whole = token_whole(t);
        if (!whole) return t;
        const auto it = new_numbers_.find(*whole);
        return IntToken{it == new_numbers_.end() ? *whole : it->second, {}};
    }

    TokenList retokenize_with_remap(const TokenList& tokens) const {
        TokenList out;
        out.reserve(tokens.size());
        const std::size_t n = tokens.size();
        auto upper = [&](std::size_t idx) -> std::string {
            if (idx >= n) return {};
            const std::string* s = token_text(tokens[idx]);
            return s ? upper_word(*s) : std::string();  // a number never matches a keyword
        };
        // Copies the keyword at i and remaps a number right after it.
        auto keyword_then_target = [&](std::size_t& i) {
            out.push_back(tokens[i++]);
            if (i < n && is_number_token(tokens[i])) out.push_back(remap_line_number_if_known(tokens[i++]));
        };

        std::size_t i = 0;
        while (i < n) {
            const std::string word = upper(i);
            if (word == "IF") {
                out.push_back(tokens[i++]);
                while (i < n && upper(i) != "THEN") out.push_back(tokens[i++]);
                if (i < n) keyword_then_target(i);
            } else if (word == "GOTO" || word == "GOSUB" || word == "ELSE" || word == "RUN") {
                // ELSE n jumps like THEN n; RUN n starts at a line.
                keyword_then_target(i);
            } else if (word == "ON") {
                out.push_back(tokens[i++]);
                while (i < n && upper(i) != "GOTO" && upper(i) != "GOSUB") out.push_back(tokens[i++]);
                if (i < n) {
                    out.push_back(tokens[i++]);
                    // The target list ends with its statement.
                    while (i < n && upper(i) != ":" && upper(i) != "ELSE") {
                        out.push_back(is_number_token(tokens[i]) ? remap_line_number_if_known(tokens[i])
                                                                 : tokens[i]);
                        ++i;
                    }
                }
            } else {
                out.push_back(tokens[i++]);
            }
        }
        return out;
    }

private:
    const std::map<std::int64_t, std::int64_t>& new_numbers_;
};

}  // namespace

void TolvanInterpreter::execute_renum(std::span<const Token> args) {
    std::int64_t start_val = 10;
    std::int64_t step_val = 10;

    if (program_lines.empty() && sync_program_from_editor_callback) {
        try {
            sync_program_from_editor_callback();
        } catch (const BasicShutdown&) {
            throw;
        } catch (...) {
        }
    }

    auto safe_int_from_tokens = [&](std::span<const Token> tok_list, std::int64_t fallback) {
        if (tok_list.empty()) return fallback;
        return to_whole_clamped(eval_expr_from_tokens(tok_list));
    };
    if (!args.empty()) {
        try {
            const auto pieces = split_by_comma_outside_parens(args);
            if (!pieces.empty()) start_val = safe_int_from_tokens(pieces[0], 10);
            if (pieces.size() >= 2) step_val = safe_int_from_tokens(pieces[1], 10);
        } catch (const ValueError&) {
            throw ValueError(_("RENUM: invalid parameters (numbers expected)."));
        } catch (const TypeError&) {
            throw ValueError(_("RENUM: invalid parameters (numbers expected)."));
        }
    }
    if (step_val == 0) throw ValueError(_("RENUM: increment cannot be 0."));
    if (program_lines.empty()) return;

    // Line numbers are 16-bit in the program image and in .bas files: a
    // numbering that leaves that range is refused before anything changes,
    // so the program, its image and the editor never disagree.
    std::map<std::int64_t, std::int64_t> new_numbers;
    __int128 next = start_val;
    for (const auto& entry : program_lines) {
        if (next < 0 || next > 65535) {
            const std::int64_t shown = next < 0 ? (next < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(next))
                                                : (next > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(next));
            throw OverflowError(format_message(_("The number %s does not fit into two bytes (0-65535)."),
                                               std::vector<MessageArg>{shown}));
        }
        new_numbers[entry.first] = static_cast<std::int64_t>(next);
        next += step_val;
    }

    const Remapper remapper(new_numbers);
    std::map<std::int64_t, TolvanBasicLine> renumbered;
    for (const auto& [old_number, line] : program_lines) {
        const std::int64_t number = new_numbers.at(old_number);
        renumbered.insert_or_assign(number, TolvanBasicLine(number, remapper.retokenize_with_remap(line.tokens)));
    }
    program_lines = std::move(renumbered);
    // Positions and FOR records of a stopped run refer to the old numbering.
    cont_is_possible = false;

    sync_program_to_memory_map();
    if (update_editor_callback) update_editor_callback();
}

}  // namespace tolvan
