#pragma once
// The voiced help browser: a spoken list of the help topics of the
// interface language; a topic with sections is entered (Enter) to choose
// the whole page or a section, Escape goes back up or ends the browser.
// A chosen page opens in the text viewer, which reads it aloud at once.
//
// Use (GUI thread): HelpTopicsDialog help(frame, queue, sounds, interrupt);
//                   help.ShowModal();   // always wxID_CANCEL
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "help/logic/help_topics.h"
#include "platform/event.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxPanel;

namespace tolvan {

class OneShotTimers;

class HelpTopicsDialog : public wxDialog {
public:
    // Reads the index and every page of the help folder in the program
    // folder now; the first announcement comes once the modal loop runs.
    HelpTopicsDialog(wxWindow* parent, SpeechQueue& tts_queue, SoundQueue& sound_queue, Event& tts_interrupt_event);
    ~HelpTopicsDialog() override;

    // For tests: the topics as read, the level shown and the stack depth.
    const std::vector<HelpItem>& root_items() const { return root_items_; }
    const std::vector<HelpItem>& current_items() const { return current_items_; }
    std::size_t navigation_depth() const { return navigation_stack_.size(); }
    wxListCtrl* item_list() const { return item_list_; }

private:
    struct Level {
        std::vector<HelpItem> items;
        wxString title;
        long index;
    };

    void switch_level(std::vector<HelpItem> items, const wxString& title, long select_index = 0,
                      bool announce_title = true);
    std::string get_item_speech(long index) const;
    void on_select(wxListEvent& event);
    void on_activate(wxListEvent& event);
    void on_key_down(wxKeyEvent& event);
    void play_boundary_sound();
    void open_item(long index);
    void open_viewer(const std::filesystem::path& md_path, const std::optional<std::string>& heading_text,
                     const std::string& title);
    void speak(const std::string& text);
    // Speaks row `row` (none: the selected row) `ms` from now, worked out
    // then; nothing once the browser is gone.
    void speak_row_later(int ms, std::optional<long> row, bool unless_said_since = false);

    SpeechQueue& tts_queue_;
    SoundQueue& sound_queue_;
    Event& tts_interrupt_event_;
    bool suppress_speech_ = false;
    std::vector<Level> navigation_stack_;
    std::vector<HelpItem> root_items_;
    std::vector<HelpItem> current_items_;
    wxPanel* panel_ = nullptr;
    wxListCtrl* item_list_ = nullptr;
    std::unique_ptr<OneShotTimers> timers_;
};

}  // namespace tolvan
