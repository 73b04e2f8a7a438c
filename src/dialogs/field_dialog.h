#pragma once
// What the save dialog and the line-entry dialog share around their spoken
// field: the layout, the field's hosting, the clean-up and timing of the
// first prompt, and the refusal of an entry.
#include <functional>
#include <memory>
#include <string>

#include <wx/string.h>

#include "window/accessible_error.h"
#include "dialogs/spoken_field.h"

class wxDialog;
class wxTextCtrl;
class wxWindow;

namespace tolvan {

// Lays the dialog out: a panel filling it, holding the label with a colon
// appended, the field (`value`, `field_style`) at the full width, and an OK
// button (the default) and a "Cancel" button aligned right; each with a
// border of 5. Returns the field.
wxTextCtrl* lay_out_field_dialog(wxDialog& dialog, const std::string& label, const wxString& value,
                                 long field_style);

// The spoken field on `field`, with the dialog's tracked selection, its
// Shift rule and its accept operation (F8).
std::unique_ptr<SpokenField> host_spoken_field(wxTextCtrl* field, long& sel_from, long& sel_to, FieldShiftRule rule,
                                               std::function<void()> on_ok);

// Refuses an entry with the spoken error box (its speech through `speech`),
// then gives `field` the keyboard back and says `prompt` (the dialog's first
// prompt, with what the field holds now) through the parent's speech: once
// the box has closed and cut its own speech, the user hears where the
// keyboard is.
void refuse_field_entry(wxDialog& dialog, wxTextCtrl& field, const OwnerSpeech& speech, const std::string& message,
                        const std::string& prompt);

// Empties the parent's word-echo buffer, when it has one: a word typed
// before the dialog must not be ended by a space typed in it.
void clear_word_buffer_of(wxWindow* parent);

// True once the dialog is deleted or scheduled for deletion (Destroy()
// leaves it alive until the next idle time): a delayed prompt then says
// nothing.
bool dialog_gone(wxDialog& dialog);

}  // namespace tolvan
