// The saved state of the program: what the editor held at the last load or
// save, against which the close handler's question is decided.
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::mark_editor_saved_state() {
    std::string text;
    try {
        if (editor) text = editor->GetValue().utf8_string();
    } catch (const std::exception&) {
        text.clear();
    }
    editor_last_saved_text = std::move(text);
    editor_dirty = false;
}

}  // namespace tolvan
