/*
 * Lists a folder's program files and turns the activated row into a full path for the opener. The
 * constructor binds the handlers, fills the list and selects nothing; selecting a row is what
 * makes it speak, through on_select. Rows and files_ share one order, which on_activate relies on
 * to find the file behind a row. Ctrl+M leads to the application menu, whose result either closes
 * this dialog or returns the user to the list.
 */
#include "dialogs/program_open_dialog.h"

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "dialogs/application_menu_dialog.h"
#include "dialogs/dialog_services.h"
#include "dialogs/spoken_list.h"
#include "language/lang.h"

namespace tolvan {

ProgramOpenDialog::ProgramOpenDialog(wxWindow* parent, const wxString& title, std::filesystem::path folder,
                                     SpeechQueue& speech_queue, Event& interrupt_event, SoundQueue& sounds)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(500, 400)),
      programs_folder(std::move(folder)),
      tts_queue(speech_queue),
      tts_interrupt_event(interrupt_event),
      sound_queue(sounds) {
    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    file_list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    file_list->InsertColumn(0, wxString::FromUTF8(_("Filename")), wxLIST_FORMAT_LEFT, 450);
    sizer->Add(file_list, 1, wxEXPAND | wxALL, 10);
    panel->SetSizer(sizer);

    Bind(wxEVT_CHAR_HOOK, &ProgramOpenDialog::on_dialog_char_hook, this);
    file_list->Bind(wxEVT_KEY_DOWN, &ProgramOpenDialog::on_key_down, this);
    file_list->Bind(wxEVT_LIST_ITEM_SELECTED, &ProgramOpenDialog::on_select, this);
    file_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &ProgramOpenDialog::on_activate, this);

    populate_file_list();
    CentreOnParent();
    file_list->SetFocus();
}

void ProgramOpenDialog::announce_and_select_first_item() {
    if (file_list->GetItemCount() > 0) select_row(*file_list, 0);
}

// The rows and files_ are emptied together and filled in the same order, so row n shows files_[n].
// After a failed read both stay empty, and selecting the first item or activating a row then does
// nothing.
void ProgramOpenDialog::populate_file_list() {
    file_list->DeleteAllItems();
    files_.clear();
    ProgramListing listing = list_program_files(programs_folder);
    if (listing.error) {
        // Still under construction and not shown: the box comes before the
        // opener's title.
        show_accessible_error(this, *listing.error);
        return;
    }
    files_ = std::move(listing.files);
    // One repaint for the whole folder rather than one a row.
    file_list->Freeze();
    for (const ProgramFile& file : files_)
        file_list->InsertItem(file_list->GetItemCount(), wxString::FromUTF8(file.display_name));
    file_list->Thaw();
}

std::string ProgramOpenDialog::row_text(long row) const {
    return file_list->GetItemText(row).utf8_string();
}

void ProgramOpenDialog::on_dialog_char_hook(wxKeyEvent& event) {
    // The character hook runs before the list's key events; left unskipped, Ctrl+M does not get to
    // on_key_down.
    if (event.GetKeyCode() == 'M' && event.ControlDown()) {
        open_app_menu();
        return;
    }
    event.Skip();
}

void ProgramOpenDialog::on_key_down(wxKeyEvent& event) {
    handle_spoken_list_key(*this, *file_list, event, tts_interrupt_event, sound_queue, tts_queue,
                           [this](long row) { return row_text(row); });
}

void ProgramOpenDialog::on_select(wxListEvent& event) {
    if (event.GetIndex() >= 0) tts_queue.put(SpeakPurge{SpeechPayload(row_text(event.GetIndex())), {}});
    event.Skip();
}

void ProgramOpenDialog::on_activate(wxListEvent& event) {
    (void)event;
    const long row = selected_row(*file_list);
    // Only rows backed by an entry of files_ close the dialog; with no selection or an empty list
    // it stays open and selected_path stays unset.
    if (row < 0 || row >= static_cast<long>(files_.size())) return;
    selected_path = programs_folder / files_[static_cast<std::size_t>(row)].file_name;
    EndModal(wxID_OK);
}

void ProgramOpenDialog::open_app_menu() {
    wxWindow* parent = GetParent();
    SpeechServices* services = speech_services_of(parent);
    if (!services) return;
    int result = wxID_CANCEL;
    {
        // The menu belongs to the parent, not to this dialog, and the inner block destroys it
        // before this dialog closes or takes the focus back.
        ApplicationMenuDialog menu(parent, services->dialog_speech_queue(), services->dialog_sound_queue());
        result = menu.ShowModal();
    }
    if (result == wxID_OK) {
        // The command is posted to the main window and runs once this list
        // has closed.
        EndModal(wxID_CANCEL);
        return;
    }
    try {
        file_list->SetFocus();
    } catch (...) {
    }
    // After a cancelled menu the user hears where they are in one utterance: title "Open" and row
    // "demo" give "Open. demo", and without a selected row the title alone.
    std::string text = GetTitle().utf8_string();
    const long row = selected_row(*file_list);
    if (row >= 0) {
        const std::string file = row_text(row);
        if (!file.empty()) text += ". " + file;
    }
    tts_queue.put(SpeakPurge{SpeechPayload(text), {}});
}

}  // namespace tolvan
