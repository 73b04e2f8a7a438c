// File > Show menu (Ctrl+M): the spoken application menu above the window.
#include "app/my_frame.h"
#include "dialogs/application_menu_dialog.h"

namespace tolvan {

void MyFrame::on_show_app_menu(wxCommandEvent&) {
    // The start-up action "menu" and the update offer that may end the menu
    // from outside hook in here when they come.
    {
        ApplicationMenuDialog dialog(this, *tts_queue, sound_queue);
        dialog.ShowModal();
    }
    // A chosen command is already posted; it runs after this announcement.
    announce_current_mode();
}

}  // namespace tolvan
