// LPRINT text collected for the printer.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::append_lprint_output(const std::string& text, bool add_newline) {
    std::lock_guard lock(lprint_lock);
    lprint_buffer += text;
    if (add_newline) lprint_buffer += '\n';
}

void MyFrame::flush_lprint_buffer() {
    // Printing comes with the print job; until then the text stays collected,
    // so nothing a program printed is lost.
}

}  // namespace tolvan
