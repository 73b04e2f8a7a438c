/*
 * Turns the parent frame's menu bar into a list that is spoken and walked one level at a time. The
 * constructor copies the menus into a tree, builds the controls, and shows the top level at once
 * or, if the opening sample plays, when a timer fires. Each change of level goes through
 * switch_menu: activating a submenu pushes the level being left on a stack, and Escape pops it.
 * The current level and the stacked ones are pointers into that tree, so it must not be rebuilt or
 * resized while the dialog lives. Choosing a command ends the dialog and queues an ordinary menu
 * event for the parent.
 */
#include "dialogs/application_menu_dialog.h"

#include <filesystem>
#include <utility>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "dialogs/dialog_services.h"
#include "dialogs/menu_nodes.h"
#include "dialogs/spoken_list.h"
#include "language/lang.h"
#include "platform/mixer.h"
#include "window/wx_text.h"

namespace tolvan {


ApplicationMenuDialog::ApplicationMenuDialog(wxWindow* parent, SpeechQueue& tts_queue, SoundQueue& sound_queue)
    : wxDialog(parent, wxID_ANY, wx_text(_("Main menu")), wxDefaultPosition, wxSize(500, 400)),
      tts_queue_(tts_queue),
      sound_queue_(sound_queue) {
    // The base class already holds the parent here, so GetParent() works inside the call. The
    // pointer is set only once the tree is complete, because it must refer to the final vector.
    root_menu_items_ = build_menu_structure();
    current_items_ = &root_menu_items_;

    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    item_list_ = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    item_list_->InsertColumn(0, wx_text(_("Item")), wxLIST_FORMAT_LEFT, 460);
    sizer->Add(item_list_, 1, wxEXPAND | wxALL, 10);
    close_button_ = new wxButton(panel, wxID_ANY, wx_text(_("Close main menu")));
    sizer->Add(close_button_, 0, wxALIGN_RIGHT | wxALL, 10);
    panel->SetSizer(sizer);
    // Escape belongs to the list's key handler alone: it may go one level up.
    SetEscapeId(wxID_NONE);

    item_list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &ApplicationMenuDialog::on_activate, this);
    item_list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ApplicationMenuDialog::on_select, this);
    item_list_->Bind(wxEVT_KEY_DOWN, &ApplicationMenuDialog::on_key_down, this);
    item_list_->Bind(wxEVT_SET_FOCUS, &ApplicationMenuDialog::on_item_list_focus, this);
    close_button_->Bind(wxEVT_BUTTON, &ApplicationMenuDialog::on_close_button, this);
    close_button_->Bind(wxEVT_SET_FOCUS, &ApplicationMenuDialog::on_close_button_focus, this);
    CentreOnParent();

    // While the sample plays the list stays empty, so Enter has nothing to activate until the
    // timer fills it. A delay of 0 means there is nothing to wait for.
    opening_delay_ms_ = play_opening_sample();
    if (opening_delay_ms_ > 0) {
        // A member timer: it dies with the dialog, so a closed menu is never announced.
        opening_timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { switch_menu(root_menu_items_, wx_text(_("Main menu"))); });
        opening_timer_.StartOnce(opening_delay_ms_);
    } else {
        switch_menu(root_menu_items_, wx_text(_("Main menu")));
    }
}

// Stopped before the members are destroyed, because the timer's handler fills the list and speaks.
ApplicationMenuDialog::~ApplicationMenuDialog() { opening_timer_.Stop(); }

// The timer is stopped before the end is requested, so a first announcement still waiting is
// dropped, and with it the call of words_begin_.
void ApplicationMenuDialog::cancel_for_update() {
    cancelled = true;
    opening_timer_.Stop();
    modal_end_.end(wxID_CANCEL);
}

// Without a wxFrame as parent, or with a frame that has no menu bar, the tree is empty and the
// dialog opens with an empty list.
std::vector<MenuNode> ApplicationMenuDialog::build_menu_structure() const {
    std::vector<MenuNode> tree;
    auto* frame = dynamic_cast<wxFrame*>(GetParent());
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar) return tree;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) tree.push_back(menu_bar_node(*bar, i));
    return tree;
}

// Each failure, a thrown one included, returns 0, so a missing sound never keeps the menu from
// opening. Without a folder the name is relative to the working directory.
int ApplicationMenuDialog::play_opening_sample() {
    SpeechServices* services = speech_services_of(GetParent());
    const std::filesystem::path folder = services ? services->dialog_sounds_folder() : std::filesystem::path();
    const std::filesystem::path path = folder.empty() ? std::filesystem::path("menu.wav") : folder / "menu.wav";
    Mixer* mixer = services ? services->dialog_mixer() : nullptr;
    try {
        std::error_code ec;
        if (!mixer || !std::filesystem::is_regular_file(path, ec)) return 0;
        auto sample = mixer->load_wav(path.string());
        if (!sample || !mixer->play(sample, false)) return 0;
        // Counted in 64 bits because the product with 1000 passes the 32-bit limit above 2,147,483
        // frames, about 48 seconds at 44100 Hz. For example, 22050 frames at that rate give 500 +
        // 100 = 600 ms.
        const long long frames = static_cast<long long>(mixer->to_array(*sample).frames());
        const int rate = mixer->rate();
        if (rate <= 0) return 0;
        opening_sample_ = std::move(sample);  // playing stops with the last reference
        return static_cast<int>(frames * 1000 / rate) + 100;
    } catch (...) {
        return 0;
    }
}

