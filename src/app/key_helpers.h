#pragma once
// Key helpers shared by the editor, the input field, the window's own keys
// and the dialogs with text fields: the toolkit's side of the rules in
// app/logic/text_field_keys.h.
#include <functional>
#include <string>

#include <wx/event.h>
#include <wx/textctrl.h>

#include "app/logic/text_field_keys.h"

class wxWindow;

namespace tolvan {

KeyPress key_press_of(const wxKeyEvent& event);

// A wxTextCtrl seen through the rules' TextControl.
class WxTextControl final : public TextControl {
public:
    explicit WxTextControl(wxTextCtrl& ctrl) : ctrl_(ctrl) {}
    std::u32string value() const override;
    long insertion_point() const override;
    void set_insertion_point(long pos) override;
    std::pair<long, long> selection() const override;
    long last_position() const override;
    void remove(long from, long to) override;
    void write_text(const std::u32string& text) override;
    bool is_editable() const override;

private:
    wxTextCtrl& ctrl_;
};

// F6, F7 and F8 act as Backspace, Delete and Enter when neither Ctrl nor
// Alt is held; every other key keeps its code.
int get_mapped_key_code(const wxKeyEvent& event);

// Keys GTK's text widgets bind for themselves that no key map of ours
// takes: the emoji chooser (Ctrl+. and Ctrl+;) and the Unicode entry
// (Ctrl+Shift+U), without Alt. F10, Shift+F10 and the Menu key go with the
// menu keys.
bool is_gtk_text_binding(const wxKeyEvent& event);

// Shift+F6 or Shift+Backspace without Ctrl and Alt.
bool is_clear_line_key(const wxKeyEvent& event);

// Deletes the logical line at the caret.
void clear_text_line(wxTextCtrl& ctrl);

// Call first in a text field's key-down handler; true: the key is dealt
// with and the handler returns. `ctrl` may be null or not a text control.
bool handle_clear_line_key(const wxKeyEvent& event, wxWindow* ctrl,
                           const std::function<void(const std::string&)>& speak);

// Skips the event to the control, or for a remapped F key performs its
// action on the control itself. `key_code` is get_mapped_key_code(event).
void pass_key_to_text_ctrl(wxKeyEvent& event, wxTextCtrl& ctrl, int key_code);

}  // namespace tolvan
