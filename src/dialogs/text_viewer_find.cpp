// Find in the text viewer: Ctrl+F asks for the text, F3 and Shift+F3 repeat
// it forwards and backwards. Letter case is ignored one code point at a
// time, so a match's column is the control's column; the search wraps
// around the end or the start without a word.
#include <algorithm>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "dialogs/line_entry_dialog.h"
#include "window/logic/text_search.h"
#include "dialogs/control_text.h"
#include "dialogs/text_viewer_dialog.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

void TextViewerDialog::on_find_text() {
    if (reading_) stop_reading();
    std::optional<std::string> entry;
    {
        SearchTextDialog dialog(this, search_text);
        const int answer = dialog.ShowModal();
        // Back to the text, whatever the window manager does.
        text_ctrl_->SetFocus();
        if (answer != wxID_OK) {
            speak_nonblocking_with_done(_("Cancelled"), [this] { announce_line(); });
            return;
        }
        entry = dialog.get_text();
    }
    if (!entry || entry->empty()) return;
    search_text = *entry;
    do_find(true, true);
}

void TextViewerDialog::on_find_next() {
    if (search_text.empty()) return;
    if (reading_) stop_reading();
    do_find(true, false);
}

void TextViewerDialog::on_find_prev() {
    if (search_text.empty()) return;
    if (reading_) stop_reading();
    do_find(false, false);
}

void TextViewerDialog::do_find(bool forward, bool from_current) {
    // The search text holds no line end, so a match in the whole text never
    // spans two rows: searching the text at once finds what a search row by
    // row would, and its positions are the control's.
    const std::wstring needle = lower_each_code_point(wxString::FromUTF8(search_text).ToStdWstring());
    if (!lowered_text_) {
        // Read and lowered once: the shown text does not change.
        const std::string text = control_text_utf8(*text_ctrl_);
        std::wstring wide;
        wide.reserve(text.size());
        std::size_t at = 0;
        char32_t cp = 0;
        while (at < text.size() && next_code_point(text, at, cp)) wide.push_back(static_cast<wchar_t>(cp));
        lowered_text_ = lower_each_code_point(wide);
    }
    const std::wstring& lowered = *lowered_text_;
    const long caret = text_ctrl_->GetInsertionPoint();
    const std::optional<std::size_t> hit =
        find_occurrence(lowered, needle, static_cast<std::size_t>(std::max(0L, caret)),
                        forward ? FindDirection::forward : FindDirection::backward, from_current);
    if (!hit) {
        speak(format_message(_("text '%s' not found"), std::vector<MessageArg>{search_text}));
        return;
    }
    const auto pos = static_cast<long>(*hit);
    text_ctrl_->SetFocus();
    text_ctrl_->SetInsertionPoint(pos);
    text_ctrl_->ShowPosition(pos);
    // The control's selection is gone: so is the one last spoken.
    last_selection_from = -1;
    last_selection_to = -1;
    later([this] { announce_line(); });
}

}  // namespace tolvan
