#pragma once
// The speech of a single-line text control after a word move or a change of
// its selection: the input field uses it, the dialogs' fields can too.
#include <functional>
#include <string>

#include <wx/textctrl.h>

#include "window/logic/selection_speech.h"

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

// Whether `text` still fits into the single-line `field`, in place of its
// selection when `replacing_selection`, else besides it. The field holds
// 65,534 bytes of UTF-8 and drops the rest of an insertion without a word.
bool field_has_room_for(const wxTextCtrl& field, const wxString& text, bool replacing_selection);

// Ctrl+A, Ctrl+C, Ctrl+X or Ctrl+V (`key_code` 'A', 'C', 'X', 'V') in a
// single-line field: selects, copies, cuts or pastes (line ends become
// blanks) and says what it did, the count from 101 characters. A copy or
// cut the clipboard did not take beeps and removes nothing; a paste without
// text does nothing; a paste the field could not hold whole beeps and says
// what went in and that the field is full. `tracked` is the field's
// remembered selection.
void field_clipboard_key(wxTextCtrl& field, int key_code, TextClipboard& clipboard, SelectionPair& tracked,
                         const SpeakFn& speak_fn, const std::function<void()>& beep,
                         const SpeakFn& beep_then_say);

// What a caret key without Shift asks of its field's host.
struct FieldCaretSpeech {
    SpeakFn say;                                    // the host's speech for one key
    std::function<void()> beep;                     // an edge or an empty field
    std::function<std::string(long)> name_at;       // the spoken name of the character at a position
    std::function<void()> announce_word_later;      // after a word move, once the caret has landed
    std::function<void(const std::string&)> say_then_beep;  // the first character, then the edge
};

// Home, End, Left or Right (Ctrl: by word stops) in a single-line field of
// the program text `text` with the caret at `pos`: moves the caret and says
// the character reached, or beeps at an edge. End always beeps; Right onto
// the end says nothing.
void move_field_caret(wxTextCtrl& field, const std::u32string& text, long pos, bool home, bool end, bool ctrl,
                      bool left, const FieldCaretSpeech& speech);

}  // namespace tolvan
