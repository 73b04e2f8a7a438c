// The entry points through which every expression of a statement is
// evaluated, the comparison of two operands, and the argument-list split.
#include <cmath>

#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/unicode_text.h"
#include "language/values.h"

namespace tolvan {
namespace {

// True when a byte at the edge of a text may begin or end white space: a
// control byte, a space or a byte of a multi-byte character. One test for
// the usual printable byte; strip_space decides the rest.
bool maybe_space_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u >= 0x80;
}

bool needs_trim(const std::string& s) {
    if (s.empty() || (!maybe_space_byte(s.front()) && !maybe_space_byte(s.back()))) return false;
    return strip_space(s).size() != s.size();
}

bool truth_of(const BasicValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return !s->empty();
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
    return std::get<double>(v) != 0.0;  // NaN is true
}

std::string join_token_texts(std::span<const Token> tokens) {
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i) out.push_back(' ');
        out += token_display(&tokens[i]);
    }
    return out;
}

}  // namespace

namespace {
// The frames of the entries now trying a comparison on this thread, innermost last.
thread_local std::vector<KeyReplayFrame*> key_frames;
}  // namespace

KeyReplayFrame::KeyReplayFrame(const TolvanInterpreter& interp) : interp_(&interp) { key_frames.push_back(this); }

KeyReplayFrame::~KeyReplayFrame() { key_frames.pop_back(); }

std::string KeyReplayFrame::read_key(TolvanInterpreter& interp) {
    // The innermost frame that still has a recorded key gives it; frames
    // inside it record it (their attempt saw it), frames outside do not (a
    // second pass of theirs repeats this inner entry, which replays it again).
    std::size_t source = key_frames.size();
    std::string key;
    for (std::size_t i = key_frames.size(); i-- > 0;) {
        KeyReplayFrame* f = key_frames[i];
        if (f->interp_ == &interp && f->replaying_ && f->next_ < f->keys_.size()) {
            key = f->keys_[f->next_++];
            source = i;
            break;
        }
    }
    std::size_t first_recorder = source == key_frames.size() ? 0 : source + 1;
    if (source == key_frames.size()) key = interp.key_callback ? interp.key_callback() : std::string();
    for (std::size_t i = first_recorder; i < key_frames.size(); ++i) {
        KeyReplayFrame* f = key_frames[i];
        if (f->interp_ == &interp && !f->replaying_) f->keys_.push_back(key);
    }
    return key;
}

BasicValue TolvanInterpreter::eval_expr_from_tokens(std::span<const Token> tokens, const LocalVars* local_vars) {
    if (tokens.empty()) return 0.0;
    bool has_comparison = false;
    for (const Token& t : tokens) {
        const std::string* s = std::get_if<std::string>(&t);
        if (!s) continue;
        if (needs_trim(*s)) {
            TokenList trimmed(tokens.begin(), tokens.end());
            for (Token& item : trimmed)
                if (auto* text = std::get_if<std::string>(&item)) *text = std::string(strip_space(*text));
            return eval_expr_from_tokens(trimmed, local_vars);
        }
        if (!has_comparison && is_comparison_text(*s)) has_comparison = true;
    }
    if (tokens.size() == 1) {
        const Token& only = tokens[0];
        const std::string* s = std::get_if<std::string>(&only);
        if (!s) return number_token_value(only);
        const bool literal = !s->empty() && s->front() == '"' && s->back() == '"';
        if (!literal) {
            if (auto n = read_number_text(*s)) return *n;
            if (s->find('"') != std::string::npos) {
                std::string unquoted;
                for (char c : *s)
                    if (c != '"') unquoted.push_back(c);
                if (auto n = read_number_text(unquoted)) return *n;
            }
        }
    }
    if (has_comparison) {
        // The right side of A = B = C is a comparison again: a long chain
        // nests as deep as parentheses do.
        DepthGuard guard(*this);
        KeyReplayFrame keys(*this);
        try {
            BooleanEvaluator condition(tokens, *this, local_vars);
            return condition.parse() ? 1.0 : 0.0;
        } catch (const ExpressionSyntaxError&) {
            // Comparisons that only the expression evaluator understands,
            // such as (A>1)*5, go on below.
        } catch (const ValueError&) {
            // The same for a comparison that failed for its values; the
            // checker's probe stops here, since values are all it lacks.
            if (syntax_probe) throw;
        }
        keys.start_replay();
        ExpressionEvaluator evaluator(tokens, *this, local_vars);
        return evaluator.parse_bitwise_or();
    }
    ExpressionEvaluator evaluator(tokens, *this, local_vars);
    return evaluator.parse_bitwise_or();
}

