#pragma once
// The application menu's tree: a snapshot of the menu bar read once, and
// the texts a node is spoken and shown with. No toolkit here.
#include <string>
#include <vector>

namespace tolvan {

struct MenuNode {
    std::string label;     // without mnemonic markers and accelerator
    std::string shortcut;  // the accelerator text; empty for a menu of the bar
    int id = 0;            // the command identifier; unused on a menu of the bar
    bool is_submenu = false;
    bool enabled = true;   // as when the tree was read; a menu of the bar is always available
    std::vector<MenuNode> children;
};

// A menu bar title without its "&" markers ("&File" gives "File").
std::string menu_title_label(const std::string& title);
// The letter a title marks with "&" ("F" for "&File", "y" for "A&yuda");
// "&&" is an ampersand, not a marker. Empty when none is marked.
std::string menu_title_mnemonic(const std::string& title);

// The item's full label (markers and "\tCtrl+O" included) with every
// occurrence of its clean label removed, trimmed of white space.
std::string menu_item_shortcut(const std::string& full_label, const std::string& clean_label);

// Spoken: "Open program, Ctrl+O", "Keyboard echo, Submenu", "Cut, Ctrl+X, unavailable".
std::string menu_item_text(const MenuNode& node);
// The same for row `index` of a level; empty outside the level.
std::string menu_item_text(const std::vector<MenuNode>& level, long index);

// The list row: "Open program (Ctrl+O)"; no Submenu or unavailable marker.
std::string menu_display_text(const MenuNode& node);

}  // namespace tolvan
