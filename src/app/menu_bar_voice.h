#pragma once
// The voice of the window's own menu bar. GTK's menus (Alt and a title's
// letter, or a click) say nothing by themselves: this says the menu and
// item that become current in the spoken application menu's words,
// introduces a visit to the bar and has its end announced, unless the
// visit ends by choosing a command, whose own answer is then the first
// thing heard. GTK's Up and Down skip disabled items; here they stop on
// them too, so a disabled command is heard as unavailable, and Enter there
// says it again (GTK has no item selected, so nothing runs).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/event.h>

#include "app/logic/menu_bar_speech.h"

class wxFrame;
class wxMenu;
class wxMenuBar;
class wxMenuEvent;
class wxMenuItem;

namespace tolvan {

struct MenuBarVoiceHost {
    std::function<void(const std::string&)> speak;  // cuts what is being said
    std::function<void()> announce_closed;         // once the menus have closed
    std::function<void(bool)> open_changed;        // a visit to the bar began (true) or ended
};

class MenuBarVoice : public wxEvtHandler {
public:
    // The frame's menu bar is complete; the voice lives no longer than it.
    MenuBarVoice(wxFrame& frame, MenuBarVoiceHost host);
    ~MenuBarVoice() override;
    MenuBarVoice(const MenuBarVoice&) = delete;
    MenuBarVoice& operator=(const MenuBarVoice&) = delete;

    // From GTK's signals: Up (-1) or Down (1) in the menu whose GtkMenu is
    // `shell` (true: done here), Left there, and the end of a visit to the
    // bar.
    bool move_current(void* shell, int step);
    void leave_submenu(void* shell);
    void menus_deactivated();
    // Enter in the menu `shell` while it has no item selected: its current
    // (disabled) row is said again, or with none yet its first row becomes
    // current.
    void activate_without_selection(void* shell);
    // A command item was activated, or its command is about to run: the
    // visit ends with its command.
    void command_chosen() { command_chosen_ = true; }

private:
    void on_menu_open(wxMenuEvent& event);
    void on_menu_highlight(wxMenuEvent& event);
    void hear(const wxMenuItem& item);
    // Says what was gathered once the toolkit is done with the current key.
    void say_soon();
    void connect_menus(wxMenu* menu);
    wxMenu* menu_of(void* shell) const;

    wxFrame& frame_;
    wxMenuBar* bar_;
    MenuBarVoiceHost host_;
    MenuBarSpeech speech_;
    // The current row (disabled rows count) of each open menu.
    std::map<const wxMenu*, long> rows_;
    // The connected GtkMenus and their menus.
    std::vector<std::pair<void*, wxMenu*>> shells_;
    // The connected GtkMenuItems of the commands.
    std::vector<void*> items_;
    bool saying_ = false;
    bool command_chosen_ = false;
};

}  // namespace tolvan
