// Keys that GTK would take from the menu bar before it sees them: F10 opens
// the bar, Shift+F10 and the Menu key a context menu, and every widget binds
// Ctrl+F1 and Shift+F1 to its own help, which would eat two menu shortcuts.
#include <memory>

#include <wx/menu.h>

#include "app/my_frame.h"

namespace tolvan {
namespace {

// The item whose label carries this shortcut, or none.
wxMenuItem* item_with_shortcut(wxMenuBar* bar, int flags, int code) {
    if (!bar) return nullptr;
    std::function<wxMenuItem*(wxMenu*)> search = [&](wxMenu* menu) -> wxMenuItem* {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu()) {
                if (wxMenuItem* found = search(item->GetSubMenu())) return found;
                continue;
            }
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            if (accel && accel->GetFlags() == flags && accel->GetKeyCode() == code) return item;
        }
        return nullptr;
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (wxMenuItem* found = search(bar->GetMenu(i))) return found;
    }
    return nullptr;
}

}  // namespace

bool MyFrame::handle_menu_keys(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const int mods = event.GetModifiers();
    if (code == WXK_F10 && (mods == wxMOD_NONE || mods == wxMOD_SHIFT)) return true;
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU) return true;
    if (code == WXK_F1 && (mods == wxMOD_CONTROL || mods == wxMOD_SHIFT)) {
        const int flags = mods == wxMOD_CONTROL ? wxACCEL_CTRL : wxACCEL_SHIFT;
        wxMenuItem* item = item_with_shortcut(GetMenuBar(), flags, WXK_F1);
        if (item && item->IsEnabled()) {
            wxCommandEvent command(wxEVT_MENU, item->GetId());
            command.SetEventObject(this);
            GetEventHandler()->ProcessEvent(command);
        }
        return true;
    }
    return false;
}

}  // namespace tolvan
