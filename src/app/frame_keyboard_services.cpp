// What a dialog's field uses of the window's keyboard: the keyboard type and
// key echo toggles, the Braille chord state and the key echo itself, all
// the keyboard's; the clipboard is the input line's.
#include "app/my_frame.h"
#include "input/input_line.h"
#include "input/keyboard.h"

namespace tolvan {

bool MyFrame::dialog_is_braille_active() const { return keyboard_->is_braille_currently_active(); }

void MyFrame::dialog_toggle_braille_keyboard() { keyboard_->toggle_braille_keyboard(); }

void MyFrame::dialog_toggle_key_echo() { keyboard_->toggle_key_echo(); }

BrailleInputHandler* MyFrame::dialog_braille_handler() { return keyboard_->braille_handler(); }

BrailleChordState MyFrame::dialog_chord_state() { return keyboard_->chord_state(); }

std::string MyFrame::dialog_key_echo_mode() const { return keyboard_->key_echo_mode(); }

std::string& MyFrame::dialog_word_buffer() { return keyboard_->word_buffer(); }

void MyFrame::dialog_process_char_echo(const std::string& ch) { keyboard_->process_char_echo(ch); }

void MyFrame::dialog_play_char_type_sound(const std::string& ch) { keyboard_->play_char_type_sound(ch); }

TextClipboard* MyFrame::dialog_clipboard() { return input_line_->clipboard_override().get(); }

}  // namespace tolvan
