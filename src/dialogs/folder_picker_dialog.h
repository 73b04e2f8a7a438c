#pragma once
// The spoken folder picker: one level at a time in a list that speaks every
// row, either the sub-folders of the folder on show or the drive level ("/"
// and the mounted volumes). Enter goes into a row, Backspace one level up,
// and a path can be typed into the field above the list. "Select this
// folder" ends the dialog with the folder on show. Its opener speaks the
// title and then calls announce_and_select_first_item.
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "window/accessible_error.h"
#include "dialogs/logic/folder_rows.h"
#include "platform/event.h"
#include "platform/folder_lister.h"
#include "platform/volume_source.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxButton;
class wxFocusEvent;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

namespace tolvan {

// Where the dialog reads volumes and folders; tests give fakes.
struct FolderSources {
    std::shared_ptr<const VolumeSource> volumes;
    std::shared_ptr<const FolderLister> lister;
};

// The running system's mount table and file system.
FolderSources system_folder_sources();

class FolderPickerDialog : public wxDialog, public SpeakingWindow {
public:
    // Opens on `initial_dir` when it names something that exists, else on
    // the working folder, and fills the list: row 0 is selected, and so
    // spoken, before the opener speaks the title. A refused or failed
    // listing is dealt with before this returns.
    FolderPickerDialog(wxWindow* parent, const wxString& title, const std::string& initial_dir,
                       SpeechQueue& tts_queue, Event& tts_interrupt_event, SoundQueue& sound_queue,
                       FolderSources sources = system_folder_sources());

    // Focuses the list (which speaks its selected row) and selects row 0;
    // "Empty folder" when there is none.
    void announce_and_select_first_item();

    // The folder on show; "" at the drive level.
    const std::string& get_path() const { return current_dir; }

    OwnerSpeech owner_speech() const override { return {&tts_queue, &tts_interrupt_event}; }

    // The folder on show, absolute and normalised; "" is the drive level.
    std::string current_dir;
    // The row texts of the level on show.
    std::vector<std::string> folders;
    SpeechQueue& tts_queue;
    Event& tts_interrupt_event;
    SoundQueue& sound_queue;
    wxStaticText* lbl_path = nullptr;
    wxTextCtrl* txt_path = nullptr;
    wxListCtrl* folder_list = nullptr;
    wxButton* btn_ok = nullptr;
    wxButton* btn_cancel = nullptr;

private:
    void on_key_down(wxKeyEvent& event);
    void on_select(wxListEvent& event);
    void on_activate(wxListEvent& event);
    void on_focus_control(wxFocusEvent& event);
    void on_path_key_down(wxKeyEvent& event);
    void on_path_entered();
    void populate_list(bool announce = false);
    void populate_drives(bool announce);
    void populate_folder(bool announce);
    void show_path_text(const wxString& text);
    void go_up();
    void open_level(const std::string& path);
    void speak(const std::string& text);
    std::string row_text(long row) const;

    FolderSources sources_;
    // Beside the rows: a drive row's root, a folder row's real name (bytes).
    std::vector<std::string> targets_;
    // The path field's text as last shown for a folder level.
    wxString shown_path_;
    // Focus speech waits for the opener's announcement: before it, a focus
    // change would cut off the title.
    bool announced_ = false;
};

}  // namespace tolvan
