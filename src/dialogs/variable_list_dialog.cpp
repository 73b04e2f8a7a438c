/*
 * Shows the interpreter's variables as list rows and turns keys on a row into a watch toggle or a
 * request to edit. The entries are collected once, in the constructor, and a row's number is its
 * index among them. A row's words are built from the interpreter at each call, so a toggle must
 * come before the text is fetched.
 */
#include "dialogs/variable_list_dialog.h"

#include <wx/listctrl.h>

#include "engine/interpreter.h"
#include "language/lang.h"

namespace tolvan {

VariableListDialog::VariableListDialog(wxWindow* parent, TolvanInterpreter& interpreter, long start_row,
                                       bool announce_title, const std::optional<std::string>& message)
    : ClosableListDialog(parent, _("Variable list"), wxSize(500, 400), _("Variable"), 460, _("Close variable list")),
      interpreter_(interpreter),
      entries_(variable_entries(interpreter)) {
    const long count = static_cast<long>(entries_.size());
    insert_rows(count);
    std::optional<std::string> first_words;
    if (count > 0) {
        // Clamped only when there are rows; an empty list has no row to select and gives the
        // opening speech no first words.
        selected_index = clamp_start_row(start_row, count);
        select_silently(selected_index);
        first_words = item_text(selected_index);
    }
    opening_speech_ = variable_list_opening(message, announce_title, first_words);
    item_list->SetFocus();
    speak_opening_later(opening_speech_);
}

std::string VariableListDialog::item_text(long index) const {
    if (index < 0 || index >= static_cast<long>(entries_.size())) return {};
    return variable_row_text(interpreter_, entries_[static_cast<std::size_t>(index)]);
}

std::string VariableListDialog::empty_list_text() const { return _("There are no variables."); }

void VariableListDialog::on_row_activated(long row) {
    if (row >= static_cast<long>(entries_.size())) return;
    selected_index = row;
    // A copy, so the opener can still use it once the dialog and its entries are gone.
    edit_request = entries_[static_cast<std::size_t>(row)];
}

bool VariableListDialog::on_own_key(int key_code, long selected) {
    if (key_code != WXK_SPACE) return false;
    if (selected >= 0 && selected < static_cast<long>(entries_.size())) toggle_watch(selected);
    // Space is claimed even with no valid row selected, when it does nothing.
    return true;
}

void VariableListDialog::toggle_watch(long row) {
    const VariableEntry& entry = entries_[static_cast<std::size_t>(row)];
    const bool watched_now = interpreter_.toggle_watch(entry.key, entry.kind);
    // Fetched after the toggle, so the row and the speech both reflect the interpreter's new
    // state.
    const std::string text = item_text(row);
    item_list->SetItemText(row, wxString::FromUTF8(text));
    speak(watch_toggle_speech(watched_now, text));
}

}  // namespace tolvan
