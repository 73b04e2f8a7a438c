// The frame's old names for what the keyboard and the input line do now,
// kept while other parts of the window still call them.
#include "app/my_frame.h"
#include "input/input_line.h"
#include "input/keyboard.h"

namespace tolvan {

// The event goes on by reference, so a Skip() made by the keyboard object still counts when the
// toolkit decides whether to process the key further. None of these forwards tests keyboard_ or
// input_line_: both must exist before the first call arrives.
void MyFrame::on_key_down(wxKeyEvent& event) { keyboard_->on_key_down(event); }
void MyFrame::on_key_up(wxKeyEvent& event) { keyboard_->on_key_up(event); }
void MyFrame::on_char(wxKeyEvent& event) { keyboard_->on_char(event); }
void MyFrame::publish_held_keys() { keyboard_->publish_held_keys(); }
// The interpreter's key callback calls the keyboard object itself, not this forward, so behaviour
// added here would not reach a running program. The same holds for get_inp_keyboard_state().
std::string MyFrame::get_key_buffer() { return keyboard_->get_key_buffer(); }
std::int64_t MyFrame::get_inp_keyboard_state(std::int64_t port) { return keyboard_->get_inp_keyboard_state(port); }
void MyFrame::on_set_echo_mode(const std::string& mode) { keyboard_->on_set_echo_mode(mode); }
void MyFrame::on_set_keyboard_type(const std::string& mode) { keyboard_->on_set_keyboard_type(mode); }
void MyFrame::process_char_echo(const std::string& ch) { keyboard_->process_char_echo(ch); }
void MyFrame::speak_character(const std::string& ch, bool is_deletion) { keyboard_->speak_character(ch, is_deletion); }
void MyFrame::update_word_buffer(const std::string& ch) { keyboard_->update_word_buffer(ch); }
void MyFrame::trigger_word_speak() { keyboard_->trigger_word_speak(); }
void MyFrame::toggle_key_echo(bool from_editor) { keyboard_->toggle_key_echo(from_editor); }
void MyFrame::toggle_braille_keyboard() { keyboard_->toggle_braille_keyboard(); }
bool MyFrame::is_braille_currently_active() const { return keyboard_->is_braille_currently_active(); }
void MyFrame::clear_input_field() { input_line_->clear_input_field(); }
void MyFrame::prepare_gui_for_line_edit(const std::string& line_text) {
    input_line_->prepare_gui_for_line_edit(line_text);
}
// The interpreter's input callback goes straight to the input line as well, so this must stay a
// plain forward if both routes are to behave alike.
std::vector<std::string> MyFrame::get_user_input(const std::optional<std::string>& prompt,
                                                 const std::vector<InputVarDescriptor>& vars) {
    return input_line_->get_user_input(prompt, vars);
}

}  // namespace tolvan
