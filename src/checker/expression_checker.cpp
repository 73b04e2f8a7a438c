// The expression checker: a recursive-descent parser that reads one
// expression without running it. It checks the grammar, works out the kind
// of every part, folds constants, checks the arguments of built-in functions
// and records every variable read, array reference and user-function call in
// the checker. Its messages are, where the interpreter has one for the same
// fault, the interpreter's own ids, so a finding reads like the run's error.
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "checker/program_checker.h"
#include "checker/syntax_probe.h"
#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/basic_line.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/token_tables.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {

// ---- helpers shared with the statement checks ----

bool is_number_token(const Token& token) { return !std::holds_alternative<std::string>(token); }

// The text passes through _() at each call instead of being held in a constant, so it is looked up
// when a finding is made.
std::string msg_need_number() { return _("Type mismatch: a number is expected."); }
std::string msg_need_string() { return _("Type mismatch: a string is expected."); }
std::string msg_mixed() { return _("Type mismatch: a string and a number cannot be combined."); }

std::string msg_unexpected(const Token& token) {
    return format_message(_("Syntax error: unexpected '%s'."), std::vector<MessageArg>{token_display(token)});
}

std::string token_display(const Token& token) { return token_to_text(token); }

namespace {
std::string msg_end_of_expression() { return _("Unexpected end of expression."); }
}  // namespace

// Accepts an ASCII letter or underscore, then letters, digits and underscores, with one optional
// closing '$'. A1$ passes; A$B fails because only a '$' at the very end is set aside, and a lone
// '$' fails the first-letter test.
bool is_name_token(std::string_view text) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !letter(text[0])) return false;
    std::size_t end = text.size();
    if (text.back() == '$') --end;
    for (std::size_t k = 1; k < end; ++k)
        if (!letter(text[k]) && !digit(text[k])) return false;
    return end >= 1;
}

// The comparisons are exact, so the caller must pass the word already in upper case, as p_factor
// does with upper_word().
bool is_reserved_word(std::string_view upper) {
    // The statement words of every table, and the words that only join
    // other words.
    static constexpr std::array<std::string_view, 10> joining = {"ELSE", "STEP", "FN",  "OR", "THEN",
                                                                 "AND",  "NOT",  "SPC", "TO", "TAB"};
    if (COMMAND_KEYWORDS.contains(upper) || TOKEN_TYPES.COMMAND.contains(upper) || UNSUPPORTED_COMMANDS.contains(upper))
        return true;
    for (std::string_view w : joining)
        if (w == upper) return true;
    return false;
}

namespace {

using Kind = ProgramChecker::Kind;
using ExprResult = ProgramChecker::ExprResult;
using Problem = ProgramChecker::Problem;

// The length of args is the number of arguments the function takes, and the letter at position k
// gives the kind required of argument k.
struct FunctionRow {
    std::string_view name;
    std::string_view args;  // one letter per argument: n number, s string
    Kind result;
};

constexpr Kind N = Kind::number;
constexpr Kind S = Kind::string;

// The count must follow the rows: one row too many does not compile, while a count set too high
// leaves rows with an empty name. Names stand in upper case because the lookup compares them
// exactly.
constexpr std::array<FunctionRow, 28> FUNCTIONS = {{
    {"LEN", "s", N},   {"INT", "n", N},    {"RND", "n", N},    {"PEEK", "n", N},  {"LEFT$", "sn", S},
    {"RIGHT$", "sn", S}, {"MID$", "snn", S}, {"ASC", "s", N},  {"CHR$", "n", S},  {"VAL", "s", N},
    {"STR$", "n", S},  {"ABS", "n", N},    {"ATN", "n", N},    {"COS", "n", N},   {"DEC", "s", N},
    {"DEG", "n", N},   {"EXP", "n", N},    {"HEX$", "n", S},   {"LDE", "n", N},   {"LOG", "n", N},
    {"RAD", "n", N},   {"SGN", "n", N},    {"SIN", "n", N},    {"SQR", "n", N},   {"TAN", "n", N},
    {"PEEK$", "n", S}, {"INP", "n", N},    {"INP$", "n", S},
}};

struct NoArgRow {
    std::string_view name;
    Kind result;
};

// Written without parentheses.
constexpr std::array<NoArgRow, 8> NO_ARG_FUNCTIONS = {{
    {"TIME$", S}, {"DATE$", S}, {"KEY$", S}, {"POS", N}, {"XPOS", N}, {"YPOS", N}, {"TIC", N}, {"TIF", N},
}};

// Functions of the emulated machine that the system does not offer.
constexpr std::array<std::string_view, 4> UNSUPPORTED_FUNCTIONS_ = {"TEC", "DVM", "TEF", "LGD"};

// Row appears in no parameter type that could reveal it, so callers have to name it. The pointer
// leads into the table itself, and null means the name is not there.
template <class Row>
const Row* find_row(const auto& table, std::string_view name) {
    for (const Row& row : table)
        if (row.name == name) return &row;
    return nullptr;
}

// Decodes whole code points, so letters outside ASCII count too, unlike in is_name_token(). A
// digit or '$' makes the answer false, and so does empty text.
bool letters_only(const std::string& text) {
    if (text.empty()) return false;
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(text, pos, cp))
        if (!is_unicode_letter(cp)) return false;
    return true;
}

