/*
 * Finds the program line number on the caret's row and words the message that lists breakpoint
 * lines. The caret is counted in code points but the text is UTF-8, so the row is located by
 * decoding from the start, then cut out, stripped and classified. Neither function keeps state.
 */
#include "editor/logic/caret_program_line.h"

#include <vector>

#include "language/basic_line.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

CaretProgramLine get_editor_cursor_program_line(std::string_view editor_text, long caret) {
    // Walk to the caret's byte offset, remembering where its row began.
    std::size_t pos = 0, row_begin = 0;
    char32_t cp = 0;
    for (long i = 0; i < caret; ++i) {
        // A caret past the end stops here and gets the last row; a negative one skips the loop and
        // gets the first.
        if (!next_code_point(editor_text, pos, cp)) break;
        if (cp == U'\n') row_begin = pos;
    }
    const std::size_t row_end = editor_text.find('\n', pos);
    const std::string_view row = strip_space(editor_text.substr(
        row_begin, row_end == std::string_view::npos ? std::string_view::npos : row_end - row_begin));
    if (row.empty()) return {CaretLineKind::blank, std::nullopt};
    const auto number = text_line_number(to_code_points(row));
    if (!number) return {CaretLineKind::nonumber, std::nullopt};
    return {CaretLineKind::ok, number};
}

std::string breakpoint_list_message(const std::set<std::int64_t>& lines) {
    if (lines.empty()) return _("No breakpoints have been set.");
    if (lines.size() == 1)
        return format_message(_("Breakpoint is set at line %s."), std::vector<MessageArg>{*lines.begin()});
    std::string first;
    // Joins every number but the last, which the translated "and" phrase adds: 10, 20, 30 gives
    // "10, 20" and 30. At least two entries are certain here.
    for (auto it = lines.begin(); std::next(it) != lines.end(); ++it) {
        if (!first.empty()) first += ", ";
        first += std::to_string(*it);
    }
    const std::string joined =
        format_message(_("%(first)s and %(last)s"), NamedArgs{{"first", first}, {"last", *lines.rbegin()}});
    return format_message(_("Breakpoints are set at lines %s."), std::vector<MessageArg>{joined});
}

}  // namespace tolvan
