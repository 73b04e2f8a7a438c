// LPRINT: PRINT's layout on a column of its own, handed to the window's
// printer buffer; no row, no cursor, no pitch.
#include "engine/print_layout.h"

namespace tolvan {

void TolvanInterpreter::execute_lprint_command(std::span<const Token> args) {
    std::vector<PrintPart>& parts = print_layout::scratch_parts();
    print_layout::split_parts(args, parts);
    std::string text;
    if (pending_lprint_separator && *pending_lprint_separator == ",") print_layout::comma_zone(text, current_lprint_col);

    char ending = 0;
    if (!parts.empty() && parts.back().is_separator()) {
        ending = parts.back().separator;
        parts.pop_back();
    }
    for (const PrintPart& part : parts) {
        if (part.separator == ';') continue;
        if (part.separator == ',') {
            print_layout::comma_zone(text, current_lprint_col);
            continue;
        }
        print_layout::item(*this, part.item, text, current_lprint_col);
    }

    const bool add_newline = ending == 0;
    if (lprint_callback && (!text.empty() || add_newline)) lprint_callback(text, add_newline);
    if (ending) pending_lprint_separator = std::string(1, ending);
    else pending_lprint_separator.reset();
    if (add_newline) current_lprint_col = 0;
}

}  // namespace tolvan