// The exception unwinds the whole parse and is caught in ProgramChecker::checked(), so an
// expression yields at most one finding from the parser. Being noreturn, it lets callers carry on
// without a return value.
[[noreturn]] void fail(std::string message) { throw Problem{std::move(message)}; }

// Fills the one %s of a translated message.
[[noreturn]] void fail_format(const std::string& message, std::string arg) {
    fail(format_message(message, std::vector<MessageArg>{std::move(arg)}));
}

// The power of two folded numbers: none when both are finite and the power
// is not a finite real (0 ^ -1, (-8) ^ (1/3), 10 ^ 400).
std::optional<double> folded_power(double base, double exponent) {
    // Answered before the finiteness test, so 0 ^ 0 folds to 1.
    if (exponent == 0.0) return 1.0;
    const double r = std::pow(base, exponent);
    // An infinite or undefined operand may pass its like on to the result; only finite operands
    // that leave the finite range, such as 10 ^ 400, give no value.
    if (std::isfinite(base) && std::isfinite(exponent) && !std::isfinite(r)) return std::nullopt;
    return r;
}

// Each level calls the next tighter one: OR, AND, NOT, comparison, + and -, * and /, ^, then
// single factors. All of them advance the one cursor i. Variables, arrays and calls are recorded
// in the checker as they are met, and nothing here takes them back when a later token fails. The
// object keeps references and a view, so checker, tokens and parameter set must outlive it.
class ExprParser {
public:
    ExprParser(ProgramChecker& checker, std::span<const Token> tokens, const std::set<std::string>& local_params)
        : ck(checker), t(tokens), local(local_params) {}

    // p_or() stops at the first token it cannot use, so a leftover must be refused here: in 1 2 it
    // takes the 1, and the 2 is reported as unexpected.
    ExprResult parse() {
        if (t.empty()) fail(msg_end_of_expression());
        ExprResult r = p_or();
        if (const Token* left = peek()) fail(msg_unexpected(*left));
        return r;
    }

private:
    // Counts nesting like the interpreter does, so an expression the run
    // would refuse as too deep is one finding and never exhausts the stack.
    class Deeper {
    public:
        // The limit is tested before the counter goes up. If fail() throws, the destructor does
        // not run, so a count raised earlier would stay raised.
        explicit Deeper(ExprParser& parser) : p_(parser) {
            if (p_.depth >= MAX_EVAL_DEPTH)
                fail(format_message(_("Expressions or function calls are nested too deeply (more than %d levels)."),
                                    std::vector<MessageArg>{static_cast<std::int64_t>(MAX_EVAL_DEPTH)}));
            ++p_.depth;
        }
        ~Deeper() { --p_.depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        ExprParser& p_;
    };

