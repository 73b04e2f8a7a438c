// The window's own keys, as the KeySink forwards them: during a run they
// belong to the program, which reads them one at a time from the key
// buffer (KEY$). The key-down handler runs its steps in a fixed order; a
// step that takes the key ends it.
#include <wx/event.h>

#include "window/key_helpers.h"
#include "window/window_services.h"
#include "input/input_host.h"
#include "input/keyboard.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Keys GTK binds for itself (the emoji chooser, the Unicode entry) or for
// context menus; the window passes on everything else but these. F10 and
// Shift+F10 are the menu keys'.
bool is_gtk_only_key(const wxKeyEvent& event, bool program_running) {
    const int raw = event.GetKeyCode();
    if (raw == WXK_MENU || raw == WXK_WINDOWS_MENU) return true;
    // A running program gets Ctrl+Shift+U as its key 21.
    return is_gtk_text_binding(event) && !(program_running && raw == 'U');
}

}  // namespace

void Keyboard::on_key_down(wxKeyEvent& event) {
    // 1. Any key, a modifier too, cuts the blocking speech or sound under way.
    // A chord's letter does not: its Ctrl, Alt or Shift cut what was said as
    // it went down, and the line a running program began since is its own (a
    // menu the chord opens holds it, to be said again on the return).
    const bool speaking = host_.is_in_blocking_speak();
    const bool playing = host_.is_sound_playing();
    const int raw_code = event.GetKeyCode();
    const bool letter_after_modifier = (ctrl_went_down_ && event.ControlDown() && raw_code != WXK_CONTROL) ||
                                       (alt_went_down_ && event.AltDown() && raw_code != WXK_ALT) ||
                                       (shift_went_down_ && event.ShiftDown() && raw_code != WXK_SHIFT);
    // A mark lasts while its modifier is held: a release that went to a menu
    // or a box does not leave it behind.
    ctrl_went_down_ = raw_code == WXK_CONTROL || (ctrl_went_down_ && event.ControlDown());
    alt_went_down_ = raw_code == WXK_ALT || (alt_went_down_ && event.AltDown());
    shift_went_down_ = raw_code == WXK_SHIFT || (shift_went_down_ && event.ShiftDown());
    // Before the cut: the line the cut lets the program go on to must
    // already find the modifier noted.
    note_modifier_alone(raw_code);
    if (!letter_after_modifier && (speaking || host_.review_open() || host_.paused_by_user() || playing))
        window_.speech_interrupt().set();
    // 2. The key that ends a pause does nothing else.
    if (host_.paused_by_user()) {
        host_.resume_program();
        return;
    }
    // 3.
    const int key_code = get_mapped_key_code(event);
    const bool shift = event.ShiftDown();
    const bool ctrl = event.ControlDown();
    // A dead key or AltGr is no key of its own; what it composes comes as
    // a character. A letter above Latin-1 (š) has no code either, but with
    // Alt it is a menu key.
    if (key_code == WXK_NONE) {
        if (!host_.handle_menu_keys(event)) event.Skip();
        return;
    }
    // 4.
    if (key_code == WXK_TAB) return;
    // 5.
    if (key_code == WXK_F2 && shift) {
        host_.pause_program();
        return;
    }
    // 6 and 7: arms the deferred review opening of a lone Up or Down; while
    // the review is open it takes every key.
    if (host_.review_window_key(event)) return;
    // 8, 9.
    if (ctrl && !shift && key_code == 'B') {
        toggle_braille_keyboard();
        return;
    }
    if (ctrl && !shift && key_code == 'E') {
        toggle_key_echo();
        return;
    }
    // 10. Ctrl+Shift+A to Z are the program's control codes 1 to 26, never
    // the menu shortcuts they also are.
    if (ctrl && shift && host_.program_running() && key_code >= 'A' && key_code <= 'Z') {
        store_key_buffer(key_code - 64);
        return;
    }
    // 11. A chord is decoded when its keys are released.
    if (braille_handler_ && is_braille_currently_active() && braille_handler_->is_chord_key(key_code)) {
        active_braille_keys_.insert(key_code);
        braille_chord_processed_ = false;
        return;
    }
    // 12 to 15. Their clicks do not follow the key-click-off byte.
    if (key_code == WXK_RETURN || key_code == WXK_NUMPAD_ENTER) {
        window_.sounds().put(make_click(2));
        trigger_word_speak();
        store_key_buffer(13);
        held_action_keys_.insert(WXK_RETURN);
        return;
    }
    if (key_code == WXK_BACK) {
        window_.sounds().put(make_click(2));
        store_key_buffer(shift ? 25 : 8);
        held_action_keys_.insert(WXK_BACK);
        return;
    }
    if (key_code == WXK_DELETE) {
        window_.sounds().put(make_click(2));
        store_key_buffer(7);
        held_action_keys_.insert(WXK_DELETE);
        return;
    }
    if (key_code == WXK_ESCAPE) {
        store_key_buffer(27);
        return;
    }
    // 16. Arrows and Space held together: a combination for the program.
    if (arrow_space_key_down(event, key_code)) return;
    // 17.
    if (key_code == WXK_SHIFT) shift_is_down_ = true;
    // 18. Menu shortcuts run only for a key no step above has taken.
    if (is_gtk_only_key(event, host_.program_running())) return;
    if (host_.handle_menu_keys(event)) return;
    event.Skip();
}

// While a modifier is held alone a run's next line waits, so that the
// chord's letter, its echo or the menu it opens, comes before it instead of
// cutting it. The wait ends once the letter's own key events have put what
// they say: its char event comes after this key-down, the posted call after both.
void Keyboard::note_modifier_alone(int raw_code) {
    if (raw_code == WXK_SHIFT || raw_code == WXK_CONTROL || raw_code == WXK_ALT) {
        if (!modifier_alone_noted_) modifier_alone_.mark();
        modifier_alone_noted_ = true;
        return;
    }
    if (!modifier_alone_noted_) return;
    modifier_alone_noted_ = false;
    window_.post([this] {
        if (!modifier_alone_noted_) modifier_alone_.clear();
    });
}

void Keyboard::on_char(wxKeyEvent& event) {
    const int unicode = static_cast<int>(event.GetUnicodeKey());
    if (is_braille_currently_active() && event.GetKeyCode() != WXK_SPACE) {
        // Chord keys never get here: their key-down was taken.
        if (unicode != WXK_NONE && unicode > 32 && unicode != 127)
            window_.speak(_("Invalid key in Braille keyboard mode."));
        event.Skip();
        return;
    }
    const bool inline_input = host_.inline_input_active();
    if (!host_.program_running() && !inline_input) {
        event.Skip();
        return;
    }
    // Taken from here on, control characters too (Ctrl+letter gives
    // nothing to the program).
    if (unicode < 32) return;
    if (unicode == ' ') trigger_word_speak();
    // The program's Space is stored when it is released.
    if (unicode == ' ' && !inline_input) return;
    handle_character_input(utf8_from_code_point(static_cast<char32_t>(unicode)));
}

void Keyboard::handle_character_input(const std::string& ch) {
    // A key typed while a run's INPUT says its prompt is kept for the
    // answer, which the field takes once the prompt has been said; a line
    // edit's key never reaches the output area, the program's screen.
    if (host_.inline_input_active() && !host_.program_running()) return;
    store_key_buffer(ch);
    update_word_buffer(ch);
    std::size_t pos = 0;
    char32_t cp = 0;
    if (next_code_point(ch, pos, cp) && cp >= 32) speak_character(ch);
}

}  // namespace tolvan
