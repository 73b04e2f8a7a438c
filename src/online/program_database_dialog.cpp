/*
 * Shows the program catalog as a spoken list and keeps the record the user picks. Construction
 * builds the controls and queues the catalog load; selecting a row speaks it, and activating one
 * stores a copy and ends the dialog with wxID_OK. Closing runs through end_with, which keeps the
 * first result, stops the download and waits while another modal is open above. The flags ended_
 * and cancelled_ silence late callbacks, initial_announce_done_ keeps the fallback from repeating
 * the first row, and close_button_had_focus_ tells where the focus came from.
 */
#include "online/program_database_dialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "window/one_shot_timers.h"
#include "online/catalog_list_ctrl.h"
#include "dialogs/spoken_list.h"
#include "language/lang.h"
#include "online/catalog_host.h"
#include "online/logic/catalog_json.h"
#include "online/logic/catalog_rows.h"
#include "window/logic/service_host.h"
#include "window/wx_text.h"

namespace tolvan {


ProgramDatabaseDialog::ProgramDatabaseDialog(wxWindow* parent, CatalogHost& host)
    : ProgramDatabaseDialog(parent, host, service_address(host.service_host(), CATALOG_PATH)) {}

ProgramDatabaseDialog::ProgramDatabaseDialog(wxWindow* parent, CatalogHost& host, std::string catalog_url)
    : wxDialog(parent, wxID_ANY, wx_text(_("Program catalog")), wxDefaultPosition, wxSize(700, 480)),
      host_(host),
      catalog_url_(std::move(catalog_url)),
      timers_(std::make_unique<OneShotTimers>()) {
    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    file_list_ = new CatalogListCtrl(panel, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES,
                                     [this](long row, long column) { return cell_text(row, column); });
    file_list_->InsertColumn(0, wx_text(_("Name")), wxLIST_FORMAT_LEFT, 340);
    file_list_->InsertColumn(1, wx_text(_("Author")), wxLIST_FORMAT_LEFT, 230);
    file_list_->InsertColumn(2, wx_text(_("Year")), wxLIST_FORMAT_LEFT, 80);
    sizer->Add(file_list_, 1, wxEXPAND | wxALL, 10);
    status_label_ = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxST_ELLIPSIZE_END);
    sizer->Add(status_label_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    close_button_ = new wxButton(panel, wxID_ANY, wx_text(_("Close program catalog")));
    sizer->Add(close_button_, 0, wxALIGN_RIGHT | wxALL, 10);
    panel->SetSizer(sizer);
    // Escape is ours alone: the toolkit's would close the window, which
    // means the close box here.
    SetEscapeId(wxID_NONE);

    file_list_->Bind(wxEVT_KEY_DOWN, &ProgramDatabaseDialog::on_key_down, this);
    file_list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ProgramDatabaseDialog::on_select, this);
    file_list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &ProgramDatabaseDialog::on_activate, this);
    file_list_->Bind(wxEVT_SET_FOCUS, &ProgramDatabaseDialog::on_file_list_focus, this);
    close_button_->Bind(wxEVT_BUTTON, &ProgramDatabaseDialog::on_close_button, this);
    close_button_->Bind(wxEVT_SET_FOCUS, &ProgramDatabaseDialog::on_close_button_focus, this);
    Bind(wxEVT_CHAR_HOOK, &ProgramDatabaseDialog::on_dialog_char_hook, this);
    Bind(wxEVT_CLOSE_WINDOW, &ProgramDatabaseDialog::on_close, this);

    // Runs once the modal loop does; a dialog destroyed first drops it.
    CallAfter([this] { load_catalog_async(); });
    CentreOnParent();
    file_list_->SetFocus();
}

// Work still under way may outlive the dialog: the alive flag turns waiting callbacks away, and
// the cancel flag tells the download to give up.
ProgramDatabaseDialog::~ProgramDatabaseDialog() {
    *alive_ = false;
    download_cancel_->store(true);
}

// The dialog may have been ended before its loop began. end_with does nothing once ended_ is set,
// so a loop entered now could not be ended through it.
int ProgramDatabaseDialog::ShowModal() {
    if (cancelled_ || ended_) return cancelled_ ? wxID_CANCEL : GetReturnCode();
    return wxDialog::ShowModal();
}

// cancelled_ is set separately because end_with ignores a second result: after an earlier wxID_OK,
// a later ShowModal still gives wxID_CANCEL.
void ProgramDatabaseDialog::cancel_for_update() {
    cancelled_ = true;
    end_with(wxID_CANCEL);
}

OwnerSpeech ProgramDatabaseDialog::owner_speech() const {
    return {&host_.speech_queue(), &host_.interrupt_event()};
}

