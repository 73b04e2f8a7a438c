#pragma once
// The static program checker: one object checks one program. The statement
// checks record what they see in the per-run fields below; the whole-program
// checks judge those records. Each group of checks lives in its own file:
//   checker_driver.cpp      rows, numbering, the image's size, dispatch, add, the recorders
//   expression_checker.cpp  expr and the shared message helpers
//   standard_checks.cpp     standard commands (standard, ranged, load, sound, poke, print)
//   assignment_checks.cpp   target, input, dim, assign
//   loop_checks.cpp         def, for_statement, next
//   flow_checks.cpp         if_statement, actions, jump, register_jump, run_command, on
//   variable_checks.cpp     finish and the variable/function checks
//   loop_pairing.cpp        check_loops
//   array_checks.cpp        check_arrays, check_unreachable
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "checker/check_issue.h"
#include "language/token.h"

namespace tolvan {

class SyntaxProbe;

class ProgramChecker {
public:
    // The checker's record of one program line.
    struct Line {
        std::optional<std::int64_t> number;  // none: a row without a line number
        TokenList tokens;
        std::int64_t offset = 0;
        std::int64_t row = 0;
        std::optional<std::string> stray;  // first character the tokenizer drops silently
        std::string big_number;            // digits of an all-digit number past 64 bits
        std::size_t token_bytes = 0;       // what its record holds in the program image
    };

    // Ends the check of one expression; carries the translated message.
    struct Problem {
        std::string message;
    };

    enum class Kind { none, number, string };
    using Constant = std::variant<double, std::string>;
    // The (kind, constant) pair of one checked expression.
    struct ExprResult {
        Kind kind = Kind::none;
        std::optional<Constant> constant;
    };

    // One FOR or NEXT as the pairing check reads it. FOR: keys holds exactly
    // one (key, name as written) pair; NEXT: one pair per variable named.
    struct LoopEvent {
        enum class Type { for_loop, next };
        Type kind = Type::for_loop;
        std::vector<std::pair<std::string, std::string>> keys;
        std::string display;  // FOR: the loop variable as written; NEXT: empty
        const Line* line = nullptr;
        bool conditional = false;  // NEXT in a THEN or ELSE branch
    };

    struct ArrayRef {
        std::string key;
        std::string name;
        std::vector<std::optional<double>> consts;  // one per index written
        const Line* line = nullptr;
    };

    struct DimDecl {
        std::vector<std::optional<std::int64_t>> sizes;  // one per dimension
        const Line* line = nullptr;
        std::string name;
    };

    struct Use {
        std::string key;
        std::string name;
        const Line* line = nullptr;
    };

    struct FnCall {
        std::string key;   // normalize_fn_name
        std::string name;  // upper case, as the call writes it
        const Line* line = nullptr;
    };

    // Spellings of one (kind, key), in the order they first appeared.
    struct SpellingGroup {
        std::string kind;  // "var" or "array"
        std::string key;
        std::vector<std::pair<std::string, const Line*>> spellings;  // upper-case spelling, first line
    };

    ProgramChecker();
    ~ProgramChecker();
    ProgramChecker(const ProgramChecker&) = delete;
    ProgramChecker& operator=(const ProgramChecker&) = delete;

    std::vector<CheckIssue> check_text(std::string_view text);
    std::vector<CheckIssue> check_lines(const std::vector<TolvanBasicLine>& basic_lines);

    // First character of a row's content that the tokenizer would drop.
    static std::optional<std::string> stray_character(std::string_view content);

    // ---- reporting and recording (driver) ----
    void add(const std::string& message, const Line* line = nullptr);
    void var_use(const std::string& name);
    void var_assign(const std::string& name);
    void array_ref(const std::string& name, std::vector<std::optional<double>> consts);
    void spell(const std::string& kind, const std::string& name);

    // ---- expression checker ----
    // What the run says of an expression whose form the evaluators refuse,
    // given their words: the statement's own message in their place, or
    // none when the run does not evaluate the expression as it stands.
    // Empty: their words.
    using RunWords = std::function<std::optional<std::string>(const std::string& evaluators_words)>;
    // Checks one expression; none when a problem was reported. `want` is the
    // kind wanted (Kind::none: any); reads of `local` keys are not recorded.
    // An expression the grammar takes is then put to the interpreter's own
    // evaluators, and their refusal of its form is the finding.
    std::optional<ExprResult> expr(std::span<const Token> tokens, Kind want = Kind::none,
                                   const std::set<std::string>& local = {}, const RunWords& run_words = {});
    // The condition of an IF: as expr(), put to the evaluators as the run
    // evaluates a condition.
    void condition(std::span<const Token> tokens);