    const Token* peek() const { return i < t.size() ? &t[i] : nullptr; }
    // The cursor moves even at the end of the list; peek() compares with the size, so further
    // reads still give null.
    const Token* next() {
        const Token* token = peek();
        ++i;
        return token;
    }
    // Null both at the end and for a number token, so peek_is() and at() are simply false in
    // either case.
    const std::string* peek_text() const {
        const Token* token = peek();
        return token ? std::get_if<std::string>(token) : nullptr;
    }
    bool peek_is(std::string_view symbol) const {
        const std::string* s = peek_text();
        return s && *s == symbol;
    }
    // Ignores ASCII case, for words such as AND; peek_is() compares exactly, for symbols.
    bool at(std::string_view word) const {
        const std::string* s = peek_text();
        return s && equals_upper_ascii(*s, word);
    }

    // Kind::none is the unknown kind of a user-function result and satisfies either demand.
    static void need(const ExprResult& r, Kind kind) {
        if (r.kind != Kind::none && r.kind != kind) fail(kind == Kind::number ? msg_need_number() : msg_need_string());
    }
    static ExprResult number() { return ExprResult{Kind::number, std::nullopt}; }
    // A folded string gives no value here, so callers can do arithmetic on the result without
    // looking at the kind again.
    static std::optional<double> number_constant(const ExprResult& r) {
        if (r.constant)
            if (const double* d = std::get_if<double>(&*r.constant)) return *d;
        return std::nullopt;
    }

    // OR and AND: numbers on both sides, left to right, never a constant.
    template <ExprResult (ExprParser::*operand)()>
    ExprResult logical(std::string_view word) {
        ExprResult a = (this->*operand)();
        while (at(word)) {
            next();
            ExprResult b = (this->*operand)();
            // The kinds are examined only after the right side has been read, so a syntax error
            // there is reported ahead of a wrong kind on the left. A lone operand skips the loop
            // and keeps its kind and constant.
            need(a, Kind::number);
            need(b, Kind::number);
            a = number();
        }
        return a;
    }
    ExprResult p_or() { return logical<&ExprParser::p_and>("OR"); }
    ExprResult p_and() { return logical<&ExprParser::p_not>("AND"); }

    ExprResult p_not() {
        // NOT takes a whole comparison, so NOT A = B reads as NOT (A = B). It recurses into itself
        // for NOT NOT X, which is why each NOT counts as a level of nesting.
        if (!at("NOT")) return p_cmp();
        next();
        Deeper deeper(*this);
        need(p_not(), Kind::number);
        return number();
    }

    // A < B < C reads as A < (B < C); the operands' kinds are not examined,
    // so the chain is taken in a loop rather than by recursion.
    ExprResult p_cmp() {
        ExprResult a = p_arith();
        bool compared = false;
        while (const std::string* s = peek_text()) {
            if (!is_comparison_text(*s)) break;
            next();
            p_arith();
            compared = true;
        }
        // A comparison is a number even between strings and carries no constant, so 1 = 1 is not
        // folded. A single operand passes through unchanged.
        return compared ? number() : a;
    }

    ExprResult p_arith() {
        ExprResult a = p_term();
        while (peek_is("+") || peek_is("-")) {
            const bool plus = peek_is("+");
            next();
            ExprResult b = p_term();
            if (plus) {
                // Only two known and different kinds clash. When one side is a user-function
                // result, the sum takes the kind of the other side.
                if (a.kind != Kind::none && b.kind != Kind::none && a.kind != b.kind) fail(msg_mixed());
                const Kind kind = a.kind != Kind::none ? a.kind : b.kind;
                // Equal indexes mean both constants hold the same type, which the std::get calls
                // on the right side rely on. The result is built up inside a: 1 + 2 + X holds 3
                // after the first plus.
                if (a.constant && b.constant && a.constant->index() == b.constant->index()) {
                    if (double* x = std::get_if<double>(&*a.constant)) *x += std::get<double>(*b.constant);
                    else std::get<std::string>(*a.constant) += std::get<std::string>(*b.constant);
                } else {
                    // Without this, 2 + X would go on carrying the constant 2 and be taken for a
                    // known value by whoever uses the result.
                    a.constant.reset();
                }
                a.kind = kind;
            } else {
                need(a, Kind::number);
                need(b, Kind::number);
                const auto x = number_constant(a), y = number_constant(b);
                a = number();
                if (x && y) a.constant = *x - *y;
            }
        }
        return a;
    }

