/*
 * Carries out caret moves, selection and clipboard keys on a single-line field and speaks the
 * outcome through callbacks given by the host. Text is handled as UTF-32, so a caret position is
 * also an index into the string; only the room left in the field is counted in UTF-8 bytes. The
 * remembered selection belongs to the caller and is rewritten here, so that the next selection
 * change is compared with the state the field was left in.
 */
#include "window/field_speech.h"

#include <gtk/gtk.h>

#include "window/key_helpers.h"
#include "window/logic/field_edit_texts.h"
#include "window/logic/field_words.h"
#include "window/text_clipboard.h"

namespace tolvan {

void announce_word_in_field(wxTextCtrl& ctrl, const SpeakFn& speak_fn, const std::function<void()>& at_end_fn) {
    const WxTextControl adapted(ctrl);
    const std::optional<std::string> word = word_at_caret(adapted.value(), adapted.insertion_point());
    if (word) speak_fn(*word);
    else if (at_end_fn) at_end_fn();
}

void speak_field_selection_change(wxTextCtrl& ctrl, SelectionPair& remembered, const SpeakFn& speak_fn,
                                  const PronunciationMap& names, const SelectionSpeechOptions& options) {
    const WxTextControl adapted(ctrl);
    const SelectionSpeech said =
        selection_difference_speech(adapted.selection(), adapted.value(), remembered, names, options);
    // Stored even when there is nothing to say, and before speaking, so that a throwing callback
    // cannot leave the old selection behind.
    remembered = said.remembered;
    if (said.message) speak_fn(*said.message);
}

namespace {

std::size_t utf8_length(const wxString& text) {
    std::size_t n = 0;
    for (wxUniChar c : text) {
        const wxUint32 v = c.GetValue();
        // UTF-8 length by code point: "e" takes 1 byte, U+00E9 takes 2, U+20AC takes 3 and U+1F600
        // takes 4.
        n += v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
    }
    return n;
}

}  // namespace

bool field_has_room_for(const wxTextCtrl& field, const wxString& text, bool replacing_selection) {
    // GtkEntry's buffer: this many bytes, its closing NUL among them.
    constexpr std::size_t kFieldBytes = GTK_ENTRY_BUFFER_MAX_SIZE - 1;
    std::size_t kept = utf8_length(field.GetValue());
    // With 65,530 bytes in the field and 3 of them selected, a 7-byte text fits when it replaces
    // the selection (65,527 + 7 = 65,534) but not besides it (65,537).
    if (replacing_selection) kept -= utf8_length(field.GetStringSelection());
    return kept + utf8_length(text) <= kFieldBytes;
}

void field_clipboard_key(wxTextCtrl& field, int key_code, TextClipboard& clipboard, SelectionPair& tracked,
                         const SpeakFn& speak_fn, const std::function<void()>& beep,
                         const SpeakFn& beep_then_say) {
    WxTextControl adapted(field);
    if (key_code == 'A') {
        field.SetSelection(-1, -1);
        const std::u32string text = adapted.value();
        // The whole text is recorded as already selected, so a later comparison does not announce
        // it a second time.
        tracked = {0, static_cast<long>(text.size())};
        if (text.empty()) beep();
        else speak_fn(field_text_message(FieldTextAction::select_all, text));
        return;
    }
    if (key_code == 'V') {
        const std::optional<wxString> got = clipboard.get_text();
        if (!got) return;
        std::u32string raw;
        raw.reserve(got->length());
        for (wxUniChar c : *got) raw.push_back(static_cast<char32_t>(c.GetValue()));
        const std::u32string pasted = single_line_paste(raw);
        const auto [from, to] = adapted.selection();
        // Must be counted before the write, which replaces the selection. With "hello" and
        // positions 1 to 3 selected, 3 characters are kept; pasting "abcd" leaves 7, so 4 went in
        // and the paste was whole. Had only 5 been left, 2 went in.
        const std::size_t kept = adapted.value().size() - static_cast<std::size_t>(to - from);
        adapted.write_text(pasted);
        tracked = {};
        // What went in is what the field holds now besides what it kept:
        // GTK cuts an insertion that does not fit.
        const std::u32string now = adapted.value();
        const std::size_t went_in = now.size() - kept;
        if (went_in == pasted.size()) {
            speak_fn(field_text_message(FieldTextAction::paste, pasted));
            return;
        }
        // The insertion began where the selection did, so the part that went in is the stretch of
        // that length from there.
        beep_then_say(field_full_paste_message(std::u32string_view(now).substr(static_cast<std::size_t>(from), went_in)));
        return;
    }
    const auto [from, to] = adapted.selection();
    // Copy and cut without a selection do nothing and leave the clipboard as it was.
    if (from == to) return;
    const std::u32string selected = adapted.value().substr(from, to - from);
    // A clipboard that cannot take the text: nothing is removed and no
    // success is spoken.
    if (!clipboard.put_text(field.GetStringSelection())) {
        beep();
        return;
    }
    if (key_code == 'C') {
        speak_fn(field_text_message(FieldTextAction::copy, selected));
        return;
    }
    // Any key code other than A, V and C ends here as a cut, so callers must pass only the four
    // letters.
    field.Remove(from, to);
    tracked = {};
    speak_fn(field_text_message(FieldTextAction::cut, selected));
}

void move_field_caret(wxTextCtrl& field, const std::u32string& text, long pos, bool home, bool end, bool ctrl,
                      bool left, const FieldCaretSpeech& speech) {
    const long n = static_cast<long>(text.size());
    // Home and End are tested before Ctrl, so with Ctrl held they still go to the edges of the
    // field.
    if (home) {
        field.SetInsertionPoint(0);
        if (n > 0) speech.say(speech.name_at(0));
        else speech.beep();
    } else if (end) {
        // The beep marks the end, also when the caret was there already.
        field.SetInsertionPoint(n);
        speech.beep();
    } else if (ctrl) {
        // Our own word stops: GtkEntry's stop at word ends, where the word
        // speech would only ever say "space".
        if (left ? pos > 0 : pos < n) {
            field.SetInsertionPoint(left ? word_stop_left(text, pos) : word_stop_right(text, pos));
            speech.announce_word_later();
        } else {
            speech.beep();
        }
    } else if (left) {
        // At the start the caret stays put and the first character is named again; an empty field
        // has none to name and only beeps.
        if (pos > 0) {
            field.SetInsertionPoint(pos - 1);
            speech.say(speech.name_at(pos - 1));
        } else if (n > 0) {
            speech.say_then_beep(speech.name_at(0));
        } else {
            speech.beep();
        }
    } else if (pos < n - 1) {
        field.SetInsertionPoint(pos + 1);
        speech.say(speech.name_at(pos + 1));
    } else if (pos == n - 1) {
        field.SetInsertionPoint(n);
    } else {
        speech.beep();
    }
}

}  // namespace tolvan
