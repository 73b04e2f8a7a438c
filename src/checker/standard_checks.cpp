// Checks of the standard commands: every statement the dispatcher does not
// handle itself. Each command's rule lives in one table row; the messages are
// the interpreter's own ids, so a finding reads like the error a run meets.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/program_checker.h"
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/token_tables.h"

namespace tolvan {
namespace {

using Kind = ProgramChecker::Kind;
using Tokens = std::span<const Token>;

// The groups are spans and own no tokens, so they must not outlive the argument list they were cut
// from.
std::vector<Tokens> comma_groups(Tokens tokens) { return TolvanInterpreter::split_by_comma_outside_parens(tokens); }

// Each comma group is one numeric expression.
void numeric_groups(ProgramChecker& ck, const std::vector<Tokens>& groups) {
    // A group that fails reports its own problem through expr and the result is dropped, so the
    // groups after it are still checked.
    for (Tokens group : groups) ck.expr(group, Kind::number);
}

// One numeric expression when there are argument tokens at all, and what
// the run says when the evaluators refuse it.
void optional_numeric(ProgramChecker& ck, Tokens args, const ProgramChecker::RunWords& run_words = {}) {
    // An empty list never reaches expr, so a bare LIST or CLEAR reports nothing.
    if (!args.empty()) ck.expr(args, Kind::number, {}, run_words);
}

void cursor_rule(ProgramChecker& ck, Tokens args) {
    const std::vector<Tokens> groups = comma_groups(args);
    // The count is settled before any expression is looked at: CURSOR 1,2,3 gets this one message
    // and none of its three groups is checked.
    if (groups.size() != 2) return ck.add(_("CURSOR command requires two arguments: x, y."));
    numeric_groups(ck, groups);
}

void out_rule(ProgramChecker& ck, Tokens args) {
    const std::vector<Tokens> groups = comma_groups(args);
    // Two is a minimum with no upper limit: OUT 1,2,3 passes the count and all three groups are
    // checked as numbers.
    if (groups.size() < 2) return ck.add(_("OUT command requires at least two arguments: OUT port, data."));
    numeric_groups(ck, groups);
}

void off_rule(ProgramChecker& ck, Tokens args) {
    if (!args.empty()) {
        const std::string* word = token_text(args[0]);
        // Case does not matter here, and tokens after ERROR are not looked at.
        if (word && upper_word(*word) == "ERROR") return;
    }
    // A bare OFF also arrives here. It leaves this text empty, so the message then names OFF with
    // nothing after it.
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) joined.push_back(' ');
        joined += token_display(args[i]);
    }
    ck.add(format_message(_("Unknown command: OFF %s"), std::vector<MessageArg>{joined}));
}

void renum_rule(ProgramChecker& ck, Tokens args) {
    const std::vector<Tokens> groups = comma_groups(args);
    std::optional<ProgramChecker::ExprResult> increment;
    const ProgramChecker::RunWords words = statement_words(_("RENUM: invalid parameters (numbers expected)."));
    // Groups past the second are not checked, and only the second result is kept, because the zero
    // test below concerns the increment alone.
    for (std::size_t i = 0; i < groups.size() && i < 2; ++i) {
        auto result = ck.expr(groups[i], Kind::number, {}, words);
        if (i == 1) increment = result;
    }
    // The increment is missing when fewer than two groups were written or when expr already
    // reported it; the constant is missing when the value is not known before the run. None of
    // these can be judged. RENUM 100,0 passes through and gets the message below.
    if (!increment || !increment->constant) return;
    const double* value = std::get_if<double>(&*increment->constant);
    if (value && *value == 0) ck.add(_("RENUM: increment cannot be 0."));
}

void save_rule(ProgramChecker& ck, Tokens args) {
    if (args.empty()) {
        return ck.add(_("Syntax error: SAVE command expects exactly one argument (e.g., SAVE \"program\" or SAVE A$)."));
    }
    const std::string* first = token_text(args[0]);
    // A text token keeps its opening quote, which is what tells SAVE "A" from SAVE A$. The empty
    // test must come before front().
    if (first && !first->empty() && first->front() == '"') return;  // a literal name: the rest is not looked at
    // All the tokens go to expr as one string expression, so a comma is not treated as a separator
    // here.
    ck.expr(args, Kind::string, {},
            statement_words(_("Syntax error: Filename must be in quotes (e.g., SAVE \"program\") or a string variable "
                              "(e.g., SAVE A$).")));
}

