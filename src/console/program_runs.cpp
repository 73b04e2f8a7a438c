// Program runs started by the window (F1, RUN, CONT, a typed GOTO or GOSUB)
// and the commands that act on a run in progress: interrupt, pause, resume
// and Clear memory.
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include "app/my_frame.h"
#include "console/run_threads.h"
#include "engine/run_thread.h"
#include "language/basic_line.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

constexpr double kRunningSpeechWait = 0.5;
constexpr double kStartLineErrorWait = 3.0;
constexpr std::int64_t kRunSpeechPitch = 56;
constexpr std::int64_t kKeyClickOffByte = 51257;

// interpreter_thread is replaced by the GUI thread (runs) and by the loop
// thread (CONT, a typed GOTO or GOSUB).
std::mutex& interpreter_thread_mutex() {
    static std::mutex mutex;
    return mutex;
}

void speak_and_wait(MyFrame& f, const std::string& text, double limit_seconds) {
    auto done = std::make_shared<Event>();
    f.tts_queue->put(SpeakBlocking{SpeechPayload(text), static_cast<double>(kRunSpeechPitch), done});
    done->wait_for_seconds(limit_seconds);
}

// The speech worker's stop event is set when the window starts to close;
// no run may start after its teardown has joined the last one.
bool window_closing(const MyFrame& f) { return f.tts_thread_stop_event && f.tts_thread_stop_event->is_set(); }

void set_run_controls_enabled(MyFrame& f, bool enabled) {
    f.input_field->Enable(enabled);
    f.editor->Enable(enabled);
    f.output_text->Enable(enabled);
}

// The key state a run starts with: no key waiting, nothing held.
void empty_key_buffer(MyFrame& f) {
    std::lock_guard lock(f.key_buffer_lock);
    f.last_key_pressed.clear();
}

// The previous run's thread has reported its end by the time a new run may
// start; what is left of it is its return. It is joined before the
// interpreter is reset, reloaded or handed to a new thread.
void join_previous_run(MyFrame& f) {
    std::thread previous;
    {
        std::lock_guard lock(interpreter_thread_mutex());
        previous = std::move(f.interpreter_thread);
    }
    if (!previous.joinable()) return;
    if (previous.get_id() == std::this_thread::get_id()) {
        previous.detach();
        return;
    }
    if (f.interpreter->run_loop_active()) {
        // Never expected; a loop still running must not outlive its interpreter state.
        f.interpreter->stop();
        f.pause_event.set();
        f.tts_interrupt_event->set();
        f.input_hand_off.wake_input();
    }
    previous.join();
}

void start_interpreter_thread(MyFrame& f, RunEntry entry) {
    join_previous_run(f);
    std::thread thread = start_run_thread(*f.interpreter, entry, [&f](const RunOutcome& outcome) {
        // The window joins this thread before it goes away, so it is alive here.
        if (outcome.error) {
            const std::string message = format_message(_("ERROR: %s"), std::vector<MessageArg>{*outcome.error});
            f.post([&f, message] { f.notify(message + "\n"); });
        }
        // A loop that refused to start reports no end: the window takes its
        // announced run back.
        if (!outcome.started)
            f.post([&f] { f.set_interpreter_running_state_on_main_thread(false, std::string("error")); });
    });
    std::lock_guard lock(interpreter_thread_mutex());
    f.interpreter_thread = std::move(thread);
}

// CONT and a typed GOTO or GOSUB: the interpreter keeps its variables and
// position; the window only takes the keyboard and starts the thread.
void start_continuation(MyFrame& f, RunEntry entry) {
    if (window_closing(f)) return;
    f.interpreter_is_running = true;
    f.post([&f] { f.update_menu_state(); });
    f.post([&f] {
        set_run_controls_enabled(f, false);
        f.clear_input_field();
        f.focus_window_keys();
        f.pressed_arrows.clear();
        f.space_is_down = false;
        f.publish_held_keys();
    });
    f.input_hand_off.abort_pending();
    f.inline_input_active = false;
    f.line_edit_mode = false;
    empty_key_buffer(f);
    start_interpreter_thread(f, entry);
}

