#pragma once
// The main window's menu: the bar, the window's accelerators and the menu
// state, all built from the menu table, and the menu keys and the spoken
// application menu over them. Built once, with the window's controls; the
// items are the bar's, valid while the window lives.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <wx/windowid.h>

#include "app/logic/menu_table.h"

class wxFrame;
class wxKeyEvent;
class wxMenu;
class wxMenuItem;

namespace tolvan {

class MenuBarVoice;
class MenuHost;
class WindowServices;

class MainMenu {
public:
    // Sets the frame's menu bar and accelerators and binds every handler of
    // `table`; the checks and enabled states follow at once.
    MainMenu(wxFrame& frame, WindowServices& services, MenuHost& host, std::vector<MenuRow> table);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The command's item; null for a command without one (Ctrl+F6).
    wxMenuItem* item(MenuCommand command) const;
    // The identifier its menu event carries.
    int id(MenuCommand command) const;
    // The menu of a place of the bar (a submenu included).
    wxMenu* menu(MenuPlace place) const;

    // GUI thread: radio marks and enabled states follow the table's rules.
    void update_menu_state();
    // The start of every key-down handler (input field, editor, KeySink):
    // GTK's own menu keys are swallowed and the menu shortcuts that a text
    // widget's bindings would take are sent to the menu. True: the key is
    // taken and the handler stops.
    bool handle_menu_keys(wxKeyEvent& event);
    // File > Show menu (Ctrl+M): the spoken application menu (GUI thread).
    void on_show_app_menu();

private:
    const MenuRow* row_of(int id) const;
    void build_bar();
    void bind_handlers();
    void set_accelerators();
    // Takes GTK's stock keys off the stock items that have no shortcut.
    void drop_stock_accelerators();
    // An item's letter is chosen by its plain key too (S for Š).
    void take_plain_letters();

    wxFrame& frame_;
    WindowServices& services_;
    MenuHost& host_;
    std::vector<MenuRow> rows_;
    // Per row: the reserved id (kept while the window lives) and the item.
    std::vector<wxWindowIDRef> reserved_;
    std::vector<int> ids_;
    std::vector<wxMenuItem*> items_;
    std::map<MenuPlace, wxMenu*> menus_;
    std::unique_ptr<MenuBarVoice> voice_;
};

}  // namespace tolvan
