// File > Show menu (Ctrl+M): the spoken application menu above the window,
// the window's start-up dialog while it is open.
#include <optional>

#include "app/main_menu.h"
#include "app/menu_host.h"
#include "app/start_boxes_controller.h"
#include "window/window_services.h"
#include "dialogs/application_menu_dialog.h"

namespace tolvan {

void MainMenu::on_show_app_menu() {
    if (host_.virtual_screen_active()) {
        host_.play_invalid_key_sound();
        return;
    }
    std::optional<PendingUpdate> offer;
    {
        ApplicationMenuDialog dialog(services_.window(), services_.speech_queue(), services_.sounds());
        host_.start_boxes().set_startup_modal_dlg(&dialog);
        dialog.on_words_begin([this] { host_.menu_words_begin(); });
        dialog.ShowModal();
        offer = host_.start_boxes().startup_dialog_closed();
    }
    // An update found while the menu was open ended it: its offer follows,
    // and nothing is said here.
    if (offer) {
        host_.start_boxes().post_update_offer(std::move(*offer));
        return;
    }
    // A chosen command is already posted; it runs after this announcement.
    host_.announce_current_mode();
}

}  // namespace tolvan
