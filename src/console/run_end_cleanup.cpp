// The interpreter's running-state reports and the end-of-run cleanup: the
// one place that puts the window back in order after every kind of program
// end (normal end, NEW, interrupt, breakpoint, single step, error).
#include <chrono>
#include <exception>

#include "window/window_services.h"
#include "console/program_runs.h"
#include "console/runs_host.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

constexpr double kEndMessageWait = 5.0;
constexpr double kEndMessagePitch = 56;
// How long the end waits for a pause in the user's typing in the window:
// then it is said between two keys' echoes.
constexpr std::chrono::milliseconds kEndMessagePatience{500};

struct EndMessage {
    std::string spoken;
    std::string shown;
};

std::string interrupt_text(const TolvanInterpreter& interp) {
    try {
        const std::optional<std::int64_t> idx = interp.current_line_idx;
        const auto count = static_cast<std::int64_t>(interp.program_lines.size());
        if (idx && *idx >= 0 && *idx < count) {
            const std::int64_t number = std::next(interp.program_lines.begin(), static_cast<long>(*idx))->first;
            return format_message(_("Program interrupted at line %s."), std::vector<MessageArg>{number});
        }
    } catch (const std::exception&) {
    }
    return _("Program interrupted by user.");
}

// The text of the line a step stopped before: the line as listed, or its
// number when the program no longer holds it.
std::string step_line_text(const TolvanInterpreter& interp, std::optional<std::int64_t> stopped) {
    if (!stopped) return std::string();
    const auto found = interp.program_lines.find(*stopped);
    if (found != interp.program_lines.end()) return found->second.to_text();
    return format_message("%s", std::vector<MessageArg>{*stopped});
}

EndMessage end_message(const std::optional<std::string>& reason, const TolvanInterpreter& interp,
                       std::optional<std::int64_t> stopped) {
    if (!reason) return {};
    const std::string ready = _("Ready");
    if (*reason == "ended" || *reason == "new" || *reason == "error") return {ready, ready + "\n"};
    if (*reason == "interrupted") {
        const std::string text = interrupt_text(interp);
        return {text + " " + ready, text + "\n" + ready + "\n"};
    }
    if (*reason == "breakpoint") {
        const MessageArg line = stopped ? MessageArg{*stopped} : MessageArg{std::string()};
        const std::string text =
            format_message(_("Program interrupted by breakpoint at line %s."), std::vector<MessageArg>{line});
        return {text + " " + ready, text + "\n" + ready + "\n"};
    }
    if (*reason == "step") {
        const std::string text =
            format_message(_("Next line: %s"), std::vector<MessageArg>{step_line_text(interp, stopped)});
        return {text, text + "\n"};
    }
    return {};
}

}  // namespace

// The mode after a call: a step returns to the mode it began in; anything
// else follows the settings.
void ProgramRuns::apply_mode_rule(const std::optional<std::string>& reason, const Settings& settings) {
    const std::string after_run_action = setting_text(settings, "after_run_action", "startup_screen");
    if (reason == "step")
        host_->set_active_mode(mode_before_run_);
    else if (setting_bool(settings, "set_conversational_after_run", true) || after_run_action == "conversational")
        host_->set_active_mode("conversational");
    else
        host_->set_active_mode(mode_before_run_);
}

void ProgramRuns::focus_by_mode() {
    if (host_->active_mode() == "editor")
        host_->focus_editor();
    else
        host_->focus_input_field();
}

// LIST typed in conversational mode reports a running state of its own. It
// is a typed command, already counted as the interpreter's driver, so the
// window's running flag stays as it is (a line typed meanwhile is not
// refused), and the loop's prompt keeps what was typed ahead in the field.
// It leaves the mode alone: the mode saved by the last run is not the one
// LIST was typed in, and the user's next line would go into the program.
// A user who went to the editor or a box while it listed stays there: the
// mode last heard and the control with the keyboard must agree.
void ProgramRuns::listing_state_on_main_thread(bool state) {
    host_->set_inline_input_active(false);
    if (state) return;
    host_->release_held_keys();
    if (!host_->box_holds_keyboard()) focus_by_mode();
    host_->update_menu_state();
}

void ProgramRuns::set_interpreter_running_state(bool is_running, std::optional<std::string> reason) {
    // The run loop reports from inside its loop; LIST only when no loop runs.
    if (!interpreter_->run_loop_active()) {
        services_.post([this, is_running] { listing_state_on_main_thread(is_running); });
        return;
    }
    services_.post([this, is_running, reason = std::move(reason)] {
        set_interpreter_running_state_on_main_thread(is_running, reason);
    });
}

