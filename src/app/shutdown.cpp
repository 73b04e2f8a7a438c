// The one way the application ends: every close request comes here. While
// a program (or a typed command) runs, the first request only stops it and
// the end of the run asks again; then a modified program may be saved, and
// the workers, the memory and the window go.
#include <wx/app.h>

#include "app/my_frame.h"
#include "editor/logic/dirty_rule.h"

namespace tolvan {

void MyFrame::on_close(wxCloseEvent& event) { close_request(&event); }

void MyFrame::on_exit_command(wxCommandEvent&) { close_request(nullptr); }

void MyFrame::close_request(wxCloseEvent* event) {
    // A close that comes while the save question is open waits for its
    // answer: shutting down under the open question would lose the program.
    if (close_prompt_active) {
        if (event && event->CanVeto()) event->Veto();
        return;
    }
    if (interpreter_is_running || typed_command_running) {
        stop_for_close();
        if (event && event->CanVeto()) event->Veto();
        return;
    }
    if (!ask_to_save_before_close()) {
        if (event && event->CanVeto()) event->Veto();
        restore_after_refused_close();
        return;
    }
    shut_down();
}

void MyFrame::stop_for_close() {
    close_after_stop = true;
    try {
        if (interpreter) interpreter->stop();
    } catch (const std::exception&) {
    }
    pause_event.set();
    if (tts_interrupt_event) tts_interrupt_event->set();
    if (inline_input_active) input_hand_off.wake_input();
}

bool MyFrame::ask_to_save_before_close() {
    std::string text;
    try {
        text = editor ? editor->GetValue().utf8_string() : std::string();
    } catch (const std::exception&) {
        text.clear();
    }
    if (is_blank_text(text) || !editor_dirty || !prompt_save_modified_program_on_close) return true;
    // Set until the answer is carried out: the save of a Yes may show its
    // own name dialog, and a close arriving under it must not ask again or
    // destroy the window beneath it.
    close_prompt_active = true;
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{close_prompt_active};
    int answer = wxID_CANCEL;
    try {
        answer = prompt_save_modified_program_on_close();
    } catch (...) {
        return false;
    }
    if (answer == wxID_YES) {
        try {
            if (save_program_on_close) save_program_on_close();
        } catch (...) {
        }
        return !editor_dirty;
    }
    if (answer == wxID_CANCEL) {
        // The loop takes no line from the hand-off under way.
        input_hand_off.abort_pending();
        return false;
    }
    return true;
}

void MyFrame::restore_after_refused_close() {
    // Whatever asked for the close (an after-run action included) may have
    // left the window as a run left it: make it usable again.
    input_field->Enable();
    editor->Enable();
    output_text->Enable();
    shift_is_down = false;
    held_action_keys.clear();
    space_is_down = false;
    {
        std::lock_guard lock(key_buffer_lock);
        pressed_arrows.clear();
    }
    active_braille_keys.clear();
    post([this] { reset_to_conversational_mode(); });
}

void MyFrame::shut_down() {
    // Each step on its own: a failure in one never keeps the window open.
    try {
        if (mixer) mixer->stop_all();
    } catch (const std::exception&) {
    }
    try {
        stop_workers();
    } catch (const std::exception&) {
    }
    Destroy();
}

}  // namespace tolvan