using Rule = void (*)(ProgramChecker&, Tokens args);
// The rule is a plain function pointer, so a lambda in the table can capture nothing and reaches
// the checker only through its parameter. A new command needs a row in its sorted place and a
// larger array size.
struct CommandRule {
    std::string_view word;
    Rule rule;
};

// The commands a standard statement may begin with, sorted for the lookup.
constexpr std::array<CommandRule, 30> STANDARD_COMMANDS = {{
    {"?", [](ProgramChecker& ck, Tokens args) { ck.print(args); }},
    {"BEEP", [](ProgramChecker& ck, Tokens args) {
         if (!args.empty()) ck.add(_("Syntax error: BEEP takes no arguments."));
     }},
    {"CLEAR", [](ProgramChecker& ck, Tokens args) {
         // Set before the argument is checked, so a CLEAR with a broken expression still counts as
         // one.
         ck.has_clear = true;
         optional_numeric(ck, args, not_evaluated_as_written());  // the run clears, whatever follows
     }},
    {"CLICK", [](ProgramChecker& ck, Tokens args) {
         // Both bounds are inclusive: CLICK 19 passes and CLICK 20 gets the second message. The %s
         // takes the evaluators' own words when they refuse the form.
         ck.ranged(args, 0, 19, _("CLICK command requires a sound number."),
                   _("CLICK sound number must be between 0 and 19."), statement_words(_("Invalid parameters in CLICK: %s")));
     }},
    {"CURSOR", cursor_rule},
    {"DATA", [](ProgramChecker& ck, Tokens) { ck.has_data = true; }},
    {"DIM", [](ProgramChecker& ck, Tokens args) { ck.dim(args); }},
    {"DIR", [](ProgramChecker& ck, Tokens args) {
         if (!args.empty()) ck.add(_("Syntax error: DIR command expects no arguments."));
     }},
    {"EDIT", [](ProgramChecker& ck, Tokens args) {
         if (args.empty()) return ck.add(_("Syntax error: EDIT requires a line number."));
         // A malformed expression gets the same words as a missing one.
         ck.expr(args, Kind::number, {}, statement_words(_("Syntax error: EDIT requires a line number.")));
     }},
    {"ERASE", [](ProgramChecker&, Tokens) {}},
    {"INPUT", [](ProgramChecker& ck, Tokens args) { ck.input(args); }},
    {"KEY$", [](ProgramChecker&, Tokens) {}},
    {"LIST", [](ProgramChecker& ck, Tokens args) { optional_numeric(ck, args, statement_words(_("LIST: invalid parameter."))); }},
    {"LLIST", [](ProgramChecker& ck, Tokens args) {
         optional_numeric(ck, args, statement_words(_("LLIST: invalid parameter.")));
     }},
    {"LOAD", [](ProgramChecker& ck, Tokens args) { ck.load(args); }},
    {"LPRINT", [](ProgramChecker& ck, Tokens args) { ck.print(args); }},
    {"MODE", [](ProgramChecker& ck, Tokens args) {
         ck.ranged(args, 0, 1, _("MODE command requires argument 0 or 1."), _("Invalid value for MODE. Use 0 or 1."));
     }},
    {"OFF", off_rule},
    {"OUT", out_rule},
    {"PITCH", [](ProgramChecker& ck, Tokens args) {
         ck.ranged(args, 0, 255, _("PITCH command requires an argument."), _("PITCH value must be in range 0–255."));
     }},
    {"POKE", [](ProgramChecker& ck, Tokens args) { ck.poke(args); }},
    {"PRINT", [](ProgramChecker& ck, Tokens args) { ck.print(args); }},
    {"RANDOMIZE", [](ProgramChecker&, Tokens) {}},
    {"READ", [](ProgramChecker& ck, Tokens args) {
         // Recorded before the targets are checked, so a READ with a faulty target is still known
         // to the whole-program checks.
         ck.reads.push_back(ck.cur);
         for (Tokens group : comma_groups(args)) ck.target(group);
     }},
    {"REM", [](ProgramChecker&, Tokens) {}},
    {"RENUM", renum_rule},
    {"RESTORE", [](ProgramChecker&, Tokens) {}},
    {"SAVE", save_rule},
    {"SAY", [](ProgramChecker& ck, Tokens args) { ck.print(args); }},
    {"SOUND", [](ProgramChecker& ck, Tokens args) { ck.sound(args); }},
}};
// The binary search in find_command relies on this order, so a misplaced row stops the build.
// Equal words would pass this test, and the search would then find only the first of them.
static_assert(std::is_sorted(STANDARD_COMMANDS.begin(), STANDARD_COMMANDS.end(),
                             [](const CommandRule& a, const CommandRule& b) { return a.word < b.word; }));

