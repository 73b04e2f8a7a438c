// Cutting token lists into statements, DATA parts, arguments, and finding
// the ELSE that belongs to an IF. None of these reads the interpreter.
#include "engine/statement_split.h"

#include <algorithm>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/basic_line.h"
#include "language/token_tables.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace split_detail {

// Strips white space only for the blank test; the other tests see the text as it is. So " REM"
// with a leading space is Plain, and " :" counts as ColonSuffixed because it is longer than one
// character.
ItemKind classify_item_slow(const std::string& s) {
    if (strip_space(s).empty()) return ItemKind::Blank;
    const std::string upper = to_upper(s);
    if (upper == "REM") return ItemKind::Rem;
    if (upper == "IF") return ItemKind::If;
    if (s == ":") return ItemKind::Colon;
    if (s.size() > 1 && s.back() == ':') return ItemKind::ColonSuffixed;
    return ItemKind::Plain;
}

// Pure ASCII texts are compared directly; only others pay for Unicode upper-casing.
bool item_is_word(const Token& t, std::string_view upper) {
    const std::string* s = token_text(t);
    if (!s) return false;  // a number's text is digits, never a keyword
    if (is_ascii(*s)) return equals_upper_ascii(*s, upper);
    return to_upper(*s) == upper;
}

}  // namespace split_detail

namespace {

// Collects the statements as token lists.
struct ListSink {
    StatementList out;
    // Must come before any add, which writes to the last list. Having no add_tail, this sink
    // receives a REM or IF tail item by item.
    void begin() { out.emplace_back(); }
    void add(const Token& t) { out.back().push_back(t); }
    void add_trimmed(const Token& t) {
        // Only ColonSuffixed items arrive here: texts of at least two bytes, so the get succeeds
        // and something remains. END: becomes END.
        std::string s = std::get<std::string>(t);
        s.pop_back();
        out.back().emplace_back(std::move(s));
    }
    void end() {}
    bool first_is_data() const {
        return !out.empty() && !out.back().empty() && split_detail::item_is_word(out.back().front(), "DATA");
    }
};

}  // namespace

StatementList TolvanInterpreter::split_line_into_commands(std::span<const Token> tokens) {
    ListSink sink;
    split_detail::walk_statements(tokens, sink, true);
    // A member is not moved implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(sink.out);
}

// Simpler than split_line_into_commands: only an item that is exactly a colon separates, an IF
// gets no special treatment, and blank items are kept. Empty statements vanish, so A : : B gives
// two parts.
StatementList TolvanInterpreter::split_commands_by_colon(std::span<const Token> tokens) {
    StatementList parts;
    TokenList current;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (split_detail::item_is_word(t, "REM")) {
            if (!current.empty()) parts.push_back(std::move(current));
            // A remark takes the rest of the line, colons included, as one statement.
            parts.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.end());
            return parts;
        }
        if (token_is(&t, ":")) {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from vector has no specified content; clearing it makes it fit for reuse.
            current.clear();
            continue;
        }
        current.push_back(t);
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// Separates only outside parentheses: F(1,2),3 cut at commas gives F(1,2) and 3. Empty pieces are
// dropped, so 1,,2 gives two parts and an empty input none.
std::vector<TokenList> TolvanInterpreter::split_args_by_delimiter(std::span<const Token> tokens,
                                                                  std::string_view delimiter) {
    std::vector<TokenList> parts;
    TokenList current;
    int depth = 0;
    for (const Token& t : tokens) {
        const std::string form = token_to_text(t);
        if (form == "(") ++depth;
        else if (form == ")") --depth;
        if (depth == 0 && form == delimiter) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(t);
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// Each nested IF claims one ELSE. In IF B THEN X ELSE Y ELSE Z the first ELSE brings the depth
// back to 0 and the second is returned.
std::optional<std::size_t> TolvanInterpreter::find_own_else_index(std::span<const Token> tokens) {
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (split_detail::item_is_word(tokens[i], "IF")) {
            ++depth;
        } else if (split_detail::item_is_word(tokens[i], "ELSE")) {
            if (depth == 0) return i;
            --depth;
        }
    }
    return std::nullopt;
}

bool TolvanInterpreter::is_assignment_without_let(std::string_view first_word, std::span<const Token> statement) {
    // An equals sign may also be a comparison, so it is necessary but not enough: ? A = 1 has one
    // and is still no assignment.
    const bool has_equals = std::any_of(statement.begin(), statement.end(), [](const Token& t) { return token_is(&t, "="); });
    if (!has_equals) return false;
    // Every statement keyword but "?" is longer than one character.
    if (first_word.size() == 1) return first_word != "?";
    return !COMMAND_KEYWORDS.contains(first_word);
}

}  // namespace tolvan