// The speech worker clears the stop signal when an utterance begins, so a
// PRINT queued just before the stop would still be spoken to its end before
// the program can notice it. The signal is given again until the stopped
// program's driver is done (bounded: about 5 s).
void keep_cutting_stopped_speech(MyFrame& f, int tries_left) {
    f.post_delayed(25, [&f, tries_left] {
        if (!f.interpreter_busy()) return;
        if (f.interpreter->get_termination_reason() != std::optional<std::string>("interrupted")) return;
        f.tts_interrupt_event->set();
        if (tries_left > 0) keep_cutting_stopped_speech(f, tries_left - 1);
    });
}

// The typed line that asked for the run still holds the interpreter: asked
// again shortly on the GUI thread until it has returned.
void run_after_typed_line(MyFrame& f, std::optional<std::int64_t> start_line) {
    if (f.typed_command_running || !f.loop_line_mutex.try_lock()) {
        f.post_delayed(5, [&f, start_line] { run_after_typed_line(f, start_line); });
        return;
    }
    f.loop_line_mutex.unlock();
    f.run_program(start_line);
}

}  // namespace

void join_interpreter_thread(MyFrame& frame) { join_previous_run(frame); }

void MyFrame::bind_run_commands() {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { run_program(); }, run_item->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { on_interrupt_program(); }, interrupt_item->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { on_pause_program(); }, pause_item->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { on_clear_memory(); }, clear_memory_item->GetId());
}

void MyFrame::run_program(std::optional<std::int64_t> start_line) {
    const bool step = start_in_step_mode.exchange(false);
    if (window_closing(*this)) return;
    if (virtual_screen_active) {
        play_invalid_key_sound();
        return;
    }
    // One driver of the interpreter at a time: held until the run's thread
    // owns it, so no typed line starts in between. F1 during a run, or while
    // a typed command executes, interrupts it and starts nothing.
    std::unique_lock driver(loop_line_mutex, std::try_to_lock);
    if (interpreter_is_running || !driver.owns_lock() || typed_command_running) {
        on_interrupt_program();
        return;
    }
    const std::string text = editor->GetValue().utf8_string();
    if (strip_space(text).empty()) {
        // "Ready" is shown and said once, after the message, and the input
        // field takes the keys.
        notify(_("Program is empty.") + "\n", [this] { prepare_gui_for_conversational_input(); }, "");
        return;
    }
    if (setting_bool(*settings(), "announce_running_on_start", true) && !step) {
        // Shown now rather than posted: the clearing below must come after it.
        simple_append(_("Running") + "\n");
        speak_and_wait(*this, _("Running"), kRunningSpeechWait);
    }
    mode_before_run = active_mode;
    memory_map->poke(kKeyClickOffByte, std::int64_t{0});
    interpreter_is_running = true;
    post([this] { update_menu_state(); });
    set_run_controls_enabled(*this, false);
    if (inline_input_active) {
        // A waiting line edit or input is abandoned; the hand-off drops it at once.
        input_hand_off.abort_pending();
        line_edit_mode = false;
    }
    focus_window_keys();

    try {
        std::vector<TolvanBasicLine> lines;
        bool lines_from_text = false;
        if (!interpreter_last_loaded_text || *interpreter_last_loaded_text != text ||
            interpreter->program_lines.empty()) {
            for (TolvanBasicLine& line : text_to_lines(text)) {
                if (line.line_number && *line.line_number >= 0) lines.push_back(std::move(line));
            }
            if (lines.empty()) {
                interpreter_is_running = false;
                post([this] { update_menu_state(); });
                set_run_controls_enabled(*this, true);
                notify(_("Nothing to run: No numbered lines found in the editor.") + "\n");
                return;
            }
            lines_from_text = true;
        } else {
            // Unchanged text: the interpreter's own lines, not tokenized again.
            for (const auto& [number, line] : interpreter->program_lines) {
                if (number >= 0) lines.push_back(line);
            }
        }
        join_previous_run(*this);
        interpreter->reset();
        load_editor_program(lines);
        // Only a text that fits is the interpreter's: a tokenized save would
        // otherwise take whatever it holds next for that text.
        if (lines_from_text) interpreter_last_loaded_text = text;

        interpreter->current_line_idx = 0;
        if (start_line) {
            const auto found = interpreter->program_lines.find(*start_line);
            if (found == interpreter->program_lines.end()) {
                interpreter_is_running = false;
                const std::string message =
                    format_message(_("ERROR: Line %s does not exist."), std::vector<MessageArg>{*start_line});
                post([this, message] { simple_append(message + "\n"); });
                speak_and_wait(*this, message, kStartLineErrorWait);
                post([this] { set_interpreter_running_state_on_main_thread(false, std::string("error")); });
                return;
            }
            interpreter->current_line_idx = std::distance(interpreter->program_lines.begin(), found);
        }
        // Done here, not posted: the run's first output may already be on
        // its way to the screen once its thread starts.
        clear_output_area();
        empty_key_buffer(*this);
        pressed_arrows.clear();
        space_is_down = false;
        publish_held_keys();
        interpreter->is_running = true;
        interpreter_is_running = true;
        prune_breakpoints();
        interpreter->step_mode = step;
        start_interpreter_thread(*this, RunEntry::Run);
    } catch (const std::exception& e) {
        interpreter_is_running = false;
        interpreter->is_running = false;
        set_run_controls_enabled(*this, true);
        // Nothing runs: the keyboard goes back to the mode's control.
        if (active_mode == "editor")
            editor->SetFocus();
        else
            input_field->SetFocus();
        post([this] { update_menu_state(); });
        notify(format_message(_("ERROR: %s"), std::vector<MessageArg>{exception_text(e)}) + "\n");
    }
}

