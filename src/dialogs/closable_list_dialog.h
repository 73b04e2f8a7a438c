#pragma once
// A spoken list with a Close button below it, the frame of the variable
// list and the program check list: the rows, the opening words 100 ms after
// construction (never once the dialog is gone), the boundary sound and the
// row again at the list's ends, Escape, the Close button and the close box
// ending with wxID_CANCEL, the button's label spoken when it takes the
// focus and the selected row when the list takes it back from the button,
// and a bare Ctrl stopping the voice. A subclass gives the row texts
// and what selecting and activating a row mean.
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxButton;
class wxListCtrl;
class wxListEvent;

namespace tolvan {

class ClosableListDialog : public wxDialog {
public:
    wxListCtrl* item_list = nullptr;
    wxButton* close_button = nullptr;

protected:
    // The speech and sound queues are the parent's (speech_services_of);
    // a parent without them is a programming error (std::invalid_argument).
    ClosableListDialog(wxWindow* parent, const std::string& title, const wxSize& size, const std::string& column,
                       int column_width, const std::string& close_label);
    ~ClosableListDialog() override;

    virtual std::string row_text(long row) const = 0;
    // Said for a list without rows when it takes the keyboard back.
    virtual std::string empty_list_text() const { return {}; }
    // A row became selected (also one the dialog selects itself).
    virtual void on_row_selected(long row) { (void)row; }
    // A row within the list was activated; the dialog then ends with wxID_OK.
    virtual void on_row_activated(long row) = 0;
    // A key the subclass takes before Ctrl and the list's own handling;
    // true: it goes no further.
    virtual bool on_own_key(int key_code, long selected) {
        (void)key_code;
        (void)selected;
        return false;
    }

    // Fills the list with one row per `count`, its text from row_text.
    void insert_rows(long count);
    // Selects and focuses `row` with the selection's speech held back.
    void select_silently(long row);
    // Purge speech of `text` 100 ms from now, unless the dialog is gone.
    void speak_opening_later(std::string text);
    void speak(const std::string& text);
    void end_with(int result);

    SpeechQueue& tts_queue;
    SoundQueue& sound_queue;
    bool suppress_speech = false;

private:
    void on_select(wxListEvent& event);
    void on_activate(wxListEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_close_button_focus(wxFocusEvent& event);
    void on_list_focus(wxFocusEvent& event);

    wxTimer opening_timer_;
    bool close_button_had_focus_ = false;
    std::string opening_text_;
};

}  // namespace tolvan
