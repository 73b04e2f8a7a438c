// The conversational loop: the consumer of typed lines, on its own thread,
// and the prompt that follows each command.
#include <chrono>
#include <utility>

#include "window/logic/platform_helpers.h"
#include "window/window_services.h"
#include "console/console_host.h"
#include "console/interactive_console.h"
#include "console/logic/command_words.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {
// A GUI thread held this long (a long synchronous call) no longer holds
// the next line back; a gone one cannot hold the loop for ever.
constexpr std::chrono::milliseconds kPromptWait{2000};
constexpr std::chrono::milliseconds kPromptSlice{20};
// Set on the loop's own thread: a quit request made there comes from a typed line.
thread_local bool on_loop_thread = false;
}  // namespace

InteractiveConsole::InteractiveConsole(WindowServices& services, std::unique_ptr<ConsoleHost> host)
    : services_(services), host_(std::move(host)) {}

InteractiveConsole::~InteractiveConsole() { join_loop(); }

void InteractiveConsole::start_loop() {
    loop_thread_ = std::thread([this] { conversational_loop(); });
}

void InteractiveConsole::join_loop() {
    if (loop_thread_.joinable()) loop_thread_.join();
}

std::string InteractiveConsole::startup_action() const { return host_->startup_action(); }

void InteractiveConsole::conversational_loop() {
    on_loop_thread = true;
    host_->wait_for_startup_done();
    if (host_->tearing_down()) return;
    if (loop_stop_event_.wait_for_seconds(host_->greeting_pause_seconds())) return;
    // A start box is heard whole before the greeting; a greeting held back
    // behind the box would come after what its answer announces and cut it.
    host_->wait_for_start_boxes();
    if (host_->tearing_down()) return;
    const std::string action = startup_action();
    const bool skip_welcome = action == "menu" || action == "catalog";
    host_->clear_startup_ready_suppression();
    if (!host_->is_post_update_restart() && !skip_welcome) {
        const std::string greeting = get_app_name() + "\n" + _("Ready");
        try {
            host_->display_output(greeting, host_->post_update_speech_guard());
        } catch (const std::exception&) {
            // The greeting is not worth ending the loop for.
        }
    }
    post_prompt(false);
    host_->greeting_done();

    while (auto line = host_->wait_loop_line()) {
        if (host_->tearing_down()) return;
        run_loop_line(*line);
    }
}

bool InteractiveConsole::quit_after_typed_line() {
    if (!on_loop_thread) return false;
    quit_after_line_ = true;
    return true;
}

void InteractiveConsole::post_prompt(bool announce_ready) {
    auto prepared = std::make_shared<Event>();
    last_prompt_ = prepared;
    services_.post([this, announce_ready, prepared] {
        // A user who went to the editor, a box or the virtual screen while
        // the command ran is there still: the prompt is shown, but its word
        // would cut what that place says, and the keyboard stays there.
        const bool user_elsewhere =
            active_mode_ != "conversational" || host_->box_holds_keyboard() || host_->virtual_screen_active();
        prepare_prompt(announce_ready, !user_elsewhere);
        prepared->set();
    });
}

bool InteractiveConsole::wait_for_last_prompt() {
    const std::shared_ptr<Event> prompt = std::exchange(last_prompt_, nullptr);
    if (!prompt) return true;
    const auto until = std::chrono::steady_clock::now() + kPromptWait;
    while (!prompt->wait_for(kPromptSlice)) {
        if (host_->tearing_down() || loop_stop_event_.is_set()) return false;
        if (std::chrono::steady_clock::now() >= until) break;
    }
    return true;
}