// Until a row has been activated this is an empty static record, so the reference is valid either
// way.
const CatalogRecord& ProgramDatabaseDialog::selected_record() const {
    static const CatalogRecord none;
    return selected_record_ ? *selected_record_ : none;
}

void ProgramDatabaseDialog::speak(const std::string& text) {
    try {
        host_.speech_queue().put(SpeakPurge{SpeechPayload(text), {}});
    } catch (...) {
    }
}

long ProgramDatabaseDialog::selected_index() const { return selected_row(*file_list_); }

bool ProgramDatabaseDialog::valid_index(long index) const {
    return index >= 0 && index < static_cast<long>(data_.size());
}

// The index must have passed valid_index: it is not checked here, and -1 would turn into a huge
// position.
std::string ProgramDatabaseDialog::row_speech(long index, bool with_hint) const {
    return catalog_row_speech(data_[static_cast<std::size_t>(index)], with_hint);
}

void ProgramDatabaseDialog::play_boundary_sound() { tolvan::play_boundary_sound(host_.sound_queue()); }

void ProgramDatabaseDialog::later(int ms, std::function<void()> fn) {
    // The timers die with the dialog; an ended one sends nothing.
    timers_->start(ms, [this, fn = std::move(fn)] {
        if (ended_) return;
        try {
            fn();
        } catch (...) {
        }
    });
}

void ProgramDatabaseDialog::interrupt_speech() {
    try {
        host_.interrupt_event().set();
        later(10, late_ctrl_stop(host_.speech_queue()));
    } catch (...) {
    }
}

// The first result wins and later calls do nothing. While a nested modal is open the result waits
// in pending_end_ for end_if_pending. Outside a modal loop only the return code is set, because
// EndModal needs a running loop.
void ProgramDatabaseDialog::end_with(int result) {
    if (ended_) return;
    ended_ = true;
    // Nobody will see the catalog: its download and reading give up.
    download_cancel_->store(true);
    if (nested_modals_ > 0) {
        pending_end_ = result;
        return;
    }
    if (IsModal()) EndModal(result);
    else SetReturnCode(result);
}

// Acts only when the last nested modal has gone: with two open, closing one leaves the count at 1
// and the result waits on.
void ProgramDatabaseDialog::end_if_pending() {
    if (nested_modals_ > 0 || !pending_end_) return;
    const int result = *pending_end_;
    pending_end_.reset();
    if (IsModal()) EndModal(result);
    else SetReturnCode(result);
}

// Counts a modal above this dialog for the length of a scope, so that the count falls on every way
// out, an exception included.
ProgramDatabaseDialog::NestedModal::NestedModal(ProgramDatabaseDialog& dialog) : dialog_(dialog) {
    ++dialog_.nested_modals_;
    // Where the focus comes back from is no longer the Close button.
    dialog_.close_button_had_focus_ = false;
}

ProgramDatabaseDialog::NestedModal::~NestedModal() {
    --dialog_.nested_modals_;
    // Destructors are noexcept by default, so an exception leaving here would end the program.
    try {
        dialog_.end_if_pending();
    } catch (...) {
    }
}

// Queues the title and runs the follow-up after its event is set. The host holds that callback and
// may run it when the dialog is gone, so the weak pointer is checked before any member is touched.
void ProgramDatabaseDialog::speak_title_then(std::function<void()> then) {
    auto done = std::make_shared<Event>();
    host_.speech_queue().put(SpeakBlocking{SpeechPayload(_("Program catalog")), 56, done});
    std::weak_ptr<bool> alive = alive_;
    host_.post_when_set(done, [this, alive, then = std::move(then)] {
        const auto a = alive.lock();
        if (!a || !*a || ended_) return;
        try {
            then();
        } catch (...) {
        }
    });
}

// ---- the first row

void ProgramDatabaseDialog::announce_and_select_first_item() {
    if (cancelled_ || ended_) return;
    if (file_list_->GetItemCount() <= 0) return;
    try {
        // Selecting raises the selection event, which speaks the row.
        select_row(*file_list_, 0);
        file_list_->SetFocus();
        // A backstop: if the selection event has spoken the row within these 50 ms, the fallback
        // finds initial_announce_done_ set and says nothing.
        later(50, [this] { fallback_announce(); });
    } catch (...) {
    }
}

// Speaks the selected row when no selection event has done so. With nothing selected it selects
// row 0 first, and that event may do the speaking.
void ProgramDatabaseDialog::fallback_announce() {
    if (cancelled_ || initial_announce_done_) return;
    if (selected_index() == -1) {
        try {
            select_row(*file_list_, 0);
        } catch (...) {
        }
        // Selecting it now may have spoken it already.
        if (initial_announce_done_) return;
    }
    const long index = selected_index();
    if (!valid_index(index)) return;
    speak(row_speech(index, true));
    initial_announce_done_ = true;
}

