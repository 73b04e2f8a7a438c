// File > Show menu (Ctrl+M): the spoken application menu above the window.
#include "app/main_menu.h"
#include "app/menu_host.h"
#include "app/window_services.h"
#include "dialogs/application_menu_dialog.h"

namespace tolvan {

void MainMenu::on_show_app_menu() {
    // The start-up action "menu" and the update offer that may end the menu
    // from outside hook in here when they come.
    {
        ApplicationMenuDialog dialog(services_.window(), services_.speech_queue(), services_.sounds());
        dialog.ShowModal();
    }
    // A chosen command is already posted; it runs after this announcement.
    host_.announce_current_mode();
}

}  // namespace tolvan
