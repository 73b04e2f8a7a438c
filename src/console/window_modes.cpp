// The two window modes: the switch with its spoken titles, the Ctrl+F6
// toggle, the focus on activation and the refused-key tone.
#include "app/my_frame.h"
#include "language/lang.h"

namespace tolvan {

void MyFrame::on_set_active_mode(const std::string& mode) {
    if (interpreter_is_running) {
        speak(_("Cannot switch windows while the program is running."));
        return;
    }
    if (active_mode == mode) return;
    active_mode = mode;
    ++mode_switches;
    if (mode == "editor") {
        auto done = std::make_shared<Event>();
        tts_queue->put(SpeakBlocking{SpeechPayload(_("Editor mode")), 56, done});
        // The line under the caret follows the title, once it has been said
        // or cut short by a key; the focus does not wait for it.
        post_when_set(done, std::nullopt, [this] {
            try {
                announce_editor_current_line();
            } catch (const std::exception&) {
            }
        });
        editor->SetFocus();
    } else {
        sync_program_for_conversational_mode();
        if (inline_input_active) input_hand_off.abort_pending();
        speak(_("Interactive mode."));
        post([this] { prepare_gui_for_conversational_input(false); });
    }
    update_menu_state();
}

void MyFrame::sync_program_for_conversational_mode() {
    try {
        const std::string text = editor->GetValue().utf8_string();
        const bool unchanged = interpreter_last_loaded_text && *interpreter_last_loaded_text == text;
        // A stopped program stays resumable while its text is unchanged.
        if (interpreter->cont_is_possible && unchanged) return;
        // One driver of the interpreter at a time: while the loop runs a
        // typed line it makes the sync itself before the next one.
        std::unique_lock lock(loop_line_mutex, std::try_to_lock);
        if (!lock.owns_lock() || typed_command_running) {
            // The loop reads the editor through its mirror.
            set_editor_mirror(text);
            editor_sync_pending = true;
            return;
        }
        editor_sync_pending = false;
        sync_program_from_editor();
    } catch (const std::exception&) {
    }
}

void MyFrame::on_toggle_window(wxCommandEvent&) {
    if (virtual_screen_active) {
        play_invalid_key_sound();
        return;
    }
    on_set_active_mode(active_mode == "editor" ? "conversational" : "editor");
}

void MyFrame::on_activate(wxActivateEvent& event) {
    // The focus goes to the current mode's control once the window is
    // active; during a run the window keeps the keys itself.
    if (event.GetActive() && !interpreter_is_running) {
        post([this] {
            if (interpreter_is_running) return;
            if (active_mode == "conversational") input_field->SetFocus();
            else editor->SetFocus();
        });
    }
    event.Skip();
}

void MyFrame::play_invalid_key_sound() {
    sound_queue.put(SoundCmd{ToneParams{{290.0}, 100.0, 5}, nullptr});
}

}  // namespace tolvan
