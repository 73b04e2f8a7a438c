#pragma once
// The spoken replacement of the menu bar: the parent's menus as a list, one
// level at a time. Enter goes into a submenu or chooses a command (posted to
// the parent as an ordinary menu event after the dialog has ended with
// wxID_OK); Escape goes one level up or cancels at the top.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "dialogs/innermost_modal_end.h"
#include "dialogs/logic/menu_tree.h"
#include "dialogs/startup_dialog.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxButton;
class wxListCtrl;
class wxListEvent;

namespace tolvan {

class MixerSample;

class ApplicationMenuDialog : public wxDialog, public StartupDialog {
public:
    ApplicationMenuDialog(wxWindow* parent, SpeechQueue& tts_queue, SoundQueue& sound_queue);
    ~ApplicationMenuDialog() override;

    // Set when an update offer ended the menu; the menu does not read it.
    bool cancelled = false;
    void cancel_for_update() override;

    // For tests: the tree as read, the level shown and the stack depth.
    const std::vector<MenuNode>& root_menu_items() const { return root_menu_items_; }
    const std::vector<MenuNode>& current_items() const { return *current_items_; }
    std::size_t navigation_depth() const { return navigation_stack_.size(); }
    wxListCtrl* item_list() const { return item_list_; }
    wxButton* close_button() const { return close_button_; }
    // The delay of the first announcement (0: it was made at once).
    int opening_delay_ms() const { return opening_delay_ms_; }
    // Called once, as the first announcement is given to the voice, if that
    // is still to come.
    void on_words_begin(std::function<void()> fn) {
        if (opening_timer_.IsRunning()) words_begin_ = std::move(fn);
    }

private:
    struct Level {
        const std::vector<MenuNode>* items;
        wxString title;
        long index;
    };

    std::vector<MenuNode> build_menu_structure() const;
    void switch_menu(const std::vector<MenuNode>& items, const wxString& title, long select_index = 0,
                     bool announce_title = true);
    std::string get_item_text(long index) const;
    void speak_current_selection();
    void play_boundary_sound();
    void speak(const std::string& text);
    // The opening sample on the mixer; its length + 100 ms, or 0.
    int play_opening_sample();

    void on_activate(wxListEvent& event);
    void on_select(wxListEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_item_list_focus(wxFocusEvent& event);
    void on_close_button(wxCommandEvent& event);
    void on_close_button_focus(wxFocusEvent& event);

    SpeechQueue& tts_queue_;
    SoundQueue& sound_queue_;
    bool suppress_speech_ = false;
    std::vector<Level> navigation_stack_;
    std::vector<MenuNode> root_menu_items_;
    const std::vector<MenuNode>* current_items_ = &root_menu_items_;
    wxListCtrl* item_list_ = nullptr;
    wxButton* close_button_ = nullptr;
    // The Close button was the last of the two controls to take the focus.
    // GTK's focus events do not say where the focus came from, and the
    // list's arrives before the button's loss.
    bool close_button_had_focus_ = false;
    std::shared_ptr<MixerSample> opening_sample_;
    int opening_delay_ms_ = 0;
    std::function<void()> words_begin_;
    wxTimer opening_timer_;
    InnermostModalEnd modal_end_{*this};
};

}  // namespace tolvan
