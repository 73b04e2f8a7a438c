#include "editor/logic/program_line_map.h"

#include <string>

#include "language/basic_line.h"
#include "language/unicode_text.h"

namespace tolvan {

std::map<std::int64_t, long> get_program_line_map(std::string_view editor_text) {
    std::map<std::int64_t, long> map;
    const std::u32string text = to_code_points(editor_text);
    const std::u32string_view all(text);
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = all.find(U'\n', begin);
        const std::u32string_view row = all.substr(begin, end == std::u32string_view::npos ? end : end - begin);
        // The first row with a number wins; rows read their number as the
        // program reader does.
        if (const auto number = text_line_number(row)) map.emplace(*number, static_cast<long>(begin));
        if (end == std::u32string_view::npos) break;
        begin = end + 1;
    }
    return map;
}

}  // namespace tolvan