    ExprResult p_term() {
        ExprResult a = p_power();
        while (peek_is("*") || peek_is("/")) {
            const bool divide = peek_is("/");
            next();
            ExprResult b = p_power();
            need(a, Kind::number);
            need(b, Kind::number);
            const auto x = number_constant(a), y = number_constant(b);
            // The divisor may itself be folded: 1 / (2 - 2) is caught here, whatever the dividend
            // is, while 1 / X passes.
            if (divide && y && *y == 0.0) fail(_("Division by zero."));
            a = number();
            if (x && y) a.constant = divide ? *x / *y : *x * *y;
        }
        return a;
    }

    // Left-associative: 2^3^2 is (2^3)^2.
    ExprResult p_power() {
        // Signs belong to p_factor(), so they bind tighter than the power: -2 ^ 2 folds to (-2) ^
        // 2 = 4, and 2 ^ -1 is accepted and folds to 0.5.
        ExprResult a = p_factor();
        while (peek_is("^")) {
            next();
            ExprResult b = p_factor();
            need(a, Kind::number);
            need(b, Kind::number);
            const auto x = number_constant(a), y = number_constant(b);
            a = number();
            // A power that has no finite value is no finding here; the result just stays a number
            // without a constant.
            if (x && y)
                if (auto p = folded_power(*x, *y)) a.constant = *p;
        }
        return a;
    }

    ExprResult p_factor() {
        const Token* token = next();
        if (!token) fail(msg_end_of_expression());
        const std::string* text = std::get_if<std::string>(token);
        if (!text) return ExprResult{Kind::number, number_token_value(*token)};
        const std::string& s = *text;

        if (s == "-" || s == "+") {
            Deeper deeper(*this);
            // Recursing into p_factor() and not p_power() keeps the sign on the single factor.
            // Each sign in a row, as in --1, uses up one level of nesting.
            ExprResult f = p_factor();
            need(f, Kind::number);
            if (s == "-")
                if (auto c = number_constant(f)) f.constant = -*c;
            return f;
        }
        if (s == "%") {
            const Token* digits = peek();
            if (!digits) fail(msg_end_of_expression());
            next();
            if (is_number_token(*digits)) return ExprResult{Kind::number, number_token_value(*digits)};
            return number();
        }
        if (s == "(") {
            Deeper deeper(*this);
            ExprResult inner = p_or();
            const Token* close = peek();
            if (!close) fail(msg_end_of_expression());
            if (!peek_is(")"))
                fail_format(_("Expected ')', found '%s' after parenthesized expression."), token_display(*close));
            next();
            // Kind and constant pass out unchanged, so folding continues through parentheses.
            return inner;
        }
        if (!s.empty() && s[0] == '"') {
            // The closing quote is optional. The size test keeps a lone quote mark from serving as
            // both opening and closing one, which would make the substr length wrap around.
            if (s.size() >= 2 && s.back() == '"') return ExprResult{Kind::string, s.substr(1, s.size() - 2)};
            return ExprResult{Kind::string, s.substr(1)};
        }

        // The order of the tests below matters: constants and built-in names are matched before
        // variables, so PI or TIME$ is not recorded as a variable read.
        const std::string upper = upper_word(s);
        if (upper == "PI") return ExprResult{Kind::number, std::numbers::pi};
        if (upper == "EU") return ExprResult{Kind::number, std::numbers::e};
        if (const auto* row = find_row<NoArgRow>(NO_ARG_FUNCTIONS, upper)) return ExprResult{row->result, std::nullopt};
        for (std::string_view name : UNSUPPORTED_FUNCTIONS_)
            if (name == upper) fail_format(_("Unsupported function: %s"), upper);
        if (const auto* row = find_row<FunctionRow>(FUNCTIONS, upper)) return function(*row);
        // Must come before the reserved-word test, because FN is itself reserved. When no name
        // follows FN, the call yields nothing and that test reports the FN.
        if (auto call = user_function_name(upper)) return user_function(*call);

        // Operators and punctuation found where an operand should stand end up here too, such as
        // the ')' in 1 + ).
        if (!is_name_token(s) || is_reserved_word(upper)) fail(msg_unexpected(*token));
        const Kind kind = s.back() == '$' ? Kind::string : Kind::number;
        if (peek_is("(")) {
            array_reference(s);
            return ExprResult{kind, std::nullopt};
        }
        // A parameter of the function being defined is not a program variable, so its use is not
        // recorded. The set is searched with the normalized name, while the checker gets the name
        // as written.
        if (!local.count(normalize_var_name(s))) ck.var_use(s);
        return ExprResult{kind, std::nullopt};
    }

