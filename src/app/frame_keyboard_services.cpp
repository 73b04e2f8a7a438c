// What a dialog's field uses of the window's keyboard: the keyboard type and
// key echo toggles, the Braille chord state and the key echo itself, all
// the keyboard's; the clipboard is the input line's.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "dialogs/dialog_services.h"
#include "input/input_line.h"
#include "input/keyboard.h"

namespace tolvan {

namespace {

class FrameKeyboardServices : public KeyboardServices {
public:
    explicit FrameKeyboardServices(MyFrame& frame) : f_(frame) {}

    bool dialog_is_braille_active() const override { return f_.keyboard().is_braille_currently_active(); }
    void dialog_toggle_braille_keyboard() override { f_.keyboard().toggle_braille_keyboard(); }
    void dialog_toggle_key_echo() override { f_.keyboard().toggle_key_echo(); }
    BrailleInputHandler* dialog_braille_handler() override { return f_.keyboard().braille_handler(); }
    BrailleChordState dialog_chord_state() override { return f_.keyboard().chord_state(); }
    std::string dialog_key_echo_mode() const override { return f_.keyboard().key_echo_mode(); }
    std::string& dialog_word_buffer() override { return f_.keyboard().word_buffer(); }
    void dialog_process_char_echo(const std::string& ch) override { f_.keyboard().process_char_echo(ch); }
    void dialog_play_char_type_sound(const std::string& ch) override { f_.keyboard().play_char_type_sound(ch); }
    TextClipboard* dialog_clipboard() override { return f_.input_line().clipboard_override().get(); }

private:
    MyFrame& f_;
};

}  // namespace

std::unique_ptr<KeyboardServices> make_keyboard_services(MyFrame& frame) {
    return std::make_unique<FrameKeyboardServices>(frame);
}

}  // namespace tolvan
