#include "app/menu_bar_voice.h"

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "dialogs/menu_nodes.h"

namespace tolvan {
namespace {

std::vector<wxMenuItem*> rows_of(const wxMenu& menu) {
    std::vector<wxMenuItem*> rows;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (item && !item->IsSeparator()) rows.push_back(item);
    return rows;
}

long row_of(const std::vector<wxMenuItem*>& rows, const std::function<bool(const wxMenuItem&)>& is_it) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (is_it(*rows[i])) return static_cast<long>(i);
    return -1;
}

// The item whose submenu is `menu`, anywhere under `menu_of_bar`.
wxMenuItem* owner_of(wxMenu* menu_of_bar, const wxMenu* menu) {
    for (wxMenuItem* item : menu_of_bar->GetMenuItems()) {
        wxMenu* sub = item ? item->GetSubMenu() : nullptr;
        if (!sub) continue;
        if (sub == menu) return item;
        if (wxMenuItem* found = owner_of(sub, menu)) return found;
    }
    return nullptr;
}

void on_move_current(GtkMenuShell* shell, GtkMenuDirectionType direction, gpointer voice) {
    auto* self = static_cast<MenuBarVoice*>(voice);
    bool done = false;
    if (direction == GTK_MENU_DIR_NEXT) done = self->move_current(shell, 1);
    else if (direction == GTK_MENU_DIR_PREV) done = self->move_current(shell, -1);
    else if (direction == GTK_MENU_DIR_PARENT) self->leave_submenu(shell);
    if (done) g_signal_stop_emission_by_name(shell, "move-current");
}

// A menu with nothing selected (just opened with only disabled items, or
// on a disabled item) hands its keys to the bar; this is that menu.
GtkWidget* open_menu_without_selection(GtkMenuShell* bar) {
    GtkWidget* title = gtk_menu_shell_get_selected_item(bar);
    GtkWidget* shell = title ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(title)) : nullptr;
    if (!shell || !gtk_widget_get_mapped(shell) || gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(shell)))
        return nullptr;
    return shell;
}

// On the bar, Up and Down are "parent" and "child".
void on_bar_move_current(GtkMenuShell* bar, GtkMenuDirectionType direction, gpointer voice) {
    int step = 0;
    if (direction == GTK_MENU_DIR_CHILD) step = 1;
    else if (direction == GTK_MENU_DIR_PARENT) step = -1;
    GtkWidget* shell = step != 0 ? open_menu_without_selection(bar) : nullptr;
    if (shell && static_cast<MenuBarVoice*>(voice)->move_current(shell, step))
        g_signal_stop_emission_by_name(bar, "move-current");
}

// Enter there would select the menu's first item; no command runs, as on
// a disabled item of the spoken application menu, but the user hears why.
void on_bar_activate_current(GtkMenuShell* bar, gboolean, gpointer voice) {
    GtkWidget* shell = open_menu_without_selection(bar);
    if (!shell) return;
    g_signal_stop_emission_by_name(bar, "activate-current");
    static_cast<MenuBarVoice*>(voice)->activate_without_selection(shell);
}

// A menu whose rows are all disabled keeps Enter to itself.
void on_menu_activate_current(GtkMenuShell* shell, gboolean, gpointer voice) {
    if (gtk_menu_shell_get_selected_item(shell)) return;
    g_signal_stop_emission_by_name(shell, "activate-current");
    static_cast<MenuBarVoice*>(voice)->activate_without_selection(shell);
}

void on_deactivate(GtkMenuShell*, gpointer voice) { static_cast<MenuBarVoice*>(voice)->menus_deactivated(); }

void on_item_activate(GtkMenuItem*, gpointer voice) { static_cast<MenuBarVoice*>(voice)->command_chosen(); }

}  // namespace

MenuBarVoice::MenuBarVoice(wxFrame& frame, MenuBarVoiceHost host)
    : frame_(frame), bar_(frame.GetMenuBar()), host_(std::move(host)) {
    frame_.Bind(wxEVT_MENU_OPEN, &MenuBarVoice::on_menu_open, this);
    frame_.Bind(wxEVT_MENU_HIGHLIGHT, &MenuBarVoice::on_menu_highlight, this);
    if (!bar_) return;
    if (GtkWidget* widget = bar_->GetHandle()) {
        g_signal_connect(widget, "deactivate", G_CALLBACK(on_deactivate), this);
        g_signal_connect(widget, "move-current", G_CALLBACK(on_bar_move_current), this);
        g_signal_connect(widget, "activate-current", G_CALLBACK(on_bar_activate_current), this);
    }
    for (std::size_t i = 0; i < bar_->GetMenuCount(); ++i) connect_menus(bar_->GetMenu(i));
}

MenuBarVoice::~MenuBarVoice() {
    frame_.Unbind(wxEVT_MENU_OPEN, &MenuBarVoice::on_menu_open, this);
    frame_.Unbind(wxEVT_MENU_HIGHLIGHT, &MenuBarVoice::on_menu_highlight, this);
    if (bar_ && bar_->GetHandle()) g_signal_handlers_disconnect_by_data(bar_->GetHandle(), this);
    for (const auto& [shell, menu] : shells_) g_signal_handlers_disconnect_by_data(shell, this);
    for (void* item : items_) g_signal_handlers_disconnect_by_data(item, this);
}

