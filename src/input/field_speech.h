#pragma once
// The speech of a single-line text control after a word move or a change of
// its selection: the input field uses it, the dialogs' fields can too.
#include <functional>
#include <string>

#include <wx/textctrl.h>

#include "input/logic/selection_speech.h"

namespace tolvan {

class TextClipboard;

using SpeakFn = std::function<void(const std::string&)>;

// Speaks the word at the caret, or "space" on a blank; at the end of the
// text speaks nothing and calls `at_end_fn` when one is given.
void announce_word_in_field(wxTextCtrl& ctrl, const SpeakFn& speak_fn, const std::function<void()>& at_end_fn = {});

// Speaks what changed in the control's selection since `remembered` and
// updates it.
void speak_field_selection_change(wxTextCtrl& ctrl, SelectionPair& remembered, const SpeakFn& speak_fn,
                                  const PronunciationMap& names, const SelectionSpeechOptions& options = {});

// Ctrl+A, Ctrl+C, Ctrl+X or Ctrl+V (`key_code` 'A', 'C', 'X', 'V') in a
// single-line field: selects, copies, cuts or pastes (line ends become
// blanks) and says what it did, the count from 101 characters. A copy or
// cut the clipboard did not take beeps and removes nothing; a paste without
// text does nothing. `tracked` is the field's remembered selection.
void field_clipboard_key(wxTextCtrl& field, int key_code, TextClipboard& clipboard, SelectionPair& tracked,
                         const SpeakFn& speak_fn, const std::function<void()>& beep);

}  // namespace tolvan
