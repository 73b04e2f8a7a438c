// The editor's clipboard and block commands: cut, copy, paste, select all,
// a block marked without Shift (F12, Shift+F12) and the selection read out.
// Each confirms itself by speech: short texts word for word, long ones by
// their length.
#include "app/my_frame.h"
#include "editor/logic/editor_lines.h"
#include "input/logic/field_edit_texts.h"
#include "input/logic/selection_speech.h"
#include "input/text_clipboard.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::u32string code_points(const wxString& text) {
    const std::wstring wide = text.ToStdWstring();
    return std::u32string(wide.begin(), wide.end());
}

}  // namespace

void MyFrame::bind_editor_clipboard_commands() {
    const std::pair<int, void (MyFrame::*)()> commands[] = {
        {ID_CUT, &MyFrame::on_cut},
        {ID_COPY, &MyFrame::on_copy},
        {ID_PASTE, &MyFrame::on_paste},
        {ID_SELECT_ALL, &MyFrame::on_select_all},
        {ID_BLOCK_START, &MyFrame::on_block_start},
        {ID_BLOCK_END, &MyFrame::on_block_end},
        {ID_READ_SELECTION, &MyFrame::on_read_selection},
    };
    for (const auto& [id, command] : commands) {
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) { (this->*command)(); }, id);
    }
}

bool MyFrame::copy_editor_selection(bool remove) {
    if (!editor) return false;
    long from = 0, to = 0;
    editor->GetSelection(&from, &to);
    if (from == to) return false;
    const wxString text = editor->GetRange(from, to);
    TextClipboard& clipboard = text_clipboard ? *text_clipboard : system_text_clipboard();
    // A clipboard that cannot take the text: nothing is removed and no
    // success is spoken, or the text would be lost while the user hears it kept.
    if (!clipboard.put_text(text)) {
        play_invalid_key_sound();
        return false;
    }
    if (remove) editor->Remove(from, to);
    speak(field_text_message(remove ? FieldTextAction::cut : FieldTextAction::copy, code_points(text)));
    return true;
}

void MyFrame::on_cut() {
    if (!copy_editor_selection(true)) return;
    selection_start.reset();
    selection_end.reset();
    last_selection_from = last_selection_to = -1;
}

void MyFrame::on_copy() { copy_editor_selection(false); }

void MyFrame::on_paste() {
    if (!editor) return;
    TextClipboard& clipboard = text_clipboard ? *text_clipboard : system_text_clipboard();
    const std::optional<wxString> got = clipboard.get_text();
    if (!got) return;
    const wxString text(with_line_feeds(got->ToStdWstring()));
    long from = 0, to = 0;
    editor->GetSelection(&from, &to);
    editor->Replace(from, to, text);
    last_selection_from = last_selection_to = -1;
    speak(field_text_message(FieldTextAction::paste, code_points(text)));
}

void MyFrame::on_select_all() {
    if (!editor) return;
    editor->SelectAll();
    const wxString text = editor->GetValue();
    last_selection_from = 0;
    last_selection_to = static_cast<long>(text.length());
    speak(field_text_message(FieldTextAction::select_all, code_points(text)));
}

void MyFrame::on_block_start() {
    if (!editor) return;
    selection_start = editor->GetInsertionPoint();
    selection_end.reset();
    speak(_("Block start."));
}

void MyFrame::on_block_end() {
    if (!editor) return;
    if (!selection_start) {
        speak(_("Please set the block start using F12 first."));
        return;
    }
    selection_end = editor->GetInsertionPoint();
    // The start is a plain number: after edits it may lie past the text.
    const long last = editor->GetLastPosition();
    const long from = std::clamp(std::min(*selection_start, *selection_end), 0L, last);
    const long to = std::clamp(std::max(*selection_start, *selection_end), 0L, last);
    editor->SetSelection(from, to);
    // Remembered like any selection, so a Shift move after it speaks only
    // what it changes.
    last_selection_from = from < to ? from : -1;
    last_selection_to = from < to ? to : -1;
    speak(format_message(_("Block end, %s characters selected."),
                         std::vector<MessageArg>{static_cast<std::int64_t>(to - from)}));
}

void MyFrame::on_read_selection() {
    if (!editor) return;
    const wxString text = editor->GetStringSelection();
    speak(text.empty() ? _("No text selected.") : text.utf8_string());
}

void MyFrame::handle_editor_selection_change() {
    if (!editor) return;
    long from = 0, to = 0;
    editor->GetSelection(&from, &to);
    const SelectionSpeech said =
        selection_difference_speech({from, to}, code_points(editor->GetValue()),
                                    SelectionPair{last_selection_from, last_selection_to}, *pronunciation_map());
    last_selection_from = said.remembered.from;
    last_selection_to = said.remembered.to;
    if (said.message) speak(*said.message);
}

}  // namespace tolvan
