/*
 * Connects wxWidgets key events and text controls to key rules that know nothing of the toolkit.
 * An event is reduced to a KeyPress and a control is wrapped in a WxTextControl, then the overload
 * taking those types decides. The wrapper only holds a reference and is made for a single call, so
 * it must not outlive its control.
 */
#include "window/key_helpers.h"

#include <wx/window.h>

namespace tolvan {

// The rules name these keys by number; a mismatch with the toolkit's codes stops the build instead
// of misreading keys.
static_assert(keys::BACK == WXK_BACK && keys::RETURN == WXK_RETURN && keys::DEL == WXK_DELETE);
static_assert(keys::F6 == WXK_F6 && keys::F7 == WXK_F7 && keys::F8 == WXK_F8);

KeyPress key_press_of(const wxKeyEvent& event) {
    return KeyPress{event.GetKeyCode(), event.ShiftDown(), event.ControlDown(), event.AltDown()};
}

// wxString holds UTF-32 on Linux, so its indices are the control's positions.
std::u32string WxTextControl::value() const {
    const wxString v = ctrl_.GetValue();
    std::u32string out;
    out.reserve(v.length());
    for (wxUniChar c : v) out.push_back(static_cast<char32_t>(c.GetValue()));
    return out;
}

long WxTextControl::insertion_point() const { return ctrl_.GetInsertionPoint(); }
void WxTextControl::set_insertion_point(long pos) { ctrl_.SetInsertionPoint(pos); }

std::pair<long, long> WxTextControl::selection() const {
    long from = 0, to = 0;
    ctrl_.GetSelection(&from, &to);
    return {from, to};
}

long WxTextControl::last_position() const { return ctrl_.GetLastPosition(); }
void WxTextControl::remove(long from, long to) { ctrl_.Remove(from, to); }

void WxTextControl::write_text(const std::u32string& text) {
    wxString w;
    for (char32_t c : text) w += wxUniChar(static_cast<wxUint32>(c));
    ctrl_.WriteText(w);
}

bool WxTextControl::is_editable() const { return ctrl_.IsEditable(); }

// Not a recursion: the KeyPress argument selects the toolkit-free overload, here and in the
// functions below.
int get_mapped_key_code(const wxKeyEvent& event) { return get_mapped_key_code(key_press_of(event)); }

bool is_clear_line_key(const wxKeyEvent& event) { return is_clear_line_key(key_press_of(event)); }

void clear_text_line(wxTextCtrl& ctrl) {
    WxTextControl adapted(ctrl);
    clear_text_line(adapted);
}

bool handle_clear_line_key(const wxKeyEvent& event, wxWindow* ctrl,
                           const std::function<void(const std::string&)>& speak) {
    auto* text = dynamic_cast<wxTextCtrl*>(ctrl);
    if (!text) {
        // Still the caller's key when there is no text control to act on.
        return false;
    }
    WxTextControl adapted(*text);
    return handle_clear_line_key(key_press_of(event), &adapted, speak);
}

void pass_key_to_text_ctrl(wxKeyEvent& event, wxTextCtrl& ctrl, int key_code) {
    WxTextControl adapted(ctrl);
    // Skipping lets the control handle the key natively. Otherwise the event stays consumed, so
    // the control does not act on the key as well.
    if (pass_key_to_text_ctrl(key_press_of(event), adapted, key_code) == KeyPassing::to_control) event.Skip();
}

bool types_nothing(const wxKeyEvent& event) { return event.ControlDown() || event.AltDown(); }

bool is_gtk_text_binding(const wxKeyEvent& event) {
    if (!event.ControlDown() || event.AltDown()) return false;
    // The unmapped code is compared; in key-down events letters come as capitals whatever Shift
    // does, hence the separate Shift test for U.
    const int raw = event.GetKeyCode();
    if (raw == '.' || raw == ';') return true;
    return event.ShiftDown() && raw == 'U';
}

void press_ctrl_letter(char letter, wxWindow& ctrl, const std::function<bool(wxKeyEvent&)>& ctrl_keys,
                       const std::function<void()>& refuse) {
    // As the control gets Ctrl and the letter from the keyboard.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    // Both code fields are filled, since a handler may read either the key code or the Unicode
    // key.
    key.m_keyCode = letter;
    key.m_uniChar = static_cast<wxChar>(letter);
    key.SetControlDown(true);
    key.SetEventObject(&ctrl);
    key.SetId(ctrl.GetId());
    // The event is handed straight to the callback and never dispatched to the control, so an
    // unclaimed letter types nothing.
    if (!ctrl_keys(key)) refuse();
}

}  // namespace tolvan