const CommandRule* find_command(std::string_view word) {
    // This yields the first row not below the word, which need not be a match: CLS lands on
    // CURSOR, hence the equality test that follows. The comparison is by exact case, so the word
    // must already be in upper case.
    const auto it = std::lower_bound(STANDARD_COMMANDS.begin(), STANDARD_COMMANDS.end(), word,
                                     [](const CommandRule& rule, std::string_view w) { return rule.word < w; });
    return it != STANDARD_COMMANDS.end() && it->word == word ? &*it : nullptr;
}

// A constant's whole part is out of [low, high]; a constant with no whole
// part (infinite, not a number, beyond 64 bits) is out of every range.
bool outside(const std::optional<ProgramChecker::ExprResult>& result, std::int64_t low, std::int64_t high) {
    // A missing result means expr has reported the problem, and a missing constant means the value
    // is unknown until the run. Both count as not outside, which avoids a second or unfounded
    // message.
    if (!result || !result->constant) return false;
    const double* value = std::get_if<double>(&*result->constant);
    if (!value) return false;
    const std::optional<std::int64_t> whole = try_to_whole(BasicValue(*value));
    // Only the whole part is compared, so 19.5 is within 0 to 19. The empty test comes first
    // because the other two read the value.
    return !whole || *whole < low || *whole > high;
}

}  // namespace

std::string msg_address_range() { return _("The address must be an integer in the range 0-65535."); }

void ProgramChecker::standard(const std::optional<std::string>& cmd, std::span<const Token> toks,
                              std::span<const Token> args) {
    // A statement without a command word skips the lookup and can only end in the last message
    // below.
    const CommandRule* rule = cmd ? find_command(*cmd) : nullptr;
    if (rule) return rule->rule(*this, args);
    // Tested only after the table, so a word with a rule never gets this message.
    if (cmd && UNSUPPORTED_COMMANDS.contains(*cmd)) {
        add(format_message(_("Unsupported command: %s"), std::vector<MessageArg>{*cmd}));
    } else if (!toks.empty()) {
        // The first token is shown as it was written, not the command word, which may be absent
        // here. With no tokens at all nothing is reported.
        add(format_message(_("Unknown command or syntax error: '%s'"), std::vector<MessageArg>{token_display(toks[0])}));
    }
}

void ProgramChecker::ranged(std::span<const Token> args, std::int64_t low, std::int64_t high,
                            const std::string& missing, const std::string& out_of_range, const RunWords& run_words) {
    if (args.empty()) return add(missing);
    // At most one of the two problems is reported: when expr fails it returns nothing, and outside
    // then answers false.
    if (outside(expr(args, Kind::number, {}, run_words), low, high)) add(out_of_range);
}