void MyFrame::trigger_run_from_thread(std::optional<std::int64_t> start_line) {
    // A typed RUN asks from inside its own line, which drives the interpreter
    // until it returns: the run waits for that line to end. Taken for a key
    // pressed during a typed command, it would only interrupt, and the run
    // was lost whenever the GUI thread got there first.
    if (typed_command_running) {
        post([this, start_line] { run_after_typed_line(*this, start_line); });
        return;
    }
    post([this, start_line] { run_program(start_line); });
}

void MyFrame::continue_program() {
    if (!interpreter->cont_is_possible) {
        post([this] {
            display_output(_("Can't continue."), true, 56, true);
            if (active_mode == "conversational") display_output(_("Ready"), true, 56, true);
        });
        return;
    }
    start_continuation(*this, RunEntry::Continue);
}

void MyFrame::start_execution_from_current_pos() { start_continuation(*this, RunEntry::Run); }

void MyFrame::on_interrupt_program() {
    // A typed command on the loop thread counts as well: it sets the
    // interpreter's own running flag.
    if (!interpreter_is_running && !interpreter->is_running_) return;
    interpreter->stop();
    pause_event.set();
    tts_interrupt_event->set();
    input_hand_off.wake_input();
    keep_cutting_stopped_speech(*this, 200);
}

void MyFrame::on_pause_program() {
    if (!interpreter_is_running || program_is_paused_by_user) return;
    program_is_paused_by_user = true;
    pause_event.clear();
    speak(_("Paused. Press any key to continue."));
    post([this] { update_menu_state(); });
}

void MyFrame::on_resume_program() {
    if (!interpreter_is_running || !program_is_paused_by_user) return;
    program_is_paused_by_user = false;
    pause_event.set();
    sound_queue.put(make_click(2));
    post([this] { update_menu_state(); });
}

void MyFrame::on_clear_memory() {
    memory_map->clear();
    notify(_("RAM has been cleared.") + "\n", [this] { reset_to_conversational_mode(); });
}

}  // namespace tolvan
