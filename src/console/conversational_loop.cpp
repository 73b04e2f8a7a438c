// The conversational loop: the consumer of typed lines, on its own thread,
// and the prompt that follows each command.
#include <chrono>

#include "app/logic/platform_helpers.h"
#include "app/my_frame.h"
#include "console/logic/command_words.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

std::string MyFrame::startup_action() const {
    // The start-up menu and the program catalog come with their dialogs;
    // until then, and for any value not known, the start is conversational.
    return "conversational";
}

void MyFrame::conversational_loop() {
    startup_done_event.wait();
    if (closing_) return;
    if (loop_stop_event_.wait_for_seconds(options_.greeting_pause_seconds)) return;
    // A start box is heard whole before the greeting; a greeting held back
    // behind the box would come after what its answer announces and cut it.
    start_boxes_done_event.wait();
    if (closing_) return;
    const std::string action = startup_action();
    const bool skip_welcome = action == "menu" || action == "catalog";
    suppress_startup_ready = false;
    if (!is_post_update_restart && !skip_welcome) {
        const std::string greeting = get_app_name() + "\n" + _("Ready");
        try {
            display_output(greeting, true, 56, post_update_speech_guard.load());
        } catch (const std::exception&) {
            // The greeting is not worth ending the loop for.
        }
    }
    post([this] { prepare_gui_for_conversational_input(false); });
    greeting_done_event->set();

    while (auto line = input_hand_off.wait_loop_line()) {
        if (closing_) return;
        run_loop_line(*line);
    }
}

void MyFrame::run_loop_line(const InputHandOff::LoopLine& line) {
    // The click of Enter cuts the speech under way; the line's own speech
    // must come after that cut. Bounded: a click never holds a line long.
    if (line.speech_cut) line.speech_cut->wait_for(std::chrono::milliseconds(200));
    // The loop drives the interpreter for this line; a mode switch made while
    // the previous line ran left its program sync for now.
    std::lock_guard driver(loop_line_mutex);
    // A run started (F1) after this line was handed over owns the
    // interpreter now: the line is dropped, as lines typed during a run are.
    if (interpreter_is_running) return;
    if (editor_sync_pending.exchange(false)) sync_program_from_editor();
    if (line.text.empty()) {
        post([this] { prepare_gui_for_conversational_input(); });
        return;
    }
    const CommandWords words = classify_command(line.text);

    if (line.pre_announce && !line.pre_announce->empty()) {
        auto done = std::make_shared<Event>();
        tts_queue->put(SpeakBlocking{SpeechPayload(*line.pre_announce), 56, done});
        done->wait_for_seconds(4.0);
    }

    typed_command_running = true;
    try {
        if (!store_typed_line_in_editor(line.text)) interpreter->run_command(line.text);
    } catch (const BasicShutdown&) {
        typed_command_running = false;
        // The close may still be refused; the loop goes on serving. An
        // edited line's power-off closes as well.
        quit_app_from_interpreter();
        return;
    } catch (const std::exception& e) {
        // A corrected line's failure is dropped: what the interpreter
        // reported itself is already on the screen.
        if (!line.edited) {
            const std::string message =
                format_message(_("Error: %s"), std::vector<MessageArg>{exception_text(e)});
            queue_screen_append(message + "\n");
        }
    }
    typed_command_running = false;

    flush_lprint_buffer();
    // A close that came while the line ran has stopped it; now it closes.
    if (!interpreter_is_running && close_after_stop.exchange(false)) {
        post([this] { Close(); });
        return;
    }

    if (interpreter->is_running_.load()) {
        interpreter_is_running = true;
    } else if (!words.starts_run) {
        interpreter_is_running = false;
    }
    if (words.is_cont && interpreter_is_running) return;
    if (line_edit_mode) return;
    const bool announce = !(words.suppress_ready || interpreter_is_running);
    post([this, announce] { prepare_gui_for_conversational_input(announce); });
}

void MyFrame::prepare_gui_for_conversational_input(bool announce_ready) {
    if (suppress_startup_ready.exchange(false)) announce_ready = false;
    if (announce_ready) {
        const std::string ready = _("Ready");
        simple_append(ready + "\n");
        speak(ready);
    }
    // What was typed after the last Enter stays, however many prompts come
    // (a load brings two); the text of an INPUT that went unanswered or of
    // an abandoned line edit is cleared.
    if (input_field_owner.prompt_clears()) clear_input_field();
    // A command's prompt that arrives after a switch to the editor leaves
    // the keyboard with the editor. The focus selects nothing and leaves
    // the caret where the typing left it.
    if (!interpreter_is_running && active_mode == "conversational") input_field->SetFocus();
    inline_input_active = false;
    line_edit_mode = false;
    ++prompts_prepared;
}

void MyFrame::reset_to_conversational_mode(bool speak_mode) {
    active_mode = "conversational";
    update_menu_state();
    prepare_gui_for_conversational_input();
    if (speak_mode) speak(_("Interactive mode"));
}

void MyFrame::announce_current_mode() {
    speak(active_mode == "conversational" ? _("Interactive mode") : _("Editor mode"));
}

}  // namespace tolvan
