/*
 * Shows one folder level at a time and speaks as the user moves through it. `current_dir` decides
 * what is listed: empty means the drive level, anything else is the folder on show. go_up and
 * open_level change it and then refill the list through populate_list, which keeps `folders` (row
 * texts) and `targets_` (what a row opens) in step with the list rows, index for index. An
 * activated row and a typed path both reach open_level once their path has passed a check on disk.
 * Rows are spoken by the selection handler, while focus changes stay silent until
 * announce_and_select_first_item has run.
 */
#include "dialogs/folder_picker_dialog.h"

#include <filesystem>
#include <system_error>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "window/key_helpers.h"
#include "dialogs/logic/folder_paths.h"
#include "dialogs/logic/program_listing.h"
#include "dialogs/spoken_list.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "platform/user_dirs.h"

namespace tolvan {

namespace fs = std::filesystem;

namespace {

// Falls back to "/" when the current folder cannot be read, for instance because it was deleted,
// so that relative paths still have an absolute base.
std::string working_folder() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec || !cwd.is_absolute() ? std::string("/") : normalize_folder_path(cwd.native(), "/");
}

std::string home_folder() {
    try {
        return home_dir().native();
    } catch (...) {
        return "~";  // unknown: a typed "~" stays what it was
    }
}

// An error while looking, such as a parent folder that may not be searched, counts as "no" instead
// of throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

bool is_folder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

// GTK's own bindings in a text entry that no key of the field stands for:
// the emoji chooser, the Unicode entry and the context menu.
bool is_gtk_entry_binding(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU) return true;
    // Shift is not tested, so F10 and Shift+F10 both count.
    if (code == WXK_F10 && !event.ControlDown() && !event.AltDown()) return true;
    return is_gtk_text_binding(event);
}

}  // namespace

FolderSources system_folder_sources() {
    return {std::make_shared<LinuxVolumeSource>(), std::make_shared<FileSystemFolderLister>()};
}

FolderPickerDialog::FolderPickerDialog(wxWindow* parent, const wxString& title, const std::string& initial_dir,
                                       SpeechQueue& speech_queue, Event& interrupt_event, SoundQueue& sounds,
                                       FolderSources sources)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(500, 500)),
      tts_queue(speech_queue),
      tts_interrupt_event(interrupt_event),
      sound_queue(sounds),
      sources_(std::move(sources)) {
    // A caller may fill in just one source; the other then reads the running system.
    if (!sources_.volumes) sources_.volumes = std::make_shared<LinuxVolumeSource>();
    if (!sources_.lister) sources_.lister = std::make_shared<FileSystemFolderLister>();
    const std::string cwd = working_folder();
    const std::string initial = initial_dir.empty() ? std::string() : normalize_folder_path(initial_dir, cwd);
    // An empty `current_dir` would mean the drive level, so a missing or unusable initial folder
    // is replaced by the working folder.
    current_dir = !initial.empty() && exists(initial) ? initial : cwd;

    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    lbl_path = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(_("Current path:")));
    sizer->Add(lbl_path, 0, wxALL, 10);
    // wxTE_PROCESS_ENTER makes the field send wxEVT_TEXT_ENTER, which on_path_entered depends on.
    txt_path = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    sizer->Add(txt_path, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    folder_list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    folder_list->InsertColumn(0, wxString::FromUTF8(_("Folder")), wxLIST_FORMAT_LEFT, 450);
    sizer->Add(folder_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    btn_ok = new wxButton(panel, wxID_OK, wxString::FromUTF8(_("Select this folder")));
    btn_cancel = new wxButton(panel, wxID_CANCEL, wxString::FromUTF8(_("Cancel")));
    buttons->Add(btn_ok, 0, wxALL, 5);
    buttons->Add(btn_cancel, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    panel->SetSizer(sizer);

    folder_list->Bind(wxEVT_KEY_DOWN, &FolderPickerDialog::on_key_down, this);
    folder_list->Bind(wxEVT_LIST_ITEM_SELECTED, &FolderPickerDialog::on_select, this);
    folder_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &FolderPickerDialog::on_activate, this);
    for (wxWindow* control : {static_cast<wxWindow*>(txt_path), static_cast<wxWindow*>(folder_list),
                              static_cast<wxWindow*>(btn_ok), static_cast<wxWindow*>(btn_cancel)})
        control->Bind(wxEVT_SET_FOCUS, &FolderPickerDialog::on_focus_control, this);
    txt_path->Bind(wxEVT_KEY_DOWN, &FolderPickerDialog::on_path_key_down, this);
    txt_path->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { on_path_entered(); });

    // Comes after the handlers are bound: filling the list selects row 0, and on_select has to be
    // in place to speak it.
    populate_list(false);
    CentreOnParent();
}

