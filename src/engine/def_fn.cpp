// DEF FN: checks a one-argument function definition and stores it; the
// expression evaluator runs it when an expression calls it.
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/basic_line.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {
namespace {

// Checks a DEF FN definition token by token and stores it in user_functions under its normalized
// name, without evaluating the expression. A name written apart from FN is joined first, so that
// both spellings pass the same checks. From then on the tokens have fixed places: name, opening
// parenthesis, parameter, closing parenthesis, equals sign, and the expression from index 5.
bool all_letters(std::string_view text) {
    if (text.empty()) return false;
    std::size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        if (!next_code_point(text, pos, cp) || !is_unicode_letter(cp)) return false;
    }
    return true;
}

bool is_fn_name(std::string_view upper) {
    if (upper.size() < 3 || upper.substr(0, 2) != "FN") return false;
    for (char c : upper.substr(2))
        if (c < 'A' || c > 'Z') return false;
    return true;
}

}  // namespace

void TolvanInterpreter::handle_def_fn(std::span<const Token> tokens) {
    TokenList items(tokens.begin(), tokens.end());
    if (items.size() >= 2) {
        const std::string* first = token_text(items[0]);
        const std::string* second = token_text(items[1]);
        if (first && second && upper_word(*first) == "FN" && all_letters(*second)) {
            // Built before the erase, because second points into items and would dangle
            // afterwards. FN AB(X)=X becomes FNAB(X)=X.
            std::string joined = "FN" + *second;
            items.erase(items.begin(), items.begin() + 2);
            items.insert(items.begin(), Token(std::move(joined)));
        }
    }
    if (items.size() < 5 || !token_is(&items[1], "(") || !token_is(&items[3], ")") || !token_is(&items[4], "="))
        throw ValueError(_("Invalid DEF FN syntax. Expected: DEF FN name(arg) = expression"));

    const std::string name = upper_word(token_to_text(items[0]));
    if (!is_fn_name(name))
        throw ValueError(format_message(_("Invalid function name '%s'. Must be 'FN' followed by one or more letters."),
                                        std::vector<MessageArg>{name}));
    const std::string key = normalize_fn_name(name);

    const std::string param = token_to_text(items[2]);
    // The length counts code points, not bytes, so two accented letters are still accepted.
    if (!all_letters(param) || code_point_count(param) > 2)
        throw ValueError(format_message(_("Invalid formal parameter name '%s'."), std::vector<MessageArg>{param}));

    // Five tokens end at the equals sign, as in FNA(X)=, and leave no expression.
    if (items.size() == 5) throw ValueError(_("Missing expression in function definition."));
    // A later definition of the same key replaces the earlier one. The expression tokens are
    // copied, so the stored function does not depend on the caller's list.
    user_functions.insert_or_assign(key, FunctionDef{var_key(param), TokenList(items.begin() + 5, items.end())});
}

}  // namespace tolvan