void ProgramRuns::set_interpreter_running_state_on_main_thread(bool state, std::optional<std::string> reason) {
    if (!state) host_->flush_lprint_buffer();
    interpreter_is_running_ = state;
    if (!state) {
        // A pause does not outlive its run: the next run's first key would
        // be taken as the resume, and Pause would stay disabled.
        program_is_paused_by_user_ = false;
        pause_event_.set();
    }

    if (close_after_stop_) {
        close_after_stop_ = false;
        host_->set_inline_input_active(false);
        host_->enable_controls(true);
        // The close question comes now: keys typed during the run, or typed
        // on before its words could be heard, never answer it.
        host_->hold_keys_until_heard();
        host_->close_window();
        return;
    }

    if (reason == "interrupted" && host_->inline_input_active()) {
        host_->set_inline_input_active(false);
        host_->wake_input();
    }

    const bool stops_for_debugger = reason == "breakpoint" || reason == "step";
    const std::optional<std::int64_t> stopped = stops_for_debugger ? host_->get_stopped_line_number() : std::nullopt;
    const EndMessage message = end_message(reason, *interpreter_, stopped);

    const SettingsSnapshot snapshot = services_.settings();
    const std::string after_run_action = setting_text(*snapshot, "after_run_action", "startup_screen");
    apply_mode_rule(reason, *snapshot);
    // The start call can arrive after the run's first INPUT has begun; that
    // INPUT keeps the field (the flag decides who takes the typed line).
    if (!state || !host_->input_requested()) host_->set_inline_input_active(false);

    if (!message.shown.empty()) services_.post([this, shown = message.shown] { host_->append_message(shown); });

    bool screen_follows = false;
    if (!message.spoken.empty()) {
        const bool normal_end = reason == "ended" || reason == "new";
        const std::string startup = setting_text(*snapshot, "startupaction", "conversational");
        if (normal_end && after_run_action == "close") {
            // The window goes away: controls and focus stay as the run left
            // them, and no key typed ahead answers the close's question.
            host_->hold_keys_until_heard();
            auto done = std::make_shared<Event>();
            services_.speech_queue().put(SpeakBlocking{SpeechPayload(message.spoken), kEndMessagePitch, done});
            // Its question is said before its box shows: a key typed
            // through those words, before the box, answers nothing.
            services_.post_when_set(done, kEndMessageWait, [this] {
                host_->hold_keys_until_question_shown();
                host_->close_window();
                if (!host_->tearing_down()) host_->box_wait_over();
            });
            return;
        }
        if (normal_end && after_run_action == "startup_screen" && (startup == "menu" || startup == "catalog")) {
            auto done = std::make_shared<Event>();
            services_.speech_queue().put(SpeakBlocking{SpeechPayload(message.spoken), kEndMessagePitch, done});
            // The start-up screen opens once the end message has been heard;
            // a run started meanwhile keeps the window.
            services_.post_when_set(done, kEndMessageWait, [this] {
                if (interpreter_is_running_) return;
                // The screen is a place of its own: it begins as it opens.
                host_->hold_keys_until_screen_opens();
                host_->show_startup_screen();
                host_->box_wait_over();
            });
            screen_follows = true;
        } else if (reason == "interrupted" || reason == "step") {
            // The answer to the user's own key.
            services_.speak(message.spoken);
        } else {
            // The program's own end waits for the words of the place the
            // user is in: it never cuts the help or a menu, and what a line
            // typed ahead says comes after it.
            auto said = std::make_shared<Event>();
            end_unsaid_ = said;
            SpeakBlocking end{SpeechPayload(message.spoken), kEndMessagePitch, said, true};
            if (!host_->box_holds_keyboard())
                end.pause_wait_until = std::chrono::steady_clock::now() + kEndMessagePatience;
            services_.speech_queue().put(std::move(end));
        }
    }

    if (state) return;

    host_->release_held_keys();
    host_->enable_controls(true);
    host_->clear_input_field();

    if (reason == "step" && stopped) host_->move_editor_to_program_line(*stopped);

    focus_by_mode();
    // Keys typed while the program's last words were said, which it never
    // read, are not lost: the field takes them as typed, and a line ended
    // with Enter among them runs after the end's own words. Any other place
    // the run's own end leads to takes no key the user typed before hearing it.
    const bool own_end = reason == "ended" || reason == "new" || reason == "error" || reason == "breakpoint";
    if (host_->active_mode() == "conversational" && !screen_follows)
        host_->hand_unread_keys_to_input_field();
    else if (own_end)
        host_->hold_keys_until_heard();
    host_->update_menu_state();
}

}  // namespace tolvan
