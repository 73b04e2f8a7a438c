// The window's own keys, as the KeySink forwards them.
#include "app/key_helpers.h"
#include "app/my_frame.h"

namespace tolvan {

void MyFrame::on_key_down(wxKeyEvent& event) {
    if (handle_menu_keys(event)) return;
    if (virtual_screen_window_key(event)) return;
    // Any key, a modifier too, cuts the blocking speech or sound under way.
    const bool speaking = tts_worker && tts_worker->is_in_blocking_speak();
    const bool playing = sound_manager && sound_manager->is_sound_playing();
    if (speaking || virtual_screen_active || program_is_paused_by_user || playing) tts_interrupt_event->set();
    // The key that ends a pause does nothing else.
    if (program_is_paused_by_user) {
        on_resume_program();
        return;
    }
    const int key_code = get_mapped_key_code(event);
    if (key_code == WXK_TAB) return;
    if (key_code == WXK_F2 && event.ShiftDown()) {
        on_pause_program();
        return;
    }
    event.Skip();
}
void MyFrame::on_char(wxKeyEvent& event) { event.Skip(); }


}  // namespace tolvan
