#pragma once
// Key helpers shared by the editor, the input field, the window's own keys
// and the dialogs with text fields: the toolkit's side of the rules in
// window/logic/text_field_keys.h.
#include <functional>
#include <string>

#include <wx/event.h>
#include <wx/textctrl.h>

#include "window/logic/text_field_keys.h"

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

// A character event with Ctrl or Alt held: GTK's text widgets insert
// nothing for it, so it is neither echoed nor collected into a word.
bool types_nothing(const wxKeyEvent& event);

// A key of the main block or its keypad twin.
inline bool is_left(int code) { return code == WXK_LEFT || code == WXK_NUMPAD_LEFT; }
inline bool is_right(int code) { return code == WXK_RIGHT || code == WXK_NUMPAD_RIGHT; }
inline bool is_up(int code) { return code == WXK_UP || code == WXK_NUMPAD_UP; }
inline bool is_down(int code) { return code == WXK_DOWN || code == WXK_NUMPAD_DOWN; }
inline bool is_home(int code) { return code == WXK_HOME || code == WXK_NUMPAD_HOME; }
inline bool is_end(int code) { return code == WXK_END || code == WXK_NUMPAD_END; }
inline bool is_delete(int code) { return code == WXK_DELETE || code == WXK_NUMPAD_DELETE; }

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

// Ctrl with `letter` ('A' to 'Z') in `ctrl` without the keyboard: what a
// Braille chord after the Ctrl prefix does instead of typing its control
// character. `ctrl_keys` gets the key-down of Ctrl and the letter and tells
// whether a shortcut of the control took it; when none did, `refuse`
// answers (the invalid-key tone).
void press_ctrl_letter(char letter, wxWindow& ctrl, const std::function<bool(wxKeyEvent&)>& ctrl_keys,
                       const std::function<void()>& refuse);

}  // namespace tolvan