void ProgramDatabaseDialog::speak_current_selection() {
    const long index = selected_index();
    if (!valid_index(index)) return;
    // Dropped when anything was said since: the row a move selected meanwhile.
    later(150, [this, text = row_speech(index, true), mark = host_.speech_queue().puts()] {
        put_unless_put_since(host_.speech_queue(), mark, SpeakPurge{SpeechPayload(text), {}});
    });
}

void ProgramDatabaseDialog::update_status_bar(long index) {
    try {
        const bool hint = valid_index(index) && has_instructions(data_[static_cast<std::size_t>(index)]);
        status_label_->SetLabel(hint ? wx_text(_("Press F2 for instructions")) : wxString());
    } catch (...) {
    }
}

// ---- keys

void ProgramDatabaseDialog::on_dialog_char_hook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Ctrl is passed on afterwards, so with the focus in the list on_key_down sees it too.
    if (key == WXK_CONTROL) {
        interrupt_speech();
    } else if (key == 'M' && event.ControlDown()) {
        open_app_menu();
        return;
    } else if (key == WXK_ESCAPE && FindFocus() == close_button_) {
        // The list's own Escape does not reach here from the button.
        end_with(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void ProgramDatabaseDialog::on_key_down(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const long index = selected_index();
    const long count = file_list_->GetItemCount();
    // At either end the key is consumed: with 5 rows, Down on index 4 gives the sound and the row
    // again. In an empty list index and count - 1 are both -1, so Down sounds there too, and no
    // row is spoken.
    if ((key == WXK_UP && index == 0) || (key == WXK_DOWN && index == count - 1)) {
        play_boundary_sound();
        speak_current_selection();
        return;
    }
    switch (key) {
        case WXK_CONTROL: interrupt_speech(); break;
        case WXK_F2:
            if (valid_index(index)) {
                const CatalogRecord& record = data_[static_cast<std::size_t>(index)];
                if (const std::string address = instructions_address(record); !address.empty())
                    open_instructions(address, record.name);
            }
            return;
        case WXK_ESCAPE: end_with(wxID_CANCEL); return;
        case 0: break;  // a dead key or AltGr: no key of ours
        // Other keys set only the interrupt event, without the delayed stop that Ctrl adds, and
        // then go on to the list.
        default: host_.interrupt_event().set(); break;
    }
    event.Skip();
}

// ---- selection, activation, focus, closing

void ProgramDatabaseDialog::on_select(wxListEvent& event) {
    const long index = selected_index();
    if (valid_index(index)) {
        speak(row_speech(index, true));
        initial_announce_done_ = true;
    }
    update_status_bar(index);
    event.Skip();
}

void ProgramDatabaseDialog::on_activate(wxListEvent&) {
    const long index = selected_index();
    if (!valid_index(index) || ended_) return;
    // A copy, so that selected_record() no longer depends on data_.
    selected_record_ = data_[static_cast<std::size_t>(index)];
    end_with(wxID_OK);
}

void ProgramDatabaseDialog::on_file_list_focus(wxFocusEvent& event) {
    event.Skip();
    // The flag is used up at once, so the row is repeated only on the way back from the Close
    // button and not whenever the list regains the focus.
    const bool from_button = close_button_had_focus_;
    close_button_had_focus_ = false;
    if (from_button) speak_current_selection();
}

void ProgramDatabaseDialog::on_close_button(wxCommandEvent&) { end_with(wxID_CANCEL); }

void ProgramDatabaseDialog::on_close_button_focus(wxFocusEvent& event) {
    event.Skip();
    close_button_had_focus_ = true;
    speak(close_button_->GetLabel().utf8_string());
}

// The close box gives wxID_ABORT, which sets it apart from the wxID_CANCEL of Escape and the Close
// button.
void ProgramDatabaseDialog::on_close(wxCloseEvent&) { end_with(wxID_ABORT); }

// ---- the application menu above the catalog

void ProgramDatabaseDialog::open_app_menu() {
    if (!GetParent() || ended_) return;
    bool chosen = false;
    try {
        // The guard goes with this block, so a result held back while the menu was open is applied
        // before the lines below run.
        NestedModal above(*this);
        chosen = host_.show_application_menu();
    } catch (...) {
    }
    if (ended_) return;  // an update offer ended the catalog meanwhile
    if (chosen) {
        end_with(wxID_CANCEL);
        return;
    }
    try {
        file_list_->SetFocus();
    } catch (...) {
    }
    // Title and row go out as one text, since each call of speak puts a purging entry and a second
    // one could cut off the first.
    std::string text = _("Program catalog");
    if (const long index = selected_index(); valid_index(index)) text += ". " + row_speech(index, false);
    speak(text);
}

}  // namespace tolvan
