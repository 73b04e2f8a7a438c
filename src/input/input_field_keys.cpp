// The input field's own rows of keys: Escape, Enter and the hand-off, the
// toggles, typing with its echo, and Braille chords typed into the field.
// The editing keys have their own file; the review keys are the virtual
// screen's.
#include "app/key_helpers.h"
#include "app/my_frame.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// A pending Braille prefix (capital, number) ends with the line.
void braille_reset(MyFrame& f) {
    if (f.braille_handler && f.is_braille_currently_active()) f.braille_handler->reset_prefix_state();
}

bool braille_chord_key(const MyFrame& f, int key_code) {
    return f.braille_handler && f.is_braille_currently_active() && f.braille_handler->is_chord_key(key_code);
}

std::string utf8_of(char32_t ch) { return wxString(wxUniChar(static_cast<unsigned>(ch))).utf8_string(); }

}  // namespace

void MyFrame::on_input_field_key_down(wxKeyEvent& event) {
    if (handle_menu_keys(event)) return;
    // Row 1: while the review is open it takes every key (and Up or Down
    // open it, row 6).
    if (virtual_screen_field_key(event)) return;
    const int code = get_mapped_key_code(event);
    // Rows 2 to 6 and 8 to 13 (editing keys) come here.
    if (input_field_edit_key(event, code)) return;

    // Row 7.
    if (code == WXK_ESCAPE) {
        on_input_field_escape();
        return;
    }
    // Row 14.
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        on_input_field_enter();
        return;  // swallowed: no text-enter event
    }
    // Row 15. The toggles go by the key itself, whatever F-key mapping says.
    if (event.ControlDown() && event.GetKeyCode() == 'E') {
        toggle_key_echo();
        return;
    }
    if (event.ControlDown() && event.GetKeyCode() == 'B') {
        toggle_braille_keyboard();
        return;
    }
    if (braille_chord_key(*this, code)) {
        // A Braille key types nothing by itself: the chord becomes text
        // when its last key is released.
        active_braille_keys.insert(code);
        braille_chord_keys.insert(code);
        braille_chord_processed = false;
        return;
    }
    // Typing cuts a long blocking speech short.
    if (tts_worker && tts_worker->is_in_blocking_speak() && tts_interrupt_event) tts_interrupt_event->set();
    event.Skip();
}

void MyFrame::on_input_field_escape() {
    braille_reset(*this);
    if (!line_edit_mode) return;  // nothing else, not even a sound
    line_edit_mode = false;
    inline_input_active = false;
    // Cleared at once, as Enter clears: keys typed next are a new line.
    clear_input_field();
    speak(_("Cancelled"));
    post([this] { prepare_gui_for_conversational_input(); });
}

void MyFrame::on_input_field_enter() {
    auto speech_cut = std::make_shared<Event>();
    sound_queue.put(ClickCmd{2, std::nullopt, nullptr, speech_cut});
    braille_reset(*this);
    trigger_word_speak();
    const std::string text = std::string(strip_space(input_field->GetValue().utf8_string()));
    if (line_edit_mode) {
        // The corrected line runs on the loop's thread like a typed one,
        // without being shown again; the GUI thread never waits for it.
        line_edit_mode = false;
        inline_input_active = false;
        input_hand_off.hand_off_edited(text, speech_cut);
    } else {
        // The echo joins the screen's queue before the line is handed off,
        // so it stands in the output area before anything printed in answer.
        queue_screen_append(text + "\n");
        input_hand_off.hand_off(text, std::nullopt, speech_cut);
    }
    // Cleared at once, not posted: keys typed right after Enter arrive
    // before a posted call and would be wiped with it.
    clear_input_field();
}

void MyFrame::clear_input_field() {
    input_field->ChangeValue(wxString());
    input_field_owner.cleared();
}

void MyFrame::prepare_gui_for_line_edit(const std::string& line_text) {
    // On the thread of EDIT: the control calls are posted.
    speak(line_text);
    post([this, line_text] {
        // Focus first, then the text and the caret: the caret ends after
        // the line, nothing selected. Keys typed since EDIT's Enter follow
        // the line.
        input_field->SetFocus();
        const wxString typed = input_field_owner.place_edit_line() ? input_field->GetValue() : wxString();
        input_field->SetValue(wxString::FromUTF8(line_text) + typed);
        input_field->SetInsertionPointEnd();
    });
    inline_input_active = true;
    line_edit_mode = true;
}

void MyFrame::on_input_field_char(wxKeyEvent& event) {
    const int key_code = event.GetKeyCode();
    const int unicode_key = static_cast<int>(event.GetUnicodeKey());
    if (braille_handler && is_braille_currently_active()) {
        if (braille_handler->is_chord_key(key_code)) return;
        if (unicode_key != WXK_NONE && unicode_key > WXK_SPACE && unicode_key != WXK_DELETE) {
            speak(_("Invalid key in Braille keyboard mode."));
            return;
        }
        if (unicode_key == WXK_SPACE) braille_handler->reset_prefix_state();
    }
    if (key_code < WXK_SPACE && unicode_key < WXK_SPACE) {
        event.Skip();  // a control character such as Backspace
        return;
    }
    // Delete arrives as character 127 too; it is no character to echo.
    std::optional<char32_t> ch;
    if (unicode_key != WXK_NONE && unicode_key >= WXK_SPACE && unicode_key != WXK_DELETE)
        ch = static_cast<char32_t>(unicode_key);
    else if (key_code >= WXK_SPACE && key_code < 256 && key_code != WXK_DELETE)
        ch = static_cast<char32_t>(key_code);
    if (ch) {
        // The character replaces the selection.
        input_field_sel_from = -1;
        input_field_sel_to = -1;
        process_char_echo(utf8_of(*ch));
    }
    // The keys belong to the reader that owns the field: an INPUT that is
    // asking, or the loop (also before the line of an EDIT is placed).
    input_field_owner.key_typed(inline_input_active && !line_edit_mode);
    event.Skip();
}

void MyFrame::on_input_field_key_up(wxKeyEvent& event) {
    const int key_code = event.GetKeyCode();
    if (!braille_chord_key(*this, key_code)) {
        event.Skip();
        return;
    }
    active_braille_keys.erase(key_code);
    if (!active_braille_keys.empty() || braille_chord_processed) return;
    braille_chord_processed = true;
    const std::optional<std::string> text = braille_handler->process_chord(braille_chord_keys);
    braille_chord_keys.clear();
    if (!text || text->empty()) return;
    // Inserted at the caret; a selection stays as it was.
    const long pos = input_field->GetInsertionPoint();
    const wxString value = input_field->GetValue();
    const wxString typed = wxString::FromUTF8(*text);
    input_field_owner.key_typed(inline_input_active && !line_edit_mode);
    input_field->SetValue(value.Left(static_cast<size_t>(pos)) + typed + value.Mid(static_cast<size_t>(pos)));
    input_field->SetInsertionPoint(pos + static_cast<long>(typed.length()));
    if (tts_worker && tts_worker->is_in_blocking_speak() && tts_interrupt_event) tts_interrupt_event->set();
    speak_character(*text, false);
    update_word_buffer(*text);
    if (*text == " ") {
        braille_handler->reset_prefix_state();
        trigger_word_speak();
    }
}

void MyFrame::on_input_field_text(wxCommandEvent& event) { event.Skip(); }

}  // namespace tolvan
