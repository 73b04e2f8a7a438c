// The menu bar: seven menus whose item labels carry the shortcuts, so the
// toolkit makes them the window's accelerators, and the window's own
// accelerators besides. Built once from the table; its checks and enabled
// states change only through update_menu_state.
#include "app/main_menu.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <map>

#include "app/logic/menu_letters.h"
#include "app/menu_bar_voice.h"
#include "app/menu_host.h"
#include "window/window_services.h"
#include "language/lang.h"

namespace tolvan {
namespace {

wxString text_of(const char* id) { return wxString::FromUTF8(_(id)); }

}  // namespace

MainMenu::MainMenu(wxFrame& frame, WindowServices& services, MenuHost& host, std::vector<MenuRow> table)
    : frame_(frame), services_(services), host_(host), rows_(std::move(table)) {
    // Ids are reserved in the table's order.
    reserved_.reserve(rows_.size());
    for (const MenuRow& row : rows_) {
        if (row.stock_id) {
            reserved_.emplace_back();
            ids_.push_back(row.stock_id);
        } else {
            reserved_.emplace_back(wxWindow::NewControlId());
            ids_.push_back(reserved_.back().GetValue());
        }
    }
    items_.assign(rows_.size(), nullptr);
    build_bar();
    drop_stock_accelerators();
    take_plain_letters();
    voice_ = std::make_unique<MenuBarVoice>(
        frame_, MenuBarVoiceHost{[this](const std::string& text) { services_.speak(text); },
                                 [this] { host_.speak_current_mode(); },
                                 [this](bool open) { host_.note_menus_open(open); }});
    bind_handlers();
    set_accelerators();
    update_menu_state();
}

MainMenu::~MainMenu() = default;

void MainMenu::build_bar() {
    // Each menu's items, its submenus last, get their letters together;
    // then each menu is filled, its submenus go in, and it goes to the bar.
    std::map<MenuPlace, std::vector<std::string>> labels;
    for (const MenuRow& row : rows_) {
        if (row.place != MenuPlace::none) labels[row.place].push_back(_(row.label));
    }
    for (const MenuSection& section : menu_sections()) {
        menus_[section.place] = new wxMenu();
        if (section.parent != MenuPlace::none) labels[section.parent].push_back(_(section.title));
    }
    std::map<MenuPlace, std::vector<std::string>> lettered;
    for (const auto& [place, texts] : labels) lettered[place] = with_menu_letters(texts);
    std::map<MenuPlace, std::size_t> next;
    const auto take_label = [&](MenuPlace place) { return wxString::FromUTF8(lettered[place][next[place]++]); };
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const MenuRow& row = rows_[i];
        if (row.place == MenuPlace::none) continue;
        wxMenu* menu = menus_.at(row.place);
        if (row.separator_before) menu->AppendSeparator();
        wxString label = take_label(row.place);
        if (row.shortcut) label << '\t' << row.shortcut;
        items_[i] = menu->Append(ids_[i], label, text_of(row.help), row.radio ? wxITEM_RADIO : wxITEM_NORMAL);
    }
    for (const MenuSection& section : menu_sections()) {
        if (section.parent != MenuPlace::none) {
            menus_.at(section.parent)->AppendSubMenu(menus_.at(section.place), take_label(section.parent));
        }
    }
    auto* bar = new wxMenuBar();
    for (const MenuSection& section : menu_sections()) {
        if (section.parent == MenuPlace::none) bar->Append(menus_.at(section.place), text_of(section.title));
    }
    frame_.SetMenuBar(bar);
}

void MainMenu::bind_handlers() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].handler) continue;
        // The voice learns of the choice before the command runs: a box the
        // command opens runs its own loop inside the toolkit's activation,
        // where the bar's closing would otherwise be said under the box.
        if (rows_[i].after_typed_lines) {
            frame_.Bind(wxEVT_MENU, [this, handler = rows_[i].handler](wxCommandEvent&) {
                voice_->command_chosen();
                host_.run_after_typed_lines(handler);
            }, ids_[i]);
        } else {
            frame_.Bind(wxEVT_MENU, [this, handler = rows_[i].handler](wxCommandEvent&) {
                voice_->command_chosen();
                handler();
            }, ids_[i]);
        }
    }
}

void MainMenu::set_accelerators() {
    std::vector<wxAcceleratorEntry> entries;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].window_accelerator || !rows_[i].shortcut) continue;
        wxAcceleratorEntry entry;
        if (entry.FromString(rows_[i].shortcut)) {
            entry.Set(entry.GetFlags(), entry.GetKeyCode(), ids_[i]);
            entries.push_back(entry);
        }
    }
    frame_.SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

wxMenuItem* MainMenu::item(MenuCommand command) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].command == command) return items_[i];
    return nullptr;
}

int MainMenu::id(MenuCommand command) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].command == command) return ids_[i];
    return wxID_NONE;
}

wxMenu* MainMenu::menu(MenuPlace place) const {
    const auto found = menus_.find(place);
    return found == menus_.end() ? nullptr : found->second;
}

const MenuRow* MainMenu::row_of(int id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (ids_[i] == id) return &rows_[i];
    return nullptr;
}

void MainMenu::update_menu_state() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        wxMenuItem* item = items_[i];
        if (!item) continue;
        if (rows_[i].checked && rows_[i].checked()) item->Check();
        if (rows_[i].enabled) item->Enable(rows_[i].enabled());
    }
}

}  // namespace tolvan