    // The name of a user-function call that starts at the token just taken
    // (FN A(X) written apart, or FNA(X)); none when it is not one.
    std::optional<std::string> user_function_name(const std::string& upper) {
        if (upper == "FN") {
            const std::string* name = peek_text();
            // Nothing has been consumed at this point, so the caller can still report the FN token
            // itself.
            if (!name || !letters_only(*name)) return std::nullopt;
            next();
            return "FN" + upper_word(*name);
        }
        // Written together, the name needs a following '(' to count as a call; FNA alone goes on
        // to be read as a variable.
        if (upper.size() > 2 && upper.starts_with("FN") && peek_is("(")) return upper;
        return std::nullopt;
    }

    ExprResult user_function(const std::string& name) {
        // Reached only by the form written apart, since the joined form has already been tested
        // for its parenthesis.
        if (!peek_is("(")) fail_format(_("Expected '(' after function call '%s'."), name);
        next();
        {
            Deeper deeper(*this);
            // Exactly one argument is read: with empty parentheses p_or() fails on the ')', and
            // after a first argument a comma fails the test below.
            p_or();  // the argument's kind is the definition's business
        }
        if (!peek_is(")")) fail_format(_("Expected ')' after argument for function '%s'."), name);
        next();
        // Recorded after the argument, so in FN A(FN B(1)) the call of B comes before that of A.
        ck.fn_calls.push_back(ProgramChecker::FnCall{normalize_fn_name(name), name, ck.cur});
        // The kind stays none, which need() lets pass everywhere.
        return ExprResult{};
    }

    void array_reference(const std::string& name) {
        next();  // past "("
        // One entry per index, empty where the value is not known, so size and positions match the
        // reference: A(2 + 1, X) gives 3 and then an empty entry.
        std::vector<std::optional<double>> consts;
        {
            Deeper deeper(*this);
            // Also ends when the tokens run out, because p_or() or the separator test then fails.
            // A() skips the loop and hands over an empty list.
            while (!peek_is(")")) {
                ExprResult index = p_or();
                need(index, Kind::number);
                consts.push_back(number_constant(index));
                if (peek_is(",")) next();
                else if (!peek_is(")")) fail(_("Expected ',' or ')' in array index list."));
            }
        }
        next();  // past ")"
        ck.array_ref(name, std::move(consts));
    }

    ExprResult function(const FunctionRow& row) {
        const std::string name(row.name);
        if (!peek_is("("))
            fail(format_message(_("Function %(func)s requires parentheses and arguments (e.g., %(func)s(...))."),
                                NamedArgs{{"func", name}}));
        next();
        std::vector<ExprResult> args;
        {
            Deeper deeper(*this);
            // An empty list is let through here so that LEN() gets the message about the number of
            // arguments, not one about an unexpected ')'.
            if (!peek_is(")")) {
                args.push_back(p_or());
                while (peek_is(",")) {
                    next();
                    args.push_back(p_or());
                }
            }
        }
        if (!peek_is(")")) fail_format(_("Expected ')' at the end of the argument list for function '%s'."), name);
        next();
        // MID$ may leave out its last argument; the first two letters of its row still describe
        // the ones given.
        const bool mid_short = row.name == "MID$" && args.size() == 2;
        if (args.size() != row.args.size() && !mid_short) fail_format(_("Wrong number of arguments for function %s."), name);
        // Indexing row.args is in range because the count above is equal to its length or, for the
        // short MID$, one less.
        for (std::size_t k = 0; k < args.size(); ++k) need(args[k], row.args[k] == 'n' ? Kind::number : Kind::string);

        const auto first_number = number_constant(args.empty() ? ExprResult{} : args[0]);
        if (row.name == "SQR" && first_number && *first_number < 0) fail(_("The argument for SQR cannot be negative."));
        // Written as a negated range so that a value that is not a number is refused as well.
        // Nothing is truncated first, so 255.5 is out of range.
        if (row.name == "CHR$" && first_number && !(*first_number >= 0 && *first_number <= 255))
            fail(_("The argument for CHR$ must be in the range 0-255."));
        // args[0] exists because the count has been checked and the row for ASC asks for one
        // argument.
        if (row.name == "ASC" && args[0].constant && *args[0].constant == ProgramChecker::Constant{std::string()})
            fail(_("The argument for ASC cannot be an empty string."));
        if (row.name == "MID$") {
            // Both forms of MID$ have a second argument. A constant start of 0.5 is refused like
            // 0, and a computed start passes.
            if (auto start = number_constant(args[1]); start && *start < 1)
                fail(_("The start position for MID$ must be greater than 0."));
        }
        // An infinite address or one that is not a number is outside the
        // range as well.
        if (row.name == "PEEK" && first_number) {
            // Truncation comes before the range test, so 65535.9 counts as 65535 and -0.5 as zero,
            // while -1 is refused.
            const double address = std::trunc(*first_number);
            if (!(address >= 0 && address <= 65535)) fail(msg_address_range());
        }
        // Built-in results are not folded, so 1 / INT(0) brings no division finding from the
        // parser.
        return ExprResult{row.result, std::nullopt};
    }

