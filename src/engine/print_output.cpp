// PRINT, ? and SAY: the split of the arguments into items and separators,
// zones of 8 columns, SPC and TAB, the text of numbers, and one output
// call per statement with the position CURSOR left.
#include <cmath>

#include "engine/evaluators.h"
#include "engine/print_layout.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {
namespace {

// Can this token begin or end a value? Not an operator (the eleven of
// them; "%" and NOT are not among them), not AND or OR, not punctuation.
bool is_value_token(const Token& t) {
    // Tokens without text count as values. The length is tested first so that each token is
    // compared only with the operators and words of its own size.
    const std::string* s = token_text(t);
    if (!s) return true;
    switch (s->size()) {
        case 1:
            switch ((*s)[0]) {
                case '/': case '<': case '^': case '+': case '-': case '>': case '=': case '*':
                case '(': case ')': case ',': case ';': case ':':
                    return false;
                default:
                    return true;
            }
        case 2:
            return !(*s == ">=" || *s == "<=" || *s == "<>" || equals_upper_ascii(*s, "OR"));
        case 3:
            return !equals_upper_ascii(*s, "AND");
        default:
            return true;
    }
}

bool is_fn_word(const Token& t) {
    const std::string* s = token_text(t);
    return s && equals_upper_ascii(*s, "FN");
}

// SPC or TAB written as a call: the word, "(" and at least nothing more.
int spc_or_tab(std::span<const Token> item) {
    if (item.size() < 2 || !token_is(&item[1], "(")) return 0;
    const std::string* s = token_text(item[0]);
    if (!s) return 0;
    if (equals_upper_ascii(*s, "SPC")) return 1;
    if (equals_upper_ascii(*s, "TAB")) return 2;
    return 0;
}

// The count an SPC or TAB call asks for. Zero and negative results are returned as they are, and
// item() decides what they mean.
std::int64_t layout_count(TolvanInterpreter& interp, std::span<const Token> item, const char* function) {
    // The argument: the item without the word, "(" and its last token.
    const std::span<const Token> argument =
        item.size() > 3 ? item.subspan(2, item.size() - 3) : std::span<const Token>();
    // For the four tokens of SPC(5) the argument is the one token 5; for SPC() it is empty and the
    // evaluator decides what that means.
    std::int64_t n;
    try {
        n = to_whole_clamped(interp.eval_expr_from_tokens(argument));  // beyond 64 bits: the count's own limit
    } catch (const ValueError&) {
        throw ValueError(format_message(_("Invalid argument for %s."), std::vector<MessageArg>{std::string(function)}));
    } catch (const IndexError&) {
        throw ValueError(format_message(_("Invalid argument for %s."), std::vector<MessageArg>{std::string(function)}));
    }
    // A huge value was clamped above instead of failing, so it ends here with the message that
    // names the limit.
    if (n > TolvanInterpreter::MAX_SPC_TAB_COUNT)
        throw ValueError(format_message(_("The count for %(function)s is too large (at most %(max)s)."),
                                        NamedArgs{{"function", std::string(function)},
                                                  {"max", TolvanInterpreter::MAX_SPC_TAB_COUNT}}));
    return n;
}

}  // namespace

namespace print_layout {

// Adds between 1 and w blanks, so a comma on a zone border still moves a whole zone. With w = 8,
// column 3 gets 5 blanks and column 8 gets 8, ending at 16. The second remainder keeps the offset
// within 0 to w - 1 even for a negative column.
void comma_zone(std::string& out, std::int64_t& column) {
    const std::int64_t w = TolvanInterpreter::TAB_ZONE_WIDTH;
    const std::int64_t blanks = w - (((column % w) + w) % w);
    out.append(static_cast<std::size_t>(blanks), ' ');
    column += blanks;
}

void item(TolvanInterpreter& interp, std::span<const Token> item, std::string& out, std::int64_t& column) {
    switch (spc_or_tab(item)) {
        case 1: {
            const std::int64_t n = layout_count(interp, item, "SPC");
            if (n > 0) {
                out.append(static_cast<std::size_t>(n), ' ');
                column += n;
            }
            return;
        }
        case 2: {
            // TAB counts columns from 1 while `column` counts from 0. TAB(10) at column 4 gives 9
            // - 4 = 5 blanks and leaves the column at 9. A column already at or past the target
            // gets nothing, as TAB does not move back, and targets below 1 are taken as 1.
            const std::int64_t target = std::max<std::int64_t>(layout_count(interp, item, "TAB"), 1);
            const std::int64_t blanks = (target - 1) - column;
            if (blanks > 0) {
                out.append(static_cast<std::size_t>(blanks), ' ');
                column += blanks;
            }
            return;
        }
        default:
            break;
    }
    const BasicValue value = interp.eval_expr_from_tokens(item);
    std::string text;
    if (const std::string* s = std::get_if<std::string>(&value)) {
        text = *s;
    } else {
        // Numbers at or above zero get one leading blank; NaN gets none.
        const bool blank = std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) >= 0
                                                                        : std::get<double>(value) >= 0.0;
        if (blank) text.push_back(' ');
        text += format_basic_value(value);
    }
    // The column moves by code points, not bytes, so an accented letter of two UTF-8 bytes does
    // not shift later zones and tabs.
    column += static_cast<std::int64_t>(code_point_count(text));
    out += text;
}

}  // namespace print_layout

