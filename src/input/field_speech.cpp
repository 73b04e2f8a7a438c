/*
 * Reads a text control's caret or selection through an adapter, lets the logic functions choose
 * the words, and passes any result to the caller's speak function.
 */
#include "input/field_speech.h"

#include "app/key_helpers.h"
#include "input/logic/field_words.h"

namespace tolvan {

void announce_word_in_field(wxTextCtrl& ctrl, const SpeakFn& speak_fn, const std::function<void()>& at_end_fn) {
    const WxTextControl adapted(ctrl);
    const std::optional<std::string> word = word_at_caret(adapted.value(), adapted.insertion_point());
    // An empty at_end_fn is tested first, since calling it would throw.
    if (word) speak_fn(*word);
    else if (at_end_fn) at_end_fn();
}

void speak_field_selection_change(wxTextCtrl& ctrl, SelectionPair& remembered, const SpeakFn& speak_fn,
                                  const PronunciationMap& names, const SelectionSpeechOptions& options) {
    const WxTextControl adapted(ctrl);
    const SelectionSpeech said =
        selection_difference_speech(adapted.selection(), adapted.value(), remembered, names, options);
    // Stored even when there is no message, so the next call compares with this result.
    remembered = said.remembered;
    if (said.message) speak_fn(*said.message);
}

}  // namespace tolvan
