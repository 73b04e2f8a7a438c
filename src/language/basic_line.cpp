/*
 * Turns program text into lines of typed tokens and writes such lines back as text. The text
 * becomes code points and is split at line breaks; make_line then takes off the line number, cuts
 * off a REM comment, joins operators written with blanks and scans the rest into tokens. The
 * comment has to go before the last two steps, which would rewrite it or drop characters from it.
 * On the way back detokenize_line sets blanks by its own rules, so the spacing between tokens is
 * not preserved.
 */
#include "language/basic_line.h"

#include <cstdint>
#include <limits>

#include "language/number_text.h"
#include "language/token_tables.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

using U32 = std::u32string;
using U32View = std::u32string_view;

bool is_line_break(char32_t c) {
    switch (c) {
        case 0x0A: case 0x0B: case 0x0C: case 0x0D:
        case 0x1C: case 0x1D: case 0x1E:
        case 0x85: case 0x2028: case 0x2029:
            return true;
        default:
            return false;
    }
}

bool is_space(char32_t c) {
    if (c == U' ') return true;
    if (c < 0x80) return c >= 0x09 && c <= 0x0D;
    return is_unicode_space(c);
}

bool is_digit(char32_t c) {
    if (c < 0x80) return c >= U'0' && c <= U'9';
    return is_unicode_digit(c);
}

// Decides the word edges in find_word. It looks beyond ASCII, unlike is_name_char, so a non-ASCII
// letter touching REM can keep it from being read as a comment.
bool is_word(char32_t c) { return is_unicode_word(c); }

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_name_start(char32_t c) { return is_ascii_letter(c) || c == U'_'; }
bool is_name_char(char32_t c) { return is_name_start(c) || (c >= U'0' && c <= U'9'); }
bool is_hex(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

U32View lstrip(U32View s) {
    std::size_t i = 0;
    while (i < s.size() && is_space(s[i])) ++i;
    return s.substr(i);
}

U32View strip(U32View s) {
    s = lstrip(s);
    std::size_t n = s.size();
    while (n > 0 && is_space(s[n - 1])) --n;
    return s.substr(0, n);
}

// Marks which characters lie inside string literals, the way the token
// scanner sees them: a double quote opens a literal that the next double
// quote closes, or that runs to the end of the text.
std::vector<bool> literal_mask(U32View s) {
    // Both quotes count as inside: A"B"C gives 0 1 1 1 0.
    std::vector<bool> inside(s.size(), false);
    bool open = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'"') {
            inside[i] = true;
            open = !open;
        } else {
            inside[i] = open;
        }
    }
    return inside;
}

// The position of the first whole word (an upper-case ASCII word, matched in
// any letter case) outside string literals, or npos.
std::size_t find_word(U32View s, std::string_view upper) {
    const std::size_t n = upper.size();
    if (n == 0 || s.size() < n) return U32View::npos;
    const auto lower0 = static_cast<char32_t>(upper[0] | 0x20);
    std::vector<bool> inside;
    for (std::size_t i = 0; i + n <= s.size(); ++i) {
        // Setting bit 0x20 folds ASCII letter case, and only the two cases of a letter meet: 0x52
        // and 0x72 both give 0x72.
        if ((s[i] | 0x20) != lower0) continue;
        bool same = true;
        for (std::size_t k = 1; k < n && same; ++k) same = (s[i + k] | 0x20) == static_cast<char32_t>(upper[k] | 0x20);
        if (!same) continue;
        if (i > 0 && is_word(s[i - 1])) continue;
        if (i + n < s.size() && is_word(s[i + n])) continue;
        // The mask needs a pass over the whole text, so it is built once, and only after a
        // candidate has passed the cheaper tests.
        if (inside.empty()) inside = literal_mask(s);
        if (inside[i]) continue;
        return i;
    }
    return U32View::npos;
}

std::size_t find_rem(U32View s) { return find_word(s, "REM"); }

