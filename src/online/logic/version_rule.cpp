/*
 * Checks version texts, turns them into sortable keys and picks the update candidate. The check
 * and the parser are separate, and each strips its input first. A comparison goes through the
 * numeric parts, then puts a plain version above a beta, then looks at the beta numbers. Numbers
 * stay digit strings without leading zeros from parsing to comparison, which is what lets their
 * length decide first.
 */
#include "online/logic/version_rule.h"

#include <algorithm>

namespace tolvan {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Digits from `at`; returns the index after them.
std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// Where "beta" (any case) begins, or npos.
std::size_t find_beta(std::string_view text) {
    constexpr std::string_view beta = "beta";
    if (text.size() < beta.size()) return std::string_view::npos;
    for (std::size_t at = 0; at + beta.size() <= text.size(); ++at) {
        bool match = true;
        for (std::size_t i = 0; i < beta.size() && match; ++i) match = lower(text[at + i]) == beta[i];
        if (match) return at;
    }
    return std::string_view::npos;
}

// A whole number without its leading zeros; none when not all digits.
std::optional<std::string> whole_number(std::string_view piece) {
    if (piece.empty() || !std::all_of(piece.begin(), piece.end(), is_digit)) return std::nullopt;
    // "007" becomes "7"; "000" has no other digit and becomes "0".
    const std::size_t first = piece.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(piece.substr(first));
}

// The dot-separated numbers of `text`, padded to three; none when a piece is
// not a whole number.
std::optional<std::vector<std::string>> numeric_parts(std::string_view text) {
    std::vector<std::string> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        // With npos as its length substr takes the rest. "1..2" and "1." yield an empty piece,
        // which whole_number refuses.
        auto number = whole_number(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!number) return std::nullopt;
        numbers.push_back(std::move(*number));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    while (numbers.size() < 3) numbers.emplace_back("0");
    return numbers;
}

// Needs both strings without leading zeros: then the longer is the larger, as "10" over "9", and
// equal lengths compare as text, "12" below "15".
int compare_numbers(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::string_view strip_version_text(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool is_valid_version(std::string_view text) {
    text = strip_version_text(text);
    std::size_t at = skip_digits(text, 0);
    if (at == 0) return false;
    while (at < text.size() && text[at] == '.') {
        const std::size_t after = skip_digits(text, at + 1);
        // A dot needs a digit after it, so "1." and "1.x" fail.
        if (after == at + 1) return false;
        at = after;
    }
    if (at == text.size()) return true;
    // The slice starts where the numbers end, so "beta" must follow at once: "1.2 beta3" fails on
    // the blank.
    if (find_beta(text.substr(at, 4)) != 0) return false;
    const std::size_t digits = at + 4;
    // At least one digit must follow and the digits must reach the end: "2.0beta" and "2.0beta1x"
    // both fail.
    return skip_digits(text, digits) == text.size() && text.size() > digits;
}

std::optional<VersionKey> parse_ver(std::string_view text) {
    text = strip_version_text(text);
    VersionKey key;
    const std::size_t beta = find_beta(text);
    std::string_view numeric = text;
    if (beta != std::string_view::npos) {
        // A beta version: the digits after "beta" are its number.
        auto number = whole_number(text.substr(beta + 4));
        if (!number) return std::nullopt;
        key.is_stable = false;
        key.beta_num = std::move(*number);
        // "2.1beta3" leaves "2.1" here, which gives the parts 2, 1, 0 beside the beta number 3.
        numeric = text.substr(0, beta);
    }
    auto numbers = numeric_parts(numeric);
    if (!numbers) return std::nullopt;
    key.numbers = std::move(*numbers);
    return key;
}

int compare_versions(const VersionKey& left, const VersionKey& right) {
    static const std::string zero = "0";
    const std::size_t n = std::max(left.numbers.size(), right.numbers.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& a = i < left.numbers.size() ? left.numbers[i] : zero;
        const std::string& b = i < right.numbers.size() ? right.numbers[i] : zero;
        if (const int c = compare_numbers(a, b)) return c;
    }
    // With equal numbers a beta is the older one: 2.0beta9 sorts below 2.0.
    if (left.is_stable != right.is_stable) return left.is_stable ? 1 : -1;
    // Two plain versions both hold "0" here and come out equal.
    return compare_numbers(left.beta_num, right.beta_num);
}

std::optional<Channel> choose_candidate(const VersionKey& running, const VersionKey& stable,
                                        const std::optional<VersionKey>& beta) {
    // Beta must beat both others: with 2.0 running and 2.1 stable, 2.1beta4 loses to stable, while
    // 2.2beta1 wins.
    if (beta && is_newer(*beta, stable) && is_newer(*beta, running)) return Channel::beta;
    if (is_newer(stable, running)) return Channel::stable;
    return std::nullopt;
}

}  // namespace tolvan
