#pragma once
// The menu bar read as menu nodes: the one reading that the spoken
// application menu lists and the menu bar's own voice speaks.
#include <cstddef>
#include <vector>

#include "dialogs/logic/menu_tree.h"

class wxMenu;
class wxMenuBar;
class wxMenuItem;

namespace tolvan {

// A menu of the bar: its title without markers, as a submenu.
MenuNode menu_bar_node(wxMenuBar& bar, std::size_t index);
// An item as it is now (enabled state included), with its submenu's nodes.
MenuNode menu_item_node(const wxMenuItem& item);
// A menu's items without its separators.
std::vector<MenuNode> menu_nodes(wxMenu* menu);

}  // namespace tolvan
