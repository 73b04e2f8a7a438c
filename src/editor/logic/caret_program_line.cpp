#include "editor/logic/caret_program_line.h"

#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/unicode_text.h"

namespace tolvan {

std::optional<std::int64_t> program_line_number_word(std::string_view word) {
    if (word.empty()) return std::nullopt;
    std::size_t pos = 0;
    char32_t cp = 0;
    bool ascii = true;
    while (next_code_point(word, pos, cp)) {
        if (!is_unicode_digit(cp)) return std::nullopt;
        ascii = ascii && cp < 0x80;
    }
    if (ascii) {
        // The common case, without the reader's conversion of other scripts.
        std::int64_t value = 0;
        for (const char c : word) {
            const int digit = c - '0';
            if (value > (INT64_MAX - digit) / 10) return std::nullopt;
            value = value * 10 + digit;
        }
        return value;
    }
    return read_int(word);
}

CaretProgramLine get_editor_cursor_program_line(std::string_view editor_text, long caret) {
    // Walk to the caret's byte offset, remembering where its row began.
    std::size_t pos = 0, row_begin = 0;
    char32_t cp = 0;
    for (long i = 0; i < caret; ++i) {
        if (!next_code_point(editor_text, pos, cp)) break;
        if (cp == U'\n') row_begin = pos;
    }
    const std::size_t row_end = editor_text.find('\n', pos);
    const std::string_view row = strip_space(editor_text.substr(
        row_begin, row_end == std::string_view::npos ? std::string_view::npos : row_end - row_begin));
    if (row.empty()) return {CaretLineKind::blank, std::nullopt};
    const auto number = program_line_number_word(row.substr(0, row.find(' ')));
    if (!number) return {CaretLineKind::nonumber, std::nullopt};
    return {CaretLineKind::ok, number};
}

std::string breakpoint_list_message(const std::set<std::int64_t>& lines) {
    if (lines.empty()) return _("No breakpoints have been set.");
    if (lines.size() == 1)
        return format_message(_("Breakpoint is set at line %s."), std::vector<MessageArg>{*lines.begin()});
    std::string first;
    for (auto it = lines.begin(); std::next(it) != lines.end(); ++it) {
        if (!first.empty()) first += ", ";
        first += std::to_string(*it);
    }
    const std::string joined =
        format_message(_("%(first)s and %(last)s"), NamedArgs{{"first", first}, {"last", *lines.rbegin()}});
    return format_message(_("Breakpoints are set at lines %s."), std::vector<MessageArg>{joined});
}

}  // namespace tolvan
