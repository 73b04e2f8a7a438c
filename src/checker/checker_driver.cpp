// The checker's spine: editor rows to line records, numbering, statements in
// line-number order handed to their checks, the recorders the checks share,
// and the sorted list of findings.
#include <algorithm>

#include "checker/program_checker.h"
#include "checker/syntax_probe.h"
#include "engine/interpreter.h"
#include "engine/statement_split.h"
#include "language/basic_line.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/program_image.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {
namespace {

constexpr std::int64_t MAX_LINE_NUMBER = 65535;

// Empty text is refused, so a row that has no number at all is not taken for one whose number is
// too big.
bool is_ascii_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The upper-case text of a text token; none for a number.
std::optional<std::string> upper_text(const Token& token) {
    if (const std::string* s = token_text(token)) return to_upper(*s);
    return std::nullopt;
}

bool is_word_of(const std::optional<std::string>& word, std::initializer_list<std::string_view> words) {
    return word && std::find(words.begin(), words.end(), *word) != words.end();
}

}  // namespace

ProgramChecker::ProgramChecker() = default;
ProgramChecker::~ProgramChecker() = default;

// Cuts the text at line feeds, reads each row into line records and hands them all to run. Empty
// text still makes one row, and a text that ends in a line feed has an empty last row.
std::vector<CheckIssue> ProgramChecker::check_text(std::string_view text) {
    std::deque<Line> records;
    std::int64_t next_offset = 0;
    std::int64_t row = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view row_text = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++row;
        const std::int64_t row_start = next_offset;
        // The one added is the line feed. With rows "10 CLS" and "20 END" the first starts at 0
        // and the second at 7.
        next_offset += static_cast<std::int64_t>(code_point_count(row_text)) + 1;

        std::vector<TextLineParts> parts;
        try {
            parts = read_text_lines(row_text);
        } catch (const std::exception&) {
            // This record goes straight into the checker's own store and not into the list for
            // run. Run begins after what is already stored, so the row is not reported again as a
            // line without a number.
            Line& failed = records_.emplace_back();
            failed.offset = row_start;
            failed.row = row;
            cur = &failed;
            const std::string shown = from_code_points(to_code_points(strip_space(row_text)).substr(0, 20));
            add(msg_unexpected(Token(shown)));
            parts.clear();
        }
        // A row the tokenizer splits further (vertical tab, form feed, line
        // separator) has all its lines run, so all are checked, each under the row.
        for (TextLineParts& part : parts) {
            Line& record = records.emplace_back();
            record.number = part.line.line_number;
            // The size must be taken before the next line moves the tokens out of the part.
            record.token_bytes = line_token_bytes(part.line).size();
            record.tokens = std::move(part.line.tokens);
            record.offset = row_start;
            record.row = row;
            record.stray = stray_character(part.statement);
            // Digits that gave no line number are kept as text, so that run can report the number
            // as out of range and show it in full.
            if (!record.number && is_ascii_digits(part.number_digits)) record.big_number = part.number_digits;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return run(std::move(records));
}

// No source text is at hand here, so stray characters and oversized number digits are not looked
// for; the rest of the check is the same run.
std::vector<CheckIssue> ProgramChecker::check_lines(const std::vector<TolvanBasicLine>& basic_lines) {
    std::deque<Line> records;
    std::int64_t position = 0;
    for (const TolvanBasicLine& basic_line : basic_lines) {
        Line& record = records.emplace_back();
        record.number = basic_line.line_number;
        record.tokens = basic_line.tokens;
        record.token_bytes = line_token_bytes(basic_line).size();
        record.row = ++position;
    }
    return run(std::move(records));
}

std::optional<std::string> ProgramChecker::stray_character(std::string_view content) {
    std::u32string code = to_code_points(content);
    // The remark is cut off first, so the word DATA inside it cannot switch off the test for the
    // code before it.
    const std::size_t rem = find_word_outside_literals(code, "REM");
    if (rem != std::u32string::npos) code.resize(rem);
    // DATA items may hold any character.
    if (find_word_outside_literals(code, "DATA") != std::u32string::npos) return std::nullopt;
    const std::optional<char32_t> dropped = first_dropped_character(code);
    if (!dropped) return std::nullopt;
    return from_code_points(std::u32string(1, *dropped));
}

void ProgramChecker::add(const std::string& message, const Line* line) {
    // Checks that run after the statements pass the line they mean; the others rely on cur.
    const Line* record = line ? line : cur;
    if (!record) return;
    // The same message for the same row and number is kept once, so two jumps to one missing line
    // in a single statement line give one finding.
    if (!seen.emplace(record->row, record->number, message).second) return;
    CheckIssue issue;
    issue.line_number = record->number;
    issue.row = record->row;
    issue.offset = record->offset;
    issue.message = message;
    issues.push_back(std::move(issue));
}

void ProgramChecker::var_use(const std::string& name) {
    uses.push_back(Use{normalize_var_name(name), name, cur});
    spell("var", name);
}

void ProgramChecker::var_assign(const std::string& name) {
    assigned.insert(normalize_var_name(name));
    spell("var", name);
}

void ProgramChecker::array_ref(const std::string& name, std::vector<std::optional<double>> consts) {
    array_refs.push_back(ArrayRef{normalize_var_name(name), name, std::move(consts), cur});
    spell("array", name);
}

// Groups the ways a name is written by kind and normalized name, so a variable and an array of the
// same name stay apart. Spellings are compared in upper case: Total and TOTAL count as one.
void ProgramChecker::spell(const std::string& kind, const std::string& name) {
    std::string key = normalize_var_name(name);
    std::string group_key = kind + '\n' + key;
    std::string upper = to_upper(name);
    // Each spelling keeps the line where it first appeared.
    if (!spelled_.insert(group_key + '\n' + upper).second) return;
    // The index holds a position, not a pointer, because the vector may move its groups as it
    // grows.
    const auto [at, inserted] = spelling_index.try_emplace(std::move(group_key), spellings.size());
    if (inserted) spellings.push_back(SpellingGroup{kind, std::move(key), {}});
    spellings[at->second].spellings.emplace_back(std::move(upper), cur);
}

// All numbers are entered in lines before the first statement is checked, so a check can look up a
// line that comes later. The findings and the seen set are not cleared with the rest: check_text
// may already have added findings for rows it could not read.
std::vector<CheckIssue> ProgramChecker::run(std::deque<Line> records) {
    uses.clear();
    assigned.clear();
    spellings.clear();
    spelling_index.clear();
    spelled_.clear();
    array_refs.clear();
    dims.clear();
    dim_order.clear();
    fn_calls.clear();
    defs.clear();
    events.clear();
    reads.clear();
    returns.clear();
    has_gosub = false;
    has_data = false;
    has_clear = false;
    dynamic_jump = false;
    targets.clear();
    terminal.clear();
    code_line.clear();

    // The records live as long as the checker: findings and records point at them.
    const std::size_t first = records_.size();
    // Adding at the end of a deque leaves the existing elements where they are, so pointers to
    // earlier records stay good.
    for (Line& record : records) records_.push_back(std::move(record));

    const auto out_of_range = [](const MessageArg& number) {
        return format_message(_("Line number %s is out of range 0-65535."), std::vector<MessageArg>{number});
    };
    for (std::size_t i = first; i < records_.size(); ++i) {
        const Line& record = records_[i];
        cur = &record;
        if (!record.number) {
            if (!record.big_number.empty())
                add(out_of_range(record.big_number));
            else
                add(_("Line without a line number is ignored when the program runs."));
        } else {
            const std::int64_t number = *record.number;
            // A number out of range gets this finding alone, even if it is also a repeat. Its line
            // still enters the map, so its statements are checked too.
            if (number < 0 || number > MAX_LINE_NUMBER)
                add(out_of_range(number));
            else if (lines.contains(number))
                add(format_message(_("Line %s is defined more than once."), std::vector<MessageArg>{number}));
            // A later row of the same number replaces the earlier one, as in the run.
            lines[number] = &record;
        }
        if (record.stray)
            add(format_message(_("Syntax error: unexpected character '%s'."), std::vector<MessageArg>{*record.stray}));
    }

    check_image_size();

    for (const auto& [number, record] : lines) {
        cur = record;
        const StatementList statements = TolvanInterpreter::split_line_into_commands(record->tokens);
        // One statement other than DATA or REM is enough to make the line count as code for
        // check_unreachable.
        bool code = false;
        for (const TokenList& st : statements) {
            if (st.empty()) continue;
            const std::string word = to_upper(token_to_text(st.front()));
            if (word != "DATA" && word != "REM") code = true;
        }
        code_line[number] = code;
        for (const TokenList& st : statements) statement(st, false);
        // Only the last statement decides. GOTO 50 : PRINT 1 does not end the flow, and neither
        // does IF A THEN GOTO 50, which begins with IF. STOP is not in the list, so the line after
        // it is not taken as unreachable.
        bool ends_flow = false;
        if (!statements.empty() && !statements.back().empty())
            ends_flow = is_word_of(upper_text(statements.back().front()), {"GOTO", "END", "RETURN", "SYSTEM", "NEW", "RUN"});
        terminal[number] = ends_flow;
    }

    finish();

    std::stable_sort(issues.begin(), issues.end(), [](const CheckIssue& a, const CheckIssue& b) { return a.row < b.row; });
    return issues;
}

void ProgramChecker::check_image_size() {
    // The lines a run loads, by the image writer's own rule: the finding
    // stands at the line from which the program no longer fits.
    std::vector<std::size_t> sizes;
    // Filled in step with sizes, so the position that first_record_past_memory returns picks the
    // right line here. That line is passed to add because cur still names the last record read.
    std::vector<const Line*> loaded;
    for (const auto& [number, record] : lines) {
        if (number < 0) continue;
        sizes.push_back(record->token_bytes);
        loaded.push_back(record);
    }
    if (const std::optional<std::size_t> past = first_record_past_memory(sizes))
        add(program_too_large_message(), loaded[*past]);
}

// Works on a copy without blank items, so the checks can rely on positions. The spans handed on
// point into that copy and end with this call.
void ProgramChecker::statement(std::span<const Token> tokens, bool in_then) {
    TokenList toks;
    toks.reserve(tokens.size());
    for (const Token& t : tokens)
        if (!split_detail::is_blank_item(t)) toks.push_back(t);
    if (toks.empty()) return;
    // A statement that starts with a number has no command word. The empty word then matches no
    // keyword, and cmd itself is passed to standard so that the difference is not lost.
    const std::optional<std::string> cmd = upper_text(toks.front());
    const std::span<const Token> all(toks);
    const std::span<const Token> args = all.subspan(1);
    const std::string word = cmd.value_or(std::string());

    if (word == "IF") {
        if_statement(all);
    } else if (word == "FOR") {
        for_statement(all);
    } else if (word == "DEF") {
        def(args);
    } else if (word == "GOSUB") {
        has_gosub = true;
        jump(args, _("Line %s for GOSUB does not exist."), _("GOSUB missing target line number."));
    } else if (word == "GOTO") {
        jump(args, msg_line_missing(), _("Missing target line number."));
    } else if (word == "NEXT") {
        next(args, in_then);
    } else if (word == "RETURN") {
        // Only noted with its line, since whether the program has a GOSUB is not known until the
        // last line is read.
        returns.push_back(cur);
    } else if (is_word_of(cmd, {"END", "STOP", "SYSTEM", "NEW"})) {
        // accepted as they stand
    } else if (word == "RUN") {
        run_command(all);
    } else if (word == "ON") {
        on(all);
    } else if (word == "LET") {
        assign(args);
    } else if (TolvanInterpreter::is_assignment_without_let(word, all)) {
        // Asked only after the keywords above, so a statement that starts with one of them goes to
        // its own check even if it contains an equals sign.
        assign(all);
    } else {
        standard(cmd, all, args);
    }
}

}  // namespace tolvan