void ProgramChecker::load(std::span<const Token> args) {
    if (args.empty()) return add(_("Syntax error: LOAD requires an argument."));
    // The count is tested before the kind of argument, so LOAD A B is told about the number of
    // arguments and not about quotes.
    if (args.size() > 1)
        return add(_("Syntax error: LOAD command expects exactly one argument (e.g., LOAD \"game\" or LOAD ?)."));
    const std::string* name = token_text(args[0]);
    // A token without text, such as a number, gives a null name. The empty test guards front(),
    // here and in the test that follows.
    if (!name || (*name != "?" && (name->empty() || name->front() != '"')))
        return add(_("Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."));
    // True when the token consists of quotes alone, so "" is reported while a name made of one
    // space is not.
    if (name->front() == '"' && name->find_first_not_of('"') == std::string::npos)
        add(_("Syntax error: Missing filename."));
}

void ProgramChecker::sound(std::span<const Token> args) {
    const std::vector<TokenList> parts = TolvanInterpreter::split_args_by_delimiter(args, ";");
    if (parts.empty()) return add(_("SOUND command requires at least one frequency."));
    const RunWords words = statement_words(_("Invalid parameters in SOUND: %s"));
    // In SOUND 440,880;10;2 the first part gives the frequencies 440 and 880, each checked on its
    // own; 10 and 2 are left to the loop below.
    for (const TokenList& frequency : TolvanInterpreter::split_args_by_delimiter(parts[0], ","))
        expr(frequency, Kind::number, {}, words);
    // Length and shape; anything after them is not read by the run either.
    for (std::size_t i = 1; i < parts.size() && i < 3; ++i) expr(parts[i], Kind::number, {}, words);
}

void ProgramChecker::poke(std::span<const Token> args) {
    // The first comma ends the address; everything after it is taken as one value expression.
    const auto comma = std::find_if(args.begin(), args.end(), [](const Token& t) { return token_is(&t, ","); });
    if (comma == args.end()) return add(_("Invalid POKE syntax: 'address, value' expected."));
    const auto at = static_cast<std::size_t>(comma - args.begin());
    // Both sides are checked before either range is judged, so a fault in the address does not
    // hide one in the value. POKE 70000,300 gets both range messages.
    const auto address = expr(args.first(at), Kind::number);
    const auto value = expr(args.subspan(at + 1), Kind::number);
    if (outside(address, 0, 65535)) add(msg_address_range());
    // This message has no full stop, as the memory's own.
    if (outside(value, 0, 255)) add(_("The value must be an integer in the range 0-255"));
}

void ProgramChecker::print(std::span<const Token> args) {
    // Declared outside the try block because the loop below still needs it. If the split throws,
    // no item is checked at all.
    std::vector<TolvanInterpreter::PrintPart> parts;
    try {
        parts = TolvanInterpreter::parse_print_args(args);
    } catch (const ValueError& error) {  // unbalanced parentheses, in the run's own words
        return add(error.what());
    }
    for (const TolvanInterpreter::PrintPart& part : parts) {
        // A separator carries no expression. Past this point the code reads item[0], so it relies
        // on every other part holding at least one token.
        if (part.is_separator()) continue;
        const std::span<const Token> item = part.item;
        const std::string* word = token_text(item[0]);
        const std::string upper = word ? upper_word(*word) : std::string();
        // Without an opening parenthesis SPC and TAB are not special and go to the plain
        // expression check at the end of the loop.
        if ((upper == "SPC" || upper == "TAB") && item.size() > 1 && token_is(&item[1], "(")) {
            // The closing parenthesis must be the item's last token, so TAB(5)+1 gets this message
            // and its argument is not checked.
            if (!token_is(&item.back(), ")")) {
                add(format_message(_("Invalid argument for %s."), std::vector<MessageArg>{upper}));
            } else {
                // Drops the word and both parentheses: TAB(5) has four tokens, so one is taken
                // from index 2. The size is at least three here, since the second token is "(" and
                // the last is ")", so the subtraction cannot wrap. TAB() leaves an empty span.
                expr(item.subspan(2, item.size() - 3), Kind::number, {},
                     statement_words(format_message(_("Invalid argument for %s."), std::vector<MessageArg>{upper})));
            }
            continue;
        }
        // No kind is asked for, so numbers and strings are both accepted.
        expr(item);
    }
}

}  // namespace tolvan
