// Find text (Ctrl+F, F3, Shift+F3) and go to a program line (Ctrl+G) in
// the editor: they move the caret and speak, never change the text.
#include <algorithm>

#include "app/my_frame.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/logic/line_entry.h"
#include "editor/logic/program_line_map.h"
#include "editor/logic/text_search.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// The control has handled the caret move by then.
constexpr int kLineSpeechDelayMs = 10;

}  // namespace

void MyFrame::put_editor_caret_and_announce(long pos) {
    editor->SetFocus();
    editor->SetInsertionPoint(pos);  // also drops any selection
    editor->ShowPosition(pos);
    last_selection_from = last_selection_to = -1;
    editor_at_left_boundary = false;
    post_delayed(kLineSpeechDelayMs, [this] { announce_editor_current_line(); });
}

void MyFrame::speak_cancelled_then_editor_line() {
    speak_with_done(_("Cancelled"), [this] { announce_editor_current_line(); });
}

void MyFrame::on_find_text(wxCommandEvent&) {
    std::optional<std::string> text;
    {
        SearchTextDialog dialog(this, search_text);
        if (dialog.ShowModal() != wxID_OK) {
            speak_cancelled_then_editor_line();
            return;
        }
        text = dialog.get_text();
    }
    if (!text || text->empty()) return;
    search_text = *text;
    do_find(true, true);
}

void MyFrame::on_find_next(wxCommandEvent&) {
    if (!search_text.empty()) do_find(true, false);
}

void MyFrame::on_find_prev(wxCommandEvent&) {
    if (!search_text.empty()) do_find(false, false);
}

void MyFrame::do_find(bool forward, bool from_current) {
    const std::wstring text = lower_each_code_point(editor->GetValue().ToStdWstring());
    const std::wstring needle = lower_each_code_point(wxString::FromUTF8(search_text).ToStdWstring());
    const auto caret = static_cast<std::size_t>(std::max<long>(editor->GetInsertionPoint(), 0));
    const auto at = find_occurrence(text, needle, caret, forward ? FindDirection::forward : FindDirection::backward,
                                    from_current);
    if (!at) {
        speak(format_message(_("text '%s' not found"), std::vector<MessageArg>{search_text}));
        return;
    }
    put_editor_caret_and_announce(static_cast<long>(*at));
}

void MyFrame::on_goto_line(wxCommandEvent&) {
    const std::map<std::int64_t, long> lines = get_program_line_map(editor->GetValue().utf8_string());
    if (lines.empty()) {
        speak(_("There are no numbered program lines available."));
        return;
    }
    std::optional<std::string> digits;
    {
        SearchTextDialog dialog(this, "", "line", lines.begin()->first, lines.rbegin()->first);
        if (dialog.ShowModal() != wxID_OK) {
            speak_cancelled_then_editor_line();
            return;
        }
        digits = dialog.get_text();
    }
    if (!digits || digits->empty()) return;
    const std::optional<std::int64_t> number = parse_line_number(*digits);  // 010 is line 10
    const auto found = number ? lines.find(*number) : lines.end();
    if (found == lines.end()) {
        speak(format_message(_("Line %s not found."), std::vector<MessageArg>{*digits}));
        return;
    }
    put_editor_caret_and_announce(found->second);
}

}  // namespace tolvan