// One joining pass over text outside literals: `first`, optional white
// space, `second` becomes `replacement`.
U32 join_pass(const U32& s, char32_t first, char32_t second, U32View replacement) {
    if (s.find(first) == U32::npos || s.find(second) == U32::npos) return s;
    const std::vector<bool> inside = literal_mask(s);
    U32 out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (!inside[i] && s[i] == first) {
            std::size_t j = i + 1;
            while (j < s.size() && is_space(s[j])) ++j;
            // The mask need not be asked again for s[j]: a literal in between would begin with a
            // quote, and that would have stopped the skipping of blanks.
            if (j < s.size() && s[j] == second) {
                out += replacement;
                i = j + 1;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

// A % followed by white space and hexadecimal digits loses the white space.
U32 join_percent(const U32& s) {
    if (s.find(U'%') == U32::npos) return s;
    const std::vector<bool> inside = literal_mask(s);
    U32 out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (!inside[i] && s[i] == U'%') {
            std::size_t j = i + 1;
            while (j < s.size() && is_space(s[j])) ++j;
            // Needs at least one blank and one hexadecimal digit: "% 1F" becomes "%1F", "% Z"
            // stays. Letters A to F count as digits, so "% ADD" becomes "%ADD".
            if (j > i + 1 && j < s.size() && is_hex(s[j])) {
                out.push_back(U'%');
                i = j;
                while (i < s.size() && is_hex(s[i])) out.push_back(s[i++]);
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

// Brings both spellings of each comparison to one form, so match_token has to know only <=, >= and
// <>. Each pass sees the result of the one before, so their order decides runs of three: "<=>" is
// untouched until the fourth pass makes it "<>=", which the later passes keep.
U32 join_operators(U32 s) {
    s = join_pass(s, U'<', U'=', U"<=");
    s = join_pass(s, U'=', U'<', U"<=");
    s = join_pass(s, U'>', U'=', U">=");
    s = join_pass(s, U'=', U'>', U">=");
    s = join_pass(s, U'<', U'>', U"<>");
    s = join_pass(s, U'>', U'<', U"<>");
    return join_percent(s);
}

// Length of the token starting at i, or 0 when no token starts there.
std::size_t match_token(U32View s, std::size_t i) {
    const std::size_t n = s.size();
    const char32_t c = s[i];
    if (c == U'"') {
        const std::size_t close = s.find(U'"', i + 1);
        return close == U32View::npos ? n - i : close - i + 1;
    }
    if (c == U'%') {
        std::size_t j = i + 1;
        while (j < n && is_hex(s[j])) ++j;
        // A % without digits falls through the tests below and ends as 0.
        if (j > i + 1) return j - i;
    }
    if (is_name_start(c)) {
        std::size_t j = i + 1;
        while (j < n && is_name_char(s[j])) ++j;
        if (j < n && s[j] == U'$') ++j;
        return j - i;
    }
    if (is_digit(c) || c == U'.') {
        std::size_t j = i;
        while (j < n && is_digit(s[j])) ++j;
        std::size_t end = 0;
        // A point belongs to the number only when a digit follows: ".5" is one token, while "1."
        // gives the token 1 and leaves the point over.
        if (j < n && s[j] == U'.' && j + 1 < n && is_digit(s[j + 1])) {
            end = j + 1;
            while (end < n && is_digit(s[end])) ++end;
        } else if (j > i) {
            end = j;
        }
        if (end > 0) {
            if (end < n && (s[end] == U'e' || s[end] == U'E')) {
                std::size_t k = end + 1;
                if (k < n && (s[k] == U'+' || s[k] == U'-')) ++k;
                const std::size_t digits_start = k;
                while (k < n && is_digit(s[k])) ++k;
                // The exponent is taken only if it has digits. "2E+3" is one token, but "2ELSE"
                // gives 2 and then the name ELSE.
                if (k > digits_start) end = k;
            }
            return end - i;
        }
    }
    // Must come before the single characters, or <= would split into two tokens.
    if (i + 1 < n) {
        const char32_t d = s[i + 1];
        if ((c == U'<' && d == U'=') || (c == U'>' && d == U'=') || (c == U'<' && d == U'>')) return 2;
    }
    switch (c) {
        case U'=': case U'<': case U'>': case U'+': case U'-': case U'*': case U'/': case U'^':
        case U'(': case U')': case U',': case U';': case U':': case U'?': case U'|':
            return 1;
        default:
            return 0;
    }
}

// Decimal digits of a hexadecimal digit string of any length.
std::string hex_to_decimal(U32View hex) {
    std::vector<std::uint32_t> limbs{0};  // little-endian, base 10^9
    for (char32_t h : hex) {
        const std::uint32_t d = h <= U'9' ? h - U'0' : (h | 0x20) - U'a' + 10;
        std::uint64_t carry = d;
        // Multiplies the number so far by 16 and adds the new digit. The carry never exceeds 15,
        // but x can reach nearly 16 * 10^9, which needs the 64-bit type.
        for (auto& limb : limbs) {
            const std::uint64_t x = static_cast<std::uint64_t>(limb) * 16 + carry;
            limb = static_cast<std::uint32_t>(x % 1000000000u);
            carry = x / 1000000000u;
        }
        // Example: 3B9ACA0 is 62500000; the next digit 0 makes it 10^9, which leaves 0 in the limb
        // and pushes a new limb 1.
        if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    std::string out = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        // Limbs below the highest keep their leading zeros: limbs 0 and 1 must read 1000000000,
        // not 10.
        out.append(9 - part.size(), '0');
        out += part;
    }
    return out;
}

// A number that read_int cannot hold keeps its exact digits beside a value of 0, so code using
// value has to check is_big first.
IntToken int_token_from_digits(const std::string& digits) {
    std::int64_t value = 0;
    if (auto v = read_int(digits)) value = *v;
    else return IntToken{0, digits};
    return IntToken{value, {}};
}

// Needs a non-empty token, since it chooses by the first character. A number that its reader
// rejects stays a string token.
Token convert_token(U32View raw) {
    const std::string text = from_code_points(raw);
    if (raw.front() == U'%') return int_token_from_digits(hex_to_decimal(raw.substr(1)));
    // Only a token of the number pattern can read as a number: names,
    // literals and operators never do.
    if (raw.front() != U'.' && !is_digit(raw.front())) return text;
    // The spelling decides the type, not the value: 1E2 becomes the double 100, while 100 becomes
    // an integer.
    if (raw.find_first_of(U".eE") != U32View::npos) {
        if (auto v = read_float(text)) return *v;
        return text;
    }
    if (auto digits = read_int_digits(text)) return int_token_from_digits(*digits);
    return text;
}

TokenList tokenize(U32View s) {
    TokenList tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = match_token(s, i);
        // Blanks and characters that start no token are both passed over silently;
        // first_dropped_character finds the latter.
        if (len == 0) {
            ++i;
            continue;
        }
        // Matters for an unclosed literal at the end of the text, the one token that can end in
        // blanks: they are removed. The step above uses the unstripped length.
        const U32View raw = strip(s.substr(i, len));
        i += len;
        if (!raw.empty()) tokens.push_back(convert_token(raw));
    }
    return tokens;
}

bool all_digits(U32View part) {
    // Without this test an empty word would pass as a number.
    if (part.empty()) return false;
    for (char32_t c : part)
        if (!is_digit(c)) return false;
    return true;
}

// The line number of a text that is all decimal digits; nothing when it is
// not, or when it does not fit in 64 bits.
std::optional<std::int64_t> line_number_of(U32View part) {
    if (!all_digits(part)) return std::nullopt;
    return read_int(from_code_points(part));
}

// A line without its leading white space, cut at its first blank: the
// leading word is its number when all digits.
struct NumberWord {
    U32View word;       // up to the first blank
    U32View statement;  // after that blank; the whole line when word is no number
    bool all_digits = false;
};

// Only a space ends the number, so "10PRINT" and a 10 followed by a tab have none. Just one space
// is removed: in "10  PRINT" the statement still starts with a blank.
NumberWord number_word(U32View line) {
    line = lstrip(line);
    const std::size_t blank = line.find(U' ');
    NumberWord parts{line.substr(0, blank), line, false};
    if (all_digits(parts.word)) {
        parts.all_digits = true;
        parts.statement = blank == U32View::npos ? U32View{} : line.substr(blank + 1);
    }
    return parts;
}

// Example: "10 ? A:REM  hi" gives number 10 and the tokens PRINT, A, :, REM and " hi".
TolvanBasicLine make_line(U32View line) {
    const NumberWord parts = number_word(line);
    const std::optional<std::int64_t> number = parts.all_digits ? line_number_of(parts.word) : std::nullopt;
    // A number past 64 bits is no number: the whole line is the statement.
    const U32View statement = number ? parts.statement : lstrip(line);

    U32View code = statement;
    std::optional<std::string> comment;
    const std::size_t rem = find_rem(statement);
    if (rem != U32View::npos) {
        code = statement.substr(0, rem);
        U32View rest = statement.substr(rem + 3);
        // Only one blank is dropped, the one detokenize_line puts back after REM; further blanks
        // belong to the comment.
        if (!rest.empty() && rest.front() == U' ') rest.remove_prefix(1);
        comment = from_code_points(rest);
    }

    TokenList tokens = tokenize(join_operators(U32(code)));
    // Lines without a number keep their ? as it is. The loop runs before the comment is appended,
    // so a comment consisting of ? is not changed, and a quoted "?" differs by its quotes.
    if (number) {
        for (Token& t : tokens)
            if (auto s = std::get_if<std::string>(&t); s && *s == "?") *s = "PRINT";
    }
    // A bare REM still gets an empty comment token after it.
    if (comment) {
        tokens.emplace_back(std::string("REM"));
        tokens.emplace_back(std::move(*comment));
    }
    return TolvanBasicLine(number, std::move(tokens));
}

bool empty_or_space(std::string_view text) { return strip_space(text).empty(); }

// Calls `each` with every non-blank line of the text, split at every kind
// of line break.
template <class Each>
void for_each_text_line(const U32& all, Each each) {
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = start;
        while (end < all.size() && !is_line_break(all[end])) ++end;
        // A view into the whole text, valid only during the call; the callbacks copy what they
        // keep.
        const U32View line = U32View(all).substr(start, end - start);
        if (!lstrip(line).empty()) each(line);
        if (end >= all.size()) break;
        start = end + 1;
        if (all[end] == U'\r' && start < all.size() && all[start] == U'\n') ++start;
    }
}

}  // namespace

// Keeps the order of the text; duplicate line numbers are neither merged nor sorted here.
std::vector<TolvanBasicLine> text_to_lines(std::string_view text) {
    std::vector<TolvanBasicLine> lines;
    for_each_text_line(to_code_points(text), [&](U32View line) { lines.push_back(make_line(line)); });
    return lines;
}

// Gives each line both parsed and as raw pieces. For a number past 64 bits the two differ:
// number_digits holds the digits and statement the rest, while line has no number and takes the
// digits into its tokens.
std::vector<TextLineParts> read_text_lines(std::string_view text) {
    std::vector<TextLineParts> parts;
    for_each_text_line(to_code_points(text), [&](U32View line) {
        TextLineParts p;
        p.line = make_line(line);
        const NumberWord split = number_word(line);
        if (split.all_digits) p.number_digits = from_code_points(split.word);
        p.statement = from_code_points(split.statement);
        parts.push_back(std::move(p));
    });
    return parts;
}

// Gives nothing both for a missing number and for one too large; read_text_lines tells these
// apart.
std::optional<std::int64_t> text_line_number(std::u32string_view line) {
    const NumberWord parts = number_word(line);
    return parts.all_digits ? line_number_of(parts.word) : std::nullopt;
}

// The result counts code points, not bytes of the encoded text.
std::size_t find_word_outside_literals(std::u32string_view text, std::string_view upper_word) {
    return find_word(text, upper_word);
}

// Repeats the joining and matching of make_line, so it reports what tokenize would skip, apart
// from white space. Without the joining, "% 1F" would wrongly report the %. The text is scanned
// whole, so a line number or comment has to be removed by the caller.
std::optional<char32_t> first_dropped_character(std::u32string_view code) {
    const U32 joined = join_operators(U32(code));
    const U32View s(joined);
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = match_token(s, i);
        if (len > 0) {
            i += len;
        } else if (is_space(s[i])) {
            ++i;
        } else {
            return s[i];
        }
    }
    return std::nullopt;
}

std::string token_to_text(const Token& token) {
    if (const auto* s = std::get_if<std::string>(&token)) return *s;
    if (const auto* i = std::get_if<IntToken>(&token)) return i->is_big() ? i->digits : std::to_string(i->value);
    return plain_number(std::get<double>(token));
}

// Puts one blank between tokens unless a rule forbids it: PRINT, A, ;, B, :, END becomes "PRINT A;
// B:END". Before an opening parenthesis the type of the token to its left decides.
std::string detokenize_line(const TokenList& tokens) {
    if (tokens.empty()) return {};
    std::string out = token_to_text(tokens.front());
    std::string previous = out;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        std::string current = token_to_text(tokens[k]);
        bool blank = true;
        if (previous == ":" || previous == "(") {
            blank = false;
        } else if (current == ";" || current == "," || current == ":" || current == ")") {
            blank = false;
        } else if (current == "(" && attaches_parenthesis(get_token_type(tokens[k - 1]))) {
            blank = false;
        }
        if (empty_or_space(previous) || empty_or_space(current)) blank = false;
        // Has to be the last rule, because it overrides the ones above: a comment that is empty or
        // starts with a colon still gets its blank, and reading the text again yields the same
        // comment.
        if (to_upper(previous) == "REM") blank = true;
        if (blank) out.push_back(' ');
        out += current;
        previous = std::move(current);
    }
    return out;
}

// A numbered line without tokens gives the number and a trailing blank.
std::string TolvanBasicLine::to_text() const {
    std::string statement = detokenize_line(tokens);
    if (!line_number) return statement;
    return std::to_string(*line_number) + " " + statement;
}

}  // namespace tolvan
