/*
 * Copies wxWidgets menus into MenuNode trees by recursion: menu_nodes makes a node per item, and
 * menu_item_node calls it again for a submenu. The nodes hold copies and no wx pointers, so later
 * changes to the menus do not reach them.
 */
#include "dialogs/menu_nodes.h"

#include <wx/menu.h>

namespace tolvan {

MenuNode menu_bar_node(wxMenuBar& bar, std::size_t index) {
    MenuNode node;
    node.label = menu_title_label(bar.GetMenuLabel(index).utf8_string());
    node.is_submenu = true;
    node.children = menu_nodes(bar.GetMenu(index));
    return node;
}

MenuNode menu_item_node(const wxMenuItem& item) {
    MenuNode node;
    // The label has to be set first, because the shortcut is what remains once it is removed from
    // the full text.
    node.label = item.GetItemLabelText().utf8_string();
    // The label as shown, its letter's mark left out, holds the shortcut.
    node.shortcut = menu_item_shortcut(wxStripMenuCodes(item.GetItemLabel(), wxStrip_Mnemonics).utf8_string(), node.label);
    node.id = item.GetId();
    node.enabled = item.IsEnabled();
    if (wxMenu* sub = item.GetSubMenu()) {
        node.is_submenu = true;
        node.children = menu_nodes(sub);
    }
    return node;
}

std::vector<MenuNode> menu_nodes(wxMenu* menu) {
    std::vector<MenuNode> nodes;
    // A null menu gives a node without children.
    if (!menu) return nodes;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        // Separators get no node, so an index into the result can differ from the item's position
        // in the menu.
        if (item && !item->IsSeparator()) nodes.push_back(menu_item_node(*item));
    }
    return nodes;
}

}  // namespace tolvan
