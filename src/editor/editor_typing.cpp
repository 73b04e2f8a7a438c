// Typing in the program editor: each character echoed in the current echo
// mode, a tick when it replaces a selection, and Braille chords typed on
// the ordinary keys turned into text when the chord is released (after the
// Ctrl prefix a letter's chord is that letter's Ctrl key).
#include "editor/editor_commands.h"

#include <string>

#include <wx/textctrl.h>

#include "window/key_helpers.h"
#include "window/window_services.h"
#include "window/logic/braille_input_handler.h"
#include "window/logic/selection_speech.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "speech/sound_requests.h"

namespace tolvan {
namespace {

const ToneParams kSelectionTick{{200.0}, 50.0, 5};

bool passes_through(int code) {
    switch (code) {
        case WXK_LEFT: case WXK_RIGHT: case WXK_UP: case WXK_DOWN: case WXK_HOME: case WXK_END:
        case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_BACK: case WXK_DELETE:
            return true;
        default:
            return false;
    }
}

bool has_selection(const wxTextCtrl& ctrl) {
    long from = 0, to = 0;
    ctrl.GetSelection(&from, &to);
    return from != to;
}

}  // namespace

void EditorCommands::on_editor_char(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const wxChar unicode = event.GetUnicodeKey();
    if (types_nothing(event)) {
        event.Skip();
        return;
    }
    if (host_->is_braille_currently_active()) {
        if (code == WXK_SPACE) {
            if (BrailleInputHandler* braille = host_->braille_handler()) braille->reset_prefix_state();
        } else if (unicode != WXK_NONE && unicode > 32 && unicode != 127) {
            window_.speak(_("Invalid key in Braille keyboard mode."));
            return;
        } else {
            event.Skip();
            return;
        }
    }
    if (passes_through(code)) {
        event.Skip();
        return;
    }
    // Tab never types (its key-down is swallowed; this is for a stray one).
    if (code == WXK_TAB) return;
    // Enter and the other control characters are the control's.
    if (unicode < 32 || code == 127) {
        event.Skip();
        return;
    }
    const std::string ch = utf8_from_code_point(static_cast<char32_t>(unicode));
    const bool over_selection = has_selection(editor_) || editor_key_down_had_selection_;
    editor_key_down_had_selection_ = false;
    if (over_selection) {
        last_selection_from_ = last_selection_to_ = -1;
        if (host_->key_echo_mode() == "voice") {
            // The tick and the name as one request, so the name follows the tick.
            window_.sounds().put(
                SoundThenTtsCmd{kSelectionTick, spoken_form(to_code_points(ch), *host_->pronunciation_map()), nullptr});
            host_->update_word_buffer(ch);
            if (ch == " ") host_->trigger_word_speak();
        } else {
            window_.sounds().put(SoundCmd{kSelectionTick, nullptr});
            host_->process_char_echo(ch);
        }
    } else {
        host_->process_char_echo(ch);
    }
    event.Skip();
}

void EditorCommands::on_editor_key_up(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    event.Skip();
    BrailleInputHandler* braille = host_->braille_handler();
    if (!braille || !braille->is_chord_key(code) || !host_->is_braille_currently_active()) return;
    const BrailleChordState chord = host_->chord_state();
    if (code == WXK_SPACE && chord.active_braille_keys.size() == 1) {
        // Space let go while one key is held: the chord ends at that key.
        chord.active_braille_keys.erase(WXK_SPACE);
        chord.braille_chord_processed = false;
        return;
    }
    if (!chord.braille_chord_processed) {
        // The first release types the whole chord as held now; the other
        // keys' releases only leave the held set.
        const std::optional<std::string> text = braille->process_chord(chord.active_braille_keys);
        if (const std::optional<char> letter = text ? ctrl_letter_of(*text) : std::nullopt) {
            // Done with the chord before its shortcut runs: a box it opens
            // gets the releases of the keys still held.
            chord.braille_chord_processed = true;
            chord.active_braille_keys.clear();
            press_ctrl_letter(
                *letter, editor_, [this](wxKeyEvent& key) { return host_->handle_menu_keys(key) || editor_ctrl_key(key); },
                [this] { host_->play_invalid_key_sound(); });
            return;
        }
        if (text && !text->empty()) {
            if (*text == " ") braille->reset_prefix_state();
            if (has_selection(editor_)) {
                window_.sounds().put(SoundCmd{kSelectionTick, nullptr});
                last_selection_from_ = last_selection_to_ = -1;
            }
            // Inserted at the caret; a selection stays as text.
            const long at = editor_.GetInsertionPoint();
            const wxString inserted = wxString::FromUTF8(*text);
            editor_.SetInsertionPoint(at);
            editor_.WriteText(inserted);
            editor_.SetInsertionPoint(at + static_cast<long>(inserted.length()));
            host_->speak_character(*text, false);
            host_->update_word_buffer(*text);
            if (*text == " ") host_->trigger_word_speak();
        }
        chord.braille_chord_processed = true;
    }
    chord.active_braille_keys.erase(code);
}

}  // namespace tolvan