BasicValue TolvanInterpreter::eval_expr(std::string_view expr_str) {
    const std::string_view text = strip_space(expr_str);
    if (text.empty()) return std::string();
    TokenList tokens;
    std::size_t i = 0;
    auto is_digit_at = [&](std::size_t pos, std::size_t& width) {
        if (pos >= text.size()) return false;
        if (text[pos] >= '0' && text[pos] <= '9') { width = 1; return true; }
        if (static_cast<unsigned char>(text[pos]) < 0x80) return false;
        std::size_t p = pos;
        char32_t cp;
        if (!next_code_point(text, p, cp) || !is_unicode_digit(cp)) return false;
        width = p - pos;
        return true;
    };
    auto is_name_start = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto is_name_char = [&](char c) { return is_name_start(c) || (c >= '0' && c <= '9'); };
    while (i < text.size()) {
        const char c = text[i];
        std::size_t w = 0;
        if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close != std::string_view::npos) {
                tokens.emplace_back(std::string(text.substr(i, close - i + 1)));
                i = close + 1;
                continue;
            }
        } else if (is_name_start(c)) {
            std::size_t j = i + 1;
            while (j < text.size() && is_name_char(text[j])) ++j;
            if (j < text.size() && text[j] == '$') ++j;
            tokens.emplace_back(std::string(text.substr(i, j - i)));
            i = j;
            continue;
        } else if (is_digit_at(i, w)) {
            std::size_t j = i;
            while (is_digit_at(j, w)) j += w;
            if (j < text.size() && text[j] == '.') {
                ++j;
                while (is_digit_at(j, w)) j += w;
            }
            if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
                if (is_digit_at(k, w)) {
                    while (is_digit_at(k, w)) k += w;
                    j = k;
                }
            }
            tokens.emplace_back(std::string(text.substr(i, j - i)));
            i = j;
            continue;
        } else if (std::string_view("+-*/^(),").find(c) != std::string_view::npos) {
            tokens.emplace_back(std::string(1, c));
            ++i;
            continue;
        }
        // Anything else is skipped, a whole character at a time.
        std::size_t p = i;
        char32_t cp;
        next_code_point(text, p, cp);
        i = p > i ? p : i + 1;
    }
    return eval_expr_from_tokens(tokens);
}

bool TolvanInterpreter::eval_bool(std::span<const Token> condition_tokens) {
    try {
        BooleanEvaluator condition(condition_tokens, *this);
        return condition.parse();
    } catch (const BasicShutdown&) {
        throw;
    } catch (const ExpressionSyntaxError& e) {
        throw ExpressionSyntaxError(
            format_message(_("Error in logical expression: %s"), std::vector<MessageArg>{std::string(e.what())}));
    } catch (const std::exception& e) {
        if (is_out_of_memory(e)) throw;  // not a fault of the expression
        throw ValueError(format_message(_("Error in logical expression: %s"), std::vector<MessageArg>{exception_text(e)}));
    }
}

bool TolvanInterpreter::eval_simple_comparison(std::span<const Token> tokens, const LocalVars* local_vars) {
    std::size_t op_pos = tokens.size();
    std::optional<CompareOp> op;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string* text = std::get_if<std::string>(&tokens[i]);
        if (text && is_comparison_text(*text)) {
            op = compare_op_of(&tokens[i]);
            op_pos = i;
            break;
        }
    }
    if (!op) {
        if (tokens.empty()) throw ExpressionSyntaxError(_("Empty expression in condition."));
        return truth_of(eval_expr_from_tokens(tokens, local_vars));
    }
    const auto left_tokens = tokens.first(op_pos);
    const auto right_tokens = tokens.subspan(op_pos + 1);
    if (left_tokens.empty() || right_tokens.empty())
        throw ExpressionSyntaxError(format_message(_("Missing %(target)s in %(context)s: %(tokens)s"),
                                                   NamedArgs{{"target", std::string("operand")},
                                                             {"context", std::string("comparison")},
                                                             {"tokens", join_token_texts(tokens)}}));
    BasicValue left = eval_expr_from_tokens(left_tokens, local_vars);
    BasicValue right = eval_expr_from_tokens(right_tokens, local_vars);
    const bool ls = is_string(left), rs = is_string(right);
    if (!ls && !rs) {
        left = as_double(left);
        right = as_double(right);
    } else if (ls != rs) {
        const BasicValue& text_side = ls ? left : right;
        if (auto n = read_number_text(std::get<std::string>(text_side))) {
            left = ls ? *n : as_double(left);
            right = rs ? *n : as_double(right);
        }
    }
    if (is_string(left) == is_string(right)) return compare_same_kind(left, right, *op);
    // A text and a number: never equal; ordered by their display texts.
    if (*op == CompareOp::Eq) return false;
    if (*op == CompareOp::Ne) return true;
    return compare_same_kind(BasicValue(format_basic_value(left)), BasicValue(format_basic_value(right)), *op);
}

std::vector<std::span<const Token>> TolvanInterpreter::split_by_comma_outside_parens(std::span<const Token> tokens) {
    std::vector<std::span<const Token>> parts;
    int level = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token* t = &tokens[i];
        if (token_is(t, "(")) {
            ++level;
        } else if (token_is(t, ")")) {
            --level;
        } else if (level == 0 && token_is(t, ",")) {
            if (i > start) parts.push_back(tokens.subspan(start, i - start));
            start = i + 1;
        }
    }
    if (tokens.size() > start) parts.push_back(tokens.subspan(start));
    return parts;
}

}  // namespace tolvan