void MenuBarVoice::connect_menus(wxMenu* menu) {
    if (!menu || !menu->m_menu) return;
    g_signal_connect(menu->m_menu, "move-current", G_CALLBACK(on_move_current), this);
    g_signal_connect(menu->m_menu, "activate-current", G_CALLBACK(on_menu_activate_current), this);
    shells_.emplace_back(menu->m_menu, menu);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (!item || item->IsSeparator()) continue;
        if (item->GetSubMenu()) {
            connect_menus(item->GetSubMenu());
        } else if (GtkWidget* widget = item->GetMenuItem()) {
            g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), this);
            items_.push_back(widget);
        }
    }
}

bool MenuBarVoice::move_current(void* shell, int step) {
    wxMenu* menu = menu_of(shell);
    if (!menu) return false;
    const std::vector<wxMenuItem*> rows = rows_of(*menu);
    auto* gtk_shell = GTK_MENU_SHELL(menu->m_menu);
    long from = -1;
    if (GtkWidget* selected = gtk_menu_shell_get_selected_item(gtk_shell))
        from = row_of(rows, [selected](const wxMenuItem& item) { return item.GetMenuItem() == selected; });
    else if (auto at = rows_.find(menu); at != rows_.end())
        from = at->second;
    const long row = next_menu_row(from, step, static_cast<long>(rows.size()));
    if (row < 0) return false;
    wxMenuItem& item = *rows[static_cast<std::size_t>(row)];
    if (item.IsEnabled()) {
        // The toolkit's selection reports the highlight.
        gtk_menu_shell_select_item(gtk_shell, item.GetMenuItem());
        return true;
    }
    // GTK cannot select it: nothing is selected, so Enter does nothing.
    gtk_menu_shell_deselect(gtk_shell);
    rows_[menu] = row;
    hear(item);
    return true;
}

wxMenu* MenuBarVoice::menu_of(void* shell) const {
    for (const auto& [s, menu] : shells_)
        if (s == shell) return menu;
    return nullptr;
}

void MenuBarVoice::leave_submenu(void* shell) {
    wxMenu* menu = menu_of(shell);
    if (!menu || !bar_) return;
    // Left in a submenu goes back to its item; in a menu of the bar, to
    // the previous menu, which says itself as it opens.
    for (std::size_t i = 0; i < bar_->GetMenuCount(); ++i) {
        if (wxMenuItem* owner = owner_of(bar_->GetMenu(i), menu)) {
            speech_.submenu_left(menu_item_text(menu_item_node(*owner)));
            say_soon();
            return;
        }
    }
}

void MenuBarVoice::menus_deactivated() {
    rows_.clear();
    if (!speech_.menus_closed()) return;
    if (host_.open_changed) host_.open_changed(false);
    // GTK closes the menus before it activates the chosen item: whether a
    // command follows is known once the toolkit is done.
    CallAfter([this] {
        const bool chosen = command_chosen_;
        command_chosen_ = false;
        if (!chosen && !speech_.is_open() && host_.announce_closed) host_.announce_closed();
    });
}

void MenuBarVoice::activate_without_selection(void* shell) {
    wxMenu* menu = menu_of(shell);
    if (!menu) return;
    const auto at = rows_.find(menu);
    const std::vector<wxMenuItem*> rows = rows_of(*menu);
    if (at != rows_.end() && at->second >= 0 && at->second < static_cast<long>(rows.size())) {
        hear(*rows[static_cast<std::size_t>(at->second)]);
        return;
    }
    move_current(shell, 1);
}

void MenuBarVoice::on_menu_open(wxMenuEvent& event) {
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (!menu || !bar_) return;
    rows_.erase(menu);
    for (std::size_t i = 0; i < bar_->GetMenuCount(); ++i) {
        if (bar_->GetMenu(i) != menu) continue;
        // A radio mark set while the menus were closed activates its item.
        if (!speech_.is_open()) {
            command_chosen_ = false;
            if (host_.open_changed) host_.open_changed(true);
        }
        speech_.menu_opened(menu_item_text(menu_bar_node(*bar_, i)));
        say_soon();
        return;
    }
    // A submenu opening says nothing: entering it highlights its item.
}

void MenuBarVoice::on_menu_highlight(wxMenuEvent& event) {
    event.Skip();
    const int id = event.GetMenuId();
    wxMenu* menu = event.GetMenu();
    if (!menu && bar_) bar_->FindItem(id, &menu);
    if (!menu) return;
    const std::vector<wxMenuItem*> rows = rows_of(*menu);
    const long row = row_of(rows, [id](const wxMenuItem& item) { return item.GetId() == id; });
    // A highlight that moves off an item names none.
    if (row < 0) return;
    rows_[menu] = row;
    hear(*rows[static_cast<std::size_t>(row)]);
}

void MenuBarVoice::hear(const wxMenuItem& item) {
    speech_.item_highlighted(menu_item_text(menu_item_node(item)));
    say_soon();
}

void MenuBarVoice::say_soon() {
    if (saying_) return;
    saying_ = true;
    CallAfter([this] {
        saying_ = false;
        const std::string text = speech_.take_utterance();
        if (!text.empty() && host_.speak) host_.speak(text);
    });
}

}  // namespace tolvan
