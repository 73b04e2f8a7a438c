// What a dialog's field uses of the window's keyboard: the keyboard type and
// key echo toggles, the Braille chord state and the key echo itself.
#include "app/my_frame.h"
#include "input/text_clipboard.h"

namespace tolvan {

bool MyFrame::dialog_is_braille_active() const { return is_braille_currently_active(); }

void MyFrame::dialog_toggle_braille_keyboard() { toggle_braille_keyboard(); }

void MyFrame::dialog_toggle_key_echo() { toggle_key_echo(); }

BrailleInputHandler* MyFrame::dialog_braille_handler() { return braille_handler.get(); }

BrailleChordState MyFrame::dialog_chord_state() {
    return BrailleChordState{active_braille_keys, braille_chord_keys, braille_chord_processed};
}

std::string MyFrame::dialog_key_echo_mode() const { return key_echo_mode; }

std::string& MyFrame::dialog_word_buffer() { return word_buffer; }

void MyFrame::dialog_process_char_echo(const std::string& ch) { process_char_echo(ch); }

void MyFrame::dialog_play_char_type_sound(const std::string& ch) { play_char_type_sound(ch); }

TextClipboard* MyFrame::dialog_clipboard() { return text_clipboard.get(); }

}  // namespace tolvan
