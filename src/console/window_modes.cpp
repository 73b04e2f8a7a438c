// The two window modes: the switch with its spoken titles, the Ctrl+F6
// toggle, the focus on activation and the refused-key tone.
#include "window/window_services.h"
#include "console/console_host.h"
#include "console/interactive_console.h"
#include "language/lang.h"

namespace tolvan {

void InteractiveConsole::on_set_active_mode(const std::string& mode) {
    if (host_->interpreter_is_running()) {
        services_.speak(_("Cannot switch windows while the program is running."));
        return;
    }
    if (active_mode_ == mode) return;
    active_mode_ = mode;
    ++mode_switches_;
    if (mode == "editor") {
        auto done = std::make_shared<Event>();
        services_.speech_queue().put(SpeakBlocking{SpeechPayload(_("Editor mode")), 56, done});
        // The line under the caret follows the title, once it has been said
        // or cut short by a key; the focus does not wait for it.
        services_.post_when_set(done, std::nullopt, [this] {
            try {
                host_->announce_editor_current_line();
            } catch (const std::exception&) {
            }
        });
        host_->focus_editor();
    } else {
        sync_program_for_conversational_mode();
        if (host_->inline_input_active()) host_->abort_pending_input();
        services_.speak(_("Interactive mode."));
        services_.post([this] { prepare_gui_for_conversational_input(false); });
    }
    host_->update_menu_state();
}

void InteractiveConsole::sync_program_for_conversational_mode() {
    try {
        const std::string text = host_->editor_text();
        const std::optional<std::string> loaded = host_->interpreter_last_loaded_text();
        const bool unchanged = loaded && *loaded == text;
        // A stopped program stays resumable while its text is unchanged.
        if (host_->cont_is_possible() && unchanged) return;
        // One driver of the interpreter at a time: while the loop runs a
        // typed line it makes the sync itself before the next one.
        std::unique_lock lock(host_->driver_mutex(), std::try_to_lock);
        if (!lock.owns_lock() || host_->typed_command_running()) {
            // The loop reads the editor through its mirror.
            host_->set_editor_mirror(text);
            editor_sync_pending_ = true;
            return;
        }
        editor_sync_pending_ = false;
        host_->sync_program_from_editor();
    } catch (const std::exception&) {
    }
}

void InteractiveConsole::on_toggle_window() {
    if (host_->virtual_screen_active()) {
        play_invalid_key_sound();
        return;
    }
    on_set_active_mode(active_mode_ == "editor" ? "conversational" : "editor");
}

void InteractiveConsole::on_activate(bool active) {
    // The focus goes to the current mode's control once the window is
    // active; during a run the window keeps the keys itself.
    if (active && !host_->interpreter_is_running()) {
        services_.post([this] {
            if (host_->interpreter_is_running()) return;
            if (active_mode_ == "conversational") host_->focus_input_field();
            else host_->focus_editor();
        });
    }
}

void InteractiveConsole::play_invalid_key_sound() {
    services_.sounds().put(make_invalid_key_tone());
}

}  // namespace tolvan