void FolderPickerDialog::announce_and_select_first_item() {
    // Set before SetFocus(), because on_focus_control says nothing while this is false.
    announced_ = true;
    folder_list->SetFocus();
    if (folder_list->GetItemCount() > 0) select_row(*folder_list, 0);
    else speak(_("Empty folder"));
}

void FolderPickerDialog::populate_list(bool announce) {
    // The list and both vectors are emptied together, since a row number is used as an index into
    // them.
    folder_list->DeleteAllItems();
    folders.clear();
    targets_.clear();
    if (current_dir.empty()) populate_drives(announce);
    else populate_folder(announce);
}

void FolderPickerDialog::populate_drives(bool announce) {
    show_path_text(wxString::FromUTF8(_("This PC (Drives)")));
    for (const Volume& volume : sources_.volumes->volumes()) {
        folders.push_back(drive_row_text(volume));
        targets_.push_back(normalize_folder_path(volume.root, "/"));
    }
    folder_list->Freeze();
    for (const std::string& row : folders) folder_list->InsertItem(folder_list->GetItemCount(), wxString::FromUTF8(row));
    folder_list->Thaw();
    if (announce) speak(_("Drives"));
    if (!folders.empty()) select_row(*folder_list, 0);
}

void FolderPickerDialog::populate_folder(bool announce) {
    // The field gets a displayable form of the path, which need not have the same bytes as
    // `current_dir`. It is kept so that on_path_entered can tell an untouched field from a typed
    // path.
    shown_path_ = wxString::FromUTF8(displayable_file_name(current_dir));
    show_path_text(shown_path_);
    const FolderListing listing = sources_.lister->list_folders(current_dir);
    if (listing.access_denied()) {
        speak(_("Access denied to this folder."));
        // Refills the list for the parent, with announcements on even if this fill was silent; a
        // parent that is refused too is left the same way. Nothing may be added after it, as the
        // list then shows another level.
        go_up();
        return;
    }
    // Any other error is reported, but the names that were read before it are still listed.
    if (listing.error)
        show_accessible_error(this, system_error_text(listing.error) + ": " + displayable_file_name(current_dir));
    // The text to show and the real name are stored under one index, so a name that cannot be
    // shown exactly still opens by its own bytes.
    for (FolderRow& row : sorted_folder_rows(listing.names)) {
        folders.push_back(std::move(row.display_name));
        targets_.push_back(std::move(row.file_name));
    }
    // One repaint for the whole folder rather than one a row.
    folder_list->Freeze();
    for (const std::string& row : folders) folder_list->InsertItem(folder_list->GetItemCount(), wxString::FromUTF8(row));
    folder_list->Thaw();
    if (announce) speak(_("Opened") + " " + displayable_file_name(last_component(current_dir)));
    if (!folders.empty()) select_row(*folder_list, 0);
    else if (announce) speak(_("Empty folder"));
}

void FolderPickerDialog::show_path_text(const wxString& text) {
    txt_path->ChangeValue(text);
    // Once the control has laid the text out: the start of a long path shows.
    CallAfter([this] { txt_path->SetInsertionPoint(0); });
    // Posted to the dialog itself, so wx drops the call if the dialog is destroyed first.
    CallAfter([this] { txt_path->ShowPosition(0); });
}

void FolderPickerDialog::go_up() {
    // Nothing lies above the drive level: the sound marks the end and the list stays as it is.
    if (current_dir.empty()) {
        play_boundary_sound(sound_queue);
        return;
    }
    // This is where `current_dir` can become empty and the drive level is reached; open_level gets
    // only paths that were found on disk.
    current_dir = parent_folder(current_dir);
    populate_list(true);
}

void FolderPickerDialog::open_level(const std::string& path) {
    current_dir = path;
    populate_list(true);
}

void FolderPickerDialog::speak(const std::string& text) { tts_queue.put(SpeakPurge{SpeechPayload(text), {}}); }

std::string FolderPickerDialog::row_text(long row) const { return folder_list->GetItemText(row).utf8_string(); }

