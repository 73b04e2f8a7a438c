/*
 * Parses the editor text into lines, moves those numbered 0 or higher into the result in their
 * order, and merely counts the others.
 */
#include "editor/logic/tokenized_save_lines.h"

#include "language/basic_line.h"

namespace tolvan {

TokenizedSaveLines tokenized_save_lines(std::string_view editor_text) {
    TokenizedSaveLines result;
    for (TolvanBasicLine& line : text_to_lines(editor_text)) {
        if (line.line_number && *line.line_number >= 0)
            result.lines.push_back(std::move(line));
        else
            ++result.left_out;
    }
    return result;
}

}  // namespace tolvan
