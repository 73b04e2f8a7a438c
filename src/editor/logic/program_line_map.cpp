#include "editor/logic/program_line_map.h"

#include <unicode/uchar.h>

#include <limits>
#include <string>

#include "language/unicode_text.h"

namespace tolvan {

std::optional<std::int64_t> program_line_number(std::u32string_view row) {
    std::size_t first = 0;
    while (first < row.size() && is_unicode_space(row[first])) ++first;
    const std::u32string_view word = row.substr(first, row.find(U' ', first) - first);
    if (word.empty()) return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (const char32_t c : word) {
        // Nd only, with its decimal value: a superscript two is no digit here.
        const int digit = u_charDigitValue(static_cast<UChar32>(c));
        if (digit < 0 || !is_unicode_digit(c)) return std::nullopt;
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::map<std::int64_t, long> get_program_line_map(std::string_view editor_text) {
    std::map<std::int64_t, long> map;
    const std::u32string text = to_code_points(editor_text);
    const std::u32string_view all(text);
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = all.find(U'\n', begin);
        const std::u32string_view row = all.substr(begin, end == std::u32string_view::npos ? end : end - begin);
        // The first row with a number wins.
        if (const auto number = program_line_number(row)) map.emplace(*number, static_cast<long>(begin));
        if (end == std::u32string_view::npos) break;
        begin = end + 1;
    }
    return map;
}

}  // namespace tolvan