void InteractiveConsole::run_loop_line(const InputHandOff::LoopLine& line) {
    // A line typed ahead runs after the prompt of the line before: its
    // "Ready" would otherwise come after this line's answer on the screen,
    // and its speech would cut this line's.
    if (!wait_for_last_prompt()) return;
    // The click of Enter cuts the speech under way; the line's own speech
    // must come after that cut. Bounded: a click never holds a line long.
    if (line.speech_cut) line.speech_cut->wait_for(std::chrono::milliseconds(200));
    // The loop drives the interpreter for this line; a mode switch made while
    // the previous line ran left its program sync for now.
    std::lock_guard driver(host_->driver_mutex());
    // A run started by a key pressed before this line's Enter (F1 waits
    // for the lines before it, these wait for F1) owns the interpreter
    // now: the line is dropped, as lines typed during a run are.
    if (host_->interpreter_is_running()) return;
    if (editor_sync_pending_.exchange(false)) host_->sync_program_from_editor();
    if (line.text.empty()) {
        post_prompt(true);
        return;
    }
    const CommandWords words = classify_command(line.text);

    if (line.pre_announce && !line.pre_announce->empty()) {
        auto done = std::make_shared<Event>();
        services_.speech_queue().put(SpeakBlocking{SpeechPayload(*line.pre_announce), 56, done});
        done->wait_for_seconds(4.0);
    }

    try {
        host_->run_typed_command([&] {
            if (!host_->store_typed_line_in_editor(line.text)) host_->run_command(line.text);
        });
    } catch (const BasicShutdown&) {
        // The close may still be refused; the loop goes on serving. An
        // edited line's power-off closes as well.
        quit_after_line_ = false;
        host_->quit_app_from_interpreter();
        return;
    } catch (const std::exception& e) {
        // A corrected line's failure is dropped: what the interpreter
        // reported itself is already on the screen.
        if (!line.edited) {
            const std::string message =
                format_message(_("Error: %s"), std::vector<MessageArg>{exception_text(e)});
            host_->queue_message_append(message + "\n");
        }
    }

    host_->flush_lprint_buffer();
    // A close that came while the line ran has stopped it; now it closes.
    // So does a typed SYSTEM, asked only now that its line no longer drives
    // the interpreter; a prompt after it would speak under the save question
    // and, held back there, cut what a refused close says.
    const bool quit = std::exchange(quit_after_line_, false);
    const bool stopped_for_close = !host_->interpreter_is_running() && host_->take_close_after_stop();
    if (quit || stopped_for_close) {
        services_.post([this] { host_->close_window(); });
        return;
    }

    host_->note_typed_line_end(words.starts_run);
    const bool running = host_->interpreter_is_running();
    if (words.is_cont && running) return;
    if (host_->line_edit_mode()) return;
    const bool announce = !(words.suppress_ready || running);
    post_prompt(announce);
}

void InteractiveConsole::prepare_gui_for_conversational_input(bool announce_ready) {
    prepare_prompt(announce_ready, true);
}

void InteractiveConsole::prepare_prompt(bool announce_ready, bool user_here) {
    if (host_->take_startup_ready_suppression()) announce_ready = false;
    if (announce_ready) {
        const std::string ready = _("Ready");
        host_->append_message(ready + "\n");
        if (user_here) services_.speak(ready);
    }
    // What was typed after the last Enter stays, however many prompts come
    // (a load brings two); the text of an INPUT that went unanswered or of
    // an abandoned line edit is cleared.
    if (host_->prompt_clears()) host_->clear_input_field();
    // A command's prompt that arrives after a switch to the editor leaves
    // the keyboard with the editor. The focus selects nothing and leaves
    // the caret where the typing left it.
    if (!host_->interpreter_is_running() && user_here && active_mode_ == "conversational") host_->focus_input_field();
    // Posted after RUN, this can arrive once the run's first INPUT has
    // begun; that INPUT keeps the field, or its answer would be shown and lost.
    if (!host_->input_requested()) host_->set_inline_input_active(false);
    host_->set_line_edit_mode(false);
    ++prompts_prepared_;
}

void InteractiveConsole::reset_to_conversational_mode(bool speak_mode) {
    // A box closed during a run returns to the run, which keeps its mode
    // and the keyboard: no prompt, and the run's state is what is said.
    if (host_->interpreter_is_running()) {
        if (speak_mode) speak_current_mode();
        return;
    }
    active_mode_ = "conversational";
    host_->update_menu_state();
    prepare_gui_for_conversational_input();
    if (speak_mode) services_.speak(_("Interactive mode"));
}

void InteractiveConsole::speak_current_mode() {
    const bool running = host_->interpreter_is_running();
    if (running && host_->inline_input_active()) services_.speak(_("Input mode"));
    else if (running) services_.speak(_("Program is running"));
    else services_.speak(active_mode_ == "conversational" ? _("Interactive mode") : _("Editor mode"));
}

void InteractiveConsole::announce_current_mode() {
    // The first row that holds decides what is said and which control is
    // asked to take the keyboard.
    if (active_mode_ == "editor") {
        services_.speak(_("Editor mode"));
        host_->focus_editor();
        return;
    }
    const bool running = host_->interpreter_is_running();
    if (running && host_->inline_input_active()) {
        services_.speak(_("Input mode"));
    } else if (running) {
        services_.speak(_("Program is running"));
    } else if (host_->line_edit_mode()) {
        services_.speak(_("Line editing mode"));
    } else {
        services_.speak(_("Interactive mode"));
    }
    host_->focus_input_field();
}

}  // namespace tolvan