    ProgramChecker& ck;
    std::span<const Token> t;
    // Index of the next unread token; it can run past the end after a next() there.
    std::size_t i = 0;
    const std::set<std::string>& local;
    int depth = 0;
};

}  // namespace

// The returned function owns its copy of the message. It always gives a text, so a refusal by the
// evaluators always becomes a finding; their own words appear only where the message has a %s.
ProgramChecker::RunWords statement_words(std::string message) {
    return [message = std::move(message)](const std::string& evaluators_words) -> std::optional<std::string> {
        if (message.find("%s") == std::string::npos) return message;
        return format_message(message, std::vector<MessageArg>{evaluators_words});
    };
}

// Giving no text tells checked() to drop the evaluators' refusal and keep the result of the parse.
ProgramChecker::RunWords not_evaluated_as_written() {
    return [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
}

// An empty return means a finding has already been passed to add(), so the caller need not report
// the failure again.
std::optional<ProgramChecker::ExprResult> ProgramChecker::expr(std::span<const Token> tokens, Kind want,
                                                               const std::set<std::string>& local,
                                                               const RunWords& run_words) {
    return checked(tokens, want, local, false, run_words);
}

// Any kind is accepted and the result is dropped. With no RunWords given, a refusal is reported in
// the evaluators' own words.
void ProgramChecker::condition(std::span<const Token> tokens) { checked(tokens, Kind::none, {}, true, {}); }

std::optional<ProgramChecker::ExprResult> ProgramChecker::checked(std::span<const Token> tokens, Kind want,
                                                                  const std::set<std::string>& local,
                                                                  bool as_condition, const RunWords& run_words) {
    ExprResult result;
    try {
        ExprParser parser(*this, tokens, local);
        result = parser.parse();
    } catch (const Problem& problem) {
        add(problem.message);
        return std::nullopt;
    }
    // A result of unknown kind passes whatever the caller wants.
    if (want != Kind::none && result.kind != Kind::none && result.kind != want) {
        add(want == Kind::number ? msg_need_number() : msg_need_string());
        return std::nullopt;
    }
    // The grammar above is wider than the evaluators' in places (a
    // comparison joined by AND inside parentheses): a form they refuse can
    // never run, and the run's words say why.
    if (!probe_) probe_ = std::make_unique<SyntaxProbe>();
    const auto entry = as_condition ? SyntaxProbe::Entry::condition : SyntaxProbe::Entry::value;
    // Asked only after the parse and the kind test have succeeded, so one expression does not get
    // a second finding for the same fault.
    if (std::optional<std::string> refused = probe_->refusal(tokens, entry, local)) {
        // An empty RunWords must not be called, as std::function would throw; the refusal text
        // then stands as it is.
        const std::optional<std::string> said = run_words ? run_words(*refused) : refused;
        if (!said) return result;
        add(*said);
        return std::nullopt;
    }
    return result;
}

}  // namespace tolvan
