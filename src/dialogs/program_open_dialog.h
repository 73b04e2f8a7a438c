#pragma once
// The list of saved programs: a spoken list of the program files of the
// programs folder, from which the user picks one to open. It has no
// buttons; the list is the whole dialog. Its opener speaks the title and
// then calls announce_and_select_first_item, which selects row 0 so that it
// is spoken like any row the user moves to.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "window/accessible_error.h"
#include "dialogs/logic/program_listing.h"
#include "platform/event.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxListCtrl;
class wxListEvent;
class wxKeyEvent;

namespace tolvan {

class ProgramOpenDialog : public wxDialog, public SpeakingWindow {
public:
    // Fills the list; a folder that cannot be read is reported in the spoken
    // error box before this returns. Nothing is selected or spoken.
    ProgramOpenDialog(wxWindow* parent, const wxString& title, std::filesystem::path programs_folder,
                      SpeechQueue& tts_queue, Event& tts_interrupt_event, SoundQueue& sound_queue);

    // Selects and focuses row 0, which the selection handler then speaks;
    // with no rows it does nothing.
    void announce_and_select_first_item();

    OwnerSpeech owner_speech() const override { return {&tts_queue, &tts_interrupt_event}; }

    const std::filesystem::path programs_folder;
    SpeechQueue& tts_queue;
    Event& tts_interrupt_event;
    SoundQueue& sound_queue;
    // Set when a row is activated (the modal result is then wxID_OK): the
    // folder joined with the file's real name.
    std::optional<std::filesystem::path> selected_path;
    wxListCtrl* file_list = nullptr;

private:
    void on_dialog_char_hook(wxKeyEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_select(wxListEvent& event);
    void on_activate(wxListEvent& event);
    void populate_file_list();
    void open_app_menu();
    std::string row_text(long row) const;

    // The listed files in row order; a row's file name keeps its bytes.
    std::vector<ProgramFile> files_;
};

}  // namespace tolvan
