// forward: the screen's old frame members, kept for the files that still
// call them; each goes when its callers reach the controller itself.
#include "app/my_frame.h"
#include "console/line_printer.h"
#include "console/output_area.h"
#include "console/virtual_screen.h"

namespace tolvan {

// Passes the frame's screen calls on to the output area, the line printer and the virtual screen,
// with arguments and results unchanged. Displaying and erasing output are tolerated while no
// output area exists; the other calls dereference their controller at once, so it must have been
// created before they are used.
void MyFrame::display_output(const std::string& text, bool add_newline, std::int64_t pitch, bool nonblocking,
                             std::function<void()> completion_callback, std::optional<std::int64_t> cursor_row,
                             std::optional<std::int64_t> cursor_col) {
    // Without an output area the text is dropped and completion_callback is not called, so a
    // caller cannot count on it this early.
    if (!output_area_) return;
    output_area_->display_output(text, add_newline, pitch, nonblocking, std::move(completion_callback), cursor_row,
                                 cursor_col);
}
void MyFrame::simple_append(const std::string& text) { output_area_->simple_append(text); }
void MyFrame::erase_output() {
    if (output_area_) output_area_->erase_output();
}
void MyFrame::clear_output_area() { output_area_->clear_output_area(); }
void MyFrame::queue_screen_append(std::string text) { output_area_->queue_screen_append(std::move(text)); }
void MyFrame::flush_lprint_buffer() { line_printer_->flush_lprint_buffer(); }
void MyFrame::report_cursor_position() { virtual_screen_->report_cursor_position(); }
// The virtual screen's bool goes back to the key handler that called; the key-up forward below has
// no result to return.
bool MyFrame::virtual_screen_field_key(wxKeyEvent& event) { return virtual_screen_->virtual_screen_field_key(event); }
bool MyFrame::virtual_screen_window_key(wxKeyEvent& event) { return virtual_screen_->virtual_screen_window_key(event); }
void MyFrame::virtual_screen_window_key_up(wxKeyEvent& event) { virtual_screen_->virtual_screen_window_key_up(event); }

}  // namespace tolvan
