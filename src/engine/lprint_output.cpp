// LPRINT: PRINT's layout on a column of its own, handed to the window's
// printer buffer; no row, no cursor, no pitch.
#include "engine/print_layout.h"

namespace tolvan {

void TolvanInterpreter::execute_lprint_command(std::span<const Token> args) {
    std::string text;
    const char ending = print_layout::statement(*this, args, pending_lprint_separator, text, current_lprint_col);
    const bool add_newline = ending == 0;
    if (lprint_callback && (!text.empty() || add_newline)) lprint_callback(text, add_newline);
    if (ending) pending_lprint_separator = std::string(1, ending);
    else pending_lprint_separator.reset();
    if (add_newline) current_lprint_col = 0;
}

}  // namespace tolvan
