// The input field's own rows of keys: Escape, Enter and the hand-off, the
// toggles, typing with its echo, and Braille chords typed into the field
// (after the Ctrl prefix a letter's chord is that letter's Ctrl key).
// The editing keys have their own file; the review keys are the virtual
// screen's.
#include <utility>

#include <wx/event.h>
#include <wx/textctrl.h>

#include "window/field_speech.h"
#include "window/key_helpers.h"
#include "window/window_services.h"
#include "input/input_host.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "window/text_clipboard.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "speech/sound_requests.h"

namespace tolvan {
namespace {

std::string utf8_of(char32_t ch) { return wxString(wxUniChar(static_cast<unsigned>(ch))).utf8_string(); }

}  // namespace

InputLine::InputLine(WindowServices& window, InputHost& host, Keyboard& keyboard, std::atomic<bool>& program_running)
    : window_(window),
      host_(host),
      keyboard_(keyboard),
      hand_off_(inline_input_active_, program_running),
      command_turns_(window, hand_off_) {}

TextClipboard& InputLine::clipboard() { return clipboard_ ? *clipboard_ : system_text_clipboard(); }

void InputLine::braille_reset() {
    BrailleInputHandler* braille = keyboard_.braille_handler();
    if (braille && keyboard_.is_braille_currently_active()) braille->reset_prefix_state();
}

bool InputLine::braille_chord_key(int key_code) const {
    BrailleInputHandler* braille = keyboard_.braille_handler();
    return braille && keyboard_.is_braille_currently_active() && braille->is_chord_key(key_code);
}

void InputLine::on_input_field_key_down(wxKeyEvent& event) {
    if (host_.handle_menu_keys(event)) return;
    // Row 1: while the review is open it takes every key (and Up or Down
    // open it, row 6).
    if (host_.review_field_key(event)) return;
    const int code = get_mapped_key_code(event);
    // Row 4 and the toggles of row 15, together: the rows between them take
    // no Ctrl with a letter.
    if (input_field_ctrl_key(event)) return;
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
    // Row 15.
    if (braille_chord_key(code)) {
        // A Braille key types nothing by itself: the chord becomes text
        // when its last key is released.
        const BrailleChordState chord = keyboard_.chord_state();
        chord.active_braille_keys.insert(code);
        chord.braille_chord_keys.insert(code);
        chord.braille_chord_processed = false;
        return;
    }
    // Typing cuts a long blocking speech short.
    if (host_.is_in_blocking_speak()) window_.speech_interrupt().set();
    event.Skip();
}

void InputLine::on_input_field_escape() {
    braille_reset();
    if (!line_edit_mode_) return;  // nothing else, not even a sound
    line_edit_mode_ = false;
    inline_input_active_ = false;
    // Cleared at once, as Enter clears: keys typed next are a new line.
    clear_input_field();
    window_.speak(_("Cancelled"));
    window_.post([this] { host_.prepare_gui_for_conversational_input(); });
}

void InputLine::on_input_field_enter() {
    auto speech_cut = std::make_shared<Event>();
    window_.sounds().put(ClickCmd{2, std::nullopt, nullptr, speech_cut});
    braille_reset();
    keyboard_.trigger_word_speak();
    const std::string text = std::string(strip_space(host_.input_field_control()->GetValue().utf8_string()));
    if (line_edit_mode_) {
        // The corrected line runs on the loop's thread like a typed one,
        // without being shown again; the GUI thread never waits for it.
        line_edit_mode_ = false;
        inline_input_active_ = false;
        hand_off_.hand_off_edited(text, speech_cut);
    } else {
        hand_off_lines_typed_ahead();
        hand_off_typed_line(text, speech_cut);
    }
    // Cleared at once, not posted: keys typed right after Enter arrive
    // before a posted call and would be wiped with it.
    clear_input_field();
}

void InputLine::hand_off_typed_line(const std::string& text, std::shared_ptr<Event> speech_cut) {
    // The echo joins the screen's queue before the line is handed off,
    // so it stands in the output area before anything printed in answer.
    host_.queue_screen_append(text + "\n");
    hand_off_.hand_off(text, std::nullopt, std::move(speech_cut));
}

void InputLine::clear_input_field() {
    host_.input_field_control()->ChangeValue(wxString());
    owner_.cleared();
}

void InputLine::take_keys_typed_ahead(const KeysTypedAhead& keys) {
    for (const std::string& line : keys.lines) lines_typed_ahead_.emplace_back(strip_space(line));
    // Handed off once the end's own message, posted before, is on the
    // screen; an Enter typed in the field meanwhile comes after them.
    if (!lines_typed_ahead_.empty()) window_.post([this] { hand_off_lines_typed_ahead(); });
    if (keys.rest.empty()) return;
    wxTextCtrl* input_field = host_.input_field_control();
    input_field->ChangeValue(wxString::FromUTF8(keys.rest));
    input_field->SetInsertionPointEnd();
}

void InputLine::hand_off_lines_typed_ahead() {
    // No click of their own: what the run's end says is not cut for them.
    for (const std::string& line : std::exchange(lines_typed_ahead_, {})) hand_off_typed_line(line, nullptr);
}

void InputLine::prepare_gui_for_line_edit(const std::string& line_text) {
    // On the thread of EDIT: the control calls are posted.
    window_.speak(line_text);
    window_.post([this, line_text] {
        wxTextCtrl* input_field = host_.input_field_control();
        // Focus first, then the text and the caret: the caret ends after
        // the line, nothing selected. Keys typed since EDIT's Enter follow
        // the line.
        input_field->SetFocus();
        const wxString typed = owner_.place_edit_line() ? input_field->GetValue() : wxString();
        input_field->SetValue(wxString::FromUTF8(line_text) + typed);
        input_field->SetInsertionPointEnd();
    });
    inline_input_active_ = true;
    line_edit_mode_ = true;
}

void InputLine::on_input_field_char(wxKeyEvent& event) {
    const int key_code = event.GetKeyCode();
    const int unicode_key = static_cast<int>(event.GetUnicodeKey());
    if (types_nothing(event)) {
        event.Skip();
        return;
    }
    BrailleInputHandler* braille = keyboard_.braille_handler();
    if (braille && keyboard_.is_braille_currently_active()) {
        if (braille->is_chord_key(key_code)) return;
        if (unicode_key != WXK_NONE && unicode_key > WXK_SPACE && unicode_key != WXK_DELETE) {
            window_.speak(_("Invalid key in Braille keyboard mode."));
            return;
        }
        if (unicode_key == WXK_SPACE) braille->reset_prefix_state();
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
        // GTK would drop it without a word.
        if (!field_has_room_for(*host_.input_field_control(), wxString(wxUniChar(static_cast<wxUint32>(*ch))), true)) {
            window_.sounds().put(BeepCmd{nullptr});
            return;
        }
        // The character replaces the selection.
        sel_from_ = -1;
        sel_to_ = -1;
        keyboard_.process_char_echo(utf8_of(*ch));
    }
    // The keys belong to the reader that owns the field: an INPUT that is
    // asking, or the loop (also before the line of an EDIT is placed).
    owner_.key_typed(inline_input_active_ && !line_edit_mode_);
    event.Skip();
}

void InputLine::on_input_field_key_up(wxKeyEvent& event) {
    const int key_code = event.GetKeyCode();
    if (!braille_chord_key(key_code)) {
        event.Skip();
        return;
    }
    const BrailleChordState chord = keyboard_.chord_state();
    BrailleInputHandler& braille = *keyboard_.braille_handler();
    chord.active_braille_keys.erase(key_code);
    if (!chord.active_braille_keys.empty() || chord.braille_chord_processed) return;
    chord.braille_chord_processed = true;
    const std::optional<std::string> text = braille.process_chord(chord.braille_chord_keys);
    chord.braille_chord_keys.clear();
    if (!text || text->empty()) return;
    wxTextCtrl* input_field = host_.input_field_control();
    // Never a control character in the line: Ctrl with its letter instead.
    if (const std::optional<char> letter = ctrl_letter_of(*text)) {
        press_ctrl_letter(
            *letter, *input_field,
            [this](wxKeyEvent& key) { return host_.handle_menu_keys(key) || input_field_ctrl_key(key); },
            [this] { window_.sounds().put(make_invalid_key_tone()); });
        return;
    }
    // Inserted at the caret; a selection stays as it was.
    const long pos = input_field->GetInsertionPoint();
    const wxString value = input_field->GetValue();
    const wxString typed = wxString::FromUTF8(*text);
    if (!field_has_room_for(*input_field, typed, false)) {
        window_.sounds().put(BeepCmd{nullptr});
        return;
    }
    owner_.key_typed(inline_input_active_ && !line_edit_mode_);
    input_field->SetValue(value.Left(static_cast<size_t>(pos)) + typed + value.Mid(static_cast<size_t>(pos)));
    input_field->SetInsertionPoint(pos + static_cast<long>(typed.length()));
    if (host_.is_in_blocking_speak()) window_.speech_interrupt().set();
    keyboard_.speak_character(*text, false);
    keyboard_.update_word_buffer(*text);
    if (*text == " ") {
        braille.reset_prefix_state();
        keyboard_.trigger_word_speak();
    }
}

void InputLine::on_input_field_text(wxCommandEvent& event) { event.Skip(); }

}  // namespace tolvan