void FolderPickerDialog::on_key_down(wxKeyEvent& event) {
    const int key_code = event.GetKeyCode();
    // Backspace is not skipped, so neither the shared list handler nor the control itself acts on
    // it.
    if (key_code == WXK_BACK) {
        go_up();
        return;
    }
    handle_spoken_list_key(*this, *folder_list, event, tts_interrupt_event, sound_queue, tts_queue,
                           [this](long row) { return row_text(row); });
}

void FolderPickerDialog::on_select(wxListEvent& event) {
    // A selection made by code arrives here as well as one made by the user, which is why the
    // populate functions do not speak row 0 themselves.
    if (event.GetIndex() >= 0) speak(row_text(event.GetIndex()));
    event.Skip();
}

void FolderPickerDialog::on_activate(wxListEvent& event) {
    (void)event;  // not passed on: the focus stays in the list
    const long row = selected_row(*folder_list);
    if (row < 0 || row >= static_cast<long>(targets_.size())) return;
    // This refers into `targets_`, which open_level clears, so the path is built as a separate
    // string first. In "/home" the target "music" gives "/home/music"; at the drive level the
    // target is the whole path.
    const std::string& target = targets_[static_cast<std::size_t>(row)];
    // A drive row opens the root kept beside it: a mount point may hold
    // blanks, so the row text is never cut for it.
    const std::string path = current_dir.empty() ? target : join_folder(current_dir, target);
    // The folder may have gone since the list was filled; the level on show then stays.
    if (exists(path)) open_level(path);
}

void FolderPickerDialog::on_focus_control(wxFocusEvent& event) {
    // Skipped before anything else, because wx needs focus events to reach the native control.
    event.Skip();
    if (!announced_) return;
    wxObject* control = event.GetEventObject();
    if (control == txt_path) {
        speak(_("Current path:") + " " + txt_path->GetValue().utf8_string());
    } else if (control == btn_ok || control == btn_cancel) {
        speak(static_cast<wxButton*>(control)->GetLabel().utf8_string());
    } else if (control == folder_list) {
        const long row = selected_row(*folder_list);
        if (folder_list->GetItemCount() == 0) speak(_("Empty folder"));
        else if (row >= 0) speak(row_text(row));
        else speak(_("Folder list"));
    }
}

void FolderPickerDialog::on_path_key_down(wxKeyEvent& event) {
    if (event.GetKeyCode() == 0) {
        event.Skip();  // a dead key: no key of ours
        return;
    }
    // Returning without Skip() keeps the key from GTK, which would otherwise open its own chooser
    // or menu.
    if (is_gtk_entry_binding(event)) return;
    if (handle_clear_line_key(event, txt_path, [this](const std::string& text) { speak(text); })) return;
    const int code = get_mapped_key_code(event);
    if (code == WXK_BACK || is_delete(code)) {
        pass_key_to_text_ctrl(event, *txt_path, code);
        return;
    }
    // The mapped code of F8 is Enter, so comparing it with the raw code tells the two apart. A
    // real Enter is skipped below and reaches on_path_entered through wxEVT_TEXT_ENTER; taking it
    // here as well would run it twice.
    if (code == WXK_RETURN && event.GetKeyCode() != WXK_RETURN) {
        on_path_entered();  // F8
        return;
    }
    event.Skip();
}

void FolderPickerDialog::on_path_entered() {
    const wxString typed = txt_path->GetValue();
    const std::string text(strip_space(typed.utf8_string()));
    std::string path;
    // At the drive level this test is left out, because `shown_path_` still holds the text of the
    // last folder shown.
    if (!current_dir.empty() && wxString::FromUTF8(text) == shown_path_) {
        path = current_dir;  // the path on show, its bytes kept
    } else if (!text.empty()) {
        // The "~" is expanded first, since normalising would take it for a name in the working
        // folder: with the home "/home/u", "~/music" becomes "/home/u/music".
        path = normalize_folder_path(expand_home(text, home_folder()), working_folder());
    }
    // Blank input leaves `path` empty and is refused here too. The field and the list keep their
    // contents, so the entry can be corrected.
    if (path.empty() || !is_folder(path)) {
        speak(_("Path does not exist or is not a folder."));
        play_boundary_sound(sound_queue);
        return;
    }
    open_level(path);
    // The focus moves after the refill, so on_focus_control finds the new level's selected row.
    folder_list->SetFocus();
}

}  // namespace tolvan