// Keeps the address of `items`, so callers must pass a vector of the tree and never a temporary.
void ApplicationMenuDialog::switch_menu(const std::vector<MenuNode>& items, const wxString& title, long select_index,
                                        bool announce_title) {
    current_items_ = &items;
    SetTitle(title);
    item_list_->DeleteAllItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        item_list_->InsertItem(static_cast<long>(i), wx_text(menu_display_text(items[i])));
    // Selecting a row raises on_select, which would speak the item by itself; the flag holds that
    // back because the message below already contains it.
    suppress_speech_ = true;
    if (!items.empty()) select_row(*item_list_, std::min(select_index, static_cast<long>(items.size()) - 1));
    suppress_speech_ = false;
    std::string message;
    // With the title "Main menu" and an item text of "File" the message is "Main menu. File".
    // Moving between levels passes false, and the item is said alone.
    if (announce_title) message = title.utf8_string();
    const std::string item = get_item_text(select_index);
    if (!item.empty()) message += (message.empty() ? "" : ". ") + item;
    speak(message);
    // The callback is moved out before it runs, so later level changes find it empty and do not
    // call it again.
    if (words_begin_) std::exchange(words_begin_, {})();
    item_list_->SetFocus();
}

std::string ApplicationMenuDialog::get_item_text(long index) const { return menu_item_text(*current_items_, index); }

// Says nothing when no row is selected.
void ApplicationMenuDialog::speak_current_selection() {
    const long row = selected_row(*item_list_);
    if (row >= 0) speak_again_after(tts_queue_, get_item_text(row));
}

void ApplicationMenuDialog::play_boundary_sound() { tolvan::play_boundary_sound(sound_queue_); }

void ApplicationMenuDialog::speak(const std::string& text) { tts_queue_.put(SpeakPurge{SpeechPayload(text), {}}); }

void ApplicationMenuDialog::on_activate(wxListEvent& event) {
    const long index = event.GetIndex();
    if (index < 0 || index >= static_cast<long>(current_items_->size())) return;
    const MenuNode& node = (*current_items_)[static_cast<std::size_t>(index)];
    if (node.is_submenu) {
        // The old level, its title and the activated row are saved before switch_menu overwrites
        // them, so Escape returns to the same submenu entry.
        navigation_stack_.push_back({current_items_, GetTitle(), index});
        switch_menu(node.children, wx_text(node.label), 0, false);
        return;
    }
    // A disabled command does nothing and leaves the menu open.
    if (!node.enabled) return;
    const int id = node.id;
    // EndModal is valid only for a dialog run by ShowModal; otherwise just the return code is
    // recorded.
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);
    if (wxWindow* parent = GetParent()) {
        // QueueEvent takes ownership of the heap event and delivers it later from the event loop,
        // so the command does not run inside this handler.
        auto* command = new wxCommandEvent(wxEVT_MENU, id);
        command->SetEventObject(parent);
        parent->GetEventHandler()->QueueEvent(command);
    }
}

// Arrow keys that on_key_down lets through move the selection in the control and are spoken from
// here.
void ApplicationMenuDialog::on_select(wxListEvent& event) {
    if (!suppress_speech_ && event.GetIndex() >= 0) speak(get_item_text(event.GetIndex()));
    event.Skip();
}

void ApplicationMenuDialog::on_key_down(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_UP || key == WXK_DOWN) {
        // A key handled at the list's end is not skipped, so the control does not act on it as
        // well.
        if (handle_list_end_key(*item_list_, key, sound_queue_, tts_queue_,
                                [this](long row) { return get_item_text(row); }))
            return;
    } else if (key == WXK_ESCAPE) {
        if (!navigation_stack_.empty()) {
            // Copied, not referenced: pop_back destroys the stack entry while switch_menu still
            // needs its title and row. From two submenus deep, two presses climb to the top and a
            // third cancels.
            const Level level = navigation_stack_.back();
            navigation_stack_.pop_back();
            switch_menu(*level.items, level.title, level.index, false);
        } else if (IsModal()) {
            EndModal(wxID_CANCEL);
        } else {
            SetReturnCode(wxID_CANCEL);
        }
    } else if (key == WXK_CONTROL) {
        if (SpeechServices* services = speech_services_of(GetParent())) {
            // A failure to interrupt the voice is swallowed so that the key still reaches the
            // list.
            try {
                services->dialog_speech_queue().put(Interrupt{});
            } catch (...) {
            }
        }
    }
    event.Skip();
}

void ApplicationMenuDialog::on_item_list_focus(wxFocusEvent& event) {
    event.Skip();
    // The focus that switch_menu sets at the opening normally finds neither sign of the button, so
    // the first item is not said twice. The flag is cleared at once and serves one return only.
    const bool from_button = close_button_had_focus_ || event.GetWindow() == close_button_;
    close_button_had_focus_ = false;
    if (from_button) speak_current_selection();
}

void ApplicationMenuDialog::on_close_button(wxCommandEvent&) {
    if (IsModal()) EndModal(wxID_CANCEL);
    else SetReturnCode(wxID_CANCEL);
}

void ApplicationMenuDialog::on_close_button_focus(wxFocusEvent& event) {
    event.Skip();
    close_button_had_focus_ = true;
    speak(close_button_->GetLabel().utf8_string());
}

}  // namespace tolvan
