/*
 * Runs a list dialog whose rows, selection and activation are given meaning by a subclass. The
 * constructor takes the parent's queues, builds the controls and binds the events, but leaves the
 * list empty; the subclass then fills it, may select a row silently and schedules the opening
 * words. List events are checked here first and then passed to the subclass hooks, with speech
 * sent to the shared queue. The Close button, Escape and activation all finish through end_with.
 */
#include "dialogs/closable_list_dialog.h"

#include <stdexcept>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "dialogs/dialog_services.h"
#include "dialogs/logic/list_ends.h"
#include "dialogs/spoken_list.h"

namespace tolvan {

namespace {

// Used in the constructor's initializer list, where the queue references must be bound, so a
// parent without speech makes construction throw before any control is created.
SpeechServices& services_of(wxWindow* parent) {
    SpeechServices* services = speech_services_of(parent);
    if (!services) throw std::invalid_argument("a spoken list needs a parent that speaks");
    return *services;
}

}  // namespace

// No rows are inserted here: row_text is pure virtual and the subclass does not exist yet while
// this constructor runs. The subclass calls insert_rows from its own constructor or later.
ClosableListDialog::ClosableListDialog(wxWindow* parent, const std::string& title, const wxSize& size,
                                       const std::string& column, int column_width, const std::string& close_label)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, size),
      tts_queue(services_of(parent).dialog_speech_queue()),
      sound_queue(services_of(parent).dialog_sound_queue()) {
    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    item_list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    item_list->InsertColumn(0, wxString::FromUTF8(column), wxLIST_FORMAT_LEFT, column_width);
    sizer->Add(item_list, 1, wxEXPAND | wxALL, 10);
    close_button = new wxButton(panel, wxID_ANY, wxString::FromUTF8(close_label));
    sizer->Add(close_button, 0, wxALIGN_RIGHT | wxALL, 10);
    panel->SetSizer(sizer);

    // The generic list control hands its key-down to the control before it
    // moves the selection, so Up and Down are seen at the list's ends here.
    item_list->Bind(wxEVT_LIST_ITEM_SELECTED, &ClosableListDialog::on_select, this);
    item_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &ClosableListDialog::on_activate, this);
    item_list->Bind(wxEVT_KEY_DOWN, &ClosableListDialog::on_key_down, this);
    close_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { end_with(wxID_CANCEL); });
    close_button->Bind(wxEVT_SET_FOCUS, &ClosableListDialog::on_close_button_focus, this);
    item_list->Bind(wxEVT_SET_FOCUS, &ClosableListDialog::on_list_focus, this);
    // Escape leaves from the Close button too, where the list's keys do not reach.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The hook sees the key before the focused control does. Escape with a modifier held is
        // passed on, and on the list on_key_down still ends the dialog for it.
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            end_with(wxID_CANCEL);
            return;
        }
        event.Skip();
    });
    // A member timer: it dies with the dialog, so a closed list says nothing.
    opening_timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { speak(opening_text_); });
    CentreOnParent();
}

// Stopped first, because the handler reads the opening text and the speech queue.
ClosableListDialog::~ClosableListDialog() { opening_timer_.Stop(); }

// Expects an empty list: rows go in at indexes 0 to count - 1, so any rows already there would be
// pushed below them. Freezing avoids a repaint for each insertion.
void ClosableListDialog::insert_rows(long count) {
    item_list->Freeze();
    for (long row = 0; row < count; ++row) item_list->InsertItem(row, wxString::FromUTF8(row_text(row)));
    item_list->Thaw();
}

// Only the speech is held back; on_row_selected still runs for the row. An exception from the
// selection is swallowed so that the flag is always reset and later selections are spoken.
void ClosableListDialog::select_silently(long row) {
    suppress_speech = true;
    try {
        select_row(*item_list, row);
    } catch (...) {
    }
    suppress_speech = false;
}

// The text is kept in a member because the timer fires after the caller has returned. A second
// call within the 100 ms replaces the text and starts the wait again.
void ClosableListDialog::speak_opening_later(std::string text) {
    opening_text_ = std::move(text);
    opening_timer_.StartOnce(100);
}

void ClosableListDialog::speak(const std::string& text) { tts_queue.put(SpeakPurge{SpeechPayload(text), {}}); }

// EndModal may be called only while the dialog runs modally; otherwise the result is just stored.
void ClosableListDialog::end_with(int result) {
    if (IsModal()) EndModal(result);
    else SetReturnCode(result);
}

void ClosableListDialog::on_select(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row >= 0 && row < item_list->GetItemCount()) {
        // The hook comes before the speech, so state that the subclass changes here is already in
        // place when row_text is asked.
        on_row_selected(row);
        if (!suppress_speech) speak(row_text(row));
    }
    event.Skip();
}

void ClosableListDialog::on_activate(wxListEvent& event) {
    const long row = event.GetIndex();
    // An index outside the list leaves the dialog open. Otherwise the subclass gets the row while
    // the dialog is still up, and wxID_OK follows.
    if (row < 0 || row >= item_list->GetItemCount()) return;
    on_row_activated(row);
    end_with(wxID_OK);
}

void ClosableListDialog::on_key_down(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const long row = selected_row(*item_list);
    const long count = item_list->GetItemCount();
    // At an end the event is not skipped, so the control leaves the selection alone. With no row
    // selected, only the sound is played.
    if ((key == WXK_UP || key == WXK_DOWN) && list_end_reached(key == WXK_UP, row, count)) {
        play_boundary_sound(sound_queue);
        if (row >= 0) speak_again_after(tts_queue, row_text(row));
        return;
    }
    if (key == WXK_ESCAPE) {
        end_with(wxID_CANCEL);
        return;
    }
    // The subclass is asked after the end-of-list and Escape checks, so it never receives those
    // keys; `row` is negative when nothing is selected.
    if (on_own_key(key, row)) return;
    if (key == WXK_CONTROL) {
        try {
            tts_queue.put(Interrupt{});
        } catch (...) {
        }
    }
    event.Skip();
}

void ClosableListDialog::on_close_button_focus(wxFocusEvent& event) {
    event.Skip();
    // Remembered until the list next takes the focus, which is when on_list_focus reads the row
    // out.
    close_button_had_focus_ = true;
    speak(close_button->GetLabel().utf8_string());
}

void ClosableListDialog::on_list_focus(wxFocusEvent& event) {
    event.Skip();
    // Only the way back from the button: at the opening the list's first
    // words are the opening's own.
    if (!close_button_had_focus_) return;
    close_button_had_focus_ = false;
    // Without a selected row the subclass's text for an empty list is used; the default is empty
    // and nothing is said.
    const long row = selected_row(*item_list);
    const std::string text = row >= 0 ? row_text(row) : empty_list_text();
    if (!text.empty()) speak(text);
}

}  // namespace tolvan
