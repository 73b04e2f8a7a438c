// The input field's keys: Enter ends the line and hands it to its reader.
#include "app/key_helpers.h"
#include "app/my_frame.h"
#include "language/unicode_text.h"

namespace tolvan {
void MyFrame::on_input_field_key_down(wxKeyEvent& event) {
    if (handle_menu_keys(event)) return;
    if (virtual_screen_field_key(event)) return;
    const int code = get_mapped_key_code(event);
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        on_input_field_enter();
        return;  // swallowed: no text-enter event
    }
    event.Skip();
}

void MyFrame::on_input_field_enter() {
    auto speech_cut = std::make_shared<Event>();
    ClickCmd click{2, std::nullopt, nullptr, speech_cut};
    sound_queue.put(std::move(click));
    const std::string text = std::string(strip_space(input_field->GetValue().utf8_string()));
    // The echo joins the screen's queue before the line is handed off, so
    // it stands in the output area before anything printed in answer.
    queue_screen_append(text + "\n");
    input_hand_off.hand_off(text, std::nullopt, speech_cut);
    // Cleared at once, not posted: keys typed right after Enter arrive
    // before a posted call and would be wiped with it.
    input_field->ChangeValue(wxString());
    typed_ahead = false;
}

void MyFrame::on_input_field_char(wxKeyEvent& event) {
    // Typing for the loop while it still runs a command: the next prompt
    // must not wipe it.
    if (!inline_input_active && !line_edit_mode) typed_ahead = true;
    event.Skip();
}
void MyFrame::on_input_field_key_up(wxKeyEvent& event) { event.Skip(); }
void MyFrame::on_input_field_text(wxCommandEvent& event) { event.Skip(); }

}  // namespace tolvan
