// The editor's clipboard and block commands: cut, copy, paste, select all,
// a block marked without Shift (F12, Shift+F12) and the selection read out.
// Each confirms itself by speech: short texts word for word, long ones by
// their length.
#include "editor/editor_commands.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "editor/logic/editor_lines.h"
#include "window/logic/field_edit_texts.h"
#include "window/logic/selection_speech.h"
#include "window/text_clipboard.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::u32string code_points(const wxString& text) {
    const std::wstring wide = text.ToStdWstring();
    return std::u32string(wide.begin(), wide.end());
}

}  // namespace

bool EditorCommands::copy_editor_selection(bool remove) {
    long from = 0, to = 0;
    editor_.GetSelection(&from, &to);
    if (from == to) return false;
    const wxString text = editor_.GetRange(from, to);
    TextClipboard& clipboard = host_->clipboard();
    // A clipboard that cannot take the text: nothing is removed and no
    // success is spoken, or the text would be lost while the user hears it kept.
    if (!clipboard.put_text(text)) {
        host_->play_invalid_key_sound();
        return false;
    }
    if (remove) editor_.Remove(from, to);
    window_.speak(field_text_message(remove ? FieldTextAction::cut : FieldTextAction::copy, code_points(text)));
    return true;
}

void EditorCommands::on_cut() {
    if (!copy_editor_selection(true)) return;
    selection_start_.reset();
    selection_end_.reset();
    last_selection_from_ = last_selection_to_ = -1;
}

void EditorCommands::on_copy() { copy_editor_selection(false); }

void EditorCommands::on_paste() {
    TextClipboard& clipboard = host_->clipboard();
    const std::optional<wxString> got = clipboard.get_text();
    if (!got) return;
    const wxString text(with_line_feeds(got->ToStdWstring()));
    long from = 0, to = 0;
    editor_.GetSelection(&from, &to);
    editor_.Replace(from, to, text);
    last_selection_from_ = last_selection_to_ = -1;
    window_.speak(field_text_message(FieldTextAction::paste, code_points(text)));
}

void EditorCommands::select_keeping_caret(long anchor, long caret) {
    // The toolkit's caret is the first position given: F2, Left and the
    // Shift moves go from it, so it must be where the user's caret is.
    editor_.SetSelection(caret, anchor);
}

void EditorCommands::on_select_all() {
    const wxString text = editor_.GetValue();
    // The caret at the end, as in a desktop editor: Shift+Left leaves the
    // last character out.
    select_keeping_caret(0, editor_.GetLastPosition());
    last_selection_from_ = 0;
    last_selection_to_ = static_cast<long>(text.length());
    window_.speak(field_text_message(FieldTextAction::select_all, code_points(text)));
}

void EditorCommands::on_block_start() {
    selection_start_ = editor_.GetInsertionPoint();
    selection_end_.reset();
    window_.speak(_("Block start."));
}

void EditorCommands::on_block_end() {
    if (!selection_start_) {
        window_.speak(_("Please set the block start using F12 first."));
        return;
    }
    selection_end_ = editor_.GetInsertionPoint();
    // The start is a plain number: after edits it may lie past the text.
    const long last = editor_.GetLastPosition();
    const long from = std::clamp(std::min(*selection_start_, *selection_end_), 0L, last);
    const long to = std::clamp(std::max(*selection_start_, *selection_end_), 0L, last);
    // The caret stays where the user put it: at the block's end, or before
    // its start.
    const bool caret_first = *selection_end_ < *selection_start_;
    select_keeping_caret(caret_first ? to : from, caret_first ? from : to);
    // Remembered like any selection, so a Shift move after it speaks only
    // what it changes.
    last_selection_from_ = from < to ? from : -1;
    last_selection_to_ = from < to ? to : -1;
    window_.speak(format_message(_("Block end, %s characters selected."),
                         std::vector<MessageArg>{static_cast<std::int64_t>(to - from)}));
}

void EditorCommands::on_read_selection() {
    const wxString text = editor_.GetStringSelection();
    window_.speak(text.empty() ? _("No text selected.") : text.utf8_string());
}

void EditorCommands::handle_editor_selection_change() {
    long from = 0, to = 0;
    editor_.GetSelection(&from, &to);
    const SelectionSpeech said =
        selection_difference_speech({from, to}, code_points(editor_.GetValue()),
                                    SelectionPair{last_selection_from_, last_selection_to_}, *host_->pronunciation_map());
    last_selection_from_ = said.remembered.from;
    last_selection_to_ = said.remembered.to;
    if (said.message) window_.speak(*said.message);
}

}  // namespace tolvan
