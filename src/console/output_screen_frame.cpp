// The output area as the emulated machine's screen: the window's side of
// the screen operations and of the shared show-and-speak path.
#include "app/my_frame.h"
#include "console/logic/display_output.h"
#include "console/logic/output_screen.h"
#include "speech/request_trace.h"

namespace tolvan {
namespace {

// GTK cuts a text at its first NUL.
wxString to_control_text(const std::string& utf8) {
    std::string text = utf8;
    std::size_t pos = 0;
    while ((pos = text.find('\0', pos)) != std::string::npos) {
        text.replace(pos, 1, "\xEF\xBF\xBD");
        // Steps over the three bytes just written: two NULs in a row at 0 and 1 become six bytes,
        // the second being found at 3.
        pos += 3;
    }
    return wxString::FromUTF8(text);
}

}  // namespace

void MyFrame::display_output(const std::string& text, bool add_newline, std::int64_t pitch, bool nonblocking,
                             std::function<void()> completion_callback, std::optional<std::int64_t> cursor_row,
                             std::optional<std::int64_t> cursor_col) {
    // Without a DisplayOutput the text is neither shown nor spoken, and the completion callback is
    // not called.
    if (!display_output_) return;
    display_output_->display_output(text, add_newline, pitch, nonblocking, std::move(completion_callback), cursor_row,
                                    cursor_col);
}

void MyFrame::set_output_text(const std::string& text) {
    // Writing the same text again would only move the caret and add a trace entry.
    if (text == screen_text_) return;
    screen_text_ = text;
    output_text->ChangeValue(to_control_text(text));
    output_text->SetInsertionPointEnd();
    trace_screen_changed(text);
}

void MyFrame::simple_append(const std::string& text) {
    if (text.empty()) return;
    set_output_text(screen_append(screen_text_, text));
}

void MyFrame::insert_text_at_position(const std::string& text, std::int64_t row, std::int64_t col) {
    // Clamped while still signed, because the casts below would turn -1 into a huge row or column.
    if (row < 0) row = 0;
    if (col < 0) col = 0;
    set_output_text(screen_insert_at(screen_text_, text, static_cast<std::size_t>(row), static_cast<std::size_t>(col)));
}

void MyFrame::erase_output() {
    if (display_output_) display_output_->erase_output();
}

// Goes through set_output_text, so the stored text and the control are emptied together; an
// already empty screen is left untouched.
void MyFrame::clear_output_area() { set_output_text(std::string()); }

std::string MyFrame::output_screen_text() const { return screen_text_; }

}  // namespace tolvan
