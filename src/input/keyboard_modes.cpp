// The key echo and keyboard type chosen from the Input menu.
#include "app/my_frame.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

void MyFrame::on_set_echo_mode(const std::string& mode) {
    if (key_echo_mode == mode) return;
    key_echo_mode = mode;
    const std::string status = mode == "voice" ? _("Characters") : mode == "slova" ? _("Words") : _("Sounds");
    speak(format_message(_("Echo %s"), std::vector<MessageArg>{status}));
    update_menu_state();
}

void MyFrame::on_set_keyboard_type(const std::string& mode) {
    if (keyboard_mode == mode) return;
    keyboard_mode = mode;
    const std::string name = mode == "classic"     ? _("Standard")
                             : mode == "braille"   ? _("Braille")
                             : mode == "automatic" ? _("Automatic")
                                                   : _("Unknown");
    announce(format_message(_("%s keyboard"), std::vector<MessageArg>{name}));
    update_menu_state();
}

}  // namespace tolvan