    // ---- statement checks ----
    void statement(std::span<const Token> tokens, bool in_then);
    void standard(const std::optional<std::string>& cmd, std::span<const Token> toks,
                  std::span<const Token> args);
    void ranged(std::span<const Token> args, std::int64_t low, std::int64_t high, const std::string& missing,
                const std::string& out_of_range, const RunWords& run_words = {});
    void load(std::span<const Token> args);
    void sound(std::span<const Token> args);
    void poke(std::span<const Token> args);
    void print(std::span<const Token> args);
    // A checked assignment target: its kind and whether it is an array element.
    struct TargetResult {
        Kind kind = Kind::number;
        bool is_array = false;
    };
    std::optional<TargetResult> target(std::span<const Token> toks);
    void input(std::span<const Token> args);
    void dim(std::span<const Token> args);
    void assign(std::span<const Token> toks);
    void def(std::span<const Token> args);
    void for_statement(std::span<const Token> toks);
    void next(std::span<const Token> args, bool in_then);
    void if_statement(std::span<const Token> toks);
    void actions(std::span<const Token> branch);
    void jump(std::span<const Token> args, const std::string& missing_line_msg,
              const std::string& missing_target_msg);
    // `target` is a number token (or a folded constant as one); its whole
    // part goes into targets. `mode` (GOTO or GOSUB) fills an ON message.
    void register_jump(const Token& target, const std::string& missing_line_msg,
                       const std::optional<std::string>& mode = std::nullopt);
    void run_command(std::span<const Token> toks);
    void on(std::span<const Token> toks);

    // ---- whole-program checks ----
    void finish();
    void check_loops();
    void check_arrays();
    void check_unreachable();

    // ---- construction fields ----
    std::vector<CheckIssue> issues;
    std::set<std::tuple<std::int64_t, std::optional<std::int64_t>, std::string>> seen;
    const Line* cur = nullptr;
    std::map<std::int64_t, const Line*> lines;

    // ---- per-run fields (reset by run) ----
    std::vector<Use> uses;
    std::set<std::string> assigned;
    std::vector<SpellingGroup> spellings;
    std::unordered_map<std::string, std::size_t> spelling_index;  // kind + '\n' + key -> spellings
    std::vector<ArrayRef> array_refs;
    std::map<std::string, std::vector<DimDecl>> dims;
    std::vector<std::string> dim_order;  // keys of dims in the order first declared
    std::vector<FnCall> fn_calls;
    std::map<std::string, const Line*> defs;
    std::vector<LoopEvent> events;
    std::vector<const Line*> reads;
    std::vector<const Line*> returns;
    bool has_gosub = false;
    bool has_data = false;
    bool has_clear = false;
    bool dynamic_jump = false;
    std::set<std::int64_t> targets;
    std::map<std::int64_t, bool> terminal;
    std::map<std::int64_t, bool> code_line;

private:
    std::vector<CheckIssue> run(std::deque<Line> records);
    void check_image_size();
    std::optional<ExprResult> checked(std::span<const Token> tokens, Kind want, const std::set<std::string>& local,
                                      bool as_condition, const RunWords& run_words);
    std::unique_ptr<SyntaxProbe> probe_;
    std::deque<Line> records_;  // owns every Line the pointers above refer to
    std::unordered_set<std::string> spelled_;  // kind, key and spelling already in spellings
};

// Helpers the statement checks share with the expression checker.
bool is_number_token(const Token& token);
std::string msg_need_number();
std::string msg_need_string();
std::string msg_mixed();
std::string msg_unexpected(const Token& token);
bool is_name_token(std::string_view text);  // [A-Za-z_][A-Za-z0-9_]*\$? over the whole text
bool is_reserved_word(std::string_view upper);  // the 62 words no variable may be named
std::string token_display(const Token& token);  // as written; numbers in the core's text form

// A statement that puts its own message in place of the evaluators' words
// (with a %s: their words fill it), and one that never evaluates the
// expression as it stands.
ProgramChecker::RunWords statement_words(std::string message);
ProgramChecker::RunWords not_evaluated_as_written();

// The memory's address message, shared by POKE's check and PEEK's.
std::string msg_address_range();
std::string msg_line_missing();  // "Line %s does not exist.", for GOTO and RUN

}  // namespace tolvan