std::vector<TolvanInterpreter::PrintPart> TolvanInterpreter::parse_print_args(std::span<const Token> args_tokens) {
    std::vector<PrintPart> parts;
    // No interpreter is passed, so FN and a name written apart become two items here, unlike in
    // statement(). The parts are views into the caller's tokens and must not outlive them.
    print_layout::split_parts(args_tokens, parts);
    return parts;
}

namespace print_layout {

// Cuts at commas and semicolons outside parentheses and puts in a ';' where one value directly
// follows another: "A" 5, X becomes "A" ; 5 , X. Separators inside parentheses stay with their
// item, so MID$(A$, 2) is one part.
void split_parts(std::span<const Token> args_tokens, std::vector<TolvanInterpreter::PrintPart>& parts,
                 const TolvanInterpreter* interp) {
    using PrintPart = TolvanInterpreter::PrintPart;
    parts.clear();
    std::size_t item_start = 0;
    std::size_t item_size = 0;
    int depth = 0;
    auto close_item = [&] {
        if (item_size > 0) parts.push_back(PrintPart{0, args_tokens.subspan(item_start, item_size)});
        item_size = 0;
    };
    for (std::size_t i = 0; i < args_tokens.size(); ++i) {
        const Token& t = args_tokens[i];
        const std::string* s = token_text(t);
        if (depth == 0 && s && (*s == "," || *s == ";")) {
            close_item();
            parts.push_back(PrintPart{(*s)[0], {}});
            item_start = i + 1;
            continue;
        }
        if (depth == 0 && item_size > 0) {
            // An open item means that at least one token came before, so i - 1 is in range.
            const Token& p = args_tokens[i - 1];
            const bool opens = s && *s == "(";
            // A ")" is no value token but does end a value, so A(1) B is cut after the
            // parenthesis. A + B stays whole because the operator can neither end nor begin a
            // value.
            const bool previous_ends = (is_value_token(p) && !opens) || token_is(&p, ")");
            const bool fn_name = interp && is_fn_word(p) && fn_key_written_apart(&t, *interp);
            if (previous_ends && is_value_token(t) && !fn_name) {
                close_item();
                parts.push_back(PrintPart{';', {}});
                item_start = i;
            }
        }
        if (s && *s == "(") ++depth;
        else if (s && *s == ")") --depth;
        if (item_size == 0) item_start = i;
        ++item_size;
    }
    close_item();
    // statement() splits before it lays anything out, so this error leaves its text and column
    // untouched.
    if (depth != 0) throw ValueError(_("Mismatched parentheses in PRINT statement."));
}

// The part list PRINT and LPRINT reuse. PRINT cannot run inside an
// expression, so one list per thread serves.
static std::vector<TolvanInterpreter::PrintPart>& scratch_parts() {
    // Between statements the list may still hold views of tokens that are gone; split_parts clears
    // it before anything is read.
    thread_local std::vector<TolvanInterpreter::PrintPart> parts;
    return parts;
}

char statement(TolvanInterpreter& interp, std::span<const Token> args,
               const std::optional<std::string>& pending_separator, std::string& out, std::int64_t& column) {
    std::vector<TolvanInterpreter::PrintPart>& parts = scratch_parts();
    split_parts(args, parts, &interp);
    // A pending ';' needs no blanks, as the column already stands where the last text ended. After
    // PRINT "AB", the column is 2, so the next statement starts with 6 blanks.
    if (pending_separator && *pending_separator == ",") comma_zone(out, column);

    char ending = 0;
    // Only the last separator is held back. In PRINT A,, the first comma is laid out now and the
    // second waits for the next statement.
    if (!parts.empty() && parts.back().is_separator()) {
        ending = parts.back().separator;
        parts.pop_back();
    }
    for (const TolvanInterpreter::PrintPart& part : parts) {
        if (part.separator == ';') continue;
        if (part.separator == ',') {
            comma_zone(out, column);
            continue;
        }
        item(interp, part.item, out, column);
    }
    return ending;
}

}  // namespace print_layout

void TolvanInterpreter::execute_print_command(std::span<const Token> args) {
    // Taken before the layout, which moves current_print_col to the end of the text, while the
    // callback needs the place where the text begins.
    const std::int64_t start_row = current_print_row;
    const std::int64_t start_col = current_print_col;
    const bool cursor_placed = cursor_was_set;

    std::string text;
    const char ending = print_layout::statement(*this, args, pending_print_separator, text, current_print_col);
    const bool add_newline = ending == 0;
    // PRINT ""; has neither text nor a new line, so no call is made and a position set by CURSOR
    // stays waiting for the next PRINT that has output.
    if (output_callback && (!text.empty() || add_newline)) {
        OutputOptions options;
        options.add_newline = add_newline;
        options.pitch_period = pitch_period.load();
        if (cursor_placed) {
            options.cursor_row = start_row;
            options.cursor_col = start_col;
            cursor_was_set = false;
        }
        output_callback(text, options);
    }
    if (ending) pending_print_separator = std::string(1, ending);
    else pending_print_separator.reset();
    // Row and column are kept up even without an output callback. After a trailing separator both
    // stay, so the next PRINT goes on along the same row.
    if (add_newline) {
        current_print_col = 0;
        ++current_print_row;
    }
}

}  // namespace tolvan
