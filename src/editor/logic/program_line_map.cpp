#include "editor/logic/program_line_map.h"

#include <limits>
#include <optional>

#include "language/unicode_text.h"

namespace tolvan {
namespace {

// The number the row's first word spells, if it is one.
std::optional<std::int64_t> row_number(std::string_view row) {
    const std::string_view rest = strip_leading_space(row);
    if (rest.empty()) return std::nullopt;
    const std::string_view word = rest.substr(0, rest.find(' '));
    if (word.empty()) return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (const char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::map<std::int64_t, long> get_program_line_map(std::string_view editor_text) {
    std::map<std::int64_t, long> map;
    long row_start = 0;  // in code points
    std::size_t begin = 0;
    while (begin <= editor_text.size()) {
        const std::size_t end = editor_text.find('\n', begin);
        const std::string_view row =
            editor_text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (const auto number = row_number(row)) map.emplace(*number, row_start);  // the first row wins
        if (end == std::string_view::npos) break;
        row_start += static_cast<long>(code_point_count(row)) + 1;
        begin = end + 1;
    }
    return map;
}

}  // namespace tolvan
