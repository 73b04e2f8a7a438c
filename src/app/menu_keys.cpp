// The menu shortcuts, dispatched by the window's key handlers themselves.
// GTK alone would lose some: it tries only the first accelerator of a key
// that two items carry (F2), even when that item is disabled; every widget
// binds Ctrl+F1 and Shift+F1 to its own help, and the one-line entry takes
// Ctrl+U. Shift+F10 and the Menu key (context menus) are swallowed. Alt and
// a menu title's marked letter opens that menu here, as GTK's mnemonic
// would, so that the letter is not echoed or typed as well; F10 opens the
// first menu. Alt with a character that opens no menu answers with the
// invalid-key tone and goes no further: it types nothing. A letter is
// taken in its plain form, as in an open menu, where an item whose letter
// has an accent (Š) is chosen by its plain key (S) too, which GTK's
// mnemonics would not match: Alt+š opens the menu of S. A letter above
// Latin-1 (š) comes with key code 0; its character makes it a key.
#include <memory>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/main_menu.h"
#include "app/menu_host.h"
#include "dialogs/logic/menu_tree.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

void items_with_shortcut(wxMenu* menu, int flags, int code, std::vector<wxMenuItem*>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            items_with_shortcut(item->GetSubMenu(), flags, code, out);
            continue;
        }
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->GetFlags() == flags && accel->GetKeyCode() == code) out.push_back(item);
    }
}

int accel_flags(const wxKeyEvent& event) {
    int flags = 0;
    if (event.ControlDown()) flags |= wxACCEL_CTRL;
    if (event.AltDown()) flags |= wxACCEL_ALT;
    if (event.ShiftDown()) flags |= wxACCEL_SHIFT;
    return flags;
}

// Opens the bar's menu `index` as its mnemonic does: the menu with its
// first item selected.
bool open_menu(wxMenuBar& bar, size_t index) {
    wxMenu* menu = index < bar.GetMenuCount() ? bar.GetMenu(index) : nullptr;
    GtkWidget* title = menu && menu->m_menu ? gtk_menu_get_attach_widget(GTK_MENU(menu->m_menu)) : nullptr;
    if (!title) return false;
    gtk_widget_mnemonic_activate(title, FALSE);
    return true;
}

bool open_menu_by_mnemonic(wxMenuBar& bar, const wxKeyEvent& event) {
    const wxChar key = event.GetUnicodeKey();
    if (key == WXK_NONE) return false;
    const char32_t letter = plain_lower_letter(static_cast<char32_t>(key));
    for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
        const std::string mnemonic = menu_title_mnemonic(bar.GetMenuLabel(i).utf8_string());
        std::size_t at = 0;
        char32_t title_letter = 0;
        if (next_code_point(mnemonic, at, title_letter) && plain_lower_letter(title_letter) == letter)
            return open_menu(bar, i);
    }
    return false;
}

// Alt (Shift allowed) with a key that would give a character.
bool is_alt_character(const wxKeyEvent& event, int flags) {
    if ((flags & ~wxACCEL_SHIFT) != wxACCEL_ALT) return false;
    const wxChar key = event.GetUnicodeKey();
    return key != WXK_NONE && key > WXK_SPACE && key != WXK_DELETE;
}

// The item of the open menu `shell` whose letter is `key` in its plain
// form, when GTK's own mnemonic would not take the key itself.
GtkWidget* item_of_plain_letter(GtkMenuShell* shell, guint key) {
    const char32_t plain = plain_lower_letter(static_cast<char32_t>(gdk_keyval_to_unicode(key)));
    if (plain < U'a' || plain > U'z') return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* c = children; c && !found; c = c->next) {
        GtkWidget* item = GTK_WIDGET(c->data);
        if (!GTK_IS_MENU_ITEM(item) || !gtk_widget_is_sensitive(item) || !gtk_widget_get_visible(item)) continue;
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        if (!label || !GTK_IS_LABEL(label)) continue;
        const guint letter = gtk_label_get_mnemonic_keyval(GTK_LABEL(label));
        if (letter == GDK_KEY_VoidSymbol) continue;
        if (plain_lower_letter(static_cast<char32_t>(gdk_keyval_to_unicode(letter))) != plain) continue;
        if (gdk_keyval_to_lower(letter) == gdk_keyval_to_lower(key)) break;
        found = item;
    }
    g_list_free(children);
    return found;
}

gboolean on_menu_key(GtkWidget* widget, GdkEventKey* event, gpointer) {
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
    auto* shell = GTK_MENU_SHELL(widget);
    // As GTK does: a menu with no item selected hands its keys to the one
    // it came from.
    if (!gtk_menu_shell_get_selected_item(shell) && gtk_menu_shell_get_parent_shell(shell)) return FALSE;
    GtkWidget* item = item_of_plain_letter(shell, event->keyval);
    if (!item) return FALSE;
    gtk_widget_mnemonic_activate(item, FALSE);
    return TRUE;
}

}  // namespace

void MainMenu::take_plain_letters() {
    for (const auto& [place, menu] : menus_) {
        if (menu && menu->m_menu) g_signal_connect(menu->m_menu, "key-press-event", G_CALLBACK(on_menu_key), nullptr);
    }
}

bool MainMenu::handle_menu_keys(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const int flags = accel_flags(event);
    wxMenuBar* bar = frame_.GetMenuBar();
    if (code == WXK_F10 && flags == 0) {
        if (bar) open_menu(*bar, 0);
        return true;
    }
    if (code == WXK_F10 && flags == wxACCEL_SHIFT) return true;
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU) return true;
    if (!bar) return false;
    if (flags == wxACCEL_ALT && open_menu_by_mnemonic(*bar, event)) return true;
    std::vector<wxMenuItem*> items;
    // A key without a code is no shortcut.
    if (code != 0)
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) items_with_shortcut(bar->GetMenu(i), flags, code, items);
    for (wxMenuItem* item : items) {
        const int id = item->GetId();
        const MenuRow* row = row_of(id);
        // The rule is asked now: the item's own state is brought up to date
        // by a posted call, which a key typed just after a box closed can
        // overtake.
        if (!(row && row->enabled ? row->enabled() : item->IsEnabled())) continue;
        // The editor's clipboard and select-all keys are its own.
        if (row && row->text_controls_own_key) return false;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(&frame_);
        frame_.GetEventHandler()->ProcessEvent(command);
        return true;
    }
    // A menu key whose item is disabled does nothing; the help bindings of
    // the widgets must not have it either.
    if (code == WXK_F1 && (flags == wxACCEL_CTRL || flags == wxACCEL_SHIFT)) return true;
    if (is_alt_character(event, flags)) {
        host_.play_invalid_key_sound();
        return true;
    }
    return false;
}

void MainMenu::drop_stock_accelerators() {
    // GTK gives stock items their stock keys (F1 on Help) when the label
    // names none.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].stock_id || rows_[i].shortcut) continue;
        GtkWidget* widget = items_[i] ? items_[i]->GetMenuItem() : nullptr;
        if (!widget) continue;
        GList* closures = gtk_widget_list_accel_closures(widget);
        for (GList* c = closures; c; c = c->next) {
            auto* closure = static_cast<GClosure*>(c->data);
            if (GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure)) {
                gtk_accel_group_disconnect(group, closure);
            }
        }
        g_list_free(closures);
    }
}

}  // namespace tolvan
